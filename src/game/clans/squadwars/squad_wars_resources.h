#pragma once

#include <memory>
#include <string_view>

#include "engine/content/asset.h"

namespace karvex {
class SceneObject;
}

namespace karvex::bundles {
class Bundles;
class CompositeBundleDownloader;
class IBundle;
}  // namespace karvex::bundles

namespace karvex::clans {

/// The templates of the squad-wars screens and popups, in the downloaded bundle "SquadWarsLiveEventUI". The war's
/// matches are played in the PvP arena, which the battle button's link opens, so the event's info, required-weapon,
/// end-of-match and win-streak popups, its match HUD and the gameplay bundle's downloader are listed for the event but
/// no screen of ours spawns or calls them yet; and the war's screen downloads this bundle together with the events
/// hub's, so it builds its own downloader over both rather than this one's over this bundle alone.
class SquadWarsLiveEventUIResourceProvider : public Asset {
public:
    static constexpr std::string_view bundleName = "SquadWarsLiveEventUI";
    static constexpr std::string_view gameplayBundleName = "DetachedScenesSquadWarsLiveEvent";
    static constexpr std::string_view assetName = "SquadWarsLiveEventUIResourceProvider";

    void Describe(Fields& fields) override;

    /// Loads the asset anew from the bundle; empty until the bundle is ready.
    static Ref<SquadWarsLiveEventUIResourceProvider> Get();
    static Ref<SquadWarsLiveEventUIResourceProvider> GetFromBundle();
    /// Null when the manifest does not know the bundle.
    static bundles::IBundle* GetBundle(bundles::Bundles& bundles);
    /// Over the interface's bundle alone.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloader(bundles::Bundles& bundles);
    /// Over the bundle of the event's scenes alone.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetGameplayBundleDownloader(bundles::Bundles& bundles);

    const Ref<SceneObject>& GetSquadWarsLiveEventPreviewView() const { return _squadWarsLiveEventPreviewView; }
    const Ref<SceneObject>& GetSquadWarsLiveEventMainScreenView() const { return _squadWarsLiveEventMainScreenView; }
    const Ref<SceneObject>& GetSquadWarsLiveEventWarFinishedView() const { return _squadWarsLiveEventWarFinishedView; }
    const Ref<SceneObject>& GetEventHomeInfoPopup() const { return _eventHomeInfoPopup; }
    const Ref<SceneObject>& GetEventRequiredWeaponPopup() const { return _eventRequiredWeaponPopup; }
    const Ref<SceneObject>& GetMatchFinishPopup() const { return _matchFinishPopup; }
    const Ref<SceneObject>& GetSquadWarsLiveEventHUDView() const { return _squadWarsLiveEventHUDView; }
    const Ref<SceneObject>& GetWinStreakPopup() const { return _winStreakPopup; }

private:
    Ref<SceneObject> _squadWarsLiveEventPreviewView;
    Ref<SceneObject> _squadWarsLiveEventMainScreenView;
    Ref<SceneObject> _squadWarsLiveEventWarFinishedView;
    Ref<SceneObject> _eventHomeInfoPopup;
    Ref<SceneObject> _eventRequiredWeaponPopup;
    Ref<SceneObject> _matchFinishPopup;
    Ref<SceneObject> _squadWarsLiveEventHUDView;
    Ref<SceneObject> _winStreakPopup;
};

}  // namespace karvex::clans
