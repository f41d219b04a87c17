/*
 * Returns the engine's data folder as text, while the older locations are only formatted from the
 * package identifier, with no look at whether the folder exists.
 */
#include "framework/core/save/file_system_finder.h"

#include <fmt/core.h>

#include "engine/device/data_folder.h"

namespace karvex::core::FileSystemFinder {

std::string GetFilePath() {
    return DataFolder::Path().string();
}

std::string InternalDataPath(std::string_view bundleId) {
    return fmt::format("/data/data/{0}/files", bundleId);
}

std::string ExternalDataPath(std::string_view bundleId) {
    return fmt::format("/mnt/sdcard/Android/data/{0}/files", bundleId);
}

std::string NoMountDataPath(std::string_view bundleId) {
    return fmt::format("/sdcard/Android/data/{0}/files", bundleId);
}

}  // namespace karvex::core::FileSystemFinder
