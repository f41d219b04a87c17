#pragma once

#include <vector>

#include "base/ordered_map.h"
#include "engine/math/vector.h"
#include "framework/ui/windows/window_view.h"
#include "game/mods/model/mod_item.h"

namespace karvex {
class Grid;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Transform;
}  // namespace karvex
namespace karvex::store {
class BuyPanel;
}
namespace karvex::challenges {
class ModPackBuyer;
}

namespace karvex::mods {

class ModEquippedUI;
class ModInfoPopup;
class ModOwnedUI;
class ModSlot;
class StoreModPackData;

/// The mod store: the box on sale, the grid of owned mods and the row of slots. It shows the mod manager's state and
/// opens the info popup, which changes it.
class ModStore final : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    std::vector<Ref<ModOwnedUI>> OwnedModUiList() const;
    std::vector<Ref<ModEquippedUI>> EquippedModUiList() const;
    const Ref<StoreModPackData>& SelectedModPack() const { return _selectedModPack; }

    void UpdateGatchaBanner();
    void UpdateEquippedSlotList();
    Routine UpdateOwnedGrid();
    void MustUpdateOwnedModsUi();
    /// The tile that shows the kind of that mod; none when it has none.
    Ref<Transform> GetOwnedModUiTransform(const ModItem& mod) const;
    /// The owned grid's upper left corner, where a mod without a tile flies.
    Vector3 OwnedGridTopLeft() const;
    void AddOwnedModUi(const ModItemPtr& mod);
    void RemoveOwnedModUi(const ModItem& mod);
    void CreateModEquippedUi(ModSlot& slot);
    /// The owned grid's order: levelled mods before timed ones, then by id, then by level. Below 0 when a goes first.
    static int SortOwnedMods(Transform& a, Transform& b);
    /// The slot row's order: filled slots, then empty ones, then locked ones, each in slot order.
    static int SortEquippedMods(Transform& a, Transform& b);
    /// After a drag of the owned area: springs it back inside its limits when it has left them.
    void ResetOwnedModsPosition();
    /// The shift that brings the owned grid, from `min` to `max` in the scroll view's space, inside the visible area.
    Vector3 CalculateConstrain(Vector2 min, Vector2 max) const;
    /// The box's hard-currency purchase by the banner's buyer, which opens it on the server first.
    void OnPressedBuy();
    /// Active and shown.
    bool IsOpen() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine LoadStoreUi();
    /// Columns as many as the visible area's width holds.
    void FitOwnedGridColumns();
    /// Back to the top, which the view's movement may leave only with both directions allowed.
    void ResetOwnedScrollPosition();
    /// The scene's, unless the screen names one.
    Ref<ModInfoPopup> InfoPopup();
    void OnClickedModOwnedUi(ModOwnedUI& tile);
    void OnPressedModSlotUi(ModEquippedUI& tile);
    void OnModDestroyed(ModItem& mod);
    void OnOwnedModsChanged();
    void OnEquippedModsChanged();
    void OnAvailableSlotsChanged();

    /// In the order in which the tiles were added, which the hints read: the first owned tile is the one the tour
    /// copies.
    OrderedMap<const ModItem*, std::pair<ModItemPtr, Ref<ModOwnedUI>>> _modToOwnedUiRef;
    /// In the order in which the slots' tiles were made, which is slot order.
    OrderedMap<ModSlot*, Ref<ModEquippedUI>> _equipSlotUiRef;
    Ref<ModInfoPopup> _modInfoPopup;
    Ref<Grid> _ownedUiGrid;
    Ref<SceneObject> _modOwnedUiTemplate;
    /// The visible owned area, whose width sets the grid's columns.
    Ref<RectTransform> _ownedModsViewPanel;
    Ref<ScrollView> _ownedModsScrollView;
    Ref<Grid> _equippedUiGrid;
    Ref<SceneObject> _modEquippedUiTemplate;
    Ref<StoreModPackData> _selectedModPack;
    Ref<Label> _gatchaBoxNameLbl;
    Ref<Label> _gatchaBoxDescLbl;
    Ref<Image> _ownedModsBg;
    Ref<Image> _esquippedModsBg;
    Ref<Image> _bottomBarBg;
    Ref<Image> _gatchaCrateIconSlot;
    /// The banner's buy panel and the buyer of the box behind it. Our content has no binding of a panel to a store
    /// item, so the screen hands both the box it shows.
    Ref<store::BuyPanel> _buyPanel;
    Ref<challenges::ModPackBuyer> _modPackBuyer;
};

}  // namespace karvex::mods
