#pragma once

#include <string>
#include <string_view>

/// Where saves are kept, and where older installs kept theirs.
namespace karvex::core::FileSystemFinder {

std::string GetFilePath();

std::string InternalDataPath(std::string_view bundleId);
std::string ExternalDataPath(std::string_view bundleId);
std::string NoMountDataPath(std::string_view bundleId);

}  // namespace karvex::core::FileSystemFinder
