/*
 * Drives the engine frame by frame and checks the order of component callbacks, the clocks,
 * delayed calls, scene loading and the poses of transforms. Witness components add their callbacks
 * to one shared list, and TakeEvents empties it, so a check sees only what happened since the last
 * one. A Witness can also run an action from inside a chosen callback, which is how tests destroy
 * objects or throw at awkward moments. The transform tests read world poses after hierarchies are
 * moved, reordered or partly destroyed.
 */
#include <gmock/gmock.h>

#include "base/errors.h"
#include "engine/scene/application.h"
#include "engine/scene/global.h"
#include "engine/scene/scenes.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Lives as long as the engine: after a relaunch it is a new, empty list, so no events pass from
// one engine to the next.
Global<std::vector<std::string>> events;

std::vector<std::string> TakeEvents() {
    // Hands over the list and leaves an empty one in a single step.
    return std::exchange(*events, {});
}

/// Notes each callback as "<object>.<callback>", and runs `action` in the one named `trigger`.
class Witness : public Component {
public:
    void Describe(Fields& fields) override {
        fields("other", other);
        // Makes Ping reachable by name, which SendMessage, BroadcastMessage and the Invoke calls
        // need.
        fields.Method("Ping", &Witness::Ping);
    }
    void Ping() { Note("ping"); }

    // Empty unless a test or the spawned description sets it; calling through it while empty
    // throws, which one test uses as its failure.
    Ref<Witness> other;
    std::string trigger;
    std::function<void()> action;

private:
    // The event is noted before the action runs, so it is in the list even if the action throws or
    // destroys the component.
    void Note(const std::string& callback) {
        events->push_back(Name() + "." + callback);
        if (callback != trigger) return;
        // Cleared first, so the action runs once even if it brings about the same callback again.
        trigger.clear();
        // Must stay last: the action may destroy this component, and no member may be read after
        // that.
        action();
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
};
KARVEX_COMPONENT(Witness);

class EarlyWitness : public Witness {};
// The priority of 10 puts these ahead of plain Witness components when they are created, started
// and updated, and behind them when they are disabled.
KARVEX_COMPONENT(EarlyWitness, 10);

class StepCounter : public Component {
public:
    int steps = 0;
    float stepLength = 0;

private:
    void OnFixedUpdate() override {
        ++steps;
        // Read inside a fixed update, the delta is the length of the fixed step, 0.02 s, and not
        // that of the frame, which the test sets to 0.1 s.
        stepLength = Time::DeltaTime();
    }
};

void NoteBeforeFirstScene() {
    events->push_back("before");
}
void FailBeforeFirstScene() {
    throw InvalidOperationError("no first scene yet");
}
void NoteAfterFirstScene() {
    events->push_back("after");
}
KARVEX_STARTUP_HOOK(Startup::BeforeFirstScene, NoteBeforeFirstScene);
// Throws on purpose; the exception is logged under "Start-up" and the other hooks and the scene
// still get their turn.
KARVEX_STARTUP_HOOK(Startup::BeforeFirstScene, FailBeforeFirstScene, -1);
KARVEX_STARTUP_HOOK(Startup::AfterFirstScene, NoteAfterFirstScene);

using Lifecycle = EngineTest;

TEST_F(Lifecycle, StartUpHooksSurroundTheFirstSceneAndOneFailingDoesNotStopTheRest) {
    AddScene("Yard", R"({"children": {"First": {"Witness": {}}}})");
    TakeEvents();
    Engine::Current().Start("Yard");
    // Starting only creates and enables the scene's components. Their start and first update wait
    // for the next step, and a second Start is refused.
    EXPECT_THAT(TakeEvents(), ElementsAre("before", "First.create", "First.enable", "after"));
    EXPECT_EQ(TakeLogged("Start-up: InvalidOperationError: no first scene yet"), 1);
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("First.start", "First.update"));
    EXPECT_THROW(Engine::Current().Start("Yard"), InvalidOperationError);
}

