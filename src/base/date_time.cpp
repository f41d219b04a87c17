/*
 * Implements a point in time as ticks since the start of year 1 together with a kind. Calendar
 * fields are worked out through std::chrono, which counts days from 1970, so the epoch constants
 * shift between the two origins; the device's time zone comes from localtime_r. Public
 * constructors reject ticks outside 0 to MaxTicks, and the divisions below count on ticks not
 * being negative.
 */
#include "base/date_time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "base/errors.h"

namespace karvex {

namespace {

namespace chrono = std::chrono;

constexpr std::int64_t UnixEpochDay = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;
constexpr std::int64_t UnixEpochSecond = DateTime::UnixEpochTicks / TimeSpan::TicksPerSecond;
constexpr std::int64_t UnixEpochMillisecond = DateTime::UnixEpochTicks / TimeSpan::TicksPerMillisecond;
// In the binary form the kind takes the top two bits and the ticks the 62 below them.
constexpr int KindShift = 62;
constexpr std::int64_t TicksMask = (std::int64_t{1} << KindShift) - 1;

[[noreturn]] void ThrowOutOfRange() {
    throw OutOfRangeError("The value is not a representable date and time.");
}

void CheckRange(std::int64_t value, std::int64_t minimum, std::int64_t maximum) {
    if (value < minimum || value > maximum) ThrowOutOfRange();
}

chrono::year_month_day CalendarDay(std::int64_t ticks) {
    return chrono::sys_days(chrono::days(ticks / TimeSpan::TicksPerDay - UnixEpochDay));
}

/// How far the device's time zone is ahead of UTC at that moment.
std::int64_t ZoneOffsetTicks(std::int64_t utcTicks) {
    // Divides before taking off the epoch, while the number is still positive. The other way
    // round, moments before 1970 would round towards zero, a second late.
    const std::time_t seconds = utcTicks / TimeSpan::TicksPerSecond - UnixEpochSecond;
    std::tm local{};
    localtime_r(&seconds, &local);
    return local.tm_gmtoff * TimeSpan::TicksPerSecond;
}

// Zone conversions stop at the ends of the range instead of throwing, since an offset can push a
// time near either end past it.
DateTime Clamped(std::int64_t ticks, DateTimeKind kind) {
    return DateTime(std::clamp<std::int64_t>(ticks, 0, DateTime::MaxTicks), kind);
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    CheckRange(ticks, 0, MaxTicks);
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : _kind(kind) {
    // DaysInMonth also checks the year and the month, so all three are valid before the date is
    // put together. 29 February 2023 fails here, as 28 is the limit.
    CheckRange(day, 1, DaysInMonth(year, month));
    CheckRange(hour, 0, 23);
    CheckRange(minute, 0, 59);
    CheckRange(second, 0, 59);
    const chrono::sys_days date = chrono::year(year) / month / day;
    _ticks = (date.time_since_epoch().count() + UnixEpochDay) * TimeSpan::TicksPerDay +
             TimeSpan(hour, minute, second).Ticks();
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds) {
    return UnixEpoch().AddSeconds(static_cast<double>(seconds));
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds) {
    return UnixEpoch().AddMilliseconds(static_cast<double>(milliseconds));
}

DateTime DateTime::FromBinary(std::int64_t binary) {
    // The constructor checks what the mask leaves, so ticks beyond MaxTicks throw.
    const DateTime time(binary & TicksMask);
    // A set top bit makes the number negative and marks a local time, which ToBinary stored in
    // UTC. Bit 62 alone marks a UTC time.
    if (binary < 0) return time.ToLocalTime();
    return binary > TicksMask ? time.WithKind(DateTimeKind::Utc) : time;
}

int DateTime::DaysInMonth(int year, int month) {
    CheckRange(year, 1, 9999);
    CheckRange(month, 1, 12);
    return static_cast<int>(static_cast<unsigned>((chrono::year(year) / month / chrono::last).day()));
}

int DateTime::Year() const {
    return static_cast<int>(CalendarDay(_ticks).year());
}

int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(_ticks).month()));
}

int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CalendarDay(_ticks).day()));
}

int DateTime::DayOfYear() const {
    return (*this - DateTime(Year(), 1, 1)).Days() + 1;
}

// Sunday is 0. Day 0 gives (0 + 1) % 7 = 1, Monday; 1 January 1970 is day 719162 and gives 4,
// Thursday.
DayOfWeek DateTime::DayOfWeek() const {
    // The first day of year 1 was a Monday.
    return static_cast<karvex::DayOfWeek>((_ticks / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares with the room left on each side instead of adding first, so a huge argument can't
    // overflow the sum.
    CheckRange(ticks, -_ticks, MaxTicks - _ticks);
    return DateTime(_ticks + ticks, _kind);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    // Written as a negated "<=" so that NaN, which fails every comparison, throws as well.
    if (!(std::abs(milliseconds) <= TimeSpan(MaxTicks).TotalMilliseconds())) ThrowOutOfRange();
    return *this + TimeSpan::FromMilliseconds(milliseconds);
}

DateTime DateTime::AddMonths(int months) const {
    // Counts months from year 0. 31 January 2024 plus one gives 2024 * 12 + 1 = 24289, which is
    // year 2024, month 2, and the day drops from 31 to 29. Results outside years 1 to 9999 throw
    // in DaysInMonth.
    const std::int64_t monthIndex = std::int64_t{Year()} * 12 + Month() - 1 + months;
    const auto year = static_cast<int>(monthIndex / 12);
    const auto month = static_cast<int>(monthIndex % 12 + 1);
    return DateTime(year, month, std::min(Day(), DaysInMonth(year, month))).WithKind(_kind) + TimeOfDay();
}

DateTime DateTime::ToUniversalTime() const {
    // Every kind but Utc is read as local time here, while ToLocalTime reads every kind but Local
    // as UTC.
    if (_kind == DateTimeKind::Utc) return *this;
    // The offset depends on the answer, so a first guess picks the side of a daylight-saving change.
    const std::int64_t guess = _ticks - ZoneOffsetTicks(_ticks);
    return Clamped(_ticks - ZoneOffsetTicks(guess), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (_kind == DateTimeKind::Local) return *this;
    return Clamped(_ticks + ZoneOffsetTicks(_ticks), DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixSeconds() const {
    // Adding the epoch back makes the number positive, so the division rounds down: 500
    // milliseconds before 1970 is second -1, not 0.
    return (ToUnixMilliseconds() + UnixEpochMillisecond) / 1000 - UnixEpochSecond;
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    const std::int64_t ticks = _kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks;
    return ticks / TimeSpan::TicksPerMillisecond - UnixEpochMillisecond;
}

std::int64_t DateTime::ToBinary() const {
    // Local times are stored in UTC, so the moment survives a change of time zone; FromBinary
    // turns it back with the zone of the device that reads it.
    const std::int64_t ticks = _kind == DateTimeKind::Local ? ToUniversalTime()._ticks : _ticks;
    return ticks | (static_cast<std::int64_t>(_kind) << KindShift);
}

}  // namespace karvex
