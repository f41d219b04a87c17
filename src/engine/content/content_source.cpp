/*
 * Lists content files and reads their bytes, from a folder on disk or from a map in memory, where
 * `Read` takes the paths that `List` gives.
 */
#include "engine/content/content_source.h"

#include "base/files.h"

namespace karvex {

std::vector<std::string> FolderSource::List() const {
    std::vector<std::string> paths;
    std::error_code missing;
    const auto options = std::filesystem::directory_options::follow_directory_symlink;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(_folder, options, missing)) {
        // `generic_string` writes "/" on every platform, which the index relies on to split paths
        // into names.
        if (entry.is_regular_file()) paths.push_back(entry.path().lexically_relative(_folder).generic_string());
    }
    return paths;
}

std::optional<std::string> FolderSource::Read(const std::string& path) const {
    return TryReadFile(_folder / path);
}

std::vector<std::string> MemorySource::List() const {
    std::vector<std::string> paths;
    for (const auto& [path, bytes] : _files) paths.push_back(path);
    return paths;
}

std::optional<std::string> MemorySource::Read(const std::string& path) const {
    const auto found = _files.find(path);
    // An unknown path gives an empty optional, which differs from a file of no bytes.
    return found == _files.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace karvex
