// The room's keyboard: what the player types on the device's keyboard is kept within the room's limit as it is typed,
// and handed on once, when the player presses Done.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/device/screen_keyboard.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "game/chat/ui/chat_view.h"
#include "support/engine/widget_fixture.h"

namespace karvex::chat {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Status = ScreenKeyboard::Status;

/// Stands for the room view, which sends what the keyboard hands on.
class SentMessages : public Component {
public:
    void Describe(Fields& fields) override { fields.Method("Send", &SentMessages::Send); }
    void Send(const std::string& text) { sent.push_back(text); }

    std::vector<std::string> sent;
};

KARVEX_COMPONENT(SentMessages);

class ChatKeyboard : public WidgetTest {
protected:
    void SetUp() override {
        // As the room's layout has it: the input button opens the keyboard, and its text goes to the view.
        ShowWidgets(R"("Room": {"SentMessages": {}, "children": {
            "Keyboard": {"PopKeyboard": {"desktopInputFieldText": "Editor/Field",
                                          "desktopInputFieldSendButton": "Editor/Send", "sendText": "Send"},
                "children": {"Editor": {"Row": {}, "children": {
                    "Field": {"base": "ui/TextField"}, "Send": {"base": "ui/Button"}}}}}}})");
    }

    static PopKeyboard& Keyboard() { return Part<PopKeyboard>("Keyboard"); }
    static std::vector<std::string>& Sent() { return Part<SentMessages>("Room").sent; }

    void Press(Key key) {
        InputFeed::KeyPress(key);
        Step();
        InputFeed::KeyRelease(key);
        Step();
    }
};

TEST_F(ChatKeyboard, OpensAnEmptySingleLineKeyboardWithAutocorrectionAndNotTheDesktopField) {
    EXPECT_FALSE(Keyboard().Keyboard()) << "none before the first opening";
    Keyboard().OpenKeyboard();
    const auto keyboard = Keyboard().Keyboard();
    ASSERT_TRUE(keyboard);
    EXPECT_EQ(ScreenKeyboard::Showing(), keyboard);
    EXPECT_EQ(keyboard->Text(), "");
    EXPECT_EQ(keyboard->Type(), ScreenKeyboardType::Default);
    EXPECT_TRUE(keyboard->Autocorrection());
    EXPECT_FALSE(keyboard->Multiline());
    EXPECT_TRUE(Keyboard().IsOpen());
    Step();
    EXPECT_FALSE(Keyboard().IsDesktopInputActive());
}

// The limit counts characters, not bytes, and cuts the keyboard's own text frame by frame, so that what the player
// sees is what will be sent.
TEST_F(ChatKeyboard, TypingPastTheLimitIsCutOnTheKeyboardAndDoneSendsTheTextOnce) {
    struct Case {
        int limit;
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {5, "Héllo there", "Héllo"},
        {0, "Héllo there", "Héllo there"},
        {-1, "no limit", "no limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        Sent().clear();
        Keyboard().CharacterLimit = c.limit;
        Keyboard().OpenKeyboard();
        const auto keyboard = Keyboard().Keyboard();
        InputFeed::Type(c.typed);
        Step();
        Step();
        EXPECT_EQ(keyboard->Text(), c.kept);
        InputFeed::Type("!");
        Step();
        Step();
        EXPECT_EQ(keyboard->Text(), c.limit > 0 ? c.kept : c.kept + "!");

        Press(Key::Enter);
        StepFrames(3);
        EXPECT_THAT(Sent(), ElementsAre(c.limit > 0 ? c.kept : c.kept + "!"));
        EXPECT_FALSE(Keyboard().IsOpen());
        EXPECT_EQ(keyboard->Text(), "") << "emptied once handed on";
        EXPECT_EQ(keyboard->GetStatus(), Status::Done);
    }
}

TEST_F(ChatKeyboard, DoneWithNothingTypedSendsNothingAndTheTypingStaysOpen) {
    Keyboard().OpenKeyboard();
    Press(Key::Enter);
    StepFrames(3);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_TRUE(Keyboard().IsOpen());
    EXPECT_EQ(Keyboard().Keyboard()->GetStatus(), Status::Done);

    // Opened again, it sends what is typed then.
    Keyboard().OpenKeyboard();
    InputFeed::Type("later");
    Step();
    Tap("ScreenKeyboard/Band/Done");
    StepFrames(2);
    EXPECT_THAT(Sent(), ElementsAre("later"));
}

// Put away or taken away, the keyboard keeps its text and sends nothing.
TEST_F(ChatKeyboard, OnlyDoneSends) {
    Keyboard().OpenKeyboard();
    InputFeed::Type("second thoughts");
    Step();
    Press(Key::Escape);
    StepFrames(3);
    EXPECT_EQ(Keyboard().Keyboard()->GetStatus(), Status::Canceled);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_TRUE(Keyboard().IsOpen());
}

TEST_F(ChatKeyboard, HidingTheRoomClosesTheKeyboardAndGivesTheKeysBackToTheGame) {
    PopKeyboard& pop = Keyboard();
    pop.OpenKeyboard();
    InputFeed::Type("half a");
    Step();
    const auto keyboard = pop.Keyboard();
    pop.GetSceneObject().SetActive(false);
    EXPECT_EQ(keyboard->GetStatus(), Status::LostFocus);
    EXPECT_FALSE(ScreenKeyboard::Showing());
    EXPECT_FALSE(pop.IsOpen());
    InputFeed::Type("x");
    Step();
    EXPECT_EQ(Input::Text(), "x");
    EXPECT_EQ(keyboard->Text(), "half a");

    // A keyboard that the player put away already is left as it ended.
    pop.GetSceneObject().SetActive(true);
    pop.OpenKeyboard();
    Press(Key::Escape);
    pop.GetSceneObject().SetActive(false);
    EXPECT_EQ(pop.Keyboard()->GetStatus(), Status::Canceled);
}

}  // namespace
}  // namespace karvex::chat
