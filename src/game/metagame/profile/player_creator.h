#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/tracked.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/net/rest/rest_client.h"
#include "game/metagame/records/player_profile.h"

namespace karvex::metagame {

enum class MigrationReturnType { Fail, Success, Cheater };

/// All that a player with earlier progress brings to the server.
struct MigrationRequest {
    std::string userId;
    PlayerProfile profile;
    int playTime = 0;  // seconds
    std::string cloudSaveSequenceNumber = "none";
    std::string cloudSaveDeviceId = "none";

    void Describe(Fields& fields);
};

/// Registers a player whom the game server does not know, over its REST service.
class MetagamePlayerCreator : public Tracked {
public:
    using Callback = std::function<void(const PlayerIdentifiers&, MigrationReturnType)>;

    MetagamePlayerCreator();

    void CreateNewPlayer(const PlayerCreationProfile& profile, Callback callback);
    void Migrate(const MigrationRequest& request, Callback callback);

private:
    /// The operation is "Create" or "Migrate", as in the names of its events.
    void Post(const std::string& operation, const std::string& userId, const JsonValue& body, Callback callback);

    std::unique_ptr<net::IRestClient> _restClient;
    analytics::AnalyticsSender _analytics;
};

}  // namespace karvex::metagame
