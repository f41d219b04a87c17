#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/widgets/canvas.h"
#include "framework/core/scene/follow_transform.h"
#include "game/level/controller/game_time.h"
#include "game/level/scene/audio_pitch.h"
#include "game/level/scene/filter_by_game_state.h"
#include "game/level/scene/object_animation.h"
#include "game/level/scene/scene_utilities.h"
#include "game/level/scene/scenery_data.h"
#include "game/level/scene/trigger_forward.h"
#include "game/level/scene/visual_effects.h"
#include "game/level/scripting/skeet.h"
#include "game/level/scripting/timed_spawner.h"
#include "game/world/people/person.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

/// What the receivers of a trigger's contacts heard, in order.
std::vector<std::string> contactsHeard;

/// Hears a trigger's contacts through the forwarding interface.
class ForwardWitness : public Component, public TriggerForward::ITriggerForward {
public:
    void OnForwardTriggerEnter(Collider&) override { contactsHeard.push_back("forwarded enter"); }
    void OnForwardTriggerStay(Collider&) override { contactsHeard.push_back("forwarded stay"); }
    void OnForwardTriggerExit(Collider&) override { contactsHeard.push_back("forwarded exit"); }
};
KARVEX_COMPONENT(ForwardWitness);

/// Hears them as messages: as contacts of its own, or by a name of its own.
class MessageWitness : public Component {
public:
    void Describe(Fields& fields) override { fields.Method("OnHit", &MessageWitness::OnHit); }
    void OnTriggerEnter(Collider&) override { contactsHeard.push_back(GetSceneObject().Name() + " enter"); }
    void OnTriggerStay(Collider&) override { contactsHeard.push_back(GetSceneObject().Name() + " stay"); }
    void OnTriggerExit(Collider&) override { contactsHeard.push_back(GetSceneObject().Name() + " exit"); }
    void OnHit(Collider* other) {
        contactsHeard.push_back(GetSceneObject().Name() + " hit by " + other->GetSceneObject().Name());
    }
};
KARVEX_COMPONENT(MessageWitness);

using SceneParts = LevelTest;

TEST_F(SceneParts, ALightingFilterShowsItsObjectUnderTheLightingsOfItsFlagsOnly) {
    struct Case {
        std::string dayTime;
        std::vector<std::string> shownUnder;
    };
    const std::vector<Case> cases{
        {"Daylight, Sunset", {"CityDay", "CitySunset"}},
        {"Nightlight", {"CityNight"}},
        {"Overcast", {"CityOvercast"}},
        {"None", {}},
    };
    for (const Case& c : cases) {
        const FilterByGameState& filter =
            Spawn<FilterByGameState>(R"({"FilterByGameState": {"dayTime": ")" + c.dayTime + R"("}})");
        for (const char* lighting : {"CityDay", "CityNight", "CitySunset", "CityOvercast", "cityday"}) {
            const bool expected = std::ranges::count(c.shownUnder, std::string(lighting)) > 0;
            EXPECT_EQ(filter.CheckIfShouldEnable(lighting), expected) << c.dayTime << " under " << lighting;
        }
    }
}

// A scenery is known by its scene name alone, and its index is what follows the last "Scenery" of its asset's name.
TEST_F(SceneParts, ASceneryIsItsSceneNameAndItsIndexFollowsTheLastSceneryOfItsName) {
    const auto load = [this](const std::string& name, const std::string& json) {
        AddResource("Sceneries/" + name, json);
        return Resources::Load<SceneryData>("Sceneries/" + name);
    };
    const Ref<SceneryData> harbour = load("Scenery3", R"({"type": "SceneryData", "_sceneName": "Harbour",
        "_manGlobalAttachments": {"attachToHead": {"names": ["Cap", "Hat"]}, "sceneName": "Harbour"}})");
    const Ref<SceneryData> other = load("OldScenery2Scenery7", R"({"type": "SceneryData", "_sceneName": "Harbour"})");
    const Ref<SceneryData> plain = load("Harbour", R"({"type": "SceneryData", "_sceneName": "harbour"})");
    EXPECT_EQ(harbour->GetSceneryIndex(), "3");
    EXPECT_EQ(other->GetSceneryIndex(), "7");
    EXPECT_EQ(plain->GetSceneryIndex(), "Harbour");
    EXPECT_TRUE(*harbour == *other);
    EXPECT_EQ(std::hash<SceneryData>()(*harbour), std::hash<SceneryData>()(*other));
    EXPECT_FALSE(*harbour == *plain) << "names compare with their case";
    EXPECT_EQ(harbour->ManGlobalAttachments().AttachToHeadCount(), 2);
    EXPECT_EQ(harbour->WomanGlobalAttachments().AttachToHeadCount(), 0);
}

