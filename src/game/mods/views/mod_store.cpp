#include "game/mods/views/mod_store.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/mod_analytics.h"
#include "game/app/holdings.h"
#include "game/challenges/tournament/mod_pack_buyer.h"
#include "game/gear/gear_manager.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_info_popup.h"
#include "game/mods/views/mod_tiles.h"
#include "game/store/panel/buy_panel.h"

namespace karvex::mods {

KARVEX_COMPONENT(ModStore);

namespace {

ModManager& Manager() {
    return app::App::ModManager();
}

}  // namespace

void ModStore::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("_modInfoPopup", _modInfoPopup);
    fields.Required("_ownedUiGrid", _ownedUiGrid);
    fields.Required("_modOwnedUiTemplate", _modOwnedUiTemplate);
    fields.Required("_ownedModsViewPanel", _ownedModsViewPanel);
    fields.Required("_ownedModsScrollView", _ownedModsScrollView);
    fields.Required("_equippedUiGrid", _equippedUiGrid);
    fields.Required("_modEquippedUiTemplate", _modEquippedUiTemplate);
    fields.Required("_gatchaBoxNameLbl", _gatchaBoxNameLbl);
    fields.Required("_gatchaBoxDescLbl", _gatchaBoxDescLbl);
    fields.Required("_ownedModsBg", _ownedModsBg);
    fields.Required("_esquippedModsBg", _esquippedModsBg);
    fields.Required("_bottomBarBg", _bottomBarBg);
    fields.Required("_gatchaCrateIconSlot", _gatchaCrateIconSlot);
    fields.Required("_buyPanel", _buyPanel);
    fields.Required("_modPackBuyer", _modPackBuyer);
    fields.Method("OnPressedBuy", &ModStore::OnPressedBuy);
}

std::vector<Ref<ModOwnedUI>> ModStore::OwnedModUiList() const {
    std::vector<Ref<ModOwnedUI>> tiles;
    for (const auto& [key, entry] : _modToOwnedUiRef) tiles.push_back(entry.second);
    return tiles;
}

std::vector<Ref<ModEquippedUI>> ModStore::EquippedModUiList() const {
    std::vector<Ref<ModEquippedUI>> tiles;
    for (const auto& [slot, tile] : _equipSlotUiRef) tiles.push_back(tile);
    return tiles;
}

bool ModStore::IsOpen() const {
    return GetSceneObject().ActiveInHierarchy() && Enabled();
}

void ModStore::OnCreate() {
    WindowView::OnCreate();
    _ownedUiGrid->SetSortOrder([](Transform& a, Transform& b) { return SortOwnedMods(a, b) < 0; });
    _equippedUiGrid->SetSortOrder([](Transform& a, Transform& b) { return SortEquippedMods(a, b) < 0; });
    // The two maps start empty with the screen.
    StartRoutine(LoadStoreUi());
}

void ModStore::OnDestroy() {
    // The grids are children of the screen and may go first as its scene closes.
    if (_ownedUiGrid) _ownedUiGrid->SetSortOrder(nullptr);
    if (_equippedUiGrid) _equippedUiGrid->SetSortOrder(nullptr);
    WindowView::OnDestroy();
}

int ModStore::SortOwnedMods(Transform& a, Transform& b) {
    const Ref<ModOwnedUI> left = a.GetSceneObject().GetComponent<ModOwnedUI>();
    const Ref<ModOwnedUI> right = b.GetSceneObject().GetComponent<ModOwnedUI>();
    // Kept without a known case: the grid hands the sort every child it holds, and one that is no tile keeps its place.
    if (!left || !right || !left->ModObj() || !right->ModObj()) return 0;
    const ModItem& x = *left->ModObj();
    const ModItem& y = *right->ModObj();
    if (x.ModType() != y.ModType()) return x.ModType() < y.ModType() ? -1 : 1;
    // Ids in the order of the player's language, as a list of words reads.
    if (const int byId = CompareText(x.ModInfo()->UniqueId(), y.ModInfo()->UniqueId(), Culture::Current()); byId != 0)
        return byId;
    return x.CurrentLevel() - y.CurrentLevel();
}

int ModStore::SortEquippedMods(Transform& a, Transform& b) {
    const Ref<ModEquippedUI> left = a.GetSceneObject().GetComponent<ModEquippedUI>();
    const Ref<ModEquippedUI> right = b.GetSceneObject().GetComponent<ModEquippedUI>();
    // Kept without a known case, as for the owned grid.
    if (!left || !right || !left->ModSlot() || !right->ModSlot()) return 0;
    if (left->ModSlot()->SlotStatus() != right->ModSlot()->SlotStatus())
        return left->ModSlot()->SlotStatus() < right->ModSlot()->SlotStatus() ? -1 : 1;
    ModSlotInfoList& slots = Manager().ModSlotListContainer();
    return slots.GetSlotIndex(*left->ModSlot()) - slots.GetSlotIndex(*right->ModSlot());
}

