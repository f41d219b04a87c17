#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "base/files.h"
#include "base/guid.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "engine/sdk/social_sign_in_page.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/widget_queries.h"
#include "framework/platform/account/login_providers.h"
#include "game/app/app.h"
#include "game/menus/options/menu_options.h"
#include "game/profilehub/facebook.h"
#include "support/game/menus_test.h"

namespace karvex::profilehub {
namespace {

const std::string PhoneUser(32, 'a');
const std::string TabletUser(32, 'b');

/// Devices that log in to the stand-in's social network from the options, one after the other, each from a data
/// folder of its own.
class SocialLogIn : public menus::MenusTest {
protected:
    void SetUp() override {
        annId = server
                    .RunScript(JsonValue::Parse(R"([{"addSocialAccount": {"email": "ann@example.com",
            "password": "hunter22", "firstName": "Ann", "lastName": "Lee"}}])"))
                    .At(0)
                    .AsString();
    }

    void TearDown() override { Game().Finish(); }

    /// `device` holds the device's settings, such as its game-service account.
    void UseDevice(const std::string& name, const std::string& userId, const std::string& device = {}) {
        Boot(Veteran, {.dataFolder = Scratch() / name, .prepare = [this, userId, device] {
                           for (const auto& [topic, members] : server.SettingsOverrides().Members())
                               Settings::OverrideWith(topic, members);
                           if (!device.empty()) Settings::Override("device", device);
                           if (!Preferences::HasKey("UserId")) Preferences::SetString("UserId", userId);
                       }});
    }

    void OpenOptions() {
        Popup<menus::MenuOptions>()->Show();
        Settle();
    }

    /// On the network's page, which the options' log-in opened.
    void EnterOnThePage(const std::string& password) {
        Game().Wait("SocialSignInPage/Box/Buttons/Continue");
        for (const char* field : {"Box/Fields/Email", "Box/Fields/Password"})
            Game().Find(field)->GetComponent<TextInput>()->SetText("");
        Game().Tap("Box/Fields/Email");
        Game().Type("ann@example.com");
        Game().Tap("Box/Fields/Password");
        Game().Type(password);
        Game().Tap("SocialSignInPage/Box/Buttons/Continue");
        Settle();
    }

    /// The version of the device's game that the cloud holds; 0 for none.
    int CloudVersion(const std::string& profile) {
        int version = 0;
        server.WithWorld([&](backend::World& world) {
            version = world.records["cloudSaves"].ValueOr(profile)[profile]["metadata"]["version"].AsInt();
        });
        return version;
    }

    /// The game linked to the account.
    std::string LinkedProfile(const std::string& account) {
        std::string profile;
        server.WithWorld([&](backend::World& world) {
            for (const auto& [id, linked] : world.records["cloudSaves"].ValueOr(account).Members()) profile = id;
        });
        return profile;
    }
    std::string LinkedProfile() { return LinkedProfile(annId); }

    backend::Backend server{backend::Options{}};
    std::string annId;
};

