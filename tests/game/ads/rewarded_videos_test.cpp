#include "backend/backend.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/finish_level_reward_video_interactor.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/app/app.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::ads {
namespace {

/// Past the ninth mission of the first city, so that the menus offer videos, with the local network on.
constexpr Progress Seasoned{.primaryMissions = 10};

class RewardedVideos : public GameTest {
protected:
    void Open(Progress progress = Seasoned) {
        Boot(progress, {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 2})"); }});
        ASSERT_TRUE(Game().RunUntil([] { return App::RewardedVideoLimiter().CanWatch(); }));
    }

    /// The menus may offer the video bonus on the way in, as the server's chance has it: it is turned down. A menu's
    /// dialog may open over it or under it, as the server's answers come: whichever is on top is closed first.
    void EnterMenus(menus::MenusScreen screen) {
        GotoMenus(screen);
        Game().Seconds(1);
        if (!Game().Find("ConfirmPopup")) return;
        if (Game().Find("DialogPopup")) CloseIfOnTop("DialogPopup/Ok");
        Game().Tap("ConfirmPopup/No");
    }

    void CloseIfOnTop(std::string_view button) {
        try {
            Game().Tap(button);
            Game().Seconds(0.5);
        } catch (const drive::DriveError&) {
            // Under the video bonus's question: the test closes it later, as it would have without the question.
        }
    }

    /// Lets the placeholder run to its end and closes it.
    void WatchToTheEnd() {
        Game().Wait("Countdown");
        Game().Seconds(2.2);
        Game().ExpectText("Reward earned");
        Game().Tap("Close");
        Game().Seconds(0.5);
    }

    int ServerWatches(const char* action) {
        int count = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            count = world.players.begin()->second.features["ads"]["byAction"][action].AsInt();
        });
        return count;
    }
};

TEST_F(RewardedVideos, TheHomeButtonGrantsOneDiamondForAWatchedVideo) {
    Open();
    EnterMenus(menus::MenusScreen::Home);
    Game().Wait("FreeDiamonds");
    Game().ExpectText("Free diamond");
    // The offer's line in its colour, written with the colour's value quoted as the game's texts write it.
    const Ref<Label> caption = Game().Find("FreeDiamonds/Label")->GetComponent<Label>();
    EXPECT_TRUE(caption->Text().starts_with("<color=\"#22A0C8\">")) << caption->Text();
    Game().Screenshot("/tmp/liveops_free_diamonds.png");
    const int diamonds = App::User().HardCurrency();

    Game().Tap("FreeDiamonds");
    Game().ExpectGone("FreeDiamonds", 1);
    Game().Wait("Countdown");
    Game().Tap("Close");
    Game().Seconds(0.5);
    EXPECT_EQ(App::User().HardCurrency(), diamonds) << "closed early, the video pays nothing";
    Game().Wait("FreeDiamonds");

    Game().Tap("FreeDiamonds");
    WatchToTheEnd();
    EXPECT_EQ(App::User().HardCurrency(), diamonds + 1);
    ASSERT_TRUE(Game().RunUntil([&] { return ServerWatches("watchedFreeDiamondVideo") == 1; }));
    Game().Wait("GetIt");
    Game().ExpectText("Thanks for watching");
    Game().Screenshot("/tmp/liveops_free_diamonds_reward.png");
}

TEST_F(RewardedVideos, TheButtonShowsOnlyOnHomeAndOnlyWhileAVideoIsReady) {
    Open();
    EnterMenus(menus::MenusScreen::Upgrades);
    EXPECT_FALSE(Game().Find("FreeDiamonds"));
    EnterMenus(menus::MenusScreen::Home);
    Game().Wait("FreeDiamonds");
    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("ads", JsonValue::Parse(R"({"dailyLimit": 0})")); });
    App::MetagameConnection().Disconnect();
    Game().ExpectGone("FreeDiamonds", 5);
}

