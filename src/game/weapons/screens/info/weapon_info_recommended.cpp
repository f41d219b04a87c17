/*
 * Draws the rows that measure a weapon against the selected level, and puts them in order.
 * Selection, upgrade and level signals, a new source and enabling the component all lead to
 * `UpdateUI`, which redraws the whole list instead of patching one row. It first hands each row
 * its data, then aligns and sorts the grid, then walks the sorted rows to find the last category.
 * That order matters: sorting compares the statuses of rows already filled, and the last category
 * is known only once the rows stand in their final places.
 */
#include "game/weapons/screens/info/weapon_info_recommended.h"

#include "engine/scene/application.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/component_extensions.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/info/weapon_comparers.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponInfoRecommended);

void WeaponInfoRecommended::Describe(Fields& fields) {
    fields("_hideWhenEmpty", _hideWhenEmpty);
    fields("_paramsRoot", _paramsRoot);
    fields("_normalMissionObject", _normalMissionObject);
    fields("_repetitionMissionObject", _repetitionMissionObject);
    fields("_specialMissionObject", _specialMissionObject);
    fields("_recommendedLabel", _recommendedLabel);
    fields("_recommendedText", _recommendedText);
    fields("_requiredText", _requiredText);
    fields("_alignCenter", _alignCenter);
}

// Nothing undoes these at destruction: a signal drops a subscriber as it dies.
void WeaponInfoRecommended::OnCreate() {
    App::User().SelectedWeaponChanged.Subscribe(this, &WeaponInfoRecommended::OnSelectedWeaponChanged);
    // This signal reports upgrades of whatever item changed, so the handler compares addresses and
    // redraws only for the weapon now described. The source is looked up at each call, not
    // captured, because `SetWeaponInfoInput` can replace it later.
    App::User().Inventory().ItemUpgradeChanged.Subscribe(
        this, [this](core::ItemData& item, const std::string&, int, int) {
            if (_weaponParamsInfoInput && _weaponParamsInfoInput->Weapon().Get() == &item) UpdateUI();
        });
    App::OnSelectedLevelChanged().Subscribe(this, &WeaponInfoRecommended::UpdateUI);
}

// Drawn once: the grid places the rows at the end of the frame in which they change, so there is nothing to draw again
// a frame later.
void WeaponInfoRecommended::OnEnable() {
    // A source given before the component is enabled is kept; the player's selection is only the
    // fallback. It is also what comes back on the next enabling after `SetWeaponInfoInput` was
    // handed null.
    if (!_weaponParamsInfoInput) _weaponParamsInfoInput = UpgradedParamsWeaponInfo::ForCurrentlySelectedWeapon();
    UpdateUI();
}

void WeaponInfoRecommended::OnSelectedWeaponChanged() {
    // The local copy shares ownership, so the source outlives the call even if a listener of its
    // change signal replaces the member meanwhile. Before the first enabling there may be no
    // source, and then only the redraw runs.
    if (const auto input = _weaponParamsInfoInput) input->SetWeapon(App::User().SelectedWeapon());
    UpdateUI();
}

void WeaponInfoRecommended::SetWeaponInfoInput(std::shared_ptr<IWeaponParamsInfoInput> input) {
    _weaponParamsInfoInput = std::move(input);
    UpdateUI();
}

// Without a root of its own the list uses this component's transform. `GetGrid` and `UpdateUI`
// both go through here, so the grid that is sorted belongs to the same parent as the rows that are
// filled.
Transform& WeaponInfoRecommended::ParamsRoot() const {
    return _paramsRoot ? *_paramsRoot : GetTransform();
}

Ref<Grid> WeaponInfoRecommended::GetGrid() const {
    return ParamsRoot().GetComponent<Grid>();
}

// A null comparer fails both casts and ranks 0.
int WeaponInfoRecommended::RankForComparer(const AbstractWeaponComparer* comparer) {
    if (dynamic_cast<const WeaponTierComparer*>(comparer)) return 2;
    if (dynamic_cast<const WeaponInfoComparer*>(comparer)) return 1;
    return 0;
}

bool WeaponInfoRecommended::SortGrid(Transform& a, Transform& b) {
    const Ref<AbstractWeaponComparer> first = a.GetComponent<AbstractWeaponComparer>();
    const Ref<AbstractWeaponComparer> second = b.GetComponent<AbstractWeaponComparer>();
    if (!first || !second) return false;
    // Status outweighs rank: a parameter row of higher status goes before a tier row of lower
    // status. Rank only breaks ties, so at equal status the tier row (2) precedes a category row
    // (1), which precedes a parameter row (0).
    if (first->Status() != second->Status()) return first->Status() > second->Status();
    return RankForComparer(first.Get()) > RankForComparer(second.Get());
}

