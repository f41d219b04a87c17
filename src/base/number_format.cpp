/*
 * Turns integers and reals into text through one decimal form: digits, the place of the decimal
 * point and a sign. A format that reads as a letter with an optional precision goes to
 * FormatStandard, and one that does not is a pattern for FormatPattern. Rounding works on the
 * digits before text is written, since it can change the whole digits, the exponent and even the
 * pattern section. Hexadecimal and "D" for integers leave early, and so do NaN and the infinities.
 */
#include "base/number_format.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "base/errors.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/text_scanner.h"

namespace karvex::detail {

namespace {

/// A number as decimal digits without trailing zeros, `point` of which precede the decimal point.
struct Decimal {
    /// From a text such as "-1.2500e+03".
    static Decimal FromScientific(std::string_view text) {
        // The one digit before the point adds 1 to the exponent: "-1.2500e+03" becomes digits
        // "125", point 4 and a minus, that is -1250.
        const std::size_t exponent = text.find('e');
        Decimal number{.digits = std::string(text.substr(0, exponent)),
                       .point = ParseInt(text.substr(exponent + 1)) + 1,
                       .isNegative = text.starts_with('-')};
        std::erase_if(number.digits, [](char character) { return character == '-' || character == '.'; });
        number.Normalise();
        return number;
    }

    bool IsZero() const { return digits.empty(); }

    // A number left without digits loses its point and sign too, so -0.001 under "F2" gives "0.00"
    // and not "-0.00".
    void Normalise() {
        digits = TrimEnd(digits, "0");
        if (IsZero()) *this = {};
    }

    // Zero keeps point 0; a lower one would make Fraction() return zeros for a number without
    // digits.
    void Shift(int places) { point += IsZero() ? 0 : places; }

    /// Keeps that many digits, a half going away from zero.
    void RoundToDigits(int count) {
        if (count >= std::ssize(digits)) return;
        // A count below 0 means that the number is less than a tenth of the last kept place, so it
        // becomes zero. With 0 the first digit still decides: 0.06 at one decimal gives 0.1.
        const bool roundsUp = count >= 0 && digits[count] >= '5';
        digits.resize(std::max(count, 0));
        if (roundsUp) {
            // The nines that the carry passes need no zeros in their stead, as point stays. If
            // nothing is left, a new leading digit moves it: 99.96 at one decimal goes from "999"
            // to "1" with point 3, that is 100.
            digits = TrimEnd(digits, "9");
            if (digits.empty()) {
                digits = "0";
                ++point;
            }
            ++digits.back();
        }
        Normalise();
    }

    void RoundToDecimals(int decimals) { RoundToDigits(point + decimals); }

    /// Empty for a number below 1.
    std::string Whole() const { return point <= 0 ? "" : PadRight(digits.substr(0, point), point, '0'); }

    std::string Fraction() const {
        // Zeros between the point and the first digit: digits "5" with point -2 are 0.005.
        if (point < 0) return std::string(-point, '0') + digits;
        return point < std::ssize(digits) ? digits.substr(point) : "";
    }

    std::string Sign() const { return isNegative ? "-" : ""; }

    std::string digits;
    int point = 0;
    bool isNegative = false;
};

/// A letter with an optional precision, such as "N0".
struct StandardFormat {
    // A format that does not start with a letter gives nothing, which sends the caller to the
    // pattern: "N0" is standard, "0.0" is not.
    static std::optional<StandardFormat> TryParse(std::string_view format) {
        TextScanner scanner(format.empty() ? "G" : format);
        const auto letter = static_cast<unsigned char>(scanner.Take());
        StandardFormat standard{static_cast<char>(std::toupper(letter)), std::islower(letter) != 0};
        if (scanner.AtDigit()) standard.precision = scanner.Number(1, 2);
        if (!std::isalpha(letter) || !scanner.Succeeded()) return std::nullopt;
        return standard;
    }