TEST_F(RewardedVideos, TheMissionsPanelOffersADiamondForAVideoBesideTheMapOnceTheMenusOfferVideos) {
    // The first spec op opens the menus' videos.
    Open({.primaryMissions = 5, .specOpsMissions = 1});
    menus::SkipMenuTutorials();
    GotoMenus(menus::MenusScreen::Missions);
    // The video bonus's question and the silencer's reminder may come first, in either order.
    for (int round = 0; round < 6; ++round) {
        Game().Seconds(0.5);
        const auto shown = [this](const char* button) {
            const Ref<SceneObject> found = Game().Find(button);
            return found && found->ActiveInHierarchy();
        };
        if (shown("ButtonDialogPopup/Cancel")) CloseIfOnTop("ButtonDialogPopup/Cancel");
        if (shown("ConfirmPopup/No")) CloseIfOnTop("ConfirmPopup/No");
        if (shown("DialogPopup/Ok")) CloseIfOnTop("DialogPopup/Ok");
    }
    Game().Wait("WatchVideo/Button");
    Game().ExpectText("Free diamond");
    const int diamonds = App::User().HardCurrency();
    Game().Tap("WatchVideo/Button");
    WatchToTheEnd();
    EXPECT_EQ(App::User().HardCurrency(), diamonds + 1);
    ASSERT_TRUE(Game().RunUntil([&] { return ServerWatches("watchedFreeDiamondVideo") == 1; }));
    EXPECT_EQ(analytics::LoggedEvents("ads:view-opportunity").back()["parameters"]["placement"].AsString(),
              "FreeDiamondsMap");
    Game().Wait("GetIt");
}

TEST_F(RewardedVideos, AMissionSkippedByVideoIsWonWithItsReward) {
    Open({.region = 1, .primaryMissions = 2});
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue ads = world.Content("backend/ads.json");
        JsonValue skip = ads["skipMission"];
        skip.Set("primary", JsonValue(skip["primary"]).Set("ProbabilityArray", JsonValue::Array({1.0})));
        world.backendConfig.Set("ads", ads.Set("skipMission", skip));
    });
    EnterMenus(menus::MenusScreen::Missions);
    campaign::LevelData& level = *App::User().Regions()[1].NormalLevels().Top();
    ASSERT_FALSE(level.IsCompleted());
    App::User().Regions().SetSelectedLevel(&level);
    // The menus' dialogs (a feature's first presentation, say) may come a moment after the screen does: close each.
    for (int step = 0; step < 8; ++step) {
        Game().Seconds(0.5);
        if (Game().Find("DialogPopup")) Game().Tap("DialogPopup/Ok");
    }
    Game().Wait("SkipMission");
    Game().ExpectText("Go");
    Game().Screenshot("/tmp/liveops_skip_mission.png");
    // As a failed run leaves it: its headshots earned nothing, and the skip plays no run of its own.
    level.SetRecentHeadshots(3);
    const std::int64_t gold = App::User().SoftCurrency();
    const std::int64_t reward = level.MissionReward().softCurrency;
    ASSERT_GT(reward, 0);
    // The mission's experience may raise the player's level, whose own coins come on top.
    std::int64_t levelUpCoins = 0;
    App::User().XPLevelChanged.Subscribe(&level, [&levelUpCoins](int, int, const economy::RewardInfo& rewards) {
        levelUpCoins += rewards.softCurrency;
    });

    Game().Tap("SkipMission");
    WatchToTheEnd();
    Game().Wait("GetIt");
    Game().Tap("GetIt");
    ASSERT_TRUE(Game().RunUntil([&] { return level.IsCompleted(); }, 5));
    EXPECT_EQ(App::User().SoftCurrency(), gold + reward + levelUpCoins)
        << "the mission's reward, as the popup showed it";
    App::User().XPLevelChanged.UnsubscribeAll(&level);
    EXPECT_TRUE(campaign::Missions::HasSkippedMission(level.UniqueId()));
    EXPECT_EQ(analytics::LoggedEvents("ads:view-attempt").back()["parameters"]["placement"].AsString(), "SkipMission");
}

// The game server offers the primary skip after `introduceAfter` completed missions with these chances.
void SetPrimarySkipChances(drive::Driver& game, int introduceAfter, const std::vector<double>& chances) {
    game.Server().WithWorld([&](backend::World& world) {
        JsonValue ads = world.Content("backend/ads.json");
        JsonValue skip = ads["skipMission"];
        JsonValue array = JsonValue::Array();
        for (const double chance : chances) array.Append(chance);
        skip.Set("primary", JsonValue(skip["primary"])
                                .Set("ProbabilityArray", array)
                                .Set("IntroduceFeatureAfterMission", JsonValue(introduceAfter)));
        world.backendConfig.Set("ads", ads.Set("skipMission", skip));
    });
}

