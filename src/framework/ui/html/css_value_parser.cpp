#include "framework/ui/html/css_value_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "base/culture.h"
#include "base/errors.h"
#include "base/format.h"
#include "engine/device/screen.h"
#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/css_box_properties.h"
#include "framework/ui/html/css_data.h"
#include "framework/ui/html/css_parser.h"

namespace karvex::ui::html {
namespace {

using namespace CommonUtils;

constexpr std::array<std::string_view, 9> UnitSuffixes = {"", "em", "px", "ex", "in", "cm", "mm", "pt", "pc"};

CssUnit FindUnit(std::string_view suffix) {
    const auto found = std::ranges::find(UnitSuffixes, suffix);
    return found == UnitSuffixes.end() ? CssUnit::None : static_cast<CssUnit>(found - UnitSuffixes.begin());
}

/// Whether the two characters are a unit of CssUnit in any case.
bool IsUnitIgnoringCase(std::string_view suffix) {
    return suffix.size() == 2 && std::ranges::any_of(UnitSuffixes.begin() + 1, UnitSuffixes.end(), [&](auto unit) {
               return SubStringEquals(suffix, 0, unit.size(), unit);
           });
}

/// Besides a leading sign and digit grouping, a number may have one of these.
enum class Allow { TrailingSign, Exponent };

std::optional<double> ReadNumber(std::string_view text, Allow allow) {
    text = Strip(text);
    const auto isSign = [](char character) { return character == '+' || character == '-'; };
    char sign = '+';
    if (!text.empty() && isSign(text.front())) {
        sign = text.front();
        text.remove_prefix(1);
    } else if (!text.empty() && allow == Allow::TrailingSign && isSign(text.back())) {
        sign = text.back();
        text.remove_suffix(1);
    }
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return std::nullopt;

    const size_t wholeLength = std::min(text.find_first_not_of("0123456789,"), text.size());
    std::string digits(text.substr(0, wholeLength));
    std::erase(digits, ',');
    digits += text.substr(wholeLength);

    double number = 0;
    const char* end = digits.data() + digits.size();
    const auto format = allow == Allow::Exponent ? std::chars_format::general : std::chars_format::fixed;
    const auto [stop, error] = std::from_chars(digits.data(), end, number, format);
    // Beyond the largest float a number is unreadable: fonts and shadows keep their numbers in single precision,
    // where a larger one has no value at all, and a page's "1e300em" is no size anyone wrote on purpose.
    if (error != std::errc() || stop != end || number > std::numeric_limits<float>::max()) return std::nullopt;
    return sign == '-' ? -number : number;
}

size_t CountDigits(std::string_view text) {
    return std::min(text.find_first_not_of("0123456789"), text.size());
}

int CheckByte(int value) {
    if (value < 0 || value > 255) throw ArgumentError("InvalidEx2BoundArgument");
    return value;
}

/// Reads `count` whole numbers with ParseIntAtIndex from `start`, each only while the index is still inside the range;
/// none for a missing one.
std::optional<std::array<int, 4>> ReadComponents(std::string_view range, size_t start, int count) {
    std::array<int, 4> components = {};
    size_t position = start;
    for (int index = 0; index < count; ++index) {
        components[index] = position < range.size() ? CssValueParser::ParseIntAtIndex(range, position) : -1;
        if (components[index] < 0) return std::nullopt;
    }
    return components;
}

}  // namespace

CssLength::CssLength(std::string_view length) : _length(length) {
    if (length.ends_with('%')) {
        _number = CssValueParser::ParseNumber(length, 1);
        _isPercentage = true;
    } else if (length.size() < 3) {
        _number = ReadNumber(length, Allow::Exponent).value_or(0);
    } else {
        _unit = FindUnit(length.substr(length.size() - 2));
        const auto number = ReadNumber(length.substr(0, length.size() - 2), Allow::TrailingSign);
        _hasError = _unit == CssUnit::None || !number;
        if (!_hasError) _number = *number;
        _isRelative = _unit == CssUnit::Ems || _unit == CssUnit::Pixels || _unit == CssUnit::Ex;
    }
}

CssLength CssLength::ConvertEm(double factor, CssUnit unit) const {
    if (_hasError) throw InvalidOperationError("Invalid length");
    if (_unit != CssUnit::Ems) throw InvalidOperationError("Length is not in ems");
    // Through seven digits, as single precision prints, so that a written half rounds away from zero. Below 10^5,
    // seven digits move a number by at most 0.005, which changes its rounding only near a half.
    const double scaled = static_cast<float>(_number * factor) * 10.0;
    const double magnitude = std::abs(scaled);
    double tenths = std::round(scaled);
    if (!(magnitude < 1e5) || std::abs(magnitude - std::floor(magnitude) - 0.5) <= 0.01) {
        char digits[32];
        const char* end = fmt::format_to_n(digits, sizeof digits, "{:.7g}", scaled).out;
        double shown = 0;
        std::from_chars(digits, end, shown);
        tenths = std::round(shown);
    }
    // Below 10^15, tenths print and read back as the very quotient; larger or endless ones take the long way.
    if (!(std::abs(tenths) < 1e15)) {
        return CssLength(fmt::format("{:.1f}{}", tenths / 10, UnitSuffixes[static_cast<size_t>(unit)]));
    }
    CssLength converted;
    converted._number = tenths / 10;
    converted._isRelative = unit == CssUnit::Pixels;
    converted._unit = unit;
    converted._length = fmt::format("{:.1f}{}", converted._number, UnitSuffixes[static_cast<size_t>(unit)]);
    return converted;
}

std::string CssLength::ToString() const {
    if (_hasError) return "";
    if (_isPercentage) return CssValueParser::FormatNumber(_number * 100) + '%';
    return CssValueParser::FormatNumber(_number).append(UnitSuffixes[static_cast<size_t>(_unit)]);
}

Global<CssCanvas> CssValueParser::_canvas;

CssValueParser::CssValueParser(RAdapter* adapter, CssCanvas canvas) : _adapter(adapter) {
    *_canvas = canvas;
}

CssCanvas CssValueParser::Canvas() {
    return *_canvas;
}

std::string CssValueParser::FormatNumber(double number) {
    // Most numbers of a page are whole or have one decimal; writing those out by hand saves a general conversion.
    const double tenths = std::round(number * 10);
    if (!(std::abs(tenths) < 1e15) || tenths / 10 != number) return fmt::format("{:.15g}", number);
    const auto whole = static_cast<uint64_t>(std::abs(tenths));
    char text[24];
    char* end = text;
    if (std::signbit(number)) *end++ = '-';
    end = std::to_chars(end, std::end(text), whole / 10).ptr;
    if (whole % 10 != 0) {
        *end++ = '.';
        *end++ = static_cast<char>('0' + whole % 10);
    }
    return std::string(text, end);
}

bool CssValueParser::IsFloat(std::string_view str, size_t idx, size_t length) {
    if (length < 1 || idx > str.size() || length > str.size() - idx) return false;
    const std::string_view text = str.substr(idx, length);
    return text.find_first_not_of("0123456789.") == std::string_view::npos && std::ranges::count(text, '.') <= 1;
}

bool CssValueParser::IsValidLength(std::string_view value) {
    if (value.size() < 2) return false;
    value.remove_suffix(value.ends_with('%') ? 1 : 2);
    const std::optional<double> number = ReadNumber(value, Allow::Exponent);
    // No unit gives more than this many pixels, nor a percentage of a side; beyond it the length is no finite size.
    constexpr double LargestPixelsPerUnit = 1000;
    return number && std::isfinite(static_cast<float>(*number * LargestPixelsPerUnit));
}

double CssValueParser::ParseNumber(std::string_view number, double hundredPercent) {
    const bool isPercentage = number.ends_with('%');
    if (isPercentage) number.remove_suffix(1);
    const double value = ReadNumber(number, Allow::TrailingSign).value_or(0);
    return isPercentage ? value / 100 * hundredPercent : value;
}

std::string_view CssValueParser::GetUnit(std::string_view length, std::string_view defaultUnit, bool& hasUnit) {
    hasUnit = false;
    if (length.size() < 3) return defaultUnit;
    const std::string_view unit = length.substr(length.size() - 2);
    if (FindUnit(unit) == CssUnit::None && unit != "vw" && unit != "vh") return defaultUnit;
    hasUnit = true;
    return unit;
}

double CssValueParser::ParseLength(std::string_view length, double hundredPercent, double emFactor,
                                   std::string_view defaultUnit, bool fontAdjust, bool returnPoints,
                                   bool returnNumber) {
    if (length.empty() || length == "0") return 0;
    if (length.ends_with('%')) return ParseNumber(length, hundredPercent);
    bool hasUnit = false;
    const std::string_view unit = GetUnit(length, defaultUnit, hasUnit);
    if (hasUnit) length.remove_suffix(2);
    if (returnNumber) return ReadNumber(length, Allow::Exponent).value_or(0);
    double factor = 0;
    if (unit == "vw" || unit == "vh") {
        // Whole pixels: pages were laid out against these rounded-down units.
        factor = (unit == "vw" ? Canvas().width : Canvas().height) / 100;
    } else {
        switch (FindUnit(unit)) {
            case CssUnit::Ems: factor = emFactor; break;
            case CssUnit::Ex: factor = emFactor / 2; break;
            case CssUnit::Pixels: factor = fontAdjust ? 0.75 : 1; break;
            case CssUnit::Points:
                if (returnPoints) return ParseNumber(length, hundredPercent);
                factor = 96.0f / 72;
                break;
            case CssUnit::Inches: factor = 96; break;
            case CssUnit::Picas: factor = 16; break;
            case CssUnit::Milimeters: factor = 3.7795276641845703; break;
            case CssUnit::Centimeters: factor = 37.7952766418457; break;
            case CssUnit::None: break;
        }
    }
    return factor * ParseNumber(length, hundredPercent);
}

double CssValueParser::ParseLength(std::string_view length, double hundredPercent, CssBoxProperties& box,
                                   std::string_view defaultUnit) {
    return ParseLength(length, hundredPercent, box.GetEmHeight(), defaultUnit, false, false, false);
}

size_t CssValueParser::MatchNumber(std::string_view text) {
    const size_t whole = CountDigits(text);
    if (!text.substr(whole).starts_with('.')) return whole;
    const size_t fraction = CountDigits(text.substr(whole + 1));
    return fraction == 0 ? whole : whole + 1 + fraction;
}

size_t CssValueParser::MatchLength(std::string_view text) {
    const size_t number = MatchNumber(text);
    return number > 0 && IsUnitIgnoringCase(text.substr(number, 2)) ? number + 2 : 0;
}

std::string_view CssValueParser::FindLength(std::string_view text, size_t& position) {
    while (position < text.size()) {
        const std::string_view rest = text.substr(position);
        if (const size_t length = MatchLength(rest)) {
            position += length;
            return rest.substr(0, length);
        }
        position += std::max<size_t>(CountDigits(rest), 1);
    }
    return {};
}

bool CssValueParser::TryGetColor(std::string_view str, size_t idx, size_t length, RColor& color) const {
    color = RColor::Black;
    if (idx > str.size() || length > str.size() - idx) return false;
    const std::string_view text = str.substr(idx, length);
    try {
        if (text.empty()) return false;
        if (text.size() >= 2 && text.starts_with('#')) return GetColorByHex(str, idx, length, color);
        if (text.size() >= 11 && SubStringEquals(text, 0, 4, "rgb(") && text.ends_with(')'))
            return GetColorByRgb(str, idx, length, color);
        if (text.size() >= 14 && SubStringEquals(text, 0, 5, "rgba(") && text.ends_with(')'))
            return GetColorByRgba(str, idx, length, color);
        return GetColorByName(str, idx, length, color);
    } catch (const Error&) {
        // A component out of range, or a name with no adapter to look it up.
        color = RColor::Black;
        return false;
    }
}

bool CssValueParser::IsColorValid(std::string_view colorValue) const {
    RColor color;
    return TryGetColor(colorValue, 0, colorValue.size(), color);
}

bool CssValueParser::GetColorByHex(std::string_view str, size_t idx, size_t length, RColor& color) {
    color = RColor::Empty;
    if (length != 4 && length != 7) return false;
    const size_t width = length == 4 ? 1 : 2;
    std::array<int, 3> components = {};
    for (size_t index = 0; index < 3; ++index) {
        components[index] = ParseHexInt(str, idx + 1 + index * width, width);
        if (components[index] < 0) return false;
        if (width == 1) components[index] *= 17;
    }
    color = RColor::FromArgb(components[0], components[1], components[2]);
    return true;
}

bool CssValueParser::GetColorByRgb(std::string_view str, size_t idx, size_t length, RColor& color) {
    color = RColor::Empty;
    const auto components = ReadComponents(str.substr(idx, length), 4, 3);
    if (!components) return false;
    color = RColor::FromArgb((*components)[0], (*components)[1], (*components)[2]);
    return true;
}

bool CssValueParser::GetColorByRgba(std::string_view str, size_t idx, size_t length, RColor& color) {
    color = RColor::Empty;
    const auto components = ReadComponents(str.substr(idx, length), 5, 4);
    if (!components) return false;
    color = RColor::FromArgb((*components)[3], (*components)[0], (*components)[1], (*components)[2]);
    return true;
}

bool CssValueParser::GetColorByName(std::string_view str, size_t idx, size_t length, RColor& color) const {
    if (!_adapter) throw InvalidOperationError("There is no adapter to read colour names");
    color = _adapter->GetColor(str.substr(idx, length));
    return color.A() != 0;
}

int CssValueParser::ParseIntAtIndex(std::string_view str, size_t& startIdx) {
    while (startIdx < str.size() && Blanks.find(str[startIdx]) != std::string_view::npos) ++startIdx;
    if (startIdx >= str.size()) return -1;
    const size_t digits = CountDigits(str.substr(startIdx));
    if (digits == 0) {
        ++startIdx;
        return -1;
    }
    int value = 0;
    // One too large for an int reads as the largest, which no colour component is.
    if (std::from_chars(str.data() + startIdx, str.data() + startIdx + digits, value).ec != std::errc())
        value = std::numeric_limits<int>::max();
    startIdx += digits + 1;
    return value;
}

int CssValueParser::ParseInt(std::string_view str, size_t idx, size_t length) {
    if (length == 0 || idx > str.size() || length > str.size() - idx) return -1;
    const std::string_view digits = str.substr(idx, length);
    if (CountDigits(digits) != length) return -1;
    int value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc()) return -1;
    return value;
}

