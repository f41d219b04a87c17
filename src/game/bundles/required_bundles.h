#pragma once

#include <set>
#include <string>

namespace karvex::bundles {

/// Every bundle name that the shipped data can make the game ask for. The manifest lists them all, since the manager
/// takes a name that it does not know for ready.
std::set<std::string> RequiredBundleNames();

}  // namespace karvex::bundles
