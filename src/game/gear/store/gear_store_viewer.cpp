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
#include "game/gear/geared_character_views.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/gear/store/gear_view.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearStoreViewer);

namespace {

constexpr int DepthBits = 24;
constexpr int Samples = 4;

ui::ScreenViewPresenter& Presenter(const Component& view) {
    return *view.GetComponentInParent<ui::ScreenViewPresenter>(true);
}

}  // namespace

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
    // The stage's picture is drawn before the screen's other windows, as the stage stands behind the menus.
    GetTransform().SetAsFirstSibling();
}

void GearStoreViewer::OnEnable() {
    WindowView::OnEnable();
    _gearView = &GearView::OfScene();
    _gearView->GetSceneObject().SetActive(true);
    _touchArea->SetDispatchTarget(_gearView->GetComponentInChildren<CharacterTurnTable>(true));
    // Each handler is taken off first, so that enabling twice never subscribes it twice; the character's handler too,
    // since a second subscription would rebuild the figure twice on every change.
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
