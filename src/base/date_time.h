#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/culture.h"
#include "base/enum.h"
#include "base/time_span.h"

namespace karvex {

KARVEX_ENUM(DateTimeKind, Unspecified, Utc, Local);
KARVEX_ENUM(DayOfWeek, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday);

/// A moment from year 1 to year 9999, in ticks of 100 ns. Comparing and subtracting ignore the kind; leaving the
/// range throws OutOfRangeError. The present moment comes from the engine's clock, not from here.
class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return {}; }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    static DateTime UnixEpoch() { return DateTime(UnixEpochTicks, DateTimeKind::Utc); }
    static DateTime FromUnixSeconds(std::int64_t seconds);
    static DateTime FromUnixMilliseconds(std::int64_t milliseconds);
    /// The reverse of ToBinary.
    static DateTime FromBinary(std::int64_t binary);
    static int DaysInMonth(int year, int month);

    /// Reads "2025-01-31[T13:45[:30[.123]]][Z|+02:00]" (a space may stand for the T), "01/31/2025 [1:45:30 PM]" and
    /// "Fri, 31 Jan 2025 13:45:30 GMT". A text with a zone gives UTC; one without, an unspecified kind.
    static std::optional<DateTime> TryParse(std::string_view text);
    /// Throws FormatError.
    static DateTime Parse(std::string_view text);
    /// Reads exactly a pattern of numbers, as ToString takes them: "yyyyMMdd", "yyyy-MM-dd HH:mm:ssK".
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

    constexpr std::int64_t Ticks() const { return _ticks; }
    constexpr DateTimeKind Kind() const { return _kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int DayOfYear() const;
    karvex::DayOfWeek DayOfWeek() const;
    int Hour() const { return TimeOfDay().Hours(); }
    int Minute() const { return TimeOfDay().Minutes(); }
    int Second() const { return TimeOfDay().Seconds(); }
    int Millisecond() const { return TimeOfDay().Milliseconds(); }
    /// The midnight that starts this day.
    DateTime Date() const { return *this - TimeOfDay(); }
    TimeSpan TimeOfDay() const { return TimeSpan(_ticks % TimeSpan::TicksPerDay); }

    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const { return AddMilliseconds(seconds * 1000); }
    DateTime AddMinutes(double minutes) const { return AddMilliseconds(minutes * 60'000); }
    DateTime AddHours(double hours) const { return AddMilliseconds(hours * 3'600'000); }
    DateTime AddDays(double days) const { return AddMilliseconds(days * 86'400'000); }
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const { return AddMonths(years * 12); }

    /// The same ticks under another kind.
    DateTime WithKind(DateTimeKind kind) const { return DateTime(_ticks, kind); }
    /// An unspecified kind counts as local here, and as UTC in ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    /// Rounded down; an unspecified kind counts as UTC.
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;
    /// The ticks with the kind in the two top bits; a local time is stored by its UTC ticks.
    std::int64_t ToBinary() const;

    /// Takes a standard format ("O" round-trips; "s", "u", "R", "d", "D", "t", "T", "g", "G") or a pattern such as
    /// "yyyy-MM-dd HH:mm:ss.fff".
    std::string ToString(std::string_view format = {}, const Culture& culture = Culture::Invariant()) const;
    /// "2025-01-31T13:45:30[.123][Z]", as in JSON.
    std::string ToIsoString() const;

    DateTime operator+(TimeSpan span) const { return AddTicks(span.Ticks()); }
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(DateTime other) const { return TimeSpan(_ticks - other._ticks); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    constexpr bool operator==(const DateTime& other) const { return _ticks == other._ticks; }
    constexpr std::strong_ordering operator<=>(const DateTime& other) const { return _ticks <=> other._ticks; }

private:
    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace karvex
