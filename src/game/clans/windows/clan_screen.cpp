#include "game/clans/windows/clan_screen.h"

#include "base/guard.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clan_details_window.h"
#include "game/clans/windows/clan_search_window.h"
#include "game/clans/windows/clans_create_window.h"
#include "game/clans/windows/clans_view.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"

namespace karvex::clans {

// The presenter and the scene references are those of the screen's input, which the base keeps for the screen.
ClanScreenViewController::ClanScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::ClanScreen, input) {
    // The squad windows share the menus' one view, which is made here when no window has made it yet.
    ClansView::Ensure();
    _tabsWindow = Input().WindowRepository()->Get<ClanTabsWindow>();
    _clanSearchWindow = Input().WindowRepository()->Get<ClanSearchWindow>();
    _clanCreateWindow = Input().WindowRepository()->Get<ClansCreateWindow>();
    _clanDetailsWindow = Input().WindowRepository()->Get<ClanDetailsWindow>();
    _clansEditWindow = Input().WindowRepository()->Get<ClansEditWindow>();
    // An input without the menus' popups has no dialog or profile popup to hand out; the tag and the members' details
    // then do nothing.
    if (Input().PopupRepository())
        _clanDetailsWindow->SetButtonDialogPopup(Input().PopupRepository()->Get<menus::ConfirmPopup>());
    _menuTopBarViewController = AddTopBar(app::App::CurrentGameMode());
    AddWindowView(_tabsWindow);
    BindWindowsToProfileTabs();
    SetContextFromPlayer();
    // The first tab's window is chosen before the tab window's changes are heard, so it is taken in here; later tabs'
    // windows come and go as the active tab changes.
    if (const Ref<ui::WindowView> active = ActiveTabWindow()) AddWindowView(active);
    if (Input().PopupRepository())
        _playerProfileInfoPopup = Input().PopupRepository()->GetLazy<profilehub::PlayerProfileInfoPopup>();
}

ClanScreenViewController::~ClanScreenViewController() {
    Unsubscribe();
}

void ClanScreenViewController::BindWindowsToProfileTabs() {
    _tabsWindow->BindWindowsToTabs(_clanSearchWindow, _clanCreateWindow, _clanDetailsWindow);
}

void ClanScreenViewController::SetContextFromPlayer() {
    Initialize(app::App::ClansInteractor().ClanPlayer().HasMembershipInClan());
}

void ClanScreenViewController::Initialize(bool hasSquad) {
    if (hasSquad)
        InitializeForSquad();
    else
        InitializeWithoutSquad(ClanTabs::FindSquad);
}

// A change of context first takes the overlay away: the details window may lie over Find Squad as another squad's and
// then become My Squad's tab window, which it cannot be while it is also remembered as the overlay.
void ClanScreenViewController::InitializeForSquad() {
    HideOverlay();
    _tabsWindow->SetContextWithClan(ClanTabs::MySquad);
}

void ClanScreenViewController::InitializeWithoutSquad(ClanTabs entryTab) {
    HideOverlay();
    _tabsWindow->SetContextWithoutClan(entryTab);
}

Ref<ui::WindowView> ClanScreenViewController::ActiveTabWindow() const {
    const ClanTabsWindow::ClanTabInfo* active = _tabsWindow->ActiveTabInfo();
    return active ? active->toggleableWindow : Ref<ui::WindowView>();
}

// The details window is My Squad's tab window and also the overlay of another squad: it is not dismissed under itself.
// An overlay replaces the one shown before, which would otherwise stay open under it.
void ClanScreenViewController::ShowOverlay(const Ref<ui::WindowView>& window) {
    if (const Ref<ui::WindowView> active = ActiveTabWindow(); active && active != window) active->Dismiss();
    if (_overlayWindow && _overlayWindow != window) _overlayWindow->Dismiss();
    _overlayWindow = window;
    AddWindowView(window);
    window->Show();
}

void ClanScreenViewController::HideOverlay() {
    if (_overlayWindow) {
        const Ref<ui::WindowView> overlay = std::exchange(_overlayWindow, {});
        // The details window laid over My Squad is the tab's own window: it stays, as the tab.
        if (overlay != ActiveTabWindow()) {
            RemoveWindowView(overlay);
            overlay->Dismiss();
        }
    }
    if (const Ref<ui::WindowView> active = ActiveTabWindow(); active && !active->IsShowing()) active->Show();
}

void ClanScreenViewController::OnGoBackClicked() {
    HideOverlay();
}

void ClanScreenViewController::OnWeaponClick(weapons::WeaponData& weaponData) {
    // The presenter that shows this screen; a root that knows no arsenal gives none, and then nothing opens.
    const Ref<ui::ScreenViewPresenter>& presenter = Input().ViewPresenter;
    const auto arsenal =
        presenter->GetScreenViewController<menus::ArsenalScreenViewController>(menus::MenusScreen::Arsenal);
    if (!arsenal) return;
    // Selected before it is presented, so that the arsenal opens on that weapon rather than show another first.
    arsenal->SelectWeapon(weaponData);
    presenter->PresentScreenViewController(arsenal);
}

