#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "base/tracked.h"

namespace karvex {
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::liveevents::headhunters {
class HeadHuntersPointsPresenter;
}

namespace karvex::pvp {

class PvpHudAudioController;
class PvpMatchEventHub;

/// Adds to the match's HUD what the running live events show over a match, and takes it away with the HUD.
class PvpMatchUiComposer : public Tracked {
public:
    PvpMatchUiComposer();
    ~PvpMatchUiComposer() override;

    /// While a head-hunters event runs, its points element under `hudRoot`, fed by the match's hub; nothing when the
    /// HUD table has no template for it. Once while the HUD shows.
    void CreateLiveEventsHUD(Transform& hudRoot, PvpMatchEventHub& hub);
    /// The sounds of the HUD's buttons, under `hudRoot`; once while the HUD shows.
    PvpHudAudioController& CreateHudAudio(Transform& hudRoot);
    void OnDisposeFeature();

private:
    std::unique_ptr<PvpHudAudioController> _hudAudio;
    /// The head hunters' points and their piece of the HUD: none unless that event ran when the HUD was made. The
    /// piece goes with the HUD too.
    std::unique_ptr<liveevents::headhunters::HeadHuntersPointsPresenter> _headHunters;
    Ref<SceneObject> _headHuntersElement;
};

/// What the respawn countdown adds under itself.
struct RespawnScreenPresenter {
    /// While a head-hunters event runs.
    static bool HasAdditionalInfo();
    /// The running event's word that a bought respawn keeps the streak, in capitals; empty without one.
    static std::string GetAdditionalInfo();
};

}  // namespace karvex::pvp
