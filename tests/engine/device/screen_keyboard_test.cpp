// The on-screen keyboard of a desktop: the physical keyboard types into the keyboard showing, and the game meanwhile
// hears none of it.
#include "engine/device/screen_keyboard.h"

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "support/engine/widget_fixture.h"

namespace karvex {
namespace {

using Status = ScreenKeyboard::Status;

class ScreenKeyboardTest : public WidgetTest {
protected:
    void Press(Key key) {
        InputFeed::KeyPress(key);
        Step();
        InputFeed::KeyRelease(key);
        Step();
    }

    /// Whether the game saw any of the key in these frames.
    bool GameHears(Key key) const { return Input::KeyDown(key) || Input::KeyHeld(key) || Input::KeyUp(key); }
};

TEST_F(ScreenKeyboardTest, TypingGoesToTheKeyboardAndNotToTheGameUntilItCloses) {
    const auto keyboard = ScreenKeyboard::Open("Hi");
    ASSERT_EQ(ScreenKeyboard::Showing(), keyboard);
    EXPECT_TRUE(keyboard->IsVisible());
    EXPECT_TRUE(keyboard->Autocorrection());
    EXPECT_FALSE(keyboard->Multiline());

    // Control characters never reach the text; Backspace takes off the last character, not the last byte.
    InputFeed::Type(" thére\t!");
    InputFeed::KeyPress(Key::Space);
    Step();
    EXPECT_EQ(keyboard->Text(), "Hi thére!");
    EXPECT_EQ(Input::Text(), "");
    EXPECT_FALSE(GameHears(Key::Space));
    InputFeed::KeyRelease(Key::Space);
    Step();
    EXPECT_FALSE(GameHears(Key::Space)) << "the release of a key the keyboard took";
    Press(Key::Backspace);
    Press(Key::Backspace);
    EXPECT_EQ(keyboard->Text(), "Hi thér");

    // The strip shows the text, its markup as typed.
    keyboard->SetText("[b]Bold?");
    Step();
    EXPECT_TRUE(ShowsText("[b]Bold?"));

    keyboard->Close();
    EXPECT_EQ(keyboard->GetStatus(), Status::LostFocus);
    EXPECT_FALSE(ScreenKeyboard::Showing());
    Step();
    EXPECT_FALSE(SceneObject::Find("ScreenKeyboard")) << "the strip goes with the keyboard";
    InputFeed::Type("free");
    Step();
    EXPECT_EQ(Input::Text(), "free");
    EXPECT_EQ(keyboard->Text(), "[b]Bold?") << "a closed keyboard keeps its text";
}

TEST_F(ScreenKeyboardTest, HowTheTypingEnds) {
    struct Case {
        const char* name;
        Key key;
        Status status;
    };
    const Case cases[] = {{"Enter on a single line", Key::Enter, Status::Done},
                          {"the back key", Key::Escape, Status::Canceled}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto keyboard = ScreenKeyboard::Open("");
        InputFeed::Type("ready");
        Step();
        InputFeed::KeyPress(c.key);
        Step();
        EXPECT_EQ(keyboard->GetStatus(), c.status);
        EXPECT_FALSE(GameHears(c.key)) << "a screen would take the back key as its own";
        InputFeed::KeyRelease(c.key);
        Step();
        EXPECT_FALSE(GameHears(c.key)) << "nor its release, which comes after the keyboard has closed";
        EXPECT_EQ(keyboard->Text(), "ready");
    }

    // Enter starts a new line on a keyboard of several lines.
    const auto notes = ScreenKeyboard::Open("one", ScreenKeyboardType::Default, false, true);
    Press(Key::Enter);
    InputFeed::Type("two");
    Step();
    EXPECT_EQ(notes->Text(), "one\ntwo");
    EXPECT_TRUE(notes->IsVisible());

    // Another keyboard takes the place of the one showing.
    const auto next = ScreenKeyboard::Open("");
    EXPECT_EQ(notes->GetStatus(), Status::LostFocus);
    EXPECT_EQ(ScreenKeyboard::Showing(), next);
}

TEST_F(ScreenKeyboardTest, TheStripsButtonIsDoneAndATouchBesideItTakesTheKeyboardAway) {
    const auto keyboard = ScreenKeyboard::Open("Hello");
    Step();
    Tap("ScreenKeyboard/Band/Done");
    EXPECT_EQ(keyboard->GetStatus(), Status::Done);

    ShowWidgets(R"("Other": {"base": "ui/Button", "Rect": {"anchor": "top", "size": [200, 80]}})");
    const auto second = ScreenKeyboard::Open("");
    Step();
    Tap("Other");
    EXPECT_EQ(second->GetStatus(), Status::LostFocus);
    EXPECT_FALSE(ScreenKeyboard::Showing());
}

}  // namespace
}  // namespace karvex
