#include "framework/core/logging/logger.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>

#include "base/errors.h"
#include "base/log.h"
#include "base/strings.h"
#include "base/text_scanner.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

// A word character of the place names: a letter, a combining mark, a decimal digit or a connector such as "_".
bool IsWord(std::string_view text) {
    constexpr std::uint32_t WordCategories = U_GC_L_MASK | U_GC_MN_MASK | U_GC_ND_MASK | U_GC_PC_MASK;
    return !text.empty() && std::ranges::all_of(ToUtf32(text), [](char32_t character) {
        return (U_GET_GC_MASK(static_cast<UChar32>(character)) & WordCategories) != 0;
    });
}

LogLevel EngineLevel(ILogger::Level level) {
    if (level >= ILogger::Level::Error) return LogLevel::Error;
    return level == ILogger::Level::Warning ? LogLevel::Warning : LogLevel::Info;
}

Global<std::shared_ptr<ILogger>> processLogger{
    []() -> std::shared_ptr<ILogger> { return std::make_shared<NullLogger>(); }};

}  // namespace

std::shared_ptr<ILogger> Logger::logger() {
    return *processLogger;
}

void Logger::SetLogger(std::shared_ptr<ILogger> logger) {
    *processLogger = logger ? std::move(logger) : std::make_shared<NullLogger>();
}

std::shared_ptr<ILogger> NullLogger::WithFields(const JsonValue&) const {
    // The logger drops everything and holds nothing, so handing out itself is safe even from a const call. One that no
    // shared pointer owns (a static one, or one on the stack) is handed out without ownership, as its owner keeps it.
    auto* self = const_cast<NullLogger*>(this);
    if (const std::shared_ptr<const NullLogger> owned = weak_from_this().lock()) {
        return std::const_pointer_cast<NullLogger>(owned);
    }
    return std::shared_ptr<ILogger>(std::shared_ptr<void>(), self);
}

EngineLogger::EngineLogger(JsonValue fields) : _fields(std::move(fields)), _serializedFields(_fields.ToText()) {}

std::string Sanitizer::Sanitize(std::string_view message) {
    std::string text;
    int nextIndex = 0;
    for (TextScanner scanner(message); !scanner.AtEnd();) {
        text += scanner.TakeUntil("{");
        if (!scanner.Skip("{")) break;
        const std::string_view name = scanner.TakeUntil("{}");
        text += '{';
        text += IsWord(name) && scanner.Peek() == '}' ? std::to_string(nextIndex++) : std::string(name);
    }
    return text;
}

std::string EngineLogger::Format(std::string_view message, const Values& values) {
    return values.empty() ? std::string(message)
                          : FormatList(Culture::Invariant(), Sanitizer::Sanitize(message), values);
}

std::shared_ptr<ILogger> EngineLogger::WithFields(const JsonValue& fields) const {
    JsonValue merged = _fields.IsObject() ? _fields : JsonValue::Object();
    for (const JsonMember& field : fields.Members()) {
        if (merged.Contains(field.key)) throw ArgumentError("The logger already has the field " + field.key);
        merged.Set(field.key, field.value);
    }
    return std::make_shared<EngineLogger>(merged);
}

void EngineLogger::Write(Level level, std::string_view message, const Values& values,
                         const std::exception* exception) const {
    if (level < _logLevel) return;
    const std::string text = Format(Sanitizer::Sanitize(message), values);
    if (exception) {
        Log::Error("{0}. Exception: {1}\n Fields {2}", text, exception->what(), _serializedFields);
    } else {
        Log::Write(EngineLevel(level), text + "\n Fields: " + _serializedFields);
    }
}

}  // namespace karvex::core
