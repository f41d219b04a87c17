/*
 * Places a halo over each part of the shown weapon and fills it with what that part's material
 * gives. Data comes from `RaritiesHalosViewController::Show`, which takes the difference between
 * the weapon's two parameter sets, turns it into texts and rarities per part, and hands them to
 * `RaritiesHalosView`. Positions take a separate path: in each late update the view asks
 * `IPartPosition` for world points, projects them through `WorldToScreenSpaceTransformer` and
 * moves the halos. That path rests until `RaritiesHalosView::Setup` has been called, and the two
 * share only the halo views. A press on a halo that has a material opens its info panel and the
 * line to it.
 */
#include "game/weapons/materials/rarity_halos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/format.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "game/app/app_state.h"
#include "game/weapons/materials/weapon_parameters_panel.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/rifle_view.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::weapons {

KARVEX_COMPONENT(RarityParametersInfoView);
KARVEX_COMPONENT(RarityHaloView);
KARVEX_COMPONENT(RaritiesHalosView);

using localization::Localization;

namespace {

/// A bonus this large is a reload time of none, which reads as the largest float.
constexpr float LargestBonus = 9999999;

}  // namespace

// The switch has no default, so a compiler can warn when a part is added without its parameter.
// `Level` is only the answer for a value outside the enum.
Param LocalMaterialsModifiedParamSelector::GetSelectedParam(MaterialPart materialPart) const {
    switch (materialPart) {
        case MaterialPart::Ammo: return Param::Damage;
        case MaterialPart::Muzzle: return Param::FireRate;
        case MaterialPart::BodyGrip: return Param::ReloadTime;
        case MaterialPart::Scope: return Param::MaxZoom;
        case MaterialPart::Magazine: return Param::ClipSize;
    }
    return Param::Level;
}

// A parameter missing from the set counts as 0, which `BuildRaritiesHalosViewData` then shows as a
// bonus of +0.
float LocalMaterialsModifiedParamSelector::Select(const Params& modifiedParams, MaterialPart materialPart) const {
    return modifiedParams.GetParamValue(GetSelectedParam(materialPart)).value_or(0.0F);
}

RifleViewPartsPosition::RifleViewPartsPosition(RifleView& rifleView) : _rifleView(&rifleView) {}

// The mean is taken over anchors, not over slots, so a slot with more anchors pulls harder. One
// slot with an anchor at x = 0 and another with two at x = 3 give 6 / 3 = 2, not 1.5. Without a
// live anchor the result is zero, which also avoids dividing by 0.
Vector3 RifleViewPartsPosition::CalculateMeanPosition(const std::vector<std::vector<Ref<Transform>>>& collections) {
    Vector3 sum;
    int count = 0;
    for (const std::vector<Ref<Transform>>& collection : collections) {
        sum = AggregatePositionsToSum(sum, collection);
        // Counts by the same test that `AggregatePositionsToSum` uses. Counting anchors that have
        // gone would drag the mean towards the world's origin.
        count += static_cast<int>(
            std::ranges::count_if(collection, [](const Ref<Transform>& anchor) { return static_cast<bool>(anchor); }));
    }
    return count == 0 ? Vector3{} : sum / static_cast<float>(count);
}

Vector3 RifleViewPartsPosition::AggregatePositionsToSum(Vector3 sum, const std::vector<Ref<Transform>>& collection) {
    // An anchor that has gone with its part adds nothing.
    for (const Ref<Transform>& anchor : collection) {
        if (anchor) sum = sum + anchor->Position();
    }
    return sum;
}

Vector3 RifleViewPartsPosition::Mean(std::initializer_list<WeaponSlotType> slots) const {
    // While the rifle's model is still loading (or the viewer has gone with its scene) the parts have no place.
    const Ref<WeaponStore> model = _rifleView ? _rifleView->StoreWeapon() : nullptr;
    if (!model) return {};
    std::vector<std::vector<Ref<Transform>>> collections;
    // The slots are read from the model on each call, so a part changed on the rifle is followed
    // without telling this class.
    for (const WeaponSlotType slot : slots) collections.push_back(model->GetSlots(slot));
    return CalculateMeanPosition(collections);
}

Vector3 RifleViewPartsPosition::GetMuzzle() const {
    return Mean({WeaponSlotType::Muzzle});
}