int CssValueParser::ParseHexInt(std::string_view str, size_t idx, size_t length) {
    if (length == 0 || idx > str.size() || length > str.size() - idx) return -1;
    int value = 0;
    for (const char digit : str.substr(idx, length)) {
        if (!IsDigit(digit, true)) return -1;
        value = value * 16 + ToDigit(digit, true);
    }
    return value;
}

RAdapter::~RAdapter() = default;

const CssData& RAdapter::DefaultCssData() {
    if (!_defaultCssData) {
        _defaultCssData = std::make_unique<CssData>(
            CssData::Parse(this, DefaultStyleSheet(), {.width = Screen::Width(), .height = Screen::Height()}, false));
    }
    return *_defaultCssData;
}

RColor RAdapter::GetColor(std::string_view colorName) {
    if (colorName.empty()) throw ArgumentError("colorName");
    return GetColorInt(colorName);
}

const RColor RColor::Empty;
const RColor RColor::Black = RColor::FromArgb(255, 0, 0, 0);

RColor RColor::FromArgb(int alpha, int red, int green, int blue) {
    return RColor(static_cast<int64_t>(
        static_cast<uint32_t>(CheckByte(alpha)) << 24 | static_cast<uint32_t>(CheckByte(red)) << 16 |
        static_cast<uint32_t>(CheckByte(green)) << 8 | static_cast<uint32_t>(CheckByte(blue))));
}

