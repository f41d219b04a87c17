#pragma once

#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "framework/ui/windows/window_view.h"

namespace karvex {
class RectTransform;
class Toggle;
}  // namespace karvex

namespace karvex::ui {
class UIDistribute;
}

namespace karvex::clans {

/// The tabs of the clan screen.
KARVEX_FLAGS(ClanTabs, FindSquad = 1, CreateSquad = 2, MySquad = 4);

/// The tab bar of the clan screen: which tabs show for a player with or without a squad, and the window of each.
class ClanTabsWindow : public ui::WindowView {
public:
    /// Its tab and type are plain fields and are read as such; no tap event of its own is needed, as the tab's
    /// toggle reports a tap to the window (see `_findTab`).
    struct ClanTabInfo {
        ClanTabs tabType = ClanTabs::FindSquad;
        Ref<Toggle> tab;
        Ref<ui::WindowView> toggleableWindow;

        const Ref<ui::WindowView>& TabWindow() const { return toggleableWindow; }
        /// A tap on the tab reports it to the owner, which selects it.
        void InitializeTabCallbacks(ClanTabsWindow& owner);
        void BindToggleableWindow(const Ref<ui::WindowView>& window) { toggleableWindow = window; }
        void SetVisible(bool visible);
        bool IsVisible() const;
        /// The tab's window shows while the tab is selected, and goes when another is.
        void ToggleWindowOn();
        void ToggleWindowOff();
    };

    /// (previous window, new window), while the bar is showing.
    Signal<const Ref<ui::WindowView>&, const Ref<ui::WindowView>&> OnActiveTabChanged;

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
    const ClanTabInfo* ActiveTabInfo() const { return _active; }
    ClanTabInfo* GetProfileTabByType(ClanTabs tabType);
    bool IsTabVisible(ClanTabs tabType);

protected:
    void OnCreate() override;

private:
    void EnsureTabs();

    // The three tabs the clan screen asks for, each a toggle of the bar's group: the group is the tab controller that
    // switches one on and the others off, and the window takes the list of tab infos from them when it is made. A
    // toggle's handlers name methods of components, which the tab infos are not, so a tap reaches the window through
    // the toggle's change of value, and selecting shows the tab's window and dismisses the others' itself.
    Ref<Toggle> _findTab;
    Ref<Toggle> _createTab;
    Ref<Toggle> _mySquadTab;
    Ref<ui::UIDistribute> _tabsDistributor;
    int _tabsHeight = 0;
    Ref<RectTransform> _tabsContainer;
    bool _hideTabsIfSingle = false;
    std::vector<ClanTabInfo> _tabs;
    ClanTabInfo* _active = nullptr;
};

}  // namespace karvex::clans
