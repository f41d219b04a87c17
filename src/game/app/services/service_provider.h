#pragma once

#include "game/app/feature_types.h"

namespace karvex::liveevents::headhunters {
class HeadHuntersLiveEventService;
}

namespace karvex::app {

/// Hands out the game's services: the provider that App::ServicesProvider answers. The services are found by type in
/// what the factory published, so one provider serves and there is no interface to put in front of it. Asking for one
/// that was not created throws, unless the getter answers a pointer: every other service is made at each creation of
/// App, so a missing one is a fault to be told of, not an absence to test for. The segmentation service's getter bears
/// the Get of the others, as its bare name is that of its type.
class ServiceProvider {
public:
    economy::CurrencyService& GetCurrencyService() const;
    economy::EnergyService& GetEnergyService() const;
    economy::GenericCurrencyService& GetGenericCurrencyService() const;
    economy::LootBoxService& GetLootBoxService() const;
    ui::IToastService& GetToastService() const;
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
    pvp::IPvpInfoService& GetPvpInfoService() const;
    subscriptions::SubscriptionService& GetSubscriptionService() const;
    ads::AdsService& GetAdsService() const;
    liveops::PersonalOffersRewardsService* GetPersonalOfferRewards() const;
};

}  // namespace karvex::app
