/*
 * Loads the asset that holds the squad-war views and popups, and makes downloaders for the bundles
 * named by `bundleName` and `gameplayBundleName`. `Get` goes through `GetFromBundle`, which asks
 * the app's bundles for the asset, while the downloader methods work on the bundles passed in and
 * hand the result to the caller.
 */
#include "game/clans/squadwars/squad_wars_resources.h"

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"

namespace karvex::clans {

KARVEX_ASSET(SquadWarsLiveEventUIResourceProvider);

namespace {

// The set holds one bundle at most: a listed name gives one entry, an unlisted name none. The
// returned pointer is non-null either way, so a null check on it does not tell whether the bundle
// was found.
std::shared_ptr<bundles::CompositeBundleDownloader> DownloaderOf(bundles::Bundles& bundles, std::string_view name) {
    bundles::BundleSet set;
    // A bundle the catalogue does not list (an older catalogue) leaves the downloader with nothing to fetch, which its
    // loader then reports, rather than a null entry that it would read through.
    if (bundles::IBundle* bundle = bundles.GetBundle(name)) set.push_back(bundle);
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set));
}

}  // namespace

// The base's fields go first. The keys are strings of their own, so renaming a member does not
// change its key.
void SquadWarsLiveEventUIResourceProvider::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("squadWarsLiveEventPreviewView", _squadWarsLiveEventPreviewView);
    fields("squadWarsLiveEventMainScreenView", _squadWarsLiveEventMainScreenView);
    fields("squadWarsLiveEventWarFinishedView", _squadWarsLiveEventWarFinishedView);
    fields("eventHomeInfoPopup", _eventHomeInfoPopup);
    fields("eventRequiredWeaponPopup", _eventRequiredWeaponPopup);
    fields("matchFinishPopup", _matchFinishPopup);
    fields("squadWarsLiveEventHUDView", _squadWarsLiveEventHUDView);
    fields("winStreakPopup", _winStreakPopup);
}

Ref<SquadWarsLiveEventUIResourceProvider> SquadWarsLiveEventUIResourceProvider::Get() {
    return GetFromBundle();
}

// Nothing is cached here: each call asks the bundles for the asset again.
Ref<SquadWarsLiveEventUIResourceProvider> SquadWarsLiveEventUIResourceProvider::GetFromBundle() {
    bundles::Bundles& bundles = app::App::Bundles();
    return bundles.LoadAsset<SquadWarsLiveEventUIResourceProvider>(assetName, GetBundle(bundles));
}

// Null when the catalogue does not list `bundleName`.
bundles::IBundle* SquadWarsLiveEventUIResourceProvider::GetBundle(bundles::Bundles& bundles) {
    return bundles.GetBundle(bundleName);
}

std::shared_ptr<bundles::CompositeBundleDownloader> SquadWarsLiveEventUIResourceProvider::GetBundleDownloader(
    bundles::Bundles& bundles) {
    return DownloaderOf(bundles, bundleName);
}

// Covers only the gameplay bundle; the asset itself is loaded through `bundleName`, which the
// method above serves.
std::shared_ptr<bundles::CompositeBundleDownloader> SquadWarsLiveEventUIResourceProvider::GetGameplayBundleDownloader(
    bundles::Bundles& bundles) {
    return DownloaderOf(bundles, gameplayBundleName);
}

}  // namespace karvex::clans
