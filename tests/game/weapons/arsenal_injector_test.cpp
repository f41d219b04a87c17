#include <optional>

#include "engine/scene/scene_object.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/arsenal_behavior_injector.h"
#include "support/engine/engine_test.h"

namespace karvex::weapons {

/// Remembers what it was handed.
class ArsenalLinkWitness : public Component, public IGoToArsenalBehavior {
public:
    void SetArsenalWindow(const Ref<Arsenal>& arsenalWindow) override {
        window = arsenalWindow;
        ++handed;
    }
    void SetArsenalScreen(menus::MenusScreen arsenalScreen) override { screen = arsenalScreen; }

    Ref<Arsenal> window;
    std::optional<menus::MenusScreen> screen;
    int handed = 0;
};

KARVEX_COMPONENT(ArsenalLinkWitness);

namespace {

using ArsenalInjection = EngineTest;

TEST_F(ArsenalInjection, EveryListedDependentIsHandedTheArsenalScreenAndNoOtherIs) {
    SceneObject& root = Spawn(R"({
        "ArsenalBehaviorInjector": { "arsenalDependents": ["First", "Second", null] },
        "children": {
            "First": { "ArsenalLinkWitness": {} },
            "Second": { "ArsenalLinkWitness": {} },
            "Unlisted": { "ArsenalLinkWitness": {} }
        }
    })");
    const auto witness = [&](const char* name) {
        return root.GetTransform().Find(name)->GetComponent<ArsenalLinkWitness>();
    };
    // An object's first such component is the one handed the arsenal; a second one on it is not.
    ArsenalLinkWitness& extra = root.GetTransform().Find("Second")->GetSceneObject().AddComponent<ArsenalLinkWitness>();
    root.GetComponent<ArsenalBehaviorInjector>()->MenuControlInit(nullptr);
    EXPECT_EQ(extra.handed, 0);
    for (const char* name : {"First", "Second"}) {
        EXPECT_EQ(witness(name)->screen, menus::MenusScreen::Arsenal) << name;
        EXPECT_EQ(witness(name)->handed, 1) << name;
        // Without a shell to take it from, and none set, there is no window to hand.
        EXPECT_FALSE(witness(name)->window) << name;
    }
    EXPECT_FALSE(witness("Unlisted")->screen);
    EXPECT_EQ(witness("Unlisted")->handed, 0);
}

}  // namespace
}  // namespace karvex::weapons
