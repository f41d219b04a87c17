/*
 * Plays out what happens to people in the street: hits and death, ragdolls and blood, the climb
 * from None through Caution to Spotted, executions by a killer, bursts of gunfire, and figures
 * built from descriptions. A test places someone with JSON overrides, acts through a shot, a
 * thrown event or a direct call, and steps the simulation before it reads anything that timers,
 * physics or animation change. Events that are raised collect in a shared list, so their order and
 * number can be checked. Where a loop destroys its person at the end of a pass, the next pass
 * starts without the old one in the scene.
 */
#include "engine/animation/animator.h"
#include "engine/render/lod_group.h"
#include "engine/render/mesh_renderer.h"
#include "game/graphics/rendering/wound_projector.h"
#include "game/world/people/blood_puddle.h"
#include "game/world/people/killer.h"
#include "game/world/people/person_model.h"
#include "game/world/people/person_target.h"
#include "game/world/people/person_weapon.h"
#include "game/world/people/ragdoll.h"
#include "game/world/people/senses.h"
#include "street.h"

namespace karvex::world {
namespace {

using People = Street;
using State = PersonTarget::AwarenessState;

// Of 100 health, the body shot takes 50 and the head shot 25 * 2 = 50, which is exactly zero and
// counts as dead.
TEST_F(People, DieAtZeroHealthAndOnlyOnce) {
    Person& person = PlacePerson("Bystander", {}, R"("Person": {"_headShotDamageMultiplier": 2})");
    std::vector<double> shots;
    int headshotKills = 0;
    person.OnShot.Subscribe([&](double damage, bool) { shots.push_back(damage); });
    person.PersontKilled.Subscribe([&](Person::KilledInfo info) { headshotKills += info.IsHeadshot(); });
    // Fills the health as well as setting its limit: the ratio is 0.5 after the first 50.
    person.SetMaxHealth(100);

    EXPECT_FALSE(Shoot(person, 50));
    EXPECT_EQ(person.HealthRatio(), 0.5);
    // The hit animation is looked at one step after the shot, when the animator has had a chance
    // to change state.
    Step();
    EXPECT_TRUE(person.PersonAnimator()->CurrentState().IsName("HitBody"));

    EXPECT_TRUE(Shoot(person, 25, true));
    Shoot(person, 25, true);
    // The listener is told what the weapon dealt, 25 and not the doubled 50, and it still hears
    // the shot that reaches the dead body.
    EXPECT_EQ(shots, (std::vector{50.0, 25.0, 25.0}));
    EXPECT_EQ(headshotKills, 1);
    // The third shot must not tell of the death a second time.
    EXPECT_EQ(events, Texts{"InnocentKilled"});
    EXPECT_FALSE(person.CanKill());
}

TEST_F(People, AreKilledOnceWhenTheirOwnKillActionsKillThemAgain) {
    // The action sends "Kill" back to the person while the first kill is still running, so the
    // person must already count as dead by then, or the call would repeat without end.
    Person& person =
        PlacePerson("Bystander", {}, R"("Person": {"_OnKilled": [{"Type": "SendMessage", "messageName": "Kill"}]})");
    int kills = 0;
    person.Killed.Subscribe([&] { ++kills; });
    person.Kill(false);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(person.IsAlive());
}

// A person that its own kill actions put away still has its kill shown and told when the bullet arrives, in the view
// and on the kill cam; only the reactions that would need a routine of its own are left out.
TEST_F(People, ShowTheirKillEvenWhenTheirKillActionsPutThemAway) {
    for (const bool onKillCam : {false, true}) {
        Person& person = PlacePerson("Bystander", {}, R"("Person": {"_OnKilled": [{"Type": "Deactivate"}],
            "_OnKilledFeedback": [{"Event": {"eventType": "Custom", "parameters": ["Shown"]}}]})");
        // Counts announcements to code, while the "Shown" event comes from the feedback actions in
        // the data; both must happen once.
        int feedbacks = 0;
        person.FeedbackKilled.Subscribe([&] { ++feedbacks; });
        person.SetIsOnKillCam(onKillCam);
        Shoot(person, 1000);
        EXPECT_FALSE(person.GetSceneObject().ActiveSelf());
        EXPECT_EQ(feedbacks, 1) << (onKillCam ? "on the kill cam" : "in view");
        EXPECT_EQ(std::ranges::count(events, "Shown"), 1);
        EXPECT_EQ(LoggedErrors(), Texts{});
        // Emptied so that the next pass counts its own "Shown" from zero.
        events.clear();
        DestroyImmediate(person.GetSceneObject());
    }
    // The other half of the case: someone already switched off who is hurt but not killed, 10 out
    // of 100. The hit must pass without an error being logged.
    Person& survivor = PlacePerson("Bystander", {});
    survivor.SetMaxHealth(100);
    survivor.GetSceneObject().SetActive(false);
    Shoot(survivor, 10);
    EXPECT_EQ(LoggedErrors(), Texts{});
}

TEST_F(People, WeighAHitByWhereItLands) {
    // With 100 health: a head hit of 50 takes 100 and kills, a body hit of 50 takes 25 and leaves
    // 75, a body hit of 200 takes 100 and kills, and a head hit of 20 takes 40 and leaves 60.
    struct Case {
        bool headshot;
        double damage;
        double healthLeft;
        bool killed;
    };
    // Head hits count double and body hits half; the shot is announced with what the weapon dealt.
    for (const Case& hit :
         {Case{true, 50, 0, true}, Case{false, 50, 75, false}, Case{false, 200, 0, true}, Case{true, 20, 60, false}}) {
        Person& person = PlacePerson("Bystander", {},
                                     R"("Person": {"_headShotDamageMultiplier": 2, "_bodyShotDamageMultiplier": 0.5})");
        person.SetMaxHealth(100);
        std::vector<double> announced;
        person.OnShot.Subscribe([&](double damage, bool) { announced.push_back(damage); });
        // The return value says whether this hit killed, and it must agree with IsAlive
        // afterwards.
        EXPECT_EQ(person.TakeDamages(hit.damage, hit.headshot, false), hit.killed);
        EXPECT_EQ(person.CurrentHealth(), hit.killed ? 0 : hit.healthLeft);
        EXPECT_EQ(person.IsAlive(), !hit.killed);
        EXPECT_EQ(announced, std::vector{hit.damage});
        DestroyImmediate(person.GetSceneObject());
    }
}

TEST_F(People, FallWithTheShotDropWhatTheyHoldAndBleed) {
    Person& person = PlacePerson("Passerby", {}, R"("Person": {"_attachments": {"AttachToRightHand": "Briefcase"}})");
    // Found as the hand's first child while it is still held; the reference is kept because the
    // hand no longer leads to it once it is dropped.
    const Transform& briefcase = person.Model()->RightHand()->GetChild(0);
    Shoot(person, 1000);
    // Just short of three seconds the fall is still going on and there is no blood yet. One more
    // second must finish the first and bring the second.
    StepSeconds(2.9F);
    EXPECT_TRUE(person.Dying());
    EXPECT_FALSE(FindObjectOfType<BloodPuddle>());

    StepSeconds(1);
    const Vector3 chest = PlaceOf(*person.BodyHitCollider());
    EXPECT_FALSE(person.Dying());
    // Between 0.05 and 0.35 high, the chest is lying on the ground.
    EXPECT_NEAR(chest.y, 0.2F, 0.15F);
    // The person stood at the origin, so the hips have been carried along z and did not simply
    // drop on the spot.
    EXPECT_GT(PlaceOf(*person.PersonAnimator()->GetBoneTransform(HumanBone::Hips)).z, 0.2F);
    EXPECT_LT(Vector3::Distance(PlaceOf(*FindObjectOfType<BloodPuddle>()), chest), 0.4F);
    // Without a parent the briefcase no longer moves with the hand; its height shows that it fell
    // to the ground too.
    EXPECT_FALSE(briefcase.Parent());
    EXPECT_NEAR(briefcase.Position().y, 0.2F, 0.25F);
}

// A body hit bleeds only on a person whose body hits count as usual; a head hit always does. A kill in PvP shows its
// effect without the wound painted on the body.
TEST_F(People, BleedFromABodyHitOnlyAtTheUsualWeightAndPaintNoWoundInPvp) {
    // Effects are attached to the bone that the hit collider hangs from, so they are counted among
    // that bone's children by the end of their names.
    const auto hitEffects = [](const Collider& part) {
        const Transform& bone = *part.GetTransform().Parent();
        int count = 0;
        for (int child = 0; child < bone.ChildCount(); ++child)
            count += bone.GetChild(child).Name().ends_with("Hit(Clone)");
        return count;
    };
    struct Case {
        const char* bodyMultiplier;
        bool inTheHead;
        int effects;
    };
    for (const Case& hit : {Case{"1", false, 1}, Case{"0.5", false, 0}, Case{"0.5", true, 1}}) {
        Person& person = PlacePerson(
            "Bystander", {}, fmt::format(R"("Person": {{"_bodyShotDamageMultiplier": {}}})", hit.bodyMultiplier));
        // With this much health a hit of 10 does not kill, so any effect seen comes from the hit
        // alone.
        person.SetMaxHealth(1000);
        Shoot(person, 10, hit.inTheHead);
        Step();
        EXPECT_EQ(hitEffects(hit.inTheHead ? *person.HeadHitCollider() : *person.BodyHitCollider()), hit.effects)
            << hit.bodyMultiplier << (hit.inTheHead ? " head" : " body");
        DestroyImmediate(person.GetSceneObject());
    }

    for (const bool isPvp : {false, true}) {
        Person& person = PlacePerson("Bystander", {});
        Transform& chest = person.BodyHitCollider()->GetTransform();
        // Damage and feedback are separate calls: the first kills, the second shows the kill at a
        // given point, here 0.12 in front of the chest.
        person.TakeDamages(1000, false, isPvp);
        person.DoFeedBack(chest.Position() + Vector3::Back * 0.12F, Vector3::Back, chest, isPvp);
        // The search takes in inactive objects, because in PvP the wound exists but is switched
        // off.
        const Ref<graphics::WoundProjector> wound = FindObjectOfType<graphics::WoundProjector>(true);
        ASSERT_TRUE(wound);
        // Makes sure that the wound found belongs to this pass's person and was not left by the
        // one before.
        EXPECT_EQ(wound->targetObject.Get(), &person.GetSceneObject());
        EXPECT_EQ(wound->GetSceneObject().ActiveSelf(), !isPvp);
        DestroyImmediate(person.GetSceneObject());
    }
}

TEST_F(People, FallAsOneRagdollThatADeactivationMidwayKeepsDown) {
    Person& person = PlacePerson("Passerby", {});
    // Looked up with inactive objects included, as the ragdoll is not in use until the person
    // falls.
    Ragdoll& ragdoll = *person.Model()->GetComponentInChildren<Ragdoll>(true);
    // The second start is ignored while the first samples the animation.
    ragdoll.Activate(true, HumanBone::Hips, Vector3::Zero);
    ragdoll.Activate(true, HumanBone::Hips, Vector3::Back * 100);
    StepSeconds(0.2F);
    EXPECT_TRUE(ragdoll.IsActive());
    // The animator has to be off while the ragdoll is active, or both would move the same body.
    EXPECT_FALSE(person.PersonAnimator()->Enabled());

    // Hands the body back to the animator, which makes a fresh start possible.
    ragdoll.Deactivate(true);
    EXPECT_TRUE(person.PersonAnimator()->Enabled());
    ragdoll.Activate(true, HumanBone::Hips, Vector3::Zero);
    // Long enough to begin the activation but not to finish it, so the call that follows lands in
    // the middle.
    StepSeconds(0.02F);
    ragdoll.Deactivate(false);
    StepSeconds(0.2F);
    // The start that was cut short must not complete later on its own.
    EXPECT_FALSE(ragdoll.IsActive());
}

TEST_F(People, BleedIntoAPuddleThatSpreadsOverItsLifetime) {
    // A map of 8 is raised to 16, and one of 17 stays 17, so there is a lower limit but no
    // rounding to a power of two.
    for (const auto [resolution, side] : {std::pair{8, 16}, std::pair{17, 17}}) {
        BloodPuddle& puddle = *Spawn(fmt::format(R"({{"base": "people/blood/BloodPool", "BloodPuddle": {{
            "groundMapResolution": {}, "spreadCurve": [[0, 0], [1, 1]]}}}})",
                                                 resolution))
                                   .GetComponent<BloodPuddle>();
        // The curve is a straight line over the six seconds given here. After 3 s the spread is
        // halfway from 1 to 0.5, which is 0.75; after 7 s the time is up and it rests at 0.5.
        puddle.BeginBloodPuddle({}, Vector3::Up, 1, 6);
        EXPECT_EQ(puddle.GetBakeTarget().Width(), side);
        // The material the renderer uses once the puddle has begun, which has to be the puddle's
        // own copy, or all puddles would spread together.
        const Ref<Material> own = puddle.GetComponentInChildren<MeshRenderer>()->SharedMaterial();
        // The shared material is left as it is; the puddle's copy spreads from 1 down to about a half.
        EXPECT_NE(own, puddle.GetBloodMaterial());
        StepSeconds(3);
        EXPECT_NEAR(own->GetFloat("_spread"), 0.75F, 0.026F);
        StepSeconds(4);
        EXPECT_NEAR(own->GetFloat("_spread"), 0.5F, 0.051F);
        DestroyImmediate(puddle.GetSceneObject());
    }
}

