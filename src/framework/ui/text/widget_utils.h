#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/format.h"
#include "base/ref.h"
#include "base/time_span.h"

namespace karvex {
class Image;
class Texture;
}  // namespace karvex

namespace karvex::ui {

namespace WidgetUtils {

/// "1h 2m 3s", without the parts that are zero. Like the next two, it counts a started second as a whole one.
std::string FormatTimeSpan(TimeSpan time);
/// "01h:02m": two digits for each included part.
std::string FormatTimeSpan(TimeSpan time, std::string_view separator, bool includeDays, bool includeHours,
                           bool includeMinutes, bool includeSeconds);
/// "1h 2m": two units at most.
std::string FormatTimeSpanShorter(TimeSpan time);
/// "2h": one unit, rounded up by the next.
std::string FormatTimeSpanByBiggestUnit(TimeSpan time, bool includeMinutesPart = false);
/// "3h05m", "07s".
std::string FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(TimeSpan time);

/// These show the texture, and scale the other axis to its proportions.
void MainTextureKeepWidth(Image& widget, const Ref<Texture>& texture);
void MainTextureKeepHeight(Image& widget, const Ref<Texture>& texture);

}  // namespace WidgetUtils

/// "1st", "12th" in English: the text of "OrdinalFirst" for 1, else of "Ordinal1", "Ordinal2" or "Ordinal3" by the last
/// digit outside the teens, else of "OrdinalNumber". A free function, where an extension of the integer type would
/// stand in a language that has them.
std::string ToOrdinal(int value);

/// "12%" in English, "12 %" with a no-break space in French: the text of "PercentFormat" around the value, a number or
/// a number already written, with its sign, as the caller wants it shown.
std::string ToPercent(const FormatArgument& value);

namespace ByteDownloadFormatter {

/// "0.29 / 0.6 MB"; the total chooses the unit.
std::string FormatBytes(std::int64_t done, std::int64_t total);

}  // namespace ByteDownloadFormatter

}  // namespace karvex::ui
