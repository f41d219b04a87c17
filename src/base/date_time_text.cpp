#include <fmt/core.h>

#include <cstdlib>

#include "base/date_time.h"
#include "base/errors.h"
#include "base/strings.h"
#include "base/text_scanner.h"

namespace karvex {

namespace {

bool IsFieldLetter(char letter) {
    return Contains("yMdHhmsfFtKz%", {&letter, 1});
}

/// The pattern that a one-letter standard format stands for; any other format is its own pattern.
std::string PatternOf(std::string_view format, const Culture& culture) {
    if (format.size() > 1) return std::string(format);
    switch (format.empty() ? 'G' : format.front()) {
        case 'O':
        case 'o': return "yyyy-MM-ddTHH:mm:ss.fffffffK";
        case 'R':
        case 'r': return "ddd, dd MMM yyyy HH:mm:ss 'GMT'";
        case 's': return "yyyy-MM-ddTHH:mm:ss";
        case 'u': return "yyyy-MM-dd HH:mm:ssZ";
        case 'd': return culture.shortDatePattern;
        case 'D': return culture.longDatePattern;
        case 't': return culture.shortTimePattern;
        case 'T': return culture.longTimePattern;
        case 'g': return culture.shortDatePattern + " " + culture.shortTimePattern;
        case 'G': return culture.shortDatePattern + " " + culture.longTimePattern;
        default: throw FormatError(fmt::format("\"{}\" is not a date format.", format));
    }
}

std::string ZoneOffsetText(DateTime time) {
    const TimeSpan offset = time - time.ToUniversalTime();
    return (offset < TimeSpan::Zero() ? "-" : "+") + offset.ToString("hh:mm");
}

std::string FieldText(DateTime time, char letter, int width, const Culture& culture) {
    const auto padded = [&](int value) { return fmt::format("{:0{}}", value, width); };
    const int weekday = static_cast<int>(time.DayOfWeek());
    switch (letter) {
        case 'y': return padded(width <= 2 ? time.Year() % 100 : time.Year());
        case 'M':
            if (width <= 2) return padded(time.Month());
            return (width == 3 ? culture.shortMonthNames : culture.monthNames)[time.Month() - 1];
        case 'd':
            if (width <= 2) return padded(time.Day());
            return (width == 3 ? culture.shortDayNames : culture.dayNames)[weekday];
        case 'H': return padded(time.Hour());
        case 'h': return padded((time.Hour() + 11) % 12 + 1);
        case 'm':
        case 's':
        case 'f':
        case 'F': return time.TimeOfDay().ToString(std::string(width, letter));
        case 't': return culture.dayPeriods[time.Hour() / 12];
        case 'K':
            if (time.Kind() == DateTimeKind::Local) return ZoneOffsetText(time);
            return time.Kind() == DateTimeKind::Utc ? "Z" : "";
        case 'z': return ZoneOffsetText(time).substr(0, width < 3 ? 3 : std::string::npos);
        default: return {};
    }
}

/// The parts of a date, as far as they have been read.
struct DateParts {
    std::optional<DateTime> Build() const {
        try {
            const DateTime time = DateTime(year, month, day, hour, minute, second).AddTicks(fraction);
            return zoneOffset ? (time - *zoneOffset).WithKind(DateTimeKind::Utc) : time;
        } catch (const OutOfRangeError&) {
            return std::nullopt;
        }
    }

    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::int64_t fraction = 0;
    std::optional<TimeSpan> zoneOffset;
};

std::optional<TimeSpan> ReadZone(TextScanner& text) {
    if (text.Skip("Z") || text.Skip("GMT") || text.Skip("UTC")) return TimeSpan::Zero();
    if (text.Peek() != '+' && text.Peek() != '-') return std::nullopt;
    const int sign = text.Take() == '-' ? -1 : 1;
    const int hours = text.Number(1, 2);
    text.Skip(":");
    return TimeSpan(sign * hours, sign * text.Number(0, 2), 0);
}

/// The position of the name that comes next.
template <class Names>
int ReadName(TextScanner& text, const Names& names) {
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (text.Skip(names[index])) return static_cast<int>(index);
    }
    text.Fail();
    return 0;
}

void ReadField(TextScanner& text, char letter, int width, DateParts& parts) {
    const Culture& culture = Culture::Invariant();
    switch (letter) {
        case 'y': parts.year = width <= 2 ? 2000 + text.Number(width, 2) : text.Number(4, 4); break;
        case 'M':
            parts.month = width <= 2 ? text.Number(width, 2)
                                     : 1 + ReadName(text, width == 3 ? culture.shortMonthNames : culture.monthNames);
            break;
        case 'd':
            if (width <= 2) parts.day = text.Number(width, 2);
            if (width > 2) ReadName(text, width == 3 ? culture.shortDayNames : culture.dayNames);
            break;
        case 'H':
        case 'h': parts.hour = text.Number(width, 2); break;
        case 'm': parts.minute = text.Number(width, 2); break;
        case 's': parts.second = text.Number(width, 2); break;
        case 'f': parts.fraction = text.FractionTicks(width); break;
        case 'F': parts.fraction = text.FractionTicks(0); break;
        case 't': parts.hour = parts.hour % 12 + 12 * ReadName(text, culture.dayPeriods); break;
        case 'K':
        case 'z': parts.zoneOffset = ReadZone(text); break;
        default: break;
    }
}

void ReadPattern(TextScanner& text, std::string_view pattern, DateParts& parts) {
    for (TextScanner scanner(pattern); !scanner.AtEnd();) {
        if (const char letter = scanner.Peek(); IsFieldLetter(letter)) {
            ReadField(text, letter, scanner.SkipAll(letter), parts);
            continue;
        }
        const std::string literal = scanner.PatternLiteral();
        if (literal == "." && scanner.Peek() == 'F') {
            text.Skip(literal);
        } else {
            text.Expect(literal);
        }
        if (literal == "Z" || literal == "GMT") parts.zoneOffset = TimeSpan::Zero();
    }
}

void ReadAnyTime(TextScanner& text, DateParts& parts) {
    ReadPattern(text, "H:mm", parts);
    if (text.Skip(":")) ReadPattern(text, "ss.F", parts);
    text.SkipAll(' ');
    if (text.Peek() == 'A' || text.Peek() == 'P') ReadPattern(text, "tt", parts);
    text.SkipAll(' ');
}

}  // namespace

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    const std::string trimmed = Trim(text);
    for (const char* datePattern : {"yyyy-M-d", "yyyy/M/d", "M/d/yyyy", "ddd, d MMM yyyy"}) {
        TextScanner scanner(trimmed);
        DateParts parts;
        ReadPattern(scanner, datePattern, parts);
        if (scanner.Skip("T") || scanner.SkipAll(' ') > 0) ReadAnyTime(scanner, parts);
        parts.zoneOffset = ReadZone(scanner);
        if (scanner.Succeeded()) return parts.Build();
    }
    return std::nullopt;
}

DateTime DateTime::Parse(std::string_view text) {
    if (const std::optional<DateTime> time = TryParse(text)) return *time;
    throw FormatError(fmt::format("\"{}\" is not a date and time.", text));
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) {
    TextScanner scanner(text);
    DateParts parts;
    ReadPattern(scanner, PatternOf(pattern, Culture::Invariant()), parts);
    return scanner.Succeeded() ? parts.Build() : std::nullopt;
}

std::string DateTime::ToString(std::string_view format, const Culture& culture) const {
    const std::string pattern = PatternOf(format, culture);
    const Culture& names = format == "R" || format == "r" ? Culture::Invariant() : culture;
    std::string text;
    for (TextScanner scanner(pattern); !scanner.AtEnd();) {
        const char letter = scanner.Peek();
        text +=
            IsFieldLetter(letter) ? FieldText(*this, letter, scanner.SkipAll(letter), names) : scanner.PatternLiteral();
        if (letter == 'F' && text.ends_with('.')) text.pop_back();
    }
    return text;
}

std::string DateTime::ToIsoString() const {
    return ToString("yyyy-MM-ddTHH:mm:ss.FFFFFFFK");
}

}  // namespace karvex
