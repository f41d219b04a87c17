#include "game/weapons/screens/arsenal_behavior_injector.h"

#include "engine/scene/scene_object.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::weapons {

KARVEX_COMPONENT(ArsenalBehaviorInjector);

void ArsenalBehaviorInjector::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_arsenal", _arsenal);
    fields("arsenalDependents", _arsenalDependents);
    fields.Method("MenuControlInit", &ArsenalBehaviorInjector::MenuControlInit);
}

void ArsenalBehaviorInjector::MenuControlInit(SceneObject* menuControlRoot) {
    for (const Ref<SceneObject>& object : _arsenalDependents) {
        // An entry of the list left empty in the scene, or whose object has gone, has no one to hand the arsenal to.
        if (!object) continue;
        const Ref<IGoToArsenalBehavior> dependent = object->GetComponent<IGoToArsenalBehavior>();
        // Every listed object is meant to carry one; one that does not has nothing to be handed.
        if (!dependent) continue;
        // The arsenal's window is made from its template when first asked for, so a scene cannot point at it: unless
        // one is set, it is taken from the shell, and only once there is someone to hand it to.
        if (!_arsenal && menuControlRoot) {
            if (const auto shell = menuControlRoot->GetComponent<menus::MenusUiControl>()) _arsenal = shell->Arsenal();
        }
        dependent->SetArsenalWindow(_arsenal);
        dependent->SetArsenalScreen(menus::MenusScreen::Arsenal);
    }
}

}  // namespace karvex::weapons
