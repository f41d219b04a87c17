/*
 * Drives the shipped popup through the UI fixture, as a player would. Each test fetches it from
 * Popups(), fills it with SetInfo, calls Show, lets time step and taps "Ok". Passes that show it
 * more than once step 2.2 seconds before the tap, because an earlier tap does not close it and the
 * next Show has to start from a closed popup.
 */
#include "engine/audio/audio_source.h"
#include "engine/scene/time.h"
#include "engine/widgets/label.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/campaign/popups/no_boss_dialog_popup.h"
#include "support/framework/ui_fixture.h"

namespace karvex::campaign {
namespace {

using NoBossDialog = ui::UiTest;

// A missing label gives a readable marker such as "(no label Title)", so a failed comparison names
// the label instead of showing an empty text.
std::string TextOf(const Component& popup, std::string_view labelName) {
    for (const Ref<Label>& label : popup.GetComponentsInChildren<Label>(true)) {
        if (label->GetSceneObject().Name() == labelName) return label->Text();
    }
    return "(no label " + std::string(labelName) + ")";
}

// The shipped popup waits two seconds of real time, whatever the game's speed, for its button and for Escape alike.
TEST_F(NoBossDialog, CannotBeClosedBeforeItsMinimumTimeEvenWhileTheGameIsPaused) {
    const Ref<NoBossDialogPopup> dialog = Popups().Get<NoBossDialogPopup>();
    Time::SetTimeScale(0);
    dialog->SetInfo("Renewal|Renews every month", true);
    dialog->Show();
    StepSeconds(1);
    Tap("Ok");
    PressBack();
    EXPECT_TRUE(dialog->IsShowing());
    // With the first second this makes 2.1, just past the two-second minimum, so the same tap now
    // closes the popup.
    StepSeconds(1.1F);
    Tap("Ok");
    EXPECT_FALSE(dialog->IsShowing());
    Time::SetTimeScale(1);
}

// The opening sound plays on the popup's own source, and not while the player has sound effects off.
TEST_F(NoBossDialog, PlaysItsOpeningSoundOnItsOwnSourceWhileSoundIsOn) {
    const Ref<NoBossDialogPopup> dialog = Popups().Get<NoBossDialogPopup>();
    for (const bool soundOn : {true, false}) {
        core::SoundSwitch::Set(soundOn);
        dialog->SetInfo("Renewal|Renews every month", true);
        dialog->Show();
        Step();
        const Ref<AudioSource> source = dialog->GetComponent<AudioSource>();
        ASSERT_TRUE(source);
        EXPECT_EQ(source->IsPlaying(), soundOn) << soundOn;
        StepSeconds(2.2F);
        Tap("Ok");
        Settle();
    }
    // The switch is set through a static call and the loop ends with sound off, so it is put back
    // on here.
    core::SoundSwitch::Set(true);
}

TEST_F(NoBossDialog, SplitsItsTextIntoTitleAndBodyOnlyWhenAsked) {
    const Ref<NoBossDialogPopup> dialog = Popups().Get<NoBossDialogPopup>();
    struct Case {
        const char* text;
        bool split;
        const char* title;
        const char* body;
    };
    // Asked to split a text without a bar, the popup shows the whole text as title and as body;
    // not asked, it leaves the title empty and the bar in the body.
    for (const Case& given : {Case{"Renewal|Renews every month", true, "Renewal", "Renews every month"},
                              Case{"Renews every month", true, "Renews every month", "Renews every month"},
                              Case{"Renewal|Renews every month", false, "", "Renewal|Renews every month"}}) {
        dialog->SetInfo(given.text, given.split);
        dialog->Show();
        Step();
        EXPECT_EQ(TextOf(*dialog, "Title"), given.title) << given.text;
        EXPECT_EQ(TextOf(*dialog, "Message"), given.body) << given.text;
        StepSeconds(2.2F);
        Tap("Ok");
        Settle();
        ASSERT_FALSE(dialog->IsShowing()) << given.text;
    }
}

}  // namespace
}  // namespace karvex::campaign
