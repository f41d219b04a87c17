#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class Image;
class Label;
class Slider;
class Material;
class Texture;
}  // namespace karvex

namespace karvex::mods {
class ModHudUIList;
}

namespace karvex::level {

class GoalUIFeedback;
class HUDClip;
class KillBar;
class HUDMessages;
class HUDWarnings;
class LevelController;
class OlympicLights;
class ZoomInputListener;

/// What the player sees and touches while sniping. It turns presses into events and keeps the zoom value.
class HUD : public ui::WindowView {
public:
    Signal<> FiredUp;
    Signal<> FiredDown;
    Signal<> Focused;
    Signal<> Paused;
    Signal<> Recalibrate;
    /// The player has moved the zoom.
    Signal<> ZoomChanged;
    Signal<> ReloadPressed;
    // With the id of the touch on the aim area.
    Signal<int> AimBegin;
    Signal<int> AimEnd;
    /// The fire control was let go when no shot may follow: the held breath that its press began must end.
    Signal<> FireCancelled;

    /// A caption pair of the HUD's information lines, as the HUD's window controller hands it over.
    struct HUDInformation {
        std::string Title;
        std::string Subtitle;

        bool operator==(const HUDInformation&) const = default;
    };

    void Describe(Fields& fields) override;

    const Ref<HUDMessages>& Messages() const { return _messages; }
    const Ref<HUDWarnings>& Warnings() const { return _warnings; }
    const Ref<HUDClip>& AmmoClip() const { return _ammoClip; }
    const Ref<HUDClip>& AmmoClipLeft() const { return _ammoClipLeft; }
    const Ref<Slider>& ZoomSlider() const { return _zoomSlider; }
    const Ref<level::ZoomInputListener>& ZoomInputListener() const { return _zoomInputListener; }
    /// The fire buttons of touch play, hidden while the player cannot shoot.
    const Ref<SceneObject>& ShootTouchButtonGroup() const { return _shootTouchButtonGroup; }
    const Ref<Image>& VIPHealth() const { return _VIPHealth; }
    const Ref<level::OlympicLights>& OlympicLights() const { return _olympicLights; }
    const Ref<GoalUIFeedback>& GoalFeedback() const { return _goalUiFeedback; }
    /// The score bar of tournament missions; hidden on others.
    const Ref<level::KillBar>& KillBar() const { return _killBar; }
    void ToggleKillBar(bool show);
    /// The equipped mods of tournament missions; hidden on others.
    const Ref<mods::ModHudUIList>& ModList() const { return _modList; }

    /// From 0, no zoom, to 1.
    float CurrentZoom() const { return _currentZoom; }
    /// The player's own step.
    void UpdateZoomDelta(float delta);
    /// The slider's own value, as the player set it on the slider: the slider's value-change handler in the template.
    void UpdateZoom(float value);
    void ChangeZoomValue(float value);
    void MoveZoomValue(float amount) { ChangeZoomValue(_currentZoom + amount); }

    /// The camera does not turn while this holds.
    bool BlockInput() const { return _blockAim; }
    void SetBlockInput(bool block);
    void SetBlockShoot(bool block);
    void SetBlockZoom(bool block);
    void SetBlockReload(bool block);
    void SetBlockAim(bool block);
    void SetBlockPause(bool block);
    void SetShootButtonEnabled(bool enabled) { SetBlockShoot(!enabled); }
    bool ShowZoomButton() const;
    void SetShowZoomButton(bool show);
    bool ShowRecalibrate() const;
    void SetShowRecalibrate(bool show);
    void SetShowBlood(bool show);

    void SetHudDefaults();
    /// Clears the screen of the controls for good: a later change of a block flag (a reload ending, a scene's script)
    /// would otherwise bring them back over the kill cam.
    void ShowKillCam();
    void SetClipSize(int clipSize);
    void SetAmmoInfo(int clipCount);
    /// `photo` is the material of the mission's photo, which keeps showing what that material shows.
    void ShowPhoto(const Ref<Material>& photo, bool isProtect);
    void ShowObjective(const std::string& targetDesc);
    void HideObjective();
    void SetTopCaptions(const std::string& title, const std::string& subtitle);
    void SetBottomCaptions(const std::string& title, const std::string& subtitle);
    void ToggleTopScreenInfo(bool show);
    void ToggleBottomScreenInfo(bool show);
    void ToggleVipHealthGroup(bool show);

