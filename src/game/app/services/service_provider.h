#pragma once

#include "game/app/feature_types.h"

namespace karvex::liveevents::headhunters {
class HeadHuntersLiveEventService;
}

namespace karvex::app {

/// Hands out the game's services. Asking for one that was not created throws, unless the getter answers a pointer.
class ServiceProvider {
public:
    economy::CurrencyService& GetCurrencyService() const;
    economy::EnergyService& GetEnergyService() const;
    economy::GenericCurrencyService& GetGenericCurrencyService() const;
    economy::LootBoxService& GetLootBoxService() const;
    ui::ToastService& GetToastService() const;
    remoteconfig::PlayerSegmentationService& GetPlayerSegmentationService() const;
    gear::PowerScoreService& GetPowerScoreService() const;
    leaderboards::power::PowerLeaderboardsService& GetPowerLeaderboardsService() const;
    leaderboards::trophies::LegendaryTrophiesLeaderboardsService& GetLegendaryTrophiesLeaderboardsService() const;
    mods::SpecialBulletsService& GetSpecialBulletsService() const;
    challenges::UpgrademaniaService& GetUpgrademaniaService() const;
    store::StoreService& GetStoreService() const;
    store::NewPlayerBundleService& GetNewPlayerBundleService() const;
    achievements::LoginRewardsService& GetLoginRewardsService() const;
    achievements::BattlePassService& GetBattlePassService() const;
    liveevents::LiveEventsService& GetLiveEventsService() const;
    clans::SquadWarsLiveEventService* GetSquadWarsLiveEventService() const;
    liveevents::halloween::HalloweenLiveEventService& GetHalloweenLiveEventService() const;
    liveevents::headhunters::HeadHuntersLiveEventService& GetHeadHuntersLiveEventService() const;
    liveevents::christmas::ChristmasLiveEventService& GetChristmasLiveEventService() const;
    liveevents::zivazaru::ZivazAruLiveEventService& GetZivazAruLiveEventService() const;
    pvp::PvpInfoService& GetPvpInfoService() const;
    subscriptions::SubscriptionService& GetSubscriptionService() const;
    ads::AdsService& GetAdsService() const;
    liveops::PersonalOffersRewardsService* GetPersonalOfferRewards() const;
};

}  // namespace karvex::app
