// The game's services, in the order in which they are created and told of each moment.

#include "game/app/services/services_factory.h"
#include "framework/core/app/runtime_info.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/ads/ads_service.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/daily_statistics.h"
#include "game/app/app.h"
#include "game/challenges/upgrademania/upgrademania_service.h"
#include "game/clans/squadwars/squad_wars_service.h"
#include "game/compliance/playtime_service.h"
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
#include "game/pvp/multiplayer_client.h"
#include "game/pvp/multiplayer_manager.h"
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

// The services are made in their fixed order. One that needs nothing but its inputs is made here in place, rather than
// by a creation method of its own.
void ServicesFactory::CreateServices() {
    metagame::IMetagameCommunication& communication = App::MetagameCommunication();
    metagame::IMetagameStatus& status = App::MetagameStatus();

    AddNewService<pvp::PvpInfoService>(communication, status, App::PvpManager().Client(), _routineRunner);
    AddNewService<economy::CurrencyService>(communication, status, _routineRunner);
    AddNewService<economy::EnergyService>(communication, _routineRunner);
    AddNewService<ui::ToastService>();
    CreateLiveEventsService();
    AddNewService<remoteconfig::PlayerSegmentationService>(communication, status);
    AddNewService<analytics::DailyStatisticsService>();
    AddNewService<gear::PowerScoreService>(communication, App::MetagameServerSync(), _routineRunner);
    AddNewService<leaderboards::power::PowerLeaderboardsService>(communication);
    AddNewService<leaderboards::trophies::LegendaryTrophiesLeaderboardsService>(communication);
    AddNewService<achievements::LoginRewardsService>(communication, status, _routineRunner);
    // The loot-box service is made in place, as most are: its making is the one call, so no create method of its own
    // wraps it.
    AddNewService<economy::LootBoxService>(communication, App::Store(), status);
    AddNewService<economy::GenericCurrencyService>();
    AddNewService<mods::SpecialBulletsService>(communication, status, _routineRunner);
    AddNewService<ads::AdsService>(App::Ads(), _routineRunner);
    CreateUpgrademaniaService();
    // The status too: a disconnection has the service wait for the next connection through it.
    AddNewService<store::NewPlayerBundleService>(communication, status, _routineRunner);
    AddNewService<store::StoreService>(_routineRunner);
    AddNewService<liveops::PersonalOffersRewardsService>();
    // The handler stands on the communication alone; the status and the backend configuration are the service's.
    AddNewService<achievements::BattlePassService>(std::make_unique<achievements::BattlePassHandler>(communication),
                                                   status, App::BackendRemoteConfig());
    AddNewService<subscriptions::SubscriptionService>(communication, _routineRunner,
                                                      App::MultiplayerSubscriptionInteractor());
}

// The services end before the holdings that hand them out are withdrawn, the last made first (see the manager): a
// service that ends may still ask the provider for one made before it.
ServicesFactory::~ServicesFactory() {
    _services.Clear();
}

void ServicesFactory::CreateServicesOnAppStart() {
    if (!core::RuntimeInfo::IsChineseCompliant()) return;
    _holdings.Publish<compliance::IPlaytimeService>(AddNewService<compliance::PlaytimeService>(_routineRunner));
}

void ServicesFactory::CreateUpgrademaniaService() {
    // No catalogue of its own: it applies the manias to the player's weapons and the game's gear.
    AddNewService<challenges::UpgrademaniaService>(_routineRunner, App::MetagameEventHub(), App::MetagameServerSync());
}

void ServicesFactory::CreateLiveEventsService() {
    metagame::IMetagameCommunication& communication = App::MetagameCommunication();
    auto& liveEvents =
        AddNewService<liveevents::LiveEventsService>(communication, App::MetagameStatus(), _routineRunner);
    AddNewService<clans::SquadWarsLiveEventService>(liveEvents, communication);
    AddNewService<liveevents::halloween::HalloweenLiveEventService>(liveEvents, communication);
    AddNewService<liveevents::headhunters::HeadHuntersLiveEventService>(liveEvents);
    AddNewService<liveevents::christmas::ChristmasLiveEventService>(liveEvents, communication);
    CreateZivazAruService(liveEvents, communication);
}

void ServicesFactory::CreateZivazAruService(liveevents::LiveEventsService& liveEvents,
                                            metagame::IMetagameCommunication& communication) {
    AddNewService<liveevents::zivazaru::ZivazAruLiveEventService>(liveEvents, communication);
}

}  // namespace karvex::app
