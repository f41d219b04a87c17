#include <gtest/gtest.h>

#include "base/tracked.h"
#include "engine/scene/scene_object.h"
#include "game/home/home_screen.h"
#include "game/level/hud/hint_display.h"
#include "game/menus/tutorials/menu_hints.h"

namespace karvex::home {
namespace {

using Type = NewHomeScreenHints::HintType;

// The tutorials wait for the four markers; each add that leaves all four present tells whoever waits then, and those
// told are dropped, so the first wait hears it once.
TEST(NewHomeScreenHints, TellsThoseWaitingEachTimeAnAddLeavesAllFourPresent) {
    NewHomeScreenHints hints;
    Tracked waiter;
    int first = 0;
    hints.OnAllHintsLoaded.Subscribe(&waiter, [&first] { ++first; });
    hints.AddHint(Type::GoMissions, nullptr);
    hints.AddHint(Type::Arsenal, nullptr);
    hints.AddHint(Type::Upgrade, nullptr);
    EXPECT_FALSE(hints.IsAllHintsLoaded());
    EXPECT_EQ(first, 0);
    hints.AddHint(Type::Gear, nullptr);
    EXPECT_TRUE(hints.IsAllHintsLoaded());
    EXPECT_EQ(first, 1);
    hints.AddHint(Type::Gear, nullptr);
    EXPECT_EQ(first, 1);

    int later = 0;
    hints.OnAllHintsLoaded.Subscribe(&waiter, [&later] { ++later; });
    hints.AddHint(Type::Arsenal, nullptr);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(first, 1);

    hints.RemoveHint(Type::Upgrade);
    EXPECT_FALSE(hints.IsAllHintsLoaded());
    EXPECT_FALSE(hints.GetHint(Type::Upgrade));
}

// Any hint marker is kept, the menus' own or a plain one, and is handed back as it was given.
TEST(NewHomeScreenHints, KeepsAnyKindOfMarker) {
    SceneObject& object = SceneObject::Create("Markers");
    const Ref<level::HintDisplay> plain = &object.AddComponent<level::HintDisplay>();
    const Ref<menus::MenuHint> menus = &object.AddComponent<menus::MenuHint>();
    NewHomeScreenHints hints;
    hints.AddHint(Type::GoMissions, plain);
    hints.AddHint(Type::Gear, menus);
    EXPECT_EQ(hints.GetHint(Type::GoMissions), plain);
    EXPECT_EQ(hints.GetHint(Type::Gear).Get(), menus.Get());
    DestroyImmediate(object);
}

}  // namespace
}  // namespace karvex::home
