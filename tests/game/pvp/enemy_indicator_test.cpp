/*
 * Builds an enemy indicator from inline scene JSON, calls its setters and checks what reaches its
 * labels and its fill image. Each scene is made by one helper, which hands back pointers into it,
 * and the engine is stepped once before the first call on the indicator. Where a bar is moving,
 * the tests also step the clock between a call and the check that follows.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/pvp/arena/enemy_indicator.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

using EnemyIndicatorTest = EngineTest;

/// An indicator with its bar and label, and another HUD's label beside it to hand over.
struct PlacedIndicator {
    // Borrowed pointers into the spawned scene, good for as long as its objects live.
    SceneObject* object = nullptr;
    EnemyIndicator* indicator = nullptr;
    Label* own = nullptr;
    Label* handed = nullptr;
};

// What Find returns is dereferenced without a check, so a child renamed in the JSON has to be
// renamed in the lookups too.
PlacedIndicator Place(TestEngine& engine, bool newerSensor) {
    SceneObject& placed = engine.Spawn(
        R"({"children": {"Indicator": {"EnemyIndicator": {"_proximityFill": "Proximity/Fill", "_proximityBar": "Proximity",
                                                          "_distanceLabel": "Distance", "showNewProximitySensor": )" +
        std::string(newerSensor ? "true" : "false") + R"(},
                                       "children": {"Proximity": {"base": "ui/Bar"}, "Distance": {"Label": {}}}},
                         "Shoot": {}, "Radar": {"Label": {}}}})");
    SceneObject& indicator = placed.GetTransform().Find("Indicator")->GetSceneObject();
    return {.object = &indicator,
            .indicator = indicator.GetComponent<EnemyIndicator>().Get(),
            .own = indicator.GetTransform().Find("Distance")->GetComponent<Label>().Get(),
            .handed = placed.GetTransform().Find("Radar")->GetComponent<Label>().Get()};
}

TEST_F(EnemyIndicatorTest, AnotherHudsDistanceLabelIsTakenOnlyWhileTheNewerSensorIsOff) {
    // Each setting gets its own spawned indicator, so a text written in the first pass cannot show
    // up in the second.
    for (const bool newerSensor : {false, true}) {
        const PlacedIndicator placed = Place(*this, newerSensor);
        Step();
        placed.indicator->SetIndicators(nullptr, placed.handed);
        placed.indicator->SetNoTargetsLefts();
        const Label& writes = newerSensor ? *placed.own : *placed.handed;
        const Label& stays = newerSensor ? *placed.handed : *placed.own;
        EXPECT_FALSE(writes.Text().empty()) << "newer sensor " << newerSensor;
        EXPECT_TRUE(stays.Text().empty()) << "newer sensor " << newerSensor;
    }
}

TEST_F(EnemyIndicatorTest, AValueThatComesWhileTheBarMovesIsLetGoAndSwitchingOffEndsTheMove) {
    const PlacedIndicator placed = Place(*this, false);
    Step();
    const Image& fill = *placed.object->GetTransform().Find("Proximity/Fill")->GetComponent<Image>();

    placed.indicator->SetProximityValue(0.8F, 1);
    // Half a second falls inside the move, and the full second stepped further down is enough to
    // finish it.
    StepSeconds(0.5F);
    EXPECT_GT(fill.FillAmount(), 0.1F);
    EXPECT_LT(fill.FillAmount(), 0.8F);
    placed.indicator->SetProximityValue(0.2F, 0);
    // This gives the value the bar is heading for, not the amount shown: it reads 0.8 while the
    // fill is still below that.
    EXPECT_FLOAT_EQ(placed.indicator->ProximityValue(), 0.8F) << "still on its way to the first value";
    StepSeconds(1);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.8F);

    // Once there, the next value is taken.
    placed.indicator->SetProximityValue(0.3F, 1);
    StepSeconds(0.5F);
    placed.object->SetActive(false);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.3F) << "a bar switched off mid-move ends where it was going";
    placed.object->SetActive(true);
    placed.indicator->SetProximityValue(0.6F, 0);
    EXPECT_FLOAT_EQ(fill.FillAmount(), 0.6F) << "and takes the next value once back";
}

}  // namespace
}  // namespace karvex::pvp
