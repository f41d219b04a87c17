/*
 * Plays rewarded videos through the app's ad wrapper and checks three things: what the caller's
 * callback hears, which analytics events are logged, and what the server counts. The fixture opens
 * a connected app with the given ad settings, and each test then shows videos through the shared
 * local network or installs a scripted one in its place. An optional bool carries the outcome
 * throughout: empty while no callback has come, false for a video that earned nothing, true for an
 * earned reward. Tests with the local network move game time forward and tap its buttons, while
 * the scripted network answers inside the call or when the test runs the callback it kept.
 */
#include <optional>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/commerce.h"
#include "engine/sdk/sdk.h"
#include "game/ads/ads_mediation_wrapper.h"
#include "game/ads/local_ad_network.h"
#include "game/analytics/ads_analytics.h"
#include "game/analytics/device_analytics_info.h"
#include "game/analytics/performance_analytics.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::ads {
namespace {

/// The contexts and video locations of the logged memory samples of rewarded videos, oldest first.
std::vector<std::string> VideoMemorySamples() {
    std::vector<std::string> samples;
    for (const JsonValue& event : analytics::LoggedEvents("MemoryInfo")) {
        const std::string context = event["parameters"]["Context"].AsString();
        // The log also takes memory samples from other contexts, so the prefix keeps the exact
        // list comparisons in the tests to video samples.
        if (context.starts_with("RewardedVideo")) {
            samples.push_back(context + " " + event["parameters"]["Subcontext_videoLocation"].AsString());
        }
    }
    return samples;
}

/// The volume of the music player's source that is playing, or 0.
float MusicVolume() {
    const Ref<SceneObject> player = SceneObject::Find("Framework.Music");
    // A missing player and a player with nothing playing both read as silence. A test that expects
    // quiet should therefore first see a volume above 0.
    if (!player) return 0;
    for (const Ref<AudioSource>& source : player->GetComponents<AudioSource>()) {
        if (source->IsPlaying()) return source->Volume();
    }
    return 0;
}

/// A network that answers as the test says.
class ScriptedAds : public sdk::Ads {
public:
    bool ready = true;
    // With a value set, Show answers at once. Emptied with reset(), it leaves the video open until
    // the test calls pending itself.
    std::optional<sdk::AdResult> result = sdk::AdResult::Completed;
    std::function<void(sdk::AdResult)> pending;

    bool IsReady(sdk::AdFormat) const override { return ready; }
    void Show(sdk::AdFormat, std::string_view, std::function<void(sdk::AdResult)> onClosed) override {
        // The callback runs before Show returns, which is what lets Watch hand back the answer
        // directly.
        if (result) return onClosed(*result);
        // Only one callback is kept, so a second Show without a result would replace the first
        // one.
        pending = std::move(onClosed);
    }
};

class Ads : public GameTest {
protected:
    /// A connected veteran with the local network switched on, in front of an interface with popups.
    void Open(const char* adsSettings, const char* serverAds = nullptr) {
        CreateApp({.prepare = [adsSettings] { Settings::Override("ads", adsSettings); }});
        // The limits go into the backend's configuration before Connect. Null leaves the
        // configuration as the backend has it.
        if (serverAds) {
            Game().Server().WithWorld(
                [&](backend::World& world) { world.backendConfig.Set("ads", JsonValue::Parse(serverAds)); });
        }
        SkipTo(Veteran);
        Connect();
        Instantiate(Resources::Load<SceneObject>("ui/UiRoot"));
        // The limiter may refuse at first, so the game runs until it allows a video. ASSERT_TRUE
        // compiles only in a function returning void, so Open cannot return a value while it
        // asserts here.
        ASSERT_TRUE(Game().RunUntil([] { return App::RewardedVideoLimiter().CanWatch(); }));
    }

    // Returns what the callback said by the time the show call is over, or empty if it was not
    // called. The callback writes to a local of this method, so use it only where the network
    // answers at once or not at all. A video that ends later needs a variable in the test itself.
    std::optional<bool> Watch(VideoLocation location = VideoLocation::FreeDiamondsHome) {
        std::optional<bool> watched;
        App::Ads().ShowIncentivizedVideo(location, [&](bool completed) { watched = completed; });
        return watched;
    }

