#include "game/level/hud/hud.h"

#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/material.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/compliance/blood_disabler.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/goal_ui_feedback.h"
#include "game/level/hud/hud_controls.h"
#include "game/level/hud/hud_messages.h"
#include "game/level/hud/hud_warnings.h"
#include "game/level/hud/kill_bar.h"
#include "game/level/scripting/skeet.h"
#include "game/mods/level/mod_hud_list.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/player/input_utils.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::level {
namespace {

namespace InputUtils = shooting::InputUtils;
using core::SetActive;

constexpr Color BeyondMaxZoomTint{0.3F, 0.5F, 1, 1};
constexpr float ZoomPerWheelNotch = 0.15F;

int ClipSizeInUse() {
    const Ref<LevelController> level = LevelController::Instance();
    return level && level->PlayerWeapon() ? level->PlayerWeapon()->UpgradedParams().ClipSize() : 0;
}

}  // namespace

KARVEX_COMPONENT(HUD);

void HUD::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_ammoClip", _ammoClip);
    fields("_secondaryHUDs", _secondaryHUDs);
    fields.Required("_ammoClipLeft", _ammoClipLeft);
    fields.Required("_shootButton", _shootButton);
    fields.Required("shootTouchButtonGroup", _shootTouchButtonGroup);
    fields("_focusButton", _focusButton);
    fields.Required("_recalibrateButton", _recalibrateButton);
    fields.Required("_messages", _messages);
    fields("_fade", _fade);
    fields.Required("_bloodyScreen", _bloodyScreen);
    fields.Required("_warnings", _warnings);
    fields.Required("_screenInfo1Caption", _screenInfo1Caption);
    fields.Required("_screenInfo1Label", _screenInfo1Label);
    fields.Required("_screenInfo1Group", _screenInfo1Group);
    fields("_screenInfo2Caption", _screenInfo2Caption);
    fields("_screenInfo2Label", _screenInfo2Label);
    fields("_screenInfo2Group", _screenInfo2Group);
    fields("_zoomLabels", _zoomLabels);
    fields.Required("_photo", _photo);
    fields.Required("_photoGroup", _photoGroup);
    fields.Required("_zoomSlider", _zoomSlider);
    fields.Required("_zoomInputListener", _zoomInputListener);
    fields.Required("_pauseButton", _pauseButton);
    fields.Required("_reloadButton", _reloadButton);
    fields.Required("_touchControlsGroup", _touchControlsGroup);
    fields.Required("_touchAim", _touchAim);
    fields.Required("_objectiveLabelGroup", _objectiveLabelGroup);
    fields.Required("_objectiveLabel", _objectiveLabel);
    fields.Required("_killBar", _killBar);
    fields.Required("_VIPHealth", _VIPHealth);
    fields.Required("_VIPHealthGroup", _VIPHealthGroup);
    fields("_wantedTexture", _wantedTexture);
    fields("_protectTexture", _protectTexture);
    fields("_olympicLights", _olympicLights);
    fields("_goalUiFeedback", _goalUiFeedback);
    fields("_modList", _modList);

    fields.Method("OnFireDown", &HUD::OnFireDown);
    fields.Method("OnFireUp", &HUD::OnFireUp);
    fields.Method("OnFocus", &HUD::OnFocus);
    fields.Method("OnPause", &HUD::OnPause);
    fields.Method("OnRecalibrate", &HUD::OnRecalibrate);
    fields.Method("OnReloadPressed", &HUD::OnReloadPressed);
    fields.Method("OnAimStart", &HUD::OnAimStart);
    fields.Method("OnAimEnd", &HUD::OnAimEnd);
    fields.Method("UpdateZoom", &HUD::UpdateZoom);
}

// Showing and hiding

void HUD::OnCreate() {
    WindowView::OnCreate();
    // The tinted background is the "BG" of the slider's track.
    const Ref<Transform> background = _zoomSlider->GetTransform().FindDescendant("BG");
    _zoomSliderBackground = background ? background->GetComponent<Image>() : nullptr;
}

void HUD::OnEnable() {
    WindowView::OnEnable();
    UpdateUI();
}

