#include "framework/core/utils/time_utils.h"

#include "base/errors.h"
#include "base/fields.h"
#include "base/format.h"
#include "base/numbers.h"

namespace karvex::core::KarvexUtils {

namespace {

/// The private twin of UnixZero, which the conversions here count from.
DateTime Epoch() {
    return DateTime::UnixEpoch();
}

}  // namespace

void TimeSpanWrapper::Describe(Fields& fields) {
    fields("_days", _days);
    fields("_hours", _hours);
    fields("_minutes", _minutes);
    fields("_seconds", _seconds);
    fields("_milliseconds", _milliseconds);
}

TimeSpan TimeSpanWrapper::ToTimeSpan() const {
    return TimeSpan::FromDays(_days) + TimeSpan::FromHours(_hours) + TimeSpan(0, 0, _minutes, _seconds, _milliseconds);
}

void TimeSpanWrapper::SetFromTimeSpan(TimeSpan span) {
    _days = span.Days();
    _hours = span.Hours();
    _minutes = span.Minutes();
    _seconds = span.Seconds();
    _milliseconds = span.Milliseconds();
}

DateTimeWrapper::DateTimeWrapper(DateTime time)
    : _year(time.Year()),
      _month(time.Month()),
      _day(time.Day()),
      _hour(time.Hour()),
      _minute(time.Minute()),
      _second(time.Second()),
      _millisecond(time.Millisecond()) {}

void DateTimeWrapper::Describe(Fields& fields) {
    fields("_year", _year);
    fields("_month", _month);
    fields("_day", _day);
    fields("_hour", _hour);
    fields("_minute", _minute);
    fields("_second", _second);
    fields("_millisecond", _millisecond);
    fields("_kind", _kind);
}

DateTime DateTimeWrapper::ToDateTime() const {
    // Like every other part, a millisecond out of its range is no date rather than a carry into the next second.
    if (_millisecond < 0 || _millisecond > 999) throw OutOfRangeError("A millisecond is from 0 to 999.");
    return DateTime(_year, _month, _day, _hour, _minute, _second).AddMilliseconds(_millisecond);
}

TimeSpan Day(int i) {
    return TimeSpan(i, 0, 0, 0);
}

TimeSpan Days(int i) {
    return Day(i);
}

TimeSpan Second(int i) {
    return TimeSpan(0, 0, i);
}

TimeSpan Multiply(TimeSpan multiplicand, int multiplier) {
    return TimeSpan(WrappingMultiply(multiplicand.Ticks(), multiplier));
}

TimeSpan Multiply(TimeSpan multiplicand, double multiplier) {
    return TimeSpan(TruncateToInt64(static_cast<double>(multiplicand.Ticks()) * multiplier));
}

DateTime UnixZero() {
    return Epoch();
}

DateTime UnixToDateTime(std::int64_t unixtime) {
    return Epoch().AddSeconds(static_cast<double>(unixtime));
}

DateTime FromUnix(double unixTime) {
    return Epoch().AddSeconds(unixTime);
}

DateTime FromUnixMilliseconds(std::int64_t unixTime) {
    return DateTime::FromUnixMilliseconds(unixTime);
}

double ToUnix(DateTime date) {
    return (date.ToUniversalTime() - Epoch()).TotalMilliseconds();
}

std::int64_t ToUnixSeconds(DateTime date) {
    return DateTimeExtensions::ToEpoch(date.ToUniversalTime());
}

std::int64_t ToUnixMilliseconds(DateTime date) {
    return DateTimeExtensions::ToMillis(date.ToUniversalTime());
}

DateTime DateTimeTruncateDay(DateTime dateTime, DateTimeKind kind) {
    return dateTime.Date().WithKind(kind);
}

DateTime AsLocal(DateTime dateTime) {
    return dateTime.WithKind(DateTimeKind::Local);
}

bool IsSameDay(DateTime left, DateTime right) {
    return left.Date() == right.Date();
}

std::string Serialize(DateTime dateTime) {
    return dateTime.ToString("O");
}

DateTime ToDateTime(std::string_view dateString) {
    if (const std::optional<DateTime> time = DateTime::TryParseExact(dateString, "O")) return *time;
    throw FormatError(Format("\"{0}\" is not a date in the round-trip form.", dateString));
}

DateTime ToDateTime(std::string_view dateString, DateTime defaultTime) {
    return DateTime::TryParseExact(dateString, "O").value_or(defaultTime);
}

DateTime DateTimeParse(std::string_view text) {
    return DateTime::TryParse(text).value_or(DateTime::MinValue().AddDays(100'000));
}

std::string ConvertToTimer(float seconds) {
    const int whole = TruncateToInt(seconds);
    return whole < 60 ? std::to_string(whole % 60) : Format("{0}:{1:D2}", whole / 60, whole % 60);
}

}  // namespace karvex::core::KarvexUtils

namespace karvex::core {

double DateUtils::ToUnix(DateTime date) {
    return (date.ToUniversalTime() - DateTime::UnixEpoch()).TotalSeconds();
}

std::int64_t DateTimeExtensions::ToMillis(DateTime date) {
    return (date - DateTime::UnixEpoch()).Ticks() / TimeSpan::TicksPerMillisecond;
}

std::int64_t DateTimeExtensions::ToEpoch(DateTime date) {
    return ToMillis(date) / 1000;
}

DateTime DateTimeExtensions::FromEpoch(std::int64_t seconds) {
    return DateTime::FromUnixSeconds(seconds);
}

}  // namespace karvex::core
