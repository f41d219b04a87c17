/*
 * Turns the manifest's text into a list of bundle records and answers lookups by name, by asset or
 * scene, and by dependency. Parsing fills the list and then builds the name index, which holds
 * positions in that list, so the two have to change together. Name lookups go through the index,
 * while asset and scene lookups scan the list. The pointers handed out lead into the list and can
 * dangle once it grows.
 */
#include "game/bundles/manifest.h"

#include <algorithm>
#include <set>

#include "base/errors.h"
#include "base/json.h"

namespace karvex::bundles {

namespace {

// Walks depth first and appends a record after its own dependencies. If A needs B and C, and B
// needs C, the result is C, B: C is collected inside B's walk and skipped when A reaches it.
void CollectDependenciesImpl(Manifest& manifest, const ManifestBundle& bundle, std::set<const ManifestBundle*>& visited,
                             std::vector<ManifestBundle*>& collected) {
    for (const std::string& name : bundle.Dependencies) {
        ManifestBundle* dependency = manifest.Get(name);
        // A dependency that the manifest does not list has no record to collect, and is passed over.
        if (!dependency || !visited.insert(dependency).second) continue;
        // The record was marked as visited before this call, so a cycle ends here instead of
        // recursing without end.
        CollectDependenciesImpl(manifest, *dependency, visited, collected);
        collected.push_back(dependency);
    }
}

}  // namespace

Manifest::Bundle::Bundle(std::string name, std::uint32_t crc, Hash128 hash, std::int64_t size, bool included,
                         bool preload, bool isScene, std::vector<std::string> assets)
    : Name(std::move(name)),
      Crc(crc),
      Size(size),
      Included(included),
      Preload(preload),
      IsScene(isScene),
      Assets(std::move(assets)),
      hashString(hash.ToString()) {}

void Manifest::Bundle::Describe(Fields& fields) {
    fields("Name", Name);
    fields("Crc", Crc);
    fields("Size", Size);
    fields("Included", Included);
    fields("Preload", Preload);
    fields("IsScene", IsScene);
    fields("Assets", Assets);
    fields("Dependencies", Dependencies);
    fields("IsBackground", IsBackground);
    fields("LastCacheCheck", LastCacheCheck);
    fields("Cached", Cached);
    fields("hashString", hashString);
}

Manifest Manifest::Parse(std::string_view text) {
    std::optional<Manifest> manifest = TryFromJsonText<Manifest>(text);
    if (!manifest) throw FormatError("The bundle manifest cannot be read");
    // Reading fills only the list; without this step `Get` would find nothing in a full manifest.
    manifest->Setup();
    return std::move(*manifest);
}

void Manifest::Describe(Fields& fields) {
    // A document without the list is refused rather than read as an empty manifest, under which every bundle would be
    // unknown and every feature's content missing for the whole run.
    fields.Required("Bundles", Bundles);
}

void Manifest::Setup() {
    _bundlesByName.clear();
    for (std::size_t index = 0; index < Bundles.size(); ++index) _bundlesByName[Bundles[index].Name] = index;
}

void Manifest::Add(Bundle bundle) {
    // Taken before the append, the size is the position the new record will get: 3 when three are
    // listed. The name is also read before the move empties it.
    _bundlesByName[bundle.Name] = Bundles.size();
    Bundles.push_back(std::move(bundle));
}

ManifestBundle* Manifest::Get(std::string_view name) {
    const auto found = _bundlesByName.find(name);
    return found == _bundlesByName.end() ? nullptr : &Bundles[found->second];
}

bool Manifest::BundleExists(std::string_view name) const {
    return std::ranges::find(Bundles, name, &Bundle::Name) != Bundles.end();
}

ManifestBundle* Manifest::FindBundleAsset(std::string_view assetName) {
    return FindHolder(assetName, false);
}

ManifestBundle* Manifest::FindBundleScene(std::string_view sceneName) {
    return FindHolder(sceneName, true);
}

ManifestBundle* Manifest::FindHolder(std::string_view name, bool isScene) {
    // The first match in list order wins, and names must match exactly.
    const auto holder = std::ranges::find_if(Bundles, [&](const Bundle& bundle) {
        return bundle.IsScene == isScene && std::ranges::find(bundle.Assets, name) != bundle.Assets.end();
    });
    return holder == Bundles.end() ? nullptr : &*holder;
}

std::vector<ManifestBundle*> Manifest::CollectDependencies(const Bundle& root) {
    std::set<const Bundle*> visited;
    std::vector<Bundle*> collected;
    CollectDependenciesImpl(*this, root, visited, collected);
    return collected;
}

std::vector<ManifestBundle*> Manifest::CollectDependencies(const std::vector<const Bundle*>& roots) {
    std::set<const Bundle*> visited;
    std::vector<Bundle*> collected;
    // The visited set is shared, so a dependency of two roots is collected once, during the first
    // root's walk. No root may be null.
    for (const Bundle* root : roots) CollectDependenciesImpl(*this, *root, visited, collected);
    return collected;
}

}  // namespace karvex::bundles