void HUD::OnLateEnable() {
    // A HUD shown with no mission running (the interface's scene opened on its own) has no level to follow.
    const Ref<LevelController> level = LevelController::Instance();
    if (!level) return;
    // Connected at the first show only: a HUD shown again after the pause screen would otherwise hold each handler
    // once more for every show, and celebrate each headshot, or warn of each unzoomed pull, as many times over.
    if (level->Player()) {
        if (!std::exchange(_followsPlayer, true)) FollowPlayer(*level);
        _maxZoom = level->PlayerWeapon()->UpgradedParams().MaxZoom();
    }
    for (const Ref<SceneObject>& part : _secondaryHUDs) SetActive(part, true);
    // The drag area moves the zoom only while the HUD is up; each dismissal undoes this connection.
    _zoomInputListener->OnMove.Subscribe(this, &HUD::UpdateZoomDelta);
}

void HUD::OnWillDismiss() {
    WindowView::OnWillDismiss();
    for (const Ref<SceneObject>& part : _secondaryHUDs) SetActive(part, false);
    if (std::exchange(_isFireHeld, false)) FireCancelled();
    _zoomInputListener->OnMove.Unsubscribe(this, &HUD::UpdateZoomDelta);
}

// These connections end by themselves when the HUD is destroyed, as every subscription ends with its owner, so the
// HUD has no step of its own at its destruction.
void HUD::FollowPlayer(LevelController& level) {
    shooting::CharacterShooter& player = *level.Player();
    player.CameraMovement()->OnZoomToggle.Subscribe(this, &HUD::UpdateZoomLevel);
    player.CameraMovement()->OnChangeZoomValue.Subscribe(this, &HUD::ChangeZoomValue);
    player.CurrentAmmoChanged.Subscribe(this, &HUD::OnAmmoChanged);
    player.StartReloading.Subscribe(this, &HUD::OnStartReloading);
    player.EndReloading.Subscribe(this, &HUD::OnEndReloading);
    // A pull of the trigger that the unzoomed view refuses says why on the panel, as a silent rifle reads as broken.
    player.ShotRefusedUnzoomed.Subscribe(_messages.Get(), &HUDMessages::ShowZoomToFireWarning);
    level.HeadshotScored.Subscribe(this, &HUD::OnHeadshot);
}

void HUD::SetHudDefaults() {
    HideObjective();
    UpdateZoomLevel(1);
    for (const Ref<SceneObject>& part : {_reloadButton, _fade, _focusButton, _photoGroup}) SetActive(part, false);
    UpdateUI();
    ToggleTopScreenInfo(false);
    ToggleBottomScreenInfo(false);
    _messages->HideReloadingWarning();
    // The zoom-to-fire warning is the panel's other warning, and starts hidden as the reloading one does.
    _messages->HideZoomToFireWarning();
    ToggleKillBar(false);
    ToggleVipHealthGroup(false);
    SetActive(_modList, false);
}

void HUD::ShowKillCam() {
    _showsKillCam = true;
    for (const Ref<SceneObject>& part : {_focusButton, _photoGroup, _objectiveLabelGroup, _pauseButton}) {
        SetActive(part, false);
    }
    SetActive(_messages, false);
    UpdateUI();
}

void HUD::UpdateUI() {
    // Without the application (a level scene opened by itself) the HUD shows the phone's touch layout.
    const bool usesTouch = !App::IsValid() || App::UseTouchControl();
    SetActive(_zoomSlider, _zoomEnabled && !_blockZoom && !_showsKillCam);
    SetActive(_touchControlsGroup, usesTouch);
    SetActive(_shootButton, !usesTouch && CanFire());
    SetActive(_ammoClip, !usesTouch && CanFire());
    SetActive(_shootTouchButtonGroup, CanFire());
    SetActive(_touchAim, !_blockAim);
    UpdateReloadButton();
}

void HUD::SetBlockInput(bool block) {
    _blockShoot = _blockZoom = _blockAim = block;
    UpdateUI();
    if (_photoGroup && _photoMaterial) _photoGroup->SetActive(!block);
}

void HUD::SetBlockShoot(bool block) {
    _blockShoot = block;
    UpdateUI();
}

void HUD::SetBlockZoom(bool block) {
    _blockZoom = block;
    UpdateUI();
}

void HUD::SetBlockReload(bool block) {
    _blockReload = block;
    UpdateUI();
}

void HUD::SetBlockAim(bool block) {
    _blockAim = block;
    UpdateUI();
}

void HUD::SetBlockPause(bool block) {
    _blockPause = block;
    _pauseButton->SetActive(!block);
}

bool HUD::ShowZoomButton() const {
    return _zoomSlider->GetSceneObject().ActiveSelf();
}

