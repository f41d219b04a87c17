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

    dialog->SetInfo("Erase", "Everything", [&] { ++closes; }).Show();
    Settle();
    PressBack();
    Settle();
    dialog->SetInfo("Something", "Else").Show();
    Settle();
    Tap("Ok");
    EXPECT_EQ(closes, 1);
}

TEST_F(Dialogs, TheNumberOfPartsChoosesTheButtons) {
    const auto dialog = Popups().GetPreloaded<ButtonDialogPopup>();
    dialog->SetInfo("Title|Go|Never|Buy {0}?", true, {"it"});
    dialog->Show();
    Settle();
    EXPECT_TRUE(ShowsText("Never") && ShowsText("Buy it?"));
    dialog->SetInfoFormat("Title|Go|{0}", {"a|b"});
    Step();
    EXPECT_TRUE(ShowsText("a|b"));
    EXPECT_FALSE(ShowsText("Never"));

    int confirms = 0;
    dialog->Confirm.Subscribe([&] { ++confirms; });
    Tap("Ok");
    EXPECT_EQ(dialog->Result(), ButtonDialogPopup::ResultType::Confirm);
    dialog->Show();
    Settle();
    PressBack();
    EXPECT_EQ(dialog->Result(), ButtonDialogPopup::ResultType::None);
    EXPECT_EQ(confirms, 1);
}

TEST_F(Dialogs, StayUpForTheirMinimumTimeEvenWhileTheGameIsPaused) {
    AddResource("Patient", R"({"base": "ButtonDialogPopup", "ButtonDialogPopup": {"_minViewTime": 2}})");
    const auto dialog = Popups().Get<ButtonDialogPopup>("Patient");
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
}

}  // namespace
}  // namespace karvex::menus