TEST_F(SocialLogIn, TheNetworksPageLogsInOnceThePasswordIsRightAndKeepsTheLogInUntilTheLogOut) {
    std::vector<std::string> logged;
    const LogListener listener([&](LogLevel, std::string_view message) { logged.emplace_back(message); });
    UseDevice("phone", PhoneUser);
    OpenOptions();
    ASSERT_TRUE(sdk::Get<sdk::SocialSignIn>().IsAvailable(sdk::SignInProvider::SocialNetwork))
        << "the stand-in names the network's identity service";
    Tap("Facebook/LogIn");
    Game().Wait("SocialSignInPage/Box/Buttons/Continue");
    Game().ExpectText("Log in to continue to Karvex");
    Game().ExpectText("Karvex will receive your public profile: your name. It cannot post anything for you.");
    Game().Screenshot("/tmp/social_sign_in_page.png");

    EnterOnThePage("hunter2");
    Game().ExpectText("The email or password is incorrect.");
    EXPECT_FALSE(Game().ShowsText("hunter2")) << "the password shows as dots";
    EXPECT_FALSE(App::Facebook().IsLoggedIn());
    Game().Screenshot("/tmp/social_sign_in_wrong_password.png");

    EnterOnThePage("hunter22");
    Game().ExpectGone("SocialSignInPage");
    ASSERT_TRUE(App::Facebook().IsLoggedIn());
    EXPECT_EQ(App::Facebook().UserId(), annId);
    EXPECT_EQ(App::Facebook().LocalUserName(), "Ann Lee");
    // The first device finds no other game, and its own is linked to the account from then on.
    Game().ExpectText("No other game is linked to this account.");
    Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    App::UploadGame();
    ASSERT_TRUE(Game().RunUntil([&] { return !LinkedProfile().empty(); }, 10));
    EXPECT_EQ(LinkedProfile(), PhoneUser);
    EXPECT_TRUE(Game().Find("Facebook/LogOut"));
    Game().Screenshot("/tmp/social_logged_in_options.png");

    // The token is a secret: no log line and no file of the game's but the keychain holds it.
    const std::string token = sdk::Get<sdk::SocialSignIn>().Account(sdk::SignInProvider::SocialNetwork)->accessToken;
    ASSERT_FALSE(token.empty());
    for (const std::string& line : logged) EXPECT_EQ(line.find(token), std::string::npos) << line;
    // A read that is not a plain path of the graph never leaves the device with the token.
    const std::size_t asked = server.Requests().size();
    for (const char* query : {"/me", "../acc/x/profiles", "me/../../acc", "http://127.0.0.1/me", "me#x", ""}) {
        std::optional<sdk::GraphResult> result;
        sdk::Get<sdk::SocialSignIn>().GraphGet(sdk::SignInProvider::SocialNetwork, query,
                                               [&](const sdk::GraphResult& answer) { result = answer; });
        ASSERT_TRUE(result) << query;
        EXPECT_TRUE(result->error) << query;
    }
    EXPECT_EQ(server.Requests().size(), asked);
    // The platform's login provider of the network holds the same user and token.
    platform::FacebookProvider provider(nullptr);
    std::optional<platform::PlayerInfoFromProvider> held;
    provider.Login([&](const platform::PlayerInfoFromProvider& user) { held = user; }, {});
    ASSERT_TRUE(held);
    EXPECT_EQ(held->Id, annId);
    EXPECT_EQ(held->Token, token);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Game().DataPath())) {
        if (!entry.is_regular_file() || entry.path().filename() == "keychain.json") continue;
        EXPECT_EQ(TryReadFile(entry.path()).value_or("").find(token), std::string::npos) << entry.path();
    }

    // A later start is still logged in and names the player again; the log-out ends it for good.
    UseDevice("phone", PhoneUser);
    ASSERT_TRUE(Game().RunUntil([] { return App::Facebook().LocalUserName() == "Ann Lee"; }, 10));
    EXPECT_TRUE(App::Facebook().IsLoggedIn());
    OpenOptions();
    Tap("Facebook/LogOut");
    EXPECT_FALSE(App::Facebook().IsLoggedIn());
    UseDevice("phone", PhoneUser);
    EXPECT_FALSE(App::Facebook().IsLoggedIn());
}

TEST_F(SocialLogIn, CancellingThePageLogsNothingIn) {
    UseDevice("phone", PhoneUser);
    OpenOptions();
    Tap("Facebook/LogIn");
    Game().Wait("SocialSignInPage/Box/Buttons/Cancel");
    Game().Tap("SocialSignInPage/Box/Buttons/Cancel");
    Game().ExpectGone("SocialSignInPage");
    EXPECT_FALSE(App::Facebook().IsLoggedIn());
    EXPECT_TRUE(Game().Find("Facebook/LogIn"));
    // It can be opened again at once.
    Tap("Facebook/LogIn");
    EnterOnThePage("hunter22");
    EXPECT_TRUE(App::Facebook().IsLoggedIn());
}