    // Copies the ads state out of the world, so the result can be read after WithWorld has ended.
    // It takes the first player, so one must exist: call it after Open.
    JsonValue ServerAds() {
        JsonValue state;
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features["ads"]; });
        return state;
    }
};

TEST_F(Ads, TheLocalVideoEarnsItsRewardOnlyOnceTheCountdownHasRun) {
    Open(R"({"localNetwork": true, "seconds": 3})");
    ASSERT_TRUE(App::Ads().HasAvailableIncentivized());

    std::optional<bool> early;
    App::Ads().ShowIncentivizedVideo(VideoLocation::SkipMission, [&](bool completed) { early = completed; });
    // One second of the three has run, so the countdown shows 3 - 1 = 2.
    Game().Seconds(1);
    Game().ExpectText("Reward in 2 s");
    EXPECT_FALSE(App::Ads().HasAvailableIncentivized()) << "one video at a time";
    Game().Tap("Close");
    Game().Seconds(0.5);
    EXPECT_EQ(early, false) << "closed before the end, it is skipped";

    std::optional<bool> full;
    App::Ads().ShowIncentivizedVideo(VideoLocation::LevelEndDoubleCoins, [&](bool completed) { full = completed; });
    // Slightly longer than the countdown of 3 seconds, so the reward is earned while the video is
    // still open.
    Game().Seconds(3.2);
    Game().ExpectText("Reward earned");
    EXPECT_FALSE(full.has_value()) << "nothing until it closes";
    Game().Tap("Close");
    Game().Seconds(0.5);
    EXPECT_EQ(full, true);
    Game().ExpectGone("Countdown");

    const auto attempts = analytics::LoggedEvents("ads:view-attempt");
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[1]["parameters"]["placement"].AsString(), "LevelEndDoubleCoins");
    EXPECT_EQ(attempts[1]["parameters"]["sdkVersion"].AsString(), "KarvexLocalAds-1.0.0");
    const auto starts = analytics::LoggedEvents("ads:view-start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]["parameters"]["type"].AsString(), "rewardedVideo");
    // Two videos were started and closed, but only the second ran to its end, hence one reward
    // against two closes.
    EXPECT_EQ(analytics::LoggedEvents("ads:view-reward").size(), 1u);
    EXPECT_EQ(analytics::LoggedEvents("ads:view-close").size(), 2u);
    // A skipped video was shown too.
    EXPECT_EQ(VideoMemorySamples(),
              (std::vector<std::string>{"RewardedVideoStarted SkipMission", "RewardedVideoDisplayed SkipMission",
                                        "RewardedVideoStarted LevelEndDoubleCoins",
                                        "RewardedVideoDisplayed LevelEndDoubleCoins"}));
}

TEST_F(Ads, AClickOnAVideoIsSampledUnderTheGamesVideoLocationNotTheNetworksPlacement) {
    Open(R"({"localNetwork": true, "seconds": 3})");
    std::optional<bool> watched;
    App::Ads().ShowIncentivizedVideo(VideoLocation::SkipMission, [&](bool completed) { watched = completed; });
    Game().Seconds(0.5);
    // The click is raised by hand on the shared network, with a placement that differs from the
    // location the video was shown for. The sample must carry SkipMission. The expected order also
    // shows that the Displayed sample comes after a click made during the video, not at its start.
    LocalAdNetwork::Shared().Events(sdk::AdEvent{
        .kind = sdk::AdEvent::Kind::Clicked, .format = sdk::AdFormat::RewardedVideo, .placement = "DefaultRewarded"});
    Game().Tap("Close");
    Game().Seconds(0.5);
    ASSERT_EQ(watched, false);
    EXPECT_EQ(VideoMemorySamples(),
              (std::vector<std::string>{"RewardedVideoStarted SkipMission", "RewardedVideoClicked SkipMission",
                                        "RewardedVideoDisplayed SkipMission"}));
}

