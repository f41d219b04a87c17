/*
 * Wires the game-server client into the application in two stages and takes it down in reverse.
 * The first stage builds the player holder, the socket, the client and the clock, and publishes
 * all but the socket. The second initialises the client, builds the feature handlers on it, hands
 * them to the services that send through them, and adds the event hub and the server sync. The
 * accessors reach into the two groups without a check, so the stages must run in that order.
 * Afterwards a resume of the application may ask for a connection.
 */
#include "game/metagame/core/metagame_initializer.h"

#include <optional>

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
    /// The player holder first, on the PvP manager's player record, then the socket, then the client on both and on
    /// the application's routine helper.
    Clients()
        : metagamePlayerHolder(App::PvpManager().Player(), EnvironmentChooser::IsStag()),
          socket(CreateSocketHandler()),
          metagameClient(App::RoutineHelper(), metagamePlayerHolder, socket) {}

    // Members are initialised in declaration order, whatever the constructor's list says. The
    // client is built from the holder and the socket, so both must stay declared above it; on
    // destruction the order turns round and the client goes before them.
    metagame::MetagamePlayerHolder metagamePlayerHolder;
    std::shared_ptr<net::IManagedSocketHandler> socket;
    // The qualified name is needed: inside MetagameInitializer the plain name finds the accessor
    // MetagameClient() instead of the class. The same holds for the player holder above and for
    // the item handler, the hub and the sync in Features.
    metagame::MetagameClient metagameClient;
    // Made by ConfigureClock; they go before the client, which disposes of the socket they use.
    std::unique_ptr<PelornTimeHandler> time;
    // Built on `time`, so it is declared after it and destroyed before it.
    std::unique_ptr<PelornClock> clock;
    // Declared last so that it is destroyed first, while the objects published through it still
    // exist.
    app::Holdings published;
};

/// The feature handlers, made in this order (each registers its critical actions as it is made), then the event hub and
/// the server sync on them. They are kept here rather than made for the hand-over alone: several services hold theirs
/// by reference, and the hub and the sync send through them for as long as the application lives.
struct MetagameInitializer::Features {
    explicit Features(metagame::MetagameClient& client)
        : players(client),
          items(client),
          materials(client),
          clans(std::make_shared<clans::ClanHandler>(client)),
          leagues(std::make_shared<pvp::LeagueHandler>(client)),
          prizes(std::make_shared<PrizeHandler>(client)),
          ads(std::make_unique<AdsHandler>(client)),
          rankings(client),
          zivazAru(std::make_shared<ZivazAruHandler>(client)),
          performanceRewardOffers(std::make_unique<economy::PerformanceRewardOfferHandler>(client)),
          arenaChallenge(std::make_unique<ArenaChallengeHandler>(client)),
          firstIapDouble(std::make_unique<FirstIapDoubleHandler>(client)),
          currencyMultiplier(client),
          matchmaking(std::make_unique<pvp::MatchmakingHandler>(client)) {}

    // How a handler is held follows how ConfigureMetagame passes it on: plain members are lent by
    // address or reference, shared ones are co-owned with the services, and those in a unique_ptr
    // are moved out. The currency multiplier is the exception, a plain member that is moved.
    PlayerHandler players;
    metagame::ItemHandler items;
    weapons::MaterialsHandler materials;
    std::shared_ptr<clans::ClanHandler> clans;
    std::shared_ptr<pvp::LeagueHandler> leagues;
    std::shared_ptr<PrizeHandler> prizes;
    std::unique_ptr<AdsHandler> ads;
    leaderboards::PlayerRankingHandler rankings;
    std::shared_ptr<ZivazAruHandler> zivazAru;
    std::unique_ptr<economy::PerformanceRewardOfferHandler> performanceRewardOffers;
    std::unique_ptr<ArenaChallengeHandler> arenaChallenge;
    std::unique_ptr<FirstIapDoubleHandler> firstIapDouble;
    economy::CurrencyMultiplierHandler currencyMultiplier;
    std::unique_ptr<pvp::MatchmakingHandler> matchmaking;
    // Optional because the hub and the sync are made at the end of ConfigureMetagame rather than
    // with the handlers. The sync is built from the hub and several handlers, so its place below
    // them has it destroyed before them.
    std::optional<metagame::MetagameEventHub> eventHub;
    std::optional<metagame::MetagameServerSync> serverSync;
    app::Holdings published;
};

// Constructor and destructor are defaulted here, where both groups are complete types: a
// unique_ptr cannot delete a type that the header only declares.
MetagameInitializer::MetagameInitializer() = default;
MetagameInitializer::~MetagameInitializer() = default;

void MetagameInitializer::ConfigureClients() {
    // The group must be stored before anything below runs, since the accessors and ConfigureClock
    // reach it through `_clients`.
    _clients = std::make_unique<Clients>();

    app::Holdings& published = _clients->published;
    // One client object stands behind these four interfaces, so a connection made through one of
    // them shows in the status read through another.
    published.Publish<IMetagameCommunication>(MetagameClient());
    published.Publish<IMetagameStatus>(MetagameClient());
    published.Publish<IMetagameConnection>(MetagameClient());
    published.Publish<ICriticalCommunication>(MetagameClient());
    published.Publish<IAuthenticationListenerRegister>(MetagameClient().AuthenticationListenerRegister());
    published.Publish(MetagamePlayerHolder());
    ConfigureClock(*_clients->socket);
}