    char letter;
    bool isLowerCase;
    std::optional<int> precision;
};

// Works from the right, so an insertion never moves a place still to come: "1234567" becomes
// "1234,567", then "1,234,567". Stopping at 0 keeps a separator off the front of "123".
std::string Grouped(std::string whole, const Culture& culture) {
    for (auto position = std::ssize(whole) - 3; position > 0; position -= 3) {
        whole.insert(position, culture.groupSeparator);
    }
    return whole;
}

/// The digits as they stand, without a sign, and with at least that many decimals.
std::string Plain(const Decimal& number, int decimals, const Culture& culture, bool isGrouped = false) {
    const std::string whole = PadLeft(number.Whole(), 1, '0');
    const std::string fraction = PadRight(number.Fraction(), decimals, '0');
    return (isGrouped ? Grouped(whole, culture) : whole) +
           (fraction.empty() ? "" : culture.decimalSeparator + fraction);
}

std::string Scientific(Decimal number, int decimals, int exponentDigits, bool isLowerCase, const Culture& culture) {
    // Shifting by this leaves one whole digit: 1250 has point 4, so exponent 3 and 1.25.
    const int exponent = number.IsZero() ? 0 : number.point - 1;
    number.Shift(-exponent);
    // The width counts the sign, hence the 1 added: three exponent digits give "+003".
    return fmt::format("{}{}{}{:+0{}}", number.Sign(), Plain(number, decimals, culture), isLowerCase ? 'e' : 'E',
                       exponent, exponentDigits + 1);
}

std::string FormatStandard(Decimal number, StandardFormat format, int naturalDigits, const Culture& culture) {
    const int decimals = format.precision.value_or(format.letter == 'E' ? 6 : 2);
    switch (format.letter) {
        case 'F':
        case 'N':
            number.RoundToDecimals(decimals);
            return number.Sign() + Plain(number, decimals, culture, format.letter == 'N');
        case 'P':
            number.Shift(2);
            number.RoundToDecimals(decimals);
            return number.Sign() + ReplaceAll(ReplaceAll(culture.percentPattern, "%", culture.percentSymbol), "n",
                                              Plain(number, decimals, culture, true));
        case 'E':
            // Rounding comes first because a carry raises the exponent: 9.99 under "E1" keeps two
            // digits and gives "1.0E+001".
            number.RoundToDigits(decimals + 1);
            return Scientific(number, decimals, 3, format.isLowerCase, culture);
        case 'G':
        case 'R': {
            // An absent precision compares as less than any number, so "G" and "G0" both take the
            // natural digits.
            const int digits = format.precision > 0 ? *format.precision : naturalDigits;
            number.RoundToDigits(digits);
            // Tested after rounding, which can move the point. With 7 digits, 0.0001 (point -3)
            // stays plain and 0.00001 (point -4) gives "1E-05"; 99.9 under "G2" rounds to 100 and
            // gives "1E+02".
            const bool isPlain = number.point <= digits && number.point > -4;
            return isPlain ? number.Sign() + Plain(number, 0, culture)
                           : Scientific(number, 0, 2, format.isLowerCase && format.letter == 'G', culture);
        }
        default: throw FormatError(fmt::format("\"{}\" is not a format for this number.", format.letter));
    }
}

/// One section of a pattern such as "+#,##0.0#%".
class PatternSection {
public:
    /// Reads up to the next ";".
    PatternSection(TextScanner& pattern, const Culture& culture) : _culture(&culture) {
        while (!pattern.AtEnd() && pattern.Peek() != ';') {
            _isEmpty = false;
            ReadSymbol(pattern);
        }
    }

    bool IsEmpty() const { return _isEmpty; }

    // Applies the section's percent signs and scaling commas, then cuts to its fraction places.
    // Write must get this result, as FractionText drops digits beyond those places.
    Decimal Rounded(Decimal number) const {
        number.Shift(_shift);
        number.RoundToDecimals(static_cast<int>(_fraction.size()));
        return number;
    }

