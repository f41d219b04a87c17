#pragma once

#include <gmock/gmock.h>

#include "framework/analytics/analytics_wrapper.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/connectors_factory.h"
#include "game/metagame/core/environment.h"
#include "game/metagame/profile/player_creator.h"
#include "support/framework/stand_in.h"

namespace karvex::metagame {

/// A player with nothing to sync, so that a test can choose when and how the sync ends.
class BarePlayer : public Tracked, public IConnectingPlayer {
public:
    std::string UserIdWithDashes() const override { return "0f8fad5b-d9cb-469f-a165-70867728950e"; }
    int PlayingSeconds() const override { return 0; }
    bool ShouldMigrate() const override { return false; }
    CloudSaveMigrationState GetCloudSaveMigrationState() const override { return CloudSaveMigrationState::CanMigrate; }

    void CreatePlayerIfNotExists(Registered succeed, Failed fail) override {
        _creator.CreateNewPlayer(
            {{.userId = UserIdWithDashes()}}, [=](const PlayerIdentifiers& ids) { succeed(ids.userId); },
            [=] { fail(ConnectFailReason::Default); });
    }
    void MigratePlayer(Registered, Failed fail) override { fail(ConnectFailReason::Default); }
    void SyncLocalProfile(const std::string&, std::function<void(bool)> callback) override {
        ++syncs;
        finishSync = callback;
        if (!holdsSync) callback(true);
    }

    int syncs = 0;
    bool holdsSync = false;
    std::function<void(bool)> finishSync;

private:
    MetagamePlayerCreator _creator;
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
        socket = host->NewClient(EnvironmentChooser::GetBackendUrl());
        player = std::make_unique<BarePlayer>();
        client = std::make_unique<MetagameClient>(Add<core::RoutineHelper>(), *player, socket);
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
    std::unique_ptr<BarePlayer> player;
    std::unique_ptr<MetagameClient> client;
};

}  // namespace karvex::metagame
