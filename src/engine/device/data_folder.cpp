/*
 * Chooses and creates the folder for written data, and checks names that are to become part of a
 * path.
 */
#include "engine/device/data_folder.h"

#include <algorithm>
#include <cstdlib>

#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

std::filesystem::path PrepareFolder() {
    const std::filesystem::path& chosen = Engine::Current().Options().dataFolder;
    // Made absolute here, so that a later change of the working directory doesn't move it.
    const std::filesystem::path path = std::filesystem::absolute(chosen.empty() ? DataFolder::Default() : chosen);
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Only logged: the path is returned even if the folder couldn't be made.
    if (error) Log::Error("Cannot create the data folder {}: {}", path.string(), error.message());
    return path;
}

Global<std::filesystem::path> folder{[] { return PrepareFolder(); }};

}  // namespace

const std::filesystem::path& DataFolder::Path() {
    return *folder;
}

std::filesystem::path DataFolder::Default() {
    // An empty or relative value is ignored; "/data" gives "/data/karvex".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
        return std::filesystem::path(data) / "karvex";
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : ".") / ".local/share/karvex";
}

bool IsPlainFileName(std::string_view name) {
    // `all_of` accepts an empty name, hence the separate test. Dots and slashes fail, so ".." and
    // "a/b" do too.
    return !name.empty() && std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace karvex
