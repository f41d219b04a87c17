/*
 * Puts bracketed tags before each message and passes the line on to an EngineLogger built from the
 * current fields for that one call. In retail no prefix is built and nothing is written.
 */
#include "framework/core/logging/tag_logger.h"

#include <fmt/core.h>

#include "framework/core/app/runtime_info.h"

namespace karvex::core {

TagLogger::TagLogger(std::initializer_list<std::string_view> tags) {
    if (RuntimeInfo::IsRetail()) return;
    for (const std::string_view tag : tags) _tagPrefix += fmt::format("[{}]", tag);
}

// The delegated constructor has already built this logger's own tags, so the parent's go in front:
// "[Shop]" with the tag "Ads" gives "[Shop][Ads]".
TagLogger::TagLogger(std::string_view parentTagPrefix, std::initializer_list<std::string_view> tags) : TagLogger(tags) {
    if (!RuntimeInfo::IsRetail()) _tagPrefix.insert(0, parentTagPrefix);
}

TagLogger TagLogger::WithTags(std::initializer_list<std::string_view> tags) const {
    TagLogger tagged = *this;
    tagged._tagPrefix += TagLogger(tags)._tagPrefix;
    return tagged;
}

std::string TagLogger::WrapMessageWithTags(std::string_view message) const {
    return fmt::format("{} {}", _tagPrefix, message);
}

std::shared_ptr<ILogger> TagLogger::WithFields(const JsonValue& fields) const {
    auto logger = std::make_shared<TagLogger>(*this);
    // Merged into the copy, so this logger's own lines keep their fields.
    logger->_fields.Merge(fields);
    return logger;
}

void TagLogger::Write(Level level, std::string_view message, const Values& values,
                      const std::exception* exception) const {
    if (!RuntimeInfo::IsRetail()) EngineLogger(_fields).Write(level, WrapMessageWithTags(message), values, exception);
}

}  // namespace karvex::core
