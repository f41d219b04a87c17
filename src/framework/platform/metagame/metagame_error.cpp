#include "framework/platform/metagame/metagame_error.h"

#include <fmt/core.h>

#include <functional>

#include "base/strings.h"

namespace karvex::platform::metagame {

namespace {

std::string MetadataText(const std::map<std::string, JsonValue>& metadata) {
    std::vector<std::string> pairs;
    for (const auto& [key, value] : metadata) pairs.push_back(key + "=" + value.ToText());
    return Join(pairs, ", ");
}

}  // namespace

std::size_t MetagameError::Hash() const {
    const std::hash<std::string> text;
    std::size_t metadata = 0;
    for (const auto& [key, value] : _metadata) metadata = (metadata * 31) ^ text(key) ^ (text(value.Dump()) << 1);
    std::size_t hash = text(_code) * 397;
    hash = (hash ^ text(_message)) * 397;
    return hash ^ metadata;
}

std::string MetagameError::MetadataText() const {
    return metagame::MetadataText(_metadata);
}

std::string MetagameError::ToString() const {
    return _code + ": " + _message;
}

MetagameConnectionError::MetagameConnectionError(std::string code, const std::string& message)
    : Error(fmt::format("MetagameConnectionError: Code={0}, Exception={1}", code, message)), _code(std::move(code)) {}

MetagameServerError::MetagameServerError(const IMetagameError& error)
    : Error(fmt::format("MetagameServerError: Code={0}, Metadata={{{1}}}, Exception={2}", error.Code(),
                        MetadataText(error.Metadata()), error.Message())),
      _code(error.Code()),
      _message(error.Message()),
      _metadata(error.Metadata()) {}

}  // namespace karvex::platform::metagame