TEST_F(SceneParts, APitchFollowsTheSpeedAskedOfGameTimeRaisedToItsPowerAndHoldsThroughAPause) {
    Begin();
    AudioSource& squared = Spawn<AudioSource>(R"({"AudioSource": {}, "TimeScaleToPitch": {"_power": 2}})");
    AudioSource& plain = Spawn<AudioSource>(R"({"AudioSource": {}, "TimeScaleToPitch": {}})");
    GameTime::Resume();
    GameTime::SetTimeScale(0.5F);
    Step();
    EXPECT_FLOAT_EQ(squared.Pitch(), 0.25F);
    EXPECT_FLOAT_EQ(plain.Pitch(), 0.5F);
    GameTime::Pause();  // The speed asked for stays, so the sound does not stop.
    Step();
    EXPECT_FLOAT_EQ(plain.Pitch(), 0.5F);
    GameTime::Resume();
    GameTime::SetTimeScale(0);  // A freeze does.
    Step();
    EXPECT_FLOAT_EQ(plain.Pitch(), 0);
    GameTime::SetTimeScale(1);
}

TEST_F(SceneParts, ASpeedPitchDrivesTheSoundOfItsOwnObjectAndSettlesAtItsOffsetAtRest) {
    Begin();
    AudioSource& engine =
        Spawn<AudioSource>(R"({"AudioSource": {}, "SpeedPitch": {"pitchAdjustSpeed": 1000, "_pitchOffset": 0.7}})");
    Step();
    Step();
    EXPECT_FLOAT_EQ(engine.Pitch(), 0.7F);
}

TEST_F(SceneParts, AnAnimationBlendsEachStepInItsTimeRestsBetweenThemAndNeverPlaysTwice) {
    SceneObject& door = Spawn(R"({"ObjectAnimation": {"_animationSteps": [
        {"startTime": 0, "duration": 1, "startAngle": [0, 0, 0], "endAngle": [0, 90, 0],
         "startPosition": [0, 0, 0], "endPosition": [1, 0, 0]},
        {"startTime": 2, "duration": 1, "startAngle": [0, 90, 0], "endAngle": [0, 90, 0],
         "startPosition": [1, 0, 0], "endPosition": [3, 0, 0]}]}})");
    Transform& pose = door.GetTransform();
    StepSeconds(1);
    EXPECT_FLOAT_EQ(pose.Position().x, 0) << "it waits for its start";

    door.GetComponent<ObjectAnimation>()->StartAnimation(0);
    StepSeconds(0.5F);
    EXPECT_NEAR(pose.Position().x, 0.5F, 1e-4F);
    EXPECT_NEAR(pose.EulerAngles().y, 45, 0.01F);
    StepSeconds(1);  // Between the steps the first one's last pose stays.
    EXPECT_NEAR(pose.Position().x, 1, 0.03F);
    StepSeconds(1);
    EXPECT_NEAR(pose.Position().x, 2, 1e-3F);
    StepSeconds(1);
    EXPECT_NEAR(pose.Position().x, 3, 0.05F);

    pose.SetPosition({10, 0, 0});
    door.GetComponent<ObjectAnimation>()->StartAnimation(0);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(pose.Position().x, 10) << "a finished animation does not start again";
}

