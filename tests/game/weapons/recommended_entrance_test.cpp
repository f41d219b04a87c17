/*
 * Drives a popup's entrance, started by the A key, through simulated time and checks its steps
 * against the clock. The popup is spawned from JSON whose animation component names its children,
 * and the test then reads the canvas groups and rectangles of those same children. The waits add
 * up, so changing one wait moves the checks after it too.
 */
#include "engine/input/input.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "support/engine/engine_test.h"

namespace karvex::weapons {
namespace {

using RecommendedUpgradesEntrance = EngineTest;

TEST_F(RecommendedUpgradesEntrance, StartsClearAndPlaysItsStepsInTurnWhenTheAKeyGoesDown) {
    SceneObject& popup = Spawn(R"({
        "Rect": { "size": [1000, 600] },
        "RecommendedUpgradesViewAnimation": {
            "titleCanvasGroup": "Title", "currentWeaponCanvasGroup": "Current", "upgradedWeaponCanvasGroup": "Offered",
            "titleRect": "Title", "currentWeaponPopupRect": "Current", "upgradedWeaponPopupRect": "Offered"
        },
        "children": {
            "Title": { "Rect": { "size": [400, 60], "offset": [0, 200] }, "CanvasGroup": {} },
            "Current": { "Rect": { "size": [400, 400] }, "CanvasGroup": {} },
            "Offered": { "Rect": { "size": [400, 400] }, "CanvasGroup": {} }
        }
    })");
    const auto group = [&](const char* name) { return popup.GetTransform().Find(name)->GetComponent<CanvasGroup>(); };
    RectTransform& title = *popup.GetTransform().Find("Title")->GetComponent<RectTransform>();
    RectTransform& current = *popup.GetTransform().Find("Current")->GetComponent<RectTransform>();
    Step();
    // After the first step the title stands 50 units under its final place, so that place is
    // worked out here, before the key sets it moving.
    const Vector2 place = title.AnchoredPosition() + Vector2{0, 50};
    const float anchorY = current.AnchorMin().y;
    for (const char* name : {"Title", "Current", "Offered"}) EXPECT_EQ(group(name)->Alpha(), 0) << name;

    // Nothing moves without the key.
    StepSeconds(1);
    EXPECT_EQ(group("Title")->Alpha(), 0);

    InputFeed::KeyPress(Key::A);
    Step();
    InputFeed::KeyRelease(Key::A);
    // Just over a second lands after the title's fade and inside its rise: its alpha has reached
    // 1, yet it is still more than one unit short of its place.
    StepSeconds(1.1F);
    // The title has faded in and rises next, while the sides are still clear.
    EXPECT_NEAR(group("Title")->Alpha(), 1, 1e-3);
    EXPECT_LT(title.AnchoredPosition().y, place.y - 1);
    EXPECT_EQ(group("Current")->Alpha(), 0);
    StepSeconds(2);
    EXPECT_NEAR(title.AnchoredPosition().y, place.y, 0.01);
    StepSeconds(2);
    EXPECT_NEAR(group("Current")->Alpha(), 1, 1e-3);
    StepSeconds(2.1F);
    // The side ends up spanning the middle half, 250 to 750 of the popup's 1000 units, while its
    // vertical anchor must still be the one read before the key.
    EXPECT_NEAR(current.AnchorMin().x, 0.25, 1e-3);
    EXPECT_NEAR(current.AnchorMax().x, 0.75, 1e-3);
    EXPECT_NEAR(current.AnchorMin().y, anchorY, 1e-3);
    // The offered weapon's side is not part of it.
    EXPECT_EQ(group("Offered")->Alpha(), 0);
}

}  // namespace
}  // namespace karvex::weapons
