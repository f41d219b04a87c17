/*
 * Passes what the application knows at load time on to the menu shell: the start screen with its
 * parameter, the startup popups and the league interactor. `Setup` only stores the screen; the
 * shell opens it later from its own start routine.
 */
#include "game/menus/shell/menus_resolver.h"

#include <utility>

#include "game/menus/shell/menus_ui_control.h"
#include "game/pvp/leagues/league_interactor.h"

namespace karvex::menus {

KARVEX_COMPONENT(MenusResolver);

void MenusResolver::Describe(Fields& fields) {
    fields.Required("_menuControl", _menuControl);
    fields("_clansObjets", _clansObjets);
    fields("_leagueDependents", _leagueDependents);
    fields("_battleTokenDependents", _battleTokenDependents);
    fields("_startupPopupLinker", _startupPopupLinker);
    fields("_menuControlInitializationEvent", _menuControlInitializationEvent);
}

void MenusResolver::Setup(MenusScreen screen, std::any screenParameter, home::StartupPopupQueue& startupPopupQueue) {
    // Both values are in place before the event below is raised, so its handlers can already read
    // them from the shell.
    _menuControl->StartupScreen = screen;
    _menuControl->StartupScreenParameter = std::move(screenParameter);
    _menuControlInitializationEvent.Invoke(*this, &_menuControl->GetSceneObject());
    // The linker leaves an empty entry for a listed object that carries no popup of that kind; it adds nothing.
    for (home::IOnlineStartupPopup* popup : _startupPopupLinker.OnlineStartupPopups())
        if (popup) startupPopupQueue.AddOnlineStartupPopup(*popup);
    for (home::IOfflineStartupPopup* popup : _startupPopupLinker.OfflineStartupPopups())
        if (popup) startupPopupQueue.AddOfflineStartupPopup(popup);
}

void MenusResolver::LeagueInteractor(pvp::LeagueInteractor& interactor) {
    // Kept besides being injected, so the resolver still refers to the interactor after this call.
    _leagueInteractor = &interactor;
    Inject(_leagueDependents, interactor);
}

}  // namespace karvex::menus