void HUD::SetShowZoomButton(bool show) {
    _zoomEnabled = show;
    UpdateUI();
}

bool HUD::ShowRecalibrate() const {
    return _recalibrateButton->ActiveSelf();
}

void HUD::SetShowRecalibrate(bool show) {
    _recalibrateButton->SetActive(show);
}

void HUD::SetShowBlood(bool show) {
    _bloodyScreen->SetActive(show && !App::BloodDisabler().ShouldDisable());
}

// What the mission tells the player

void HUD::ShowPhoto(const Ref<Material>& photo, bool isProtect) {
    _photoGroup->SetActive(true);
    _photoMaterial = photo;
    _photo->SetTexture(photo ? photo->MainTexture() : Ref<Texture>());
    const bool showsFrame = !core::RuntimeInfo::IsChineseCompliant();
    SetActive(_wantedTexture, showsFrame && !isProtect);
    SetActive(_protectTexture, showsFrame && isProtect);
}

void HUD::ShowObjective(const std::string& targetDesc) {
    _objectiveLabelGroup->SetActive(true);
    // The label reads the "[rrggbb]", "[b]" and "[i]" markup of the mission texts itself, so the text needs no turning
    // into the tags of the other kind of label.
    _objectiveLabel->SetText(targetDesc);
}

void HUD::HideObjective() {
    _objectiveLabelGroup->SetActive(false);
}

void HUD::SetTopCaptions(const std::string& title, const std::string& subtitle) {
    ToggleTopScreenInfo(true);
    _screenInfo1Caption->SetText(title);
    _screenInfo1Label->SetText(subtitle);
}

void HUD::SetBottomCaptions(const std::string& title, const std::string& subtitle) {
    // A HUD may be laid out without the bottom line.
    if (!_screenInfo2Caption || !_screenInfo2Label) return;
    ToggleBottomScreenInfo(true);
    _screenInfo2Caption->SetText(title);
    _screenInfo2Label->SetText(subtitle);
}

void HUD::ToggleTopScreenInfo(bool show) {
    _screenInfo1Group->SetActive(show);
}

void HUD::ToggleBottomScreenInfo(bool show) {
    SetActive(_screenInfo2Group, show);
}

void HUD::ToggleKillBar(bool show) {
    _killBar->GetSceneObject().SetActive(show);
    // The warnings share the top of the screen with the score bar: they come under it rather than over it, and low
    // enough to clear the scope's distance readout, which stands just under the bar once the scope is up.
    constexpr float WarningsGap = 72;
    const Ref<RectTransform> bar = _killBar->GetComponent<RectTransform>();
    const Ref<RectTransform> warnings = _warnings ? _warnings->GetComponent<RectTransform>() : Ref<RectTransform>();
    if (bar && warnings) warnings->SetShift({0, show ? -(bar->Size().y + WarningsGap) : 0});
}

void HUD::ToggleVipHealthGroup(bool show) {
    _VIPHealthGroup->SetActive(show);
}

// Ammunition

void HUD::SetClipSize(int clipSize) {
    _ammoClip->SetClipSize(clipSize);
    _ammoClipLeft->SetClipSize(clipSize);
}

void HUD::SetAmmoInfo(int clipCount) {
    _ammoClip->SetAmmoInfo(clipCount);
    _ammoClipLeft->SetAmmoInfo(clipCount);
}

// The shooter carries the level's weapon in use, so its clip size is the one the button compares with.
void HUD::OnAmmoChanged(int ammo) {
    UpdateReloadButton();
    _canReload = ammo != ClipSizeInUse();
}

// Shown for a partly used clip only: a full one needs no reload, and an empty one reloads by itself.
void HUD::UpdateReloadButton() {
    const Ref<LevelController> level = LevelController::Instance();
    const int clip = ClipSizeInUse();
    const int ammo = level && level->Player() ? level->Player()->CurrentAmmo() : 1;
    _reloadButton->SetActive(ammo != clip && ammo != 0 && !_blockReload && !_showsKillCam);
}

void HUD::OnReloadPressed() {
    if (!_canReload) return;
    _reloadButton->SetActive(false);
    ReloadPressed();
}

// Zoom

void HUD::ChangeZoomValue(float value) {
    _currentZoom = Clamp01(value);
    _zoomSlider->SetValueWithoutNotify(_currentZoom);
}

void HUD::UpdateZoomDelta(float delta) {
    MoveZoomValue(delta);
    if (std::exchange(_lastZoom, _currentZoom) != _currentZoom) ZoomChanged();
    UpdateUI();
}

