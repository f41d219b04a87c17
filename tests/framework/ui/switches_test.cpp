#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "engine/device/screen.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/controls/object_switches.h"
#include "framework/ui/controls/tabs.h"
#include "framework/ui/controls/two_state_ui.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/safearea/safe_area_components.h"
#include "framework/ui/safearea/screen_orientation_listener.h"
#include "framework/ui/text/label_helpers.h"
#include "support/framework/ui_fixture.h"

namespace karvex::ui {

namespace {

using Switches = UiTest;

/// Writes down the calls that content binds to it, with their flags.
class SwitchLog : public Component {
public:
    void Describe(Fields& fields) override {
        fields.Method("Enabled", &SwitchLog::Enabled);
        fields.Method("Disabled", &SwitchLog::Disabled);
        fields.Method("Follows", &SwitchLog::Follows);
        fields.Method("Opposes", &SwitchLog::Opposes);
    }
    void Enabled() { heard += "enabled "; }
    void Disabled() { heard += "disabled "; }
    void Follows(bool on) { heard += on ? "follows:on " : "follows:off "; }
    void Opposes(bool on) { heard += on ? "opposes:on " : "opposes:off "; }

    std::string heard;
};

KARVEX_COMPONENT(SwitchLog);

// A screen plays its own tweener and the first of each active child's forward when shown and backward when hidden,
// and switches itself off only once the last of them has come back; a screen with nothing to play, or already off,
// goes at once. The event comes at the end of every run, and after an immediate hide.
TEST_F(Switches, AScreenGoesOnlyOnceItsTweenersHaveComeBack) {
    ShowWidgets(R"("Screen": { "Rect": {}, "UIScreen": {}, "TweenScale": { "duration": 0.2, "enabled": false },
        "children": {
            "Near": { "Rect": {}, "TweenScale": { "duration": 0.4, "enabled": false } },
            "Off": { "active": false, "Rect": {}, "TweenScale": { "duration": 5, "enabled": false } } } },
        "Bare": { "Rect": {}, "UIScreen": {} })");
    auto& screen = Part<UIScreen>("Screen");
    int finished = 0;
    screen.EventAllAnimationsFinished.Subscribe(&screen, [&finished](UIScreen&) { ++finished; });
    EXPECT_EQ(screen.Tweeners().size(), 2U) << "its own and the active child's";

    screen.Show();
    StepSeconds(0.3F);
    EXPECT_EQ(finished, 0) << "the child's tweener still runs";
    StepSeconds(0.2F);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());

    screen.Hide();
    EXPECT_TRUE(screen.Dismissing());
    EXPECT_TRUE(screen.IsActive());
    StepSeconds(0.3F);
    EXPECT_TRUE(screen.GetSceneObject().ActiveSelf()) << "hiding while the child's tweener comes back";
    StepSeconds(0.2F);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(screen.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(screen.Dismissing());

    // Shown again halfway through a hide, it stays.
    screen.Show();
    StepSeconds(0.5F);
    screen.Hide();
    StepSeconds(0.1F);
    screen.Show();
    StepSeconds(0.5F);
    EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());

    screen.GetSceneObject().SetActive(false);
    const int before = finished;
    screen.Hide();
    EXPECT_EQ(finished, before + 1) << "a screen already off goes at once";

    auto& bare = Part<UIScreen>("Bare");
    int bareFinished = 0;
    bare.EventAllAnimationsFinished.Subscribe(&bare, [&bareFinished](UIScreen&) { ++bareFinished; });
    bare.Show();
    Step();
    EXPECT_EQ(bareFinished, 0) << "nothing to play, nothing to tell";
    bare.Hide();
    EXPECT_FALSE(bare.GetSceneObject().ActiveSelf());
    EXPECT_EQ(bareFinished, 1);
}

// Enabled in a state, the group shows its objects for it and says so once; a new state swaps them and says so; the
// same state again changes nothing; disabled, it hides both groups.
TEST_F(Switches, AGroupSwitchShowsTheObjectsOfItsStateAndNoneWhileDisabled) {
    SceneObject& root = ShowWidgets(R"("Switch": { "active": false, "UIElementGroupStateManager": { "state": true,
            "enabledWhenOn": ["On"], "enabledWhenOff": ["Off"] } },
        "On": { "Rect": {} }, "Off": { "Rect": {} })");
    SceneObject& object = root.GetTransform().Find("Switch")->GetSceneObject();
    auto& group = *object.GetComponent<UIElementGroupStateManager>();
    std::vector<bool> told;
    group.OnStateChanged.Subscribe(&group, [&told](bool state) { told.push_back(state); });
    SceneObject& on = root.GetTransform().Find("On")->GetSceneObject();
    SceneObject& off = root.GetTransform().Find("Off")->GetSceneObject();

    object.SetActive(true);
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    EXPECT_EQ(told, std::vector<bool>{true});

    group.SetState(false);
    group.SetState(false);
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));

    object.SetActive(false);
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
}