// The people a sequence lists are the mission's targets as soon as it is made; a step of the sequence without a person
// (one that shoots an object, or only waits) is passed over.
TEST_F(SceneParts, ASequenceMarksThePeopleItListsAsTargets) {
    SceneObject& scene = Spawn(R"({"children": {"Guard": {"Person": {}}, "Driver": {"Person": {}},
        "Bystander": {"Person": {}}}, "AutomatorSequence": {"_sequence": [{"_targetPerson": "Guard"},
        {"_waitTime": 2}, {"_targetPerson": "Driver", "_forceDoublekill": true}]}})");
    const auto isTarget = [&](const char* name) {
        return scene.GetTransform().FindDescendant(name)->GetComponent<world::Person>()->IsTarget();
    };
    EXPECT_TRUE(isTarget("Guard"));
    EXPECT_TRUE(isTarget("Driver"));
    EXPECT_FALSE(isTarget("Bystander"));
}

TEST_F(SceneParts, ATimedDestroyWaitsItsWholeTimeFromEachEnablingAndMayOnlyDeactivate) {
    for (const bool deactivate : {false, true}) {
        SceneObject& smoke = Spawn(R"({"TimedDestroy": {"_time": 1, "_deactivate": )" +
                                   std::string(deactivate ? "true" : "false") + "}}");
        const Ref<SceneObject> object = &smoke;
        TimedDestroy& timer = *smoke.GetComponent<TimedDestroy>();
        StepSeconds(0.6F);
        timer.SetEnabled(false);
        StepSeconds(1);
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->ActiveSelf()) << "disabled in time, it does nothing";
        timer.SetEnabled(true);
        StepSeconds(0.9F);
        EXPECT_TRUE(object && object->ActiveSelf()) << "the wait starts again";
        StepSeconds(0.2F);
        if (deactivate) {
            ASSERT_TRUE(object);
            EXPECT_FALSE(object->ActiveSelf());
            DestroyImmediate(*object);
        } else {
            EXPECT_FALSE(object);
        }
    }
}

TEST_F(SceneParts, AUiObjectIsMadeOnceUnderTheUiRootAtItsEventWhileItsMakerIsActive) {
    Begin();
    // Only a root of the interface counts, not some other object of that name.
    SceneObject& namesake = SceneObject::Create("UI Root");
    SceneObject& root = Canvas::Create("UI Root").GetSceneObject();
    SceneObject& maker = Spawn(R"({"InstantiateUIObject": {"_triggerEvent": )" + Custom("go") +
                               R"(, "_template": "Banner"}, "children": {"Banner": {"active": false}}})");
    maker.SetActive(false);
    Throw("go");
    EXPECT_EQ(root.GetTransform().ChildCount(), 0) << "an inactive maker is not used up";
    maker.SetActive(true);
    Throw("other");
    Throw("go");
    Throw("go");
    ASSERT_EQ(root.GetTransform().ChildCount(), 1);
    EXPECT_EQ(root.GetTransform().GetChild(0).GetSceneObject().Layer(), root.Layer());
    EXPECT_EQ(namesake.GetTransform().ChildCount(), 0);
}

// A trigger's contacts reach the receivers of the forwarding interface first, then the other objects as messages of
// the names set, and no message where the name is left empty.
TEST_F(SceneParts, ATriggerForwardsItsContactsToItsReceiversThenAsMessagesUnlessTheNameIsEmpty) {
    SceneObject& gate = Spawn(R"({"BoxCollider": {}, "TriggerForward": {"forwards": ["Lamp", "Car", "Bell"],
        "_onTriggerStayMethod": "OnHit", "_onTriggerExitMethod": ""},
        "children": {"Lamp": {"MessageWitness": {}}, "Car": {"ForwardWitness": {}, "MessageWitness": {}},
        "Bell": {"MessageWitness": {}, "MessageWitness#2": {}}}})");
    SceneObject& van = SceneObject::Create("Van");
    Collider& other = van.AddComponent<SphereCollider>();
    Step();
    TriggerForward& trigger = *gate.GetComponent<TriggerForward>();

    const struct {
        void (TriggerForward::*contact)(Collider&);
        std::vector<std::string> heard;
    } cases[] = {
        {&TriggerForward::OnTriggerEnter, {"forwarded enter", "Lamp enter", "Bell enter", "Bell enter"}},
        {&TriggerForward::OnTriggerStay, {"forwarded stay", "Lamp hit by Van", "Bell hit by Van", "Bell hit by Van"}},
        {&TriggerForward::OnTriggerExit, {"forwarded exit"}},
    };
    for (const auto& [contact, heard] : cases) {
        contactsHeard.clear();
        (trigger.*contact)(other);
        EXPECT_EQ(contactsHeard, heard);
    }
}