Vector3 RifleViewPartsPosition::GetAmmo() const {
    return Mean({WeaponSlotType::Ammo});
}

// Body and grip are placed by the parts around them: the mean of the scope's, muzzle's and clip's
// anchors taken together.
Vector3 RifleViewPartsPosition::GetBodyGrip() const {
    return Mean({WeaponSlotType::Scope, WeaponSlotType::Muzzle, WeaponSlotType::Clip});
}

Vector3 RifleViewPartsPosition::GetScope() const {
    return Mean({WeaponSlotType::Scope});
}

Vector3 RifleViewPartsPosition::GetMagazine() const {
    return Mean({WeaponSlotType::Clip});
}

WorldToScreenSpaceTransformer::WorldToScreenSpaceTransformer(Ref<RectTransform> canvas, Ref<Camera> camera,
                                                             Ref<RectTransform> picture)
    : _canvas(std::move(canvas)), _camera(std::move(camera)), _picture(std::move(picture)) {}

// Viewport coordinates run from 0 to 1 across the camera's picture, with 0.5 in the middle, while
// the result is measured from the canvas's centre. On a canvas 1000 wide with no separate picture,
// a viewport x of 0.75 gives (0.75 - 0.5) * 1000 = 250.
Vector2 WorldToScreenSpaceTransformer::ToScreenPosition(Vector3 world) const {
    // The viewer's camera and the canvas go with their scene, which may unload before the halos' last frame.
    if (!_camera || !_canvas) return {};
    const Vector3 viewport = _camera->WorldToViewportPoint(world);
    if (!_picture) {
        const Vector2 size = _canvas->LocalRect().Size();
        return {(viewport.x - 0.5F) * size.x, (viewport.y - 0.5F) * size.y};
    }
    // The camera draws into a picture that covers only part of the screen.
    const Rect shown = _picture->ScreenRect();
    // The viewport share is laid over the picture's own rectangle: for a picture starting at x =
    // 200 and 400 wide, 0.5 lands on screen x = 400.
    const Vector2 screen{shown.x + viewport.x * shown.width, shown.y + viewport.y * shown.height};
    const Vector2 local = _canvas->ScreenToLocal(screen);
    const Rect canvas = _canvas->LocalRect();
    // Taking off the rectangle's centre gives this branch the same origin as the one without a
    // picture, wherever the canvas has its own zero.
    return local - canvas.Center();
}

// The two fields that are not required each have a fallback in `OnCreate`: the view's own
// rectangle, and the template's text.
void RarityParametersInfoView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("infoText", _infoText);
    fields.Required("enhancedParameterText", _enhancedParameterText);
    fields.Required("rarityText", _rarityText);
    fields("position", _position);
    fields.Required("enhancedParameterImage", _enhancedParameterImage);
    fields("enhancedPartName", _enhancedPartName);
    fields.Required("enhancedPartText", _enhancedPartText);
}

void RarityParametersInfoView::OnCreate() {
    WindowView::OnCreate();
    // Its own rectangle, unless the template names another.
    if (!_position) _position = GetComponent<RectTransform>();
    // A panel given no part key keeps its template's text: the empty key would blank it and be noted as missing.
    if (!_enhancedPartName.empty()) _enhancedPartText->SetText(Localization::Get(_enhancedPartName));
}

// The part's name is not among the texts written here; it is set once, in `OnCreate`, because a
// panel stays with one part.
void RarityParametersInfoView::Setup(const RarityParametersInfoViewData& data) {
    _infoText->SetText(data.enhancementText);
    _enhancedParameterText->SetText(data.enhancedParameterText);
    _rarityText->SetText(data.rarityText);
    _rarityText->SetColor(data.rarityColor);
    // An image given no sprite draws a plain box, so a parameter without an icon hides it instead.
    _enhancedParameterImage->GetSceneObject().SetActive(static_cast<bool>(data.parameterIcon));
    if (data.parameterIcon) _enhancedParameterImage->SetSprite(data.parameterIcon);
}

void RarityHaloView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("haloButtonBoundaries", _haloButtonBoundaries);
    fields.Required("haloButtonCenter", _haloButtonCenter);
    fields.Required("haloButtonCenterOutline", _haloButtonCenterOutline);
    fields.Required("haloButton", _haloButton);
    fields.Required("rectLine", _rectLine);
    fields.Required("infoView", _infoView);
}