TEST_F(People, TossWhatTheyCarryStraightUpWhenTheySpotThePlayer) {
    // The method is called by its name from the action list that runs on entering the spotted
    // state, so renaming it would break the data without a compile error.
    Person& courier = PlacePerson("Target", {}, R"("Person": {"_attachments": {"AttachToRightHand": "Briefcase"}},
        "PersonTarget": {"_onEnteredInSpotted": [
            {"Type": "CallMethod", "componentName": "Person", "messageName": "LeaveRightHandAttachmentWithStop"}]})");
    const Transform& briefcase = courier.Model()->RightHand()->GetChild(0);
    // A copy of the position, because the briefcase moves once it is tossed.
    const Vector3 held = briefcase.Position();
    // Goes straight to the spotted state, so its actions run without waiting for the caution
    // clock.
    courier.GetComponent<PersonTarget>()->ShootPlayer();
    StepSeconds(0.5F);
    EXPECT_FALSE(briefcase.Parent());
    EXPECT_GT(briefcase.Position().y, held.y + 2);

    StepSeconds(2.5F);
    // On the ground, below where it was held, whichever way up it has come to rest.
    EXPECT_LT(briefcase.Position().y, 0.5F);
    // With the heights set to 0 only the sideways distance is left, and a toss straight up must
    // keep that under 0.1.
    EXPECT_LT(Vector3::Distance(briefcase.Position().WithY(0), held.WithY(0)), 0.1F);
}

