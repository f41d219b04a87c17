#include "game/metagame/profile/player_creator.h"

#include "base/fields.h"
#include "base/guard.h"
#include "framework/net/socket/json_adapter.h"
#include "game/metagame/core/client_getter.h"

namespace karvex::metagame {

using net::KarvexStatusCodes;

MetagamePlayerCreator::MetagamePlayerCreator() : _restClient(ClientGetter::DefaultRestClient()) {}

void MetagamePlayerCreatorAnalytics::LogEvent(Event event, analytics::Parameters parameters) {
    AnalyticsSender::LogEvent(EnumName(event), std::move(parameters));
}

void CreateNewPlayerResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("id", id);
    fields("publicId", publicId);
}

void MetagamePlayerCreator::CreateNewPlayer(const PlayerCreationProfile& profile, Callback callback) {
    Post<CreateNewPlayerResponse>(
        "player/create", profile.player.userId, JsonValue::Object({{"profile", ToJson(profile)}}),
        {Event::RequestPlayerCreate, Event::ResponsePlayerCreateSuccess, Event::ResponsePlayerCreateError},
        std::move(callback));
}

void MetagamePlayerCreator::Migrate(const MigrationRequest& request, Callback callback) {
    Post<MigrateResponse>(
        "player/migrate", request.userId, ToJson(request),
        {Event::RequestPlayerMigrate, Event::ResponsePlayerMigrateSuccess, Event::ResponsePlayerMigrateError},
        std::move(callback));
}

template <class Response>
void MetagamePlayerCreator::Post(const std::string& path, const std::string& userId, const JsonValue& body,
                                 Events events, Callback callback) {
    const auto beforeSend = [this, events](const net::RequestInformations& request) {
        _analytics.LogEvent(events.request, {{"requestByteSize", request.Size}});
    };
    // The REST error text is not looked at: a missing or unreadable body reads as an empty answer, a failure.
    const auto onDone = [this, events, userId, callback](const net::RestResult& result) {
        const auto answer = net::JsonObjectInterfaceAdapter::ToClass<Response>(result.body);
        const PlayerIdentifiers identifiers{answer.id, userId, answer.publicId};
        if (KarvexStatusCodes::IsSuccess(answer.code)) {
            _analytics.LogEvent(events.success);
            return callback(identifiers, MigrationReturnType::Success);
        }
        _analytics.LogEvent(events.error, {{"errorCode", answer.code}, {"errorMessage", answer.msg}});
        callback(identifiers,
                 KarvexStatusCodes::IsCheater(answer.code) ? MigrationReturnType::Cheater : MigrationReturnType::Fail);
    };
    _restClient->Post(path, body, Guard(this, onDone), {.beforeSend = beforeSend});
}

void MigrationRequest::Describe(Fields& fields) {
    fields("userId", userId);
    fields("profile", profile);
    fields("playTime", playTime);
    fields("cloudSaveSequenceNumber", cloudSaveSequenceNumber);
    fields("cloudSaveDeviceId", cloudSaveDeviceId);
}

}  // namespace karvex::metagame
