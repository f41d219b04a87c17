#pragma once

#include "game/app/feature_types.h"

namespace karvex::liveevents::headhunters {
class HeadHuntersLiveEventService;
}

namespace karvex::app {

/// Hands out the game's services: what App::ServicesProvider answers. Asking for one that was not created throws,
/// unless the getter answers a pointer: every other service is made at each creation of App, so a missing one is a
/// fault to be told of, not an absence to test for. The segmentation service's getter bears the Get of the others, as
/// its bare name is that of its type.
class IServiceProvider {
public:
    virtual ~IServiceProvider() = default;

    virtual economy::CurrencyService& GetCurrencyService() const = 0;
    virtual economy::EnergyService& GetEnergyService() const = 0;
    virtual economy::GenericCurrencyService& GetGenericCurrencyService() const = 0;
    virtual economy::LootBoxService& GetLootBoxService() const = 0;
    virtual ui::IToastService& GetToastService() const = 0;
    virtual remoteconfig::PlayerSegmentationService& GetPlayerSegmentationService() const = 0;
    virtual gear::PowerScoreService& GetPowerScoreService() const = 0;
    virtual leaderboards::power::PowerLeaderboardsService& GetPowerLeaderboardsService() const = 0;
    virtual leaderboards::trophies::LegendaryTrophiesLeaderboardsService& GetLegendaryTrophiesLeaderboardsService()
        const = 0;
    virtual mods::SpecialBulletsService& GetSpecialBulletsService() const = 0;
    virtual challenges::UpgrademaniaService& GetUpgrademaniaService() const = 0;
    virtual store::StoreService& GetStoreService() const = 0;
    virtual store::NewPlayerBundleService& GetNewPlayerBundleService() const = 0;
    virtual achievements::LoginRewardsService& GetLoginRewardsService() const = 0;
    virtual achievements::BattlePassService& GetBattlePassService() const = 0;
    virtual liveevents::LiveEventsService& GetLiveEventsService() const = 0;
    virtual clans::SquadWarsLiveEventService* GetSquadWarsLiveEventService() const = 0;
    virtual liveevents::halloween::HalloweenLiveEventService& GetHalloweenLiveEventService() const = 0;
    virtual liveevents::headhunters::HeadHuntersLiveEventService& GetHeadHuntersLiveEventService() const = 0;
    virtual liveevents::christmas::ChristmasLiveEventService& GetChristmasLiveEventService() const = 0;
    virtual liveevents::zivazaru::ZivazAruLiveEventService& GetZivazAruLiveEventService() const = 0;
    virtual pvp::IPvpInfoService& GetPvpInfoService() const = 0;
    virtual subscriptions::SubscriptionService& GetSubscriptionService() const = 0;
    virtual ads::AdsService& GetAdsService() const = 0;
    virtual liveops::PersonalOffersRewardsService* GetPersonalOfferRewards() const = 0;
    /// Made as the application starts, and only in the China-compliant edition; none otherwise.
    virtual compliance::IPlaytimeService* GetPlaytimeService() const = 0;
};

/// The provider over the services that the factory published, found by type. It keeps nothing of its own, so it serves
/// while no factory exists as well, before App has made its services or once it has ended them: a getter that answers a
/// pointer answers none then, rather than the call making an App to ask.
class ServiceProvider final : public IServiceProvider {
public:
    economy::CurrencyService& GetCurrencyService() const override;
    economy::EnergyService& GetEnergyService() const override;
    economy::GenericCurrencyService& GetGenericCurrencyService() const override;
    economy::LootBoxService& GetLootBoxService() const override;
    ui::IToastService& GetToastService() const override;
    remoteconfig::PlayerSegmentationService& GetPlayerSegmentationService() const override;
    gear::PowerScoreService& GetPowerScoreService() const override;
    leaderboards::power::PowerLeaderboardsService& GetPowerLeaderboardsService() const override;
    leaderboards::trophies::LegendaryTrophiesLeaderboardsService& GetLegendaryTrophiesLeaderboardsService()
        const override;
    mods::SpecialBulletsService& GetSpecialBulletsService() const override;
    challenges::UpgrademaniaService& GetUpgrademaniaService() const override;
    store::StoreService& GetStoreService() const override;
    store::NewPlayerBundleService& GetNewPlayerBundleService() const override;
    achievements::LoginRewardsService& GetLoginRewardsService() const override;
    achievements::BattlePassService& GetBattlePassService() const override;
    liveevents::LiveEventsService& GetLiveEventsService() const override;
    clans::SquadWarsLiveEventService* GetSquadWarsLiveEventService() const override;
    liveevents::halloween::HalloweenLiveEventService& GetHalloweenLiveEventService() const override;
    liveevents::headhunters::HeadHuntersLiveEventService& GetHeadHuntersLiveEventService() const override;
    liveevents::christmas::ChristmasLiveEventService& GetChristmasLiveEventService() const override;
    liveevents::zivazaru::ZivazAruLiveEventService& GetZivazAruLiveEventService() const override;
    pvp::IPvpInfoService& GetPvpInfoService() const override;
    subscriptions::SubscriptionService& GetSubscriptionService() const override;
    ads::AdsService& GetAdsService() const override;
    liveops::PersonalOffersRewardsService* GetPersonalOfferRewards() const override;
    compliance::IPlaytimeService* GetPlaytimeService() const override;
};

}  // namespace karvex::app
