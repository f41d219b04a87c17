#include <algorithm>

#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_queries.h"
#include "framework/localization/localization.h"
#include "framework/platform/social/social_interactor.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/compliance/gdpr.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/menus/options/menu_options.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/legal_popups.h"
#include "game/profile/cloud/cloud_save.h"
#include "game/profile/cloud/cloud_save_metadata.h"
#include "game/profile/cloud/ui_profile_progress.h"
#include "game/profile/profile.h"
#include "game/store/popups/buy_thanks.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::menus {
namespace {

using graphics::KarvexBaseQuality;
using GameOptions = MenusTest;

drive::DriverOptions OnDevice(std::string settings) {
    return {.prepare = [settings] { Settings::Override("device", settings); }};
}

TEST_F(GameOptions, ApplyAtOnceButQualityOnClosingAndSurviveARelaunch) {
    Boot(Veteran, OnDevice(R"({"tiltSensor": true})"));
    App::Quality().SetQuality(KarvexBaseQuality::High, true);
    Popup<MenuOptions>()->Show();
    Settle();
    EXPECT_FALSE(Game().Find("DeleteUser"));

    Tap("MusicSwitch");
    Tap("SoundSwitch");
    Tap("InvertYSwitch");
    Tap("Schemes/Tilt");
    Tap("Graphics/Quality");
    const auto expectChanged = [] {
        EXPECT_FALSE(App::MusicEnabled());
        EXPECT_FALSE(App::AudioEnabled());
        EXPECT_TRUE(App::InvertYAxis());
        EXPECT_FALSE(App::UseTouchControl());
    };
    expectChanged();
    EXPECT_FALSE(IsInteractable(*Game().Find("MusicSwitch")));
    EXPECT_EQ(App::Quality().CurrentBaseQuality(), KarvexBaseQuality::High);

    Back();
    EXPECT_EQ(App::Quality().CurrentBaseQuality(), KarvexBaseQuality::Low);
    Relaunch();
    expectChanged();
    EXPECT_EQ(App::Quality().CurrentBaseQuality(), KarvexBaseQuality::Low);
}

// The first opening sets the toggles before the popup's first frame; a change reported then is not the player's.
TEST_F(GameOptions, AToggleChangeBeforeTheFirstFrameWritesNothing) {
    Boot(Veteran);
    const bool music = App::MusicEnabled();
    Popup<MenuOptions>()->Show();
    const Ref<Toggle> musicSwitch = Game().Find("MusicSwitch")->GetComponent<Toggle>();
    musicSwitch->SetIsOn(!music);
    EXPECT_EQ(App::MusicEnabled(), music);

    Settle();
    musicSwitch->SetIsOn(!music);
    musicSwitch->SetIsOn(music);
    musicSwitch->SetIsOn(!music);
    EXPECT_EQ(App::MusicEnabled(), !music);
}

TEST_F(GameOptions, ATapOnTheDimmedBackgroundClosesTheOptionsAndNoOtherPopup) {
    Boot(Veteran);
    const Ref<store::SoftCurrencyExplanationPopUp> explanation = Popup<store::SoftCurrencyExplanationPopUp>();
    explanation->Show();
    Settle();
    Tap("CoinsExplanationPopup/Dim");
    Settle();
    EXPECT_TRUE(explanation->IsShowing());
    explanation->Dismiss();
    Settle();

    const Ref<MenuOptions> options = Popup<MenuOptions>();
    options->Show();
    Settle();
    Tap("OptionsView/Dim");
    Settle();
    EXPECT_FALSE(options->IsShowing());
}

// Without a tilt sensor, choosing tilt would leave no way to aim.
/// The legal pages open in the browser when there is one; otherwise one dialog says where they are.
TEST_F(GameOptions, PrivacyAndTermsOpenBothPagesOrSayWhereTheyAre) {
    Boot(Veteran);
    Popup<MenuOptions>()->Show();
    Settle();
    const std::vector<std::string> pages{"https://www.karvex.example/privacy", "https://www.karvex.example/terms"};

    std::vector<std::string> opened;
    Desktop::Attach({.openUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    }});
    Tap("Terms");
    EXPECT_EQ(opened, pages);
    EXPECT_FALSE(Popup<DialogPopup>()->IsShowing());

