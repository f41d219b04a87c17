#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "base/tracked.h"
#include "framework/ui/views/composer.h"

namespace karvex {
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::level {
class HUD;
class MultiplayerPauseScreen;
}  // namespace karvex::level

namespace karvex::liveevents::headhunters {
class HeadHuntersPointsPresenter;
}

namespace karvex::ui {
class WindowFactory;
}

namespace karvex::pvp {

class ArenaHudPanel;
class ArenaLevelController;
class IArenaPlayer;
class PvpHudAudioController;
class PvpMatchEventHub;
struct ConnectionErrorInfo;

/// The in-match HUD of an arena match, over the HUD panel of the screen's windows: the match's figures on the panel,
/// the kill feed, the pause window that offers giving up, the lost-connection dialog, the buttons' sounds, and what
/// the running live events show over a match. Started when the HUD screen is presented, disposed when it goes.
class PvpMatchUiComposer : public ui::Composer {
public:
    explicit PvpMatchUiComposer(Ref<ui::WindowFactory> windowRepository);
    ~PvpMatchUiComposer() override;

    /// While a head-hunters event runs, its points element under `hudRoot`, fed by the match's hub; nothing when the
    /// HUD table has no template for it. Once while the HUD shows.
    void CreateLiveEventsHUD(Transform& hudRoot, PvpMatchEventHub& hub);
    /// The sounds of the HUD's buttons, under `hudRoot`; once while the HUD shows.
    PvpHudAudioController& CreateHudAudio(Transform& hudRoot);

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    void ShowPauseWindow();
    void Refresh();
    void OnKill(const IArenaPlayer& killer, const IArenaPlayer& victim, bool headshot);
    void OnConnectionError(const ConnectionErrorInfo& info);

    Ref<ui::WindowFactory> _windowRepository;
    /// The running arena level and the windows of its scene, taken at the start.
    Ref<ArenaLevelController> _match;
    Ref<level::HUD> _hud;
    Ref<ArenaHudPanel> _panel;
    Ref<level::MultiplayerPauseScreen> _pauseWindow;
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
