#include <gtest/gtest.h>

#include "base/enum.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/easter/easter_custom_ui.h"
#include "game/pvp/arena/enemy_indicator.h"
#include "support/engine/engine_test.h"

namespace karvex::liveevents {
namespace {

using EasterCustomUI = EngineTest;

/// A level's enemy indicator and the setter that builds the Easter HUD piece for it.
struct EasterLevel {
    pvp::EnemyIndicator* indicator = nullptr;
    EasterCustomUISetter* setter = nullptr;
};

EasterLevel PlaceSetter(TestEngine& engine) {
    SceneObject& placed = engine.Spawn(
        R"({"EasterCustomUISetter": {"_customUITemplate": "@liveevents/EasterCustomHUD", "_indicator": "Indicator"},
            "children": {"Indicator": {"EnemyIndicator": {}}}})");
    return {.indicator = placed.GetComponentInChildren<pvp::EnemyIndicator>(true).Get(),
            .setter = placed.GetComponent<EasterCustomUISetter>().Get()};
}

TEST_F(EasterCustomUI, ARootThatComesLateStillGetsTheHudPieceAndTheIndicatorItsArrow) {
    const EasterLevel level = PlaceSetter(*this);
    StepFrames(5);
    EXPECT_FALSE(level.setter->CustomUI()) << "no interface root yet";

    // A root of another name is never used, even when it is the only one.
    Canvas& other = Canvas::Create("MenuRoot");
    StepFrames(3);
    EXPECT_FALSE(level.setter->CustomUI());

    Canvas& root = Canvas::Create(std::string(EasterCustomUISetter::uiRootName));
    StepFrames(2);
    const Ref<SceneObject>& hud = level.setter->CustomUI();
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->GetTransform().Parent().Get(), &root.GetTransform());
    EXPECT_NE(hud->GetTransform().Parent().Get(), &other.GetTransform());
    const Ref<EasterUIContainer> container = hud->GetComponent<EasterUIContainer>();
    ASSERT_TRUE(container);
    EXPECT_FALSE(container->DistanceIndicator()->GetSceneObject().ActiveSelf()) << "the radar starts hidden";

    // The indicator shows and hides the HUD piece as its shooting indicator.
    level.indicator->SetShootIndicatorVisible(false);
    EXPECT_FALSE(hud->ActiveSelf());
    level.setter->ActivateCustomUI();
    EXPECT_TRUE(hud->ActiveSelf());
}

TEST_F(EasterCustomUI, OutsideAimingTheHudPieceAndItsDamageIndicatorHideUntilActivatedAgain) {
    level::LevelController& level =
        Spawn<level::LevelController>(R"({"LevelController": {"_winOnTargetCountZero": false}})");
    Spawn(R"({"tag": "Player"})");
    Step();
    level.SetState(level::LevelState::Sniping);
    const EasterLevel placed = PlaceSetter(*this);
    Canvas::Create(std::string(EasterCustomUISetter::uiRootName));
    StepFrames(3);
    const Ref<SceneObject> hud = placed.setter->CustomUI();
    ASSERT_TRUE(hud);
    SceneObject* damage = &hud->GetComponent<EasterUIContainer>()->DamageIndicator()->GetSceneObject();
    EXPECT_TRUE(hud->ActiveSelf()) << "shown while aiming";
    EXPECT_TRUE(damage->ActiveSelf());

    for (const level::LevelState state :
         {level::LevelState::Briefing, level::LevelState::KillCam, level::LevelState::Paused}) {
        placed.setter->ActivateCustomUI();
        level.SetState(level::LevelState::Sniping);
        StepFrames(2);
        ASSERT_TRUE(hud->ActiveSelf());
        level.SetState(state);
        StepFrames(2);
        EXPECT_FALSE(hud->ActiveSelf()) << EnumName(state);
        EXPECT_FALSE(damage->ActiveSelf()) << EnumName(state);
        // Aiming again does not bring it back: a hidden piece waits to be activated.
        level.SetState(level::LevelState::Sniping);
        StepFrames(2);
        EXPECT_FALSE(hud->ActiveSelf()) << EnumName(state);
    }
    placed.setter->ActivateCustomUI();
    StepFrames(2);
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_TRUE(damage->ActiveSelf());
}

}  // namespace
}  // namespace karvex::liveevents
