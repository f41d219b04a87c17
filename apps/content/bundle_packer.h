#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/fields.h"

namespace karvex {
class Engine;
}

namespace karvex::content {

/// How the bundles reach the player, by parts of their names: "content/bundle_plan.json".
struct BundlePlan {
    void Describe(Fields& fields);

    std::vector<std::string> downloaded;
    /// Exceptions to `downloaded`.
    std::vector<std::string> included;
    std::vector<std::string> preloaded;
};

/// One run of the packer.
struct PackJob {
    /// Each folder in it becomes a bundle.
    std::filesystem::path sources;
    /// These are packed too, empty if they have no folder.
    std::set<std::string> requiredNames;
    BundlePlan plan;
    /// Gets the manifest as well.
    std::filesystem::path includedFolder;
    std::filesystem::path downloadsFolder;
};

/// Brings both output folders up to date, and answers how many bundles had to be written.
int PackBundles(const PackJob& job);
/// The same for the game's own content, beside its programs.
int PackGameBundles(const Engine& engine);

}  // namespace karvex::content
