#pragma once

#include <cstdint>
#include <string>

namespace karvex::core {

/// Writes amounts as every screen shows them: in Chinese units on a Chinese device, else with Western suffixes. It
/// keeps no state; features that format many amounts keep one of their own, the rest go through FormattedString.
class BigNumberFormatter {
public:
    std::string Format(std::int64_t value) const;
    /// "999,999", "1.5M", "2B", by the formats of the game's language.
    std::string OcidentalFormat(std::int64_t value) const;
    /// Six significant digits in units of ten thousand: "123.457万".
    std::string ChineseFormat(std::int64_t value) const;
};

// The extension methods of amounts are plain functions here, sharing one formatter made on their first use. A 32-bit
// amount widens on the way in.

std::string FormattedString(std::int64_t value);

/// An amount as at most 1,000,000 times a multiplier: 1, or a power of ten from 1000 on. The two results come back
/// together in this record rather than through two output parameters.
struct ScaledNumber {
    double result;
    double multiplier;
};

ScaledNumber GetFourToSixDigitsNumber(double value);
/// Prices and rewards are cut to the digits that are shown, so that the figure on screen is the real one.
std::int64_t CeilingToSix(double value);
/// Halves go to the even neighbour.
std::int64_t RoundToSix(double value);

}  // namespace karvex::core
