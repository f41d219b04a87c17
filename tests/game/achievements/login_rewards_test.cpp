#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "backend/backend.h"
#include "base/files.h"
#include "base/strings.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/achievements/loginrewards/login_rewards_controller.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/achievements/loginrewards/login_rewards_popup_view_controller.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/achievements/loginrewards/login_rewards_views.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles_fixture.h"
#include "game/bundles/views/download_util.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/views/pack_store_views.h"
#include "game/weapons/model/weapon_data.h"
#include "support/base/zone_for_test.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::achievements {
namespace {

using app::App;

class LoginRewardsTest : public GameTest {
protected:
    static LoginRewardsService& Service() { return App::ServicesProvider().GetLoginRewardsService(); }
    // Dereferences the current instance, so it may be used only once the popup has been created,
    // which WaitForPopup makes sure of.
    static LoginRewardsPopupViewController& Popup() { return *LoginRewardsPopupViewController::Instance(); }

    /// The embedded stand-in leaves login rewards off; this is the first launch with them on.
    void BootWithLoginRewards() {
        // The first boot runs with the switch off. A player who already exists then meets login
        // rewards at the relaunch, when the changed configuration is served.
        Boot(Veteran);
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("loginRewards", JsonValue::Object({{"enabled", true}}));
        });
        Relaunch();
    }

    /// Turns login rewards on in the stand-in and sets one field of the track of that type, served at the next launch.
    void ServeTrackWith(const std::string& type, const std::string& field, JsonValue value) {
        Game().Server().WithWorld([&](backend::World& world) {
            world.backendConfig.Set("loginRewards", JsonValue::Object({{"enabled", true}}));
            // The loop works on its own track variable, so the edited track goes into a new array,
            // which then replaces the old one before the content is set back as a whole. A type
            // that no track has leaves the tracks as they were.
            JsonValue content = world.Content("backend/login_rewards.json");
            JsonValue tracks = JsonValue::Array();
            for (JsonValue track : content["tracks"].Items()) {
                if (track["type"].AsString() == type) track.Set(field, value);
                tracks.Append(track);
            }
            content.Set("tracks", tracks);
            world.SetContent("backend/login_rewards.json", content);
        });
    }

    void WaitForPopup() {
        ASSERT_TRUE(Game().RunUntil([] { return LoginRewardsPopupViewController::IsShowing(); }, 10));
        Game().Wait("LoginRewardsPopupView/Buttons/Collect");
    }

    void NextDay() {
        Game().Server().WithWorld(
            [](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(1); });
    }

    /// Taps through the collect-rewards popup.
    void CloseCollectRewards() {
        // The popup gets four rounds with one tap at most in each, after a pause for the next
        // button to come up. A round that finds neither button in view does nothing, so the helper
        // may run on after the popup has closed.
        for (int i = 0; i < 4; ++i) {
            Game().Seconds(1.5);
            for (const char* button : {"CollectRewardsPopup/Continue", "CollectRewardsPopup/GetIt"}) {
                if (const Ref<SceneObject> found = Game().Find(button); found && found->ActiveInHierarchy()) {
                    Game().Tap(button);
                    break;
                }
            }
        }
    }

    // Days are counted from 0 here, while the popup's texts count from 1: index 0 is day 1 on the
    // screen. The type must name a track of the latest answer.
    static LoginRewardsStatus DayStatus(const std::string& type, int day) {
        return Popup().Controller().GetLoginRewardByType(type)->rewards[day].GetStatus();
    }
};

TEST(LoginRewardsModel, StatusesAboveThreeReadAsInvalidAndDaysWithoutAnIdAreNeverSent) {
    Track day;
    for (const auto& [raw, status] :
         std::vector<std::pair<int, LoginRewardsStatus>>{{0, LoginRewardsStatus::ToDue},
                                                         {1, LoginRewardsStatus::CheckedIn},
                                                         {3, LoginRewardsStatus::Claimed},
                                                         {4, LoginRewardsStatus::Invalid},
                                                         {7, LoginRewardsStatus::Invalid},
                                                         {255, LoginRewardsStatus::Invalid}}) {
        // The status is kept as a byte, so values up to 255 must read as something. 3 is the last
        // one with a meaning; 4 and above become Invalid instead of an enum value without a name.
        day.status = static_cast<std::uint8_t>(raw);
        EXPECT_EQ(day.GetStatus(), status) << raw;
    }
    // The answer leaves out the level requirement and the end date and adds a field that the class
    // does not have. The first reads as absent, the second as 0, and the extra field is ignored
    // instead of failing the whole answer.
    const auto answer = net::JsonObjectInterfaceAdapter::ToClass<LoginRewards>(JsonValue::Parse(
        R"({"code": "KVX-200", "playerTracks": [{"id": "a", "type": "daily", "rewards": [{"status": 1}], "unknown": 5}]})"));
    EXPECT_FALSE(answer.minimumLevelRequirement) << "the home card is open";
    ASSERT_EQ(answer.playerTracks.size(), 1u);
    EXPECT_EQ(answer.playerTracks[0].endDate, 0);
    EXPECT_TRUE((LevelRequirement{2, 0}).IsLocking());
    EXPECT_FALSE((LevelRequirement{0, 0}).IsLocking());
}

