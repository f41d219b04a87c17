#include "framework/core/utils/big_numbers.h"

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

// Both reach beyond the largest 64-bit amount.
constexpr std::array WesternSuffixes = {"M", "B", "T", "Qa", "Qi", "Sx"};
constexpr std::array ChineseUnits = {"万", "亿", "兆", "京", "垓", "秭", "穰", "沟", "涧"};

std::int64_t ToAmount(double value) {
    return std::isinf(value) ? std::numeric_limits<std::int64_t>::min() : TruncateToInt64(value);
}

}  // namespace

std::string FormattedString(std::int64_t amount) {
    return RuntimeInfo::IsChina() ? ChineseFormat(amount) : OcidentalFormat(amount);
}

std::string OcidentalFormat(std::int64_t amount) {
    const Culture& culture = GameLanguage::CurrentCulture();
    auto shown = static_cast<double>(amount);
    if (amount <= LargestPlainAmount) return Format(culture, GameLanguage::Translate("BigNumberFormat"), shown);

    std::size_t suffix = 0;
    for (shown /= Million; shown >= 1000; shown /= 1000) ++suffix;
    return Format(culture, GameLanguage::Translate("BigNumberWithSuffixFormat") + "{1}", shown,
                  WesternSuffixes[suffix]);
}

std::string ChineseFormat(std::int64_t amount) {
    if (amount <= LargestPlainAmount) return std::to_string(amount);

    auto leading = static_cast<double>(amount);
    int dropped = 0;
    for (; leading > LargestPlainAmount; leading /= 10) ++dropped;
    // With three digits dropped, six more reach the next unit.
    const int unit = (dropped + 1) / 4;
    const double shown = RoundHalfEven(leading) * std::pow(10.0, dropped - 4 * unit) / 10'000;
    return ToText(shown, {}, GameLanguage::CurrentCulture()) + ChineseUnits[unit];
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