    std::string Write(const Decimal& rounded) const { return _prefix + WholeText(rounded) + FractionText(rounded); }

private:
    /// A digit's place, and the literal text that follows it.
    struct Place {
        bool isForced;
        std::string suffix;
    };

    void ReadSymbol(TextScanner& pattern) {
        const char symbol = pattern.Peek();
        if (symbol == '0' || symbol == '#') {
            (_hasPoint ? _fraction : _whole).push_back({pattern.Take() == '0', {}});
        } else if (pattern.Skip(".")) {
            _hasPoint = true;
        } else if (pattern.Skip(",")) {
            // A comma right before a digit place groups; another one after whole places divides by
            // 1000, and this adds up: "0,," turns 1234567 into "1".
            const bool isBetweenDigits = pattern.Peek() == '0' || pattern.Peek() == '#';
            _isGrouped |= isBetweenDigits;
            if (!isBetweenDigits && !_whole.empty() && !_hasPoint) _shift -= 3;
        } else if (pattern.Skip("%")) {
            _shift += 2;
            Literals() += _culture->percentSymbol;
        } else {
            Literals() += pattern.PatternLiteral();
        }
    }

    // Literal text hangs on the last place read, so it keeps its spot among the digits: "000-0000"
    // writes 5551234 as "555-1234".
    std::string& Literals() {
        if (!_fraction.empty()) return _fraction.back().suffix;
        return _whole.empty() ? _prefix : _whole.back().suffix;
    }

    std::string WholeText(const Decimal& number) const {
        // A section of literals alone writes no digits. With a point, as in ".00", the whole
        // digits are still written.
        if (_whole.empty() && !_hasPoint) return {};
        // Counts from the first "0" to the last place, so a "#" after a "0" is forced too: "0##"
        // writes 5 as "005".
        const std::size_t forced = _whole.end() - std::ranges::find(_whole, true, &Place::isForced);
        const std::string digits = PadLeft(number.Whole(), forced, '0');
        std::string text;
        // Counts down to the units. Digits beyond the places come out before the first place's
        // text, so none are lost: 1234 under "00" gives "1234". A place beyond the digits adds
        // only its literal text.
        for (std::size_t left = std::max(digits.size(), _whole.size()); left > 0; --left) {
            if (left <= digits.size()) {
                text += digits[digits.size() - left];
                if (_isGrouped && left > 1 && left % 3 == 1) text += _culture->groupSeparator;
            }
            if (left <= _whole.size()) text += _whole[_whole.size() - left].suffix;
        }
        return text;
    }

    std::string FractionText(const Decimal& number) const {
        // Counts from the first place to the last "0", the mirror of WholeText: ".0#0#" forces
        // three.
        const std::size_t forced =
            _fraction.rend() - std::ranges::find(_fraction.rbegin(), _fraction.rend(), true, &Place::isForced);
        const std::string digits = PadRight(number.Fraction(), forced, '0');
        // No digits, no separator: 5 under "0.##" gives "5".
        std::string text = digits.empty() ? "" : _culture->decimalSeparator;
        for (std::size_t index = 0; index < _fraction.size(); ++index) {
            if (index < digits.size()) text += digits[index];
            text += _fraction[index].suffix;
        }
        return text;
    }