TEST_F(LoginRewardsTest, TheCollectedDaysLabelIsItsFirstKindOfRewardAndOfCurrenciesTheMapsFirstEntry) {
    CreateApp({.offline = true});
    struct Case {
        economy::Reward reward;
        std::string label;
        std::int64_t amount;
    };
    economy::Reward gold;
    gold.gold = 1000;
    gold.gems = 5;
    economy::Reward currencies;
    // The log takes the map's first entry even though it gives 0, while the day card passes over
    // it and shows the 5 tickets. With gold and gems in one reward the gold alone is logged, and a
    // reward with nothing in it counts as an amount of 1.
    currencies.currencies = {{"shards", 0}, {"tickets", 5}};
    economy::Reward nothing;  // an empty label goes as "none"
    for (const Case& c : {Case{gold, "Soft Currency", 1000}, Case{currencies, "shards", 0}, Case{nothing, "none", 1}}) {
        LoginRewardsAnalytics::LogLoginRewards("daily", c.reward, 2);
        const std::vector<JsonValue> logged = analytics::LoggedEvents("LoginRewardsDaily");
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back()["parameters"]["Reward"].AsString(), c.label);
        EXPECT_EQ(logged.back()["parameters"]["Amount"].AsString(), std::to_string(c.amount)) << c.label;
    }
}

TEST_F(LoginRewardsTest, TheFirstLaunchOpensThePopupOnDayOneAndCollectingAddsItsGoldOnce) {
    BootWithLoginRewards();
    WaitForPopup();
    EXPECT_EQ(Popup().SelectedLoginRewards(), "daily");
    EXPECT_FALSE(Popup().CloseButtonEnabled()) << "not while a day waits";
    EXPECT_FALSE(Game().Find("LoginRewardsPopupView/Close")) << "hidden";
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/login_day1.png");
    EXPECT_EQ(DayStatus("daily", 0), LoginRewardsStatus::CheckedIn);
    EXPECT_EQ(DayStatus("daily", 1), LoginRewardsStatus::ToDue);
    EXPECT_EQ(DayStatus("diamonds", 0), LoginRewardsStatus::ToDue) << "a locked track opens no day";
    Game().ExpectText("Daily rewards");
    Game().ExpectText("Day 7");
    // The tracks' buttons share the size of the title that had to shrink most.
    const auto& buttons = FindObjectOfType<LoginRewardsPopupView>()->Buttons();
    ASSERT_EQ(buttons.size(), 2u);
    // The fitted size is what a title needs by itself, the font size what it is drawn with. If one
    // title fits at 30 and the other at 24, both must be drawn at 24.
    const float fitted = std::min(buttons[0]->Title()->FittedFontSize(), buttons[1]->Title()->FittedFontSize());
    for (const auto& button : buttons) EXPECT_FLOAT_EQ(button->Title()->FontSize(), fitted);

    const std::int64_t gold = App::User().SoftCurrency();
    Game().Tap("LoginRewardsPopupView/Buttons/Collect");
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().SoftCurrency() > gold; }, 10));
    // The day's 500 gold passes through the multiplier before it reaches the balance, so the
    // expected gain is computed with the same multiplier and not written as a plain 500.
    EXPECT_EQ(App::User().SoftCurrency() - gold, App::IapSoftCurrencyMultiplier().GetMultipliedValue(500));
    ASSERT_TRUE(Game().RunUntil([] { return Popup().CloseButtonEnabled(); }, 10));
    CloseCollectRewards();
    Game().Wait("LoginRewardsPopupView/Close");
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/login_collected.png");
    EXPECT_EQ(analytics::LoggedEvents("LoginRewardsDaily").size(), 1u);

    const auto claims = [&] { return Game().Server().Requests("claimableHandler.applyClaim").size(); };
    const std::size_t sent = claims();
    // Goes past the button to the controller, which has to notice by itself that the track has no
    // day to collect.
    Popup().Controller().ClaimLoginReward("daily", {});
    Game().Seconds(1);
    EXPECT_EQ(claims(), sent) << "nothing left to claim: nothing is sent";
    JsonValue refused = Game().Server().ActAs(App::UserIdWithDashes(), "metagame.claimableHandler.applyClaim",
                                              JsonValue::Object({{"claimableId", "daily-1:0"}}));
    EXPECT_EQ(refused["code"].AsString(), "KVX-CLM-002") << "the server grants a day once";

    // Let go of while it is open, the popup no longer holds the other popups back.
    ASSERT_TRUE(LoginRewardsPopupViewController::IsShowing());
    Popup().Dispose();
    EXPECT_FALSE(LoginRewardsPopupViewController::IsShowing());
}

