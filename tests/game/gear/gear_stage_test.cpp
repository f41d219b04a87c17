#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/gear/store/gear_view.h"
#include "support/engine/engine_test.h"

namespace karvex::gear {
namespace {

struct GearStage : EngineTest {};

// The head's framings and the hair take the head's short shadows, every other part of the body the torso's, and the
// whole body, or a slot that the game does not know, the long ones.
TEST_F(GearStage, EachFramingTakesItsPartOfTheBodysShadowDistance) {
    const GearViewPresets& presets = Spawn<GearViewPresets>(R"({"gear::GearViewPresets": {}})");
    const struct {
        std::optional<GearSlot> slot;
        float distance;
    } cases[] = {
        {GearSlot::HeadTop, 0.3F},   {GearSlot::Eyes, 0.3F},      {GearSlot::Jaw, 0.3F},
        {GearSlot::Face, 0.3F},      {GearSlot::HairStyle, 0.3F}, {GearSlot::BodyArmor, 0.6F},
        {GearSlot::Elbowpads, 0.6F}, {GearSlot::Hands, 0.6F},     {GearSlot::Torso, 0.6F},
        {GearSlot::Belt, 0.6F},      {GearSlot::Kneepads, 0.6F},  {GearSlot::Legs, 0.6F},
        {GearSlot::Shoes, 0.6F},     {std::nullopt, 2.5F},        {static_cast<GearSlot>(13), 2.5F},
    };
    for (const auto& [slot, distance] : cases) {
        EXPECT_FLOAT_EQ(presets.GetGearSlotShadowDistance(slot), distance) << (slot ? static_cast<int>(*slot) : -1);
    }
}

TEST_F(GearStage, TheStagesLayerReachesEveryObjectUnderItsRootAndNoOther) {
    SceneObject& root =
        Spawn(R"({"children": {"A": {"children": {"B": {}, "C": {"children": {"D": {}}}}}, "E": {"active": false}}})");
    SceneObject& outside = Spawn("{}");
    GearView::FixChildLayers(root, 7);
    for (const char* path : {"A", "A/B", "A/C", "A/C/D", "E"}) {
        const Ref<Transform> found = root.GetTransform().Find(path);
        ASSERT_TRUE(found) << path;
        EXPECT_EQ(found->GetSceneObject().Layer(), 7) << path;
    }
    EXPECT_EQ(root.Layer(), 7);
    EXPECT_EQ(outside.Layer(), 0);
}

}  // namespace
}  // namespace karvex::gear
