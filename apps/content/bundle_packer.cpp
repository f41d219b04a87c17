/*
 * Turns each bundle's source folder into one packed file and writes a manifest that describes the
 * results. PackGameBundles loads the plan and hands a PackJob to PackBundles, which chooses an
 * output folder for each name, packs what differs and records checksums. Nothing else is
 * remembered between runs: IsUpToDate compares the packed files themselves with the sources. The
 * manifest follows the bundles, and files that no bundle claims are deleted last.
 */
#include "content/bundle_packer.h"

#include <algorithm>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/json.h"
#include "engine/content/asset_bundle.h"
#include "engine/content/content_source.h"
#include "engine/scene/engine.h"
#include "game/bundles/manager/addresses.h"
#include "game/bundles/manifest.h"
#include "game/bundles/required_bundles.h"

namespace karvex::content {

namespace {

namespace fs = std::filesystem;

constexpr WriteOptions Rebuildable{.durable = false};

bool Matches(const std::string& name, const std::vector<std::string>& parts) {
    return std::ranges::any_of(parts, [&name](const std::string& part) { return name.find(part) != name.npos; });
}

// A folder that does not exist gives an empty list. The entries are collected first, so
// DeleteStrays is not still walking a folder while it deletes from it.
std::vector<fs::path> EntriesOf(const fs::path& folder) {
    std::error_code missing;
    return {fs::directory_iterator(folder, missing), fs::directory_iterator()};
}

BundleContents ReadFolder(const fs::path& folder) {
    BundleContents contents{.name = folder.filename()};
    for (const std::string& path : FolderSource(folder).List()) contents.files[path] = ReadFile(folder / path);
    return contents;
}

/// Unpacking is far quicker than packing, and unlike file times it cannot be wrong.
bool IsUpToDate(const fs::path& packed, const BundleContents& contents) {
    try {
        return FileExists(packed) && AssetBundle::Unpack(ReadFile(packed)) == contents;
    } catch (const FormatError&) {
        return false;
    }
}

// One file under scenes/ makes this a scene bundle, and its other files go unlisted:
// scenes/Harbor.json with props/crate.json records only Harbor. The sets sort the names and merge
// equal stems.
void ListAssets(const BundleContents& contents, bundles::ManifestBundle& record) {
    std::set<std::string> scenes;
    std::set<std::string> assets;
    for (const auto& [path, bytes] : contents.files) {
        (path.starts_with("scenes/") ? scenes : assets).insert(fs::path(path).stem());
    }
    record.IsScene = !scenes.empty();
    std::ranges::copy(record.IsScene ? scenes : assets, std::back_inserter(record.Assets));
}

// Paths are compared as written, so `outputs` must be built from the same folder path as is passed
// here.
void DeleteStrays(const fs::path& folder, const std::set<fs::path>& outputs) {
    for (const fs::path& path : EntriesOf(folder)) {
        if (!outputs.contains(path)) DeleteFile(path);
    }
}

}  // namespace

void BundlePlan::Describe(Fields& fields) {
    fields("downloaded", downloaded);
    fields("included", included);
    fields("preloaded", preloaded);
}

int PackBundles(const PackJob& job) {
    std::set<std::string> names = job.requiredNames;
    for (const fs::path& path : EntriesOf(job.sources)) {
        if (fs::is_directory(path)) names.insert(path.filename());
    }

    const fs::path manifestPath = job.includedFolder / bundles::Manifest::FileName;
    std::set<fs::path> outputs{manifestPath};
    bundles::Manifest manifest;
    int written = 0;
    for (const std::string& name : names) {
        // The name becomes a file name beside the manifest, so a bundle named like the manifest
        // would be overwritten by it.
        if (!IsSafeFileName(name) || name == bundles::Manifest::FileName) {
            throw FormatError("\"" + name + "\" cannot be the name of a bundle");
        }
        bundles::ManifestBundle record;
        record.Name = name;
        // Parts match anywhere in a name. With "city" downloaded and "city_core" included,
        // city_north is downloaded, city_core is included, and so is menu, which matches neither.
        record.Included = !Matches(name, job.plan.downloaded) || Matches(name, job.plan.included);
        record.Preload = Matches(name, job.plan.preloaded);

        const BundleContents contents = ReadFolder(job.sources / name);
        const fs::path output = (record.Included ? job.includedFolder : job.downloadsFolder) / name;
        if (!IsUpToDate(output, contents)) {
            WriteFileAtomically(output, AssetBundle::Pack(name, MemorySource(contents.files)), Rebuildable);
            ++written;
        }
        outputs.insert(output);

        // Read from disk whether or not it was just written, so the checksums describe the very
        // bytes that lie there.
        const std::string bytes = ReadFile(output);
        record.Crc = Crc32(bytes);
        record.Size = std::ssize(bytes);
        record.hashString = Hash128::Of(bytes).ToString();
        ListAssets(contents, record);
        manifest.Add(std::move(record));
    }

    // An error in the loop above leaves the old manifest in place and deletes nothing. A bundle
    // that changed folders loses its old copy here.
    WriteFileAtomically(manifestPath, ToJsonText(manifest), Rebuildable);
    DeleteStrays(job.includedFolder, outputs);
    DeleteStrays(job.downloadsFolder, outputs);
    return written;
}

int PackGameBundles(const Engine& engine) {
    const auto plan = TryFromJsonText<BundlePlan>(ReadFile(engine.ContentFolder() / "bundle_plan.json"));
    if (!plan) throw FormatError("bundle_plan.json is not valid");
    return PackBundles({.sources = engine.ContentFolder() / "bundles",
                        .requiredNames = bundles::RequiredBundleNames(),
                        .plan = *plan,
                        .includedFolder = bundles::IncludedBundlesPath(),
                        .downloadsFolder = engine.Options().rootFolder / "downloads"});
}

}  // namespace karvex::content
