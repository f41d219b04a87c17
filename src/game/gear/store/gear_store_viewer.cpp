#include "game/gear/store/gear_store_viewer.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/gear/store/gear_view.h"

namespace karvex::gear {

KARVEX_COMPONENT(CharacterTurnTable);
KARVEX_COMPONENT(GearRenderSettings);
KARVEX_COMPONENT(GenderSelectionView);
KARVEX_COMPONENT(GearStoreViewer);

namespace {

constexpr int DepthBits = 24;
constexpr int Samples = 4;
constexpr float AngleTolerance = 0.0001F;

ui::ScreenViewPresenter& Presenter(const Component& view) {
    return *view.GetComponentInParent<ui::ScreenViewPresenter>(true);
}

float Normalised(float degrees) {
    const float angle = std::fmod(degrees, 360.0F);
    return angle < 0 ? angle + 360 : angle;
}

}  // namespace

void CharacterTurnTable::Describe(Fields& fields) {
    fields("_startingAngle", _startingAngle);
    fields("_startRotationSpeed", _startRotationSpeed);
    fields("_sensivity", _sensivity);
    fields("_acceleration", _acceleration);
    fields("_maxRotation", _maxRotation);
    fields("_friction", _friction);
    fields("_resetTime", _resetTime);
    fields("_snapSpeedThreshold", _snapSpeedThreshold);
    fields("_snapTime", _snapTime);
    fields("_lock", _lock);
    fields("_fixedAngle", _fixedAngle);
}

void CharacterTurnTable::OnStart() {
    _rotationSpeed = _startRotationSpeed;
    ResetRotation();
}

void CharacterTurnTable::ResetRotation() {
    // A spring back still running would turn the model away from the angle it has just been given.
    _snapBack.Stop();
    GetTransform().SetLocalEulerAngles({0, _startingAngle, 0});
}

float CharacterTurnTable::CurrentAngle() const {
    return Normalised(GetTransform().LocalEulerAngles().y);
}

void CharacterTurnTable::OnPress(bool pressed) {
    // The press comes from the touch area behind the screen's widgets, which the widget toolkit reaches only where no
    // widget lies over it, so no canvas test is needed here. A drag stops a spring back, which would otherwise turn the
    // model against the finger until it ended.
    _hasFocus = pressed;
    _lastTouch = Input::Cursor();
    if (pressed) _snapBack.Stop();
}

void CharacterTurnTable::OnUpdate() {
    const float seconds = Time::DeltaTime();
    if (_lock) {
        GetTransform().SetLocalEulerAngles(
            {0, LerpAngle(CurrentAngle(), _fixedAngle.value_or(-90), _resetTime * seconds), 0});
        return;
    }
    if (_hasFocus) {
        const Vector2 touch = Input::Cursor();
        // A window with no height yet (while it is made, or with no display) gives no speed, not a division by 0.
        const float wanted = -(touch.x - _lastTouch.x) * _sensivity / static_cast<float>(std::max(Screen::Height(), 1));
        _rotationSpeed =
            Lerp(_rotationSpeed, Clamp(wanted, -_maxRotation, _maxRotation), Clamp01(_acceleration * seconds));
        _lastTouch = touch;
    } else if (!_snapBack.IsRunning()) {
        if (std::abs(_rotationSpeed) > _snapSpeedThreshold) {
            _rotationSpeed -= _rotationSpeed * _friction * seconds;
        } else if (std::abs(CurrentAngle() - Normalised(_startingAngle)) > AngleTolerance) {
            // The yaw is read from 0 to 360, so the resting angle is compared in the same range: a resting angle
            // written as -90 would otherwise never count as reached, and the figure would spring back for ever.
            _snapBack.Stop();
            _snapBack = StartRoutine(SnapBack());
        }
    }
    GetTransform().SetLocalEulerAngles({0, CurrentAngle() + _rotationSpeed * seconds, 0});
}

Routine CharacterTurnTable::SnapBack() {
    _rotationSpeed = 0;
    const float from = CurrentAngle();
    float elapsed = 0;
    float progress = 0;
    // It ends on the first frame that begins with the turn complete.
    while (progress < 1) {
        // A spring back of no length is at its angle at once, rather than dividing by 0.
        progress = _snapTime > 0 ? Clamp01(elapsed / _snapTime) : 1;
        GetTransform().SetLocalEulerAngles({0, LerpAngle(from, _startingAngle, progress), 0});
        elapsed += Time::DeltaTime();
        co_await NextFrame();
    }
}

void GearRenderSettings::OnCreate() {
    const RenderSettings& current = RenderSettings::Current();
    _defaultAmbientColor = current.ambientLight;
    _defaultAmbientMode = current.ambientMode;
    _defaultFog = current.fog;
    _defaultFogMode = current.fogMode;
    _defaultFogColor = current.fogColor;
    _defaultFogDensity = current.fogDensity;
    _defaultFogStartDistance = current.fogStart;
    _defaultFogEndDistance = current.fogEnd;
    RenderSettingsAdditive::OnCreate();
}

void GearRenderSettings::OnEnable() {
    ApplySettings();
    RenderSettingsAdditive::OnEnable();
}

void GearRenderSettings::OnDisable() {
    RenderSettingsAdditive::OnDisable();
    ResetSettings();
}

void GearRenderSettings::ResetSettings() {
    RenderSettings& current = RenderSettings::Current();
    current.ambientLight = _defaultAmbientColor;
    current.ambientMode = _defaultAmbientMode;
    current.fog = _defaultFog;
    current.fogMode = _defaultFogMode;
    current.fogColor = _defaultFogColor;
    current.fogDensity = _defaultFogDensity;
    current.fogStart = _defaultFogStartDistance;
    current.fogEnd = _defaultFogEndDistance;
}

void GenderSelectionView::Describe(Fields& fields) {
    fields.Required("button", _button);
    fields("selectedMark", _selectedMark);
    fields("character", _character);
}

void GenderSelectionView::OnStart() {
    _button->Clicked.Subscribe(this, &GenderSelectionView::OnClick);
}

void GenderSelectionView::OnEnable() {
    Refresh();
    if (App::IsValid()) App::GearManager().CharacterChanged.Subscribe(this, &GenderSelectionView::Refresh);
}

void GenderSelectionView::OnClick() {
    App::GearManager().SetCurrentPvpCharacter(_character);
}

void GenderSelectionView::Refresh() {
    if (_selectedMark && App::IsValid())
        _selectedMark->SetActive(App::GearManager().CurrentPvpCharacter() == _character);
}

void GearStoreViewer::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_picture", _picture);
    fields.Required("_touchArea", _touchArea);
}