std::string RPoint::ToString() const {
    const Culture& culture = Culture::Current();
    return "{X=" + ToText(x, {}, culture) + ", Y=" + ToText(y, {}, culture) + "}";
}

std::string RSize::ToString() const {
    const Culture& culture = Culture::Current();
    return "{Width=" + ToText(width, {}, culture) + ", Height=" + ToText(height, {}, culture) + "}";
}

std::size_t RPoint::GetHashCode() const {
    const std::hash<double> hash;
    return hash(x) ^ std::rotl(hash(y), 16);
}

std::size_t RSize::GetHashCode() const {
    const std::hash<double> hash;
    return hash(width) ^ std::rotl(hash(height), 16);
}

int32_t RRect::GetHashCode() const {
    // A value outside the 32-bit range (or not a number) has no whole number of its own; it takes the lowest, as a
    // conversion that saturates would, rather than one whose result the language leaves undefined.
    const auto whole = [](double value) {
        if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int32_t>::min();
        return static_cast<int32_t>(value);
    };
    const auto bits = [&](double value) { return static_cast<uint32_t>(whole(value)); };
    return static_cast<int32_t>(bits(x) ^ std::rotl(bits(y), 13) ^ std::rotl(bits(width), 26) ^
                                std::rotl(bits(height), 7));
}

std::string RRect::ToString() const {
    const Culture& culture = Culture::Current();
    return "{X=" + ToText(x, {}, culture) + ",Y=" + ToText(y, {}, culture) + ",Width=" + ToText(width, {}, culture) +
           ",Height=" + ToText(height, {}, culture) + "}";
}

std::string RColor::ToString() const {
    if (*this == Empty) return "RColor [Empty]";
    return fmt::format("RColor [A={}, R={}, G={}, B={}]", A(), R(), G(), B());
}

}  // namespace karvex::ui::html
