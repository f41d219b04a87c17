#include "framework/ui/text/widget_utils.h"

#include <algorithm>
#include <array>
#include <span>

#include "base/format.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "framework/localization/localization.h"

namespace karvex::ui {

using localization::Localization;

namespace {

/// An Arabic text comes out of localization in display order, left to right, and is read from the right: there a
/// unit stands left of its count, and each larger unit right of the smaller ones.
bool ReadFromTheRight() {
    return Localization::Language() == Localization::Arabic;
}

std::string Part(int count, std::string_view unitKey, std::string_view format) {
    const std::string number = ToText(count, format);
    return ReadFromTheRight() ? Localization::Get(unitKey) + number : number + Localization::Get(unitKey);
}

/// The parts of a time, the largest first, in the order in which a label shows them. A countdown formats its text
/// every second, so the parts are joined in place, with no list of them made.
std::string Joined(std::span<std::string> parts, std::string_view separator) {
    if (ReadFromTheRight()) std::ranges::reverse(parts);
    std::string joined;
    for (std::size_t at = 0; at < parts.size(); ++at) {
        if (at > 0) joined += separator;
        joined += parts[at];
    }
    return joined;
}

/// At most a day, hour, minute and second part.
class Parts {
public:
    void Add(std::string part) { _parts[_count++] = std::move(part); }
    std::string Joined(std::string_view separator) { return ui::Joined(std::span(_parts).first(_count), separator); }

private:
    std::array<std::string, 4> _parts;
    std::size_t _count = 0;
};

/// A larger part and a smaller one, which may be empty.
std::string Pair(std::string larger, std::string smaller, std::string_view separator) {
    if (smaller.empty()) return larger;
    std::array<std::string, 2> parts{std::move(larger), std::move(smaller)};
    return Joined(parts, separator);
}

std::string Days(int count, std::string_view format = {}) {
    return Part(count, "DaysAbbreviation", format);
}

std::string Hours(int count, std::string_view format = {}) {
    return Part(count, "HoursAbbreviation", format);
}

std::string Minutes(int count, std::string_view format = {}) {
    return Part(count, "MinutesAbbreviation", format);
}

std::string Secs(int count, std::string_view format = {}) {
    return Part(count, "SecondsAbbreviation", format);
}

TimeSpan WithStartedSecond(TimeSpan time) {
    return time + TimeSpan::FromMilliseconds(999);
}

}  // namespace

std::string WidgetUtils::FormatTimeSpan(TimeSpan time) {
    time = WithStartedSecond(time);
    if (time.TotalMinutes() < 1) return Secs(time.Seconds());
    Parts parts;
    if (time.Days() != 0) parts.Add(Days(time.Days()));
    if (time.Hours() != 0) parts.Add(Hours(time.Hours()));
    if (time.Minutes() != 0) parts.Add(Minutes(time.Minutes()));
    const bool withSeconds = time.Seconds() != 0;
    if (withSeconds) parts.Add(Secs(time.Seconds()));
    // Read from the left, the day, hour and minute parts each end with a space, even when nothing follows them.
    std::string text = parts.Joined(" ");
    if (!withSeconds && !ReadFromTheRight()) text += ' ';
    return text;
}

std::string WidgetUtils::FormatTimeSpan(TimeSpan time, std::string_view separator, bool includeDays, bool includeHours,
                                        bool includeMinutes, bool includeSeconds) {
    time = WithStartedSecond(time);
    Parts parts;
    if (includeDays) parts.Add(Days(time.Days(), "D2"));
    if (includeHours) parts.Add(Hours(time.Hours(), "D2"));
    if (includeMinutes) parts.Add(Minutes(time.Minutes(), "D2"));
    if (includeSeconds) parts.Add(Secs(time.Seconds(), "D2"));
    return parts.Joined(separator);
}

std::string WidgetUtils::FormatTimeSpanShorter(TimeSpan time) {
    time = WithStartedSecond(time);
    if (time.TotalMinutes() < 1) return Secs(time.Seconds());
    if (time.TotalHours() < 1) return Pair(Minutes(time.Minutes()), time.Seconds() ? Secs(time.Seconds()) : "", " ");
    if (time.TotalDays() < 1) return Pair(Hours(time.Hours()), time.Minutes() ? Minutes(time.Minutes()) : "", " ");
    return Pair(Days(time.Days()), time.Hours() ? Hours(time.Hours()) : "", " ");
}

std::string WidgetUtils::FormatTimeSpanByBiggestUnit(TimeSpan time, bool includeMinutesPart) {
    const auto roundedUp = [](int count, int smallerUnit) { return smallerUnit > 0 ? count + 1 : count; };
    if (time.Days() >= 1) return Days(roundedUp(time.Days(), time.Hours()));
    if (time.Hours() >= 1 && !(includeMinutesPart && time.Minutes() >= 1)) {
        return Hours(roundedUp(time.Hours(), time.Minutes()));
    }
    const int minutes = includeMinutesPart ? static_cast<int>(time.TotalMinutes()) : time.Minutes();
    if (minutes > 0) return Minutes(roundedUp(minutes, time.Seconds()));
    return Secs(roundedUp(time.Seconds(), time.Milliseconds()));
}

std::string WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(TimeSpan time) {
    if (time.Days() >= 1) return Pair(Days(time.Days()), time.Hours() >= 1 ? Hours(time.Hours()) : "", "");
    if (time.Hours() >= 1) return Pair(Hours(time.Hours()), Minutes(time.Minutes(), "D2"), "");
    if (time.Minutes() >= 1) return Pair(Minutes(time.Minutes()), Secs(time.Seconds(), "D2"), "");
    return Secs(time.Seconds(), "D2");
}

void WidgetUtils::MainTextureKeepWidth(Image& widget, const Ref<Texture>& texture) {
    widget.SetTexture(texture);
    Vector3 scale = widget.GetTransform().LocalScale();
    scale.y = scale.x * static_cast<float>(texture->Height()) / static_cast<float>(texture->Width());
    widget.GetTransform().SetLocalScale(scale);
}

void WidgetUtils::MainTextureKeepHeight(Image& widget, const Ref<Texture>& texture) {
    widget.SetTexture(texture);
    Vector3 scale = widget.GetTransform().LocalScale();
    scale.x = scale.y * static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
    widget.GetTransform().SetLocalScale(scale);
}

std::string ToOrdinal(int value) {
    // The first has a key of its own: languages that mark only it ("1er", then "2e", "21e") give the others one text.
    if (value == 1) return Localization::Format("OrdinalFirst", value);
    const int lastDigit = value % 10;
    const bool isTeen = value % 100 / 10 == 1;
    const bool hasOwnSuffix = !isTeen && lastDigit >= 1 && lastDigit <= 3;
    return Localization::Format(hasOwnSuffix ? "Ordinal" + ToText(lastDigit) : "OrdinalNumber", value);
}

std::string ToPercent(const FormatArgument& value) {
    return Localization::Format("PercentFormat", value);
}

std::string ByteDownloadFormatter::FormatBytes(std::int64_t done, std::int64_t total) {
    constexpr std::int64_t Kilo = 1024;
    const auto inUnitsAbove = [&](std::int64_t smallerUnit, std::string_view format) {
        return Format(Localization::CurrentCulture(), format, static_cast<double>(done / smallerUnit) / Kilo,
                      static_cast<double>(total / smallerUnit) / Kilo);
    };
    if (done < 0 || total < 0) return {};
    if (total < 512) return Format("{0} / {1} B", done, total);
    if (total < 512 * Kilo) return inUnitsAbove(1, "{0:0.00} / {1:0.0} KB");
    if (total < 512 * Kilo * Kilo) return inUnitsAbove(Kilo, "{0:0.00} / {1:0.0} MB");
    return inUnitsAbove(Kilo * Kilo, "{0:0.00} / {1:0.00} GB");
}

}  // namespace karvex::ui
