#pragma once

#include <any>
#include <vector>

#include "engine/widgets/handlers.h"
#include "framework/core/services/dependency_resolver.h"
#include "game/home/startup/startup_popup_linker.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/dependent.h"

namespace karvex::clans {
class ClansInteractor;
}

namespace karvex::offers {
class BattleTokensInteractor;
}

namespace karvex::pvp {
class LeagueInteractor;
}

namespace karvex::menus {

class MenusUiControl;

/// What the application hands to the menus after each load, before their first frame.
class MenusResolver : public core::DependencyResolver<MenusResolver> {
public:
    void Describe(Fields& fields) override;

    void Setup(MenusScreen screen, std::any screenParameter, home::StartupPopupQueue& startupPopupQueue);

    // Each goes to every component of its listed objects that asks for its type.
    void ClansInteractor(clans::ClansInteractor& interactor) const { Inject(_clansObjets, interactor); }
    void LeagueInteractor(pvp::LeagueInteractor& interactor);
    void BattleTokensInteractor(offers::BattleTokensInteractor& interactor) const {
        Inject(_battleTokenDependents, interactor);
    }
    /// The resolver's own step, which the menus leave empty: all they need comes through `Setup` and the setters.
    void Execute() {}

private:
    template <class T>
    static void Inject(const std::vector<Ref<SceneObject>>& objects, T& dependency) {
        for (const Ref<SceneObject>& object : objects) {
            // An entry of the list left empty in the scene, or whose object has gone, has no one to inject.
            if (!object) continue;
            for (const auto& dependent : object->GetComponents<IDependent<T>>()) dependent->Inject(dependency);
        }
    }

    Ref<MenusUiControl> _menuControl;
    std::vector<Ref<SceneObject>> _clansObjets;
    std::vector<Ref<SceneObject>> _leagueDependents;
    std::vector<Ref<SceneObject>> _battleTokenDependents;
    home::StartupPopupLinker _startupPopupLinker;
    /// Raised with the shell's object at each set-up, for the parts of the scene that reach the shell through it.
    Handlers _menuControlInitializationEvent;
    /// The last league interactor set.
    Ref<pvp::LeagueInteractor> _leagueInteractor;
};

}  // namespace karvex::menus
