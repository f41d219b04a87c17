#include "game/clans/windows/clan_tabs_window.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/controls/tabs.h"
#include "framework/ui/layout/distributors.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanTabsWindow);

void ClanTabsWindow::ClanTabInfo::Describe(Fields& fields) {
    fields("tabType", tabType);
    fields.Required("tab", tab);
    fields("toggleableWindow", toggleableWindow);
}

void ClanTabsWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("tabController", _tabController);
    fields.Required("tabsDistributor", _tabsDistributor);
    fields("tabs", _tabs);
    fields("tabsHeight", _tabsHeight);
    fields.Required("tabsContainer", _tabsContainer);
    fields("hideTabsIfSingle", _hideTabsIfSingle);
}

void ClanTabsWindow::ClanTabInfo::InitializeTabCallbacks(const Tracked& owner) {
    tab->Selected.Subscribe(&owner, [this] { ToggleWindowOn(); });
    tab->Deselected.Subscribe(&owner, [this] { ToggleWindowOff(); });
    tab->Clicked.Subscribe(&owner, [this] { OnTabClicked(); });
}

void ClanTabsWindow::ClanTabInfo::SetVisible(bool visible) {
    tab->GetSceneObject().SetActive(visible);
}

void ClanTabsWindow::ClanTabInfo::ToggleWindowOn() {
    if (toggleableWindow) toggleableWindow->Show();
}

void ClanTabsWindow::ClanTabInfo::ToggleWindowOff() {
    if (toggleableWindow) toggleableWindow->Dismiss(false);
}

void ClanTabsWindow::ClanTabInfo::OnTabClicked() {
    TabClicked(*this);
}

// The infos are the window's own and stay where they are for its life, so their handlers may point at them.
void ClanTabsWindow::OnCreate() {
    WindowView::OnCreate();
    for (ClanTabInfo& info : _tabs) {
        info.InitializeTabCallbacks(*this);
        info.TabClicked.Subscribe(this, [this](ClanTabInfo& clicked) { SetTabSelected(clicked); });
    }
}

ClanTabsWindow::ClanTabInfo* ClanTabsWindow::GetProfileTabByType(ClanTabs tabType) {
    for (ClanTabInfo& info : _tabs) {
        if (info.tabType == tabType) return &info;
    }
    return nullptr;
}

void ClanTabsWindow::BindWindowsToTabs(const Ref<ui::WindowView>& findSquadWindow,
                                       const Ref<ui::WindowView>& createSquadWindow,
                                       const Ref<ui::WindowView>& squadDetailsWindow) {
    BindWindowToTab(ClanTabs::FindSquad, findSquadWindow);
    BindWindowToTab(ClanTabs::CreateSquad, createSquadWindow);
    BindWindowToTab(ClanTabs::MySquad, squadDetailsWindow);
}

void ClanTabsWindow::BindWindowToTab(ClanTabs tabType, const Ref<ui::WindowView>& window) {
    if (ClanTabInfo* info = GetProfileTabByType(tabType)) info->BindToggleableWindow(window);
}

void ClanTabsWindow::SetContextWithClan(ClanTabs entryTab) {
    SetTabsVisible(ClanTabs::FindSquad | ClanTabs::MySquad);
    SetTabSelected(entryTab);
}

void ClanTabsWindow::SetContextWithoutClan(ClanTabs entryTab) {
    SetTabsVisible(ClanTabs::FindSquad | ClanTabs::CreateSquad);
    SetTabSelected(entryTab);
}

void ClanTabsWindow::SetTabsVisible(ClanTabs activeTabs) {
    int visibleTabs = 0;
    for (ClanTabInfo& info : _tabs) {
        const bool visible = HasFlag(activeTabs, info.tabType);
        info.SetVisible(visible);
        if (visible) ++visibleTabs;
    }
    HideTabsIfAppropriate(visibleTabs);
    _tabsDistributor->RepositionNow();
}

void ClanTabsWindow::HideTabsIfAppropriate(int visibleTabs) {
    if (visibleTabs > 1)
        ShowTabContainer();
    else if (_hideTabsIfSingle)
        HideTabContainer();
}

// The bar is anchored along the top, so its height is what its bottom offset would take from the content.
void ClanTabsWindow::ShowTabContainer() {
    _tabsContainer->SetHeight(static_cast<float>(_tabsHeight));
    _tabsContainer->GetSceneObject().SetActive(true);
}

void ClanTabsWindow::HideTabContainer() {
    _tabsContainer->SetHeight(0);
    _tabsContainer->GetSceneObject().SetActive(false);
}

void ClanTabsWindow::SetTabSelected(ClanTabs type) {
    if (ClanTabInfo* info = GetProfileTabByType(type)) SetTabSelected(*info);
}

// The tab controller selects the tab, which shows its window and dismisses the others'. It sits on the window, so
// that while the window is not showing the selection waits for it: a context set before the screen shows only chooses
// the tab, and the window's first requests belong to the screen that is then on.
void ClanTabsWindow::SetTabSelected(ClanTabInfo& profileTabInfo) {
    SetActiveTabInfo(&profileTabInfo);
    _tabController->SetCurrentSelectedTab(profileTabInfo.tab);
}

void ClanTabsWindow::SetActiveTabInfo(ClanTabInfo* info) {
    if (_activeTabInfo == info) return;
    const Ref<ui::WindowView> previous = _activeTabInfo ? _activeTabInfo->toggleableWindow : Ref<ui::WindowView>();
    _activeTabInfo = info;
    if (OnActiveTabChanged.HasSubscribers() && IsShowing())
        OnActiveTabChanged(previous, info ? info->toggleableWindow : Ref<ui::WindowView>());
}

}  // namespace karvex::clans
