/*
 * Checks how GUISizer scales and centres a virtual screen, and how DummyProvider logs a tester in
 * through a popup and keeps the user in a JSON file. The login tests call Login, step frames until
 * the popup exists, fill its fields and invoke its button handlers by name. A relaunch and a new
 * provider over the same file then show what was stored. Earlier providers live in inner scopes,
 * so that they are gone before the relaunch.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/files.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/text_input.h"
#include "framework/platform/account/dummy_provider_login.h"
#include "framework/platform/account/login_providers.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

TEST(GUISizer, FitsTheVirtualScreenAndCentresIt) {
    // The virtual screen is 1024 by 768. The height limits the scale here, 768 / 768 = 1, and the
    // spare width is split evenly: (2048 - 1024) / 2 = 512.
    const GuiMatrix wide = GUISizer::For({2048, 768});
    EXPECT_FLOAT_EQ(wide.scale, 1);
    EXPECT_FLOAT_EQ(wide.translation.x, 512);
    EXPECT_FLOAT_EQ(wide.Apply(DummyProviderLoginPopup::Area).x, 724);
    // Now the width is the limit, 1024 / 1024 = 1, and the spare height gives (1536 - 768) / 2 =
    // 384.
    const GuiMatrix tall = GUISizer::For({1024, 1536});
    EXPECT_FLOAT_EQ(tall.scale, 1);
    EXPECT_FLOAT_EQ(tall.translation.y, 384);
    // The smaller ratio wins: 720 / 768 = 0.9375 against 1280 / 1024 = 1.25. The left and right
    // edges of a centred area add up to the screen width, which the last check uses.
    const GuiMatrix phone = GUISizer::For({1280, 720});
    EXPECT_FLOAT_EQ(phone.scale, 720.0F / 768);
    EXPECT_FLOAT_EQ(phone.Apply(DummyProviderLoginPopup::Area).Right() + phone.Apply(DummyProviderLoginPopup::Area).x,
                    1280);
}

struct DummyLogin : EngineTest {
    std::filesystem::path File() const { return DataPath() / "Production-Data" / "platform_dummy_provider.json"; }

    /// The open prompt, if any.
    static Ref<DummyProviderLoginPopup> Prompt() { return FindObjectOfType<DummyProviderLoginPopup>(); }

    // Call it only while the prompt is open, since the result of Prompt() is dereferenced at once.
    static void Enter(const std::string& id, const std::string& token) {
        SceneObject& prompt = Prompt()->GetSceneObject();
        prompt.GetTransform().FindDescendant("IdRow")->Find("Field")->GetComponent<TextInput>()->SetText(id);
        prompt.GetTransform().FindDescendant("TokenRow")->Find("Field")->GetComponent<TextInput>()->SetText(token);
    }
};

TEST_F(DummyLogin, TheTesterNamesTheUserOnceAndItIsKeptUntilLogout) {
    {
        DummyProvider provider(File(), DummyProviderLoginViewController::Prompt());
        std::optional<std::string> failed;
        provider.Login({}, [&](const std::string& message) { failed = message; });
        // Frames are stepped after Login and after each button call, so that the popup has
        // appeared or gone before the scene is searched.
        StepFrames(2);
        ASSERT_TRUE(Prompt());
        EXPECT_EQ(Prompt()->GetSceneObject().Name(), "DummyProviderLoginPopup");
        EXPECT_TRUE(provider.IsWaitingLoginResponse());
        Prompt()->CallMethod("OnCancel");
        StepFrames(2);
        // Cancelling reaches the failure handler and leaves the provider logged out, ready for the
        // second Login below.
        EXPECT_EQ(failed, "Canceled");
        EXPECT_FALSE(Prompt());
        EXPECT_FALSE(provider.IsLogged());

        std::optional<std::string> loggedIn;
        provider.Login([&](const PlayerInfoFromProvider& user) { loggedIn = user.Id; }, {});
        StepFrames(2);
        Enter("tester-1", "");
        Prompt()->CallMethod("OnLogIn");
        StepFrames(2);
        EXPECT_EQ(loggedIn, "tester-1");
        EXPECT_FALSE(Prompt());
        EXPECT_FALSE(provider.IsWaitingLoginResponse());
    }

    Relaunch();
    DummyProvider provider(File(), DummyProviderLoginViewController::Prompt());
    EXPECT_TRUE(provider.IsLogged());
    EXPECT_EQ(provider.GetUserId(), "tester-1");
    EXPECT_EQ(provider.GetUserToken(), "");
    std::optional<std::string> again;
    // The stored user answers inside the call: no frame is stepped and no popup opens.
    provider.Login([&](const PlayerInfoFromProvider& user) { again = user.Id; }, {});
    EXPECT_EQ(again, "tester-1");
    EXPECT_FALSE(Prompt());
    provider.Logout();
    EXPECT_FALSE(FileExists(File()));
}

TEST_F(DummyLogin, TheTokenIsKeptSealedAndATokenInClearFromBeforeIsStillRead) {
    {
        DummyProvider provider(File(), DummyProviderLoginViewController::Prompt());
        provider.Login({}, {});
        StepFrames(2);
        Enter("tester-2", "provider-secret-42");
        Prompt()->CallMethod("OnLogIn");
        StepFrames(2);
        ASSERT_TRUE(provider.IsLogged());
    }
    // The raw text is searched for the token in clear. The key must still be present, which rules
    // out that the token is missing merely because it was not written.
    const std::string written = *TryReadFile(File());
    EXPECT_EQ(written.find("provider-secret-42"), std::string::npos) << written;
    EXPECT_NE(written.find("\"Token\""), std::string::npos) << written;

    Relaunch();
    {
        DummyProvider provider(File(), DummyProviderLoginViewController::Prompt());
        EXPECT_EQ(provider.GetUserId(), "tester-2");
        EXPECT_EQ(provider.GetUserToken(), "provider-secret-42");
    }

    // Replaces the file with one whose token is not sealed; the provider has to recognise that and
    // return the text unchanged.
    WriteFileAtomically(File(), R"({"Id":"tester-3","Token":"clear-token"})");
    DummyProvider provider(File(), DummyProviderLoginViewController::Prompt());
    EXPECT_EQ(provider.GetUserId(), "tester-3");
    EXPECT_EQ(provider.GetUserToken(), "clear-token");
}

}  // namespace
}  // namespace karvex::platform