TEST_F(Lifecycle, CreatesByPriorityAndDefersStartsAndInactiveObjects) {
    SceneObject& root = Spawn(R"({"children": {
        "A": {"Witness": {}}, "B": {"Witness": {"enabled": false}}, "C": {"active": false, "Witness": {}},
        "D": {"EarlyWitness": {}}}})");
    // The higher priority is created and enabled as a group before the next group begins. B is
    // disabled, so it is created but not enabled; C's object is inactive, so nothing is called on
    // it until it is activated.
    EXPECT_THAT(TakeEvents(), ElementsAre("D.create", "D.enable", "A.create", "B.create", "A.enable"));
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("D.start", "A.start", "D.update", "A.update"));
    root.GetTransform().Find("C")->GetSceneObject().SetActive(true);
    EXPECT_THAT(TakeEvents(), ElementsAre("C.create", "C.enable"));
    // C was activated but no frame has run since, so it is disabled without ever having started. B
    // was never enabled and so gets no disable.
    root.SetActive(false);
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("A.disable", "C.disable", "D.disable"));
}

TEST_F(Lifecycle, DestroysAtTheEndOfTheFrameOrAfterADelay) {
    const Ref<Witness> soon = &Add<Witness>("Soon");
    const Ref<Witness> later = &Add<Witness>("Later");
    const Ref<SceneObject> laterObject = &later->GetSceneObject();
    Destroy(soon->GetSceneObject());
    // Given the component and not its object, so the object must still be there once the component
    // has gone.
    Destroy(later, 1);
    EXPECT_TRUE(soon);
    Step();
    EXPECT_FALSE(soon);
    EXPECT_THAT(TakeEvents(), ::testing::IsSupersetOf({"Soon.update", "Soon.disable", "Soon.destroy"}));
    // One second is 50 frames of 0.02 s. With the step above this makes 49, so the component still
    // lives, and the next step ends it.
    StepFrames(48);
    EXPECT_TRUE(later);
    Step();
    EXPECT_FALSE(later);
    EXPECT_TRUE(laterObject);
}

TEST_F(Lifecycle, AnyCallbackMayDestroyTheWholeHierarchy) {
    for (const char* callback : {"create", "enable", "start", "update", "disable", "destroy"}) {
        SCOPED_TRACE(callback);
        // Spawned inactive, so that the trigger and action are in place before the first callback,
        // "create", can run.
        const Ref<SceneObject> root =
            &Spawn(R"({"active": false, "children": {"A": {"Witness": {}}, "B": {"Witness": {}}}})");
        const Ref<Witness> first = root->GetComponentInChildren<Witness>();
        first->trigger = callback;
        first->action = [root] { DestroyImmediate(root); };
        root->SetActive(true);
        Step();
        // In the "disable" and "destroy" rounds nothing has ended the component so far, so its
        // reference still holds; destroying its object sets off the callback, and the action then
        // destroys the root from inside.
        if (first) DestroyImmediate(first->GetSceneObject());
        Step();
        EXPECT_FALSE(root);
        const std::vector<std::string> seen = TakeEvents();
        // B may have seen nothing at all if A ended the hierarchy early. What has to hold is the
        // pairing: as many destroys as creates, and as many disables as enables, even if both are
        // 0.
        for (const std::string name : {"A", "B"}) {
            EXPECT_EQ(std::ranges::count(seen, name + ".create"), std::ranges::count(seen, name + ".destroy"));
            EXPECT_EQ(std::ranges::count(seen, name + ".enable"), std::ranges::count(seen, name + ".disable"));
        }
    }
}

TEST_F(Lifecycle, AFailingCallbackIsLoggedAndTheFrameGoesOn) {
    Witness& failing = Add<Witness>("Failing");
    Add<Witness>("Next");
    failing.trigger = "update";
    // The reference was never set, so the call through it throws from inside the update.
    failing.action = [&failing] { failing.other->Ping(); };
    Step();
    EXPECT_EQ(events->back(), "Next.update");
    EXPECT_EQ(TakeLogged("Witness on Failing"), 1);
}

