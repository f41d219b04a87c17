/*
 * Keeps each bundle as a file at folder/name/version and lets the file system serve as the index.
 * The modification time stands for the last use: Read renews it, and MakeRoom deletes by it,
 * oldest first. Sizes are counted afresh by walking the folder at each Store, and one mutex spans
 * the counting and the writing for all caches in the process.
 */
#include "engine/content/bundle_cache.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "base/errors.h"
#include "base/files.h"
#include "engine/device/data_folder.h"
#include "engine/scene/global.h"

namespace karvex {

namespace {

namespace fs = std::filesystem;

Global<BundleCache> defaultCache{[] { return BundleCache(DataFolder::Path() / "bundles"); }};
std::mutex storing;

struct CachedFile {
    fs::path path;
    fs::file_time_type lastUse;
    std::int64_t size = 0;
};

/// Another thread may delete files meanwhile; those are left out.
std::vector<CachedFile> FilesBelow(const fs::path& folder) {
    std::vector<CachedFile> files;
    std::error_code walkError;
    // Errors end the walk instead of throwing, so a cache folder that does not exist yet gives an
    // empty list.
    for (fs::recursive_directory_iterator entry(folder, walkError), end; entry != end; entry.increment(walkError)) {
        std::error_code notAFile;
        const auto size = static_cast<std::int64_t>(entry->file_size(notAFile));
        if (!notAFile) files.push_back({entry->path(), entry->last_write_time(notAFile), size});
    }
    return files;
}

void Remove(const fs::path& path) {
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

}  // namespace

BundleCache& BundleCache::Default() {
    return *defaultCache;
}

bool BundleCache::IsVersionCached(std::string_view name, Hash128 version) const {
    const auto path = PathOf(name, version);
    return path && FileExists(*path);
}

std::optional<std::string> BundleCache::Read(std::string_view name, Hash128 version) const {
    const auto path = PathOf(name, version);
    if (!path) return std::nullopt;
    std::error_code ignored;
    // A failure to set the time does not stop the read; a missing file shows up in the read
    // itself.
    fs::last_write_time(*path, fs::file_time_type::clock::now(), ignored);
    return TryReadFile(*path);
}

void BundleCache::Store(std::string_view name, Hash128 version, std::string_view bytes) const {
    const auto path = PathOf(name, version);
    if (!path) throw IoError("\"" + std::string(name) + "\" cannot be the name of a bundle");
    // Checked before MakeRoom, which would otherwise empty the whole cache for a file that can
    // never fit.
    if (std::ssize(bytes) > _maximumSize) throw IoError(std::string(name) + " is larger than the bundle cache");

    const std::lock_guard lock(storing);
    MakeRoom(std::ssize(bytes));
    WriteFileAtomically(*path, bytes);
}

void BundleCache::ClearCachedVersion(std::string_view name, Hash128 version) const {
    if (const auto path = PathOf(name, version)) Remove(*path);
}

void BundleCache::ClearOtherCachedVersions(std::string_view name, Hash128 version) const {
    const auto kept = PathOf(name, version);
    if (!kept) return;
    // The parent folder belongs to this one name, so other bundles are not touched.
    for (const CachedFile& file : FilesBelow(kept->parent_path())) {
        if (file.path != *kept) Remove(file.path);
    }
}

void BundleCache::Clear() const {
    Remove(_folder);
}

std::optional<fs::path> BundleCache::PathOf(std::string_view name, Hash128 version) const {
    // The name becomes a folder, so an unsafe one gets no path: lookups find nothing, clearing
    // does nothing and Store throws.
    if (!IsSafeFileName(name)) return std::nullopt;
    return _folder / name / version.ToString();
}

void BundleCache::MakeRoom(std::int64_t bytes) const {
    std::vector<CachedFile> files = FilesBelow(_folder);
    std::ranges::stable_sort(files, {}, &CachedFile::lastUse);
    std::int64_t needed = bytes;
    for (const CachedFile& file : files) needed += file.size;
    // With a maximum of 100, files of 40, 30 and 20 from oldest to newest and 35 new bytes, 125
    // are needed; dropping the 40 leaves 85 and the loop stops.
    for (const CachedFile& file : files) {
        if (needed <= _maximumSize) break;
        Remove(file.path);
        needed -= file.size;
    }
}

}  // namespace karvex
