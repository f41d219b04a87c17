/*
 * Holds a length of time as one signed 64-bit tick count, from which the parts and totals are
 * worked out on demand. Making a span from whole parts and reading them back is constexpr.
 * Conversion from double, parsing and the basic arithmetic are defined in the source file, where
 * they check the range; negation and the compound operators build on that checked arithmetic.
 */
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace karvex {

/// A signed length of time, in ticks of 100 ns.
class TimeSpan {
public:
    // As these constants are 64-bit, multiplying an int part by one of them is done in 64 bits
    // too.
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : _ticks(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds) {}
    // Parts may exceed their usual range: 90 minutes read back as 1 hour and 30 minutes. The sum
    // is not checked, so the caller must keep it between MinValue() and MaxValue().
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                 milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return {}; }
    static constexpr TimeSpan MinValue() { return TimeSpan(std::numeric_limits<std::int64_t>::min()); }
    static constexpr TimeSpan MaxValue() { return TimeSpan(std::numeric_limits<std::int64_t>::max()); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    /// These round to the nearest millisecond, and throw OverflowError for what does not fit.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    /// Reads "[-][d.]hh:mm[:ss[.fffffff]]", or a whole number of days.
    static std::optional<TimeSpan> TryParse(std::string_view text);
    // Reads what TryParse reads, but throws FormatError where that answers nothing.
    static TimeSpan Parse(std::string_view text);

    constexpr std::int64_t Ticks() const { return _ticks; }
    // Division truncates toward zero, so the parts of a negative span are negative or zero: -90
    // minutes has Hours() -1 and Minutes() -30.
    constexpr int Days() const { return static_cast<int>(_ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(_ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(_ticks / TicksPerMillisecond % 1000); }

    // The totals express the whole span in one unit: 36 hours give 1.5 here, but 1 from Days().
    constexpr double TotalDays() const { return static_cast<double>(_ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(_ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(_ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(_ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(_ticks) / TicksPerMillisecond; }

    /// The absolute value.
    TimeSpan Duration() const { return _ticks < 0 ? -*this : *this; }

    /// "[-][d.]hh:mm:ss[.fffffff]", or a pattern of d, hh, mm, ss, f and F with literals, such as "hh\\:mm".
    std::string ToString(std::string_view pattern = {}) const;

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    // MinValue() has no positive counterpart, so negating it throws OverflowError, and so does its
    // Duration().
    TimeSpan operator-() const { return Zero() - *this; }
    TimeSpan operator*(double factor) const;
    // The sum is complete before it is assigned, so a throw leaves this span unchanged.
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t _ticks = 0;
};

}  // namespace karvex
