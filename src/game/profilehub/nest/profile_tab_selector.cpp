/*
 * Keeps one current tab, lays the tab bar out again, moves a marker under that tab and tells
 * listeners about the change. Taps arrive through the tab controller's signal, subscribed to in
 * OnStart, while other code can set or reset the tab directly. With no current tab the marker
 * stays where it was.
 */
#include "game/profilehub/nest/profile_tab_selector.h"

#include <algorithm>

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/controls/tabs.h"
#include "framework/ui/layout/distributors.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(ProfileTabSelector);

void ProfileTabSelector::Describe(Fields& fields) {
    fields.Required("_selectionIndicator", _selectionIndicator);
    fields.Required("_tabController", _tabController);
    fields.Required("_uiDistribute", _uiDistribute);
    fields.Method("Reset", &ProfileTabSelector::Reset);
    fields.Method("ResetAndOpen", &ProfileTabSelector::ResetAndOpen);
    fields.Method("RaiseOnTabChange", &ProfileTabSelector::RaiseOnTabChange);
    fields.Method("UpdateSelection", &ProfileTabSelector::UpdateSelection);
}

void ProfileTabSelector::OnStart() {
    // The tab controller only reports a tap and leaves choosing the tab to its listener: the marker is that listener,
    // and choosing a tab moves it under the tab.
    _tabController->OnSelectedTabChanged.Subscribe(this, [this](ui::UITab& tab, int) { SetCurrentSelectedTab(&tab); });
    // The selector is passed as a parameter because a coroutine keeps its parameters, whereas
    // captures would die with this temporary lambda at the first wait.
    StartRoutine([](ProfileTabSelector* selector) -> Routine {
        co_await NextFrame();
        selector->UpdateSelection();
    }(this));
}

// Listeners receive an empty reference here, so they must accept one.
void ProfileTabSelector::OnDisable() {
    _currentTab = nullptr;
    RaiseOnTabChange();
}

void ProfileTabSelector::UpdateSelection() {
    if (!_currentTab) return;
    _tabController->SetCurrentSelectedTab(_currentTab);
    // Laid out before measuring, or the marker would take the tab's old place.
    _uiDistribute->RepositionNow();
    const Ref<RectTransform> tab = _currentTab->GetSceneObject().GetComponent<RectTransform>();
    const Ref<Transform> parent = _selectionIndicator->GetTransform().Parent();
    // As wide as the tab and right under it.
    const Rect under = tab->RectIn(*parent);
    Rect marker = _selectionIndicator->RectInParent();
    // Only x and width change: a marker at x 0, width 50 under a tab at x 120, width 80 becomes
    // 120 and 80, keeping its y and height.
    marker.x = under.x;
    marker.width = under.width;
    _selectionIndicator->SetRectInParent(marker);
}

void ProfileTabSelector::SetCurrentSelectedTab(const Ref<ui::UITab>& tab) {
    _currentTab = tab;
    UpdateSelection();
    RaiseOnTabChange();
}

void ProfileTabSelector::SetTabState(const Ref<ui::UITab>& tab, bool value) {
    if (!tab) return;
    const auto& tabs = _tabController->Tabs();
    if (std::ranges::find(tabs, tab) == tabs.end()) return;
    tab->GetSceneObject().SetActive(value);
    _uiDistribute->RepositionNow();
    // Showing or hiding one tab can shift the others, so the marker is measured again; the current
    // tab stays selected even if it was the one hidden.
    UpdateSelection();
}

Ref<ui::UITab> ProfileTabSelector::DefaultTab() const {
    for (const Ref<ui::UITab>& tab : _tabController->Tabs()) {
        if (tab && tab->IsDefault()) return tab;
    }
    return {};
}

void ProfileTabSelector::Reset() {
    _currentTab = DefaultTab();
    UpdateSelection();
    RaiseOnTabChange();
    // Listeners have just run and may have moved the tabs, so the marker is placed again.
    UpdateSelection();
}

void ProfileTabSelector::ResetAndOpen() {
    if (const Ref<ui::UITab> tab = DefaultTab()) tab->Click();
}

void ProfileTabSelector::RaiseOnTabChange() {
    if (OnTabChange.HasSubscribers()) OnTabChange(_currentTab);
}

}  // namespace karvex::profilehub
