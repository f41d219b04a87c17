/*
 * Drives a spring that slides a panel towards a target shift, and checks its pace, its landing and
 * what happens when it is interrupted. Begin switches the component on; it switches itself off on
 * arrival and reports that once.
 */
#include <cmath>

#include "engine/scene/time.h"
#include "engine/widgets/controls/spring_panel.h"
#include "engine/widgets/rect_transform.h"
#include "support/engine/widget_fixture.h"

namespace karvex {
namespace {

class SpringPanelTest : public WidgetTest {
protected:
    // The component starts disabled, so a spring found enabled later was switched on by Begin.
    SpringPanel& ShowPanel() {
        ShowWidgets(R"("Panel": {"Rect": {"size": [100, 40]}, "SpringPanel": {"enabled": false, "strength": 10}})");
        return Part<SpringPanel>("Panel");
    }
    static float ShiftX() { return Part<RectTransform>("Panel").Shift().x; }
};

TEST_F(SpringPanelTest, ClosesInOnItsTargetOnRealTimeAndSwitchesItselfOffThere) {
    SpringPanel& spring = ShowPanel();
    int finished = 0;
    spring.Finished.Subscribe(&spring, [&finished] { ++finished; });
    // A paused game still slides its panels.
    Time::SetTimeScale(0);
    spring.Begin({-120, 0});
    EXPECT_TRUE(spring.Enabled());
    StepSeconds(0.1F);
    // Each second covers all but e^-10 of the way left: a tenth of a second leaves e^-1 of the 120.
    EXPECT_NEAR(ShiftX(), -120 * (1 - std::exp(-1.0F)), 0.5F);
    EXPECT_EQ(finished, 0);
    StepSeconds(2);
    // Compared exactly: the spring has to land on its target, not merely come near it.
    EXPECT_EQ(ShiftX(), -120);
    EXPECT_FALSE(spring.Enabled());
    EXPECT_EQ(finished, 1);
    Time::SetTimeScale(1);
}

TEST_F(SpringPanelTest, SwitchedOffItStopsWhereItStandsAndStartsFromThereAgain) {
    SpringPanel& spring = ShowPanel();
    spring.Begin({200, 0});
    StepSeconds(0.1F);
    // By now about 200 * (1 - e^-1) = 126 units are covered; the next Begin runs back from there.
    spring.SetEnabled(false);
    const float stopped = ShiftX();
    StepSeconds(1);
    EXPECT_EQ(ShiftX(), stopped);
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 200);
    spring.Begin({0, 0});
    StepSeconds(2);
    EXPECT_EQ(ShiftX(), 0);
}

}  // namespace
}  // namespace karvex
