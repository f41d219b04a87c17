#include "game/metagame/profile/player_creator.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "game/metagame/core/client_getter.h"

namespace karvex::metagame {

using net::KarvexStatusCodes;

MetagamePlayerCreator::MetagamePlayerCreator() : _restClient(ClientGetter::DefaultRestClient()) {}

void MetagamePlayerCreator::CreateNewPlayer(const PlayerCreationProfile& profile, Callback callback) {
    Post("Create", profile.player.userId, JsonValue::Object({{"profile", ToJson(profile)}}), std::move(callback));
}

void MetagamePlayerCreator::Migrate(const MigrationRequest& request, Callback callback) {
    Post("Migrate", request.userId, ToJson(request), std::move(callback));
}

void MetagamePlayerCreator::Post(const std::string& operation, const std::string& userId, const JsonValue& body,
                                 Callback callback) {
    const auto beforeSend = [&](const net::RequestInformations& request) {
        _analytics.LogEvent("RequestPlayer" + operation, {{"requestByteSize", request.Size}});
    };
    const auto onDone = [this, operation, userId, callback](const net::RestResult& result) {
        const JsonValue& answer = result.body;
        const std::string code = answer["code"].AsString();
        const PlayerIdentifiers identifiers{answer["id"].AsString(), userId, answer["publicId"].AsString()};
        if (KarvexStatusCodes::IsSuccess(code)) {
            _analytics.LogEvent("ResponsePlayer" + operation + "Success");
            return callback(identifiers, MigrationReturnType::Success);
        }
        _analytics.LogEvent("ResponsePlayer" + operation + "Error",
                            {{"errorCode", code}, {"errorMessage", answer["msg"].AsString()}});
        callback(identifiers,
                 KarvexStatusCodes::IsCheater(code) ? MigrationReturnType::Cheater : MigrationReturnType::Fail);
    };
    _restClient->Post("player/" + ToLower(operation), body, Guard(this, onDone), {.beforeSend = beforeSend});
}

void MigrationRequest::Describe(Fields& fields) {
    fields("userId", userId);
    fields("profile", profile);
    fields("playTime", playTime);
    fields("cloudSaveSequenceNumber", cloudSaveSequenceNumber);
    fields("cloudSaveDeviceId", cloudSaveDeviceId);
}

}  // namespace karvex::metagame