void ClanScreenViewController::OnActiveTabChanged(const Ref<ui::WindowView>& lastWindow,
                                                  const Ref<ui::WindowView>& newWindow) {
    HideOverlay();
    if (lastWindow) RemoveWindowView(lastWindow);
    if (newWindow) AddWindowView(newWindow);
}

// The flag keeps a second presentation from subscribing twice, and lets the destructor let go of the windows' events
// when the screen goes while presented.
void ClanScreenViewController::Subscribe() {
    if (std::exchange(_subscribed, true)) return;
    _tabsWindow->OnActiveTabChanged.Subscribe(
        _tabsWindow.Get(),
        [this](const Ref<ui::WindowView>& last, const Ref<ui::WindowView>& now) { OnActiveTabChanged(last, now); });
    _clanCreateWindow->ClanCreated.Subscribe(_clanCreateWindow.Get(), [this] { InitializeForSquad(); });
    _clanSearchWindow->ClanDetailsRequested.Subscribe(_clanSearchWindow.Get(), [this](const std::string& clanId) {
        _clanDetailsWindow->Setup(clanId, [this] { ShowOverlay(_clanDetailsWindow); });
    });
    _clanDetailsWindow->OnEditSquadClicked.Subscribe(_clanDetailsWindow.Get(),
                                                     [this] { ShowOverlay(_clansEditWindow); });
    _clanDetailsWindow->OnLeaveSquadClicked.Subscribe(_clanDetailsWindow.Get(),
                                                      [this] { InitializeWithoutSquad(ClanTabs::FindSquad); });
    _clanDetailsWindow->OnClanMembershipChanged.Subscribe(_clanDetailsWindow.Get(), [this](const std::string& clanId) {
        _clanDetailsWindow->Setup(clanId, [this] {
            // The change may be a refused application or the player's leaving: only a player who is now in a squad
            // is shown as one.
            if (app::App::ClansInteractor().ClanPlayer().HasMembershipInClan()) InitializeForSquad();
        });
    });
    _clanDetailsWindow->ShowMemberDetails.Subscribe(
        _clanDetailsWindow.Get(), [this](const std::string& publicId) { ShowMemberDetails(publicId); });
    _clansEditWindow->OnClanUpdateClicked.Subscribe(_clansEditWindow.Get(), [this](bool) {
        HideOverlay();
        // My Squad, shown again under the form, shows what the form saved.
        _clanDetailsWindow->RefreshWithPlayerClan();
    });
}

// The windows belong to the menus' scene, which may be unloaded before the screen lets go of them.
void ClanScreenViewController::Unsubscribe() {
    if (!std::exchange(_subscribed, false)) return;
    if (_tabsWindow) _tabsWindow->OnActiveTabChanged.UnsubscribeAll(_tabsWindow.Get());
    if (_clanCreateWindow) _clanCreateWindow->ClanCreated.UnsubscribeAll(_clanCreateWindow.Get());
    if (_clanSearchWindow) _clanSearchWindow->ClanDetailsRequested.UnsubscribeAll(_clanSearchWindow.Get());
    if (_clanDetailsWindow) {
        _clanDetailsWindow->OnEditSquadClicked.UnsubscribeAll(_clanDetailsWindow.Get());
        _clanDetailsWindow->OnLeaveSquadClicked.UnsubscribeAll(_clanDetailsWindow.Get());
        _clanDetailsWindow->OnClanMembershipChanged.UnsubscribeAll(_clanDetailsWindow.Get());
        _clanDetailsWindow->ShowMemberDetails.UnsubscribeAll(_clanDetailsWindow.Get());
    }
    if (_clansEditWindow) _clansEditWindow->OnClanUpdateClicked.UnsubscribeAll(_clansEditWindow.Get());
}

void ClanScreenViewController::ShowMemberDetails(const std::string& publicId) {
    // A presenter set up without a popup factory has no profile popup to show.
    if (!Input().PopupRepository()) return;
    _playerProfilePopup = std::make_unique<profilehub::PlayerProfileInfoPopupViewController>(
        *Input().ViewPresenter, Input().ViewPresenter->SceneObjectsReferences(), _playerProfileInfoPopup);
    _playerProfilePopup->Show(publicId);
}

void ClanScreenViewController::OnPresent() {
    Subscribe();
    MenuScreenViewController::OnPresent();
    SetContextFromPlayer();
}

void ClanScreenViewController::OnDismiss() {
    Unsubscribe();
    // The overlay goes with the screen, so that the next opening starts on the tab alone.
    if (_overlayWindow) {
        RemoveWindowView(_overlayWindow);
        _overlayWindow = {};
    }
    MenuScreenViewController::OnDismiss();
}

}  // namespace karvex::clans