TEST_F(Lifecycle, CloningRemapsOnlyTheReferencesInside) {
    SceneObject& original = Spawn(R"({"Witness": {"other": "Inner"}, "children": {"Inner": {"Witness": {}}}})");
    Witness& outsider = Add<Witness>();
    original.SetName("Pair");
    // The original refers to Inner, which is copied with it, while Inner refers to an object
    // outside. The copy must therefore point at its own Inner, and that one at the same outsider.
    original.GetComponent<Witness>()->other->other = &outsider;
    const Ref<Witness> copy = Instantiate(original.GetComponent<Witness>());
    EXPECT_EQ(copy->other->GetTransform().Path(), "Pair(Clone)/Inner");
    EXPECT_EQ(copy->other->other, &outsider);
}

TEST_F(Lifecycle, MessagesAndDelayedCallsReachDisabledComponents) {
    SceneObject& root = Spawn(R"({"children": {
        "Off": {"Witness": {"enabled": false}}, "Hidden": {"active": false, "Witness": {}}}})");
    TakeEvents();
    // A message goes to the object's own components, and the root has none that know "Ping". A
    // broadcast goes down to the children too, where it reaches the disabled component but not the
    // inactive object.
    EXPECT_FALSE(root.SendMessage("Ping"));
    EXPECT_TRUE(root.BroadcastMessage("Ping"));
    EXPECT_THAT(TakeEvents(), ElementsAre("Off.ping"));

    const Ref<Witness> off = root.GetComponentInChildren<Witness>();
    // Due at 0.5, 1.5 and 2.5 seconds, hence three pings in the 2.5 seconds stepped.
    off->InvokeRepeating("Ping", 0.5F, 1);
    StepSeconds(2.5F);
    EXPECT_EQ(TakeEvents().size(), 3U);
    off->CancelInvoke();
    StepSeconds(2);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(Lifecycle, ARepeatedCallMayCancelOrDestroyItsOwnTarget) {
    // Each ending is run from inside the ping that it ends: cancelling by name, cancelling
    // everything, destroying the component, or destroying its object.
    const std::function<void(Witness&)> endings[] = {
        [](Witness& witness) { witness.CancelInvoke("Ping"); },
        [](Witness& witness) { witness.CancelInvoke(); },
        [](Witness& witness) { DestroyImmediate(&witness); },
        [](Witness& witness) { DestroyImmediate(witness.GetSceneObject()); },
    };
    for (std::size_t index = 0; index < std::size(endings); ++index) {
        Witness& witness = Add<Witness>("Bell");
        witness.trigger = "ping";
        witness.action = [&witness, ending = endings[index]] { ending(witness); };
        witness.InvokeRepeating("Ping", 0, 0.1F);
        // A second pending call to the same method; an ending that dropped only the repeating one
        // would let this ping at 0.3 s and make the count 2.
        witness.Invoke("Ping", 0.3F);
        TakeEvents();
        StepSeconds(1);
        const std::vector<std::string> seen = TakeEvents();
        EXPECT_EQ(std::ranges::count(seen, "Bell.ping"), 1) << index;
    }
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
    const StepCounter& counter = Add<StepCounter>();
    StepFrames(10, 0.1F);
    // Ten frames of 0.1 s make one second, which holds 50 fixed steps of 0.02 s.
    EXPECT_EQ(counter.steps, 50);
    EXPECT_EQ(counter.stepLength, 0.02F);
    Time::SetTimeScale(0);
    StepFrames(10, 0.1F);
    EXPECT_EQ(counter.steps, 50);
    // At time scale 0 the next ten frames add nothing to the scaled time, so it stays at 1 second
    // while real time reaches 2.
    EXPECT_NEAR(Time::Now(), 1, 1e-5);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 2, 1e-5);
}

TEST_F(Lifecycle, PausingStopsTheAudioClockButNotRealTime) {
    Add<Witness>("A");
    TakeEvents();
    Application::SetPaused(true);
    Clock().Advance(60);
    Application::SetPaused(false);
    Clock().Advance(1);
    EXPECT_THAT(TakeEvents(), ElementsAre("A.pause", "A.resume"));
    // Only the second after resuming counts for audio; real time takes in the paused minute as
    // well, which gives 61.
    EXPECT_NEAR(Time::AudioTime(), 1, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartupAsDouble(), 61, 1e-6);
}

