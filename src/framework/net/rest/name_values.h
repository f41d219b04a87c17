#pragma once

#include <string>
#include <vector>

#include "base/ordered_map.h"

namespace karvex::net {

/// Query parameters or headers: names in the order they were first added, each with one or more values.
using NameValueCollection = OrderedMap<std::string, std::vector<std::string>>;

}  // namespace karvex::net