TEST_F(LoginRewardsTest, ADayClaimedWhileACheckInIsUnderWayIsStillLoggedByItsPlaceAndMarked) {
    BootWithLoginRewards();
    WaitForPopup();
    // The check-in goes first and answers late; the claim, sent behind it, is answered after the check-in has
    // replaced the answer that the claim took its day from.
    Game().Server().Script("metagame.loginRewards.checkin", backend::Reply::Delay(2).Times(1));
    Service().FetchRewards();
    Game().Tap("LoginRewardsPopupView/Buttons/Collect");
    // Confirms that the tap fell into the gap. Had the check-in already been answered, the claim
    // would take its day from the new answer, and the test would show nothing about the race.
    ASSERT_FALSE(Service().IsDataFetched()) << "the check-in is still under way";

    ASSERT_TRUE(Game().RunUntil([] { return !analytics::LoggedEvents("LoginRewardsDaily").empty(); }, 10));
    const JsonValue logged = analytics::LoggedEvents("LoginRewardsDaily").back();
    // The log counts days from 0 and carries the reward as the track states it, before the
    // multiplier that the player's balance gets.
    EXPECT_EQ(logged["parameters"]["CurrentDay"].AsString(), "0") << "the first day of its track";
    EXPECT_EQ(logged["parameters"]["Amount"].AsString(), "500") << "the day's own gold";
    EXPECT_EQ(DayStatus("daily", 0), LoginRewardsStatus::Claimed) << "marked in the answer the popup reads";
}

TEST_F(LoginRewardsTest, AFailedCheckInDropsTheTracksAndClosesThePopupUntilTheRetryAnswers) {
    BootWithLoginRewards();
    WaitForPopup();
    ASSERT_GT(Popup().Controller().GetAllNotificationsForLoginRewards(), 0);
    Game().Server().Script("metagame.loginRewards.checkin", backend::Reply::Refuse("KVX-500").Times(1));
    Service().FetchRewards();
    ASSERT_TRUE(Game().RunUntil([] { return !LoginRewardsPopupViewController::IsShowing(); }, 10));
    EXPECT_FALSE(Service().IsDataFetched());
    EXPECT_TRUE(Service().GetLoginRewards().empty()) << "the earlier answer is not kept";
    EXPECT_FALSE(Service().GetLevelRequirement());
    EXPECT_EQ(Popup().Controller().GetAllNotificationsForLoginRewards(), 0);

    // The retrying fetcher asks again by itself, and the answer brings the tracks back.
    ASSERT_TRUE(Game().RunUntil([] { return Service().IsDataFetched(); }, 10));
    EXPECT_FALSE(Service().GetLoginRewards().empty());
    EXPECT_EQ(DayStatus("daily", 0), LoginRewardsStatus::CheckedIn);
}

TEST_F(LoginRewardsTest, AnArrowLeadsOnlyToTheNextCardOfTheSameRow) {
    BootWithLoginRewards();
    WaitForPopup();
    // The cards' positions are compared below, so the layout gets two frames to place them.
    Game().Frames(2);
    const LoginRewardsTabView* tab = FindObjectOfType<LoginRewardsPopupView>()->TabOf("daily");
    ASSERT_TRUE(tab);
    const auto& cards = tab->Components();
    ASSERT_GT(cards.size(), 5u);
    int rowBreaks = 0;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const bool arrow = cards[i]->GetTransform().Find("Arrow")->GetSceneObject().ActiveSelf();
        // Two cards share a row when their heights differ by less than 1. The card at the end of a
        // row and the last card of all have no next card beside them, so no arrow is expected
        // there.
        const bool nextOnTheRow = i + 1 < cards.size() && std::abs(cards[i + 1]->GetTransform().Position().y -
                                                                   cards[i]->GetTransform().Position().y) < 1;
        if (i + 1 < cards.size() && !nextOnTheRow) ++rowBreaks;
        EXPECT_EQ(arrow, nextOnTheRow) << "day " << i + 1;
    }
    // Guards the loop above: with a single row it would never meet a card, other than the last,
    // whose arrow has to be hidden.
    EXPECT_GT(rowBreaks, 0) << "the days fill more than one row";
}

TEST_F(LoginRewardsTest, ADayLaterTheNextDayIsCollectable) {
    BootWithLoginRewards();
    WaitForPopup();
    Game().Tap("LoginRewardsPopupView/Buttons/Collect");
    ASSERT_TRUE(Game().RunUntil([] { return Popup().CloseButtonEnabled(); }, 10));
    CloseCollectRewards();
    App::ForceSaveGame();

    NextDay();
    Relaunch();
    WaitForPopup();
    EXPECT_EQ(DayStatus("daily", 0), LoginRewardsStatus::Claimed);
    EXPECT_EQ(DayStatus("daily", 1), LoginRewardsStatus::CheckedIn);
    // One day is collectable, the second of the daily track. The first is claimed and the diamond
    // track is still locked, so neither adds to the count.
    EXPECT_EQ(Popup().Controller().GetAllNotificationsForLoginRewards(), 1);
    EXPECT_FALSE(LoginRewardsService::GetNotificationScheduler().Notifications().empty());
    Game().Tap("LoginRewardsPopupView/Tracks/Trackdiamonds");
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/login_diamonds.png");
    EXPECT_EQ(Popup().SelectedLoginRewards(), "diamonds");
    Game().ExpectText("Unlock");
}

