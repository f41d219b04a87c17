#pragma once

#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class RectTransform;
}  // namespace karvex

namespace karvex::ui {
class UIDistribute;
class UITab;
class UITabController;
}  // namespace karvex::ui

namespace karvex::clans {

/// The tabs of the clan screen.
KARVEX_FLAGS(ClanTabs, FindSquad = 1, CreateSquad = 2, MySquad = 4);

/// The tab bar of the clan screen: which tabs show for a player with or without a squad, and the window of each.
class ClanTabsWindow : public ui::WindowView {
public:
    /// One tab and the window shown while it is selected.
    struct ClanTabInfo {
        ClanTabs tabType = ClanTabs::FindSquad;
        Ref<ui::UITab> tab;
        Ref<ui::WindowView> toggleableWindow;
        /// A tap on the tab.
        Signal<ClanTabInfo&> TabClicked;

        void Describe(Fields& fields);
        const Ref<ui::WindowView>& TabWindow() const { return toggleableWindow; }
        const Ref<ui::UITab>& Tab() const { return tab; }
        ClanTabs TabType() const { return tabType; }
        /// The tab's selection shows and dismisses its window, and its tap is reported. A tab's content handlers name
        /// methods of components, which a tab info is not, so the info listens to the tab's own events; `owner` holds
        /// the subscriptions, as the window that holds the info.
        void InitializeTabCallbacks(const Tracked& owner);
        void BindToggleableWindow(const Ref<ui::WindowView>& window) { toggleableWindow = window; }
        void SetVisible(bool visible);
        void ToggleWindowOn();
        void ToggleWindowOff();
        void OnTabClicked();
    };

    void Describe(Fields& fields) override;

    /// Find Squad and My Squad.
    void SetContextWithClan(ClanTabs entryTab);
    /// Find Squad and Create Squad.
    void SetContextWithoutClan(ClanTabs entryTab);
    void BindWindowsToTabs(const Ref<ui::WindowView>& findSquadWindow, const Ref<ui::WindowView>& createSquadWindow,
                           const Ref<ui::WindowView>& squadDetailsWindow);
    void BindWindowToTab(ClanTabs tabType, const Ref<ui::WindowView>& window);
    void SetTabSelected(ClanTabs type);
    void SetTabSelected(ClanTabInfo& profileTabInfo);
    void SetTabsVisible(ClanTabs activeTabs);
    /// With more than one tab the bar shows; with one or none it goes, giving its height back, where the bar is
    /// set to hide a single tab.
    void HideTabsIfAppropriate(int visibleTabs);
    void ShowTabContainer();
    void HideTabContainer();
    const ClanTabInfo* ActiveTabInfo() const { return _activeTabInfo; }
    /// Another info than the active one: the change is announced while the bar shows.
    void SetActiveTabInfo(ClanTabInfo* info);
    ClanTabInfo* GetProfileTabByType(ClanTabs tabType);

protected:
    void OnCreate() override;

private:
    Ref<ui::UITabController> _tabController;
    Ref<ui::UIDistribute> _tabsDistributor;
    std::vector<ClanTabInfo> _tabs;
    int _tabsHeight = 0;
    Ref<RectTransform> _tabsContainer;
    bool _hideTabsIfSingle = false;

public:
    /// (previous window, new window), while the bar is showing.
    Signal<const Ref<ui::WindowView>&, const Ref<ui::WindowView>&> OnActiveTabChanged;

private:
    ClanTabInfo* _activeTabInfo = nullptr;
};

}  // namespace karvex::clans