TEST_F(People, LeaveAloneARightHandItemThatCannotBeTossed) {
    // Called by name from action lists: with no item, or one without the physics to toss it, nothing happens.
    for (const std::string_view members :
         {R"("Person": {})", R"("Person": {"_attachments": {"AttachToRightHand": "Phone"}})"}) {
        Person& person = PlacePerson("Passerby", {}, members);
        person.LeaveRightHandAttachmentWithStop();
        // The delay of 0.1 s is well over by the time the checks are made, so a late toss would
        // show up too.
        person.CallDelayedUncontrolledOnRightAttachment(0.1F);
        StepSeconds(0.5F);
        // A phone that was held must still be there, and an empty hand must stay empty.
        EXPECT_EQ(person.RightHandAttachment() != nullptr, members.find("AttachToRightHand") != std::string_view::npos);
        if (person.RightHandAttachment())
            EXPECT_EQ(person.RightHandAttachment()->GetTransform().Parent(), person.Model()->RightHand());
        DestroyImmediate(person.GetSceneObject());
    }
}

TEST_F(People, AreHeldByTheKillCamAndThenDieByAnimation) {
    Person& person = PlacePerson("Passerby", {});
    person.GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    // The kill comes before the kill cam is switched on, and the feedback that starts the death
    // animation is held back until further down.
    person.TakeDamages(1000, true, false);
    person.SetIsOnKillCam(true);
    StepSeconds(1);
    // At a speed of 2 the person would be two metres on after a second. The kill cam holds the
    // body in place, while the animator keeps the speed it had.
    EXPECT_LT(PlaceOf(person).x, 0.05F);
    EXPECT_NEAR(person.PersonAnimator()->GetFloat("Speed"), 2, 0.01F);

    // The feedback is what releases the person: the head animation plays and the body moves on a
    // little, between 0.25 and 0.65.
    person.DoFeedBack({}, Vector3::Back, person.HeadHitCollider()->GetTransform(), false);
    StepSeconds(2);
    EXPECT_TRUE(person.PersonAnimator()->CurrentState().IsName("KillHead"));
    EXPECT_NEAR(PlaceOf(person).x, 0.45F, 0.2F);
    // The death is over within two seconds, sooner than a ragdoll fall, which is still going on at
    // 2.9 s.
    EXPECT_FALSE(person.Dying());
}