    Desktop::Attach({});
    Tap("Terms");
    ASSERT_TRUE(Popup<DialogPopup>()->IsShowing());
    Game().ExpectText("Nothing on this device could open them");
    for (const std::string& page : pages) Game().ExpectText(page);
    EXPECT_EQ(opened.size(), 2U);
}

TEST_F(GameOptions, TheCopyButtonPutsTheUserIdOnTheClipboardAndSaysSo) {
    Boot(Veteran);
    Popup<MenuOptions>()->Show();
    Settle();
    Device::SetClipboard("");
    Tap("CopyUserId");
    EXPECT_EQ(Device::Clipboard(), App::UserId());
    Game().WaitForText(localization::Localization::Get("CopiedToClipboard"), 5);
    Game().Screenshot("/tmp/options_copied_user_id.png");
}

/// Where the rules take blood out of the game, the options have no blood row at all.
TEST_F(GameOptions, TheBloodRowIsLeftOutWhereBloodIsDisabled) {
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled ? "disabled" : "allowed");
        Boot(Veteran, OnDevice(R"({"locale": "de_DE"})"));
        if (disabled) {
            remoteconfig::RemoteConfig::UpdateLocalConfig(
                R"({"BloodDisabler": {"DisablePerCountry": true, "Countries": ["DE"]}})");
        }
        Popup<MenuOptions>()->Show();
        Settle();
        EXPECT_EQ(static_cast<bool>(Game().Find("Blood/BloodSwitch")), !disabled);
        EXPECT_TRUE(Game().Find("SoundSwitch"));
    }
}

TEST_F(GameOptions, TiltIsOfferedOnlyOnADeviceThatMeasuresIt) {
    for (const bool sensor : {false, true}) {
        SCOPED_TRACE(sensor ? "with a tilt sensor" : "without one");
        Boot(Veteran, OnDevice(sensor ? R"({"tiltSensor": true})" : "{}"));
        Popup<MenuOptions>()->Show();
        Settle();
        EXPECT_EQ(IsInteractable(*Game().Find("Schemes/Tilt")), sensor);
        EXPECT_EQ(Game().ShowsText("No tilt sensor on this device"), !sensor);
        EXPECT_TRUE(App::UseTouchControl());
    }
}

TEST_F(GameOptions, APlayerInEuropeIsAskedForConsentOnceAndCanGiveItLater) {
    Boot(Veteran, OnDevice(R"({"locale": "en_IE"})"));
    Game().Wait("EULAEUPopup");
    Back();
    Tap("Disagree");
    Relaunch();
    Settle();
    EXPECT_FALSE(Game().Find("EULAEUPopup"));

    Popup<MenuOptions>()->Show();
    Settle();
    Tap("Consent/Accept");
    EXPECT_EQ(compliance::GDPRHelper::GetCurrentConsentStatus(), compliance::ConsentStatus::ConsentGranted);
    EXPECT_TRUE(Game().Find("Consent/Decline"));

    // The popup's sight and answer, and the later consent in the options, are first-time-user steps.
    std::vector<std::string> steps;
    for (const JsonValue& event : analytics::LoggedEvents("catalog.games.karvex.FtueStepCompleted")) {
        const std::string step = event["parameters"]["step_name"].AsString();
        if (step.find("PrivacyPolice") != std::string::npos) steps.push_back(step);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"UserReceivedPrivacyPolice", "UserNotAcceptedPrivacyPolice",
                                               "UserAcceptedPrivacyPolice"}));
}