// A follower is pointed at a direct child of the hierarchy by its name, or along a path of names; at none otherwise.
TEST_F(SceneParts, ARetargetedFollowerFollowsTheChildOrPathItNamesAndNoneWhenThereIsNone) {
    for (const std::string name : {"Truck", "Cab", "Truck/Cab", "Trailer", "Cab/Truck"}) {
        const std::string retarget =
            R"("RetargetFollowInHierarchy": {"sceneObjectName": ")" + name + R"(", "hierarchy": "Yard"})";
        SceneObject& camera = Spawn(R"({"FollowTransform": {"_source": "Mark"}, )" + retarget + R"(,
            "children": {"Mark": {}, "Yard": {"children": {"Truck": {"children": {"Cab": {}}},
            "Cab": {"children": {"Truck": {}}}}}}})");
        const Transform& yard = *camera.GetTransform().Find("Yard");
        const Ref<Transform> expected = name == "Truck"       ? yard.Find("Truck")
                                        : name == "Cab"       ? yard.Find("Cab")
                                        : name == "Truck/Cab" ? yard.Find("Truck")->Find("Cab")
                                        : name == "Cab/Truck" ? yard.Find("Cab")->Find("Truck")
                                                              : nullptr;
        camera.GetComponent<RetargetFollowInHierarchy>()->Retarget();
        EXPECT_EQ(camera.GetComponent<core::FollowTransform>()->Source(), expected) << name;
        if (name != "Trailer") EXPECT_TRUE(expected) << name;
    }
}

TEST_F(SceneParts, EachShowSkeetOpensTheNextStationAloneUntilNoneIsLeft) {
    Begin();
    int thrown = 0;
    EventManager::Instance()->NotifEvent.Subscribe(&Level(), [&](const Event& event) {
        if (event.eventType == EventType::Custom && event.parameters.front() == "throwSkeet") ++thrown;
    });
    SceneObject& range = Spawn(R"({"OlympicEventManager": {"timer": "Timer", "_toEnableStations": ["A", "B", "C"]},
        "children": {"Timer": {"active": false}, "A": {}, "B": {}, "C": {}}})");
    const auto open = [&] {
        std::string shown;
        for (const char* name : {"A", "B", "C"})
            shown += range.GetTransform().Find(name)->GetSceneObject().ActiveSelf() ? name : "-";
        return shown;
    };
    Step();
    std::vector<std::string> rounds;
    for (int round = 0; round < 4; ++round) {
        Throw("showSkeet");
        rounds.push_back(open());
    }
    EXPECT_EQ(rounds, (std::vector<std::string>{"A--", "-B-", "--C", "--C"}));
    EXPECT_EQ(thrown, 3);
}

