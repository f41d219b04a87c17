#pragma once

#include <gmock/gmock.h>

#include "framework/analytics/analytics_wrapper.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/connectors_factory.h"
#include "game/metagame/core/environment.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/player_creator.h"
#include "game/metagame/profile/player_holder.h"
#include "support/framework/stand_in.h"

namespace karvex::metagame {

/// Made before the player that is built on it.
struct PlayerHolderOfItsOwn {
    pvp::MultiplayerPlayerData pvpPlayer;
    MetagamePlayerHolder holder{pvpPlayer, false};
};

/// A player of the test's own, with nothing to sync, so that a test can choose when and how the sync ends.
class BarePlayer : private PlayerHolderOfItsOwn, public MetagamePlayer {
public:
    BarePlayer() : MetagamePlayer(holder) {}

    std::string UserIdWithDashes() const override { return "0f8fad5b-d9cb-469f-a165-70867728950e"; }
    int PlayingSeconds() const override { return 0; }
    bool ShouldMigrate() const override { return false; }

    void CreatePlayerIfNotExists(const Ref<LocalProfileBuilder>&, Registered succeed, Failed fail) override {
        _creator.CreateNewPlayer(
            {{.userId = UserIdWithDashes()}}, [=](const PlayerIdentifiers& ids) { succeed(ids.userId); },
            [=] { fail(ConnectFailReason::Default); });
    }
    void MigratePlayer(const Ref<LocalProfileBuilder>&, Registered, Failed fail) override {
        fail(ConnectFailReason::Default);
    }

    MetagamePlayerHolder& Holder() { return holder; }

    int syncs = 0;
    bool holdsSync = false;
    std::function<void(bool)> finishSync;

private:
    MetagamePlayerCreator _creator;
};

/// The sync of a bare player: it counts, and ends at once unless the player holds it.
class BareSync : public LocalProfileSync {
public:
    BareSync(BarePlayer& player, MetagameCommunicationScheduler& scheduler, PlayerHandler& players)
        : LocalProfileSync(PlayerSyncHandler(scheduler), ItemSyncHandler(scheduler), core::RoutineHelper::Shared(),
                           player, players),
          _player(player) {}

    void SyncLocalProfile(std::string, SuccessCallback callback) override {
        ++_player.syncs;
        _player.finishSync = callback;
        if (!_player.holdsSync) callback(true);
    }

private:
    BarePlayer& _player;
};

/// The game's client on a bare player, with the bare sync in place of the one that `Init` makes.
class BareClient : public MetagameClient {
public:
    BareClient(core::IRoutineHelper& routineHelper, std::unique_ptr<BarePlayer> player,
               std::shared_ptr<net::IManagedSocketHandler> socket)
        : MetagameClient(routineHelper, std::move(player), socket),
          _players(*this),
          _syncScheduler(*socket, routineHelper) {
        SetLocalProfileSync(std::make_unique<BareSync>(Bare(), _syncScheduler, _players));
    }

    BarePlayer& Bare() const { return static_cast<BarePlayer&>(Player()); }

private:
    PlayerHandler _players;
    /// The bare sync sends nothing, so its handlers are given a scheduler of their own over the same socket.
    MetagameCommunicationScheduler _syncScheduler;
};

/// A real client over a real socket to the stand-in, without the rest of the game.
class ConnectionTest : public EngineTest {
protected:
    ConnectionTest() { Launch(); }

    void Launch() {
        server.PointGameAtIt();
        Engine::Current().Start();
        analytics::AnalyticsSender::InitializeStatic(std::make_shared<analytics::AnalyticsKarvexWrapper>());
        host = &Add<ConnectorsFactory>();
        socket = host->NewClient(EnvironmentChooser::GetBackendUrl().Value());
        client = std::make_unique<BareClient>(Add<core::RoutineHelper>(), std::make_unique<BarePlayer>(), socket);
        player = &client->Bare();
        client->Connected.Subscribe([this] { events.push_back("connected"); });
        client->Disconnected.Subscribe([this] { events.push_back("disconnected"); });
        client->CriticalRouteFailed.Subscribe([this] { events.push_back("critical"); });
    }

    void LaunchAgain() {
        client.reset();
        Relaunch();
        Launch();
    }

    void Connect() {
        client->Connect();
        ASSERT_TRUE(StepUntil([&] { return client->IsConnected(); }));
    }

    std::vector<std::string> events;
    StandIn server{*this};
    Ref<ConnectorsFactory> host;
    std::shared_ptr<net::IManagedSocketHandler> socket;
    std::unique_ptr<BareClient> client;
    BarePlayer* player = nullptr;
};

}  // namespace karvex::metagame
