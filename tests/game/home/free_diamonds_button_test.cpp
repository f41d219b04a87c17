#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/commerce.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/label.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/profile.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::home {
namespace {

using app::App;
using menus::MenusScreen;

/// A network whose video reports its end twice.
class TwiceCompletedAds : public sdk::Ads {
public:
    bool IsReady(sdk::AdFormat) const override { return true; }
    void Show(sdk::AdFormat, std::string_view, std::function<void(sdk::AdResult)> onClosed) override {
        onClosed(sdk::AdResult::Completed);
        onClosed(sdk::AdResult::Completed);
    }
};

/// A network that holds on to its video's end until the test reports it.
class HeldAds : public sdk::Ads {
public:
    bool IsReady(sdk::AdFormat) const override { return true; }
    void Show(sdk::AdFormat, std::string_view, std::function<void(sdk::AdResult)> onClosed) override {
        closed = std::move(onClosed);
    }

    std::function<void(sdk::AdResult)> closed;
};

/// The top bar's diamond for a rewarded video, on the real game with the local ad network and the stand-in.
class FreeDiamondsButton : public menus::MenusTest {
protected:
    static constexpr std::string_view ButtonPath = "Right/FreeDiamonds";

    /// Into the menus with a video of one second ready; `skipMissionVideos` is what the server says of the
    /// skip-mission video, which picks the confirmation.
    void OpenHome(Progress progress, bool skipMissionVideos = true) {
        Boot(progress, {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 1})"); }});
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue ads = world.Content("backend/ads.json");
            JsonValue skip = ads["skipMission"];
            for (const char* block : {"primary", "repetition"}) {
                JsonValue entry = skip[block];
                entry.Set("Enabled", skipMissionVideos);
                skip.Set(block, entry);
            }
            ads.Set("skipMission", skip);
            world.backendConfig.Set("ads", ads);
        });
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        // The menus' entry sequence may offer a video of its own for diamonds; the player declines it.
        for (int popups = 0; popups < 3; ++popups) {
            ASSERT_TRUE(Game().RunUntil(
                [&] { return Shown("ConfirmPopup") || !menus::TutorialPopups::Instance()->IsShowingPopup(); }, 30));
            if (!Shown("ConfirmPopup")) break;
            Back();
        }
        ASSERT_TRUE(Game().RunUntil(
            [] { return App::Ads().HasAvailableIncentivized() && App::RewardedVideoLimiter().CanWatch(); }, 20));
        Game().Seconds(1);
    }

    bool Shown(std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }
    bool ButtonShown() { return Shown(ButtonPath); }

    /// The free-diamond watches that the stand-in has counted.
    int ServerWatches() {
        int watches = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players)
                watches += player.features["ads"]["byAction"]["watchedFreeDiamondVideo"].AsInt();
        });
        return watches;
    }

    /// Taps the button and lets the video run to its end and close.
    void WatchOneVideo() {
        Shot("free_diamonds_before_watch.png");
        Game().Tap(ButtonPath);
        Game().Seconds(0.3);
        EXPECT_FALSE(ButtonShown()) << "hidden while its video plays";
        Game().WaitForText("Reward earned", 10);
        Game().Tap("Close");
        Game().Seconds(1.5);
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }
};

TEST_F(FreeDiamondsButton, OnlyTheHomeScreenOffersItOnceTheNinthMissionIsWon) {
    OpenHome({.primaryMissions = 9});
    ASSERT_TRUE(App::ShowVideoBonusOnMenu());
    EXPECT_TRUE(ButtonShown());
    const Ref<Label> label = Game().Find(std::string(ButtonPath) + "/Label")->GetComponent<Label>();
    EXPECT_EQ(label->Text(), "<color=\"#22A0C8\">Free diamond</color> Watch a video");
    Shot("free_diamonds_button.png");

    Open(MenusScreen::ArsenalCategories);
    Shot("free_diamonds_arsenal.png");
    EXPECT_FALSE(ButtonShown()) << "another screen hides it, a video ready or not";
    Back();
    EXPECT_TRUE(ButtonShown());
}

TEST_F(FreeDiamondsButton, AWatchedVideoPaysOneDiamondAndTellsTheServerOnce) {
    OpenHome({.primaryMissions = 9});
    const int before = App::User().HardCurrency();
    WatchOneVideo();
    EXPECT_EQ(App::User().HardCurrency(), before + 1);
    ASSERT_TRUE(Game().RunUntil([&] { return ServerWatches() == 1; }, 10));
    // Told with the balance from before the diamond.
    std::vector<JsonValue> variations;
    for (const JsonValue& event : analytics::LoggedEvents("HardCurrencyVar")) {
        if (event["parameters"]["Kind"].AsString() == "VideoWatched") variations.push_back(event);
    }
    ASSERT_EQ(variations.size(), 1u);
    EXPECT_EQ(variations[0]["parameters"]["Delta"].AsString(), "1");
    EXPECT_EQ(variations[0]["parameters"]["BalanceAfter"].AsString(), std::to_string(before));
    // The server lets the skip-mission video show, so the rewards sequence tells of the diamond.
    Shot("free_diamonds_collected.png");
    Game().Seconds(3);
    EXPECT_EQ(ServerWatches(), 1);
    EXPECT_EQ(App::User().HardCurrency(), before + 1);
}

TEST_F(FreeDiamondsButton, WithoutTheSkipMissionVideoTheGiftPopupConfirmsIt) {
    OpenHome({.primaryMissions = 9}, false);
    WatchOneVideo();
    Game().Wait("GiftConfirmationPopup", 10);
    Game().WaitForText("Thanks for watching", 5);
    Shot("free_diamonds_gift.png");
}

TEST_F(FreeDiamondsButton, AVideoThatReportsItsEndTwicePaysOnce) {
    OpenHome({.primaryMissions = 9});
    Settings::Override("ads", R"({"localNetwork": false})");
    sdk::Install<sdk::Ads>(std::make_unique<TwiceCompletedAds>());
    ASSERT_TRUE(Game().RunUntil([&] { return ButtonShown(); }, 10));
    const int before = App::User().HardCurrency();
    Game().Tap(ButtonPath);
    Game().Seconds(1.5);
    EXPECT_EQ(App::User().HardCurrency(), before + 1);
    ASSERT_TRUE(Game().RunUntil([&] { return ServerWatches() == 1; }, 10));
    Game().Seconds(2);
    EXPECT_EQ(ServerWatches(), 1);
}

// The player who watched to the end is paid, even when the button went away while the video played.
TEST_F(FreeDiamondsButton, AVideoThatEndsAfterItsButtonIsGoneStillPaysTheDiamond) {
    OpenHome({.primaryMissions = 9});
    Settings::Override("ads", R"({"localNetwork": false})");
    auto network = std::make_unique<HeldAds>();
    HeldAds& ads = *network;
    sdk::Install<sdk::Ads>(std::move(network));
    ASSERT_TRUE(Game().RunUntil([&] { return ButtonShown(); }, 10));
    const int before = App::User().HardCurrency();
    const Ref<SceneObject> button = Game().Find(ButtonPath);
    Game().Tap(ButtonPath);
    Game().Seconds(0.3);
    ASSERT_TRUE(ads.closed);
    Destroy(*button);
    Game().Seconds(0.1);
    ASSERT_FALSE(button);

    ads.closed(sdk::AdResult::Completed);
    Game().Seconds(1);
    EXPECT_EQ(App::User().HardCurrency(), before + 1);
    ASSERT_TRUE(Game().RunUntil([&] { return ServerWatches() == 1; }, 10));
}

}  // namespace
}  // namespace karvex::home