TEST_F(LoginRewardsTest, UnlockingTheDiamondTrackOpensTheStoreAndThePopupThatComesBackStillCollects) {
    BootWithLoginRewards();
    WaitForPopup();
    Game().Tap("LoginRewardsPopupView/Tracks/Trackdiamonds");
    // On a locked track the same button leads to the store instead of collecting. The daily
    // track's day has not been collected yet, which is why the popup opens again there.
    Game().Tap("LoginRewardsPopupView/Buttons/Collect");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "PacksStore"; }, 10));
    // The day left to collect brings the popup back over the store; its buttons must still answer.
    WaitForPopup();
    EXPECT_EQ(Popup().SelectedLoginRewards(), "daily");
    const std::int64_t gold = App::User().SoftCurrency();
    Game().Tap("LoginRewardsPopupView/Buttons/Collect");
    ASSERT_TRUE(Game().RunUntil([&] { return App::User().SoftCurrency() > gold; }, 10));
    ASSERT_TRUE(Game().RunUntil([] { return Popup().CloseButtonEnabled(); }, 10));
    CloseCollectRewards();
    Game().Tap("LoginRewardsPopupView/Close");
    ASSERT_TRUE(Game().RunUntil([] { return !LoginRewardsPopupViewController::IsShowing(); }, 10));
    EXPECT_EQ(App::CurrentScreenName(), "PacksStore");
    // The store opened among the offers of the moment, where the unlock is sold, not on the vault's tab.
    const Ref<store::PackStoreWithTabsView> store = FindObjectOfType<store::PackStoreWithTabsView>();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->CurrentCategory(), store::Category::FixedOffers);
}

TEST_F(LoginRewardsTest, TheTracksButtonsTitlesShareTheSizeOfTheOneThatHadToShrinkMost) {
    Boot(Veteran);
    // A track whose title is far too long for its button.
    ServeTrackWith("diamonds", "localizationKey", "PremiumDailyTrackMissedMessage");
    Relaunch();
    WaitForPopup();
    Game().Seconds(0.5);
    const auto title = [&](const std::string& type) {
        const Ref<SceneObject> found = Game().Find("LoginRewardsPopupView/Tracks/Track" + type + "/Title");
        // A title that is not found counts as size 0, so the check that the diamond title is above
        // 0 is needed: two missing titles would otherwise be small and equal, and pass.
        return found ? found->GetComponent<Label>()->FontSize() : 0.f;
    };
    const float daily = title("daily");
    const float diamonds = title("diamonds");
    EXPECT_GT(diamonds, 0.f);
    EXPECT_LT(diamonds, 20.f) << "the group sets the long title's fitted size";
    EXPECT_FLOAT_EQ(daily, diamonds) << "on the short one too";
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/login_long_track.png");
}

