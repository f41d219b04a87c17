#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/asset_bundle.h"

namespace karvex {

/// Downloaded bundle files, one for each name and version. It keeps no index, so it is always ready and a kill cannot
/// leave it inconsistent. A copy may be used on any thread. A name that is not a plain file name is never cached.
class BundleCache {
public:
    /// The one in the data folder.
    static BundleCache& Default();

    explicit BundleCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

    bool IsVersionCached(std::string_view name, Hash128 version) const;
    /// Counts as a use.
    std::optional<std::string> Read(std::string_view name, Hash128 version) const;
    /// Makes room by dropping the versions that were used longest ago. Throws IoError.
    void Store(std::string_view name, Hash128 version, std::string_view bytes) const;

    void ClearCachedVersion(std::string_view name, Hash128 version) const;
    /// Also removes what an interrupted write left behind.
    void ClearOtherCachedVersions(std::string_view name, Hash128 version) const;
    void Clear() const;

    std::int64_t MaximumSize() const { return _maximumSize; }
    void SetMaximumSize(std::int64_t bytes) { _maximumSize = bytes; }

private:
    std::optional<std::filesystem::path> PathOf(std::string_view name, Hash128 version) const;
    void MakeRoom(std::int64_t bytes) const;

    std::filesystem::path _folder;
    std::int64_t _maximumSize = std::numeric_limits<std::int64_t>::max();
};

}  // namespace karvex