void WeaponInfoRecommended::UpdateUI() {
    if (Application::IsQuitting()) return;
    const Ref<campaign::LevelData> level = App::SelectedLevel();
    // These markers are set before the empty case returns. Without a level all three go off; with
    // a level but no weapon they still tell the kind of mission.
    core::SetActive(_normalMissionObject, level && level->IsPrimary());
    core::SetActive(_repetitionMissionObject, level && level->IsRepetition());
    core::SetActive(_specialMissionObject, level && level->LevelType() == campaign::LevelType::Special);
    if (!level || !_weaponParamsInfoInput || !_weaponParamsInfoInput->Weapon()) {
        core::SetActive(_hideWhenEmpty, false);
        return;
    }

    const WeaponData& weapon = *_weaponParamsInfoInput->Weapon();
    const Params& requirements = level->WeaponRequirements();
    const bool blockProgress = level->RequirementsBlockProgress();
    const std::vector<Category>& allowed = level->AllowedWeaponCategories();
    const bool showMaxTier = App::BlockUseWeaponTiers() && level->IsProgressLevel();
    const int maxTier = PlayersTier();
    if (_recommendedLabel) _recommendedLabel->SetKey(blockProgress ? _requiredText : _recommendedText);

    // The rows receive pointers into these two optionals, so both must stay in scope until the
    // loop is done. An absent set is passed as null.
    const std::optional<Params> base = _weaponParamsInfoInput->BaseParameters();
    const std::optional<Params> modified = _weaponParamsInfoInput->ModifiedParameters();
    Transform& root = ParamsRoot();
    bool anyVisible = false;
    for (const Ref<Transform>& child : root.Children()) {
        SceneObject& row = child->GetSceneObject();
        if (const auto parameter = row.GetComponent<WeaponInfoParamComparer>()) {
            parameter->SetParams(base ? &*base : nullptr, &requirements, blockProgress, modified ? &*modified : nullptr,
                                 true);
        } else if (const auto category = row.GetComponent<WeaponInfoComparer>()) {
            category->SetParams(weapon.WeaponCategory(), allowed, blockProgress);
            // Cleared on every category row, since the one that ended the list at the previous
            // drawing may not end it now. The final pass marks a single row again.
            category->SetIsLast(false);
        } else if (const auto tier = row.GetComponent<WeaponTierComparer>()) {
            row.SetActive(showMaxTier);
            if (showMaxTier) tier->Setup(weapon.IsTierUsable(), maxTier);
        }
        // Read after the row is filled, because filling can switch it on or off, as the tier
        // branch does.
        anyVisible = anyVisible || row.ActiveSelf();
    }

    const Ref<Grid> grid = GetGrid();
    const Ref<ScrollView> scroll = GetComponentInParent<ScrollView>(true);
    if (grid && _alignCenter) {
        RectTransform& area = *root.GetComponent<RectTransform>();
        const float cells = grid->CellSize().x * static_cast<float>(root.ChildCount());
        // With cells 100 wide and an area of 400, five rows need 500 and start at the left (pivot
        // 0), while three need 300 and are centred (0.5). An exact fit of 400 is still centred.
        // The grid, its area and the scroll window take the same horizontal pivot.
        const float pivotX = cells > area.LocalRect().width ? 0 : 0.5F;
        grid->SetAlignment({pivotX, 1});
        area.SetPivot({pivotX, area.Pivot().y});
        if (const Ref<RectTransform> window = scroll ? scroll->GetComponent<RectTransform>() : nullptr)
            window->SetPivot({pivotX, window->Pivot().y});
    }
    // Our grid takes its order when it is sorted rather than keeping a sort of its own for later repositionings, so
    // it is sorted here, at each drawing.
    if (grid) grid->Sort(&WeaponInfoRecommended::SortGrid);

    // The last category in the grid's order, of those it shows: the grid lays out the shown rows alone, and an "or"
    // after the last of them would lead nowhere.
    Ref<WeaponInfoComparer> lastCategory;
    for (const Ref<Transform>& child : root.Children()) {
        const auto category = child->GetComponent<WeaponInfoComparer>();
        // Each active category overwrites the one before, so the last in sorted order remains;
        // none shown leaves it null.
        if (category && child->GetSceneObject().ActiveSelf()) lastCategory = category;
    }
    if (lastCategory) lastCategory->SetIsLast(true);
    if (scroll) scroll->ResetPosition();
    core::SetActive(_hideWhenEmpty, anyVisible);
}

}  // namespace karvex::weapons