    /// Asks for a pause, unless that is blocked.
    void OnPause();

    /// Shows and hides the controls by the block flags and the control scheme.
    void UpdateUI();
    void UpdateReloadButton();
    void UpdateZoomLevel(int zoomLevel);
    /// Made once for each level of zoom.
    const std::string& GetZoomLabel(int zoomLevel);
    /// Tinted when the level of zoom is beyond the weapon's own.
    void ColorizeZoomSliderBasedOnZoomLevel(int zoomLevel);
    /// The zoom keys and the wheel, once a frame.
    void HandleZoomInput();
    void OnAmmoChanged(int ammo);
    void OnStartReloading();
    void OnEndReloading();
    void OnHeadshot();

    // The handlers of the HUD's controls.
    void OnFireUp();
    void OnFireDown();
    void OnFocus() { Focused(); }
    void OnReloadPressed();
    void OnRecalibrate();
    void OnAimStart();
    void OnAimEnd();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnLateEnable() override;
    void OnWillDismiss() override;

    void FollowPlayer(LevelController& level);
    bool CanFire() const;

    Ref<HUDClip> _ammoClip;
    std::vector<Ref<SceneObject>> _secondaryHUDs;
    Ref<HUDClip> _ammoClipLeft;
    Ref<SceneObject> _shootButton;
    Ref<SceneObject> _shootTouchButtonGroup;
    Ref<SceneObject> _focusButton;
    Ref<SceneObject> _recalibrateButton;
    Ref<HUDMessages> _messages;
    Ref<SceneObject> _fade;
    Ref<SceneObject> _bloodyScreen;
    Ref<HUDWarnings> _warnings;
    Ref<Label> _screenInfo1Caption;
    Ref<Label> _screenInfo1Label;
    Ref<SceneObject> _screenInfo1Group;
    Ref<Label> _screenInfo2Caption;
    Ref<Label> _screenInfo2Label;
    Ref<SceneObject> _screenInfo2Group;
    std::vector<Ref<Label>> _zoomLabels;
    Ref<Image> _photo;
    /// The photo's material, once the mission has shown one. The image draws the material's picture rather than the
    /// material itself: the material is a scene renderer's, whose shader lights, fogs and shadows it as a world object
    /// and has none of a canvas image's inputs, so the canvas would draw it wrongly.
    Ref<Material> _photoMaterial;
    Ref<SceneObject> _photoGroup;
    Ref<Slider> _zoomSlider;
    Ref<level::ZoomInputListener> _zoomInputListener;
    Ref<SceneObject> _pauseButton;
    Ref<SceneObject> _reloadButton;
    /// The touch controls' layout. The engine has one kind of widget, so there is no second layout of another toolkit.
    Ref<SceneObject> _touchControlsGroup;
    Ref<SceneObject> _touchAim;
    Ref<SceneObject> _objectiveLabelGroup;
    Ref<Label> _objectiveLabel;
    Ref<level::KillBar> _killBar;
    Ref<Image> _VIPHealth;
    Ref<SceneObject> _VIPHealthGroup;
    Ref<SceneObject> _wantedTexture;
    Ref<SceneObject> _protectTexture;
    Ref<level::OlympicLights> _olympicLights;
    Ref<GoalUIFeedback> _goalUiFeedback;
    Ref<mods::ModHudUIList> _modList;
    /// The canvas image of the slider's "BG", found at creation.
    Ref<Image> _zoomSliderBackground;

    bool _blockPause = false;
    bool _canReload = false;
    bool _zoomEnabled = true;
    bool _blockAim = false;
    bool _blockShoot = false;
    bool _blockZoom = false;
    bool _blockReload = false;
    float _currentZoom = 0;
    /// The value at the last `ZoomChanged`.
    float _lastZoom = 0;
    float _maxZoom = 0;
    std::map<int, std::string> _zoomLabelsDictionary;
    /// A press of the fire control that has not been let go yet (see `OnFireUp`).
    bool _isFireHeld = false;
    /// Set by `ShowKillCam`, which clears the controls for good.
    bool _showsKillCam = false;
    /// The player's events are followed from the first show on (see `OnLateEnable`).
    bool _followsPlayer = false;
};

}  // namespace karvex::level