TEST_F(People, StayAliveWhileFrozenAndComeBackOnReset) {
    Person& person = PlacePerson("Target", {});
    // Freezing does not count as a kill, but it changes the tag and switches the hearing off.
    person.Freeze(false);
    EXPECT_TRUE(person.IsAlive() && person.CompareTag("ExplosionImmune"));
    EXPECT_FALSE(person.GetComponent<Hearing>()->Enabled());
    // Breaking the frozen person is what completes the target.
    person.ShatterFrozen();
    EXPECT_TRUE(person.GetComponent<PersonTarget>()->Completed());

    // Reset must undo the freeze as well as the damage, leaving full health.
    person.Reset();
    EXPECT_TRUE(person.IsAlive() && !person.IsFrozen());
    EXPECT_EQ(person.HealthRatio(), 1);
}

TEST_F(People, TakeTheLookThatLoadsOrRemoveThemselves) {
    // With no descriptions to draw from, the template names are tried in turn: "Gone" does not
    // load, so the woman after it is used.
    EXPECT_FALSE(
        PlacePerson("Passerby", {}, R"("Person": {"NpcVisualDatas": [], "_templateNames": ["Gone", "WomanRedDress"]})")
            .IsMan());
    // Held by a Ref, which turns empty once the object is destroyed; a plain reference could not
    // be asked.
    const Ref<SceneObject> nobody =
        &Spawn(R"({"base": "Passerby", "Person": {"NpcVisualDatas": [], "_templateNames": ["Gone"]}})");
    Step();
    EXPECT_FALSE(nobody);
}

