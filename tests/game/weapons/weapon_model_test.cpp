#include "game/weapons/views/weapon_store.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweener.h"
#include "game/weapons/views/projectiles.h"
#include "support/engine/engine_test.h"

namespace karvex::weapons {
namespace {

class WeaponModel : public EngineTest {
protected:
    /// A part that moves into place as it appears.
    Ref<SceneObject> Part(const std::string& name) {
        AddResource(name, R"({ "TweenPosition": { "from": [0, 0.1, 0], "to": [0, 0, 0], "duration": 0.1 } })");
        return Resources::Load<SceneObject>(name);
    }
    static std::vector<Transform*> Shown(const Transform& slot) {
        std::vector<Transform*> shown;
        for (Transform* part : slot.ChildPointers()) {
            if (part->GetSceneObject().ActiveSelf()) shown.push_back(part);
        }
        return shown;
    }
};

TEST_F(WeaponModel, EachTemplateIsMadeOnceAndWhatStaysOnShowEntersAgainAtEveryChange) {
    WeaponStore& model = Spawn<WeaponStore>(R"({
        "WeaponStore": { "_body": "Body", "_scopeSlot": "Scope", "_muzzleSlot": "Muzzle" },
        "children": { "Body": {}, "Scope": {}, "Muzzle": {} }
    })");
    const Ref<SceneObject> scopeA = Part("ScopeA");
    const Ref<SceneObject> scopeB = Part("ScopeB");
    model.SetParts(scopeA, Part("Muzzle"), nullptr, nullptr);
    StepSeconds(0.5F);
    const Transform& muzzleSlot = *model.GetSlots(WeaponSlotType::Muzzle).front();
    ASSERT_EQ(Shown(muzzleSlot).size(), 1u);
    const Tweener& muzzleEntrance = *Shown(muzzleSlot).front()->GetComponent<Tweener>();
    ASSERT_FALSE(muzzleEntrance.Enabled()) << "it has come into place";

    model.SetPart("Scope", scopeB);
    EXPECT_TRUE(muzzleEntrance.Enabled()) << "the muzzle that stays enters again with the new scope";
    StepSeconds(0.5F);
    model.SetPart("Scope", scopeA);

    // Back to the first scope: its instance is shown again, and no third is made.
    const Transform& scopeSlot = *model.GetSlots(WeaponSlotType::Scope).front();
    EXPECT_EQ(scopeSlot.ChildCount(), 2);
    ASSERT_EQ(Shown(scopeSlot).size(), 1u);
    EXPECT_EQ(Shown(scopeSlot).front(), &scopeSlot.GetChild(0));
    EXPECT_TRUE(muzzleEntrance.Enabled());
}

// A model shown without its ground clip: the spare clip's slot stays empty, its shadow goes, and no bullets are made.
// A part that grows into view rather than moving goes on from where it is when the model changes.
TEST_F(WeaponModel, WithoutTheGroundClipTheSpareClipItsShadowAndTheBulletsAreLeftOut) {
    WeaponStore& model = Spawn<WeaponStore>(R"({
        "WeaponStore": { "_body": "Body", "_scopeSlot": "Scope", "_clipSlots": ["Spare", "Loaded"],
                         "_bulletSlots": ["Bullet"] },
        "children": { "Body": {}, "Scope": {}, "Spare": {}, "Loaded": {}, "Bullet": {}, "Blob": {}, "BlobScope": {} }
    })");
    model.SetShowGroundClip(false);
    AddResource("Clip", R"({ "TweenScale": { "from": [0, 0, 0], "to": [1, 1, 1], "duration": 1 } })");
    model.SetParts(Part("Scope"), nullptr, Resources::Load<SceneObject>("Clip"), Part("Bullet"));

