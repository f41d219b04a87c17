#include "game/pvp/leagues/loadout/special_bullets_inventory_view.h"

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/menus/menu_music.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/pvp/leagues/loadout/pvp_loadout_view.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(PvpLoadoutSpecialBulletsInventoryItemView);
KARVEX_COMPONENT(PvpLoadoutSpecialBulletsInventoryView);

namespace {

// A drawer shown with no game around it (its tests) has no menu sound to play.
void PlayButtonPress() {
    if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
}

/// An upper-cased text whose colour tags stay as they are.
std::string UpperColored(std::string_view key, std::string_view first, std::string_view second) {
    return ToUpperOutsideTags(Localization::Format(key, first, second));
}

}  // namespace

// ---- PvpLoadoutSpecialBulletsInventoryItemView

void PvpLoadoutSpecialBulletsInventoryItemView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("bulletName", _bulletName);
    fields.Required("bulletAttributeDescription", _bulletAttributeDescription);
    fields.Required("bulletAmount", _bulletAmount);
    fields.Required("bulletImage", _bulletImage);
    fields.Required("equipButton", _equipButton);
    fields.Required("equippedButton", _equippedButton);
    fields.Required("getMoreText", _getMoreText);
    fields.Method("Equip", &PvpLoadoutSpecialBulletsInventoryItemView::Equip);
    fields.Method("Unequip", &PvpLoadoutSpecialBulletsInventoryItemView::Unequip);
    fields.Method("ShowInfo", &PvpLoadoutSpecialBulletsInventoryItemView::ShowInfo);
    fields.Method("GetMore", &PvpLoadoutSpecialBulletsInventoryItemView::GetMore);
}

void PvpLoadoutSpecialBulletsInventoryItemView::Setup(const Ref<mods::SpecialBulletData>& data) {
    StopListening();
    _data = data;
    // An entry given no bullet keeps its template's look and raises its events with none.
    if (!data) return;
    // The authored inventory picture, or else the offer picture of the bullets' bundle: the bullets we ship name no
    // inventory picture, and every entry would otherwise show the template's one picture. Without either it stays.
    const Sprite picture =
        data->InventorySprite() ? data->InventorySprite() : data->GetSprite(mods::SpecialBulletSpriteType::MainOffer);
    if (picture) _bulletImage->SetSprite(picture);
    OnLocalize();
    SetButtons();
    data->IsEquippedChanged.Subscribe(this, &PvpLoadoutSpecialBulletsInventoryItemView::SetButtons);
    data->LongAmountChanged.Subscribe(this, [this](std::int64_t, std::int64_t) { OnLocalize(); });
}

void PvpLoadoutSpecialBulletsInventoryItemView::OnLocalize() {
    if (!_data) return;
    _bulletName->SetText(ToUpper(_data->Title()));
    // The description carries colour tags of its own, which keep their case so that the markup still reads.
    _bulletAttributeDescription->SetText(
        "<color=#28C600>" + ToUpperOutsideTags(Trim(_data->GetLocalizedDescription(std::string(ATTRIBUTE_COLOR)))) +
        "</color>");
    _bulletAmount->SetText(_data->ShortAmountAndCapDescriptionColored());
    _getMoreText->SetText(UpperColored("BuyMoreButtonColored", "#FFEBCE", "#563F00"));
}

bool PvpLoadoutSpecialBulletsInventoryItemView::ShowsEquipped() const {
    return _equippedButton->ActiveSelf();
}

void PvpLoadoutSpecialBulletsInventoryItemView::SetButtons() {
    const bool equipped = _data && _data->IsEquipped();
    _equippedButton->SetActive(equipped);
    _equipButton->SetActive(!equipped);
}

void PvpLoadoutSpecialBulletsInventoryItemView::Equip() {
    PlayButtonPress();
    if (OnEquipClicked) OnEquipClicked(_data);
}

void PvpLoadoutSpecialBulletsInventoryItemView::Unequip() {
    PlayButtonPress();
    if (OnUnequipClicked) OnUnequipClicked(_data);
}

void PvpLoadoutSpecialBulletsInventoryItemView::ShowInfo() {
    PlayButtonPress();
    OnInfoClicked(_data);
}

void PvpLoadoutSpecialBulletsInventoryItemView::GetMore() {
    PlayButtonPress();
    OnGetMoreBullet(_data);
}

void PvpLoadoutSpecialBulletsInventoryItemView::StopListening() {
    if (!_data) return;
    _data->IsEquippedChanged.UnsubscribeAll(this);
    _data->LongAmountChanged.UnsubscribeAll(this);
}

void PvpLoadoutSpecialBulletsInventoryItemView::OnCreate() {
    // A change of language writes the entry's texts again.
    Localization::LanguageSelectedEvent().Subscribe(this, [this](const std::string&) { OnLocalize(); });
}

void PvpLoadoutSpecialBulletsInventoryItemView::OnDestroy() {
    Localization::LanguageSelectedEvent().UnsubscribeAll(this);
    StopListening();
    Component::OnDestroy();
}

// ---- PvpLoadoutSpecialBulletsInventoryView