// Forced on, an object switched off by other code comes back at once; forced off, it goes again as soon as it is
// switched on; left alone, it does as it is told.
TEST_F(Switches, AForcedObjectKeepsTheStateItWasForcedTo) {
    ShowWidgets(R"("Kept": { "Rect": {}, "ForceObjectState": {} })");
    SceneObject& object = *SceneObject::Find("Kept");
    auto& force = *object.GetComponent<ForceObjectState>();
    object.SetActive(false);
    EXPECT_FALSE(object.ActiveSelf()) << "not forced yet";
    force.ForceState(true);
    EXPECT_TRUE(object.ActiveSelf());
    object.SetActive(false);
    EXPECT_TRUE(object.ActiveSelf());
    force.ForceState(false);
    EXPECT_FALSE(object.ActiveSelf());
    object.SetActive(true);
    EXPECT_FALSE(object.ActiveSelf());
}

// The even distributor pads every side of every cell by half the padding, the outer edges too, where the plain one
// pads only between cells.
TEST_F(Switches, TheEvenDistributorPadsTheOuterEdgesToo) {
    ShowWidgets(
        R"("Cells": { "Rect": { "size": [300, 200] }, "UIDistributeEven": { "_maxColumns": 3, "_padding": [10, 10] },
        "children": { "A": { "Widget": {} }, "B": { "Widget": {} }, "C": { "Widget": {} }, "D": { "Widget": {} } } })");
    const Rect cells = RectOf("Cells");
    EXPECT_EQ(RectOf("A"), (Rect{cells.x + 5, cells.y + 105, 90, 90}));
    EXPECT_EQ(RectOf("C"), (Rect{cells.x + 205, cells.y + 105, 90, 90}));
    EXPECT_EQ(RectOf("D"), (Rect{cells.x + 5, cells.y + 5, 90, 90}));
}

// A turn of the screen is told once, within the 30 frames between two looks; a turn and a turn back between two looks
// tell nothing; once the subscribers are dropped, no one hears of a turn.
TEST_F(Switches, TheOrientationListenerTellsOfATurnWithinThirtyFrames) {
    Spawn(R"({ "ScreenOrientationListener": {} })");
    int turns = 0;
    SceneObject& listener = Spawn(R"({})");
    ScreenOrientationListener::OnScreenOrientationChanged().Subscribe(&listener, [&turns] { ++turns; });
    // Just past a look, whichever frame counts as the one that looked: the next is at least 28 frames away.
    const auto pastALook = [this] {
        do Step();
        while (Time::FrameCount() % 30 != 1);
    };
    pastALook();
    Screen::SetSize(720, 1280);
    for (int frame = 0; frame < 30; ++frame) Step();
    EXPECT_EQ(turns, 1);
    for (int frame = 0; frame < 31; ++frame) Step();
    EXPECT_EQ(turns, 1) << "told once";

    pastALook();
    Screen::SetSize(1280, 720);
    for (int frame = 0; frame < 5; ++frame) Step();
    Screen::SetSize(720, 1280);
    for (int frame = 0; frame < 31; ++frame) Step();
    EXPECT_EQ(turns, 1) << "turned and back between two looks";

    ScreenOrientationListener::CleanAction();
    Screen::SetSize(1280, 720);
    for (int frame = 0; frame < 31; ++frame) Step();
    EXPECT_EQ(turns, 1);
}

// On a screen with a 100-pixel inset on the left, the safe area taken on both sides leaves two strips of 100 pixels
// and a bottom strip between them as high as the lower inset.
TEST_F(Switches, FillersCoverTheUnsafeStrips) {
    Screen::SetSize(1280, 720);
    Screen::SetSafeInsets(100, 0, 40, 0);
    ShowWidgets(R"("Left": { "Rect": {}, "Image": {}, "SafeAreaFiller": { "area": "Left", "uiWidget": "." } },
        "Right": { "Rect": {}, "Image": {}, "SafeAreaFiller": { "area": "Right", "uiWidget": "." } },
        "Bottom": { "Rect": {}, "Image": {}, "SafeAreaFiller": { "area": "Bottom", "uiWidget": "." } })");
    EXPECT_EQ(RectOf("Left"), (Rect{0, 0, 100, 720}));
    EXPECT_EQ(RectOf("Right"), (Rect{1180, 0, 100, 720}));
    EXPECT_EQ(RectOf("Bottom"), (Rect{100, 0, 1080, 40}));
}

