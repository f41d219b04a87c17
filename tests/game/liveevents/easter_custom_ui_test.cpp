/*
 * Checks when the Easter HUD piece is built and when it shows. A setter placed in a scene looks
 * on, frame after frame, until a canvas of the accepted name exists, then builds the piece from
 * its template under that canvas. From then on the enemy indicator and the level's state may hide
 * the piece, and ActivateCustomUI brings it back. The first two tests run on the bare engine and
 * choose the order in which setter, root and level appear; the last one boots the game, so that
 * the root is the mission's own.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "base/enum.h"
#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/easter/easter_custom_ui.h"
#include "game/pvp/arena/enemy_indicator.h"
#include "support/engine/engine_test.h"
#include "support/game/game_test.h"

namespace karvex::liveevents {
namespace {

using EasterCustomUI = EngineTest;

/// A level's enemy indicator and the setter that builds the Easter HUD piece for it.
struct EasterLevel {
    pvp::EnemyIndicator* indicator = nullptr;
    EasterCustomUISetter* setter = nullptr;
};

// The setter finds its indicator by the name of the child object, so the name in the "_indicator"
// field and the key under "children" must change together. The returned pointers are borrowed from
// the scene and hold only while the spawned object lives.
EasterLevel PlaceSetter(TestEngine& engine) {
    SceneObject& placed = engine.Spawn(
        R"({"EasterCustomUISetter": {"_customUITemplate": "@liveevents/EasterCustomHUD", "_indicator": "Indicator"},
            "children": {"Indicator": {"EnemyIndicator": {"_proximityFill": "Proximity/Fill", "_proximityBar": "Proximity",
                                                          "_distanceLabel": "Distance"},
                                       "children": {"Proximity": {"base": "ui/Bar"}, "Distance": {"Label": {}}}}}})");
    return {.indicator = placed.GetComponentInChildren<pvp::EnemyIndicator>(true).Get(),
            .setter = placed.GetComponent<EasterCustomUISetter>().Get()};
}

TEST_F(EasterCustomUI, ARootThatComesLateStillGetsTheHudPieceAndTheIndicatorItsArrow) {
    // The setter comes before any canvas, so the frames that follow make it look for a root in
    // vain several times. A setter that looked once, at its start, would fail further down.
    const EasterLevel level = PlaceSetter(*this);
    StepFrames(5);
    EXPECT_FALSE(level.setter->CustomUI()) << "no interface root yet";

    // A root of another name is never used, even when it is the only one: the menus' root, say.
    Canvas& other = Canvas::Create("UiRoot");
    StepFrames(3);
    EXPECT_FALSE(level.setter->CustomUI());

    Canvas& root = Canvas::Create(std::string(EasterCustomUISetter::uiRootName));
    StepFrames(2);
    const Ref<SceneObject>& hud = level.setter->CustomUI();
    ASSERT_TRUE(hud);
    // The parent is compared by address with both canvases, because a piece hung under the wrong
    // root would still exist and still pass the check above.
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
    // This level has no targets, so winning on a target count of zero is switched off: the states
    // must change only when the test sets them.
    level::LevelController& level =
        Spawn<level::LevelController>(R"({"LevelController": {"_winOnTargetCountZero": false}})");
    Spawn(R"({"tag": "Player"})");
    Step();
    // The level is aiming before the setter is placed. The piece must therefore come up shown by
    // reading the present state, as no change of state follows its building.
    level.SetState(level::LevelController::LevelState::Sniping);
    const EasterLevel placed = PlaceSetter(*this);
    Canvas::Create(std::string(EasterCustomUISetter::uiRootName));
    StepFrames(3);
    const Ref<SceneObject> hud = placed.setter->CustomUI();
    ASSERT_TRUE(hud);
    SceneObject* damage = &hud->GetComponent<EasterUIContainer>()->DamageIndicator()->GetSceneObject();
    EXPECT_TRUE(hud->ActiveSelf()) << "shown while aiming";
    EXPECT_TRUE(damage->ActiveSelf());

    // Each round starts from a piece that is asserted to be shown. Otherwise one still hidden from
    // the round before would pass the checks of the next state without having reacted to it.
    for (const level::LevelController::LevelState state :
         {level::LevelController::LevelState::Briefing, level::LevelController::LevelState::KillCam,
          level::LevelController::LevelState::Paused}) {
        placed.setter->ActivateCustomUI();
        level.SetState(level::LevelController::LevelState::Sniping);
        StepFrames(2);
        ASSERT_TRUE(hud->ActiveSelf());
        level.SetState(state);
        StepFrames(2);
        EXPECT_FALSE(hud->ActiveSelf()) << EnumName(state);
        EXPECT_FALSE(damage->ActiveSelf()) << EnumName(state);
        // Aiming again does not bring it back: a hidden piece waits to be activated.
        level.SetState(level::LevelController::LevelState::Sniping);
        StepFrames(2);
        EXPECT_FALSE(hud->ActiveSelf()) << EnumName(state);
    }
    placed.setter->ActivateCustomUI();
    StepFrames(2);
    EXPECT_TRUE(hud->ActiveSelf());
    EXPECT_TRUE(damage->ActiveSelf());
}

using EasterMission = GameTest;

/// Placed in a mission, the setter finds the mission's own interface root and builds the HUD piece under it.
TEST_F(EasterMission, TheHudPieceGoesUnderTheMissionsInterfaceRoot) {
    Boot();
    ASSERT_TRUE(Game().RunUntil([] { return level::LevelController::Instance() != nullptr; }, 30));
    // The setter's object exists only in memory; the source has to be added before the load, which
    // asks for the same name without its ".json". It names no indicator, so the setter must also
    // build its piece without one.
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"EasterSetterInAMission.json",
         R"({"EasterCustomUISetter": {"_customUITemplate": "@liveevents/EasterCustomHUD"}})"}}));
    const Ref<SceneObject> placed = Instantiate(Resources::Load<SceneObject>("EasterSetterInAMission"));
    ASSERT_TRUE(placed);
    const Ref<EasterCustomUISetter> setter = placed->GetComponent<EasterCustomUISetter>();
    ASSERT_TRUE(Game().RunUntil([&] { return setter->CustomUI() != nullptr; }, 5));
    const Ref<Transform> parent = setter->CustomUI()->GetTransform().Parent();
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->GetSceneObject().Name(), "UI Root");
    setter->ActivateCustomUI();
    Game().Seconds(0.5);
    Game().Screenshot("/tmp/l31_easter_mission.png");
}

}  // namespace
}  // namespace karvex::liveevents