Routine ModStore::LoadStoreUi() {
    ModStoreAssets& assets = Manager().ModAssets().ModStoreAssets();
    assets.LoadTextures();
    while (!assets.StoreBg()) co_await NextFrame();
    _ownedModsBg->SetTexture(assets.StoreBg());
    _esquippedModsBg->SetTexture(assets.StoreBg());
    // The bottom bar's picture comes from the same download but may land a frame later: waiting for it keeps the bar
    // from staying bare for good.
    while (!assets.BottomBarBg()) co_await NextFrame();
    _bottomBarBg->SetTexture(assets.BottomBarBg());
}

void ModStore::OnEnable() {
    WindowView::OnEnable();
    ModManager& manager = Manager();
    manager.OwnedModsChanged.Subscribe(this, &ModStore::OnOwnedModsChanged);
    manager.EquippedModChanged.Subscribe(this, &ModStore::OnEquippedModsChanged);
    manager.AvailableSlotsChanged.Subscribe(this, &ModStore::OnAvailableSlotsChanged);
    _ownedModsScrollView->DragFinished.Subscribe(this, &ModStore::ResetOwnedModsPosition);
    const auto& packs = manager.ModPackLists().ModStorePackList();
    _selectedModPack = packs.front();
    UpdateGatchaBanner();
    UpdateEquippedSlotList();
    StartRoutine(UpdateOwnedGrid());
    analytics::ModAnalytics::LogEnterModStoreOneTime();
    _equippedUiGrid->Reposition();
}

void ModStore::OnDisable() {
    if (ModManager* manager = app::Holdings::Find<ModManager>()) {
        manager->OwnedModsChanged.Unsubscribe(this, &ModStore::OnOwnedModsChanged);
        manager->EquippedModChanged.Unsubscribe(this, &ModStore::OnEquippedModsChanged);
        manager->AvailableSlotsChanged.Unsubscribe(this, &ModStore::OnAvailableSlotsChanged);
    }
    _ownedModsScrollView->DragFinished.Unsubscribe(this, &ModStore::ResetOwnedModsPosition);
    WindowView::OnDisable();
}

void ModStore::UpdateGatchaBanner() {
    _gatchaBoxNameLbl->SetText(_selectedModPack->Title());
    _gatchaBoxDescLbl->SetText(_selectedModPack->BoxDescription());
    _selectedModPack->SetModPackUiIcon(_gatchaCrateIconSlot);
    _buyPanel->Set(Ref<store::IBuyable>(_selectedModPack.Get()), 1, store::BuyPanel::Options::Hard);
    _modPackBuyer->SetPackData(_selectedModPack);
}

void ModStore::UpdateEquippedSlotList() {
    ModManager& manager = Manager();
    // Without the gear manager (a menus scene set up on its own) there is no gear to show, and the slots it opens hide.
    const bool gearShown = app::Holdings::Find<gear::GearManager>() && app::App::GearManager().ShouldShow();
    for (int i = 0; i < manager.MaxModSlots(); ++i) {
        ModSlot& slot = manager.ModSlotListContainer().GetSlot(i);
        const auto known = _equipSlotUiRef.find(&slot);
        Ref<ModEquippedUI> tile;
        if (known != _equipSlotUiRef.end()) {
            tile = known->second;
            tile->UpdateEquippedUiInfo(&slot);
        } else {
            CreateModEquippedUi(slot);
            tile = _equipSlotUiRef.find(&slot)->second;
        }
        if (slot.SlotType() == ModSlotType::Unlockable) tile->GetSceneObject().SetActive(gearShown);
    }
    _equippedUiGrid->Reposition();
}

void ModStore::CreateModEquippedUi(ModSlot& slot) {
    // Made under the grid at once rather than at its place and moved there: the grid lays out and sorts its children
    // itself, so the tile takes the grid's place either way.
    const Ref<SceneObject> instance = Instantiate(_modEquippedUiTemplate, _equippedUiGrid->GetTransform());
    const Ref<ModEquippedUI> tile = instance ? instance->GetComponent<ModEquippedUI>() : nullptr;
    if (!tile) throw InvalidOperationError("ModStore: Failed to instantiate modEquippedUi");
    // The template waits switched off in the screen, so that it is no slot of its own.
    instance->SetActive(true);
    tile->UpdateEquippedUiInfo(&slot);
    tile->PressedModEquippedUi.Subscribe(this, &ModStore::OnPressedModSlotUi);
    _equipSlotUiRef.emplace(&slot, tile);
    instance->GetTransform().SetLocalScale(Vector3::One);
}

