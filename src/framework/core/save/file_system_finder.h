#pragma once

#include <string>
#include <string_view>

/// Where saves are kept, and where older installs kept theirs.
namespace karvex::core::FileSystemFinder {

/// The engine's data folder. A phone's own files folder would be asked of its Java layer first, by two routes; this
/// engine has no Java layer, and its data folder is the one place the game keeps files.
std::string GetFilePath();

// The folders of older installs, with the package's identifier. The caller passes it in, since the product's settings
// that know it stand above this layer.
std::string InternalDataPath(std::string_view bundleId);
std::string ExternalDataPath(std::string_view bundleId);
std::string NoMountDataPath(std::string_view bundleId);

}  // namespace karvex::core::FileSystemFinder
