#pragma once

#include <vector>

#include "base/ref.h"
#include "engine/scene/component.h"
#include "game/menus/menus_screen.h"

namespace karvex {
class SceneObject;
}

namespace karvex::weapons {

class Arsenal;

/// A part of the menus that leads to the arsenal, and is handed the arsenal's window and its screen to do so.
/// No menu component of ours implements it yet: our menus open the arsenal through the shell, so the Menus scene's
/// injector lists no dependents and hands nothing over until one does.
class IGoToArsenalBehavior {
public:
    virtual ~IGoToArsenalBehavior() = default;

    virtual void SetArsenalWindow(const Ref<Arsenal>& arsenalWindow) = 0;
    virtual void SetArsenalScreen(menus::MenusScreen arsenalScreen) = 0;
};

/// Hands the arsenal to the components of its listed objects that lead to it, once the menu shell is set up.
class ArsenalBehaviorInjector : public Component {
public:
    void Describe(Fields& fields) override;

    /// Raised by the menus' resolver with the shell's object.
    void MenuControlInit(SceneObject* menuControlRoot);

private:
    Ref<Arsenal> _arsenal;
    std::vector<Ref<SceneObject>> _arsenalDependents;
};

}  // namespace karvex::weapons
