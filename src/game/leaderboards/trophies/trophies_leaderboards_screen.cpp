/*
 * Runs the screen of the legendary trophies leaderboard. Each presentation fetches the window from
 * the repository, takes the orchestrator of the chosen kind from the service and builds a new view
 * controller over both. A click on a player travels back through that controller's signal to the
 * profile popup, which is built once with the screen. The kind is read in OnPresent, so Setup has
 * to come before it.
 */
#include "game/leaderboards/trophies/trophies_leaderboards_screen.h"

#include "engine/scene/scene_object.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/leaderboards/scoped/scoped_leaderboards_screen_impl.h"
#include "game/profilehub/profilepopup/player_profile_popup.h"

namespace karvex::leaderboards {

template class ScopedLeaderboardsViewController<trophies::LegendaryTrophiesLeaderboardsTraits>;

}  // namespace karvex::leaderboards

namespace karvex::leaderboards::trophies {

LegendaryTrophiesLeaderboardsScreenViewController::LegendaryTrophiesLeaderboardsScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::LegendaryTrophiesLeaderboards, input) {
    AddTopBar();
    _playerProfileViewController = std::make_unique<profilehub::PlayerProfileInfoPopupViewController>(
        *input.ViewPresenter, input.ViewPresenter->SceneObjectsReferences(),
        input.ViewPresenter->PopupFactory().GetLazy<profilehub::PlayerProfileInfoPopup>());
}

// Defined here because the header only declares the popup's controller ahead, and destroying a
// unique_ptr needs the complete type.
LegendaryTrophiesLeaderboardsScreenViewController::~LegendaryTrophiesLeaderboardsScreenViewController() = default;

void LegendaryTrophiesLeaderboardsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    const Ref<LegendaryTrophiesLeaderboardsView> view =
        Input().WindowRepository()->Get<LegendaryTrophiesLeaderboardsView>();
    // The view's object must hold the tabs component among its children, as the result is
    // dereferenced at once.
    LegendaryTrophiesLeaderboardsTabsView& tabsView =
        *view->GetSceneObject().GetComponentInChildren<LegendaryTrophiesLeaderboardsTabsView>(true);
    // This is null once the service has been disposed of, and it is passed on as it is.
    LegendaryTrophiesLeaderboardsDataFetcherOrchestrator* orchestrator =
        App::ServicesProvider()
            .GetLegendaryTrophiesLeaderboardsService()
            .GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(_leaderboardKind);
    AddWindowView(view);
    // Assigning destroys the controller of the previous presentation, so a pointer taken earlier
    // from CurrentViewController ends here.
    _legendaryTrophiesLeaderboardsViewController = std::make_unique<LegendaryTrophiesLeaderboardsViewController>(
        _logger, _leaderboardKind, *view, tabsView, orchestrator);
    _legendaryTrophiesLeaderboardsViewController->PlayerProfileClick.Subscribe(
        this, &LegendaryTrophiesLeaderboardsScreenViewController::PresentPlayerProfilePopup);
    _legendaryTrophiesLeaderboardsViewController->Present();
}

void LegendaryTrophiesLeaderboardsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    // There is no controller when the screen is dismissed before its first presentation.
    if (!_legendaryTrophiesLeaderboardsViewController) return;
    _legendaryTrophiesLeaderboardsViewController->PlayerProfileClick.UnsubscribeAll(this);
    // The controller is dismissed but not destroyed: CurrentViewController returns it until the
    // next presentation replaces it.
    _legendaryTrophiesLeaderboardsViewController->Dismiss();
}

void LegendaryTrophiesLeaderboardsScreenViewController::PresentPlayerProfilePopup(const std::string& publicId) {
    _playerProfileViewController->Show(publicId);
}

}  // namespace karvex::leaderboards::trophies