void ModStore::AddOwnedModUi(const ModItemPtr& mod) {
    const Ref<SceneObject> instance = Instantiate(_modOwnedUiTemplate, _ownedUiGrid->GetTransform());
    core::KarvexUtils::ResetLocal(instance->GetTransform());
    instance->SetLayer(_ownedUiGrid->GetSceneObject().Layer());
    // As the slots' template: switched off in the screen until a copy is made.
    instance->SetActive(true);
    const Ref<ModOwnedUI> tile = instance->GetComponent<ModOwnedUI>();
    tile->SetModObj(mod);
    tile->PressedModOwnedUI.Subscribe(this, &ModStore::OnClickedModOwnedUi);
    mod->ModDestroyed.Subscribe(this, &ModStore::OnModDestroyed);
    tile->Init();
    _modToOwnedUiRef[mod.get()] = {mod, tile};
}

void ModStore::RemoveOwnedModUi(const ModItem& mod) {
    const auto found = _modToOwnedUiRef.find(&mod);
    if (found == _modToOwnedUiRef.end()) {
        throw InvalidOperationError("ModStore.RemoveModItemUI: Mod not found on the Dictionary. Already removed?");
    }
    if (const Ref<ModOwnedUI>& tile = found->second.second) {
        // Out of the grid at once: the object itself goes only at the end of the frame, and the grid would lay it
        // out until then.
        tile->GetSceneObject().SetActive(false);
        tile->GetTransform().SetParent(nullptr, false);
        tile->PressedModOwnedUI.Unsubscribe(this, &ModStore::OnClickedModOwnedUi);
        Destroy(tile->GetSceneObject());
    }
    found->second.first->ModDestroyed.Unsubscribe(this, &ModStore::OnModDestroyed);
    _modToOwnedUiRef.erase(found);
}

void ModStore::OnModDestroyed(ModItem& mod) {
    if (_modToOwnedUiRef.contains(&mod)) RemoveOwnedModUi(mod);
}

void ModStore::OnOwnedModsChanged() {
    if (IsOpen()) StartRoutine(UpdateOwnedGrid());
}

void ModStore::OnEquippedModsChanged() {
    UpdateEquippedSlotList();
}

void ModStore::OnAvailableSlotsChanged() {
    UpdateEquippedSlotList();
}

void ModStore::MustUpdateOwnedModsUi() {
    if (IsOpen()) StartRoutine(UpdateOwnedGrid());
}

Routine ModStore::UpdateOwnedGrid() {
    const std::vector<ModItemPtr>& owned = Manager().OwnedMods();
    std::vector<const ModItem*> gone;
    for (const auto& [key, entry] : _modToOwnedUiRef) {
        if (std::ranges::find(owned, entry.first) == owned.end()) gone.push_back(key);
    }
    for (const ModItem* key : gone) {
        const auto found = _modToOwnedUiRef.find(key);
        if (const Ref<ModOwnedUI> tile = found->second.second) {
            // Out of the grid at once, as in `RemoveOwnedModUi`: the object goes only at the end of the frame.
            tile->GetSceneObject().SetActive(false);
            tile->GetTransform().SetParent(nullptr, false);
            Destroy(tile->GetSceneObject());
        }
        _modToOwnedUiRef.erase(found);
    }
    for (const ModItemPtr& mod : Manager().OwnedMods()) {
        const auto found = _modToOwnedUiRef.find(mod.get());
        if (found == _modToOwnedUiRef.end()) {
            AddOwnedModUi(mod);
        } else if (const Ref<ModOwnedUI>& tile = found->second.second; tile->MustUpdateUI()) {
            tile->UpdateUI();
        }
    }
    for (int i = 0; i < 3; ++i) co_await NextFrame();
    FitOwnedGridColumns();
    ResetOwnedScrollPosition();
    for (int i = 0; i < 3; ++i) co_await NextFrame();
    // Our grid takes no request to lay out later: it lays out in each frame's layout pass, and at once when asked.
    _ownedUiGrid->Reposition();
    for (int i = 0; i < 3; ++i) co_await NextFrame();
    ResetOwnedScrollPosition();
}

void ModStore::FitOwnedGridColumns() {
    // A cell's width as the grid steps from one to the next, its gap included.
    const float step = _ownedUiGrid->CellSize().x + _ownedUiGrid->Gap().x;
    _ownedUiGrid->SetColumns(static_cast<int>(std::floor(_ownedModsViewPanel->Width() / step)));
}

