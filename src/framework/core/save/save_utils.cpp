/*
 * Turns vectors, UTC times, time spans and 64-bit integers into save nodes and back. The compound
 * ones are arrays whose meaning lies in the order of their items alone, so each save function and
 * its load function must change together, and saves already written keep the old order.
 */
#include "framework/core/save/save_utils.h"

#include "base/errors.h"
#include "base/numbers.h"
#include "engine/math/vector.h"

namespace karvex::core {

SaveValue SaveUtils::SaveVector3(const Vector3& vector) {
    return SaveArray({vector.x, vector.y, vector.z});
}

Vector3 SaveUtils::LoadVector3(const SaveValue& value) {
    if (!value.IsArray()) return {};
    const SaveArray& parts = value.AsArray();
    // Items past the third are ignored, and an item that is not a number reads as 0.
    return {parts[0].AsFloat(), parts[1].AsFloat(), parts[2].AsFloat()};
}

SaveValue SaveUtils::SaveDateTime(DateTime time) {
    if (time.Kind() != DateTimeKind::Utc) throw ArgumentError("DateTime should be UTC");
    return SaveArray(
        {time.Year(), time.Month(), time.Day(), time.Hour(), time.Minute(), time.Second(), time.Millisecond()});
}

DateTime SaveUtils::LoadDateTime(const SaveValue& value, DateTime defaultDate) {
    // A single number is also accepted as a time, and goes to the constructor as it is.
    if (value.IsNumber()) return DateTime(value.AsLong(), DateTimeKind::Utc);
    if (!value.IsArray()) return defaultDate;
    const auto part = [&](int index) { return value.AsArray()[index].AsInt(); };
    // The date constructor takes no milliseconds, so their range is checked here as it checks the other parts.
    if (part(6) < 0 || part(6) > 999) throw OutOfRangeError("A saved time's milliseconds are out of range.");
    // The items 2024, 5, 6, 7, 8, 9, 250 give 07:08:09 on 6 May 2024, to which 250 milliseconds
    // are then added.
    return DateTime(part(0), part(1), part(2), part(3), part(4), part(5), DateTimeKind::Utc).AddMilliseconds(part(6));
}

SaveValue SaveUtils::SaveTimeSpan(TimeSpan span) {
    return SaveArray({span.Days(), span.Hours(), span.Minutes(), span.Seconds(), span.Milliseconds()});
}

TimeSpan SaveUtils::LoadTimeSpan(const SaveValue& value) {
    // A missing node ends up here too: AsLong gives 0 for whatever is not a number.
    if (!value.IsArray()) return TimeSpan(value.AsLong());
    const auto part = [&](int index) { return value.AsArray()[index].AsInt(); };
    // The items 1, 2, 3, 4, 5 add up as one day, two hours, and a span of 3 minutes, 4 seconds and
    // 5 milliseconds.
    return TimeSpan::FromDays(part(0)) + TimeSpan::FromHours(part(1)) + TimeSpan(0, 0, part(2), part(3), part(4));
}

SaveValue SaveExtensions::SaveLong(std::int64_t value) {
    // 9007199254740993 keeps its last digit as text; as a number node it would become
    // 9007199254740992.
    return std::to_string(value);
}

std::int64_t SaveExtensions::LoadLong(const SaveValue& value) {
    // A text that does not parse gives 0. A number node has no text, so its number is not picked
    // up here.
    return TryParseInt64(value.AsString()).value_or(0);
}

}  // namespace karvex::core
