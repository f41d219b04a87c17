/*
 * Builds, parses, formats and calculates with spans of 100 ns ticks, and throws where a result
 * would not fit in 64 bits. The From functions meet in FromMilliseconds, which rounds and has
 * CheckedCount test the range. A TextScanner serves both directions of text: TryParse reads all
 * the parts and judges them once at the end, while ToString walks a pattern and PatternField
 * writes the numbers.
 */
#include "base/time_span.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/errors.h"
#include "base/strings.h"
#include "base/text_scanner.h"

namespace karvex {

namespace {

[[noreturn]] void ThrowOverflow() {
    throw OverflowError("The time span is too long.");
}

// Tests the count before the cast, which is undefined for a double out of range. The negated
// comparison also catches NaN.
std::int64_t CheckedCount(double count, std::int64_t ticksEach) {
    if (!(std::abs(count) < static_cast<double>(TimeSpan::MaxValue().Ticks() / ticksEach))) ThrowOverflow();
    return static_cast<std::int64_t>(count);
}

std::string FractionDigits(TimeSpan span) {
    return fmt::format("{:07}", std::abs(span.Ticks() % TimeSpan::TicksPerSecond));
}

// PatternField drops the sign, so the minus is written here. The pattern handed on is neither
// empty nor "c", so ToString does not come back to this function.
std::string ConstantForm(TimeSpan span) {
    std::string text = span.Ticks() < 0 ? "-" : "";
    text += span.ToString(span.Days() != 0 ? "d.hh:mm:ss" : "hh:mm:ss");
    if (span.Ticks() % TimeSpan::TicksPerSecond != 0) text += "." + FractionDigits(span);
    return text;
}

// The width is the length of the letter's run: 5 minutes give "5" for m and "05" for mm. Fractions
// are cut, not rounded, so 0.1299 s gives "12" for ff. A percent sign yields nothing.
std::string PatternField(TimeSpan span, char letter, int width) {
    const auto padded = [&](int part) { return fmt::format("{:0{}}", std::abs(part), width); };
    switch (letter) {
        case 'd': return padded(span.Days());
        case 'h': return padded(span.Hours());
        case 'm': return padded(span.Minutes());
        case 's': return padded(span.Seconds());
        case 'f': return FractionDigits(span).substr(0, width);
        case 'F': return TrimEnd(FractionDigits(span).substr(0, width), "0");
        default: return {};
    }
}

}  // namespace

TimeSpan TimeSpan::FromDays(double days) {
    return FromMilliseconds(days * 86'400'000);
}

TimeSpan TimeSpan::FromHours(double hours) {
    return FromMilliseconds(hours * 3'600'000);
}

TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromMilliseconds(minutes * 60'000);
}

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromMilliseconds(seconds * 1000);
}

// Halves round away from zero: 1.5 ms becomes 2 ms, which is 20'000 ticks.
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(CheckedCount(std::round(milliseconds), TicksPerMillisecond) * TicksPerMillisecond);
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    const std::string trimmed = Trim(text);
    TextScanner scanner(trimmed);
    const bool isNegative = scanner.Skip("-");
    int days = scanner.Number();
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    std::int64_t fraction = 0;
    if (!scanner.AtEnd()) {
        // The first number means days only when a dot follows or the text ends. In "1:30" it moves
        // over to the hours, and days goes back to 0.
        hours = scanner.Skip(".") ? scanner.Number(1, 2) : std::exchange(days, 0);
        scanner.Expect(":");
        minutes = scanner.Number(1, 2);
        if (scanner.Skip(":")) seconds = scanner.Number(1, 2);
        if (scanner.Skip(".")) fraction = scanner.FractionTicks();
    }
    if (!scanner.Succeeded() || days > MaxValue().Days() || hours > 23 || minutes > 59 || seconds > 59) return {};

    // The check above keeps days small enough for this product. The rest is compared with the room
    // left, because adding first could overflow.
    const std::int64_t wholeDays = days * TicksPerDay;
    const std::int64_t rest = TimeSpan(hours, minutes, seconds).Ticks() + fraction;
    if (rest > MaxValue().Ticks() - wholeDays) return std::nullopt;
    return TimeSpan(isNegative ? -(wholeDays + rest) : wholeDays + rest);
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    if (const std::optional<TimeSpan> span = TryParse(text)) return *span;
    throw FormatError(fmt::format("\"{}\" is not a time span.", text));
}

std::string TimeSpan::ToString(std::string_view pattern) const {
    if (pattern.empty() || pattern == "c") return ConstantForm(*this);
    std::string text;
    for (TextScanner scanner(pattern); !scanner.AtEnd();) {
        const char letter = scanner.Peek();
        text += Contains("dhmsfF%", {&letter, 1}) ? PatternField(*this, letter, scanner.SkipAll(letter))
                                                  : scanner.PatternLiteral();
    }
    return text;
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    if (__builtin_add_overflow(_ticks, other._ticks, &other._ticks)) ThrowOverflow();
    return other;
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    if (__builtin_sub_overflow(_ticks, other._ticks, &other._ticks)) ThrowOverflow();
    return other;
}

// The product is formed in double, so beyond 2^53 ticks, about 28 years, the last digits can be
// lost.
TimeSpan TimeSpan::operator*(double factor) const {
    return TimeSpan(CheckedCount(std::round(static_cast<double>(_ticks) * factor), 1));
}

}  // namespace karvex
