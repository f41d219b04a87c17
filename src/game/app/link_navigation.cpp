/*
 * Answers the link listener's questions from App's present state and passes on its menus-loaded
 * event, through one shared object.
 */
#include "game/app/link_navigation.h"

#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/profile/tutorial.h"

namespace karvex::app {
namespace {

Global<LinkNavigation> shared;

}  // namespace

void LinkNavigation::Install(App& app) {
    LinkNavigation& navigation = *shared;
    // Captures the shared object rather than the App, so listeners stay subscribed to one signal
    // while Apps change.
    App::MenusLoaded().Subscribe(&app, [&navigation] { navigation._menusLoaded(); });
    platform::DeepLinkListener::SetNavigation(&navigation);
}

bool LinkNavigation::MenusBlockedByTutorial() const {
    // Between a restart's two Apps there is no player to take anywhere.
    return !App::IsValid() || App::Tutorial().IsBlockingMenuAccess();
}

bool LinkNavigation::IsInMainOrMenus() const {
    // Read once, so that both comparisons judge the same state.
    const AppState state = App::State();
    return state == AppState::Main || state == AppState::Menus;
}

bool LinkNavigation::IsChangingScene() const {
    // Until App is initialized this answers true without asking it about a scene change.
    return !App::IsInitialized() || App::IsChangingScene();
}

void LinkNavigation::OpenPacksStore() {
    App::GotoMenus(menus::MenusScreen::PacksStore);
}

}  // namespace karvex::app