TEST_F(Ads, TheNetworkIsToldThePlayersSegmentWithTheDevicesMemory) {
    Open(R"({"localNetwork": true})");
    const sdk::AdSegment& segment = LocalAdNetwork::Shared().Segment();
    EXPECT_EQ(segment.name, "nonPayer");
    const analytics::IDeviceAnalyticsInfo& device = analytics::PerformanceAnalytics::DeviceAnalyticsInfo();
    // The entry is dereferenced on the next line, so its absence has to stop the test here.
    ASSERT_TRUE(segment.custom.Find("deviceTotalMemory"));
    EXPECT_EQ(*segment.custom.Find("deviceTotalMemory"), std::to_string(device.GetTotalMemory()));
    EXPECT_GT(device.GetTotalMemory(), 0);
    // Only its presence is checked, since free memory can change between the network's reading and
    // one made here.
    EXPECT_TRUE(segment.custom.Find("deviceAvailableMemory"));
}

TEST_F(Ads, EachReportOfTheNetworkIsLoggedOnceAsItsAdsEvent) {
    Open(R"({"localNetwork": true})");
    ScriptedAds network;
    // Followed twice, heard once.
    analytics::AdsMediationAnalytics::SetupMediationEvents(network);
    analytics::AdsMediationAnalytics::SetupMediationEvents(network);
    using Kind = sdk::AdEvent::Kind;
    using Format = sdk::AdFormat;
    // Opening the app may already have logged events, so only those from this index on are
    // compared.
    const auto before = analytics::LoggedEvents().size();
    const std::vector<sdk::AdEvent> reports = {
        {.kind = Kind::ImpressionData,
         .adUnit = "rewarded_video_v2",
         .network = "net",
         .instanceName = "unit-7",
         .placement = "SkipMission",
         .country = "FR"},
        {.kind = Kind::Opened},
        {.kind = Kind::Clicked, .placement = "SkipMission", .rewardName = "Gems", .rewardAmount = 5},
        {.kind = Kind::Rewarded, .placement = "SkipMission", .rewardName = "Gems", .rewardAmount = 5},
        {.kind = Kind::ShowFailed, .error = "no fill"},
        {.kind = Kind::Closed},
        {.kind = Kind::Opened, .format = Format::Interstitial},
        {.kind = Kind::LoadFailed, .format = Format::Interstitial, .error = "timeout"},
        {.kind = Kind::ShowFailed, .format = Format::Interstitial, .error = "busy"},
        {.kind = Kind::ShowSucceeded, .format = Format::Interstitial},
        {.kind = Kind::Clicked, .format = Format::Interstitial},
        {.kind = Kind::Closed, .format = Format::Interstitial},
        // Neither format reports these: a rewarded video reports only that it failed to show.
        {.kind = Kind::LoadFailed, .error = "timeout"},
        {.kind = Kind::ShowSucceeded},
        {.kind = Kind::Rewarded, .format = Format::Interstitial},
    };
    for (const sdk::AdEvent& report : reports) network.Events(report);
    std::vector<std::string> logged;
    const std::vector<JsonValue> events = analytics::LoggedEvents();
    for (std::size_t index = before; index < events.size(); ++index) {
        const JsonValue& parameters = events[index]["parameters"];
        std::string line = events[index]["event"].AsString() + " " + parameters["type"].AsString();
        // Keys are added in this fixed order and absent ones add nothing, so an exact line also
        // proves which parameters were left out. The fourth report, for instance, becomes
        // "ads:view-reward rewardedVideo SkipMission Gems 5".
        for (const char* key :
             {"provider", "provider_placement_id", "placement", "country", "rewardName", "rewardAmount", "error"}) {
            if (parameters.Contains(key)) line += std::string(" ") + parameters[key].AsString();
        }
        logged.push_back(line);
    }
    // Fifteen reports give twelve lines, as the last three are not logged. Event names do not
    // follow the report kinds word for word: ImpressionData becomes view-start, Opened becomes
    // impression, and a shown interstitial becomes view-reward. Interstitial clicks and shows
    // without placement or reward are written as "none none 0".
    EXPECT_EQ(logged, (std::vector<std::string>{
                          "ads:view-start rewardedVideoV2 net unit-7 SkipMission FR",
                          "ads:impression rewardedVideo",
                          "ads:view-click rewardedVideo SkipMission Gems 5",
                          "ads:view-reward rewardedVideo SkipMission Gems 5",
                          "ads:display-failed rewardedVideo no fill",
                          "ads:view-close rewardedVideo",
                          "ads:impression interstitial",
                          "ads:display-failed interstitial timeout",
                          "ads:display-failed interstitial busy",
                          "ads:view-reward interstitial none none 0",
                          "ads:view-click interstitial none none 0",
                          "ads:view-close interstitial",
                      }));
    // The scripted network is a local that ends with this test, so the analytics are set to follow
    // the shared local network again.
    analytics::AdsMediationAnalytics::SetupMediationEvents(LocalAdNetwork::Shared());
}

