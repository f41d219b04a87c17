/*
 * Builds a scrolling ladder with an item for each pvp::Patent value, marks the player's and shows
 * the XP towards the next rank. PatentInfoView hides its template, grid and marker on creation; on
 * start a routine copies the template for each patent, waits a frame and applies the player's
 * values. SetPlayerCurrentPatent may come before or after that, since the values are kept in
 * fields and a filled item list tells that they can be shown at once.
 */
#include "game/profilehub/nest/patent_info_view.h"

#include "base/format.h"
#include "base/numbers.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/scene_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/controls/scroll_helpers.h"
#include "game/menus/widgets/patent_util.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(PlayerInfoPatentViewItem);
KARVEX_COMPONENT(PatentInfoView);

void PlayerInfoPatentViewItem::Describe(Fields& fields) {
    fields("_selectedSize", _selectedSize);
    fields("_notSelectedSize", _notSelectedSize);
    fields("_patentTexture", _patentTexture);
    fields("_patentLabel", _patentLabel);
    fields("_selectedOffSet", _selectedOffSet);
    fields("_selectedColor", _selectedColor);
    fields("_notSelectedColor", _notSelectedColor);
}

void PlayerInfoPatentViewItem::OnCreate() {
    // The authored layout is the selected one: every item starts moved into the other.
    SetSelected(false, true);
}

void PlayerInfoPatentViewItem::OnDestroy() {
    // When the whole ladder goes, its insignia may already have gone before the item.
    if (_patentTexture) _patentTexture->SetTexture({});
}

// The offset is added to where the parts stand, not to a stored base: with an offset of 10 up, a
// second forced selection would leave them 10 too high. The early return prevents that for
// unforced calls. OnCreate has to force, because _isSelected starts false while the layout still
// stands in the selected place.
void PlayerInfoPatentViewItem::SetSelected(bool selected, bool force) {
    if (selected == _isSelected && !force) return;
    const Vector3 move = selected ? _selectedOffSet : -_selectedOffSet;
    for (Transform* part : {&_patentTexture->GetTransform(), &_patentLabel->GetTransform()}) {
        part->SetLocalPosition(part->LocalPosition() + move);
    }
    _patentLabel->SetFontSize(static_cast<float>(selected ? _selectedSize : _notSelectedSize));
    _patentLabel->SetColor(selected ? _selectedColor : _notSelectedColor);
    _isSelected = selected;
}

void PlayerInfoPatentViewItem::SetPatentName(const std::string& patentName) {
    _patentLabel->SetText(patentName);
}

void PlayerInfoPatentViewItem::SetPatentTexture(const Ref<Texture>& texture) {
    _patentTexture->SetTexture(texture);
}

void PatentInfoView::Describe(Fields& fields) {
    fields("_uigrid", _uigrid);
    fields("_patentItem", _patentItem);
    fields("_selectObjParent", _selectObjParent);
    fields("_progressBarCurrentRank", _progressBarCurrentRank);
    fields("_labelCurrentRank", _labelCurrentRank);
    fields("_rankFormat", _rankFormat);
    fields("_snap", _snap);
}

void PatentInfoView::OnCreate() {
    _patentItem->SetActive(false);
    _uigrid->GetSceneObject().SetActive(false);
    _selectObjParent->SetActive(false);
}

void PatentInfoView::OnStart() {
    StartRoutine(Build());
}

Routine PatentInfoView::Build() {
    _uigrid->GetSceneObject().SetActive(true);
    co_await InitializeView();
    _uigrid->GetSceneObject().SetActive(true);
    // With no SetPlayerCurrentPatent call so far, the ladder opens on CopperRaven with 0 of 0 XP
    // and an empty bar.
    SetPlayerInfo(_currentPatent.value_or(pvp::Patent::CopperRaven), _currentRankXp, _nextRankXp);
}

// Appends to _items without clearing it, so it must run once per view; a second run would double
// the ladder.
Routine PatentInfoView::InitializeView() {
    for (const pvp::Patent patent : EnumValues<pvp::Patent>()) {
        const Ref<Texture> texture = menus::PatentUtil::GetPatentTexture(patent);
        // The copy is made in the grid, which is adding it there; it stays inactive until it is filled.
        const Ref<SceneObject> copy = Instantiate(_patentItem, _uigrid->GetTransform());
        const Ref<PlayerInfoPatentViewItem> item = copy->GetComponent<PlayerInfoPatentViewItem>();
        item->ItemPatent = patent;
        item->SetPatentName(localization::Localization::Get(EnumName(patent)));
        item->SetPatentTexture(texture);
        core::KarvexUtils::ResetLocal(copy->GetTransform());
        copy->SetActive(true);
        item->SetSelected(false, false);
        _items.push_back(item);
    }
    // A SetPlayerCurrentPatent call during this wait finds the items and selects at once. Build
    // then applies the same values again, and SetSelected ignores the repeat instead of moving the
    // item twice.
    co_await NextFrame();
}

void PatentInfoView::SetPlayerCurrentPatent(pvp::Patent currentPatent, float currentRankXp, float nextRankXp) {
    _currentPatent = currentPatent;
    _currentRankXp = currentRankXp;
    _nextRankXp = nextRankXp;
    if (!_items.empty()) SetPlayerInfo(currentPatent, currentRankXp, nextRankXp);
}

void PatentInfoView::SetPlayerInfo(pvp::Patent patent, float currentRankXp, float nextRankXp) {
    for (const Ref<PlayerInfoPatentViewItem>& item : _items) {
        if (item->ItemPatent != patent) continue;
        // There is one marker for the whole ladder. It changes parent first, so that the reset
        // places it relative to the new item.
        _selectObjParent->GetTransform().SetParent(&item->GetTransform());
        core::KarvexUtils::ResetLocal(_selectObjParent->GetTransform());
        _selectObjParent->SetActive(true);
        item->SetSelected(true, false);
        // GoldenSkull has no next rank to count towards, so its label is hidden. Elsewhere 150 of
        // 600 XP reads "150 / 600" in the default format, with the bar at 0.25.
        _labelCurrentRank->GetSceneObject().SetActive(patent != pvp::Patent::GoldenSkull);
        // Each rounded half to even, then grouped by the language's rule, as every number the game shows.
        _labelCurrentRank->SetText(Format(_rankFormat, localization::Number(RoundToInt(currentRankXp)),
                                          localization::Number(RoundToInt(nextRankXp))));
        // With no next rank there is nothing to fill towards.
        _progressBarCurrentRank->SetValue(nextRankXp > 0 ? currentRankXp / nextRankXp : 0);
        _snap->To(*item->GetSceneObject().GetComponent<RectTransform>());
    }
}

}  // namespace karvex::profilehub
