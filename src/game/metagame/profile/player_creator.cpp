/*
 * Sends the requests that create or migrate a player and turns each answer into identifiers and a
 * MigrationReturnType. Both go through one Post template, which logs the request, reads the answer
 * as the given response type, logs success or error by its status code and then calls back.
 * Migration hands that result on as it is, while creation splits it between a success and an error
 * callback.
 */
#include "game/metagame/profile/player_creator.h"

#include "base/fields.h"
#include "base/guard.h"
#include "framework/net/socket/json_adapter.h"
#include "game/app/app.h"
#include "game/metagame/core/client_getter.h"
#include "game/profile/cloud/cloud_save.h"
#include "game/profile/profile.h"

namespace karvex::metagame {

using net::KarvexStatusCodes;

MetagamePlayerCreator::MetagamePlayerCreator() : _restClient(ClientGetter::DefaultRestClient()) {}

// The enumerator's name is the event's name, so renaming one changes what analytics receives.
void MetagamePlayerCreatorAnalytics::LogEvent(Event event, analytics::Parameters parameters) {
    AnalyticsSender::LogEvent(EnumName(event), std::move(parameters));
}

// The base goes first and describes its own fields. MigrateResponse inherits this method, so both
// answers are read with the same keys.
void CreateNewPlayerResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("id", id);
    fields("publicId", publicId);
}

void MetagamePlayerCreator::CreateNewPlayer(const PlayerCreationProfile& profile, CreationSucceeded callbackSuccess,
                                            CreationFailed callbackError) {
    Post<CreateNewPlayerResponse>(
        "player/create", profile.player.userId, JsonValue::Object({{"profile", ToJson(profile)}}),
        {Event::RequestPlayerCreate, Event::ResponsePlayerCreateSuccess, Event::ResponsePlayerCreateError},
        [callbackSuccess, callbackError](const PlayerIdentifiers& identifiers, MigrationReturnType result) {
            // Cheater and Fail end alike here, as the error callback takes no argument to tell
            // them apart.
            if (result == MigrationReturnType::Success) {
                if (callbackSuccess) callbackSuccess(identifiers);
            } else if (callbackError) {
                callbackError();
            }
        });
}

void MetagamePlayerCreator::Migrate(const std::string& userId, const PlayerProfile& profile, Callback callback) {
    // The cast drops the fraction: 90.7 seconds of play are sent as 90.
    MigrationRequest request{userId, profile, static_cast<int>(App::User().TotalPlayingTime().TotalSeconds())};
    // A device that has never written a cloud save has no metadata of its own: both keys then say "none".
    if (!App::CloudSave().IsFreshInstall()) {
        const profile::CloudSaveProfileMetadata& cloud = App::CloudSave().LocalMetadata();
        // Sent as text, because the same field must also be able to hold "none".
        request.cloudSaveSequenceNumber = std::to_string(cloud.Version);
        request.cloudSaveDeviceId = cloud.Head;
    }
    Post<MigrateResponse>(
        "player/migrate", request.userId, ToJson(request),
        {Event::RequestPlayerMigrate, Event::ResponsePlayerMigrateSuccess, Event::ResponsePlayerMigrateError},
        std::move(callback));
}

// The callbacks are optional throughout: a caller may want only the request and its analytics.
template <class Response>
void MetagamePlayerCreator::Post(const std::string& path, const std::string& userId, const JsonValue& body,
                                 Events events, Callback callback) {
    const auto beforeSend = [this, events](const net::RequestInformations& request) {
        _analytics.LogEvent(events.request, {{"requestByteSize", request.Size}});
    };
    // The REST error text is not looked at: a missing or unreadable body reads as an empty answer, a failure.
    const auto onDone = [this, events, userId, callback](const std::optional<std::string>&, const JsonValue& body) {
        const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(body);
        // The user id is the one sent with the request, copied into the lambda because the
        // caller's string may be gone when the answer comes. The other two ids come from the
        // answer and stay empty if it lacks them.
        const PlayerIdentifiers identifiers{answer.id, userId, answer.publicId};
        if (KarvexStatusCodes::IsSuccess(answer.code)) {
            _analytics.LogEvent(events.success);
            if (callback) callback(identifiers, MigrationReturnType::Success);
            return;
        }
        _analytics.LogEvent(events.error, {{"errorCode", answer.code}, {"errorMessage", answer.msg}});
        if (!callback) return;
        // Only the cheater code is singled out; every other code that is not a success becomes
        // Fail.
        callback(identifiers,
                 KarvexStatusCodes::IsCheater(answer.code) ? MigrationReturnType::Cheater : MigrationReturnType::Fail);
    };
    _restClient->Post(path, body, net::RestCompletion(Guard(this, onDone)), nullptr, beforeSend);
}

// These keys are the names used in the JSON body, so a member added to the struct has to be listed
// here to be sent.
void MigrationRequest::Describe(Fields& fields) {
    fields("userId", userId);
    fields("profile", profile);
    fields("playTime", playTime);
    fields("cloudSaveSequenceNumber", cloudSaveSequenceNumber);
    fields("cloudSaveDeviceId", cloudSaveDeviceId);
}

}  // namespace karvex::metagame