TEST_F(Lifecycle, GlobalsEndWithTheEngine) {
    events->push_back("left over");
    Relaunch();
    EXPECT_THAT(*events, IsEmpty());
}

TEST_F(Lifecycle, AMonitorCanInsertAPhase) {
    Add<Witness>("A");
    // This first step uses up the start callback, so the one checked below holds nothing but the
    // update between the two inserted phases.
    Step();
    TakeEvents();
    Engine::Current().InsertPhaseBefore(phase::Update, "Before", [] { events->push_back("before"); });
    Engine::Current().InsertPhaseAfter(phase::Update, "After", [] { events->push_back("after"); });
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("before", "A.update", "after"));
}

using SceneLoading = EngineTest;

TEST_F(SceneLoading, ReplacesAllButTheKeptObjectsAndAnnouncesBeforeTheStarts) {
    AddScene("Yard", R"({"children": {"New": {"Witness": {"enabled": true}}}})");
    Add<Witness>("Old");
    Witness& kept = Add<Witness>("Kept");
    kept.GetSceneObject().KeepAcrossScenes();
    // A disabled component gets no updates, which keeps the survivor out of the list of events
    // expected below.
    kept.SetEnabled(false);
    Scenes::SceneLoaded().Subscribe([] { events->push_back("loaded"); });
    TakeEvents();

    // An unknown name throws at the call itself and leaves the current scene alone: the events
    // below show a single replacement.
    EXPECT_THROW(Scenes::Load("Nowhere"), KeyNotFoundError);
    Scenes::Load("Yard");
    Step();
    EXPECT_THAT(TakeEvents(), ElementsAre("Old.disable", "Old.destroy", "New.create", "New.enable", "loaded",
                                          "New.start", "New.update"));
    EXPECT_TRUE(SceneObject::Find("/Kept"));
    EXPECT_EQ(Scenes::Active().Name(), "Yard");
}

TEST_F(SceneLoading, HoldsAnAsynchronousLoadUntilActivationIsAllowed) {
    AddScene("Yard", R"({"children": {"New": {}}})");
    const auto load = Scenes::LoadAsync("Yard", LoadSceneMode::Additive);
    load->SetAllowSceneActivation(false);
    StepFrames(5);
    // While activation is held back, progress rests at 0.9 however many frames pass, and the
    // scene's objects cannot be found.
    EXPECT_EQ(load->Progress(), 0.9F);
    EXPECT_FALSE(SceneObject::Find("New"));
    load->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(SceneObject::Find("New")->GetScene()->Name(), "Yard");
    // An additive load brings its objects in beside the active scene without making the new one
    // active.
    EXPECT_NE(Scenes::Active().Name(), "Yard");
}

using Transforms = EngineTest;

TEST_F(Transforms, FollowTheirParentAndKeepTheWorldPoseWhenReparented) {
    SceneObject& parent = Spawn(R"({"position": [10, 0, 0], "rotation": [0, 90, 0], "scale": 2,
                                   "children": {"Child": {"position": [0, 0, 1]}}})");
    Transform& child = parent.GetTransform().GetChild(0);
    // The child's (0, 0, 1) is doubled by the scale, turned onto the x axis by the 90 degrees
    // about y, and added to the parent's 10, which gives (12, 0, 0).
    EXPECT_LT(Vector3::Distance(child.Position(), {12, 0, 0}), 1e-4);
    // The stamp stays equal between reads while nothing moves, and differs once an ancestor has
    // moved, even if the child itself was not touched.
    const auto stamp = child.ChangeStamp();
    EXPECT_EQ(child.ChangeStamp(), stamp);
    parent.GetTransform().Translate({0, 1, 0});
    EXPECT_NE(child.ChangeStamp(), stamp);
    // Putting a parent under its own child would close a loop, so it is refused.
    EXPECT_THROW(parent.GetTransform().SetParent(child), ArgumentError);

    // Without a parent, local and world pose are the same, so the kept world pose shows up in the
    // local values: the parent's scale of 2 and the lift of 1 are now the child's own.
    child.SetParent(nullptr);
    EXPECT_LT(Vector3::Distance(child.LocalPosition(), {12, 1, 0}), 1e-4);
    EXPECT_LT(Vector3::Distance(child.LocalScale(), {2, 2, 2}), 1e-4);
    EXPECT_LT(Vector3::Distance(child.Forward(), {1, 0, 0}), 1e-4);
}