TEST_F(Ads, OnlyAnEarnedRewardAnswersTrueAndNothingToShowAnswersNothing) {
    Open(R"({"localNetwork": true, "outcome": "failed"})");
    EXPECT_EQ(Watch(), false) << "a video that fails to show";
    EXPECT_EQ(analytics::LoggedEvents("ads:display-failed").size(), 1u);
    EXPECT_EQ(VideoMemorySamples(), (std::vector<std::string>{"RewardedVideoStarted FreeDiamondsHome",
                                                              "RewardedVideoNotDisplayed FreeDiamondsHome"}));

    // With the local network switched off, the show calls below go to the installed network.
    Settings::Override("ads", R"({"localNetwork": false})");
    auto scripted = std::make_unique<ScriptedAds>();
    // The reference is taken before the pointer is moved away. The object keeps its address under
    // its new owner, so the test can go on changing its answers.
    ScriptedAds& network = *scripted;
    sdk::Install<sdk::Ads>(std::move(scripted));
    EXPECT_EQ(Watch(), true);
    network.result = sdk::AdResult::Skipped;
    EXPECT_EQ(Watch(), false);

    network.ready = false;
    EXPECT_FALSE(App::Ads().HasAvailableIncentivized());
    // Empty differs from false here: false means a video was tried and earned nothing, empty means
    // the caller hears nothing.
    EXPECT_EQ(Watch(), std::nullopt) << "nothing ready: no callback at all";
}

TEST_F(Ads, AResultThatComesWhilePausedWaitsForTheResume) {
    Open(R"({"localNetwork": false})");
    auto scripted = std::make_unique<ScriptedAds>();
    ScriptedAds& network = *scripted;
    sdk::Install<sdk::Ads>(std::move(scripted));
    // Without a result the network keeps the callback, so the test decides when the video ends.
    network.result.reset();

    std::optional<bool> watched;
    App::Ads().ShowIncentivizedVideo(VideoLocation::FreeEnergyPopup, [&](bool completed) { watched = completed; });
    // This call must stop before it reaches the network, or its callback would replace the pending
    // one of the first video.
    EXPECT_EQ(Watch(), std::nullopt) << "a second video while one runs";
    AdsMediationWrapper::Instance()->Pause(true);
    network.pending(sdk::AdResult::Completed);
    EXPECT_FALSE(watched.has_value());
    AdsMediationWrapper::Instance()->Pause(false);
    // No game time passes after the resume, so the held result has to be delivered within
    // Pause(false) itself.
    EXPECT_EQ(watched, true);
}

// The menus' music fades out under a video, whatever its end, and comes back after it.
TEST_F(Ads, TheMenusMusicMakesWayForAVideoAndComesBackAfterIt) {
    Open(R"({"localNetwork": false})");
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(2.5);
    // Proves the music is audible first. Otherwise the silence expected during the video could
    // come from music that was not playing at all.
    ASSERT_GT(MusicVolume(), 0.1F);
    auto scripted = std::make_unique<ScriptedAds>();
    ScriptedAds& network = *scripted;
    sdk::Install<sdk::Ads>(std::move(scripted));

    for (const sdk::AdResult result : {sdk::AdResult::Completed, sdk::AdResult::Skipped, sdk::AdResult::Failed}) {
        // An empty result keeps the video open long enough for the fade to be measured.
        network.result.reset();
        std::optional<bool> watched;
        App::Ads().ShowIncentivizedVideo(VideoLocation::FreeDiamondsHome, [&](bool completed) { watched = completed; });
        Game().Seconds(2.5);
        EXPECT_LT(MusicVolume(), 0.01F) << "during the video";
        network.pending(result);
        Game().Seconds(2.5);
        // The value depends on how the video ended, so only the arrival of an answer is checked.
        EXPECT_TRUE(watched.has_value());
        EXPECT_GT(MusicVolume(), 0.1F) << "after the video";
    }
}

