#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/enum.h"
#include "base/tracked.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/net/rest/rest_client.h"
#include "game/metagame/core/payloads.h"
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

/// The answer to "player/create".
struct CreateNewPlayerResponse : BasePayloadResponse {
    std::string id;
    std::string publicId;

    void Describe(Fields& fields);
};

/// The answer to "player/migrate".
struct MigrateResponse : CreateNewPlayerResponse {};

/// The events of a player's creation or migration on the server, named after `Event`.
class MetagamePlayerCreatorAnalytics : public analytics::AnalyticsSender {
public:
    KARVEX_ENUM(Event, RequestPlayerCreate, ResponsePlayerCreateSuccess, ResponsePlayerCreateError,
                RequestPlayerMigrate, ResponsePlayerMigrateSuccess, ResponsePlayerMigrateError);

    void LogEvent(Event event, analytics::Parameters parameters = {});
};

/// Registers a player whom the game server does not know, over its REST service.
class MetagamePlayerCreator : public Tracked {
public:
    using CreationSucceeded = std::function<void(const PlayerIdentifiers&)>;
    using CreationFailed = std::function<void()>;
    using Callback = std::function<void(const PlayerIdentifiers&, MigrationReturnType)>;

    MetagamePlayerCreator();

    /// Either callback may be empty.
    void CreateNewPlayer(const PlayerCreationProfile& profile, CreationSucceeded callbackSuccess,
                         CreationFailed callbackError);
    /// Sends the profile with the playing time and the local cloud save's version and device. The callback, which may
    /// be empty, hears the identifiers with every result.
    void Migrate(const std::string& userId, const PlayerProfile& profile, Callback callback);

private:
    using Event = MetagamePlayerCreatorAnalytics::Event;
    /// The events of one call: its request, its success and its error.
    struct Events {
        Event request;
        Event success;
        Event error;
    };

    template <class Response>
    void Post(const std::string& path, const std::string& userId, const JsonValue& body, Events events,
              Callback callback);

    std::unique_ptr<net::IRestClient> _restClient;
    MetagamePlayerCreatorAnalytics _analytics;
};

}  // namespace karvex::metagame