TEST_F(GameOptions, AgreeingInTheConsentPopupIsReportedAsAccepted) {
    Boot(Veteran, OnDevice(R"({"locale": "en_IE"})"));
    Game().Wait("EULAEUPopup");
    // Its links open the legal pages that the configuration names.
    std::vector<std::string> opened;
    Desktop::Attach({.openUrl = [&](const std::string& url) { return opened.emplace_back(url), true; }});
    Tap("Policy");
    Tap("Terms");
    Desktop::Attach({});
    const menus::PrivacyPolicyConfig& pages = menus::PrivacyPolicyConfig::Get();
    EXPECT_EQ(opened, (std::vector<std::string>{pages.UrlPrivacyPolicy, pages.UrlTermsOfService}));
    Tap("Agree");
    Settle();
    EXPECT_EQ(compliance::GDPRHelper::GetCurrentConsentStatus(), compliance::ConsentStatus::ConsentGranted);
    const std::vector<JsonValue> steps = analytics::LoggedEvents("catalog.games.karvex.FtueStepCompleted");
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back()["parameters"]["step_name"].AsString(), "UserAcceptedPrivacyPolice");
    EXPECT_EQ(steps.back()["parameters"]["step_number"].AsString(), "23");
    EXPECT_EQ(steps.back()["parameters"]["name"].AsString(), "Additional");
}

// The reported platform chooses the layout: the store's game sign-in either way, the account's deletion only on iOS
// whatever the configuration says elsewhere, and sign-in with Apple nowhere, as no platform here offers it.
class OptionsLayout : public GameOptions, public testing::WithParamInterface<bool> {};

TEST_P(OptionsLayout, FollowsThePlatformAndOnlyIosOffersToDeleteTheAccount) {
    const bool ios = GetParam();
    Boot(Veteran, OnDevice(ios ? R"({"platform": "ios"})" : R"({"platform": "android"})"));
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"DeleteUser": {"IsEnabled": true}})");
    GotoMenus(MenusScreen::Home);
    Popup<MenuOptions>()->Show();
    Settle();
    EXPECT_TRUE(Game().Find("GameService"));
    EXPECT_FALSE(Game().Find("AppleId"));
    EXPECT_EQ(static_cast<bool>(Game().Find("DeleteUser")), ios);
    Game().Screenshot(testing::TempDir() + (ios ? "options_ios.png" : "options_android.png"));
}

INSTANTIATE_TEST_SUITE_P(GameOptions, OptionsLayout, testing::Bool());

TEST_F(GameOptions, ADeletedAccountEndsTheGameHoweverTheDialogIsClosed) {
    Boot(Veteran, OnDevice(R"({"platform": "ios"})"));
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"DeleteUser": {"IsEnabled": true}})");
    // The options lay themselves out when the menus make them.
    GotoMenus(MenusScreen::Home);
    Popup<MenuOptions>()->Show();
    Settle();
    Tap("DeleteUser");
    // Until the name is typed the confirm button is faded, and the field shows the name to type.
    const Ref<SceneObject> confirm = Game().Find("WriteNameConfirmPopup/Confirm");
    const auto faded = [&] {
        return std::pair(confirm->GetComponent<CanvasGroup>()->Alpha(),
                         confirm->GetComponentInChildren<Label>()->Alpha());
    };
    EXPECT_FALSE(IsInteractable(*confirm));
    EXPECT_EQ(faded(), std::pair(0.5F, 0.6F));
    EXPECT_EQ(Game().Find("WriteNameConfirmPopup/Name/Placeholder")->GetComponent<Label>()->Text(),
              App::User().PlayerName());
    Game().Screenshot("/tmp/write_name_confirm.png");
    Tap("WriteNameConfirmPopup/Name");
    // The name that the game proposed for the new player.
    Game().Type(App::User().PlayerName());
    EXPECT_TRUE(IsInteractable(*confirm));
    EXPECT_EQ(faded(), std::pair(1.F, 1.F));
    Tap("WriteNameConfirmPopup/Confirm");
    Game().ExpectText("Account deleted");

    Back();
    EXPECT_TRUE(Application::QuitRequested());
    Relaunch();
    EXPECT_EQ(App::User().FirstRegionTopLevel(), 0);
}