TEST_F(Transforms, EveryChildFollowsItsParentAfterTheChildrenAreReorderedRemovedOrAdded) {
    SceneObject& parent = Spawn(R"({"children": {"A": {"position": [1, 0, 0]}, "B": {"position": [2, 0, 0]},
                                                 "C": {"position": [3, 0, 0]}, "D": {"position": [4, 0, 0]}}})");
    Transform& root = parent.GetTransform();
    const auto child = [&](std::string_view name) -> Transform& { return *root.Find(name); };
    // Each change starts from the order that the one before it left, beginning with ABCD, so the
    // entries cannot be rearranged or run alone. The key is the order of children expected
    // afterwards.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"DABC", [&] { child("D").SetAsFirstSibling(); }},
        {"DAC", [&] { child("B").SetParent(nullptr); }},
        {"DA", [&] { DestroyImmediate(&child("C").GetSceneObject()); }},
        {"DAE", [&] { SceneObject::Create("E", root).GetTransform().SetLocalPosition({5, 0, 0}); }},
        {"ADE", [&] { child("D").SetSiblingIndex(1); }},
    };
    float height = 0;
    for (const auto& [order, change] : changes) {
        change();
        // Asks for every position before the root moves, so that the check below covers children
        // whose world position has been worked out already.
        for (Transform* each : root.ChildPointers()) each->Position();
        // The height is new in each pass, so a position left over from the pass before would not
        // match.
        root.SetPosition({0, ++height, 0});
        std::string names;
        for (Transform* each : root.ChildPointers()) {
            names += each->Name();
            EXPECT_EQ(each->Position(), each->LocalPosition() + Vector3(0, height, 0)) << order << ": " << each->Name();
        }
        EXPECT_EQ(names, order);
    }
}

TEST_F(Transforms, OneTakenOutOfACopiedHierarchyOutlivesTheRestAndFollowsItsNewParent) {
    // A copy keeps its transforms side by side, and what is moved out of it keeps its place there.
    SceneObject& copy = Spawn(R"({"children": {"A": {"position": [1, 0, 0], "children": {
        "B": {"position": [0, 2, 0], "children": {"C": {"position": [0, 0, 3]}}}, "D": {}}}}})");
    SceneObject& holder = SceneObject::Create("Holder");
    holder.GetTransform().SetPosition({10, 0, 0});
    Transform& moved = *copy.GetTransform().Find("A/B");
    // With false the local pose is kept instead of the world one: the moved object stays at (0, 2,
    // 0), now relative to the holder.
    moved.SetParent(holder.GetTransform(), false);
    Transform& below = *moved.Find("C");
    DestroyImmediate(&copy);
    Step();

    const auto stamp = below.ChangeStamp();
    holder.GetTransform().SetPosition({20, 0, 0});
    EXPECT_NE(below.ChangeStamp(), stamp);
    // The holder's (20, 0, 0), the moved (0, 2, 0) and the child's (0, 0, 3) add up to this.
    EXPECT_EQ(below.Position(), Vector3(20, 2, 3));
    moved.SetLocalRotation(Quaternion::Euler({0, 90, 0}));
    // The quarter turn about y swings the child's offset from (0, 0, 3) to (3, 0, 0), so x becomes
    // 23 and z becomes 0.
    EXPECT_LT(Vector3::Distance(below.Position(), {23, 2, 0}), 1e-4);
    EXPECT_EQ(moved.GetSceneObject().Name(), "B");

    // Whatever is left of the copy goes with the last of it.
    SceneObject& again = *Instantiate(Ref<SceneObject>(&moved.GetSceneObject()));
    EXPECT_EQ(again.GetTransform().Find("C")->LocalPosition(), Vector3(0, 0, 3));
    DestroyImmediate(&moved.GetSceneObject());
    DestroyImmediate(&again);
    Step();
    EXPECT_EQ(holder.GetTransform().ChildCount(), 0);
}

}  // namespace
}  // namespace karvex
