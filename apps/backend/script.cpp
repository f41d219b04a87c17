#include "backend/script.h"

namespace karvex::backend {

Reply Reply::Answer(JsonValue body, int httpStatus) {
    return {Kind::Answer, std::move(body), httpStatus};
}

Reply Reply::Refuse(const std::string& code, JsonValue metadata, int httpStatus) {
    JsonValue error = JsonValue::Object({{"code", code}, {"msg", "refused"}});
    if (!metadata.IsNull()) error.Set("metadata", std::move(metadata));
    return {Kind::Refuse, std::move(error), httpStatus};
}

Reply Reply::Delay(double seconds) {
    return {.delaySeconds = seconds};
}

Reply Reply::Drop() {
    return {Kind::Drop};
}

Reply Reply::Disconnect() {
    return {.kind = Kind::Disconnect, .httpStatus = 503};
}

Reply Reply::Times(int count) const {
    Reply limited = *this;
    limited.times = count;
    return limited;
}

}  // namespace karvex::backend
