/*
 * Feeds fingers and keys into the input system and checks which widgets react. Content handlers
 * such as "Note(c)" are routed to a TouchJournal on the surrounding View, which strings their
 * marks together, so one comparison shows what ran and in which order. Tests read the marks
 * through TakeEntries, which also empties the journal. Scroll views, sliders, tabs and text fields
 * are checked by their own state after the same kind of input.
 */
#include "engine/input/input.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/event_trigger.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/rect_transform.h"
#include "support/engine/widget_fixture.h"

namespace karvex {
namespace {

/// Writes down the handlers that content calls.
class TouchJournal : public Component {
public:
    // Content can call a handler only by a name given here, so a method that is added for a test
    // has to be listed too.
    void Describe(Fields& fields) override {
        fields.Method("Note", &TouchJournal::Note);
        fields.Method("Vanish", &TouchJournal::Vanish);
        fields.Method("Click", &TouchJournal::Click);
    }
    void Click() { entries += "c"; }
    void Note(const std::string& entry) { entries += entry; }
    // Destroys the object that holds the journal, and with it the button whose handler is still
    // running.
    void Vanish() { DestroyImmediate(GetSceneObject()); }

    std::string entries;
};

KARVEX_COMPONENT(TouchJournal);

class Touches : public WidgetTest {
protected:
    // The journal sits on the parent of the children, where the handlers of their buttons find it.
    void Show(const std::string& children) {
        ShowWidgets(R"("View": {"TouchJournal": {}, "children": {)" + children + "}}");
    }
    // Returns the marks and leaves the journal empty, so each check sees only what came after the
    // one before it.
    static std::string TakeEntries() { return std::exchange(Part<TouchJournal>("View").entries, {}); }

    /// Ten buttons of 100 units in a window of 300.
    ScrollView& ShowList(const std::string& options = "{}") {
        std::string rows;
        for (char digit = '0'; digit <= '9'; ++digit) {
            // Doubled braces are the formatter's escape for single ones. The raw string needs the
            // delimiter j because the text itself contains a parenthesis followed by a quote,
            // which would end a plain one.
            rows += fmt::format(R"j({}"Row{}": {{"Rect": {{"height": 100}}, "Button": {{"onClick": "Note(r{})"}}}})j",
                                rows.empty() ? "" : ",", digit, digit);
        }
        // The gap is set to 0 so that row n starts exactly n * 100 units below the top. Ten rows
        // make 1000 units, which leaves 1000 - 300 = 700 to scroll.
        Show(R"("List": {"base": "ui/ScrollList", "Rect": {"size": 300}, "ScrollView": )" + options +
             R"(, "override": {"Content": {"Column": {"gap": 0}, "children": {)" + rows + "}}}}");
        return Part<ScrollView>("List");
    }

