#include "game/metagame/core/payloads.h"

#include <string_view>

#include "base/fields.h"
#include "framework/net/socket/routes.h"

namespace karvex::metagame {

using net::KarvexStatusCodes;

bool BasePayloadResponse::IsSuccess() const {
    return KarvexStatusCodes::IsSuccess(code);
}

bool BasePayloadResponse::IsRefusal() const {
    // The socket's own failures (a reset, a timeout, an unreadable frame) are coded "GZK-LIB-...", and the queue's
    // and the scheduler's answers for a request that never left or never came back "KVX-000".
    constexpr std::string_view SocketCodes = "GZK-LIB-";
    return !code.empty() && !IsSuccess() && code != KarvexStatusCodes::CodeUnknown && !code.starts_with(SocketCodes);
}

void BasePayloadResponse::Describe(Fields& fields) {
    fields("code", code);
    fields("msg", msg);
}

std::string MetagameUtils::ExtractResponseCode(const JsonValue& answer) {
    return answer.Contains("code") ? answer["code"].AsString() : KarvexStatusCodes::CodeUnknown;
}

std::string MetagameUtils::ExtractResponseMessage(const JsonValue& answer) {
    return answer.Contains("msg") ? answer["msg"].AsString() : "Empty message";
}

ServerResponseMsg MetagameUtils::ServerResponseMsgFromStatusCode(const std::string& code) {
    if (KarvexStatusCodes::IsSuccess(code)) return ServerResponseMsg::SUCCESS;
    if (code == KarvexStatusCodes::CodeNotFound) return ServerResponseMsg::NOT_FOUND;
    if (code == KarvexStatusCodes::CodeInternal) return ServerResponseMsg::INTERNAL_SERVER_ERROR;
    return ServerResponseMsg::GENERIC_ERROR;
}

}  // namespace karvex::metagame
