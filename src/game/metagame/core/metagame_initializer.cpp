#include "game/metagame/core/metagame_initializer.h"

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/challenges/tournament/tournament_client.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/clans/service/clan_handler.h"
#include "game/clans/service/clans_interactor.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"
#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "game/metagame/clock/pelorn_clock.h"
#include "game/metagame/connection/health_check.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/connectors_factory.h"
#include "game/metagame/core/environment.h"
#include "game/metagame/core/metagame_config.h"
#include "game/metagame/handlers/ads_handler.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/metagame/handlers/purchase_handlers.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/metagame/profile/metagame_player.h"
#include "game/metagame/profile/player_holder.h"
#include "game/metagame/sync/server_sync.h"
#include "game/mods/model/mod_manager.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/matchmaking/matchmaking_handler.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/materials/materials_handler.h"

namespace karvex::metagame {

KARVEX_COMPONENT(MetagameInitializer);

struct MetagameInitializer::Clients {
    /// The player holder first, then the socket, then the client on both and on the application's routine helper.
    Clients()
        : holder(EnvironmentChooser::IsStag()),
          player(holder, App::RoutineHelper()),
          socket(CreateSocketHandler()),
          client(App::RoutineHelper(), player, socket) {}

    metagame::MetagamePlayerHolder holder;
    MetagamePlayer player;
    std::shared_ptr<net::IManagedSocketHandler> socket;
    metagame::MetagameClient client;
    // Made by ConfigureClock; they go before the client, which disposes of the socket they use.
    std::unique_ptr<PelornTimeHandler> time;
    std::unique_ptr<PelornClock> clock;
    app::Holdings published;
};

struct MetagameInitializer::Features {
    Features(metagame::MetagameClient& client, HealthCheckRunner& runner)
        : players(client),
          items(client),
          materials(client),
          store(client),
          rankings(client),
          eventHub(App::User(), App::Store(), App::GearManager()),
          serverSync(eventHub, items, players, materials, App::User()),
          healthCheck(client),
          healthCheckMonitor(healthCheck, client, client, runner),
          prizes(std::make_shared<PrizeHandler>(client)),
          zivazAru(std::make_shared<ZivazAruHandler>(client)) {}