void PvpLoadoutSpecialBulletsInventoryView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("bulletsContainer", _bulletsContainer);
    fields.Required("itemTemplate", _itemTemplate);
    fields.Required("closeAreaOverlay", _closeAreaOverlay);
    fields.Required("drawerArrow", _drawerArrow);
    fields.Required("inventoryWindow", _inventoryWindow);
    fields.Required("getMoreText", _getMoreText);
    fields.Method("PlayDrawerInteraction", &PvpLoadoutSpecialBulletsInventoryView::PlayDrawerInteraction);
    fields.Method("GetMore", &PvpLoadoutSpecialBulletsInventoryView::GetMore);
    fields.Method("Close", &PvpLoadoutSpecialBulletsInventoryView::Close);
}

void PvpLoadoutSpecialBulletsInventoryView::OnCreate() {
    _getMoreText->SetText(UpperColored("BuyMoreInStoreButton", "#FFFFFF", "#563F00"));
}

void PvpLoadoutSpecialBulletsInventoryView::Setup() {
    GetSceneObject().SetActive(true);
}

void PvpLoadoutSpecialBulletsInventoryView::ShowDrawer() {
    _inventoryWindow->GetSceneObject().SetActive(true);
}

void PvpLoadoutSpecialBulletsInventoryView::HideDrawer() {
    _inventoryWindow->GetSceneObject().SetActive(false);
}

void PvpLoadoutSpecialBulletsInventoryView::Open() {
    _isOpen = true;
    SlideWindowTo(0);
    _drawerRotationTweener.Kill();
    _drawerRotationTweener = tween::LocalRotate(_drawerArrow->GetTransform(), Vector3(0, 0, 180), SlideSeconds);
    _closeAreaOverlay->ShowAndEnableButton();
    RefreshItems();
}

void PvpLoadoutSpecialBulletsInventoryView::Close() {
    OnClosing();
    _isOpen = false;
    SlideWindowTo(_inventoryWindow->Width() - ClosedStripWidth);
    _drawerRotationTweener.Kill();
    _drawerRotationTweener = tween::LocalRotate(_drawerArrow->GetTransform(), Vector3(0, 0, 0), SlideSeconds);
    _closeAreaOverlay->HideAndDisableButton();
    OnClosed();
}

// A widget's local place is its anchored position here, the place that position tweens move.
void PvpLoadoutSpecialBulletsInventoryView::SlideWindowTo(float x) {
    _windowPositionTweener.Kill();
    RectTransform& window = *_inventoryWindow;
    _windowPositionTweener = tween::To(
        this, [&window] { return window.AnchoredPosition().x; },
        [&window](float at) { window.SetAnchoredPosition({at, window.AnchoredPosition().y}); }, x, SlideSeconds);
}

void PvpLoadoutSpecialBulletsInventoryView::PlayDrawerInteraction() {
    PlayButtonPress();
    if (_isOpen) {
        Close();
    } else {
        OnOpenWithDrawerButtonClicked();
    }
}

void PvpLoadoutSpecialBulletsInventoryView::GetMore() {
    PlayButtonPress();
    OnGetMore();
}

void PvpLoadoutSpecialBulletsInventoryView::RefreshItems() {
    // No game, no bullet manager: the entries stay as they were.
    if (!App::IsValid()) return;
    SetupItems(App::SpecialBulletManager().AllUnhiddenSpecialBullets());
}

void PvpLoadoutSpecialBulletsInventoryView::SetupItems(const std::vector<Ref<mods::SpecialBulletData>>& bullets) {
    // The same bullets in the same order keep their entries.
    if (_data && *_data == bullets) return;
    for (int index = _bulletsContainer->ChildCount() - 1; index >= 0; --index) {
        SceneObject& child = _bulletsContainer->GetChild(index).GetSceneObject();
        // Destroying waits for the end of the frame: an entry on its way out is hidden at once, so that the old list
        // and the new one are never drawn, or counted, together.
        child.SetActive(false);
        Destroy(child);
    }
    _data = bullets;
    for (const Ref<mods::SpecialBulletData>& bullet : bullets) {
        const Ref<PvpLoadoutSpecialBulletsInventoryItemView> item = Instantiate(_itemTemplate, *_bulletsContainer);
        item->GetSceneObject().SetActive(true);
        item->Setup(bullet);
        item->OnGetMoreBullet.Subscribe(this, [this](const Ref<mods::SpecialBulletData>& b) { OnGetMoreBullet(b); });
        item->OnInfoClicked.Subscribe(this, [this](const Ref<mods::SpecialBulletData>& b) { OnInfoClicked(b); });
        item->OnEquipClicked = Guard(this, [this](const Ref<mods::SpecialBulletData>& b) { OnEquipClicked(b); });
        item->OnUnequipClicked = Guard(this, [this](const Ref<mods::SpecialBulletData>& b) { OnUnequipClicked(b); });
    }
}

std::vector<Ref<PvpLoadoutSpecialBulletsInventoryItemView>> PvpLoadoutSpecialBulletsInventoryView::Items() const {
    std::vector<Ref<PvpLoadoutSpecialBulletsInventoryItemView>> items;
    for (const Ref<Transform>& child : _bulletsContainer->Children()) {
        // The row's template stays hidden among its copies.
        if (!child->GetSceneObject().ActiveSelf()) continue;
        if (auto item = child->GetSceneObject().GetComponent<PvpLoadoutSpecialBulletsInventoryItemView>()) {
            items.push_back(item);
        }
    }
    return items;
}

}  // namespace karvex::pvp
