#pragma once

#include <string_view>

#include "base/function_ref.h"

/// The parts of the loaded save that their features could not read. Each is passed over, so that one damaged part
/// costs only itself; whoever writes the save next learns of them, and keeps the save as it was read.
namespace karvex::core::UnreadParts {

/// Runs the load; an error it throws is logged under the part's name and goes no further. Answers whether the load
/// ran to its end.
bool Load(std::string_view part, FunctionRef<void()> load);
/// Whether a part was passed over since the last call.
bool Take();

}  // namespace karvex::core::UnreadParts
