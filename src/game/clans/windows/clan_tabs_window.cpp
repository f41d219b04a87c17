#include "game/clans/windows/clan_tabs_window.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/toggle.h"

namespace karvex::clans {

KARVEX_COMPONENT(ClanTabsWindow);

void ClanTabsWindow::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_findTab", _findTab);
    fields.Required("_createTab", _createTab);
    fields.Required("_mySquadTab", _mySquadTab);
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
    for (ClanTabInfo& info : _tabs) {
        const ClanTabs type = info.tabType;
        info.tab->ValueChanged.Subscribe(this, [this, type](bool on) {
            if (on) SetTabSelected(type);
        });
    }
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
    return info && info->tab->GetSceneObject().ActiveSelf();
}

void ClanTabsWindow::BindWindowsToTabs(const Ref<ui::WindowView>& findSquadWindow,
                                       const Ref<ui::WindowView>& createSquadWindow,
                                       const Ref<ui::WindowView>& squadDetailsWindow) {
    BindWindowToTab(ClanTabs::FindSquad, findSquadWindow);
    BindWindowToTab(ClanTabs::CreateSquad, createSquadWindow);
    BindWindowToTab(ClanTabs::MySquad, squadDetailsWindow);
}

void ClanTabsWindow::BindWindowToTab(ClanTabs tabType, const Ref<ui::WindowView>& window) {
    if (ClanTabInfo* info = GetProfileTabByType(tabType)) info->toggleableWindow = window;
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
    for (ClanTabInfo& info : _tabs) info.tab->GetSceneObject().SetActive(HasFlag(activeTabs, info.tabType));
}

void ClanTabsWindow::SetTabSelected(ClanTabs type) {
    if (ClanTabInfo* info = GetProfileTabByType(type)) Select(*info);
}

void ClanTabsWindow::Select(ClanTabInfo& info) {
    for (ClanTabInfo& other : _tabs) {
        other.tab->SetIsOnWithoutNotify(&other == &info);
        other.tab->SetInteractable(&other != &info);
    }
    // A context selects its entry tab again, which shows that tab's window and dismisses the others.
    for (ClanTabInfo& other : _tabs) {
        if (&other != &info && other.toggleableWindow && other.toggleableWindow != info.toggleableWindow &&
            other.toggleableWindow->IsShowing())
            other.toggleableWindow->Dismiss();
    }
    if (info.toggleableWindow && !info.toggleableWindow->IsShowing()) info.toggleableWindow->Show();
    if (_active == &info) return;
    const Ref<ui::WindowView> previous = _active ? _active->toggleableWindow : Ref<ui::WindowView>();
    _active = &info;
    if (IsShowing()) OnActiveTabChanged(previous, info.toggleableWindow);
}

}  // namespace karvex::clans