TEST_F(People, HearANearMissGrowCautiousAndThenSpot) {
    Person& person = PlacePerson("Target", {}, R"("FleeAuto": null, "PersonTarget": {"_onEnteredInSpotted": []})");
    const PersonTarget& target = *person.GetComponent<PersonTarget>();
    const Vector3 head = PlaceOf(*person.HeadHitCollider());
    // The two hits on either side set the hearing distance: 6.1 from the head is ignored and 5.9
    // is heard.
    person.GetComponent<Hearing>()->HandleShotHit(head + Vector3::Right * 6.1F);
    EXPECT_EQ(target.State(), State::None);

    person.GetComponent<Hearing>()->HandleShotHit(head + Vector3::Right * 5.9F);
    // Still cautious at 3.9 s and spotted at 4.1 s, which puts the caution clock at about four
    // seconds.
    StepSeconds(3.9F);
    EXPECT_EQ(target.State(), State::Caution);
    EXPECT_TRUE(person.PersonAnimator()->CurrentState().IsName("Caution"));
    StepSeconds(0.2F);
    EXPECT_EQ(target.State(), State::Spotted);
}

// A raise is one step up, and the caution clock makes the next; a target told to shoot goes straight to spotted, one
// that starts to run waits for another raise, and one that ignores awareness never moves.
TEST_F(People, RaiseTheirGuardAStepAtATimeUnlessToldToShootOrSetRunning) {
    struct Case {
        // A pointer to a member function, so that one table can cover three different ways to
        // raise the guard.
        void (PersonTarget::*raise)();
        bool ignoresAwareness;
        State atOnce;
        State fourSecondsOn;
    };
    for (const Case& raised : {Case{&PersonTarget::HearSound, false, State::Caution, State::Spotted},
                               Case{&PersonTarget::ShootPlayer, false, State::Spotted, State::Spotted},
                               Case{&PersonTarget::StartFlee, false, State::Caution, State::Caution},
                               Case{&PersonTarget::ShootPlayer, true, State::None, State::None}}) {
        // A bool is formatted as true or false, which is also how JSON writes it.
        Person& person = PlacePerson("Target", {},
                                     fmt::format(R"("FleeAuto": null, "PersonTarget": {{"_ignoreAwarenessLevel": {}}})",
                                                 raised.ignoresAwareness));
        PersonTarget& target = *person.GetComponent<PersonTarget>();
        (target.*raised.raise)();
        EXPECT_EQ(target.State(), raised.atOnce);
        // Past the four seconds of the caution clock, so a target that is going to be spotted by
        // waiting has been.
        StepSeconds(4.5F);
        EXPECT_EQ(target.State(), raised.fourSecondsOn);
        DestroyImmediate(person.GetSceneObject());
    }
}

// A caution time below 0 spots a cautious target at once, and leaves one that has noticed nothing as it is.
TEST_F(People, AreNotRaisedByAStoppedCautionClock) {
    Person& person = PlacePerson("Target", {}, R"("FleeAuto": null, "PersonTarget": {
        "_enterInSpottedTime": -1, "_enterInSpottedWithSilencer": -1})");
    PersonTarget& target = *person.GetComponent<PersonTarget>();
    // A negative time could look like a clock that has already run out, so a full second has to
    // pass without any change.
    StepSeconds(1);
    EXPECT_EQ(target.State(), State::None);

    target.HearSound();
    EXPECT_EQ(target.State(), State::Caution);
    // Once the target is cautious the same negative time counts as over, and a tenth of a second
    // is enough.
    StepSeconds(0.1F);
    EXPECT_EQ(target.State(), State::Spotted);
}