TEST_F(Ads, TheServerCountsEachWatchAndEndsTheVideosAtItsLimit) {
    Open(R"({"localNetwork": true})", R"({"dailyLimit": 2, "lifeTimeLimit": 3})");
    RewardedVideoLimiter& limiter = App::RewardedVideoLimiter();
    EXPECT_FALSE(limiter.HasReachedLifeTimeLimit());

    limiter.WatchedFreeDiamondRewarded();
    EXPECT_FALSE(limiter.CanWatch()) << "until the server has answered";
    ASSERT_TRUE(Game().RunUntil([&] { return limiter.CanWatch(); }));
    limiter.WatchedDoubleSoftReward();
    // A fixed wait, because CanWatch is also false while the server's answer is outstanding.
    // Waiting for false would end at once and prove nothing about the limit.
    Game().Seconds(1);
    EXPECT_FALSE(limiter.CanWatch()) << "two a day";
    EXPECT_FALSE(limiter.HasReachedLifeTimeLimit());

    const JsonValue state = ServerAds();
    EXPECT_EQ(state["today"].AsInt(), 2);
    EXPECT_EQ(state["byAction"]["watchedFreeDiamondVideo"].AsInt(), 1);
    EXPECT_EQ(state["byAction"]["watchedDoubleSoftRewardVideo"].AsInt(), 1);

    // Moving the server's clock on by a day starts a new daily count, while the lifetime count
    // stays at 2.
    Game().Server().WithWorld([](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(1); });
    Relaunch();
    Connect();
    // The limiter is asked for anew from here on, since the earlier reference was taken before the
    // relaunch.
    ASSERT_TRUE(Game().RunUntil([] { return App::RewardedVideoLimiter().CanWatch(); })) << "a new day";
    App::RewardedVideoLimiter().WatchedDefaultEnergy();
    ASSERT_TRUE(Game().RunUntil([] { return App::RewardedVideoLimiter().HasReachedLifeTimeLimit(); }));
    // This is the first video of the new day, so the daily limit of 2 is not reached. The refusal
    // comes from the lifetime limit, 2 + 1 = 3.
    EXPECT_FALSE(App::RewardedVideoLimiter().CanWatch());
    const auto checks = analytics::LoggedEvents("RewardedVideoCanWatch");
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks[0]["parameters"]["canWatch"].AsString(), "True");
}

TEST_F(Ads, AVideoThatEndsWhileTheConnectionIsDownCountsOnceTheServerIsBack) {
    Open(R"({"localNetwork": true})", R"({"dailyLimit": 2, "lifeTimeLimit": 10})");
    RewardedVideoLimiter& limiter = App::RewardedVideoLimiter();
    // The first video ends while the connection is down, the second once it is back: the second is the last of the day.
    App::MetagameConnection().Disconnect();
    ASSERT_TRUE(Game().RunUntil([&] { return !limiter.CanWatch(); }));
    // Reported without a connection, the watch has to be kept on the client until the next Connect
    // delivers it.
    limiter.WatchedFreeDiamondRewarded();
    EXPECT_EQ(ServerAds()["today"].AsInt(), 0) << "while the server cannot be told";

    Connect();
    ASSERT_TRUE(Game().RunUntil([&] { return limiter.CanWatch(); }));
    EXPECT_EQ(ServerAds()["today"].AsInt(), 1);
    EXPECT_EQ(ServerAds()["byAction"]["watchedFreeDiamondVideo"].AsInt(), 1);
    limiter.WatchedDoubleSoftReward();
    Game().Seconds(1);
    EXPECT_FALSE(limiter.CanWatch()) << "two a day";
    EXPECT_EQ(ServerAds()["today"].AsInt(), 2);

    // Told once: a later reconnection reports nothing again.
    App::MetagameConnection().Disconnect();
    Connect();
    Game().Seconds(1);
    // A repeated report of either watch would raise the count above 2.
    EXPECT_EQ(ServerAds()["today"].AsInt(), 2);
}

}  // namespace
}  // namespace karvex::ads
