/*
 * Declares a logger whose message templates end in the level methods inherited from `ILogger`.
 * `Log` goes straight to `LogInfo`, while the `...WithFields` templates first ask the virtual
 * `WithFields` for a logger that carries the fields and then log through that one. The methods are
 * const, so neither tags nor fields given to a call change the logger it is made on.
 */
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/logging/logger.h"

namespace karvex::core {

/// The logger that services are handed: `TagLogger logger{"progress-sync"};`. The retail edition keeps no tags and
/// writes nothing. A parent's tags are carried on with `parent.WithTags(...)`.
class TagLogger : public ILogger {
public:
    TagLogger() = default;
    TagLogger(std::initializer_list<std::string_view> tags);
    /// After a parent's tag prefix.
    TagLogger(std::string_view parentTagPrefix, std::initializer_list<std::string_view> tags);

    // Returns a separate logger by value, so several can be derived from one parent.
    TagLogger WithTags(std::initializer_list<std::string_view> tags) const;
    std::string WrapMessageWithTags(std::string_view message) const;

    template <class... Args>
    void Log(std::string_view message, const Args&... values) const {
        LogInfo(message, values...);
    }

    template <class... Args>
    void LogDebugWithFields(std::string_view message, const JsonValue& fields, const Args&... values) const {
        // The logger made here is a temporary that lives until the end of the statement, long
        // enough for the call on it, and the fields go with this one message. `WithFields` must
        // not return null, as its result is used unchecked.
        WithFields(fields)->LogDebug(message, values...);
    }
    template <class... Args>
    void LogInfoWithFields(std::string_view message, const JsonValue& fields, const Args&... values) const {
        WithFields(fields)->LogInfo(message, values...);
    }
    template <class... Args>
    void LogErrorWithFields(std::string_view message, const JsonValue& fields, const Args&... values) const {
        WithFields(fields)->LogError(message, values...);
    }
    template <class... Args>
    void LogWarningWithFields(std::string_view message, const JsonValue& fields, const Args&... values) const {
        WithFields(fields)->LogWarning(message, values...);
    }

    std::shared_ptr<ILogger> WithFields(const JsonValue& fields) const override;
    void Write(Level level, std::string_view message, const Values& values,
               const std::exception* exception) const override;

private:
    std::string _tagPrefix;
    JsonValue _fields;
};

}  // namespace karvex::core