// The events that raise a target's guard still reach it once it is dead; a body shows no warning and runs no
// actions of a target that is still about.
TEST_F(People, NoticeNothingOnceDead) {
    for (const bool killed : {false, true}) {
        Person& person = PlacePerson("Target", {}, R"("FleeAuto": null, "PersonTarget": {"_increaseAwareTriggers": [
            {"TriggerEvent": {"eventType": "Custom", "parameters": ["Alarm"]}, "WarningType": "CautionKill"}]})");
        const PersonTarget& target = *person.GetComponent<PersonTarget>();
        // Killed before the event is thrown, so the alarm reaches a body that still has its
        // trigger.
        if (killed) person.Kill();
        // The parameter has to match the one in the trigger for the warning to count.
        Throw(level::EventType::Custom, {"Alarm"});
        EXPECT_EQ(target.State(), killed ? State::None : State::Caution) << killed;
        DestroyImmediate(person.GetSceneObject());
    }
}

TEST_F(People, WitnessAKillAndALaterPasserByFindsTheBody) {
    // The witness stands eight metres off and faces the victim. The sheltered one is just as far
    // away and turned towards the victim too, but the wall stands halfway between them. The
    // latecomer starts 32 metres out and walks in at 1.4 a second once the mission starts.
    SceneObject& scene = Spawn(R"({"children": {
        "Victim": {"base": "Target"},
        "Witness": {"base": "Target", "position": [0, 0, -8]},
        "Sheltered": {"base": "Target", "position": [-8, 0, 0], "rotation": [0, 90, 0]},
        "Wall": {"position": [-4, 1.5, 0], "BoxCollider": {"size": [0.3, 3, 3]}},
        "Latecomer": {"base": "Target", "position": [32, 0, 0], "rotation": [0, -90, 0], "FollowPath": {
            "_triggerEvents": [{"eventType": "MissionStart"}], "_moveSpeed": 1.4, "_waypoints": [{}, {"Point": [2, 0, 0]}]}}}})");
    const auto stateOf = [&](const char* name) {
        return scene.GetTransform().Find(name)->GetComponent<PersonTarget>()->State();
    };
    Step();
    Throw(level::EventType::MissionStart);
    // The victim is listed first among the children, so it is the first person found.
    Shoot(*scene.GetComponentInChildren<Person>(), 1000);
    Step();
    EXPECT_EQ(stateOf("Witness"), State::Caution);

    // After four seconds the latecomer has walked about 5.6 and is near x = 26.4, still too far
    // off to notice the body.
    StepSeconds(4);
    EXPECT_EQ(stateOf("Latecomer"), State::None);
    StepSeconds(3);
    EXPECT_EQ(stateOf("Latecomer"), State::Caution);
    // Seven seconds of walking would have led to about x = 22.2. Standing near 24.7 shows that the
    // walk stopped when the body was seen.
    EXPECT_NEAR(scene.GetTransform().Find("Latecomer")->Position().x, 24.7F, 0.5F);
    EXPECT_EQ(stateOf("Sheltered"), State::None);
}

class Executions : public Street {
protected:
    // Puts a hostage and a gunman with a single kill action into the scene, waits a second, and
    // returns the hostage, who is listed first. The action text is followed by a comma in the
    // template, so it must hold at least one member and must not end in a comma.
    Person& Stage(std::string_view action) {
        scene = &Spawn(fmt::format(R"({{"children": {{"Hostage": {{"base": "Passerby", "position": [0, 0, 5]}},
            "Killer": {{"base": "Gunman", "Killer": {{"_killActions": [{{{},
                "_targets": [{{"_targetPerson": "Hostage", "_shotType": "HeadShot", "_highlightKiller": true}}]}}]}}}}}}}})",
                                   action));
        StepSeconds(1);
        return *scene->GetComponentInChildren<Person>();
    }

    // Replaced by each call to Stage, so tests find the killer and the weapon of the latest
    // staging through it.
    Ref<SceneObject> scene;
};

TEST_F(Executions, HappenAtTheirTimeAfterTheMissionStarts) {
    // Both a time and a delay are given, and the time decides: the hostage is alive at 1.9 s and
    // dead by 3.9 s, whereas adding the delay would put the shot at 11 s.
    const Person& hostage = Stage(R"("_triggerTime": 2, "_triggerDelay": 9)");
    int projectiles = 0;
    scene->GetComponentInChildren<PersonWeapon>()->OnProjectileInstantiated = [&](SceneObject&) { ++projectiles; };
    Throw(level::EventType::MissionStart);
    StepSeconds(1.9F);
    EXPECT_TRUE(hostage.IsAlive());
    StepSeconds(2);
    EXPECT_FALSE(hostage.IsAlive());
    // One target takes one projectile; the action must not repeat in the time that is left.
    EXPECT_EQ(projectiles, 1);
    // The second event comes from the target's _highlightKiller flag. The hostage's death adds no
    // InnocentKilled here, unlike that of a bystander.
    EXPECT_EQ(events, (Texts{"MissionStart", "HighlightKiller"}));
}