TEST_F(SceneParts, ASpawnedFigureTakesTheZombieSkinThatEachMaterialNameCallsForAndKeepsItsHairWithoutAModel) {
    for (const char* name : {"MaleHead", "MaleHeadNormal", "MaleLower", "MaleUpper", "FemaleHead", "FemaleHeadNormal",
                             "FemaleLower", "FemaleUpper", "Plain"})
        AddResource(std::string("Zombie/") + name, R"({"type": "Texture"})");
    SceneObject& scene = Spawn(R"({"children": {"Spawner": {"TimedSpawner": {}}, "Setter": {"ZombieTextureSetter": {
        "_spawner": "Spawner", "_maleHeadDiffuse": "@Zombie/MaleHead", "_maleHeadNormal": "@Zombie/MaleHeadNormal",
        "_maleLowerDiffuse": "@Zombie/MaleLower", "_maleUpperDiffuse": "@Zombie/MaleUpper",
        "_femaleHeadDiffuse": "@Zombie/FemaleHead", "_femaleHeadNormal": "@Zombie/FemaleHeadNormal",
        "_femaleLowerDiffuse": "@Zombie/FemaleLower", "_femaleUpperDiffuse": "@Zombie/FemaleUpper"}}}})");
    const auto texture = [](const std::string& name) { return Resources::Load<Texture>("Zombie/" + name); };

    SceneObject& figure = SceneObject::Create("Figure");
    SkinnedMeshRenderer& skin = SceneObject::Create("Body", figure.GetTransform()).AddComponent<SkinnedMeshRenderer>();
    struct Case {
        const char* material;
        const char* main;
        const char* normal;
    };
    // A name that holds none of the six keeps its own picture and gets no normal map.
    const Case cases[] = {{"ZombieManBody", "MaleUpper", ""},
                          {"ManLegs_LOD0", "MaleLower", ""},
                          {"ManHeads", "MaleHead", "MaleHeadNormal"},
                          {"FemaleUpper", "FemaleUpper", ""},
                          {"FemaleLower", "FemaleLower", ""},
                          {"FemaleHeads", "FemaleHead", "FemaleHeadNormal"},
                          {"manbody", "Plain", ""}};
    std::vector<Ref<Material>> materials;
    for (const Case& entry : cases) {
        const Ref<Material> material = CreateAsset<Material>();
        material->SetName(entry.material);
        material->SetMainTexture(texture("Plain"));
        materials.push_back(material);
    }
    skin.SetSharedMaterials(materials);
    SceneObject::Create("LongHair", figure.GetTransform());

    scene.GetComponentInChildren<TimedSpawner>()->ObjectSpawned(figure);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Material& drawn = skin.MaterialAt(i);
        EXPECT_EQ(drawn.MainTexture().Get(), texture(cases[i].main).Get()) << cases[i].material;
        const Ref<Texture> normal = *cases[i].normal ? texture(cases[i].normal) : materials[i]->GetTexture("Normalmap");
        EXPECT_EQ(drawn.GetTexture("Normalmap").Get(), normal.Get()) << cases[i].material;
        EXPECT_EQ(materials[i]->MainTexture().Get(), texture("Plain").Get()) << "the shared material is left alone";
    }
    Step();
    EXPECT_TRUE(figure.GetTransform().Find("LongHair")) << "a figure without a person model keeps its hair";
}

TEST_F(SceneParts, ALightingFilterSwitchesItsObjectWhenTheLightingComesAndLeavesAnInactiveOneAlone) {
    SceneObject& day = Spawn(R"({"FilterByGameState": {"dayTime": "Daylight"}})");
    SceneObject& night = Spawn(R"({"FilterByGameState": {"dayTime": "Nightlight, Overcast"}})");
    SceneObject& resting = Spawn(R"({"FilterByGameState": {"dayTime": "Nightlight"}})");
    resting.SetActive(false);
    Spawn(R"({"children": {"CityNight": {"RenderSettingsAdditive": {}}}})");
    Step();
    EXPECT_FALSE(day.ActiveSelf());
    EXPECT_TRUE(night.ActiveSelf());
    EXPECT_FALSE(resting.ActiveSelf()) << "only an active object is filtered";

    SceneObject& late = Spawn(R"({"FilterByGameState": {"dayTime": "Daylight"}})");
    Step();
    EXPECT_FALSE(late.ActiveSelf()) << "one made after the lighting is filtered when it is enabled";
}

}  // namespace
}  // namespace karvex::level
