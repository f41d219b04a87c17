#include "drive/watchdog.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "base/strings.h"
#include "drive/driver.h"
#include "engine/scene/scene_object.h"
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

constexpr std::size_t FewestGroupedDigits = 4;

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

/// What joins digits into something other than an amount: a name or code ("Sniper1234", "KVX-1234"), a time, date or
/// version ("12:30", "2026-12-31", "1.2.3"), a decimal or a number already grouped ("1,500.25").
bool JoinsDigits(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || IsDigit(c) || c == '.' || c == ',' || c == ':' || c == '/' ||
           c == '-' || c == '_';
}

/// A year is written as the calendar writes it, a squad's tag as its founder chose it, and an id as the server gave
/// it (one of hexadecimal digits is now and then all digits), not as amounts.
bool ShowsNoAmount(std::string_view path) {
    constexpr std::array<std::string_view, 3> Verbatim = {"Year", "Tag", "Id"};
    return std::ranges::any_of(
        Split(path, '/'), [&](std::string_view level) { return std::ranges::find(Verbatim, level) != Verbatim.end(); });
}

[[noreturn]] void ThrowUntranslated(const std::string& key) {
    throw DriveError("the text key \"" + key + "\" is shown untranslated");
}

}  // namespace

std::optional<std::string> UngroupedNumber(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (!IsDigit(text[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && IsDigit(text[end])) ++end;
        const bool alone = (at == 0 || !JoinsDigits(text[at - 1])) && (end == text.size() || !JoinsDigits(text[end]));
        if (alone && end - at >= FewestGroupedDigits) return std::string(text.substr(at, end - at));
        at = end;
    }
    return std::nullopt;
}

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
    const std::vector<VisibleWidget> widgets = VisibleWidgets();
    for (const VisibleWidget& widget : widgets) {
        const std::optional<std::string> number = UngroupedNumber(widget.text);
        if (!number) continue;
        const std::string path = widget.object->GetTransform().Path();
        if (ShowsNoAmount(path) || !_reportedNumbers.insert(widget.text).second) continue;
        throw DriveError("the number " + *number + " is shown ungrouped in \"" + widget.text + "\" (" + path + ")");
    }
    if (_missedKeys.empty()) return;
    for (const VisibleWidget& widget : widgets) {
        const auto shown =
            std::ranges::find_if(_missedKeys, [&](const auto& key) { return ContainsIgnoreCase(widget.text, key); });
        if (shown != _missedKeys.end()) ThrowUntranslated(_missedKeys.extract(shown).value());
    }
}

}  // namespace karvex::drive