TEST_F(GameOptions, TheGameServiceIsOfferedOnceAndSignsInAndOutFromTheOptions) {
    // The first start offers the sign-in by itself, and the device's account takes it.
    Boot(Veteran, OnDevice(R"({"gameServicePlayerId": "g-4242"})"));
    EXPECT_TRUE(App::SocialInteractor().IsAuthenticated());
    EXPECT_EQ(App::SocialInteractor().UserId(), "g-4242");
    Popup<MenuOptions>()->Show();
    Settle();
    EXPECT_TRUE(Game().Find("GameService/SignOut"));
    EXPECT_FALSE(Game().Find("GameService/SignIn"));

    Tap("GameService/SignOut");
    EXPECT_FALSE(App::SocialInteractor().IsAuthenticated());
    EXPECT_TRUE(Game().Find("GameService/SignIn"));
    EXPECT_FALSE(Game().Find("GameService/Restore"));

    // Signed out, a later start neither signs in nor offers it again; the button does, and the start after that signs
    // in without asking.
    Back();
    Relaunch();
    EXPECT_FALSE(App::SocialInteractor().IsAuthenticated());
    Popup<MenuOptions>()->Show();
    Settle();
    Tap("GameService/SignIn");
    EXPECT_TRUE(App::SocialInteractor().IsAuthenticated());
    EXPECT_TRUE(App::CloudSave().CsSocialPlatform().IsLoggedIn());
    EXPECT_EQ(Preferences::GetInt("CloudSave_HasEverLogged_GlgPlay"), 1);
    EXPECT_TRUE(Game().Find("GameService/SignOut"));
    Back();
    Relaunch();
    EXPECT_TRUE(App::SocialInteractor().IsAuthenticated());
}

/// A cloud save that could not be read leaves nothing to restore, even when one read from the cloud was shown before.
TEST_F(GameOptions, ASaveThatCouldNotBeReadLeavesNothingToRestore) {
    Boot(Veteran);
    Popup<MenuOptions>()->Show();
    Settle();
    const Ref<profile::UIProfileProgress> progress =
        Popup<MenuOptions>()->GetComponentInChildren<profile::UIProfileProgress>(true);
    ASSERT_TRUE(progress);
    const profile::CloudSaveProfileMetadata found{.Level = 12, .AppVersion = "2.1", .ProfileId = "elsewhere"};
    progress->OnProfileRestored(&found, true);
    EXPECT_TRUE(progress->RestoredFromRemoteMetadata());
    progress->OnProfileRestored(nullptr, false);
    EXPECT_FALSE(progress->IsRestored());
    EXPECT_FALSE(progress->RestoredFromRemoteMetadata());
}

// While the options are up, an account's restore button is enabled exactly while the save shown for it was read from
// the cloud; a copy read from the device leaves nothing to restore.
TEST_F(GameOptions, ARestoreButtonFollowsWhereItsAccountsSaveWasRead) {
    Boot(Veteran, OnDevice(R"({"gameServicePlayerId": "g-77"})"));
    Popup<MenuOptions>()->Show();
    Settle();
    const Ref<profile::UIProfileProgress> progress =
        Game().Find("GameService/Texts/Progress")->GetComponent<profile::UIProfileProgress>();
    const Ref<SceneObject> restore = Game().Find("GameService/Restore");
    ASSERT_TRUE(progress);
    ASSERT_TRUE(restore);
    const profile::CloudSaveProfileMetadata found{.Level = 12, .AppVersion = "2.1", .ProfileId = "elsewhere"};
    progress->OnProfileRestored(&found, true);
    EXPECT_TRUE(IsInteractable(*restore));
    progress->OnProfileRestored(&found, false);
    EXPECT_FALSE(IsInteractable(*restore));
    progress->OnProfileRestored(&found, true);
    EXPECT_TRUE(IsInteractable(*restore));
}

