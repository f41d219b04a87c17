#include "drive/watchdog.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/strings.h"
#include "drive/driver.h"
#include "engine/widgets/text_source.h"
#include "engine/widgets/widget_queries.h"
#include "framework/localization/localization.h"

namespace karvex::drive {
namespace {

/// Plain texts such as names are looked up too, and rightly come back unchanged. Keys are words run together.
bool LooksLikeKey(std::string_view text) {
    const auto joinsWords = [](unsigned char left, unsigned char right) {
        return std::islower(left) && (std::isupper(right) || right == '_');
    };
    return !Contains(text, " ") && std::ranges::adjacent_find(text, joinsWords) != text.end();
}

[[noreturn]] void ThrowUntranslated(const std::string& key) {
    throw DriveError("the text key \"" + key + "\" is shown untranslated");
}

}  // namespace

Watchdog::Watchdog()
    : _listener([this](LogLevel level, std::string_view message) {
          const std::lock_guard lock(_mutex);
          if (level == LogLevel::Exception) _exceptions.emplace_back(message);
      }) {}

void Watchdog::WatchNewEngine() {
    _reportedLabelKeys = 0;
    localization::Localization::KeyMissed().Subscribe(this, [this](std::string_view key) {
        if (LooksLikeKey(key)) _missedKeys.emplace(key);
    });
}

void Watchdog::CheckExceptions() {
    const std::lock_guard lock(_mutex);
    if (!_exceptions.empty())
        throw DriveError("an exception reached the engine: " + std::exchange(_exceptions, {}).front());
}

void Watchdog::CheckTexts() {
    const std::vector<std::string>& labelKeys = TextSource::UntranslatedKeys();
    if (_reportedLabelKeys < labelKeys.size()) ThrowUntranslated(labelKeys[_reportedLabelKeys++]);
    if (_missedKeys.empty()) return;
    for (const VisibleWidget& widget : VisibleWidgets()) {
        const auto shown =
            std::ranges::find_if(_missedKeys, [&](const auto& key) { return ContainsIgnoreCase(widget.text, key); });
        if (shown != _missedKeys.end()) ThrowUntranslated(_missedKeys.extract(shown).value());
    }
}

}  // namespace karvex::drive