TEST_F(Executions, AreStoppedByACancelEventOrByKillingTheKiller) {
    // The shot is due one second after the Fired event, which leaves a gap in which to cancel it.
    const char* delayed =
        R"("_triggerDelay": 1, "_triggerEvents": [{"eventType": "Fired"}], "_cancelEvents": [{"eventType": "Custom"}])";
    for (const bool byEvent : {true, false}) {
        const Person& hostage = Stage(delayed);
        Throw(level::EventType::Fired);
        // Half the delay, so the action has been triggered but has not fired yet.
        StepSeconds(0.5F);
        if (byEvent) Throw(level::EventType::Custom);
        if (!byEvent) Shoot(*scene->GetComponentInChildren<Killer>()->GetComponent<Person>(), 1000);
        // Runs well past the moment the shot was due, so a shot that was only put off would be
        // noticed.
        StepSeconds(2);
        EXPECT_TRUE(hostage.IsAlive());
    }
}

TEST_F(Executions, ByAKillerPutAwayHappenAtOnceButNotAfterADelay) {
    // A killer whose object the mission has switched off still shoots when told to; a delay it cannot wait out.
    for (const auto [action, isKilled] :
         {std::pair{"\"_once\": true", true}, std::pair{"\"_triggerDelay\": 0.5", false}}) {
        const Person& hostage = Stage(action);
        Killer& killer = *scene->GetComponentInChildren<Killer>();
        killer.GetSceneObject().SetActive(false);
        // Called directly, because the action here names no event to trigger it.
        killer.DoKillAction();
        StepSeconds(1);
        EXPECT_EQ(hostage.IsAlive(), !isKilled) << action;
        DestroyImmediate(*scene);
    }
}

TEST_F(People, GunsFireBurstsOfTheTruncatedDrawOrOneEndlessBurstAndStopAtTheNextPause) {
    struct Case {
        const char* burstSize;
        int shots;
    };
    // Four shots a second and a five-second pause: within 1.1 s a burst of 2.6 to 2.9 fires 2, one of 3 fires 3, and
    // the endless one fires at 0, 0.25 ... 1 s.
    for (const auto [burstSize, shots] : {Case{R"({"Min": 2.6, "Max": 2.9})", 2}, Case{R"({"Min": 3, "Max": 3})", 3},
                                          Case{R"({"Min": 0, "Max": 0})", 5}}) {
        // The rate and the pause have equal lower and upper ends, so the draw cannot vary them and
        // only the burst size is put to the test.
        SceneObject& gun =
            Place("people/items/Sidearm", {0, 1, 0},
                  fmt::format(R"("PersonWeapon": {{"_shootRate": {{"Min": 4, "Max": 4}}, "_burstSize": {},
                                     "_burstInterval": {{"Min": 5, "Max": 5}}}})",
                              burstSize));
        PersonWeapon& weapon = *gun.GetComponent<PersonWeapon>();
        int fired = 0;
        weapon.OnProjectileInstantiated = [&](SceneObject&) { ++fired; };
        weapon.KeepShooting(Vector3{0, 1, 20});
        // Ends just after the fifth possible shot at 1 s and long before the pause is over, so
        // only one burst is counted.
        StepSeconds(1.1F);
        EXPECT_EQ(fired, shots) << burstSize;

        weapon.StopShooting();
        // Longer than the five-second pause, so a gun that was still shooting would have begun
        // another burst by now.
        StepSeconds(6);
        EXPECT_EQ(fired, shots) << burstSize;
        DestroyImmediate(gun);
    }
}