TEST_F(LoginRewardsTest, DaysWithoutACheckInAreMissedOnTheDiamondTrackWhichSaysSoOnceForThatTrack) {
    Boot(Veteran);
    // The diamond track as a player has it once it is unlocked.
    ServeTrackWith("diamonds", "locked", false);
    Relaunch();
    WaitForPopup();
    EXPECT_EQ(DayStatus("diamonds", 0), LoginRewardsStatus::CheckedIn);
    App::ForceSaveGame();

    // Two days go by without the game.
    Game().Server().WithWorld([](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(3); });
    Relaunch();
    WaitForPopup();
    // The first check-in opened index 0, and the next one comes three days later, on index 3.
    // Indexes 1 and 2 went by without a check-in and are missed, and index 4 is tomorrow's. A day
    // that was opened keeps its reward, so index 0 is still collectable.
    const std::vector<LoginRewardsStatus> diamonds = {LoginRewardsStatus::CheckedIn, LoginRewardsStatus::Missed,
                                                      LoginRewardsStatus::Missed, LoginRewardsStatus::CheckedIn,
                                                      LoginRewardsStatus::ToDue};
    for (std::size_t day = 0; day < diamonds.size(); ++day)
        EXPECT_EQ(DayStatus("diamonds", static_cast<int>(day)), diamonds[day]) << "day " << day + 1;
    // The daily track moves on by one day at a check-in, however long the gap was: this one opens
    // index 1, although three days have passed.
    EXPECT_EQ(DayStatus("daily", 1), LoginRewardsStatus::CheckedIn) << "the daily track misses nothing";
    EXPECT_EQ(DayStatus("daily", 2), LoginRewardsStatus::ToDue);
    const auto missedPopupShown = [&] {
        const Ref<SceneObject> found = Game().Find("LoginRewardsMissedDayPopupView");
        return found && found->ActiveInHierarchy();
    };
    EXPECT_FALSE(missedPopupShown()) << "opening selects the first track without the check";

    Game().Tap("LoginRewardsPopupView/Tracks/Trackdiamonds");
    Game().Wait("LoginRewardsMissedDayPopupView/Buttons/Ok");
    Game().ExpectText("You missed a day");
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/login_missed_day.png");
    Game().Tap("LoginRewardsMissedDayPopupView/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([&] { return !missedPopupShown(); }, 5));
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/login_diamonds_missed.png");

    Game().Tap("LoginRewardsPopupView/Tracks/Trackdaily");
    Game().Tap("LoginRewardsPopupView/Tracks/Trackdiamonds");
    Game().Seconds(1);
    EXPECT_FALSE(missedPopupShown()) << "once for the track";
    JsonValue refused = Game().Server().ActAs(App::UserIdWithDashes(), "metagame.claimableHandler.applyClaim",
                                              JsonValue::Object({{"claimableId", "diamonds-1:1"}}));
    EXPECT_EQ(refused["code"].AsString(), "KVX-CLM-003") << "a missed day is never granted";

    Relaunch();
    WaitForPopup();
    Game().Tap("LoginRewardsPopupView/Tracks/Trackdiamonds");
    Game().Seconds(1);
    EXPECT_FALSE(missedPopupShown()) << "nor after a relaunch";

    // A long absence misses the rest of the track; once what was reached is collected, the track starts again.
    Game().Server().WithWorld(
        [](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(10); });
    Relaunch();
    WaitForPopup();
    // Thirteen days after the first check-in the seven days of the track are over, so indexes 4 to
    // 6 are missed as well. The track does not start again yet, because indexes 0 and 3 are still
    // to be collected.
    for (int day = 4; day < 7; ++day) EXPECT_EQ(DayStatus("diamonds", day), LoginRewardsStatus::Missed) << day + 1;
    EXPECT_EQ(DayStatus("diamonds", 3), LoginRewardsStatus::CheckedIn) << "what was reached stays collectable";
    for (const char* id : {"diamonds-1:0", "diamonds-1:3"}) {
        EXPECT_EQ(Game()
                      .Server()
                      .ActAs(App::UserIdWithDashes(), "metagame.claimableHandler.applyClaim",
                             JsonValue::Object({{"claimableId", id}}))["code"]
                      .AsString(),
                  "KVX-200")
            << id;
    }
    NextDay();
    Relaunch();
    WaitForPopup();
    // The new run has an id of its own, so the claims made under diamonds-1 do not count against
    // its days.
    EXPECT_EQ(Popup().Controller().GetLoginRewardByType("diamonds")->id, "diamonds-2");
    EXPECT_EQ(DayStatus("diamonds", 0), LoginRewardsStatus::CheckedIn);
    EXPECT_EQ(DayStatus("diamonds", 1), LoginRewardsStatus::ToDue);
}

// The stand-in's diamond track lasts its seven days: once unlocked, the popup counts down to the midnight after its
// last day, which stays where it is as the days go by.
TEST_F(LoginRewardsTest, TheUnlockedDiamondTrackCountsDownToItsEndWhichHoldsAsTheDaysGoBy) {
    Boot(Veteran);
    ServeTrackWith("diamonds", "locked", false);
    const auto standInToday = [this] {
        std::int64_t today = 0;
        Game().Server().WithWorld([&](backend::World& world) { today = world.UnixNow() / 86400; });
        return today;
    };
    Relaunch();
    WaitForPopup();
    const std::int64_t firstDay = standInToday();
    EXPECT_EQ(Popup().Controller().GetLoginRewardByType("daily")->endDate, 0) << "the daily track never ends";
    const std::int64_t end = Popup().Controller().GetLoginRewardByType("diamonds")->endDate;
    // The first day counts as one of the seven, so the end is the midnight that begins the eighth.
    // If the first day had the number 20000, the track would cover 20000 to 20006 and end at 20007
    // * 86400 = 1728604800.
    EXPECT_EQ(end, (firstDay + 7) * 86400);

    const Ref<SceneObject> timerView = Game().Find("LoginRewardsPopupView/Timer");
    ASSERT_TRUE(timerView);
    // Taken through the transform and kept, because the group is hidden at this point and the same
    // object is looked at again once the diamond track is chosen.
    const Ref<SceneObject> timer = &timerView->GetTransform().Find("Group")->GetSceneObject();
    EXPECT_FALSE(timer->ActiveInHierarchy()) << "no countdown on the daily track";
    Game().Tap("LoginRewardsPopupView/Tracks/Trackdiamonds");
    Game().Seconds(1.5);
    EXPECT_TRUE(timer->ActiveInHierarchy());
    Game().ExpectText("ENDS IN");
    // Counted on the device's clock, which may pass a unit's boundary while the label is read.
    const auto shown = [end] {
        return ToUpper(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(DateTime::FromUnixSeconds(end) -
                                                                                    core::DeviceUtcNow()));
    };
    // The label is read between two computed texts. If the clock passes a boundary in the
    // meantime, the label fits the second text instead of the first, where a single comparison
    // would fail now and then.
    const std::string before = shown();
    const std::string label = timer->GetTransform().Find("Time")->GetComponent<Label>()->Text();
    EXPECT_TRUE(label == before || label == shown()) << label;
    // During the first day between six and seven days are left, the full seven only at its very
    // start.
    EXPECT_TRUE(label.starts_with("6D") || label.starts_with("7D")) << label;
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/login_countdown.png");
    App::ForceSaveGame();

    // Two days on, one of them missed, the end has not moved.
    Game().Server().WithWorld([](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(2); });
    Relaunch();
    WaitForPopup();
    EXPECT_EQ(Popup().Controller().GetLoginRewardByType("diamonds")->endDate, end);
}

TEST_F(LoginRewardsTest, LeavingTheGameSchedulesTheRemindersLocalNotificationForTheNextMidnight) {
    BootWithLoginRewards();
    WaitForPopup();
    // The reminder is handed to the device when the game is paused, and the test reads what was
    // scheduled back from a file in the data folder.
    Game().Pause();
    Game().Resume();
    const std::string recorded = TryReadFile(DataFolder::Path() / "reports/notifications.jsonl").value_or("");
    std::optional<JsonValue> reminder;
    // The file has one JSON record to a line. Other notifications are passed over, and of several
    // records with this id the last one counts. A missing file reads as empty text, which leaves
    // the reminder unset and fails the ASSERT below.
    for (const std::string& line : Split(recorded, '\n')) {
        if (line.empty()) continue;
        const JsonValue record = JsonValue::Parse(line);
        if (record["id"].AsString() == "LoginRewardsNotification") reminder = record;
    }
    ASSERT_TRUE(reminder) << recorded;
    EXPECT_EQ((*reminder)["title"].AsString(), "Your daily bonus is ready");
    EXPECT_EQ((*reminder)["message"].AsString(), "Come back and collect today's login reward!");
    // Date drops the time of day, so adding one day gives the coming midnight in universal time;
    // from noon that is twelve hours ahead.
    const DateTime midnight = App::DateTime().UtcNow().Date().AddDays(1);
    EXPECT_EQ((*reminder)["fireUnixSeconds"].AsInt64(), midnight.ToUnixSeconds());
}

TEST_F(LoginRewardsTest, EastOfGreenwichPastTheNextUniversalMidnightTheReminderIsStillScheduled) {
    // The test clock reads noon universal time; thirteen hours east it is already 01:00 on the next day locally, after
    // the reminder's midnight by the plain clock face but still eleven hours ahead of it in time.
    const ZoneForTest zone("UTC-13");
    BootWithLoginRewards();
    WaitForPopup();
    // Checks that the zone puts the two clocks where the test needs them. In a POSIX zone string
    // the sign counts west of Greenwich, so UTC-13 lies thirteen hours east. By plain clock faces
    // 01:00 tomorrow is later than 00:00 tomorrow, and that comparison must not hold the reminder
    // back.
    ASSERT_GT(core::DeviceLocalNow().Ticks(), App::DateTime().UtcNow().Date().AddDays(1).Ticks());
    Game().Pause();
    Game().Resume();
    const std::string recorded = TryReadFile(DataFolder::Path() / "reports/notifications.jsonl").value_or("");
    EXPECT_NE(recorded.find("\"LoginRewardsNotification\""), std::string::npos) << recorded;
}

TEST_F(LoginRewardsTest, WhileTheServerHasNoTrackNoPopupOpensAndTheHomeCardIsLeftOut) {
    Boot(Veteran);
    // Leaves time for a popup to open if one were going to; without the pause the checks could
    // pass too early.
    Game().Seconds(2);
    EXPECT_FALSE(LoginRewardsPopupViewController::IsShowing());
    EXPECT_TRUE(Service().GetLoginRewards().empty());
    EXPECT_FALSE(Game().Find("DailyBonusSlot"));
}

TEST_F(LoginRewardsTest, TheHomeCardOpensThePopupOnceTheDayIsCollected) {
    BootWithLoginRewards();
    WaitForPopup();
    Game().Tap("LoginRewardsPopupView/Buttons/Collect");
    ASSERT_TRUE(Game().RunUntil([] { return Popup().CloseButtonEnabled(); }, 10));
    CloseCollectRewards();
    Game().Tap("LoginRewardsPopupView/Close");
    Game().ExpectGone("LoginRewardsPopupView/Frame");
    menus::SkipMenuTutorials();
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(2);
    // The row scrolls, from whichever card is on the screen, until the daily-bonus card is.
    for (int i = 0; i < 12; ++i) {
        // Wait throws when the card is not on the screen within 0.3 seconds, which here means only
        // that the row has to scroll further. Drag throws for a card that it cannot reach, and the
        // next name is tried; one successful drag ends the round.
        try {
            Game().Wait("DailyBonusSlot", 0.3);
            break;
        } catch (const drive::DriveError&) {
        }
        for (const char* card : {"PvPSlot", "SubscriptionSlot", "DailyDealSlot", "EventsSlot", "CampaignSlot"}) {
            try {
                Game().Drag(card, Vector2(-700, 0));
                break;
            } catch (const drive::DriveError&) {
            }
        }
        Game().Seconds(1.2);
    }
    // Stands outside the try, so a card that did not appear in the twelve rounds fails the test
    // here.
    Game().Wait("DailyBonusSlot");
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/daily_bonus_slot.png");
    Game().ExpectText("Daily bonus");
    EXPECT_FALSE(LoginRewardsPopupViewController::IsShowing()) << "nothing to collect: it stays closed";
    Game().Tap("DailyBonusSlot");
    ASSERT_TRUE(Game().RunUntil([] { return LoginRewardsPopupViewController::IsShowing(); }, 10));
    Game().Wait("LoginRewardsPopupView/Close");
}

// A popup that opens over the purchase's confirmation leaves it up beneath: once the day is collected and the popup
// closed, the confirmation still answers, and the purchase goes through once.
TEST_F(LoginRewardsTest, ThePopupOverTheFirstRiflesConfirmationLeavesThePurchaseToBeConfirmed) {
    Boot({.primaryMissions = 3});
    // A server that asks for no mission opens the tracks to a new player at once.
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("loginRewards", JsonValue::Object({{"enabled", true}}));
        JsonValue content = world.Content("backend/login_rewards.json");
        content.Remove("minimumLevelRequirement");
        world.SetContent("backend/login_rewards.json", content);
    });
    Game().Tap("QuickPlay");
    Game().Wait("BuySoft");
    Game().Seconds(1);
    Game().Tap("BuySoft");
    // Asks for the tracks right after the tap, so that the popup comes up while the purchase is
    // waiting for its confirmation.
    Service().FetchRewards();
    WaitForPopup();
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/race_popup.png");
    Game().Tap("LoginRewardsPopupView/Buttons/Collect");
    ASSERT_TRUE(Game().RunUntil([] { return Popup().CloseButtonEnabled(); }, 10));
    CloseCollectRewards();
    Game().Tap("LoginRewardsPopupView/Close");
    Game().ExpectGone("LoginRewardsPopupView/Frame");
    Game().Seconds(1);
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/race_after.png");
    Game().Wait("ConfirmSoft");
    Game().Tap("ConfirmSoft");
    Game().Wait("Equip");
    EXPECT_TRUE(App::User().FirstWeapon().Owned());
}