TEST_F(RewardedVideos, TheSkipButtonIsDrawnOncePerMissionCountWalkingTheChancesFromTheFirstOfferedCount) {
    Open({.region = 1, .primaryMissions = 2});
    const int count = App::User().NumberOfCompletedPrimaryMissions();
    const std::string decision = "SkipPrimaryMission" + std::to_string(count);
    const std::string previous = "SkipPrimaryMission" + std::to_string(count - 1);
    // Offered from the count two below this one: this count reads the third chance, the only one that never shows.
    // There are more chances than counts, so that a walk from count 0 would read another one.
    std::vector<double> chances(static_cast<std::size_t>(count) + 1, 1.0);
    chances[2] = 0;
    SetPrimarySkipChances(Game(), count - 3, chances);
    Preferences::SetInt(previous, 1);
    EnterMenus(menus::MenusScreen::Missions);
    App::User().Regions().SetSelectedLevel(App::User().Regions()[1].NormalLevels().Top());
    for (int step = 0; step < 8; ++step) {
        Game().Seconds(0.5);
        if (Game().Find("DialogPopup")) Game().Tap("DialogPopup/Ok");
    }
    const auto shows = [this] {
        const Ref<SceneObject> button = Game().Find("SkipMission");
        return button && button->ActiveInHierarchy();
    };
    ASSERT_TRUE(Game().RunUntil([&] { return Preferences::HasKey(decision); }, 5));
    EXPECT_EQ(Preferences::GetInt(decision, -1), 0);
    EXPECT_FALSE(Preferences::HasKey(previous)) << "the decision of the count before goes";
    EXPECT_FALSE(shows());

    // Drawn once: the stored answer stands when the server's chances change. The start button's hint, which comes
    // after a few idle seconds, would hide the skip button by itself: it goes.
    campaign::Missions& panel = *FindObjectOfType<campaign::Missions>();
    const auto dropHint = [this] {
        if (const Ref<SceneObject> hint = Game().Find("StartMission/Hint/Marker")) hint->SetActive(false);
    };
    dropHint();
    SetPrimarySkipChances(Game(), count - 3, std::vector<double>(chances.size(), 1.0));
    panel.RequestSkipMissionConfig();
    Game().Seconds(1);
    dropHint();
    panel.UpdateSkipMissionVideoButton();
    EXPECT_FALSE(shows());
    EXPECT_EQ(Preferences::GetInt(decision, -1), 0);

    // Without a stored answer the count draws again, from the new chances.
    Preferences::DeleteKey(decision);
    dropHint();
    panel.UpdateSkipMissionVideoButton();
    EXPECT_TRUE(shows());
    EXPECT_EQ(Preferences::GetInt(decision, -1), 1);
}

TEST_F(RewardedVideos, TheFinishLevelVideoPaysTheMissionsCoinsAgain) {
    Open();
    campaign::LevelData& level = *App::User().Regions()[0].NormalLevels().Top();
    App::SetCurrentLevel(&level);
    FinishLevelRewardVideoInteractor& video = App::FinishLevelRewardVideoInteractor();
    video.OnStartedMission();
    EXPECT_FALSE(video.ShouldPresent()) << "two missions between offers";
    video.OnStartedMission();
    Game().Seconds(0.5);
    video.OnMissionWin();
    ASSERT_TRUE(video.ShouldPresent());

    const std::int64_t gold = App::User().SoftCurrency();
    std::optional<bool> paid;
    video.OnWatchVideoPressed([&](bool coins) { paid = coins; });
    WatchToTheEnd();
    ASSERT_EQ(paid, true);
    EXPECT_EQ(App::User().SoftCurrency(), gold + level.RecentTotalSoftCurrencyReward());
    ASSERT_TRUE(Game().RunUntil([&] { return ServerWatches("watchedDoubleSoftRewardVideo") == 1; }));
}

}  // namespace
}  // namespace karvex::ads
