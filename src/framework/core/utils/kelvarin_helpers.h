#pragma once

#include <ranges>
#include <string_view>

#include "framework/core/utils/clip_utils.h"
#include "framework/core/utils/color_utils.h"
#include "framework/core/utils/number_utils.h"
#include "framework/core/utils/time_utils.h"

// The small helpers of the in-house utility library, under its own names. Those that the game's utility class also
// has are the same functions.

namespace karvex::core::ColorUtil {
using KarvexUtils::BilinearColor;
}  // namespace karvex::core::ColorUtil

namespace karvex::core::FlagUtil {

/// Whether the two share at least one set bit.
constexpr bool Has(int lhFlag, int rhFlag) {
    return (lhFlag & rhFlag) != 0;
}

}  // namespace karvex::core::FlagUtil

namespace karvex::core::NumericExtension {
using KarvexUtils::Remap;
}  // namespace karvex::core::NumericExtension

namespace karvex::core::DateTimeExtension {
using KarvexUtils::IsSameDay;
}  // namespace karvex::core::DateTimeExtension

namespace karvex::core::EngineExtension {
using core::PlayBackward;
using core::PlayForward;
}  // namespace karvex::core::EngineExtension

namespace karvex::core::EnumerableExtension {

/// The first element, or the value type's default for an empty list.
template <std::ranges::forward_range List>
std::ranges::range_value_t<List> FirstOrDefault(const List& list) {
    return std::ranges::empty(list) ? std::ranges::range_value_t<List>{} : *std::ranges::begin(list);
}

}  // namespace karvex::core::EnumerableExtension
