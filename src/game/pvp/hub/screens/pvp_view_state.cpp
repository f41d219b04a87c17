/*
 * Carries a tab change through the hub and drives its loading window and connection dialogs.
 * PvpViewState stores the new option and then raises PvpViewOptionChanged; a PvpTabSelector that
 * receives the change activates or deactivates its tab, and the option provider can remember the
 * option for the next start. The presenters sit between that logic and the views: they fill in the
 * text first, then show. The dialog presenters pass the player's close on through their Closed
 * callback.
 */
#include "game/pvp/hub/screens/pvp_view_state.h"

#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/battle_area.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/loadout/pvp_loadout_view.h"
#include "game/pvp/leagues/loadout/special_bullets_inventory_view.h"

namespace karvex::pvp {

KARVEX_COMPONENT(LoadingWindowView);
KARVEX_COMPONENT(PvpViewContainer);
KARVEX_COMPONENT(PvpViewFactory);

void PvpViewContainer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("container", _container);
}

Transform& PvpViewContainer::GetTransform() const {
    return *_container;
}

void PvpViewFactory::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("pvpHubView", _pvpHubView);
    fields.Required("pvpViewContainer", _pvpViewContainer);
    // The loadout views and the inventory are not required, unlike the fields around them. Their
    // getters return a Ref, so a hub without a loadout panel can leave them out.
    fields("pvpLoadoutView", _pvpLoadoutView);
    fields("pvpLoadoutWithSpecialBulletsView", _pvpLoadoutWithSpecialBulletsView);
    fields("specialBulletsInventoryView", _specialBulletsInventoryView);
    fields.Required("loadingWindowView", _loadingWindowView);
    fields.Required("waitAndCaller", _waitAndCaller);
    fields.Required("bottomButtonsBar", _bottomButtonsBar);
    fields.Required("arenaStatsButtonView", _arenaStatsButtonView);
    fields.Required("weaponButtonView", _weaponButtonView);
    fields.Required("gearButtonView", _gearButtonView);
    fields.Required("arenaChallengeButtonView", _arenaChallengeButtonView);
    fields.Required("weeklyCompetitionButtonView", _weeklyCompetitionButtonView);
    fields.Required("bundleDownloadBattleButtonView", _bundleDownloadBattleButtonView);
    fields.Required("battleButtonView", _battleButtonView);
    fields.Required("arenaChallengeCommonBattleButtonView", _arenaChallengeCommonBattleButtonView);
    fields.Required("arenaChallengeStartFreeButtonView", _arenaChallengeStartFreeButtonView);
    fields.Required("arenaChallengeStartWithCostButtonView", _arenaChallengeStartWithCostButtonView);
    // Optional again: a template without these highlights still loads, and the getters then give
    // an empty Ref.
    fields("gearButtonHighlightView", _gearButtonHighlightView);
    fields("weeklyCompetitionButtonHighlightView", _weeklyCompetitionButtonHighlightView);
    fields("arenaChallengeButtonHighlightView", _arenaChallengeButtonHighlightView);
    fields("isPvpLoadoutEnabled", _isPvpLoadoutEnabled);
}

PvpHubView& PvpViewFactory::GetPvpHubView() const {
    // Runs at each call, so fetching the view is not a plain read: it applies the current flag to
    // the layout, for false as well as for true.
    _pvpHubView->AdjustLayoutIfPvpLoadoutIsEnabled(_isPvpLoadoutEnabled);
    return *_pvpHubView;
}

ILoadingWindowView& PvpViewFactory::GetLoadingWindowView() const {
    return *_loadingWindowView;
}

void PvpViewState::StartViewOption() {
    // The info is built before _currentPvpView is overwritten, or the old option would be lost. On
    // a fresh state that starts on another tab it holds ArenaStatus as the old option and the
    // provider's as the new one.
    const PvpViewOptionChangedInfo info{_currentPvpView, _pvpViewOptionProvider.GetPvpViewOption()};
    _currentPvpView = info.NewPvpViewOption;
    PvpViewOptionChanged(info);
}

void PvpViewState::ChangeViewOption(PvpViewOption option) {
    const PvpViewOptionChangedInfo info{_currentPvpView, option};
    // Stored before the signal, so a listener that asks for CurrentPvpView already gets the new
    // option, and a TryChangeViewOption to that same option from inside a listener ends at once
    // instead of looping.
    _currentPvpView = option;
    PvpViewOptionChanged(info);
}

void PvpViewState::TryChangeViewOption(PvpViewOption option) {
    // Without this test, choosing the tab already shown would raise the signal and activate that
    // tab a second time.
    if (option == _currentPvpView) return;
    ChangeViewOption(option);
}

void PvpTabSelector::OnPvpViewChanged(const PvpViewOptionChangedInfo& info) {
    // Only the new option is compared. At the hub's start the old and new options can be equal,
    // and the tab must still be activated then.
    if (info.NewPvpViewOption == _tabOption) {
        _pvpTab.ActivateTab();
        _isActive = true;
    } else if (_isActive) {
        // _isActive means that the tab has been activated at least once, not that it is showing
        // now, as it is never set back. For tab A, the changes A, B, C give activate, deactivate,
        // deactivate; a tab not yet opened gets no call at all.
        _pvpTab.DeactivateTab();
    }
}

void LoadingWindowView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("loadingMessageText", _loadingMessageText);
}

void LoadingWindowView::Setup(const ViewInfo& info) {
    _loadingMessageText->SetText(info.LoadingMessage);
}

void LoadingWindowPresenter::Present() {
    // The text is set at each showing, before the window appears, so a view shared with another
    // presenter does not come up with that one's message.
    _loadingWindowView.Setup({_loadingMessage});
    _loadingWindowView.Show();
}

void LoadingWindowPresenter::Hide() {
    // Dismisses the view itself, whichever presenter's text it is showing.
    _loadingWindowView.Dismiss();
}

NoConnectionPopupPresenter::NoConnectionPopupPresenter(ui::PopupFactory& popups)
    : _dialogPopup(popups.GetPreloaded<menus::DialogPopup>()) {}

void NoConnectionPopupPresenter::Present() {
    // The dialog goes with the scene; a check that answers after it has gone shows nothing.
    if (!_dialogPopup) return;
    // Title, text and close handler are set anew each time, because the preloaded dialog may still
    // hold those of another presenter.
    _dialogPopup
        ->SetInfo(PvpRevampLocalization::NoConnection(), PvpRevampLocalization::PleaseCheckYourConnection(),
                  Guard(this, &NoConnectionPopupPresenter::OnPopupClosed))
        .Show();
}

void NoConnectionPopupPresenter::OnPopupClosed() {
    // Closed is read when the dialog closes, not when it is shown, so a handler assigned in
    // between still counts. Calling an empty std::function would throw, hence the test.
    if (Closed) Closed();
}

RouteFailedPopupPresenter::RouteFailedPopupPresenter(ui::PopupFactory& popups)
    : _dialogPopup(popups.GetPreloaded<menus::DialogPopup>()) {}

void RouteFailedPopupPresenter::Present() {
    _dialogPopup
        ->SetInfo(PvpRevampLocalization::ConnectionError(), PvpRevampLocalization::PleaseCheckYourConnection(),
                  Guard(this, &RouteFailedPopupPresenter::OnPopupClosed))
        .Show();
}

void RouteFailedPopupPresenter::OnPopupClosed() {
    // A presenter with no Closed handler just lets the dialog close.
    if (Closed) Closed();
}

}  // namespace karvex::pvp
