#pragma once

#include <optional>
#include <string_view>

#include "engine/math/color.h"

namespace karvex {

/// Lets every colour field of content be given by the names that `find` knows. Called as the program loads.
bool RegisterColorNames(std::optional<Color> (*find)(std::string_view name));

}  // namespace karvex
