/*
 * Drives the game's Facebook log-in, from direct calls up to the options menu, against a network
 * double whose replies the test decides. The fixture owns the double's state and the double holds
 * only a reference to it, so a test can change the account, the graph's reply or the start-up
 * while the game runs. A log-in passes from the game into a queue of waiting callbacks, and the
 * fixture's answer takes it out again and lets the graph query follow. What the double reads
 * during start-up has to be set before the boot, and the graph's reply before the log-in is
 * answered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/tracked.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/social.h"
#include "engine/widgets/label.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/menus/options/menu_options.h"
#include "game/profilehub/facebook.h"
#include "game/profilehub/social/facebook_login_reward_ui.h"
#include "support/game/menus_test.h"

namespace karvex::profilehub {
namespace {

/// The social network as a test plays it: a log-in waits until the test answers it, and the graph answers what the test
/// set. The game-service account is never there.
class FakeNetwork : public sdk::SocialSignIn {
public:
    // Kept apart from the double because installing hands the double's ownership away, while the
    // test still needs to read and change these values.
    struct State {
        std::optional<sdk::SocialAccount> account;
        std::vector<std::function<void(const sdk::SignInResult&)>> pending;
        sdk::GraphResult graph;
        std::vector<std::string> queries;
        // Counts only the requests for the social network; one for another provider is refused
        // before the count goes up.
        int signIns = 0;
        bool advertiserTracking = false;
        /// Holds the layer's start-up until the test lets it finish.
        bool holdInitialization = false;
        std::function<void()> initialized;
    };

    explicit FakeNetwork(State& state) : _state(state) {}

    // Without the hold, the callback runs inside this call, which is why a test can expect the
    // layer to be initialized as soon as the boot returns.
    void Initialize(sdk::SignInProvider, std::function<void()> onDone) override {
        if (_state.holdInitialization) {
            _state.initialized = std::move(onDone);
        } else {
            onDone();
        }
    }
    bool IsAvailable(sdk::SignInProvider provider) const override {
        return provider == sdk::SignInProvider::SocialNetwork;
    }
    std::optional<sdk::SocialAccount> Account(sdk::SignInProvider provider) const override {
        return provider == sdk::SignInProvider::SocialNetwork ? _state.account : std::nullopt;
    }
    void SignIn(sdk::SignInProvider provider, std::function<void(const sdk::SignInResult&)> onDone) override {
        if (provider != sdk::SignInProvider::SocialNetwork) return onDone({.error = "no game service here"});
        ++_state.signIns;
        _state.pending.push_back(std::move(onDone));
    }
    void SignOut(sdk::SignInProvider) override { _state.account.reset(); }
    void GraphGet(sdk::SignInProvider, std::string_view query,
                  std::function<void(const sdk::GraphResult&)> onDone) override {
        // The query is recorded even when no account is there and the reply is an error. The reply
        // comes within the call, so the player's name is known by the time the log-in's answer
        // returns.
        _state.queries.emplace_back(query);
        onDone(_state.account ? _state.graph : sdk::GraphResult{.error = true});
    }
    void SetAdvertiserTracking(bool enabled) override { _state.advertiserTracking = enabled; }
    bool AdvertiserTracking() const override { return _state.advertiserTracking; }

private:
    State& _state;
};

class SocialNetwork : public menus::MenusTest {
protected:
    FakeNetwork::State network;

    // The returned hook keeps a pointer to this fixture and builds the double when it runs, not
    // here.
    drive::DriverOptions WithNetwork() {
        return {.prepare = [this] { sdk::Install<sdk::SocialSignIn>(std::make_unique<FakeNetwork>(network)); }};
    }

    /// Answers the oldest log-in that waits: with an account, cancelled, or failed.
    void Answer(std::optional<sdk::SocialAccount> account, std::string error = "") {
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_FALSE(network.pending.empty());
        // The callback leaves the queue before it runs, so a log-in started from inside it is
        // appended to a queue that no longer holds the answered one.
        auto onDone = std::move(network.pending.front());
        network.pending.erase(network.pending.begin());
        // The account has to be in place before the callback runs, because the graph query that
        // follows a log-in fails without one. An empty answer leaves the stored account as it was.
        if (account) network.account = account;
        onDone({.account = account, .error = error});
    }
};

TEST_F(SocialNetwork, OneLogInRunsAtATimeAndTheGraphNamesThePlayer) {
    Boot(Veteran, WithNetwork());
    Facebook& facebook = App::Facebook();
    ASSERT_TRUE(facebook.IsInitialized());
    ASSERT_FALSE(facebook.IsLoggedIn());
    struct Case {
        const char* graph;
        std::optional<std::string> name;
    };
    // A missing last name leaves the joining space ("Ann "), while a missing first name leaves
    // none ("Lee"). The number 7 counts as a missing first name. An empty object still gives an
    // empty name, but an array or unparsable text gives no name at all, though the user exists.
    const Case cases[] = {
        {R"({"first_name": "Ann", "last_name": "Lee"})", "Ann Lee"},
        {R"({"first_name": "Ann"})", "Ann "},
        {R"({"last_name": "Lee"})", "Lee"},
        {R"({"first_name": 7, "last_name": "Lee"})", "Lee"},
        {R"({})", ""},
        {R"(["Ann", "Lee"])", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& answer : cases) {
        network.graph = {.rawResult = answer.graph};
        std::vector<bool> results;
        int changes = 0;
        const Tracked listener;
        // The subscription is undone at the end of each pass, since the lambda refers to a counter
        // that lives only that long.
        facebook.SessionStateChanged.Subscribe(&listener, [&] { ++changes; });
        facebook.Login([&](bool ok) { results.push_back(ok); });
        facebook.Login([&](bool ok) { results.push_back(ok); });
        EXPECT_EQ(results, std::vector<bool>{false}) << "the second while the first is in flight";
        Answer(sdk::SocialAccount{.userId = "fb-1"});
        EXPECT_EQ(results, (std::vector<bool>{false, true})) << answer.graph;
        EXPECT_TRUE(facebook.IsLoggedIn());
        EXPECT_EQ(facebook.UserId(), "fb-1");
        // The refused second log-in raises no change; the log-out below brings the count to two.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(network.queries.back(), "me?fields=first_name,last_name");
        ASSERT_TRUE(facebook.LocalUser());
        EXPECT_EQ(facebook.LocalUser()->Name, answer.name) << answer.graph;

        // Logged in already, a log-in answers at once; logging out forgets the player.
        facebook.Login([&](bool ok) { results.push_back(ok); });
        EXPECT_EQ(results.back(), true);
        EXPECT_TRUE(network.pending.empty());
        facebook.Logout();
        EXPECT_FALSE(facebook.IsLoggedIn());
        EXPECT_FALSE(facebook.LocalUser());
        EXPECT_EQ(changes, 2);
        facebook.SessionStateChanged.UnsubscribeAll(&listener);
    }
    // Each pass calls for a log-in three times, but only the first call reaches the network: seven
    // cases give seven sign-ins, not twenty-one.
    EXPECT_EQ(network.signIns, static_cast<int>(std::size(cases)));
}

TEST_F(SocialNetwork, ALogInBeforeTheLayerIsReadyRunsOnceItIs) {
    // Set before the boot, because the double looks at it when the layer is initialized.
    network.holdInitialization = true;
    Boot(Veteran, WithNetwork());
    Facebook& facebook = App::Facebook();
    ASSERT_FALSE(facebook.IsInitialized());
    // Calling an empty function would throw, so the test stops here if the layer was never asked
    // to start.
    ASSERT_TRUE(network.initialized);
    std::vector<std::string> results;
    facebook.Login([&](bool ok) { results.push_back(ok ? "first true" : "first false"); });
    facebook.Login([&](bool ok) { results.push_back(ok ? "second true" : "second false"); });
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(network.signIns, 0);

    int raised = 0;
    const Tracked listener;
    facebook.Initialized.Subscribe(&listener, [&] { ++raised; });
    // The stored callback is emptied first and then run, so it cannot be run a second time from
    // the state.
    std::exchange(network.initialized, {})();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(facebook.IsInitialized());
    // Both retried: the first asks the network, the second finds it in flight.
    EXPECT_EQ(network.signIns, 1);
    // The second caller hears first: its refusal is immediate, while the first still waits for the
    // network.
    EXPECT_EQ(results, std::vector<std::string>{"second false"});
    Answer(sdk::SocialAccount{.userId = "fb-2"});
    EXPECT_EQ(results, (std::vector<std::string>{"second false", "first true"}));
    EXPECT_TRUE(facebook.IsLoggedIn());
    facebook.Initialized.UnsubscribeAll(&listener);
}

TEST_F(SocialNetwork, ACancelledFailedOrSwitchedOffLogInAnswersFalse) {
    Boot(Veteran, WithNetwork());
    Facebook& facebook = App::Facebook();
    std::vector<bool> results;
    facebook.Login([&](bool ok) { results.push_back(ok); });
    // No account and no error text stands for a cancelled log-in; the next answer adds a text and
    // stands for a failed one. The caller gets the same false for both.
    Answer(std::nullopt);
    facebook.Login([&](bool ok) { results.push_back(ok); });
    Answer(std::nullopt, "the network is down");
    EXPECT_EQ(results, (std::vector<bool>{false, false}));
    EXPECT_FALSE(facebook.IsLoggedIn());

    Facebook::Config off;
    off.LoginEnabled = false;
    Facebook::Config::DefaultFactory().Override = off;
    facebook.Login([&](bool ok) { results.push_back(ok); });
    EXPECT_EQ(results.back(), false);
    // Still two, from the cancelled and the failed attempts above.
    EXPECT_EQ(network.signIns, 2) << "the network is not asked";
    // The factory is reached through a static call and not owned by the fixture, so an override
    // left in place could switch log-in off for later tests in the same process.
    Facebook::Config::DefaultFactory().Override.reset();
}

TEST_F(SocialNetwork, TheOptionsOfferTheLogInWhileLoggedOutAndTheCloudSaveOnceIn) {
    Boot(Veteran, WithNetwork());
    Popup<menus::MenuOptions>()->Show();
    Settle();
    ASSERT_TRUE(Game().Find("Facebook"));
    EXPECT_TRUE(Game().Find("Facebook/LogIn"));
    EXPECT_FALSE(Game().Find("Facebook/Restore"));
    Game().ExpectText("Keep your progress on every device");
    const Ref<SceneObject> reward = Game().Find("Facebook/Texts/Reward");
    ASSERT_TRUE(reward);
    const Ref<FacebookLoginRewardUi> line = reward->GetComponent<FacebookLoginRewardUi>();
    ASSERT_TRUE(line);
    // Raises the remote configuration's change event by hand, to show that a refresh leaves the
    // label's text alone.
    remoteconfig::RemoteConfig::Changed()();
    EXPECT_EQ(line->EarnDiamondLabel()->Text(), "Keep your progress on every device") << "its template's text stays";
    Game().Screenshot("/tmp/options_social_log_in.png");

    // The graph answers at once when the log-in succeeds, so its reply has to be ready before the
    // button is pressed.
    network.graph = {.rawResult = R"({"first_name": "Ann", "last_name": "Lee"})"};
    Tap("Facebook/LogIn");
    Answer(sdk::SocialAccount{.userId = "fb-1"});
    Settle();
    // Logged in, the game looks for a cloud save of that account.
    Game().ExpectText("No other game is linked to this account.");
    Game().Screenshot("/tmp/options_social_cloud_save.png");
    Tap("CloudSaveUI(Clone)/Frame/Buttons/Right");
    EXPECT_TRUE(App::Facebook().IsLoggedIn());
    EXPECT_FALSE(Game().Find("Facebook/LogIn"));
    EXPECT_TRUE(Game().Find("Facebook/LogOut"));
    EXPECT_TRUE(Game().Find("Facebook/Restore"));
    Game().Screenshot("/tmp/options_social_logged_in.png");

    Tap("Facebook/LogOut");
    EXPECT_FALSE(App::Facebook().IsLoggedIn());
    EXPECT_TRUE(Game().Find("Facebook/LogIn"));
}

TEST_F(SocialNetwork, AnotherGameLinkedToTheAccountIsNamedByItsLevelOnOneLine) {
    Boot(Veteran, WithNetwork());
    Game().Server().WithWorld([](backend::World& world) {
        // The other game's profile id is a user id, as every profile's is.
        const std::string elsewhere = "3f2b8c1e5d4a4e6f9a7b1c2d3e4f5a6b";
        const JsonValue metadata =
            JsonValue::Object({{"level", 12}, {"version", 1000}, {"app_version", "1.0"}, {"profile_id", elsewhere}});
        const JsonValue profile = JsonValue::Object({{"metadata", metadata}, {"data", "foo"}});
        // The first key is the account id that the log-in below answers with, and the second is
        // the other game's own profile id. Both hold the same profile, whose level of 12 appears
        // in the expected message.
        world.records["cloudSaves"]["fb-2"].Set(elsewhere, profile);
        world.records["cloudSaves"][elsewhere].Set(elsewhere, profile);
    });
    Popup<menus::MenuOptions>()->Show();
    Settle();
    network.graph = {.rawResult = R"({"first_name": "Ann", "last_name": "Lee"})"};
    Tap("Facebook/LogIn");
    Answer(sdk::SocialAccount{.userId = "fb-2"});
    Settle();
    // "Level" and its number are joined by a no-break space, which the text layout never breaks at.
    Game().ExpectText("Your Facebook account is linked to another game (Level\u00A012). Which do you want to keep?");
    Game().Screenshot("/tmp/options_social_another_game.png");
    Tap("CloudSaveUI(Clone)/Frame/Buttons/Left");
}

}  // namespace
}  // namespace karvex::profilehub