void RarityHaloView::OnCreate() {
    WindowView::OnCreate();
    _position = GetComponent<RectTransform>();
    _haloButton->Pressed.Subscribe(this, &RarityHaloView::OnHold);
    _haloButton->Released.Subscribe(this, &RarityHaloView::OnRelease);
}

// The braces fill `RarityParametersInfoViewData` by position, and its first three fields are all
// strings. Reordering them there would swap texts on the panel without a compile error.
void RarityHaloView::Setup(const RarityHaloViewData& data) {
    _infoView->Setup({data.enhancedParameterBonusText, data.enhancedParameterText, data.localizedRarityName,
                      RarityUtils::GetColor(data.rarity), data.enhancedParameter, data.icon});
    SetRarity(data.rarity);
}

// Clears the mark left by `SetNotFound`, which makes the halo answer presses again as well as
// lighting its centre.
void RarityHaloView::SetRarity(Rarity rarity) {
    _isNotFound = false;
    _haloButtonCenter->GetSceneObject().SetActive(true);
    _haloButtonCenter->SetColor(RarityUtils::GetColor(rarity));
}

// The flag does more than hide the centre: `OnHold` and `OnRelease` do nothing while it is set,
// and `ShowHalos` reads it so as not to light an empty halo.
void RarityHaloView::SetNotFound() {
    _isNotFound = true;
    _haloButtonCenter->GetSceneObject().SetActive(false);
}

void RarityHaloView::ShowHalos(bool show) {
    _haloButtonBoundaries->GetSceneObject().SetActive(show);
    _haloButtonCenterOutline->GetSceneObject().SetActive(show);
    // A halo whose part has no material stays empty when the halos come back.
    _haloButtonCenter->GetSceneObject().SetActive(show && !_isNotFound);
    _haloButton->GetSceneObject().SetActive(show);
}

// The panel is asked whether it is showing first, so a second press without a release does not
// show it twice.
void RarityHaloView::OnHold() {
    if (_isNotFound) return;
    if (!_infoView->IsShowing()) _infoView->Show();
    _rectLine->GetSceneObject().SetActive(true);
}

void RarityHaloView::OnRelease() {
    if (_isNotFound) return;
    if (_infoView->IsShowing()) _infoView->Dismiss();
    _rectLine->GetSceneObject().SetActive(false);
}

// Moves the halo, then puts its panel on the side facing the screen's centre. With a halo of 100
// by 100, a panel of 300 by 200 and a position of (-400, 200), the signs are +1 and -1, so the
// panel goes to (100 + 150, -(100 + 100)) = (250, -200), right and below.
void RarityHaloView::UpdateViewPosition(Vector2 position) {
    // The halos follow their parts from the first frame, while a halo not shown yet has not run its creation step.
    if (!_position) _position = GetComponent<RectTransform>();
    _position->SetAnchoredPosition(position);
    // Likewise the info panel, which takes its own rectangle as it is created.
    if (!_infoView->Position()) return;
    // The panel opens towards the middle of the screen.
    const Vector2 halo = _position->LocalRect().Size();
    const Vector2 info = _infoView->Position()->LocalRect().Size();
    // A coordinate of exactly 0 takes the -1 branch, so a halo in the middle of the canvas opens
    // its panel to the left and below.
    const float sx = position.x < 0 ? 1.0F : -1.0F;
    const float sy = position.y < 0 ? 1.0F : -1.0F;
    // The halo's own position is not added: the panel is placed as an offset from its halo. Half
    // the panel's size is added because its centre is what is being placed.
    _infoView->Position()->SetAnchoredPosition({sx * (halo.x + info.x * 0.5F), sy * (halo.y + info.y * 0.5F)});
    UpdateRectLinePosition();
}

