#pragma once

#include <string>

#include "framework/ui/screens/ui_control.h"
#include "framework/ui/windows/window_view.h"
#include "game/level/screens/level_screen.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::level {

/// A screen that shows a mission's briefing.
class IBriefingSetter {
public:
    virtual ~IBriefingSetter() = default;
    virtual void SetBriefing(const std::string& title, const std::string& shortDescription,
                             const std::string& briefing) = 0;
};

/// A screen from which the player starts a mission.
class IMissionStarter {
public:
    virtual ~IMissionStarter() = default;
    /// Raised when the player starts it.
    virtual Signal<>& StartMission() = 0;
};

/// Tells the player what the mission is. The game's first mission starts without waiting for its button.
class Briefing : public ui::WindowView {
public:
    /// The markup that greys a full briefing.
    static constexpr const char* Grey = "[9f9f9f]";

    Signal<> StartMission;

    void Describe(Fields& fields) override;

    void SetInfo(const std::string& title, const std::string& briefShort, const std::string& briefing);
    void SetStartButtonEnabled(bool enabled);
    void SetStartButtonVisible(bool visible);
    void SetLoadingInfo(bool show, const std::string& info);
    /// The game is played here with a mouse and keys rather than by touch, so the briefing tells the keys, and names
    /// only the controls the mission offers: a mission without zoom or reload leaves out their keys.
    void SetControls(bool zoomAndReload);
    void OnStartMission() { StartMission(); }

private:
    void OnStart() override;

    Ref<Label> _title;
    Ref<Label> _briefShort;
    Ref<Label> _briefing;
    Ref<Button> _startButton;
    Ref<SceneObject> _loadingIndicator;
    Ref<Label> _labelLoadingInfo;
    Ref<Label> _controls;
    std::string _controlsKey;
    std::string _controlsWithoutZoomKey;
};

/// The screen before a mission. The back key starts the mission too. The side-bar base holds the presenter, the
/// in-game top bar without its back button and the fade window (its `fadeBg`), and fades with each present and dismiss,
/// as every screen of a mission beside the HUD does.
class BriefingScreenViewController : public SideBarScreenViewController,
                                     public IBriefingSetter,
                                     public IMissionStarter,
                                     public ui::IBackButtonController {
public:
    explicit BriefingScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    void SetBriefing(const std::string& title, const std::string& shortDescription,
                     const std::string& briefing) override;
    Signal<>& StartMission() override { return _startMission; }
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override { _briefingView->OnStartMission(); }
    /// Shows the HUD, and then tells that the mission starts.
    void OnStartMission();

private:
    Signal<> _startMission;
    Ref<Briefing> _briefingView;
};

}  // namespace karvex::level
