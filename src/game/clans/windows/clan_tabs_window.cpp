#include "game/clans/windows/clan_tabs_window.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/distributors.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanTabsWindow);

void ClanTabsWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_findTab", _findTab);
    fields.Required("_createTab", _createTab);
    fields.Required("_mySquadTab", _mySquadTab);
    fields("tabsDistributor", _tabsDistributor);
    fields("tabsHeight", _tabsHeight);
    fields("tabsContainer", _tabsContainer);
    fields("hideTabsIfSingle", _hideTabsIfSingle);
}

void ClanTabsWindow::ClanTabInfo::InitializeTabCallbacks(ClanTabsWindow& owner) {
    const ClanTabs type = tabType;
    tab->ValueChanged.Subscribe(&owner, [&owner, type](bool on) {
        if (on) owner.SetTabSelected(type);
    });
}

void ClanTabsWindow::ClanTabInfo::SetVisible(bool visible) {
    tab->GetSceneObject().SetActive(visible);
}

bool ClanTabsWindow::ClanTabInfo::IsVisible() const {
    return tab->GetSceneObject().ActiveSelf();
}

void ClanTabsWindow::ClanTabInfo::ToggleWindowOn() {
    if (toggleableWindow && !toggleableWindow->IsShowing()) toggleableWindow->Show();
}

void ClanTabsWindow::ClanTabInfo::ToggleWindowOff() {
    if (toggleableWindow && toggleableWindow->IsShowing()) toggleableWindow->Dismiss();
}

void ClanTabsWindow::OnCreate() {
    WindowView::OnCreate();
    EnsureTabs();
}

void ClanTabsWindow::EnsureTabs() {
    if (!_tabs.empty()) return;
    _tabs = {{ClanTabs::FindSquad, _findTab, {}},
             {ClanTabs::CreateSquad, _createTab, {}},
             {ClanTabs::MySquad, _mySquadTab, {}}};
    for (ClanTabInfo& info : _tabs) info.InitializeTabCallbacks(*this);
}

ClanTabsWindow::ClanTabInfo* ClanTabsWindow::GetProfileTabByType(ClanTabs tabType) {
    EnsureTabs();
    for (ClanTabInfo& info : _tabs) {
        if (info.tabType == tabType) return &info;
    }
    return nullptr;
}

bool ClanTabsWindow::IsTabVisible(ClanTabs tabType) {
    const ClanTabInfo* info = GetProfileTabByType(tabType);
    return info && info->IsVisible();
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
    EnsureTabs();
    int visibleTabs = 0;
    for (ClanTabInfo& info : _tabs) {
        info.SetVisible(HasFlag(activeTabs, info.tabType));
        if (info.IsVisible()) ++visibleTabs;
    }
    HideTabsIfAppropriate(visibleTabs);
    if (_tabsDistributor) _tabsDistributor->RepositionNow();
}

void ClanTabsWindow::HideTabsIfAppropriate(int visibleTabs) {
    if (visibleTabs > 1)
        ShowTabContainer();
    else if (_hideTabsIfSingle)
        HideTabContainer();
}

// The bar is anchored along the top, so its height is what its bottom offset would take from the content.
void ClanTabsWindow::ShowTabContainer() {
    if (!_tabsContainer) return;
    _tabsContainer->SetHeight(static_cast<float>(_tabsHeight));
    _tabsContainer->GetSceneObject().SetActive(true);
}

void ClanTabsWindow::HideTabContainer() {
    if (!_tabsContainer) return;
    _tabsContainer->SetHeight(0);
    _tabsContainer->GetSceneObject().SetActive(false);
}

void ClanTabsWindow::SetTabSelected(ClanTabs type) {
    if (ClanTabInfo* info = GetProfileTabByType(type)) SetTabSelected(*info);
}

void ClanTabsWindow::SetTabSelected(ClanTabInfo& profileTabInfo) {
    for (ClanTabInfo& other : _tabs) {
        other.tab->SetIsOnWithoutNotify(&other == &profileTabInfo);
        other.tab->SetInteractable(&other != &profileTabInfo);
    }
    // A context selects its entry tab again, which shows that tab's window and dismisses the others.
    for (ClanTabInfo& other : _tabs) {
        if (&other != &profileTabInfo && other.toggleableWindow != profileTabInfo.toggleableWindow)
            other.ToggleWindowOff();
    }
    // A tab's window opens with the tab window: a context set before the screen shows only chooses it, so that the
    // window's first requests belong to the screen that is then on.
    if (GetSceneObject().ActiveInHierarchy()) profileTabInfo.ToggleWindowOn();
    if (_active == &profileTabInfo) return;
    const Ref<ui::WindowView> previous = _active ? _active->toggleableWindow : Ref<ui::WindowView>();
    _active = &profileTabInfo;
    if (IsShowing()) OnActiveTabChanged(previous, profileTabInfo.toggleableWindow);
}

}  // namespace karvex::clans
