/*
 * Builds small scene objects from inline JSON, drives one home screen component in each test
 * through its public methods, and checks the widgets that result: label text, colours, alpha and
 * active state. Spawn puts the JSON into the content library and loads it back as a live object,
 * and TextOf then reads a label by the name of its scene object. The conditions and actions handed
 * to the components are lambdas over the test's own locals, so a test changes what a component
 * sees by changing a local, and those locals have to outlive the last call that uses them.
 */
#include <map>
#include <memory>

#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/scene/object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/home/banner_conflict.h"
#include "game/home/slots/slot_components.h"
#include "support/game/game_test.h"

namespace karvex::home {
namespace {

class SlotComponents : public GameTest {
protected:
    void SetUp() override { CreateApp(); }

    // The JSON is registered as `name` plus ".json" and loaded by `name`, so the two stay in step.
    // It has to hold a T on the root or below it, since the result is dereferenced at once. The
    // reference points into the scene and lasts no longer than the spawned object.
    template <class T>
    T& Spawn(const std::string& name, std::string json) {
        std::map<std::string, std::string> files{{name + ".json", std::move(json)}};
        ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::move(files)));
        return *Instantiate(Resources::Load<SceneObject>(name))->GetComponentInChildren<T>(true);
    }

    // Gives the text of the first label whose object is called `child`, inactive ones included.
    // Names may repeat: the banner below has two objects called "Label", and the left one comes
    // first. No match gives an empty string, so an expected empty text would not prove that the
    // label exists.
    static std::string TextOf(const Component& component, const char* child) {
        for (const Ref<Label>& label : component.GetComponentsInChildren<Label>(true)) {
            if (label->GetSceneObject().Name() == child) return label->Text();
        }
        return {};
    }
};

TEST_F(SlotComponents, TheLockSaysWhatUnlocksTheCard) {
    auto& lock = Spawn<LockComponentView>("TestLock", R"({
      "LockComponentView": { "lockData": { "lockRoot": "Lock" }, "requirementText": "Requirement" },
      "children": { "Lock": { "Image": { "icon": "lock" } }, "Requirement": { "Label": {} } }
    })");
    // The city goes in counted from zero and is shown counted from one, so 2 reads CITY 3, while
    // mission and spec op numbers are shown as given. Zero for both asks for the city alone. With
    // both set, as in 0, 4, 2, the primary mission wins.
    const struct {
        int city, primary, specOps;
        const char* text;
    } cases[] = {{2, 0, 0, "REACH CITY 3"}, {0, 4, 2, "WIN MISSION 4 OF CITY 1"}, {1, 0, 2, "WIN SPEC OP 2 OF CITY 2"}};
    for (const auto& entry : cases) {
        lock.SetRequirementText(entry.city, entry.primary, entry.specOps);
        EXPECT_EQ(TextOf(lock, "Requirement"), entry.text);
    }
    lock.Lock(false);
    EXPECT_FALSE(lock.GetComponentInChildren<Image>(true)->GetSceneObject().ActiveSelf());
}

TEST_F(SlotComponents, TabsShowTheirSeparatorsAndTheChosenOneStandsOut) {
    auto& tabs = Spawn<TabComponentView>("TestTabs", R"({
      "TabComponentView": { "tabButtonsData": { "images": ["A", "S1", "B", "S2", "C"] },
                            "enabledTabColor": "#ff0000", "disabledTabColor": "#0000ff" },
      "children": { "A": { "Image": {} }, "S1": { "Image": {} }, "B": { "Image": {} }, "S2": { "Image": {} }, "C": { "Image": {} } }
    })");
    // The images come in the order of the JSON's children, so tabs sit at 0, 2 and 4 with the
    // separators at 1 and 3.
    const auto images = tabs.GetComponentsInChildren<Image>(true);
    // Counts by alpha, not by active state.
    const auto shown = [&images] {
        int count = 0;
        for (const auto& image : images) count += image->Alpha() > 0 ? 1 : 0;
        return count;
    };
    // Three tabs bring the two separators between them, five images in all; a single tab has no
    // separator to show.
    tabs.Enable(3);
    EXPECT_EQ(shown(), 5);
    tabs.Enable(1);
    EXPECT_EQ(shown(), 1);
    // Tab 1 is B, which is image 2 because a separator sits between the tabs. Neither tab colour
    // has any green in it, so a green of 1 on S1 shows that no tab colour reached it.
    tabs.SelectTab(1);
    EXPECT_EQ(images[2]->GetColor().r, 1);
    EXPECT_EQ(images[0]->GetColor().b, 1);
    EXPECT_EQ(images[1]->GetColor().g, 1);  // a separator keeps its colour
}