/// A day card by itself, over content whose downloads the test holds back.
class LoginRewardsDayCard : public bundles::BundlesTest {
protected:
    // One kind of day: its reward, the bundle that holds its content, the path of its picture
    // below the card, and the title, metric feature and picture scale that are expected.
    struct Case {
        const char* name;
        economy::Reward reward;
        const char* bundle;
        const char* picture;
        const char* title;
        const char* feature;
        float scale;
        /// The gear's own pictures are in its gear bundle, which this host does not serve.
        bool pictureShips;
    };

    Ref<LoginRewardsComponentView> Card() {
        return Game().Show("achievements/loginrewards/LoginRewardsDayCard")->GetComponent<LoginRewardsComponentView>();
    }

    // A path that does not exist counts as not shown, just like a hidden object, so a false result
    // does not tell the two apart.
    static bool Shown(const Component& card, const std::string& path) {
        const Ref<Transform> found = card.GetTransform().Find(path);
        return found && found->GetSceneObject().ActiveInHierarchy();
    }
};

TEST_F(LoginRewardsDayCard, AWeaponOrGearDayShowsItsTitleAtOnceAndItsPictureOnlyOnceItsContentIsReady) {
    economy::Reward weapon;
    weapon.weapons = {"Goshawk"};
    economy::Reward gear;
    gear.gears = {"6ea2002d"};
    // Gear comes before a weapon of the same day.
    gear.weapons = {"Goshawk"};
    const std::vector<Case> cases{
        {"weapon", weapon, "WeaponTexturesFlatGoshawk", "Prize/Weapon", "GOSHAWK", "loginrewardsweapon", 1, true},
        {"gear", gear, "gears-shared", "Prize/Gear", "BALLISTIC GOGGLES", "loginrewardsgear", 1.15f, false},
    };
    for (const Case& each : cases) {
        host.Add(each.bundle);
        // The bundles are held back before the app starts, so no download can finish before its
        // card has been seen waiting.
        host.Stall(each.bundle);
    }
    Start();
    const auto metrics = std::make_shared<bundles::RecordedMetrics>();
    platform::Metrics::Install(metrics);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Track day;
        day.reward = each.reward;
        day.status = 0;
        const Ref<LoginRewardsComponentView> card = Card();
        // Emptied for each case, so the loading time looked for below was reported after this card
        // was filled.
        metrics->lines.clear();
        card->UpdateUi(7, RewardDataViewInfo(day), economy::CurrencyBundleProvider(), false, true);
        // The title is there before a frame has passed, while the picture stays hidden for as long
        // as the bundle is stalled. The twenty frames give a picture that is shown too early the
        // chance to appear.
        EXPECT_EQ(card->PrizeText(), each.title) << "at once";
        Game().Frames(20);
        EXPECT_FALSE(Shown(*card, each.picture)) << "not while its content downloads";
        ASSERT_TRUE(card->DownloadWidget());
        EXPECT_TRUE(card->DownloadWidget()->GetSceneObject().ActiveInHierarchy());
        EXPECT_FALSE(Shown(*card, "Prize/Currency"));
        if (const char* shots = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(shots) + "/login_card_" + each.name + "_downloading.png");

        host.Stall(each.bundle, false);
        ASSERT_TRUE(Game().RunUntil([&] { return Shown(*card, each.picture); }, 20));
        const Ref<Image> picture = card->GetTransform().Find(each.picture)->GetSceneObject().GetComponent<Image>();
        if (each.pictureShips) EXPECT_EQ(picture->GetTexture()->Name(), "GoshawkFlat");
        EXPECT_FLOAT_EQ(picture->GetTransform().LocalScale().x, each.scale) << "the slot's scale of the image map";
        EXPECT_FALSE(card->DownloadWidget()->GetSceneObject().ActiveSelf());
        EXPECT_THAT(metrics->lines,
                    testing::Contains(std::string("karvex.client.feature_bundle_loading_time ") + each.feature));

        // A refill with gold reuses the card's one widget and leaves no picture behind.
        const Ref<bundles::BundleDownloadUtilView> widget = card->DownloadWidget();
        Track gold;
        gold.reward.gold = 500;
        card->UpdateUi(1, RewardDataViewInfo(gold), economy::CurrencyBundleProvider(), true, false);
        EXPECT_FALSE(Shown(*card, each.picture));
        EXPECT_TRUE(Shown(*card, "Prize/Currency"));
        EXPECT_FALSE(card->ItemData());
        // Back to the item after the gold: the card must take the widget it already has instead of
        // making a second one. The references themselves are compared, so a new widget that looks
        // the same would fail.
        card->UpdateUi(7, RewardDataViewInfo(day), economy::CurrencyBundleProvider(), false, true);
        EXPECT_EQ(card->DownloadWidget(), widget);
    }
}