// Draws the line from the halo's centre to the panel's nearer side edge, at the height of its top
// edge. For the panel at (250, -200) of 300 by 200 the end is (100, -100): length about 141,
// middle (50, -50), angle -45 degrees. The panel's rectangle must exist, which
// `UpdateViewPosition` checks before the call.
void RarityHaloView::UpdateRectLinePosition() {
    const Vector2 q = _infoView->Position()->AnchoredPosition();
    const Vector2 info = _infoView->Position()->LocalRect().Size();
    const float x = q.x + (q.x < 0 ? 0.5F * info.x : -0.5F * info.x);
    const float y = q.y + 0.5F * info.y;
    // Only the length changes; the thickness is kept from the template.
    _rectLine->SetSizeDelta({std::sqrt(x * x + y * y), _rectLine->SizeDelta().y});
    _rectLine->SetAnchoredPosition({x / 2, y / 2});
    // `atan2` handles an end straight above or below, where x is 0, and gives radians, hence the
    // conversion to degrees.
    _rectLine->GetTransform().SetLocalEulerAngles({0, 0, std::atan2(y, x) * 180 / std::numbers::pi_v<float>});
}

void RaritiesHalosView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("parameterIconProvider", _parameterIconProvider);
    fields.Required("muzzleHalo", _muzzleHalo);
    fields.Required("ammoHalo", _ammoHalo);
    fields.Required("bodyGripHalo", _bodyGripHalo);
    fields.Required("scopeHalo", _scopeHalo);
    fields.Required("magazineHalo", _magazineHalo);
    fields("muzzleHaloOffset", _muzzleHaloOffset);
    fields("ammoHaloOffset", _ammoHaloOffset);
    fields("bodyGripHaloOffset", _bodyGripHaloOffset);
    fields("scopeHaloOffset", _scopeHaloOffset);
    fields("magazineHaloOffset", _magazineHaloOffset);
}

// Gives `OnLateUpdate` both things it waits for. Calling it again replaces them, as for another
// camera or rifle.
void RaritiesHalosView::Setup(std::shared_ptr<IPartPosition> partPositions, Ref<Camera> camera,
                              Ref<RectTransform> uiCanvas, Ref<RectTransform> picture) {
    _transformer =
        std::make_unique<WorldToScreenSpaceTransformer>(std::move(uiCanvas), std::move(camera), std::move(picture));
    _partsPositions = std::move(partPositions);
}

// The callers in this class use the result without a test, and two of them loop over all of
// `MaterialPart`. A part added to the enum therefore needs its halo here, or those loops would
// reach an empty handle.
Ref<RarityHaloView> RaritiesHalosView::HaloOf(MaterialPart part) const {
    switch (part) {
        case MaterialPart::Ammo: return _ammoHalo;
        case MaterialPart::Magazine: return _magazineHalo;
        case MaterialPart::Muzzle: return _muzzleHalo;
        case MaterialPart::Scope: return _scopeHalo;
        case MaterialPart::BodyGrip: return _bodyGripHalo;
    }
    return {};
}

void RaritiesHalosView::ResetHalosRarities() {
    for (const MaterialPart part : EnumValues<MaterialPart>()) HaloOf(part)->SetNotFound();
}

void RaritiesHalosView::ShowHalos(bool show) {
    for (const MaterialPart part : EnumValues<MaterialPart>()) HaloOf(part)->ShowHalos(show);
}

// Takes the data by value because the icon is filled in here: the controller leaves it empty, as
// the icon provider belongs to the view.
void RaritiesHalosView::SetupHalo(MaterialPart part, RarityHaloViewData data) {
    data.icon = _parameterIconProvider->GetIcon(data.enhancedParameter);
    HaloOf(part)->Setup(data);
}

void RaritiesHalosView::UpdateView(const RaritiesHalosViewData& data) {
    // Empties every halo first, so that a part absent from the new data does not keep the last
    // weapon's rarity. After ammo and scope, data with ammo alone leaves the scope's halo empty.
    ResetHalosRarities();
    for (const auto& [part, entry] : data.partsViewData) SetupHalo(part, entry);
}