    static constexpr Vector2 Middle{640, 360};
    const std::string _button =
        R"j("Ok": {"base": "ui/Button", "Button": {"onPress": "Note(d)", "onRelease": "Note(u)", "onClick": "Note(c)"}})j";
};

// The marks are d for press, u for release and c for click. A finger that slides 35 units up has
// left the button, and a cancelled touch was not lifted on it; both still release the button, but
// neither clicks it.
TEST_F(Touches, ButtonClicksOnlyWhenLiftedOnIt) {
    Show(_button);
    Tap("Ok");
    EXPECT_EQ(TakeEntries(), "duc");
    Drag(Middle, {0, 35});
    EXPECT_EQ(TakeEntries(), "du");
    InputFeed::TouchDown(0, Middle);
    Step();
    InputFeed::CancelAll();
    Step();
    EXPECT_EQ(TakeEntries(), "du");
}

TEST_F(Touches, CoveredButtonGetsNothing) {
    Show(_button + R"(, "Words": {"Label": {"text": "over it"}}, "Cover": {"Image": {}, "Panel": {}})");
    Tap("Ok");
    EXPECT_EQ(TakeEntries(), "");
    auto& cover = Part<Panel>("Cover");
    // A fully transparent panel lets touches through. The label is still over the button at this
    // point, so the "duc" below also shows that words alone do not block a tap.
    cover.SetAlpha(0);
    Tap("Ok");
    EXPECT_EQ(TakeEntries(), "duc");
    cover.SetAlpha(1);
    cover.SetDepth(-1);
    Tap("Ok");
    EXPECT_EQ(TakeEntries(), "duc");
}

// Three taps fail for three different reasons: the button itself, the group around it, then
// blocked input. Nothing is written down by the button behind either, so a refused tap is used up
// and does not fall through.
TEST_F(Touches, SwitchedOffButtonSwallowsTheTap) {
    Show(_button + R"j(, "Front": {"base": "ui/Button", "Button": {"interactable": false, "onClick": "Note(f)"}})j");
    Tap("Front");
    Part<Button>("Front").SetInteractable(true);
    SceneObject::Find("View")->AddComponent<CanvasGroup>().SetInteractable(false);
    Tap("Front");
    Part<CanvasGroup>("View").SetInteractable(true);
    Pointer::BlockInput();
    Tap("Front");
    EXPECT_EQ(TakeEntries(), "");
    Pointer::UnblockInput();
    Tap("Front");
    EXPECT_EQ(TakeEntries(), "f");
}

TEST_F(Touches, OneFingerHoldsAButtonWhileAnotherDrags) {
    Show(R"("Aim": {"EventTrigger": {}},)" + _button);
    auto& aim = Part<EventTrigger>("Aim");
    Vector2 travel;
    // The movement may arrive in several events, so the deltas are summed; together they must make
    // exactly the 50 units of the other finger.
    aim.Dragged.Subscribe(&aim, [&](const PointerEvent& event) { travel += event.delta; });
    InputFeed::TouchDown(1, Middle);
    Drag({100, 100}, {50, 0});
    EXPECT_EQ(travel, Vector2(50, 0));
    EXPECT_EQ(Part<Button>("Ok").State(), ControlState::Pressed);

    // Hidden while finger 1 still holds it: the button owes a release but no click.
    SceneObject::Find("Ok")->SetActive(false);
    InputFeed::TouchUp(1, Middle);
    Step();
    EXPECT_EQ(TakeEntries(), "du") << "a button that is hidden while held is still released";
}

TEST_F(Touches, HandlerMayDestroyItsOwnView) {
    // The second handler comes after the view is gone, so the list has to outlive the button it
    // belongs to. Two more frames then run without it.
    Show(R"j("Ok": {"base": "ui/Button", "Button": {"onClick": ["Vanish", "Note(late)"]}})j");
    Tap("Ok");
    StepFrames(2);
    EXPECT_FALSE(SceneObject::Find("View"));
}

TEST_F(Touches, AButtonsHandlerCallsTheComponentsAroundItNeverTheButtonItself) {
    // A button has a "Click" of its own: a handler that took it would click the button again, without end.
    Show(R"j("Retry": {"base": "ui/Button", "Button": {"onClick": "Click"}},
             "Gone": {"base": "ui/Button", "Rect": {"offset": [0, 200]}, "Button": {"onClick": "SetActive(false)"}})j");
    Tap("Retry");
    EXPECT_EQ(TakeEntries(), "c");
    // Held from before the tap, so the check below does not have to find a hidden object by name.
    const Ref<SceneObject> gone = SceneObject::Find("Gone");
    Tap("Gone");
    EXPECT_FALSE(gone->ActiveSelf()) << "its own object is still its handlers' to hide";
}

TEST_F(Touches, DragInAScrollViewIsNoTap) {
    ScrollView& list = ShowList();
    // The window reaches from 510 down to 210, so its middle lies 150 below the top. Scrolled by
    // 200, that point is 350 into the content, which is Row3. The second tap, at y 560, would meet
    // Row1 if rows were not clipped.
    Drag(Middle, {0, 200});
    EXPECT_NEAR(list.Position().y, 200, 1);
    EXPECT_EQ(TakeEntries(), "");
    TapAt(Middle);
    TapAt(Middle + Vector2{0, 200});
    EXPECT_EQ(TakeEntries(), "r3") << "rows outside the window take no taps";
}

TEST_F(Touches, ScrollViewCoastsAndSpringsBackAtItsEnds) {
    ScrollView& list = ShowList();
    // Pulling down at the top gives a negative position, which the view then springs back to 0.
    Drag(Middle, {0, -100});
    EXPECT_LT(list.Position().y, -10);
    StepSeconds(1);
    EXPECT_EQ(list.Position().y, 0);
    Drag(Middle, {0, 600}, 0);
    StepSeconds(2);
    EXPECT_EQ(list.Position().y, 700);
    EXPECT_EQ(list.NormalizedPosition().y, 0);

    // Nine rows leave 900 - 300 = 600 to scroll, so a view resting at 700 has to move back by
    // itself.
    SceneObject::Find("Row9")->SetActive(false);
    StepSeconds(1);
    EXPECT_EQ(list.Position().y, 600);
}

TEST_F(Touches, ScrollViewCentresTheNearestChild) {
    ScrollView& list = ShowList(R"({"centerOnChild": true})");
    int rests = 0;
    list.SpringFinished.Subscribe(&list, [&] { ++rests; });
    // At 170 the window's centre lies 320 into the content, within Row3, whose own centre is at
    // 350. The view goes on to 200 and reports a single rest.
    Drag(Middle, {0, 170});
    StepSeconds(2);
    EXPECT_NEAR(RectOf("Row3").Center().y, 360, 0.01);
    EXPECT_EQ(rests, 1);
}

TEST_F(Touches, AScrollViewScrollsThePageItIsGivenAndReportsItsSpeed) {
    // Two pages of ten rows each under one view: the second takes the drags once it is the content.
    std::string pages;
    for (const char page : {'A', 'B'}) {
        std::string rows;
        for (char digit = '0'; digit <= '9'; ++digit)
            rows += fmt::format(R"j({}"{}{}": {{"Rect": {{"height": 100}}}})j", rows.empty() ? "" : ",", page, digit);
        pages += fmt::format(R"j({}"Page{}": {{"Rect": {{}}, "children": {{"Rows{}": {{"Rect": {{"anchor": "fill-top"}},
            "Column": {{}}, "children": {{{}}}}}}}}})j",
                             pages.empty() ? "" : ",", page, page, rows);
    }
    Show(R"("List": {"Rect": {"size": 300}, "ScrollView": {}, "children": {)" + pages + "}}");
    ScrollView& list = Part<ScrollView>("List");
    // The view is shown without a content, so the test hands it one by path before the first drag.
    list.SetContent(*Part<ScrollView>("List").GetTransform().Find("PageA/RowsA")->GetComponent<RectTransform>());
    Drag(Middle, {0, 200}, 0);
    EXPECT_GT(list.Velocity().y, 0) << "a let-go drag coasts";
    StepSeconds(2);
    EXPECT_EQ(list.Velocity(), Vector2::Zero);
    const float first = list.Position().y;
    EXPECT_GT(first, 200);

    RectTransform& second = *list.GetTransform().Find("PageB/RowsB")->GetComponent<RectTransform>();
    // A page's place is stored in its own shift, as the last check reads it, so changing the
    // content swaps positions without copying any.
    list.SetContent(second);
    EXPECT_EQ(&list.Content(), &second);
    EXPECT_EQ(list.Position().y, 0) << "the new page keeps its own place";
    Drag(Middle, {0, 100});
    StepSeconds(2);
    EXPECT_NEAR(list.Position().y, 100, 1);
    EXPECT_EQ(list.GetTransform().Find("PageA/RowsA")->GetComponent<RectTransform>()->Shift().y, first)
        << "the first page stays where it was left";
}