TEST_F(LoginRewardsDayCard, ACurrencyDayShowsTheAmountThatItsClaimGives) {
    Start();
    // 50 gems in the reward are shown as 500, ten times the number. Gold is multiplied and
    // formatted as the claim gives it, so its expected text is computed after Start, when the
    // app's multiplier can be asked. Tokens show their plain number.
    const struct {
        const char* name;
        economy::Reward reward;
        std::string shown;
    } cases[] = {
        {"gems, as displayed", {.gems = 50}, "500"},
        {"gold, multiplied as the claim is",
         {.gold = 1000},
         core::FormattedString(app::App::IapSoftCurrencyMultiplier().GetMultipliedValue(1000))},
        {"gold before gems",
         {.gold = 1000, .gems = 5},
         core::FormattedString(app::App::IapSoftCurrencyMultiplier().GetMultipliedValue(1000))},
        {"tokens", {.tokens = 12}, "12"},
        // The map's first entry gives nothing: the card shows the currency that the day gives, not "0".
        {"a currency of the map", {.currencies = {{"shards", 0}, {"tickets", 5}}}, "5"},
    };
    const Ref<LoginRewardsComponentView> card = Card();
    for (const auto& [name, reward, shown] : cases) {
        Track day;
        day.reward = reward;
        card->UpdateUi(2, RewardDataViewInfo(day), economy::CurrencyBundleProvider(), false, false);
        EXPECT_EQ(card->PrizeText(), shown) << name;
        EXPECT_TRUE(Shown(*card, "Prize/Currency")) << name;
    }
}

TEST_F(LoginRewardsDayCard, AnIdThatNamesNoItemLeavesTheCardWithoutAPictureOrADownload) {
    Start();
    Track day;
    day.reward.weapons = {"NoSuchRifle"};
    const Ref<LoginRewardsComponentView> card = Card();
    // The name matches no weapon. The card then keeps no item data, and without an item there is
    // nothing to download, so no widget is made. The day's own state is still drawn, as the Locked
    // mark shows.
    card->UpdateUi(3, RewardDataViewInfo(day), economy::CurrencyBundleProvider(), false, false);
    Game().Frames(5);
    EXPECT_FALSE(card->ItemData());
    EXPECT_FALSE(card->DownloadWidget());
    EXPECT_FALSE(Shown(*card, "Prize/Weapon"));
    EXPECT_FALSE(Shown(*card, "Prize/Gear"));
    EXPECT_TRUE(Shown(*card, "Locked"));
}

}  // namespace
}  // namespace karvex::achievements
