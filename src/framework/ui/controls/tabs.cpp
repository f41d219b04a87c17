/*
 * Runs a tab bar and a panel that animates in and out. A tap only raises OnSelectedTabChanged;
 * tabs change state when SetCurrentSelectedTab stores a request and ApplyPendingSelection hands it
 * to them, at once or when the bar is next enabled. The panel counts the tweeners it starts, and
 * the last to finish completes a hide.
 */
#include "framework/ui/controls/tabs.h"

#include <algorithm>
#include <utility>

#include "engine/tween/tweener.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

KARVEX_COMPONENT(UITab);
KARVEX_COMPONENT(UITabController);
KARVEX_COMPONENT(UIScreen);

void UITab::Describe(Fields& fields) {
    Button::Describe(fields);
    fields("isDefault", _isDefault);
    fields("onSelect", _onSelect);
    fields("onDeselect", _onDeselect);
}

// A control's look follows its state at once, with no transition to cut short.
void UITab::SetSelected(bool selected) {
    SetInteractable(!selected);
    (selected ? _onSelect : _onDeselect).Invoke(*this);
    selected ? Selected() : Deselected();
}

const Ref<RectTransform>& UITab::ThisWidget() {
    if (!_thisWidget) _thisWidget = GetComponent<RectTransform>();
    return _thisWidget;
}

const std::vector<Ref<UITab>>& UITabController::Tabs() {
    if (!_tabsCached) CacheTabs();
    return _tabs;
}

void UITabController::CacheTabs() {
    // Set before gathering, because selecting the default on an active bar comes back through
    // Tabs() and would otherwise gather again without end.
    _tabsCached = true;
    _tabs = GetComponentsInChildren<UITab>(true);
    for (const Ref<UITab>& tab : _tabs) tab->Clicked.Subscribe(this, [this, tab] { OnTabSelected(*tab); });
    // A tab asked for before the bar first appeared is not overridden by the default one.
    if (!_setCurrentSelectedTabOnEnable) SelectDefaultTab();
}

void UITabController::SetCurrentSelectedTab(const Ref<UITab>& tab) {
    _setCurrentSelectedTabOnEnable = tab;
    if (IsActiveAndEnabled()) ApplyPendingSelection();
}

void UITabController::SelectDefaultTab() {
    // With several defaults the last one wins; with none, nothing is selected.
    for (const Ref<UITab>& tab : _tabs) {
        if (tab->IsDefault()) SetCurrentSelectedTab(tab);
    }
}

void UITabController::OnTabSelected(UITab& tab) {
    const auto found = std::ranges::find(Tabs(), Ref(&tab));
    OnSelectedTabChanged(tab, found == _tabs.end() ? -1 : static_cast<int>(found - _tabs.begin()));
}

void UITabController::PerformActionIfEnabled() {
    if (IsActiveAndEnabled()) ApplyPendingSelection();
}

void UITabController::ApplyPendingSelection() {
    // Fetched before the request is taken: a first gathering must still see it, or it would select
    // the default as well.
    const std::vector<Ref<UITab>>& tabs = Tabs();
    const auto selection = std::exchange(_setCurrentSelectedTabOnEnable, std::nullopt);
    if (!selection) return;
    // A null tab counts as a request too: it equals none of them, so all are deselected.
    for (const Ref<UITab>& tab : tabs) tab->SetSelected(tab == *selection);
}

void UIScreen::Describe(Fields& fields) {
    fields("animate", _animate);
    fields.Method("Show", &UIScreen::Show);
    fields.Method("Hide", &UIScreen::Hide);
}

void UIScreen::Show() {
    // Activated first, since Tweeners() skips children that are not active in the hierarchy.
    GetSceneObject().SetActive(true);
    _dismissing = false;
    if (_animate) PlayTweeners(true);
}

void UIScreen::Hide() {
    _activeTweeners = 0;
    _dismissing = true;
    if (_animate && GetSceneObject().ActiveInHierarchy()) {
        PlayTweeners(false);
        // The last tweener finishes the hide; with none started, it is finished here.
        if (_activeTweeners > 0) return;
    }
    _dismissing = false;
    GetSceneObject().SetActive(false);
    EventAllAnimationsFinished(*this);
}

std::vector<Ref<Tweener>> UIScreen::Tweeners() const {
    std::vector<Ref<Tweener>> tweeners;
    if (const auto own = GetComponent<Tweener>()) tweeners.push_back(own);
    for (const Ref<Transform>& child : GetTransform().Children()) {
        if (!child->GetSceneObject().ActiveInHierarchy()) continue;
        if (const auto tweener = child->GetComponent<Tweener>()) tweeners.push_back(tweener);
    }
    return tweeners;
}

void UIScreen::PlayTweeners(bool forward) {
    _activeTweeners = 0;
    for (const Ref<Tweener>& tweener : Tweeners()) {
        // Dropping the earlier subscription keeps a replayed tweener from being counted down twice
        // for one finish.
        tweener->Finished.UnsubscribeAll(this);
        tweener->Finished.Subscribe(this, &UIScreen::TweenFinished);
        // Played first and then put back at the beginning of its new direction: the toolkit's reset is by
        // direction, so each tweener runs its whole way from that end.
        tweener->Play(forward);
        tweener->ResetToBeginning();
        ++_activeTweeners;
    }
}

void UIScreen::TweenFinished() {
    // With three tweeners the count goes 2, 1, 0, and only the third call gets past here.
    if (--_activeTweeners != 0) return;
    EventAllAnimationsFinished(*this);
    // Read after the event, so a listener that calls Show() clears the flag and the panel stays
    // active.
    if (std::exchange(_dismissing, false)) GetSceneObject().SetActive(false);
}

}  // namespace karvex::ui
