// The game's services, in the order in which they are created and told of each moment.

#include "framework/ui/toasts/toast_service.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/ads/ads_service.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/daily_statistics.h"
#include "game/app/app.h"
#include "game/app/services/services_manager.h"
#include "game/challenges/upgrademania/upgrademania_service.h"
#include "game/clans/squadwars/squad_wars_service.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/currency/generic_currency_service.h"
#include "game/economy/energy/energy_service.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/gear/powerscore/power_score_service.h"
#include "game/leaderboards/power/power_leaderboards.h"
#include "game/leaderboards/trophies/trophies_leaderboards.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/headhunters/headhunters_service.h"
#include "game/liveevents/seasonal/zivazaru/zivaz_aru_event.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/sync/server_sync.h"
#include "game/mods/bullets/special_bullets_service.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/remoteconfig/personal_offers_rewards_service.h"
#include "game/remoteconfig/player_segmentation.h"
#include "game/store/bundle/new_player_bundle_service.h"
#include "game/store/history/purchase_history_repository.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/packstore/store_service.h"
#include "game/store/store.h"
#include "game/subscriptions/perks/subscription_service.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::app {

namespace {

analytics::PurchaseDays ReadPurchaseDays() {
    const store::IPurchaseHistoryReader& history = App::Store().PurchaseHistoryReader();
    return {history.DaysSinceLastPurchase(), history.DaysWithPurchases()};
}

}  // namespace

void ServicesManager::CreateServices() {
    metagame::IMetagameCommunication& communication = App::MetagameCommunication();
    metagame::IMetagameStatus& status = App::MetagameStatus();

    Add<pvp::PvpInfoService>(communication, status, _routineRunner);
    Add<economy::CurrencyService>(communication, status, _routineRunner);
    Add<economy::EnergyService>(communication, _routineRunner);
    Add<ui::ToastService>();
    CreateLiveEventsService();
    Add<remoteconfig::PlayerSegmentationService>(communication, status);
    Add<analytics::DailyStatisticsService>(App::SaveRepository(), App::User().HardCurrencyData(), ReadPurchaseDays);
    Add<gear::PowerScoreService>(communication, App::MetagameServerSync(), _routineRunner);
    Add<leaderboards::power::PowerLeaderboardsService>(communication);
    Add<leaderboards::trophies::LegendaryTrophiesLeaderboardsService>(communication);
    Add<achievements::LoginRewardsService>(communication, status, _routineRunner);
    Add<economy::LootBoxService>(communication, App::Store(), status);
    Add<economy::GenericCurrencyService>();
    Add<mods::SpecialBulletsService>(communication, status, _routineRunner);
    Add<ads::AdsService>(App::Ads(), status, _routineRunner);
    CreateUpgrademaniaService();
    Add<store::NewPlayerBundleService>(communication, status, _routineRunner);
    Add<store::StoreService>(_routineRunner);
    Add<liveops::PersonalOffersRewardsService>();
    Add<achievements::BattlePassService>(std::make_unique<achievements::BattlePassHandler>(communication), status,
                                         App::BackendRemoteConfig());
    Add<subscriptions::SubscriptionService>(communication, _routineRunner, App::MultiplayerSubscriptionInteractor());
}

void ServicesManager::CreateUpgrademaniaService() {
    // No catalogue of its own: it applies the manias to the player's weapons and the game's gear.
    Add<challenges::UpgrademaniaService>(_routineRunner, App::MetagameEventHub(), App::MetagameServerSync());
}

void ServicesManager::CreateLiveEventsService() {
    metagame::IMetagameCommunication& communication = App::MetagameCommunication();
    auto& liveEvents = Add<liveevents::LiveEventsService>(communication, App::MetagameStatus(), _routineRunner);
    Add<clans::SquadWarsLiveEventService>(liveEvents, communication);
    Add<liveevents::halloween::HalloweenLiveEventService>(liveEvents, communication);
    Add<liveevents::headhunters::HeadHuntersLiveEventService>(liveEvents);
    Add<liveevents::christmas::ChristmasLiveEventService>(liveEvents, communication);
    Add<liveevents::zivazaru::ZivazAruLiveEventService>(liveEvents, communication);
}

}  // namespace karvex::app