    const Culture* _culture;
    std::string _prefix;
    std::vector<Place> _whole;
    std::vector<Place> _fraction;
    int _shift = 0;
    bool _isEmpty = true;
    bool _hasPoint = false;
    bool _isGrouped = false;
};

/// A pattern has a section for positive numbers, and may have one for negative numbers and one for zero.
std::string FormatPattern(const Decimal& number, std::string_view pattern, const Culture& culture) {
    TextScanner scanner(pattern);
    const auto nextSection = [&] {
        PatternSection section(scanner, culture);
        scanner.Skip(";");
        return section;
    };
    // Each call moves the shared scanner on, so the order of these three matters.
    const PatternSection positive = nextSection();
    const PatternSection negative = nextSection();
    const PatternSection zero = nextSection();

    const bool usesNegative = number.isNegative && !negative.IsEmpty();
    const Decimal rounded = (usesNegative ? negative : positive).Rounded(number);
    // Rounding decides before the sign does: -0.4 under "0;(0)" is zero and takes the positive
    // section, giving "0".
    if (rounded.IsZero()) return (zero.IsEmpty() ? positive : zero).Write(rounded);
    // A negative section gets no minus, as its own text marks the number: "0;(0)" writes -5 as
    // "(5)".
    return usesNegative ? negative.Write(rounded) : rounded.Sign() + positive.Write(rounded);
}

template <class Real>
std::string FormatAnyReal(Real value, int naturalDigits, std::string_view format, const Culture& culture) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // Formats work on the digits that the type can be trusted with, unless they ask for more.
    const auto withDigits = [&](int digits) { return fmt::format("{:.{}e}", value, digits - 1); };
    const std::optional<StandardFormat> standard = StandardFormat::TryParse(format);
    int digits = naturalDigits;
    if (standard && standard->letter == 'R') {
        // Tries the short form first: as doubles, 0.1 reads back from 15 digits, but 0.1 + 0.2
        // does not and gets 17, giving "0.30000000000000004".
        const bool roundTrips = static_cast<Real>(TryParseDouble(withDigits(digits)).value_or(0)) == value;
        if (!roundTrips) digits += 2;
    } else if (standard && (standard->letter == 'G' || standard->letter == 'E') && standard->precision > digits) {
        // Nine digits for a float and 17 for a double tell all values of the type apart; "E20"
        // fills the rest with zeros.
        digits += 2;
    }
    const Decimal number = Decimal::FromScientific(withDigits(digits));
    return standard ? FormatStandard(number, *standard, digits, culture) : FormatPattern(number, format, culture);
}

}  // namespace

std::string FormatInteger(FormatArgument::Integer value, std::string_view format, const Culture& culture) {
    const std::optional<StandardFormat> standard = StandardFormat::TryParse(format);
    if (standard && standard->letter == 'X') {
        // Keeps only the bytes of the value's own type, so -1 in one byte gives "FF". byteCount
        // must be 1 to 8, as 0 would shift by the full 64 bits.
        const std::uint64_t bits = value.bits & (~std::uint64_t{0} >> (64 - 8 * value.byteCount));
        const std::string digits = standard->isLowerCase ? fmt::format("{:x}", bits) : fmt::format("{:X}", bits);
        return PadLeft(digits, standard->precision.value_or(0), '0');
    }

    // The sign is read from bit 63, so a narrower signed value must come sign-extended.
    Decimal number{.isNegative = value.isSigned && static_cast<std::int64_t>(value.bits) < 0};
    // Unsigned negation also covers the lowest 64-bit value, whose magnitude 9223372036854775808
    // does not fit a signed one.
    number.digits = std::to_string(number.isNegative ? 0 - value.bits : value.bits);
    if (standard && standard->letter == 'D') {
        return number.Sign() + PadLeft(number.digits, standard->precision.value_or(0), '0');
    }
    // Counted before Normalise strips zeros: 100 becomes digits "1" with point 3, and three
    // natural digits let "G" keep it plain instead of "1E+02".
    const auto digitCount = static_cast<int>(number.digits.size());
    number.point = digitCount;
    number.Normalise();
    return standard ? FormatStandard(number, *standard, digitCount, culture) : FormatPattern(number, format, culture);
}

// Seven digits hide the binary remainder: 0.1f gives "0.1" under "G", not "0.100000001".
std::string FormatReal(float value, std::string_view format, const Culture& culture) {
    return FormatAnyReal(value, 7, format, culture);
}

std::string FormatReal(double value, std::string_view format, const Culture& culture) {
    return FormatAnyReal(value, 15, format, culture);
}

}  // namespace karvex::detail
