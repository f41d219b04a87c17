/*
 * Drives the social sign-in through a scripted store client and checks what reaches the analytics,
 * the login property, the achievement refresh and the save section. The fixture installs that
 * client before a test builds an initializer, because GooglePlayInitializer makes its silent
 * attempt while it is being constructed and the interactor built from it starts with the outcome.
 * The client answers on the spot, so a test can read every result right after the call. The last
 * two fixtures are plain engine tests for the local device's client and for the saved Apple id.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/device/settings.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/save/save_document.h"
#include "framework/platform/core/secret_box.h"
#include "framework/platform/social/social_interactor.h"
#include "framework/platform/social/social_platform.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

/// The store's game sign-in as the test scripts it.
class ScriptedPlayGames : public IPlayGamesClient {
public:
    // An accepted interactive attempt sets signedInBefore, so later silent attempts are accepted
    // too until SignOut clears it. The answer comes before the call returns; with
    // acceptsInteractive on, Authenticate(false) and then Authenticate(true) both give "g-7".
    void Authenticate(bool silently, std::function<void(std::optional<std::string>)> done) override {
        ++(silently ? silentAttempts : interactiveAttempts);
        const bool accepts = silently ? signedInBefore : acceptsInteractive;
        if (accepts) signedInBefore = true;
        done(accepts ? std::optional<std::string>("g-7") : std::nullopt);
    }
    void SignOut() override {
        signedInBefore = false;
        ++signOuts;
    }

    bool signedInBefore = false;
    bool acceptsInteractive = false;
    int silentAttempts = 0;
    int interactiveAttempts = 0;
    int signOuts = 0;
};

// Keeps an event as its id, followed by "=" and the text of its "succeeded" parameter if it has
// one, such as "SocialAuthenticated=False". The other calls leave no trace, so events holds
// nothing else.
class RecordingAnalytics : public analytics::IAnalytics {
public:
    void LogEvent(std::string_view eventId, const analytics::Parameters& parameters, bool) override {
        const auto succeeded = parameters.find("succeeded");
        events.push_back(std::string(eventId) +
                         (succeeded != parameters.end() ? "=" + succeeded->second.Text().value_or("") : ""));
    }
    void LogEvent(const analytics::CatalogMessage&, bool) override {}
    void SetUserProperties(const analytics::Parameters&) override {}
    void SetUserProperty(std::string_view, const analytics::Value&) override {}

    std::vector<std::string> events;
};

class SocialInteractorTest : public EngineTest {
protected:
    void SetUp() override {
        auto client = std::make_unique<ScriptedPlayGames>();
        // The pointer is taken before the client is moved away: from then on the platform owns the
        // client, and the tests only read its counts and set its answers through this pointer.
        playGames = client.get();
        PlayGamesPlatform::InstallClient(std::move(client));
        analytics::AnalyticsSender::InitializeStatic(recorded);
    }

    // The hooks write into the fixture, so several interactors built in one test add to the same
    // refreshes and loginProperty. An interactor must not outlive the fixture, whose address the
    // hooks hold.
    std::unique_ptr<SocialInteractor> Interactor(ISocialInitializer& initializer) {
        return SocialInteractorFactory::Get(initializer, nullptr,
                                            {.analytics = [this]() -> SocialAnalytics& { return sender; },
                                             .setLoginProperty = [this](bool signedIn) { loginProperty = signedIn; },
                                             .refreshAchievements = [this] { ++refreshes; }});
    }

    ScriptedPlayGames* playGames = nullptr;
    std::shared_ptr<RecordingAnalytics> recorded = std::make_shared<RecordingAnalytics>();
    SocialAnalytics sender;
    // Empty until an interactor reports a login state, which tells a reported false from no report
    // at all.
    std::optional<bool> loginProperty;
    int refreshes = 0;
};

TEST_F(SocialInteractorTest, TheStoreSignInIsOfferedAtMostOncePerSave) {
    core::SaveValue saved;
    {
        GooglePlayInitializer initializer;
        EXPECT_EQ(playGames->silentAttempts, 1);
        auto interactor = Interactor(initializer);
        std::vector<bool> changes;
        interactor->OnAuthenticationChanged().Subscribe([&](bool signedIn) { changes.push_back(signedIn); });
        // The first call makes the one interactive attempt, which the client refuses; the second
        // finds the offer used up. That is why one attempt, one change and one pair of events are
        // expected for two calls.
        interactor->TryAutoConnect();
        interactor->TryAutoConnect();
        EXPECT_EQ(playGames->interactiveAttempts, 1);
        EXPECT_EQ(changes, std::vector{false});
        EXPECT_EQ(refreshes, 0);
        EXPECT_EQ(loginProperty, false);
        EXPECT_EQ(recorded->events, (std::vector<std::string>{"SocialTryToAuthenticate", "SocialAuthenticated=False"}));
        saved = initializer.Save({});
        EXPECT_TRUE(saved.AsObject()["HasAutoConnected"].AsBool());
    }

    // The next start with that save only tries the silent sign-in.
    GooglePlayInitializer restored;
    // The constructor has already made its silent attempt, the second of this test, before Load
    // brings the flag back. The interactive attempts must therefore stay at the 1 counted before
    // the save.
    restored.Load(saved, {});
    playGames->acceptsInteractive = true;
    Interactor(restored)->TryAutoConnect();
    EXPECT_EQ(playGames->interactiveAttempts, 1);
    EXPECT_EQ(playGames->silentAttempts, 2);

    // What the section holds: a missing entry is false, a value that is no object changes nothing.
    restored.Load(core::SaveObject(), {});
    EXPECT_FALSE(restored.HasAutoConnected());
    // The flag is set again first: after the empty object it was false, and a value that changes
    // nothing could not have been told from one that clears it.
    restored.Load(saved, {});
    restored.Load(core::SaveValue("x"), {});
    EXPECT_TRUE(restored.HasAutoConnected());
}

TEST_F(SocialInteractorTest, ASignInRefreshesTheAchievementsAndASignOutSaysSo) {
    playGames->acceptsInteractive = true;
    // signedInBefore is still false here, so the silent attempt of the constructor fails and
    // Connect has to ask the player.
    GooglePlayInitializer initializer;
    auto interactor = Interactor(initializer);
    std::vector<bool> changes;
    interactor->OnAuthenticationChanged().Subscribe([&](bool signedIn) { changes.push_back(signedIn); });
    int answers = 0;
    interactor->Connect([&](bool signedIn) {
        EXPECT_TRUE(signedIn);
        ++answers;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(interactor->IsAuthenticated());
    EXPECT_EQ(interactor->UserId(), "g-7");
    EXPECT_EQ(interactor->AccessToken(), "");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(loginProperty, true);
    EXPECT_EQ(recorded->events.back(), "SocialAuthenticated=True");

    // Signed in before, a new start signs in without asking, and the automatic offer stays unused.
    GooglePlayInitializer nextStart;
    // The client is shared by all initializers and remembers the interactive sign-in, so the
    // silent attempt of this one is accepted. Nothing is left to offer, which keeps the
    // interactive count at 1 and the flag unset.
    EXPECT_TRUE(Interactor(nextStart)->IsAuthenticated());
    Interactor(nextStart)->TryAutoConnect();
    EXPECT_EQ(playGames->interactiveAttempts, 1);
    EXPECT_FALSE(nextStart.HasAutoConnected());

    bool signedOut = false;
    interactor->SignOut([&] { signedOut = true; });
    EXPECT_TRUE(signedOut);
    EXPECT_FALSE(interactor->IsAuthenticated());
    EXPECT_EQ(playGames->signOuts, 1);
    // The subscription belongs to the first interactor, so the ones built on nextStart add nothing
    // to this list.
    EXPECT_EQ(changes, (std::vector{true, false}));

    // Neither needs anyone to hear it.
    interactor->Connect();
    EXPECT_TRUE(interactor->IsAuthenticated());
    interactor->SignOut();
    EXPECT_FALSE(interactor->IsAuthenticated());
    EXPECT_EQ(changes, (std::vector{true, false, true, false}));
}

TEST_F(SocialInteractorTest, ElsewhereTheGenericSignInIsAskedAtEachStartAndCannotSignOut) {
    Social::SetActive(nullptr);
    DefaultSocialInitializer initializer;
    auto interactor = Interactor(initializer);
    EXPECT_EQ(interactor->SocialPlatformName(), "Google Play");
    int changes = 0;
    interactor->OnAuthenticationChanged().Subscribe([&](bool) { ++changes; });
    // No once-per-save flag holds the second call back here, unlike with the store's sign-in: two
    // calls ask twice and raise two changes.
    interactor->TryAutoConnect();
    interactor->TryAutoConnect();
    EXPECT_EQ(changes, 2);  // the local device refuses each time
    EXPECT_EQ(playGames->interactiveAttempts, 0);

    bool signedOut = false;
    // The callback is dropped and no change is raised, so a caller must not wait for a sign-out on
    // this platform.
    interactor->SignOut([&] { signedOut = true; });
    EXPECT_FALSE(signedOut);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(playGames->signOuts, 0);
}

TEST_F(SocialInteractorTest, AChineseCompliantBuildNeverSignsIn) {
    // The edition is shared state that outlives the test, so the last line puts it back. The
    // checks in between are EXPECT, which carry on after a failure and so let that line run.
    core::Edition::Current().chineseCompliant = true;
    playGames->acceptsInteractive = true;
    GooglePlayInitializer initializer;
    auto interactor = Interactor(initializer);
    bool answered = false;
    interactor->TryAutoConnect();
    // The callback is not called with false, it is not called at all: a caller in such a build
    // gets no answer.
    interactor->Connect([&](bool) { answered = true; });
    EXPECT_FALSE(answered);
    EXPECT_EQ(playGames->interactiveAttempts, 0);
    EXPECT_TRUE(recorded->events.empty());
    core::Edition::Current().chineseCompliant = false;
}

TEST_F(SocialInteractorTest, AnUninitializedPlatformIsRefused) {
    struct Unready : ISocialInitializer {
        bool WasInitialized() const override { return false; }
        void TryAutoConnect(ISocialPlatform&, SocialInteractor&) override {}
    } unready;
    // FAIL() ends the test if the construction goes through. An exception of a type not derived
    // from std::logic_error passes the handler and fails the test as well.
    try {
        Interactor(unready);
        FAIL();
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "SocialInteractor requires an initialized ISocialInitializer");
    }
}

using LocalPlayGames = EngineTest;

TEST_F(LocalPlayGames, TheDevicesAccountSignsInAndIsRememberedUntilSignOut) {
    LocalPlayGamesClient client;
    std::vector<std::optional<std::string>> answers;
    const auto attempt = [&](bool silently) {
        client.Authenticate(silently, [&](std::optional<std::string> id) { answers.push_back(std::move(id)); });
    };
    attempt(false);  // no account on the device
    // The account appears only after the first attempt, which separates "no account on the device"
    // from "an account that has not signed in yet".
    Settings::Override("device", R"({"gameServicePlayerId": "local-1"})");
    attempt(true);  // never signed in here
    attempt(false);
    attempt(true);
    client.SignOut();
    attempt(true);
    // In order: no account, an account not yet signed in, an interactive sign-in, a silent one
    // that remembers it, and a silent one after the sign-out.
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, "local-1", "local-1",
                                                                std::nullopt}));
}

using AppleIdPersisterTest = EngineTest;

TEST_F(AppleIdPersisterTest, SavesTheIdAndTheSealedTokenOnlyWithAnId) {
    AppleIdPersister persister;
    // Without an id the section has no entries at all, not even empty ones.
    EXPECT_EQ(persister.Save({}).AsObject().Count(), 0);
    persister.SetId("apple-1");
    persister.SetToken("apple-token-7");
    const core::SaveValue saved = persister.Save({});
    EXPECT_EQ(saved.AsObject()["UserId"].AsString(), "apple-1");
    // The prefix marks a sealed token; the check after it makes sure that the plain text is
    // nowhere in the saved value.
    EXPECT_TRUE(saved.AsObject()["Token"].AsString().starts_with("sealed:"));
    EXPECT_EQ(saved.AsObject()["Token"].AsString().find("apple-token-7"), std::string::npos);
    AppleIdPersister restored;
    restored.Load(saved, {});
    EXPECT_TRUE(restored.HasValidId());
    EXPECT_EQ(restored.Token(), "apple-token-7");
    // A token that a save holds in clear still loads.
    restored.Load(core::SaveObject().Set("UserId", "apple-1").Set("Token", "clear-token"), {});
    EXPECT_EQ(restored.Token(), "clear-token");
    restored.ClearId();
    EXPECT_FALSE(restored.HasValidId());
    // Clearing the id is enough to empty the section, although a token had been loaded with it.
    EXPECT_EQ(restored.Save({}).AsObject().Count(), 0);
}

}  // namespace
}  // namespace karvex::platform
