#pragma once

#include <cstdint>
#include <string>

namespace karvex::core {

// The formatter keeps no state, so these are plain functions, and a feature that would keep a formatter of its own
// calls them. A 32-bit amount widens on the way in.

/// An amount as every screen shows it: in Chinese units on a Chinese device, else with Western suffixes.
std::string FormattedString(std::int64_t amount);
/// "999,999", "1.5M", "2B", by the formats of the game's language.
std::string OcidentalFormat(std::int64_t amount);
/// Six significant digits in units of ten thousand: "123.457万".
std::string ChineseFormat(std::int64_t amount);

/// An amount as at most 1,000,000 times a multiplier: 1, or a power of ten from 1000 on.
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