TEST_F(Touches, OneTabOfAGroupIsOn) {
    Show(
        R"("Tabs": {"base": "ui/TabBar", "children": {"A": {"base": "ui/Tab", "Toggle": {"on": true}}, "B": {"base": "ui/Tab"}}})");
    // Tapped twice, because a second tap on the tab that is on must not switch it off.
    Tap("B");
    Tap("B");
    EXPECT_FALSE(Part<Toggle>("A").IsOn());
    EXPECT_TRUE(SceneObject::Find("B/On"));
    EXPECT_FALSE(SceneObject::Find("A/On"));
}

TEST_F(Touches, SliderFollowsTheFingerInSteps) {
    Show(
        R"("Volume": {"base": "ui/Slider", "Rect": {"anchor": "center", "width": 228}, "Slider": {"max": 10, "step": 1}})");
    // Ten steps over a travel of 200 units are 20 each. From the middle, 5, a drag of 43 gives 5 +
    // 2.15, which settles on 7, and the handle stands at 640 + 2 * 20 = 680 rather than under the
    // finger at 683.
    Drag(Middle, {43, 0});
    EXPECT_EQ(Part<Slider>("Volume").Value(), 7);
    EXPECT_NEAR(RectOf("Handle").Center().x, 680, 0.01);
    // Far past the left end the value stops at 0.
    Drag(Middle, {-500, 0});
    EXPECT_EQ(Part<Slider>("Volume").Value(), 0);
}

TEST_F(Touches, TextFieldTakesTypingOnlyWhileFocused) {
    Show(R"("Name": {"base": "ui/TextField", "TextInput": {"limit": 5, "onSubmit": "Note"}})");
    InputFeed::Type("lost");
    Step();
    Tap("Name");
    // Five characters fit, counted as letters and not bytes: "[b]Жу". Backspace takes the whole
    // last letter, and Enter passes "[b]Ж" to the handler and gives up the focus.
    InputFeed::Type("[b]Жук!");
    Step();
    for (const Key key : {Key::Backspace, Key::Enter}) {
        InputFeed::KeyPress(key);
        Step();
        InputFeed::KeyRelease(key);
    }
    EXPECT_EQ(TakeEntries(), "[b]Ж");
    EXPECT_FALSE(TextInput::IsAnyFocused());
}

}  // namespace
}  // namespace karvex