// After the frame's updates, so that the halos follow where the viewer's camera has moved to in this frame.
void RaritiesHalosView::OnLateUpdate() {
    // Until the screen hands over the camera and the parts (`Setup`), there is nothing to follow.
    if (!_transformer || !_partsPositions) return;
    const auto follow = [this](const Ref<RarityHaloView>& halo, Vector3 world, Vector2 offset) {
        // The offset is added after the projection, so it stays the same on the canvas however
        // near the camera is.
        halo->UpdateViewPosition(_transformer->ToScreenPosition(world) + offset);
    };
    follow(_ammoHalo, _partsPositions->GetAmmo(), _ammoHaloOffset);
    follow(_muzzleHalo, _partsPositions->GetMuzzle(), _muzzleHaloOffset);
    follow(_bodyGripHalo, _partsPositions->GetBodyGrip(), _bodyGripHaloOffset);
    follow(_scopeHalo, _partsPositions->GetScope(), _scopeHaloOffset);
    follow(_magazineHalo, _partsPositions->GetMagazine(), _magazineHaloOffset);
}

RaritiesHalosViewController::RaritiesHalosViewController(const Ref<RaritiesHalosView>& view)
    : WindowViewControllerOf(view), _modifiedParamSelector(std::make_unique<LocalMaterialsModifiedParamSelector>()) {}

void RaritiesHalosViewController::Show(const WeaponMaterials& responseWeaponMaterials,
                                       const WeaponData& currentWeapon) {
    // The window is the screen's, and goes with the menus scene: a controller left behind finds none.
    if (!View()) return;
    // The materials are copied into the callback, which may run after the caller's object has
    // gone. The window is tested again inside for the same reason.
    GetDiffParameters(currentWeapon, [this, responseWeaponMaterials](const Params& difference) {
        const Ref<RaritiesHalosView>& view = View();
        if (!view) return;
        const RaritiesHalosViewData data = BuildRaritiesHalosViewData(responseWeaponMaterials, difference);
        view->ShowHalos(true);
        view->UpdateView(data);
    });
}

// The `PVP` set counts the materials and the `Default` set the upgrades alone, so their difference
// is the materials' share. Damage of 120 with upgrades and 150 with materials gives 30; a reload
// cut from 2.5 to 2 gives -0.5.
void RaritiesHalosViewController::GetDiffParameters(const WeaponData& currentWeapon,
                                                    const std::function<void(const Params&)>& onSuccess) {
    // The weapon is held by handle: an answer that came after it had gone finds it empty rather than freed.
    const Ref<WeaponData> weapon(&const_cast<WeaponData&>(currentWeapon));
    currentWeapon.GetParamsByContext(app::GameMode::PVP, [weapon, onSuccess](const Params& materials) {
        if (!weapon) return;
        const Params upgraded = weapon->GetParamsByContext(app::GameMode::Default);
        onSuccess(upgraded.DifferenceTo(materials));
    });
}

void RaritiesHalosViewController::ShowHalos(bool show) {
    if (View()) View()->ShowHalos(show);
}

void RaritiesHalosViewController::ResetHalosRarities() {
    if (View()) View()->ResetHalosRarities();
}

RaritiesHalosViewData RaritiesHalosViewController::BuildRaritiesHalosViewData(const WeaponMaterials& weaponMaterials,
                                                                              const Params& modifiedParams) const {
    RaritiesHalosViewData data;
    for (const MaterialPart part : weaponMaterials.Parts()) {
        const Param param = _modifiedParamSelector->GetSelectedParam(part);
        // One key serves both texts: for `ReloadTime` it is "Reload" for the name and
        // "ReloadFormat" for the number's format, the same pair that `LocalizationUtils` builds
        // for the parameters panel.
        const std::string nameKey = LocalizationUtils::KeyForParameterName(param);
        RarityHaloViewData entry;
        entry.enhancedParameter = param;
        entry.enhancedParameterText = Localization::Get(nameKey);
        std::string format = Localization::Get(nameKey + "Format");
        float bonus = _modifiedParamSelector->Select(modifiedParams, part);
        // This must come before the sign is chosen, so that an endless reload time reads as +0
        // rather than as a huge number.
        if (bonus > LargestBonus) bonus = 0;
        // Only zero and gains get a sign here; a negative number brings its own minus.
        if (bonus >= 0) format = "+" + format;
        entry.enhancedParameterBonusText = Format(format, bonus);
        entry.rarity = weaponMaterials.GetMaterialForPart(part).rarity;
        // The enumerator's name is the localization key, so renaming a `Rarity` value changes the
        // text that is looked up.
        entry.localizedRarityName = Localization::Get(std::string(EnumName(entry.rarity)));
        data.partsViewData[part] = entry;
    }
    return data;
}

}  // namespace karvex::weapons
