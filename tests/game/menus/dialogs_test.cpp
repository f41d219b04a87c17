/*
 * Drives a message dialog, a dialog with buttons and a confirmation question through taps and the
 * back key, and checks their texts, answers and callbacks. A popup object serves several showings
 * in a row, so the tests end one showing and check that nothing of it reaches the next.
 */
#include "engine/widgets/label.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/popups/dialog_popup.h"
#include "support/framework/ui_fixture.h"

namespace karvex::menus {
namespace {

using Dialogs = ui::UiTest;

TEST_F(Dialogs, ACloseCallbackBelongsToItsOwnMessageOnly) {
    const auto dialog = Popups().GetPreloaded<DialogPopup>();
    int closes = 0;
    dialog->SetInfo("Head|Body|ignored", true, [&] { ++closes; }).Show();
    Settle();
    EXPECT_TRUE(ShowsText("Body"));
    Tap("Ok");
    Settle();
    EXPECT_EQ(closes, 1);

    // Back closes this showing without running its callback, and the plain message after it
    // inherits none, so the count stays at the 1 from the first Ok.
    dialog->SetInfo("Erase", "Everything", [&] { ++closes; }).Show();
    Settle();
    PressBack();
    Settle();
    dialog->SetInfo("Something", "Else").Show();
    Settle();
    Tap("Ok");
    EXPECT_EQ(closes, 1);
}

TEST_F(Dialogs, ASplitMessageTakesItsTitleFromTheFirstPart) {
    struct Case {
        const char* text;
        bool split;
        const char* title;
        const char* message;
    };
    // The first part is the title and the second the message; a third is dropped, and a lone part
    // serves as both. An empty first part still counts and gives an empty title. Without
    // splitting, the bar is ordinary text.
    const Case cases[] = {
        {"Head|Body|Tail", true, "Head", "Body"},
        {"Alone", true, "Alone", "Alone"},
        {"|Untitled", true, "", "Untitled"},
        {"Head|Body", false, "", "Head|Body"},
    };
    const auto dialog = Popups().GetPreloaded<DialogPopup>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialog->SetInfo(c.text, c.split).Show();
        Settle();
        EXPECT_EQ(Part<Label>("Title").Text(), c.title);
        EXPECT_EQ(Part<Label>("Message").Text(), c.message);
        Tap("Ok");
        Settle();
    }
}

TEST_F(Dialogs, TheNumberOfPartsChoosesTheButtons) {
    const auto dialog = Popups().GetPreloaded<ButtonDialogPopup>();
    dialog->SetInfo("Title|Go|Never|Buy {0}?", true, {"it"});
    dialog->Show();
    Settle();
    EXPECT_TRUE(ShowsText("Never") && ShowsText("Buy it?"));
    // Arguments go in after the split: the pattern has three parts, so the last is the message and
    // the second button goes. Were "a|b" put in first, there would be four parts, with "a" on that
    // button and "b" as the message.
    dialog->SetInfoFormat("Title|Go|{0}", {"a|b"});
    Step();
    EXPECT_TRUE(ShowsText("a|b"));
    EXPECT_FALSE(ShowsText("Never"));

    int confirms = 0;
    dialog->Confirm.Subscribe([&] { ++confirms; });
    Tap("Ok");
    EXPECT_EQ(dialog->Result(), ButtonDialogPopup::ResultType::Confirm);
    // A new showing ended by back gives None, so the earlier Confirm does not linger.
    dialog->Show();
    Settle();
    PressBack();
    EXPECT_EQ(dialog->Result(), ButtonDialogPopup::ResultType::None);
    EXPECT_EQ(confirms, 1);
}

TEST_F(Dialogs, StayUpForTheirMinimumTimeEvenWhileTheGameIsPaused) {
    AddResource("Patient", R"({"base": "ButtonDialogPopup", "ButtonDialogPopup": {"_minViewTime": 2}})");
    const auto dialog = Popups().Get<ButtonDialogPopup>("Patient");
    // With the time scale at 0, the minimum of 2 has to run on unscaled time: the tap after 1
    // second is ignored, the one after 1 + 1.1 = 2.1 closes the popup.
    Time::SetTimeScale(0);
    dialog->Show();
    StepSeconds(1);
    Tap("Ok");
    EXPECT_TRUE(dialog->IsShowing());
    StepSeconds(1.1F);
    Tap("Ok");
    EXPECT_FALSE(dialog->IsShowing());
}

TEST_F(Dialogs, AnAbandonedQuestionDoesNotTakeTheNextAnswer) {
    const auto popup = Popups().GetPreloaded<ConfirmPopup>();
    std::string answers;
    popup->Show("Erase", "Sure?", [&](bool) { answers += "abandoned "; });
    Settle();
    PressBack();
    Settle();
    popup->Show("Buy", "Sure?", [&](bool confirmed) { answers += confirmed ? "yes" : "no"; });
    Settle();
    Tap("Yes");
    EXPECT_EQ(answers, "yes");

    // Two callers asking before the answer both hear it, and only once.
    answers.clear();
    popup->Show("Buy", "Sure?", [&](bool confirmed) { answers += confirmed ? "first " : "first-no "; });
    popup->Show("Buy", "Really?", [&](bool confirmed) { answers += confirmed ? "second" : "second-no"; });
    Settle();
    Tap("Yes");
    Settle();
    // Answering a question that has no callback adds nothing to the string, so both earlier
    // callbacks were dropped once called.
    popup->Show("Sell", "Sure?", {});
    Settle();
    Tap("No");
    EXPECT_EQ(answers, "first second");

    // While it may not be dismissed its buttons do nothing, and the question still waits for its answer.
    answers.clear();
    popup->Show("Buy", "Sure?", [&](bool confirmed) { answers += confirmed ? "yes" : "no"; });
    popup->SetCanDismiss(false);
    Settle();
    Tap("Yes");
    Settle();
    EXPECT_EQ(answers, "");
    EXPECT_TRUE(popup->IsShowing());
    popup->SetCanDismiss(true);
    Tap("Yes");
    EXPECT_EQ(answers, "yes");
}

}  // namespace
}  // namespace karvex::menus
