#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/format.h"

// How the game writes its numbers: each grouped by its language's rule.

namespace karvex::localization {

/// A whole number as the current language writes it: "12,500", and "12 500" in French. A screen shows every number
/// of its own through it; a text's places of whole numbers follow the same rule (`GroupWholeNumberPlaces`).
std::string Number(std::int64_t value);

/// The text with each bare "{n}" place of a whole-number argument written "{n:N0}", so that the numbers of a text are
/// grouped as its language groups them ("5,000", "5 000"); a place with a width or a format of its own keeps it, and
/// so does one whose argument is no whole number.
std::string GroupWholeNumberPlaces(std::string_view text, std::span<const FormatArgument> arguments);

}  // namespace karvex::localization