TEST_F(SocialLogIn, LoggingInOnASecondDeviceRestoresTheGameLinkedToThatAccount) {
    // The phone has played a while before it links its game, which the tablet, new, has not.
    UseDevice("phone", PhoneUser);
    App::User().SetSoftCurrency(4321);
    for (int uploads = 1; uploads <= 2; ++uploads) {
        App::UploadGame();
        ASSERT_TRUE(Game().RunUntil([&] { return CloudVersion(PhoneUser) >= uploads; }, 10));
    }
    OpenOptions();
    Tap("Facebook/LogIn");
    EnterOnThePage("hunter22");
    Game().ExpectText("No other game is linked to this account.");
    Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    ASSERT_TRUE(Game().RunUntil([&] { return LinkedProfile() == PhoneUser; }, 10));

    UseDevice("tablet", TabletUser);
    EXPECT_EQ(App::UserId(), TabletUser);
    OpenOptions();
    Tap("Facebook/LogIn");
    EnterOnThePage("hunter22");
    Game().WaitForText("is linked to another game");
    Game().Screenshot("/tmp/social_restore_offer.png");
    Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    Game().WaitForText("has been downloaded");
    Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    ASSERT_TRUE(Game().RunUntil([] { return App::IsValid() && App::UserId() == PhoneUser; }, 20));
    WaitForBoot();
    EXPECT_EQ(App::User().SoftCurrency(), 4321);
}

TEST_F(SocialLogIn, TheGameServicesAccountRestoresTheGameLinkedToItAndNamesItsPlatform) {
    const std::string account = R"({"gameServicePlayerId": "g-4242"})";
    UseDevice("phone", PhoneUser, account);
    App::User().SetSoftCurrency(4321);
    App::UploadGame();
    ASSERT_TRUE(Game().RunUntil([&] { return CloudVersion(PhoneUser) == 1; }, 10));
    // The options look the account up, which the next upload links to the game.
    OpenOptions();
    App::UploadGame();
    ASSERT_TRUE(Game().RunUntil([&] { return LinkedProfile("g-4242") == PhoneUser; }, 10));

    UseDevice("tablet", TabletUser, account);
    OpenOptions();
    ASSERT_TRUE(Game().RunUntil([&] { return IsInteractable(*Game().Find("GameService/Restore")); }, 10));
    Tap("GameService/Restore");
    Game().WaitForText("Your Google Play account is linked to another game");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) {
        Game().Screenshot(std::string(folder) + "/game_service_restore_offer.png");
    }
    Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    Game().WaitForText("has been downloaded");
    Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    ASSERT_TRUE(Game().RunUntil([] { return App::IsValid() && App::UserId() == PhoneUser; }, 20));
    WaitForBoot();
    EXPECT_EQ(App::User().SoftCurrency(), 4321);
}

// The network's row stands whether or not the device can reach the network; there its log-in leaves the player logged
// out.
TEST_F(SocialLogIn, WithoutTheNetworksServiceTheLogInLeavesThePlayerLoggedOut) {
    Boot(Veteran, {.prepare = [] { Settings::Override("social", R"({"identityUrl": ""})"); }});
    ASSERT_FALSE(sdk::Get<sdk::SocialSignIn>().IsAvailable(sdk::SignInProvider::SocialNetwork));
    Popup<menus::MenuOptions>()->Show();
    Settle();
    EXPECT_TRUE(Game().Find("GameService"));
    Tap("Facebook/LogIn");
    Settle();
    EXPECT_FALSE(App::Facebook().IsLoggedIn());
    EXPECT_TRUE(Game().Find("Facebook/LogIn"));
}

}  // namespace
}  // namespace karvex::profilehub
