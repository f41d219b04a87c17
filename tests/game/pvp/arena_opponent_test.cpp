/*
 * Spawns the arena opponent from its prefab, then kills, revives and dresses it through its public
 * calls while the game runs real frames. Animation and bundle loading take time, so the tests run
 * frames or wait on a condition between an order and the check of its effect. The death behaviour
 * is also tested alone, with hand-made state times in place of a running animator.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/content/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_person_death_behavior.h"
#include "game/pvp/arena/arena_opponent.h"
#include "game/world/people/person_model.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// Counts the ends of falls that reach it.
class FallListener : public Component {
public:
    // Publishes the method under its name. The test makes no subscription, so this entry and the
    // listener's place above the animator are its whole connection to the behaviour.
    void Describe(Fields& fields) override { fields.Method("OnFallEnded", &FallListener::OnFallEnded); }
    void OnFallEnded() { ++falls; }

    int falls = 0;
};
KARVEX_COMPONENT(FallListener);

class ArenaFigure : public GameTest {
protected:
    // The app has to exist before the prefab is loaded, and two frames pass before the opponent is
    // handed out, so callers get a figure that has already been updated.
    Ref<ArenaOpponent> Spawn() {
        CreateApp();
        const Ref<ArenaOpponent> opponent =
            Instantiate(Resources::Load<SceneObject>("pvp/ArenaOpponent"))->GetComponent<ArenaOpponent>();
        Game().Frames(2);
        return opponent;
    }

    static Ref<gear::GearData> Item(const char* name) {
        return Resources::Load<gear::GearData>("gear/" + std::string(name));
    }
};

TEST_F(ArenaFigure, EveryDeathPlaysTheFallAndEndsTheDyingOnceTheFallIsOver) {
    const Ref<ArenaOpponent> opponent = Spawn();
    ASSERT_TRUE(opponent && opponent->Model() && opponent->PersonAnimator());
    // The third round repeats the headshot after a respawn, so a fall that left something behind
    // in the opponent or its animator would show here.
    for (const bool headshot : {true, false, true}) {
        opponent->ShowKilled(headshot);
        EXPECT_FALSE(opponent->IsAlive());
        EXPECT_TRUE(opponent->Dying());
        Game().Frames(3);
        EXPECT_TRUE(opponent->PersonAnimator()->CurrentState().IsName(headshot ? "KillHead" : "KillBody"));
        ASSERT_TRUE(Game().RunUntil([&] { return !opponent->Dying(); }, 10)) << "the fall never ended";
        // The end of the fall clears Dying but does not bring the opponent back to life; that
        // takes ShowRespawned.
        EXPECT_FALSE(opponent->IsAlive());
        opponent->ShowRespawned(1);
        Game().Frames(2);
        EXPECT_TRUE(opponent->IsAlive());
        EXPECT_FALSE(opponent->Dying());
        // Back, it is down behind its cover again.
        EXPECT_TRUE(opponent->Hunkered());
        Game().Seconds(0.5);
        EXPECT_TRUE(opponent->PersonAnimator()->CurrentState().IsName("Cover"));
    }
}

TEST_F(ArenaFigure, TheDeathStateTellsTheEndOfTheFallOnceEvenWhenItLoops) {
    CreateApp();
    SceneObject& person = SceneObject::Create("Person");
    FallListener& listener = person.AddComponent<FallListener>();
    // The animator sits on a child of the object that listens, so the report has to travel up from
    // the figure to the person.
    SceneObject& figure = SceneObject::Create("Figure", person.GetTransform());
    Animator& animator = figure.AddComponent<Animator>();
    const Ref<gear::GearPersonDeathBehavior> behaviour = CreateAsset<gear::GearPersonDeathBehavior>();
    // A time of 1 is one full pass of the clip. At 0.999 nothing has been told yet, 1.0 raises the
    // count to 1, and 1.5, 2.0 and 3.2, which lie in later passes, must leave it there.
    for (const float time : {0.0F, 0.5F, 0.999F, 1.0F, 1.5F, 2.0F, 3.2F}) {
        behaviour->OnStateUpdate(animator, {"KillHead", time, 1});
        EXPECT_EQ(listener.falls, time < 1 ? 0 : 1) << time;
    }
    EXPECT_TRUE(behaviour->HasPlayerDied());
}

TEST_F(ArenaFigure, WearsTheGearModelsOfItsCharacterOnItsOwnSkeleton) {
    const Ref<ArenaOpponent> opponent = Spawn();
    // Checks that each bone the worn renderers use belongs to the opponent's own model, then
    // returns how many renderers there were. The slot is looked up with at(), so call this after
    // the wait for WornModels has succeeded.
    const auto skinnedTo = [&](gear::GearSlot slot) {
        const Ref<SceneObject> worn = opponent->WornModels().at(slot);
        std::vector<Ref<SkinnedMeshRenderer>> renderers = worn->GetComponentsInChildren<SkinnedMeshRenderer>(true);
        EXPECT_FALSE(renderers.empty()) << EnumName(slot);
        for (const Ref<SkinnedMeshRenderer>& renderer : renderers) {
            for (const Ref<Transform>& bone : renderer->Bones()) {
                EXPECT_TRUE(bone && bone->IsChildOf(opponent->Model()->GetTransform())) << EnumName(slot);
            }
        }
        return renderers.size();
    };
    // Found once and kept through both dressings: a change of character must swap the mesh on this
    // same renderer, not replace the object.
    const Ref<SkinnedMeshRenderer> body =
        opponent->Model()->GetSceneObject().GetTransform().Find("Body")->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(body);

    opponent->Wear(gear::PvpCharacter::Woman,
                   {{gear::GearSlot::Torso, Item("FieldShirt")}, {gear::GearSlot::Legs, Item("CargoTrousers")}});
    // The models are in bundles that are mounted once asked for.
    ASSERT_TRUE(Game().RunUntil([&] { return opponent->WornModels().size() == 2; }, 10));
    EXPECT_EQ(opponent->Character(), gear::PvpCharacter::Woman);
    EXPECT_EQ(body->GetMesh(), Resources::Load<Mesh>("gear/WomanRecruitBody.glb#Body"));
    // So do the body's coarser copies, which follow the same bones.
    const auto coarser = [&](int level) {
        return opponent->Model()
            ->GetTransform()
            .Find("BodyLod" + std::to_string(level))
            ->GetComponent<SkinnedMeshRenderer>();
    };
    for (const int level : {1, 2}) {
        EXPECT_EQ(coarser(level)->GetMesh(),
                  Resources::Load<Mesh>("gear/WomanRecruitBody.glb#BodyLod" + std::to_string(level)));
        EXPECT_EQ(coarser(level)->Bones(), body->Bones());
    }
    EXPECT_GT(skinnedTo(gear::GearSlot::Torso), 0U);
    EXPECT_GT(skinnedTo(gear::GearSlot::Legs), 0U);

    // Dressing again takes off what was worn.
    opponent->Wear(gear::PvpCharacter::Man, {{gear::GearSlot::Torso, Item("CamoJacket")}});
    // The size drops from 2 to 1 because the second outfit has no Legs. Torso is in both outfits,
    // so the name check below is what proves that the shirt gave way to the jacket.
    ASSERT_TRUE(Game().RunUntil([&] { return opponent->WornModels().size() == 1; }, 10));
    Game().Frames(1);
    EXPECT_EQ(body->GetMesh(), Resources::Load<Mesh>("gear/ManRecruitBody.glb#Body"));
    EXPECT_EQ(coarser(2)->GetMesh(), Resources::Load<Mesh>("gear/ManRecruitBody.glb#BodyLod2"));
    EXPECT_TRUE(opponent->WornModels().at(gear::GearSlot::Torso)->Name().starts_with("CamoJacket"));
    // The slot's node stays under Gear when nothing is worn there; just its children go.
    const Ref<Transform> legs = opponent->Model()->GetTransform().Find("Gear/Legs");
    ASSERT_TRUE(legs);
    EXPECT_EQ(legs->ChildCount(), 0);
}

}  // namespace
}  // namespace karvex::pvp