/// An unlocked card answers a tap after its feedback, once however often it is tapped meanwhile; while the card fades
/// to its hover colour the button's own tints are white, and they come back afterwards. A locked card answers at once.
TEST_F(SlotComponents, ACardsTapAnswersAfterItsFeedbackOnceAndPutsTheButtonsTintsBack) {
    auto& card = Spawn<ButtonComponentView>("TestCardButton", R"({
      "Rect": {},
      "ButtonComponentView": { "slotButton": "Face", "slotImage": "Face", "clickDelay": 0.2, "fadeDuration": 0.1,
                               "buttonHoverEnabledColor": "#808080" },
      "children": { "Face": { "Rect": { "size": 100 }, "Image": {}, "Button": {} } }
    })");
    Button& button = *card.GetComponentInChildren<Button>(true);
    const Color pressed(0.5F, 0.5F, 0.5F);
    // A grey that is neither white nor the button's untouched tint, so that the check at the end
    // can tell a tint that was put back from one left white.
    button.SetStateColor(ControlState::Pressed, pressed);
    int clicks = 0;
    bool unlocked = true;
    card.Setup([&unlocked] { return unlocked; }, [&clicks] { ++clicks; });
    // Both taps fall inside the 0.2 seconds of feedback, and so does the check two frames later:
    // nothing has been answered yet and the tints are white.
    button.Click();
    button.Click();
    Game().Frames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button.StateColor(ControlState::Pressed), Color::White);
    EXPECT_EQ(button.StateColor(ControlState::Normal), Color::White);
    ASSERT_TRUE(Game().RunUntil([&clicks] { return clicks > 0; }, 5));
    // A second answer held back from the second tap would arrive within this second, and the fade
    // back to white has time to end.
    Game().Seconds(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.StateColor(ControlState::Pressed), pressed);
    EXPECT_EQ(button.GetComponent<Image>()->GetColor(), Color::White);
    // The condition is asked at the tap, not kept from Setup. No frame runs between this tap and
    // the check, so the answer has to come from inside Click.
    unlocked = false;
    button.Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(SlotComponents, ATimerTextGetsItsTimeWhereverItsKeyPutsIt) {
    auto& timer = Spawn<TimerComponentView>("TestTimer", R"({
      "TimerComponentView": { "timerData": { "timerRoot": ".", "timerText": "Text" }, "timeColor": "#00ff00" },
      "children": { "Text": { "Label": {} } }
    })");
    // The coloured time replaces {0}, and the whole text is put in capitals, the colour code too.
    // The checks take the two ends, 1 and 30M for 90 minutes, and leave open what stands between
    // them.
    timer.SetTimerValue(TimeSpan::FromMinutes(90), true, "Ends in {0}!", "", true);
    const std::string ends = TextOf(timer, "Text");
    EXPECT_EQ(ends.find("ENDS IN <color=\"#00FF00\">1"), 0U) << ends;
    EXPECT_TRUE(ends.ends_with("30M</color>!")) << ends;
    // False picks the second text. It has no {0}, so the time is added after it with a space.
    timer.SetTimerValue(TimeSpan::FromSeconds(5), false, "", "Starts", true);
    EXPECT_EQ(TextOf(timer, "Text").find("STARTS <color="), 0U);
}