    PlayerHandler players;
    metagame::ItemHandler items;
    weapons::MaterialsHandler materials;
    metagame::StoreHandler store;
    leaderboards::PlayerRankingHandler rankings;
    metagame::MetagameEventHub eventHub;
    metagame::MetagameServerSync serverSync;
    MetagameHealthCheck healthCheck;
    HealthCheckMonitor healthCheckMonitor;
    std::shared_ptr<PrizeHandler> prizes;
    std::shared_ptr<ZivazAruHandler> zivazAru;
    app::Holdings published;
};

MetagameInitializer::MetagameInitializer() = default;
MetagameInitializer::~MetagameInitializer() = default;

void MetagameInitializer::ConfigureClients() {
    _clients = std::make_unique<Clients>();
    _clients->player.Init(MetagameClient());

    app::Holdings& published = _clients->published;
    published.Publish<IMetagameCommunication>(MetagameClient());
    published.Publish<IMetagameStatus>(MetagameClient());
    published.Publish<IMetagameConnection>(MetagameClient());
    published.Publish<ICriticalCommunication>(MetagameClient());
    published.Publish(MetagameClient().AuthenticationListenerRegister());
    published.Publish(MetagamePlayerHolder());
    ConfigureClock(*_clients->socket);
}

std::shared_ptr<net::IManagedSocketHandler> MetagameInitializer::CreateSocketHandler() {
    return App::ConnectorsFactory().NewClient(EnvironmentChooser::GetBackendUrl());
}

void MetagameInitializer::ConfigureClock(net::ISocketHandler& socketHandler) {
    _clients->time = std::make_unique<PelornTimeHandler>(socketHandler);
    _clients->clock = std::make_unique<PelornClock>(*_clients->time);
    core::TrustedClock::Set(&Clock());
    _clients->published.Publish(TimeHandler());
    _clients->published.Publish(Clock());
}

void MetagameInitializer::ConfigureMetagame() {
    _features = std::make_unique<Features>(MetagameClient(), GetSceneObject().AddComponent<HealthCheckRunner>());
    _features->published.Publish(MetagameEventHub());
    _features->published.Publish(MetagameServerSync());
    _features->published.Publish(StoreHandler());
    _features->published.Publish<leaderboards::IPlayerRankingHandler>(_features->rankings);

    MetagamePlayerHolder().SetPlayerHandler(_features->players);
    App::ModManager().SetItemHandler(&_features->items);
    App::MultiplayerSubscriptionInteractor().SetItemHandler(&_features->items);
    App::FirstIapDoubleClient().SetHandler(std::make_unique<FirstIapDoubleHandler>(MetagameClient()));
    App::CurrencyMultiplierManager().SetHandler(economy::CurrencyMultiplierHandler(MetagameClient()));
    App::PerformanceRewardOfferMetagameClient().SetHandler(
        std::make_unique<economy::PerformanceRewardOfferHandler>(MetagameClient()));
    App::RewardedVideoLimiter().SetAdsHandler(std::make_unique<AdsHandler>(MetagameClient()), MetagameClient());
    App::ArenaFactory().SetPlayerMatchmakingHandler(std::make_unique<pvp::MatchmakingHandler>(MetagameClient()));
    App::ArenaChallengeClient().SetHandler(std::make_unique<ArenaChallengeHandler>(MetagameClient()));
    if (auto* leagues = app::Holdings::Find<pvp::LeagueInteractor>())
        leagues->SetHandler(std::make_shared<pvp::LeagueHandler>(MetagameClient()));
    if (auto* clansService = app::Holdings::Find<clans::ClansInteractor>()) {
        clansService->Client().SetClanHandler(std::make_shared<clans::ClanHandler>(MetagameClient()));
        clansService->Client().SetRankingHandler(&_features->rankings);
        clansService->Client().InjectPrizeHandler(_features->prizes);
    }
    if (auto* pvpManager = app::Holdings::Find<pvp::MultiplayerManager>()) {
        pvpManager->Client().SetPlayerRankingHandler(&_features->rankings);
        pvpManager->Client().SetPrizeHandler(_features->prizes);
    }
    if (auto* tournament = app::Holdings::Find<challenges::TournamentManager>()) {
        if (auto* client = dynamic_cast<challenges::TournamentClient*>(&tournament->Client())) {
            client->SetPrizeHandler(_features->prizes);
            client->SetZivazAruHandler(_features->zivazAru);
            client->SetPlayerRankingHandler(&_features->rankings);
        }
    }

    App::OnAppResume().Subscribe(this, &MetagameInitializer::OnAppResume);
    MetagamePlayerHolder().NameChanged.Subscribe(&App::SaveGame);
    MetagameClient().ExecuteOnConnect(Guard(this, [this] { StoreHandler().GetItems(*this); }));
}

metagame::MetagameClient& MetagameInitializer::MetagameClient() const {
    return _clients->client;
}

metagame::MetagamePlayerHolder& MetagameInitializer::MetagamePlayerHolder() const {
    return _clients->holder;
}

PelornTimeHandler& MetagameInitializer::TimeHandler() const {
    return *_clients->time;
}

PelornClock& MetagameInitializer::Clock() const {
    return *_clients->clock;
}

metagame::MetagameEventHub& MetagameInitializer::MetagameEventHub() const {
    return _features->eventHub;
}

metagame::MetagameServerSync& MetagameInitializer::MetagameServerSync() const {
    return _features->serverSync;
}

ItemHandler& MetagameInitializer::ItemHandler() const {
    return _features->items;
}

StoreHandler& MetagameInitializer::StoreHandler() const {
    return _features->store;
}

void MetagameInitializer::OnDestroy() {
    _features.reset();
    _clients.reset();
}

void MetagameInitializer::OnAppResume() {
    if (MetagameConfig::Get().ConnectOnResume) MetagameClient().Connect();
}

}  // namespace karvex::metagame
