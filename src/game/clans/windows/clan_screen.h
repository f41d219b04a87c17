#pragma once

#include <memory>
#include <string>

#include "framework/ui/screens/ui_control.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/clans/windows/clan_tabs_window.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::profilehub {
class PlayerProfileInfoPopup;
class PlayerProfileInfoPopupViewController;
}  // namespace karvex::profilehub

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::home {
class TopBarViewController;
}

namespace karvex::clans {

class ClanSearchWindow;
class ClansCreateWindow;
class ClansEditWindow;
class ClanDetailsWindow;

/// The clan screen (`MenusScreen::ClanScreen`): Find Squad and Create Squad for a player without a squad, Find Squad
/// and My Squad for a member, with another squad's details or the own squad's edit form laid over the tab.
/// The presenter and the scene references are the base's, from the input the screen was made with.
class ClanScreenViewController : public menus::MenuScreenViewController, public ui::IBackButtonController {
public:
    explicit ClanScreenViewController(const ui::ScreenViewControllerInput& input);
    ~ClanScreenViewController() override;

    void Initialize(bool hasSquad);
    void InitializeForSquad();
    void InitializeWithoutSquad(ClanTabs entryTab);

    void OnPresent() override;
    void OnDismiss() override;
    bool HasBackButtonControl() const override { return static_cast<bool>(_overlayWindow); }
    void OnGoBackClicked() override;
    /// The arsenal, with that weapon selected.
    void OnWeaponClick(weapons::WeaponData& weaponData);

    /// The tabs on show; the tests of the screens that open the squads on a tab read it.
    const Ref<ClanTabsWindow>& TabsWindow() const { return _tabsWindow; }

    /// Find Squad to the search, Create Squad to the form, My Squad to the squad's details.
    void BindWindowsToProfileTabs();

private:
    void SetContextFromPlayer();
    void ShowOverlay(const Ref<ui::WindowView>& window);
    void HideOverlay();
    Ref<ui::WindowView> ActiveTabWindow() const;
    void OnActiveTabChanged(const Ref<ui::WindowView>& lastWindow, const Ref<ui::WindowView>& newWindow);
    void Subscribe();
    void Unsubscribe();
    /// A member's public profile, with the squad's actions that the two roles allow; a new controller for each tap.
    void ShowMemberDetails(const std::string& publicId);

    Ref<ClanTabsWindow> _tabsWindow;
    Ref<ClanSearchWindow> _clanSearchWindow;
    Ref<ClansCreateWindow> _clanCreateWindow;
    Ref<ClanDetailsWindow> _clanDetailsWindow;
    Ref<ClansEditWindow> _clansEditWindow;
    Ref<ui::WindowView> _overlayWindow;
    std::shared_ptr<home::TopBarViewController> _menuTopBarViewController;
    /// Taken with the screen; the popup itself is made the first time a member is shown.
    ui::LazyViewReference<profilehub::PlayerProfileInfoPopup> _playerProfileInfoPopup;
    std::unique_ptr<profilehub::PlayerProfileInfoPopupViewController> _playerProfilePopup;
    bool _subscribed = false;
};

}  // namespace karvex::clans