TEST_F(SlotComponents, APipShowsOnlyWhileTheCardAllowsIt) {
    auto& pip = Spawn<PipNotificationComponentView>("TestPip", R"({
      "PipNotificationComponentView": { "redIconData": { "iconRoot": "Dot", "iconText": "Dot/Count" } },
      "children": { "Dot": { "children": { "Count": { "Label": {} } } } }
    })");
    // The dot has no component of its own to look for, so it is reached as the parent of its
    // label.
    const Ref<SceneObject> dot = &pip.GetComponentInChildren<Label>(true)->GetTransform().Parent()->GetSceneObject();
    // Without a condition from Setup the pip stays hidden, even when it is enabled.
    pip.Enable(true);
    EXPECT_FALSE(dot->ActiveSelf());
    bool allowed = true;
    pip.Setup([&allowed] { return allowed; });
    pip.Enable(true);
    pip.SetNotification("2");
    EXPECT_TRUE(dot->ActiveSelf());
    EXPECT_EQ(TextOf(pip, "Count"), "2");
    // Changing the local is not enough by itself; the pip asks again at the next Enable, and a
    // refusal outweighs the true passed to it.
    allowed = false;
    pip.Enable(true);
    EXPECT_FALSE(dot->ActiveSelf());
}

TEST_F(SlotComponents, ABannerShowsOnlyTheButtonsOfItsLastSetupAndForgetsItsActionsWhenDestroyed) {
    auto& banner = Spawn<BannerConflict>("TestBanner", R"({
      "BannerConflict": {
        "labelContent": "Content", "labelLeft": "Left/Label", "labelRight": "Right/Label",
        "buttonLeft": "Left", "buttonRight": "Right"
      },
      "children": {
        "Content": { "Label": {} },
        "Left": { "Button": { "onClick": "OnPressedLeft" }, "children": { "Label": { "Label": {} } } },
        "Right": { "Button": { "onClick": "OnPressedRight" }, "children": { "Label": { "Label": {} } } }
      }
    })");
    // A name that matches no button fails the test, since a plain false would pass for a hidden
    // button.
    const auto shown = [&banner](const char* name) {
        for (const Ref<Button>& button : banner.GetComponentsInChildren<Button>(true)) {
            if (button->GetSceneObject().Name() == name) return button->GetSceneObject().ActiveSelf();
        }
        ADD_FAILURE() << name;
        return false;
    };
    // Pressing before any setup does nothing.
    banner.CallMethod("OnPressedRight");

    int left = 0;
    int right = 0;
    // The left action captures this pointer by value, so the use count tells whether the banner
    // still holds the action: 2 for this local and the captured copy, 1 once the action is gone.
    auto held = std::make_shared<int>();
    banner.SetupAsConflict(
        "Which one?", "Local", [&, held] { return ++left > 0; }, "Cloud", [&] { return ++right > 0; });
    EXPECT_TRUE(shown("Left") && shown("Right"));
    EXPECT_EQ(TextOf(banner, "Content"), "Which one?");
    EXPECT_EQ(TextOf(banner, "Label"), "Local");
    banner.CallMethod("OnPressedLeft");
    EXPECT_EQ(left, 1);

    banner.SetupAsInfo("Saved");
    EXPECT_FALSE(shown("Left") || shown("Right"));
    EXPECT_EQ(TextOf(banner, "Content"), "Saved");

    int confirmed = 0;
    // The single button of a confirmation is the right one. Its action takes the place of the
    // conflict's right action, which is why `right` is still 0 after the press.
    banner.SetupAsConfirm("Sure?", "Yes", [&] { return ++confirmed > 0; });
    EXPECT_FALSE(shown("Left"));
    EXPECT_TRUE(shown("Right"));
    banner.CallMethod("OnPressedRight");
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(right, 0);
    EXPECT_EQ(TextOf(banner, "Content"), "Sure?");

    // The left action was kept through both setups; destroying the banner lets go of it.
    EXPECT_EQ(held.use_count(), 2);
    DestroyImmediate(banner.GetSceneObject());
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace karvex::home
