#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/date_time.h"

namespace karvex {
class Fields;
}

namespace karvex::core::KarvexUtils {

/// A duration as designers write it; a part may exceed its natural range.
class TimeSpanWrapper {
public:
    TimeSpanWrapper() = default;

    void Describe(Fields& fields);
    operator TimeSpan() const { return ToTimeSpan(); }
    void SetFromTimeSpan(TimeSpan span);

private:
    TimeSpan ToTimeSpan() const;

    int _days = 0;
    int _hours = 0;
    int _minutes = 0;
    int _seconds = 0;
    int _milliseconds = 0;
};

/// A date as designers write it. It always converts to the unspecified kind, and throws when it is no real date.
class DateTimeWrapper {
public:
    /// Without a date it holds the earliest one: content is read into a wrapper made first.
    explicit DateTimeWrapper(DateTime time = {});

    void Describe(Fields& fields);
    DateTime ToDateTime() const;
    operator DateTime() const { return ToDateTime(); }

private:
    int _year;
    int _month;
    int _day;
    int _hour;
    int _minute;
    int _second;
    int _millisecond;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

/// A span of so many whole days.
TimeSpan Day(int i);
/// The same as Day.
TimeSpan Days(int i);
TimeSpan Second(int i);

/// Wraps round on overflow.
TimeSpan Multiply(TimeSpan multiplicand, int multiplier);
/// Truncates to whole ticks.
TimeSpan Multiply(TimeSpan multiplicand, double multiplier);

/// 1970-01-01T00:00:00 UTC.
DateTime UnixZero();
DateTime UnixToDateTime(std::int64_t unixtime);
DateTime FromUnix(double unixTime);
DateTime FromUnixMilliseconds(std::int64_t unixTime);
/// In milliseconds, unlike FromUnix, with their fraction. These three take an unspecified kind as local time; the two
/// whole counts truncate towards zero.
double ToUnix(DateTime date);
std::int64_t ToUnixSeconds(DateTime date);
std::int64_t ToUnixMilliseconds(DateTime date);

/// The date's own midnight under that kind; nothing is converted.
DateTime DateTimeTruncateDay(DateTime dateTime, DateTimeKind kind);
DateTime AsLocal(DateTime dateTime);
/// By the dates' own fields, whatever their kinds.
bool IsSameDay(DateTime left, DateTime right);

/// The round-trip form: "2021-03-04T05:06:07.0000000Z".
std::string Serialize(DateTime dateTime);
/// Reads exactly the round-trip form, or throws FormatError.
DateTime ToDateTime(std::string_view dateString);
DateTime ToDateTime(std::string_view dateString, DateTime defaultTime);
/// Reads any known form; what cannot be read gives 0274-10-17.
DateTime DateTimeParse(std::string_view text);
/// "7", "59", "1:05", "75:00".
std::string ConvertToTimer(float seconds);

}  // namespace karvex::core::KarvexUtils

namespace karvex::core::DateUtils {

inline const DateTime Epoch = DateTime::UnixEpoch();

/// In seconds since the Epoch, with their fraction; an unspecified kind counts as local time.
double ToUnix(DateTime date);
using KarvexUtils::FromUnix;

}  // namespace karvex::core::DateUtils

/// Spans of so many whole days, hours, minutes or seconds.
namespace karvex::core::NumberTimeExtensions {

inline TimeSpan Day(int i) {
    return TimeSpan::FromDays(i);
}
inline TimeSpan Days(int i) {
    return TimeSpan::FromDays(i);
}
inline TimeSpan Hour(int i) {
    return TimeSpan::FromHours(i);
}
inline TimeSpan Minutes(int i) {
    return TimeSpan::FromMinutes(i);
}
inline TimeSpan Second(int i) {
    return TimeSpan::FromSeconds(i);
}

}  // namespace karvex::core::NumberTimeExtensions

/// Unix time by the date's own fields, without any zone conversion; truncated towards zero.
namespace karvex::core::DateTimeExtensions {

std::int64_t ToMillis(DateTime date);
std::int64_t ToEpoch(DateTime date);
/// 1970-01-01 00:00:00 UTC plus the seconds.
DateTime FromEpoch(std::int64_t seconds);

}  // namespace karvex::core::DateTimeExtensions