void HUD::UpdateZoom(float value) {
    _currentZoom = value;
    if (std::exchange(_lastZoom, value) != value) ZoomChanged();
    UpdateUI();
}

void HUD::OnHeadshot() {
    _messages->ShowHeadshotCelebration();
}

void HUD::OnStartReloading() {
    _messages->ShowReloadingWarning();
}

void HUD::OnEndReloading() {
    _messages->HideReloadingWarning();
}

void HUD::UpdateZoomLevel(int zoomLevel) {
    // The warning asks the player to zoom in, so it goes as soon as the scope magnifies.
    if (zoomLevel > 1) _messages->HideZoomToFireWarning();
    for (const Ref<Label>& label : _zoomLabels) {
        label->SetText(GetZoomLabel(zoomLevel));
        ColorizeZoomSliderBasedOnZoomLevel(zoomLevel);
    }
}

const std::string& HUD::GetZoomLabel(int zoomLevel) {
    auto [label, isNew] = _zoomLabelsDictionary.try_emplace(zoomLevel);
    if (isNew) label->second = localization::Localization::Format("MaxZoomFormat", zoomLevel);
    return label->second;
}

void HUD::ColorizeZoomSliderBasedOnZoomLevel(int zoomLevel) {
    // Without a weapon's zoom (no player yet) nothing is beyond it.
    const bool isBeyondMax = _maxZoom > 0 && _maxZoom < static_cast<float>(zoomLevel);
    if (_zoomSliderBackground) _zoomSliderBackground->SetColor(isBeyondMax ? BeyondMaxZoomTint : Color::White);
}

// Keys and the wheel move the zoom as a drag does, and so raise `ZoomChanged` too: the lessons that wait for the first
// move of the zoom would otherwise never begin for a player on a keyboard. While the slider is hidden (a lesson keeps
// the zoom for later, or the kill cam is on) they leave the zoom alone, as the slider itself cannot be moved then.
void HUD::HandleZoomInput() {
    if (!ShowZoomButton()) return;
    if (InputUtils::Zoom::IsZoomingIn()) {
        UpdateZoomDelta(InputUtils::Zoom::ScaleStep);
    } else if (InputUtils::Zoom::IsZoomingOut()) {
        UpdateZoomDelta(-InputUtils::Zoom::ScaleStep);
    } else if (Input::Scroll() != 0) {
        UpdateZoomDelta(Input::Scroll() * ZoomPerWheelNotch);
    }
}

// The controls

void HUD::OnUpdate() {
    // Once its dismissal has begun (the pause or an end screen coming up), the keys belong to the next screen: a fire
    // key let go then must not fire after the HUD has already cancelled the press.
    if (!IsShowing()) return;
    if (InputUtils::Trigger::IsFireUp()) OnFireUp();
    if (InputUtils::Trigger::IsFireDown()) OnFireDown();
    if (_reloadButton->ActiveInHierarchy() && InputUtils::Trigger::IsReloading()) ReloadPressed();
    if (Input::KeyDown(Key::F)) Focused();
    HandleZoomInput();
}

// The fire key reaches the same handlers as the button, so these also keep it from firing while the button is hidden.
// A release that cannot fire, or that follows no press, is reported as `FireCancelled`, so that a held breath ends.
bool HUD::CanFire() const {
    return !_blockShoot && !_showsKillCam;
}

void HUD::OnFireDown() {
    if (!CanFire()) return;
    _isFireHeld = true;
    FiredDown();
}

void HUD::OnFireUp() {
    if (!std::exchange(_isFireHeld, false)) return;
    if (CanFire() && LevelController::IsInState(LevelController::LevelState::Sniping)) {
        FiredUp();
    } else {
        FireCancelled();
    }
}

void HUD::OnPause() {
    const Ref<LevelController> level = LevelController::Instance();
    // Once the mission is won or lost, its end screens follow, and a pause in between would stand over them.
    const bool isDecided = level && level->MissionResult() != LevelController::MissionResultState::None;
    if (!_blockPause && !isDecided) Paused();
}

void HUD::OnRecalibrate() {
    Recalibrate();
    SetShowRecalibrate(false);
}

void HUD::OnAimStart() {
    AimBegin(Pointer::Current().touchId);
}

void HUD::OnAimEnd() {
    AimEnd(Pointer::Current().touchId);
}

}  // namespace karvex::level