    const auto slot = [&](std::string_view name) { return model.GetTransform().Find(name); };
    EXPECT_TRUE(Shown(*slot("Spare")).empty());
    ASSERT_EQ(Shown(*slot("Loaded")).size(), 1u);
    EXPECT_EQ(slot("Bullet")->ChildCount(), 0);
    EXPECT_FALSE(slot("Blob")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(slot("BlobScope")->GetSceneObject().ActiveSelf()) << "only the spare clip's shadow goes";

    const Tweener& growth = *Shown(*slot("Loaded")).front()->GetComponent<Tweener>();
    StepSeconds(0.5F);
    const float grown = growth.Factor();
    ASSERT_GT(grown, 0.2F);
    model.SetPart("Scope", Part("OtherScope"));
    EXPECT_EQ(growth.Factor(), grown);
    EXPECT_TRUE(growth.Enabled());

    model.HideAllCachedParts();
    for (const char* name : {"Scope", "Spare", "Loaded"}) EXPECT_TRUE(Shown(*slot(name)).empty()) << name;
}

TEST_F(WeaponModel, ARocketSpeedsUpToItsTopSpeedAGrenadeIsThrownOnceAndUntouchedBothVanishAfterTheirLifetime) {
    AddResource("Blast", "{}");
    SceneObject& rocketObject = Spawn(R"({"Rigidbody": {"mass": 1, "useGravity": false},
        "Rocket": {"_explostion": "Blast", "_acceleration": 30, "_maxSpeed": 18, "_lifetime": 2}})");
    const Ref<Rocket> rocket = rocketObject.GetComponent<Rocket>();
    const Ref<Rigidbody> rocketBody = rocketObject.GetComponent<Rigidbody>();
    // 30 units a second squared along its nose.
    StepSeconds(0.5F);
    EXPECT_NEAR(rocketBody->Velocity().z, 15, 0.7F);
    StepSeconds(1);
    EXPECT_GE(rocketBody->Velocity().Length(), 18);
    EXPECT_LT(rocketBody->Velocity().Length(), 18.7F) << "no force once at its top speed";
    StepSeconds(0.6F);
    EXPECT_FALSE(rocket) << "gone once its lifetime is spent";

    // Thrown along its nose in its own scale, and upwards in the world's.
    SceneObject& grenadeObject = Spawn(R"({"scale": [2, 2, 2], "Rigidbody": {"mass": 1, "useGravity": false},
        "GrenadeLauncherGrenade": {"_explostion": "Blast", "_speed": 10, "_upwardsSpeed": 3, "_lifetime": 1}})");
    const Ref<GrenadeLauncherGrenade> grenade = grenadeObject.GetComponent<GrenadeLauncherGrenade>();
    const Ref<Rigidbody> grenadeBody = grenadeObject.GetComponent<Rigidbody>();
    StepSeconds(0.1F);
    EXPECT_NEAR(grenadeBody->Velocity().z, 20, 1e-3);
    EXPECT_NEAR(grenadeBody->Velocity().y, 3, 1e-3);
    grenadeBody->SetVelocity(Vector3::Zero);
    StepSeconds(0.1F);
    EXPECT_EQ(grenadeBody->Velocity(), Vector3::Zero) << "thrown once only";
    StepSeconds(1);
    EXPECT_FALSE(grenade);
}

// A projectile is gone only at the end of the frame in which it touches a trigger, and may touch another one by then:
// it explodes once all the same. A grenade whose blast has no explosion of its own to set off does no harm.
TEST_F(WeaponModel, AProjectileThatTouchesTwoTriggersInOneFrameExplodesOnce) {
    AddResource("Blast", R"({"SphereCollider": {"isTrigger": true}})");
    Collider& wall = Spawn<BoxCollider>(R"({"BoxCollider": {"isTrigger": true}})");
    Collider& door = Spawn<BoxCollider>(R"({"BoxCollider": {"isTrigger": true}})");
    Rocket& rocket = Spawn<Rocket>(R"({"Rigidbody": {"mass": 1, "useGravity": false},
        "Rocket": {"_explostion": "Blast", "_lifetime": 5}})");
    GrenadeLauncherGrenade& grenade = Spawn<GrenadeLauncherGrenade>(R"({"Rigidbody": {"mass": 1, "useGravity": false},
        "GrenadeLauncherGrenade": {"_explostion": "Blast", "_lifetime": 5}})");
    const auto blasts = [] { return FindObjectsOfType<SphereCollider>().size(); };
    rocket.OnTriggerEnter(wall);
    rocket.OnTriggerEnter(door);
    EXPECT_EQ(blasts(), 1u);
    grenade.OnTriggerEnter(wall);
    grenade.OnTriggerEnter(door);
    EXPECT_EQ(blasts(), 2u);
}

}  // namespace
}  // namespace karvex::weapons