// Each time an account's panel comes up it says, a frame later, whether a cloud save was found for it: with nothing
// read it shows the failure message, and with a save shown it hides it.
TEST_F(GameOptions, AnAccountsPanelSaysAtEachShowingWhetherItsSaveWasFound) {
    Boot(Veteran, OnDevice(R"({"gameServicePlayerId": "g-77"})"));
    Popup<MenuOptions>()->Show();
    Settle();
    const Ref<profile::UIProfileProgress> progress =
        Game().Find("GameService/Texts/Progress")->GetComponent<profile::UIProfileProgress>();
    ASSERT_TRUE(progress);
    const auto showAgain = [&] {
        progress->GetSceneObject().SetActive(false);
        progress->GetSceneObject().SetActive(true);
        Settle();
    };

    progress->Hide();
    showAgain();
    EXPECT_TRUE(Game().Find("GameService/Texts/Progress/Failure"));

    const profile::CloudSaveProfileMetadata found{.Level = 12, .AppVersion = "2.1", .ProfileId = "elsewhere"};
    progress->OnProfileRestored(&found, true);
    showAgain();
    EXPECT_FALSE(Game().Find("GameService/Texts/Progress/Failure"));
    EXPECT_TRUE(Game().Find("GameService/Texts/Progress/Found"));
}

// At each showing an account's panel switches its widgets off for a frame, so that they are laid out afresh, and then
// on again; a panel closed within that frame leaves them on as well, for every later showing.
TEST_F(GameOptions, AnAccountsPanelSwitchesItsWidgetsOffForAFrameAndBackOn) {
    Boot(Veteran, OnDevice(R"({"gameServicePlayerId": "g-77"})"));
    Popup<MenuOptions>()->Show();
    Settle();
    const Ref<SceneObject> panel = Game().Find("GameService/Texts/Progress");
    ASSERT_TRUE(panel);
    const std::vector<Ref<Widget>> widgets = panel->GetComponentsInChildren<Widget>(true);
    ASSERT_FALSE(widgets.empty());
    const auto enabledCount = [&] {
        return std::ranges::count_if(widgets, [](const Ref<Widget>& widget) { return widget->Enabled(); });
    };
    const auto all = static_cast<std::ptrdiff_t>(widgets.size());
    ASSERT_EQ(enabledCount(), all);

    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(enabledCount(), 0);
    Settle();
    EXPECT_EQ(enabledCount(), all);

    panel->SetActive(false);
    panel->SetActive(true);
    panel->SetActive(false);
    EXPECT_EQ(enabledCount(), all);
    panel->SetActive(true);
    Settle();
    EXPECT_EQ(enabledCount(), all);
}

TEST_F(GameOptions, TheMissionsOptionsSignInAndOutOfTheGameServiceToo) {
    Boot(Veteran, OnDevice(R"({"gameServicePlayerId": "g-77"})"));
    ASSERT_TRUE(App::SocialInteractor().IsAuthenticated());
    Popup<Options>()->Show();
    Settle();
    EXPECT_FALSE(Game().Find("GameService/SignIn"));

    Tap("GameService/SignOut");
    EXPECT_FALSE(App::SocialInteractor().IsAuthenticated());
    EXPECT_FALSE(Game().Find("GameService/SignOut"));
    Tap("GameService/SignIn");
    EXPECT_TRUE(App::SocialInteractor().IsAuthenticated());
    EXPECT_EQ(App::SocialInteractor().UserId(), "g-77");
    EXPECT_TRUE(Game().Find("GameService/SignOut"));

    // A sign-out elsewhere reaches the open popup.
    App::SocialInteractor().SignOut({});
    Settle();
    EXPECT_TRUE(Game().Find("GameService/SignIn"));
}

}  // namespace
}  // namespace karvex::menus
