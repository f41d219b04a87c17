/*
 * Runs lists of actions, written as JSON, against small spawned scenes and checks what they leave
 * behind. A fixture built on Street spawns an object whose recording component holds the list, and
 * that component is also the receiver the list calls by name. Later tests reach the same machinery
 * through a content check, a trigger and a thrown event, then cover event pattern matching and
 * direct calls that set a body's physics. Effects are read from the scene, from the thrown events
 * and from the logged reports.
 */
#include "engine/content/content_check.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/world/actions/action_check.h"
#include "game/world/actions/physics_actions.h"
#include "street.h"

namespace karvex::world {
namespace {

class Script : public Component {
public:
    // The strings registered here are the names the JSON uses: "action" fills the field, while
    // "Note" and "Hear" are what messageName has to match.
    void Describe(Fields& fields) override {
        fields("action", action);
        fields.Method("Note", &Script::Note);
        fields.Method("Hear", &Script::Hear);
    }
    // Takes a float, so a textual param such as "1.5" must be converted before the call.
    void Note(float value) { notes.push_back(value); }
    void Hear(const std::string& word) { heard.push_back(word); }

    Action action;
    std::vector<float> notes;
    std::vector<std::string> heard;
};

KARVEX_COMPONENT(Script);

class Actions : public Street {
protected:
    // Doubled braces are fmt escapes for single ones; the lone {} inside the brackets receives the
    // elements, so they must be comma-separated JSON objects. Lamp starts inactive and Shelf
    // carries its own Script, which lets a test see activation and whether a message reaches
    // children.
    Script& Write(std::string_view elements) {
        return Spawn<Script>(fmt::format(R"({{"Script": {{"action": [{}]}}, "children": {{
            "Lamp": {{"active": false}}, "Shelf": {{"position": [0, 2, 0], "BoxCollider": {{}}, "Script": {{}}}}}}}})",
                                         elements));
    }
};

TEST_F(Actions, RunInOrderAndSkipTheFaultyOnes) {
    // Four elements cannot run: "much" is no float, Script has no Sing, the object has no
    // Rigidbody, and Nothing is no component. The event comes last, so its arrival shows that the
    // run got past all of them.
    Script& script = Write(R"(
        {"Type": "CallMethod", "componentName": "Script", "messageName": "Note", "_paramType": "Float", "param": "1.5"},
        {"Type": "CallMethod", "componentName": "Script", "messageName": "Note", "_paramType": "Float", "param": "much"},
        {"Type": "CallMethod", "componentName": "Script", "messageName": "Sing"},
        {"Type": "CallMethod", "componentName": "Rigidbody", "messageName": "WakeUp"},
        {"Type": "AddComponent", "componentName": "Nothing"},
        {"Type": "BroadcastMessage", "messageName": "Hear", "_paramType": "Float", "param": "2"},
        {"Type": "Activate", "Target": "Lamp"},
        {"Type": "Reparent", "Target": "Lamp", "genericObjectParam": "Shelf"},
        {"Type": "DeactivateComponent", "Target": "Shelf", "componentName": "BoxCollider"},
        {"Event": {"eventType": "Custom", "parameters": ["Done"]}})");
    script.action.PerformAction(script.GetSceneObject());

    const Transform& shelf = *script.GetTransform().Find("Shelf");
    EXPECT_EQ(script.notes, std::vector{1.5F});
    // A message carries its parameter as the text it is, whatever type the element declares.
    EXPECT_EQ(script.heard, Texts{"2"});
    EXPECT_EQ(shelf.GetComponent<Script>()->heard, Texts{"2"});
    // Finding Lamp beneath Shelf already proves the reparenting, since it was spawned as Shelf's
    // sibling.
    EXPECT_TRUE(shelf.Find("Lamp")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(shelf.Find("Lamp")->Position(), Vector3::Zero);
    EXPECT_FALSE(shelf.GetComponent<Collider>()->Enabled());
    EXPECT_EQ(events, Texts{"Done"});
    // Each report names the object, then the field being checked, which no field is while a mission runs.
    EXPECT_EQ(TakeLogged("\nField name: "), 4);
    // The missing component's report lists what acts on the target, not its transform.
    EXPECT_EQ(TakeLogged("All components: Script"), 1);
    // Taking a report consumes the match, so the narrower text has to be taken first; this broader
    // one would otherwise have counted it too.
    EXPECT_EQ(TakeLogged("All components: "), 0);
}

// The element names no Target, so the performer stands in. The second call still acts on the first
// object, which is why the second stays active until the first is destroyed.
TEST_F(Actions, KeepTheFirstPerformerAsTheirTargetUntilItIsGone) {
    Action& action = Write(R"({"Type": "Deactivate"})").action;
    SceneObject& first = SceneObject::Create();
    SceneObject& second = SceneObject::Create();
    action.PerformAction(first);
    action.PerformAction(second);
    EXPECT_TRUE(second.ActiveSelf());
    DestroyImmediate(first);
    action.PerformAction(second);
    EXPECT_FALSE(second.ActiveSelf());
}

TEST_F(Actions, FailTheContentCheckWhenTheyNameSomethingUnknown) {
    // Each row pairs one action element with the number of problems the check should report for
    // it.
    const std::pair<const char*, std::size_t> cases[] = {
        {R"({"Type": "SendMessage", "messageName": "Enable"})", 0},
        {R"({"Type": "SendMessage", "messageName": "Enabel"})", 1},
        {R"({"Type": "CallMethod", "componentName": "Flee", "messageName": "Kill"})", 1},
        {R"({"Type": "ActivateComponent", "componentName": "Flea"})", 1},
        {R"({"Type": "AnimatorParam", "messageName": "Aim", "_paramType": "Bool", "param": "yes"})", 1},
    };
    for (const auto& [element, problems] : cases) {
        // The action sits inside a waypoint in a list, so the check must descend through nested
        // fields to find it.
        const SceneObject& nested =
            Spawn(fmt::format(R"({{"FollowPath": {{"_waypoints": [{{"_OnArrive": [{}]}}]}}}})", element));
        ContentReport report;
        ActionCheck::ValidateAllActionProperties(*nested.GetComponent("FollowPath"), report);
        EXPECT_EQ(report.Problems().size(), problems) << element;
    }
}

TEST_F(Actions, RunWhenATaggedColliderEntersATrigger) {
    Spawn(R"({"layer": "IgnoreRaycast", "position": [0, 1, 0], "BoxCollider": {"isTrigger": true},
        "ActionOnTriggerEnter": {"_otherObjectTag": "Person", "_once": true, "_action": [{"Event": {"eventType": "IsShot"}}]}})");
    Place("DrivenCar", {});
    EXPECT_TRUE(events.empty());
    // The car has thrown nothing, so the first passerby accounts for the single event; _once keeps
    // the second from adding another.
    Place("Passerby", {});
    Place("Passerby", {});
    EXPECT_EQ(events, Texts{"IsShot"});
}

