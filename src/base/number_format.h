#pragma once

#include <string>
#include <string_view>

#include "base/format.h"

// The number formats behind ToText and Format.

namespace karvex::detail {

std::string FormatInteger(FormatArgument::Integer value, std::string_view format, const Culture& culture);
std::string FormatReal(float value, std::string_view format, const Culture& culture);
std::string FormatReal(double value, std::string_view format, const Culture& culture);

}  // namespace karvex::detail
