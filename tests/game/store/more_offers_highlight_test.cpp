#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "game/store/packstore/views/card_views.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

/// The single-scroll store's "more offers" button, and the border that pulses around it once it comes up.
class MoreOffersHighlight : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        const Ref<SceneObject> view = Game().Show("store/packstore/NewPackStoreView");
        ASSERT_TRUE(view);
        const Ref<Transform> button = view->GetTransform().Find("Body/Scroll/Content/Panels Area/MoreOffers");
        ASSERT_TRUE(button);
        _highlight = button->GetComponent<HighlightMoreOffers>();
        ASSERT_TRUE(_highlight);
        _border = &button->Find("Highlight")->GetSceneObject();
    }

    float Alpha() const { return _border->GetComponent<Image>()->GetColor().a; }

    Ref<HighlightMoreOffers> _highlight;
    Ref<SceneObject> _border;
};

TEST_F(MoreOffersHighlight, TheBorderFadesInAndOutOnceWhenTheButtonComesUp) {
    // The button's own clip starts the pulse.
    ASSERT_TRUE(Game().RunUntil([this] { return _highlight->Active(); }, 5));
    EXPECT_TRUE(_border->ActiveSelf());
    // At its brightest half its length in.
    Game().Seconds(0.5);
    EXPECT_GT(Alpha(), 0.8F);
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/more_offers.png");
    // A trigger during the pulse does not start it again: it still ends on time, and no other follows.
    _highlight->TriggerActive();
    Game().Seconds(0.6);
    EXPECT_FALSE(_highlight->Active());
    EXPECT_FALSE(_border->ActiveSelf());
    Game().Seconds(2);
    EXPECT_FALSE(_border->ActiveSelf());

    // Told again, it starts from a hidden border.
    _highlight->TriggerActive();
    EXPECT_TRUE(_border->ActiveSelf());
    EXPECT_FLOAT_EQ(Alpha(), 0);

    // The button under the border still opens the later panels, and goes away.
    Game().Tap("MoreOffers/Button");
    Game().Frames(2);
    EXPECT_FALSE(_highlight->GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace karvex::store
