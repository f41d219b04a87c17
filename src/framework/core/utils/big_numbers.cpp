#include "framework/core/utils/big_numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "base/format.h"
#include "base/numbers.h"
#include "framework/core/app/game_language.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::core {

namespace {

constexpr std::int64_t LargestPlainAmount = 999'999;
constexpr double Million = 1'000'000;

// Index 0 of each table is the empty text and is never picked. Both reach beyond the largest 64-bit amount.
constexpr std::array WesternSuffixes = {"", "M", "B", "T", "Qa", "Qi", "Sx"};
constexpr std::array ChineseUnits = {"", "万", "亿", "兆", "京", "垓", "秭", "穰", "沟", "涧"};

std::int64_t ToAmount(double value) {
    return std::isinf(value) ? std::numeric_limits<std::int64_t>::min() : TruncateToInt64(value);
}

const BigNumberFormatter& SharedFormatter() {
    static const BigNumberFormatter formatter;
    return formatter;
}

}  // namespace

std::string BigNumberFormatter::Format(std::int64_t value) const {
    return RuntimeInfo::IsChina() ? ChineseFormat(value) : OcidentalFormat(value);
}

std::string BigNumberFormatter::OcidentalFormat(std::int64_t value) const {
    const Culture& culture = GameLanguage::CurrentCulture();
    auto shown = static_cast<double>(value);
    if (value <= LargestPlainAmount) return karvex::Format(culture, GameLanguage::Translate("BigNumberFormat"), shown);

    shown /= Million;
    std::size_t suffix = 1;
    for (; shown >= 1000 && suffix < 6; ++suffix) shown /= 1000;
    return karvex::Format(culture, GameLanguage::Translate("BigNumberWithSuffixFormat") + "{1}", shown,
                          WesternSuffixes[suffix]);
}

std::string BigNumberFormatter::ChineseFormat(std::int64_t value) const {
    if (value <= LargestPlainAmount) return std::to_string(value);

    auto leading = static_cast<double>(value);
    int dropped = 0;
    do {
        leading /= 10;
        ++dropped;
    } while (leading > LargestPlainAmount);
    const double rounded = RoundHalfEven(leading);
    // Three dropped digits leave the six leading ones a thousandth of the next unit.
    const std::size_t unit = std::min(dropped / 4 + 1, 9) + (dropped % 4 == 3 ? 1 : 0);
    const int exponent = dropped % 4 == 3 ? -1 : dropped % 4;
    const double shown = rounded * std::pow(10.0, exponent) / 10'000;
    return ToText(shown, {}, GameLanguage::CurrentCulture()) + ChineseUnits[unit];
}

std::string FormattedString(std::int64_t value) {
    return SharedFormatter().Format(value);
}

ScaledNumber GetFourToSixDigitsNumber(double value) {
    // Prices depend on the rounding of these very divisions by ten, and on where they stop: from 1000 on, every
    // multiplier is a multiple of 1000. An infinite value stays infinite however often it is divided, so it is left
    // as it is rather than divided for ever.
    ScaledNumber scaled{value, 1};
    while (std::isfinite(value) && (scaled.result > Million || (scaled.multiplier > 1 && scaled.multiplier < 1000))) {
        scaled.result /= 10;
        scaled.multiplier *= 10;
    }
    return scaled;
}

std::int64_t CeilingToSix(double value) {
    const ScaledNumber scaled = GetFourToSixDigitsNumber(value);
    return ToAmount(std::ceil(scaled.result) * scaled.multiplier);
}

std::int64_t RoundToSix(double value) {
    const ScaledNumber scaled = GetFourToSixDigitsNumber(value);
    return ToAmount(RoundHalfEven(scaled.result) * scaled.multiplier);
}

}  // namespace karvex::core
