#include "game/gear/store/boost_widgets.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "support/engine/widget_fixture.h"

namespace karvex::gear {
namespace {

using BoostWidgets = WidgetTest;

float BrightX() {
    return SceneObject::Find("Bright")->GetComponent<RectTransform>()->AnchoredPosition().x;
}

// The shine of the small icon waits 1.5 s before each pass. Stopped during that first wait and started again, it waits
// its whole delay from the new start: the wait of the earlier start does not set it sliding when it ends.
TEST_F(BoostWidgets, AHighlightStoppedInItsFirstWaitWaitsItsWholeDelayAgain) {
    // The template is made hidden; the scoreboard shows the icons it fills.
    ShowWidgets(R"("Boost": { "base": "pvp/endmatch/MiniSeasonalBoost", "active": true })");
    auto& boost = Part<MiniSeasonalTemporaryBoost>("Boost");
    const float rest = BrightX();
    boost.StartEffect();
    StepSeconds(1);
    EXPECT_EQ(BrightX(), rest);
    boost.StopEffect();
    boost.StartEffect();
    // The first start's wait is over here, the second's not yet.
    StepSeconds(1);
    EXPECT_EQ(BrightX(), rest) << "slid before its delay";
    StepSeconds(0.75F);
    EXPECT_LT(BrightX(), rest);
    EXPECT_TRUE(Part<SeasonalTemporaryBoostEffect>("Shine").IsRunning());
}

}  // namespace
}  // namespace karvex::gear