// Static because the Clients constructor calls it while `_clients` is still null. It depends only
// on App and on the chosen environment.
std::shared_ptr<net::IManagedSocketHandler> MetagameInitializer::CreateSocketHandler() {
    return App::ConnectorsFactory().NewClient(EnvironmentChooser::GetBackendUrl().Value());
}

void MetagameInitializer::ConfigureClock(net::ISocketHandler& socketHandler) {
    _clients->time = std::make_unique<PelornTimeHandler>(socketHandler);
    _clients->clock = std::make_unique<PelornClock>(*_clients->time);
    core::TrustedClock::Set(&Clock());
    _clients->published.Publish(TimeHandler());
    _clients->published.Publish(Clock());
}

void MetagameInitializer::ConfigureMetagame() {
    // The client is initialised before the handlers, whose constructors already register with it.
    MetagameClient().Init();
    _features = std::make_unique<Features>(MetagameClient());
    Features& features = *_features;

    // A handler passed with std::move leaves its field in `features` empty or moved-from, so from
    // then on it must be reached through the service that took it. Those passed by address or
    // reference stay in `_features` and last only as long as that group.
    App::ArenaFactory().SetPlayerMatchmakingHandler(std::move(features.matchmaking));
    MetagamePlayerHolder().SetPlayerHandler(features.players);
    clans::ClansClient& clansClient = App::ClansInteractor().ClansClient();
    clansClient.SetClanHandler(features.clans);
    clansClient.SetRankingHandler(&features.rankings);
    App::LeagueInteractor().SetHandler(features.leagues);
    App::ModManager().SetItemHandler(&features.items);
    App::MultiplayerSubscriptionInteractor().ItemHandler = &features.items;
    App::RewardedVideoLimiter().SetAdsHandler(std::move(features.ads), MetagameClient());
    App::FirstIapDoubleClient().SetHandler(std::move(features.firstIapDouble));
    App::PerformanceRewardOfferMetagameClient().SetHandler(std::move(features.performanceRewardOffers));
    App::CurrencyMultiplierManager().SetHandler(std::move(features.currencyMultiplier));
    pvp::MultiplayerClient& multiplayerClient = App::PvpManager().Client();
    // The manager holds its client through the face that the tournament screens use; the game's is the server's, and
    // a face of another kind (a test's) takes no handlers.
    auto* tournamentClient = dynamic_cast<challenges::TournamentClient*>(&App::TournamentManager().Client());
    // One prize handler is shared by the multiplayer, tournament and clans clients, and it is
    // destroyed when its last owner lets go.
    multiplayerClient.SetPrizeHandler(features.prizes);
    if (tournamentClient) tournamentClient->SetPrizeHandler(features.prizes);
    clansClient.InjectPrizeHandler(features.prizes);
    multiplayerClient.SetPlayerRankingHandler(&features.rankings);
    if (tournamentClient) tournamentClient->SetPlayerRankingHandler(&features.rankings);
    if (tournamentClient) tournamentClient->SetZivazAruHandler(features.zivazAru);
    App::ArenaChallengeClient().SetHandler(std::move(features.arenaChallenge));

    // The hub is emplaced first because the sync is constructed from `*features.eventHub`, and
    // both come before the publishing, where the accessors dereference the optionals.
    features.eventHub.emplace(App::User(), App::Store(), App::GearManager());
    features.serverSync.emplace(*features.eventHub, features.items, features.players, features.materials, App::User());
    features.published.Publish(MetagameEventHub());
    features.published.Publish(MetagameServerSync());
    features.published.Publish<leaderboards::IPlayerRankingHandler>(features.rankings);

    // Subscribed only now, so a resume that falls between the two configuration calls does not
    // connect from here before the handlers are in place.
    App::OnAppResume().Subscribe(this, &MetagameInitializer::OnAppResume);
    MetagamePlayerHolder().NameChanged.Subscribe(&App::SaveGame);
}

// Nothing is checked: before ConfigureClients, and again after OnDestroy, `_clients` is null and
// must not be dereferenced. The same rule holds for the next three accessors.
metagame::MetagameClient& MetagameInitializer::MetagameClient() const {
    return _clients->metagameClient;
}

metagame::MetagamePlayerHolder& MetagameInitializer::MetagamePlayerHolder() const {
    return _clients->metagamePlayerHolder;
}

PelornTimeHandler& MetagameInitializer::TimeHandler() const {
    return *_clients->time;
}

PelornClock& MetagameInitializer::Clock() const {
    return *_clients->clock;
}

// Needs `_features` to be stored and the optional to be filled. A service asking for the hub while
// ConfigureMetagame is still handing out handlers would find the group but an empty optional.
metagame::MetagameEventHub& MetagameInitializer::MetagameEventHub() const {
    return *_features->eventHub;
}

metagame::MetagameServerSync& MetagameInitializer::MetagameServerSync() const {
    return *_features->serverSync;
}

// Usable a little earlier than the hub and the sync, from the moment `_features` is stored, since
// the item handler is a plain member.
ItemHandler& MetagameInitializer::ItemHandler() const {
    return _features->items;
}

// Handlers, hub and sync go while the client they send through still lives. Resetting an empty
// pointer does nothing, so this also works when one or both stages never ran.
void MetagameInitializer::OnDestroy() {
    _features.reset();
    _clients.reset();
}

void MetagameInitializer::OnAppResume() {
    // The setting is read at each resume, so a changed configuration counts from the next one on.
    // Connect does nothing when a connection is up or under way, so resumes in quick succession do
    // not pile up attempts.
    if (MetagameConfig::Get().ConnectOnResume) MetagameClient().Connect();
}

}  // namespace karvex::metagame