TEST_F(People, CanBeBuiltFromADescription) {
    // The quad has four vertices, so the frame of three is passed over.
    AddResource("Lift", R"({"type": "BlendshapeData", "meshLod": [
        {"blendshapeFrame": {"name": "Lift", "deltaVertices": [[0, 2, 0], [0, 2, 0], [0, 2, 0], [0, 2, 0]]}},
        {"blendshapeFrame": {"deltaVertices": [[0, 2, 0], [0, 2, 0], [0, 2, 0]]}}]})");
    // Serves both as the skeleton and as the outfit, so the clothes' bones must end up as the very
    // same transforms.
    AddResource("Bare",
                R"({"NpcLodGroupData": {"lod0": "Near", "lod1": "Far", "rightHandAttachment": "Root"}, "children": {
        "Root": {}, "Near": {"SkinnedMeshRenderer": {"mesh": "Meshes/Quad", "bones": ["Root"]}},
        "Far": {"SkinnedMeshRenderer": {"mesh": "Meshes/Quad", "bones": ["Root"]}}}})");
    // One shape is used three ways: the body and the ethnicity build it into the mesh, and the
    // expression stays a separate blend shape on it.
    AddResource("NPCs/WomanBuilt", R"({"type": "NpcVisualDescription", "npcBase": "PersonFigure", "template": "Bare",
        "body": [{"weight": 0.5, "blendshapeData": "Lift"}], "ethnicity": [{"weight": 0.25, "blendshapeData": "Lift"}],
        "expressions": [{"weight": 1, "blendshapeData": "Lift"}], "outfit": {"template": "Bare"}})");

    // The shipped descriptions are drawn from as well.
    const Person* built = nullptr;
    // The description is drawn at random, so people are placed until this one turns up, at most 80
    // times. If it never does, the check after the loop ends the test.
    for (int tries = 0; tries < 80 && !built; ++tries) {
        const Person& person = PlacePerson("Passerby", {}, R"("Person": {"NpcVisualDatas": [{}]})");
        if (person.GetComponentInChildren<LodGroup>()->GetSceneObject().Name().ends_with("WomanBuilt")) built = &person;
    }
    ASSERT_TRUE(built);
    const Person& person = *built;
    const std::vector<LodLevel>& levels = person.GetComponentInChildren<LodGroup>()->Levels();
    // The skeleton's mesh once for the body's shapes and once for the ethnicity's, then the outfit's.
    ASSERT_EQ(levels[0].renderers.size(), 3U);
    const auto* skin = levels[0].renderers[0].As<SkinnedMeshRenderer>();
    // The body adds 0.5 * 2 and the ethnicity 0.25 * 2, lifting the whole quad from a centre of 0
    // to 1.5.
    EXPECT_FLOAT_EQ(skin->GetMesh()->GetBounds().center.y, 1.5F);
    // Only the frame with four offsets becomes an expression; the one with three does not fit.
    EXPECT_EQ(skin->GetMesh()->blendShapes.size(), 1U);
    EXPECT_EQ(levels[1].renderers[0].As<SkinnedMeshRenderer>()->GetMesh()->GetBounds().center.y, 0);
    // The shared quad must not move, or every other user of that mesh would change with it.
    EXPECT_EQ(Mesh::Of(Shape::Quad).GetBounds().center.y, 0);
    EXPECT_EQ(levels[0].renderers[2].As<SkinnedMeshRenderer>()->Bones(), skin->Bones());
    // The hand attachment names "Root", which is the mesh's only bone, so the hand and the bone
    // are one transform.
    EXPECT_EQ(person.Model()->RightHand(), skin->Bones().front());
}

TEST_F(People, AreBoundedByABoxAboutTheirBodyWhateverTheirPose) {
    // The far mesh is inactive, and the inactive ones must get the same box.
    AddResource("Posed", R"({"NpcLodGroupData": {"lod0": "Near", "lod1": "Far"}, "children": {
        "Root": {}, "Near": {"SkinnedMeshRenderer": {"mesh": "Meshes/Quad", "bones": ["Root"]}},
        "Far": {"active": false, "SkinnedMeshRenderer": {"mesh": "Meshes/Quad", "bones": ["Root"]}}}})");
    AddResource("NPCs/WomanPosed",
                R"({"type": "NpcVisualDescription", "npcBase": "PersonFigure", "template": "Posed"})");
    // Placed away from the origin, so bounds left in local space could not pass for world bounds.
    // The check holds for whichever description is drawn.
    const Person& person = PlacePerson("Passerby", {4, 0, 9}, R"("Person": {"NpcVisualDatas": [{}]})");
    const auto skins = person.GetComponentsInChildren<SkinnedMeshRenderer>(true);
    ASSERT_GE(skins.size(), 2U);
    for (const Ref<SkinnedMeshRenderer>& skin : skins) {
        ASSERT_TRUE(skin->LocalBounds());
        // The same fixed box for every mesh: two metres on each side about a point 0.7 up. It does
        // not depend on the size of the mesh, which for a quad would be flat.
        EXPECT_EQ(skin->LocalBounds()->center, Vector3(0, 0.7F, 0));
        EXPECT_EQ(skin->LocalBounds()->Size(), Vector3(2, 2, 2));
        const Bounds world = skin->WorldBounds();
        const Vector3 expected = skin->GetTransform().LocalToWorldMatrix().TransformPoint({0, 0.7F, 0});
        // The world centre must be the local one carried through the mesh's own transform; the
        // small tolerance is for rounding in the matrix.
        EXPECT_NEAR(Vector3::Distance(world.center, expected), 0, 1e-4F);
    }
}

}  // namespace
}  // namespace karvex::world