TEST_F(Actions, ChangeARenderersMaterialOnTheirEvent) {
    const SceneObject& lamp = Spawn(R"({"MeshRenderer": {"mesh": "Meshes/Sphere", "material": {"color": "#ffffff"}},
        "ChangeMaterialOnAction": {"_triggerEvent": {"eventType": "Custom", "parameters": ["Alarm"]},
                                   "_material": {"color": "#ff0000"}}})");
    // Looks the material up afresh on each call, so a replaced material is seen rather than the
    // one present at spawn.
    const auto color = [&] { return lamp.GetComponent<Renderer>()->SharedMaterial()->MainColor(); };
    // Same event type but a different parameter, so the type alone must not trigger the change.
    Throw(level::EventType::Custom, {"Quiet"});
    EXPECT_EQ(color(), Color::White);
    Throw(level::EventType::Custom, {"Alarm"});
    EXPECT_EQ(color(), Color::Red);
}

TEST_F(Actions, PatternsMatchByTypeSenderAndLeadingParameters) {
    using level::Event;
    constexpr level::EventType Fail = level::EventType::FailMission;
    SceneObject& sender = SceneObject::Create();
    const Event thrown{Fail, &sender, {"Killed", "Roof"}};
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces. The pattern has no sender and one of the two thrown parameters, and still matches; a
    // different case or a third parameter does not.
    EXPECT_TRUE((Event{Fail, {}, {"Killed"}}.VerifyTo(thrown)));
    EXPECT_FALSE((Event{Fail, {}, {"killed"}}.VerifyTo(thrown)));
    EXPECT_FALSE((Event{Fail, {}, {"Killed", "Roof", "More"}}.VerifyTo(thrown)));

    // With no parameters and the same type, only the sender can decide this match. Once that
    // sender is destroyed, the pattern accepts any sender.
    const Event fromAnother{Fail, &SceneObject::Create(), {}};
    EXPECT_FALSE(fromAnother.VerifyTo(thrown));
    DestroyImmediate(fromAnother.sender);
    EXPECT_TRUE(fromAnother.VerifyTo(thrown));
}

TEST_F(Actions, SetABodysPhysicsToExactlyWhatEachCallNames) {
    using enum RigidbodyConstraints;
    // Starts kinematic and without gravity, the reverse of what the first call must leave, so both
    // flags have to change.
    SceneObject& crate = Spawn(R"({"Rigidbody": {"isKinematic": true, "useGravity": false}, "PhysicsActions": {}})");
    PhysicsActions& physics = *crate.GetComponent<PhysicsActions>();
    const Rigidbody& body = *crate.GetComponent<Rigidbody>();

    physics.SetFleeingRigidBody();
    EXPECT_EQ(body.Constraints(), FreezeRotationX | FreezeRotationZ);
    EXPECT_TRUE(body.UseGravity());
    EXPECT_FALSE(body.IsKinematic());
    // The lock replaces what was frozen before rather than adding to it.
    physics.LockXZPosition();
    EXPECT_EQ(body.Constraints(), FreezePositionX | FreezePositionZ);
    physics.DeactivateGravityAndKinematic();
    EXPECT_EQ(body.Constraints(), None);
    EXPECT_FALSE(body.UseGravity());
    EXPECT_FALSE(body.IsKinematic());
    physics.SetKinematic(true);
    EXPECT_TRUE(body.IsKinematic());
}

}  // namespace
}  // namespace karvex::world