// The handlers hear the enabling in one order and the disabling in the mirrored one.
TEST_F(Switches, EnablingAndDisablingRaiseTheirHandlersInMirroredOrder) {
    SceneObject& root =
        ShowWidgets(R"("Relay": { "active": false, "SwitchLog": {}, "OnEnableOnDisable": { "onEnable": "Enabled",
        "onDisable": "Disabled", "activateAsMyself": "Follows", "neverAsMyself": "Opposes" } })");
    SceneObject& relay = root.GetTransform().Find("Relay")->GetSceneObject();
    relay.SetActive(true);
    relay.SetActive(false);
    EXPECT_EQ(relay.GetComponent<SwitchLog>()->heard,
              "opposes:off follows:on enabled disabled follows:off opposes:on ");
}

// A widget larger than its target is shrunk into it, each way or keeping its shape; one that fits stays as it is.
TEST_F(Switches, AContentFitterShrinksItsWidgetIntoItsTargetAndNeverEnlargesIt) {
    for (const auto& [keepAspect, width, height, scale] :
         {std::tuple{false, 400, 100, Vector3{0.5F, 1, 1}}, std::tuple{true, 400, 100, Vector3{0.5F, 0.5F, 1}},
          std::tuple{false, 400, 400, Vector3{0.5F, 0.25F, 1}}, std::tuple{false, 100, 50, Vector3{1, 1, 1}}}) {
        ShowWidgets(fmt::format(R"("Target": {{ "Rect": {{ "size": [200, 100] }} }},
            "Fitted": {{ "Rect": {{ "size": [{}, {}] }}, "UIContentFitter": {{ "fitTarget": "Target", "keepAspect": {} }} }})",
                                width, height, keepAspect));
        Step();
        EXPECT_EQ(SceneObject::Find("Fitted")->GetTransform().LocalScale(), scale) << width << "x" << height;
        Destroy(*SceneObject::Find("Fitted"));
        Destroy(*SceneObject::Find("Target"));
        Step();
    }
}

// A step shows one image for its state, and the loading image breathes between 0.7 and 1 with the game's time.
TEST_F(Switches, AStepShowsTheImageOfItsStateAndTheLoadingOneBreathes) {
    ShowWidgets(R"("Step": { "StepView": { "idleImage": "Idle", "loadingImage": "Loading", "successImage": "Success",
            "failImage": "Fail", "loadingAlphaSampleFrequency": 3 },
        "children": { "Idle": { "Image": {} }, "Loading": { "Image": {} }, "Success": { "Image": {} }, "Fail": { "Image": {} } } })");
    auto& step = Part<StepView>("Step");
    const std::vector<std::string> names{"Idle", "Loading", "Success", "Fail"};
    for (const StepView::State state :
         {StepView::State::Loading, StepView::State::Fail, StepView::State::Success, StepView::State::Idle}) {
        step.SetState(state);
        for (std::size_t index = 0; index < names.size(); ++index) {
            EXPECT_EQ(step.GetTransform().Find(names[index])->GetSceneObject().ActiveSelf(),
                      index == static_cast<std::size_t>(state))
                << names[index];
        }
    }
    float lowest = 1;
    float highest = 0;
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        const float alpha = step.GetTransform().Find("Loading")->GetComponent<Image>()->GetColor().a;
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    EXPECT_NEAR(lowest, 0.7F, 0.01F);
    EXPECT_NEAR(highest, 1, 0.01F);
}

// A backing grows with the length of its text, up to its cap when it has one.
TEST_F(Switches, AShadowGrowsWithItsTextUpToItsCap) {
    ShowWidgets(R"("Text": { "Label": { "text": "twelve chars" } },
        "Free": { "Rect": {}, "ShadowText": { "_targetLabel": "Text", "_sizeMultiplier": 2 } },
        "Capped": { "Rect": {}, "ShadowText": { "_targetLabel": "Text", "_sizeMultiplier": 2, "_maxSize": 10 } })");
    Step();
    EXPECT_EQ(SceneObject::Find("Free")->GetTransform().LocalScale(), (Vector3{24, 1, 1}));
    EXPECT_EQ(SceneObject::Find("Capped")->GetTransform().LocalScale(), (Vector3{10, 1, 1}));
}

}  // namespace

}  // namespace karvex::ui