void ModStore::ResetOwnedScrollPosition() {
    _ownedModsScrollView->SetDirection(ScrollDirection::Both);
    _ownedModsScrollView->ResetPosition();
    _ownedModsScrollView->SetDirection(ScrollDirection::Vertical);
}

void ModStore::ResetOwnedModsPosition() {
    ScrollView& view = *_ownedModsScrollView;
    const Vector2 position = view.Position();
    // Our view gives the content's bounds unshifted: moved by the view's position, they are where the content is.
    const Rect bounds = view.ContentBounds();
    const Vector3 offset = CalculateConstrain(bounds.Min() + position, bounds.Max() + position);
    if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z <= 0.1F) return;
    // Whole units, a half going to the even one, so that the tiles' edges land on pixels.
    const Vector2 target{RoundHalfEven(position.x + offset.x), RoundHalfEven(position.y + offset.y)};
    view.SpringTo(target, 20);
}

Vector3 ModStore::CalculateConstrain(Vector2 min, Vector2 max) const {
    // The view clips hard at its edges, so the visible area is its whole rectangle.
    const Rect area = _ownedModsScrollView->GetRect().LocalRect();
    const float height = area.height;
    const float cellHeight = _ownedUiGrid->CellSize().y + _ownedUiGrid->Gap().y;
    // A grid shorter than the area counts as reaching down to a little more than half a cell above its bottom,
    // measured from its top, so that a few tiles stay at the top rather than anywhere inside.
    const float lowest = std::min(min.y, area.Top() + std::ceil(0.6F * cellHeight - height));
    const Rect content = Rect::FromMinMax({min.x, lowest}, max);
    // Per axis: content that fits is brought inside; content that is larger covers the area, overhanging it.
    const auto constrain = [](float low, float high, float areaLow, float areaHigh) {
        if (high - low <= areaHigh - areaLow) {
            if (low < areaLow) return areaLow - low;
            if (high > areaHigh) return areaHigh - high;
            return 0.0F;
        }
        if (low > areaLow) return areaLow - low;
        if (high < areaHigh) return areaHigh - high;
        return 0.0F;
    };
    return {constrain(content.Left(), content.Right(), area.Left(), area.Right()),
            constrain(content.Bottom(), content.Top(), area.Bottom(), area.Top()), 0};
}

Ref<Transform> ModStore::GetOwnedModUiTransform(const ModItem& mod) const {
    for (const ModItemPtr& owned : Manager().OwnedMods()) {
        const bool same =
            owned->ModInfo() == mod.ModInfo() && (!mod.IsTemporary() || owned->CurrentLevel() == mod.CurrentLevel());
        if (!same) continue;
        const auto found = _modToOwnedUiRef.find(owned.get());
        if (found == _modToOwnedUiRef.end() || !found->second.second) return nullptr;
        return &found->second.second->GetTransform();
    }
    return nullptr;
}

Vector3 ModStore::OwnedGridTopLeft() const {
    return _ownedUiGrid->GetRect().WorldCorners()[1];
}

Ref<ModInfoPopup> ModStore::InfoPopup() {
    // The popup is preloaded by the popup factory, apart from the menus' scene, and a template can point only at
    // objects of its own: the screen's template cannot name it, so the screen takes the factory's.
    if (!_modInfoPopup) {
        if (const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>())
            _modInfoPopup = popups->GetPreloaded<ModInfoPopup>();
    }
    return _modInfoPopup;
}

void ModStore::OnClickedModOwnedUi(ModOwnedUI& tile) {
    const Ref<ModInfoPopup> popup = InfoPopup();
    // Where neither the screen nor the preloaded popups give one, a tap has nothing to open.
    if (!popup) return;
    popup->SetUpInfo(tile.ModObj(), false);
    popup->Show();
}

void ModStore::OnPressedModSlotUi(ModEquippedUI& tile) {
    const Ref<ModInfoPopup> popup = InfoPopup();
    if (!popup || tile.ModSlot()->SlotStatus() != ModSlotStatus::Equipped) return;
    popup->SetUpInfo(tile.ModSlot()->ModItem(), false);
    popup->Show();
}

void ModStore::OnPressedBuy() {
    // The banner's buyer pays through the hard-currency step alone, not through the buy panel's own buy, which logs
    // the click on a box for the panel's placement: the screen logs it here, once.
    analytics::ModAnalytics::LogClickModStoreGatchaBox(*_selectedModPack);
    _modPackBuyer->BuyPack();
}

}  // namespace karvex::mods