GearView& GearStoreViewer::Stage() const {
    return _gearView ? *_gearView : GearView::OfScene();
}

void GearStoreViewer::OnWillShow() {
    WindowView::OnWillShow();
    GetTransform().SetAsFirstSibling();
}

void GearStoreViewer::OnEnable() {
    WindowView::OnEnable();
    _gearView = &GearView::OfScene();
    _gearView->GetSceneObject().SetActive(true);
    _touchArea->SetDispatchTarget(_gearView->GetComponentInChildren<CharacterTurnTable>(true));
    // Each handler is taken off first, so that enabling twice never subscribes it twice.
    if (const Ref<GearStoreEquipScreen> equip = Presenter(*this).WindowFactory().Get<GearStoreEquipScreen>()) {
        equip->SelectedGearItemUiChanged.UnsubscribeAll(this);
        equip->SelectedGearItemUiChanged.Subscribe(this, &GearStoreViewer::OnSelectedGearItemUiChanged);
    }
    GearManager& gears = App::GearManager();
    gears.EquippedGearChanged.UnsubscribeAll(this);
    gears.EquippedGearChanged.Subscribe(this, &GearStoreViewer::OnEquippedGearChanged);
    gears.CharacterChanged.UnsubscribeAll(this);
    gears.CharacterChanged.Subscribe(this, &GearStoreViewer::UpdateCharacterType);
}

void GearStoreViewer::OnDisable() {
    WindowView::OnDisable();
    if (!App::IsValid()) return;
    App::GearManager().CharacterChanged.UnsubscribeAll(this);
    App::GearManager().EquippedGearChanged.UnsubscribeAll(this);
    if (const Ref<GearStoreEquipScreen> equip = Presenter(*this).WindowFactory().FindPreloaded<GearStoreEquipScreen>())
        equip->SelectedGearItemUiChanged.UnsubscribeAll(this);
    // The stage is left to the screen that comes next; it shows nothing once it is out of sight.
    if (_gearView) _gearView->GetSceneObject().SetActive(false);
}

void GearStoreViewer::OnDestroy() {
    Destroy(_texture);
}

void GearStoreViewer::OnLateUpdate() {
    if (!_gearView) return;
    const Rect area = _picture->GetComponent<RectTransform>()->ScreenRect();
    const int width = std::max(RoundToInt(area.width), 1);
    const int height = std::max(RoundToInt(area.height), 1);
    if (_texture && _texture->Width() == width && _texture->Height() == height) return;
    Destroy(_texture);
    _texture = CreateAsset<RenderTexture>(width, height, DepthBits, TextureFormat::Rgba, Samples);
    _picture->SetTexture(_texture);
    _gearView->SetTargetTexture(_texture);
}

void GearStoreViewer::UpdateCharacterType() {
    GearView& stage = Stage();
    // The main window asks for the character before this window is first shown; a stage not yet woken has built no
    // figure to change.
    stage.GetSceneObject().SetActive(true);
    const GearManager& gears = App::GearManager();
    stage.SetCharacterType(gears.CurrentPvpCharacter());
    for (const auto& [slot, gear] : gears.EquippedGear()) stage.ResetEquippedSlot(slot);
}

void GearStoreViewer::UpdateGearView(GearSlot slot, const Ref<GearData>& equippedGear, bool mustGlow) {
    GearView& stage = Stage();
    stage.ResetEquippedSlot(slot);
    if (mustGlow && equippedGear) stage.GlowGearSlot(slot);
}

void GearStoreViewer::OnEquippedGearChanged(GearSlot gearSlot, Ref<GearData> gearData) {
    UpdateGearView(gearSlot, gearData, static_cast<bool>(gearData));
}

void GearStoreViewer::OnSelectedGearItemUiChanged(GearItemUi& gearItemUi) {
    Stage().PreviewGear(gearItemUi.Data());
}

}  // namespace karvex::gear
