/*
 * Exercises the rating prompt, the notifications and the campaign clicks through their public
 * entry points. The rating tests switch the prompt on by a configuration override, answer the
 * popup by tapping, and read the outcome from the analytics log. The campaign tests work outwards,
 * from the text of the click's path, through an interactor with recording doubles, to requests
 * that arrive at the test server. Settings and overrides must be in place before the call that
 * reads them.
 */
#include "game/support/support.h"

#include <algorithm>
#include "backend/backend.h"
#include "engine/content/resources.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/sdk.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/support/cross_reward.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::support {
namespace {

using Support = GameTest;

TEST_F(Support, TheRatingPromptAsksOnceAfterAWinFromItsLevelOn) {
    CreateApp();
    Connect();
    // No menus are opened here, so the popup factory is taken from a UI root instantiated by hand.
    const Ref<ui::PopupFactory> popups =
        Instantiate(Resources::Load<SceneObject>("ui/UiRoot"))->GetComponentInChildren<ui::PopupFactory>();
    EXPECT_FALSE(AppRater::AskForRating(10, true, *popups)) << "off until the remote configuration says";
    // Just the switch differs from a default configuration. The level limits are read back through
    // Get() below, so the test follows them if they change.
    AppRaterConfig enabled;
    enabled.Enabled = true;
    AppRaterConfig::DefaultFactory().Override = enabled;
    EXPECT_FALSE(AppRater::AskForRating(10, false, *popups)) << "never while not moving on";
    EXPECT_FALSE(AppRater::AskForRating(AppRaterConfig::Get().MinLevel - 1, true, *popups)) << "too early";
    // The three refusals above have not set the asked flag, so a refused call does not use up the
    // one prompt.
    EXPECT_FALSE(AppRater::AskedAnyRating());
    // The lower bound is inclusive: the minimum level itself asks, while one level below it was
    // refused.
    EXPECT_TRUE(AppRater::AskForRating(AppRaterConfig::Get().MinLevel, true, *popups));
    Game().Seconds(0.5);
    Game().ExpectText("Enjoying Karvex?");
    EXPECT_TRUE(AppRater::AskedAnyRating());
    // A no is the answer to both questions, with no feedback given.
    Game().Tap("RatingPopup/Decline");
    // Lets the tap be handled and its events logged before the log is read.
    Game().Seconds(0.5);
    ASSERT_EQ(analytics::LoggedEvents("PrePopupRating:No").size(), 1U);
    const std::vector<JsonValue> refused = analytics::LoggedEvents("PopupRating:No");
    ASSERT_EQ(refused.size(), 1U);
    EXPECT_EQ(refused[0]["parameters"]["option"].AsString(), "Decline");
    EXPECT_FALSE(refused[0]["parameters"].Contains("feedback"));
    // Level 20 passes the level check that level 10 would, so it is the flag from the first prompt
    // that refuses here.
    EXPECT_FALSE(AppRater::AskForRating(20, true, *popups)) << "asked once";
    EXPECT_TRUE(AppRater::AskForSpecOpsRating(AppRaterConfig::Get().MinSpecOpsLevel, true, *popups))
        << "the spec ops keep a flag of their own";
    // The first question of the install is a first-time-user step; the spec ops' later one is not.
    std::vector<std::string> steps;
    for (const JsonValue& event : analytics::LoggedEvents("catalog.games.karvex.FtueStepCompleted"))
        steps.push_back(event["parameters"]["step_name"].AsString() + "/" +
                        event["parameters"]["step_number"].AsString());
    // Two prompts have been accepted by now, yet this step was logged once. Name and number are
    // joined so that both must match.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "FirstRatingRequest/10"), 1) << ::testing::PrintToString(steps);
    // Takes the override away again, so that the prompt is not left switched on.
    AppRaterConfig::DefaultFactory().Override.reset();
}

// The yes takes two popups' worth of events from a single tap, and their sequence matters as much
// as their presence.
TEST_F(Support, AcceptingToRateSendsTheStoreEventAndThenTheYes) {
    CreateApp();
    Connect();
    const Ref<ui::PopupFactory> popups =
        Instantiate(Resources::Load<SceneObject>("ui/UiRoot"))->GetComponentInChildren<ui::PopupFactory>();
    AppRaterConfig enabled;
    enabled.Enabled = true;
    AppRaterConfig::DefaultFactory().Override = enabled;
    ASSERT_TRUE(AppRater::AskForRating(AppRaterConfig::Get().MinLevel, true, *popups));
    Game().Seconds(0.5);
    Game().Tap("RatingPopup/Accept");
    Game().Seconds(0.5);
    AppRaterConfig::DefaultFactory().Override.reset();

    std::vector<std::string> rating;
    std::vector<JsonValue> parameters;
    // Keeps the log's order while dropping unrelated events. The search is for a substring, so
    // "PrePopupRating:Yes" is kept as well as "PopupRating:Display". Both vectors grow together,
    // so an index means the same event in each.
    for (const JsonValue& event : analytics::LoggedEvents()) {
        const std::string id = event["event"].AsString();
        if (id.find("PopupRating") == std::string::npos) continue;
        rating.push_back(id);
        parameters.push_back(event["parameters"]);
    }
    // An assertion rather than an expectation, because the indices 0 to 3 used below need these
    // four entries.
    ASSERT_EQ(rating, (std::vector<std::string>{"PopupRating:Display", "PrePopupRating:Yes", "PopupRating:OffAppStore",
                                                "PopupRating:Yes"}));
    // The "order" parameter is not the position in the log: the display event is logged first with
    // 2, and the first question's yes comes second with 1. Comparing the dumped text also fixes
    // the order of the keys and that the values are strings.
    EXPECT_EQ(parameters[0].Dump(), R"({"order":"2","rating_exp_id":"0","use_native_pre_popup":"True"})");
    EXPECT_EQ(parameters[1].Dump(), R"({"order":"1","rating_exp_id":"0"})");
    EXPECT_EQ(parameters[2].Size(), 0U) << "the store event has no parameters at all";
    EXPECT_EQ(parameters[3].Dump(), R"({"order":"3","rating_exp_id":"0","option":"Review"})");
}

TEST_F(Support, OnlyNotificationsStillToComeAreScheduled) {
    CreateApp({.offline = true});
    Notifications notifications;
    notifications.ScheduleNotifications();
    // Fire times are compared with the device's local time, so both sides must be counted in that
    // same time.
    for (const SimpleNotification& scheduled : notifications.Scheduled())
        EXPECT_GE(scheduled.FireTime.ToUnixMilliseconds(), core::DeviceLocalNow().ToUnixMilliseconds())
            << "nothing in the past is scheduled";
    EXPECT_FALSE(sdk::Get<sdk::Notifications>().Schedule({.id = "soon", .title = "Soon", .fireUnixSeconds = 1}))
        << "nothing here can show it";
    EXPECT_FALSE(TurnOnNotificationsOfferInteractor().ShouldEnableOptionsButton());
    bool went = false;
    // The result is checked on the next line with no frame run in between, so the callback has to
    // be called before this returns. A null second argument is accepted.
    TurnOnNotificationsOfferInteractor().PresentConfirmationView(store::BuyResult::Succeeded, nullptr,
                                                                 [&] { went = true; });
    EXPECT_TRUE(went) << "it goes on at once";
}

TEST_F(Support, ACampaignClickNamesItsCampaignInTheQuery) {
    // Set in the prepare step, so the campaign settings are already there when the app starts.
    CreateApp({.offline = true, .prepare = [] {
                   Settings::Override("campaigns", R"({"url": "http://127.0.0.1:9/", "publishingAppId": "P"})");
               }});
    const PLVNCampaignClient client("A");
    // The arguments are game, source, medium, creative, platform, name and campaign id. The game
    // becomes part of the path and the others go into the query, followed by the publishing id
    // from the settings and the advertising id given to the client.
    EXPECT_EQ(client.ClickPath("alpha", "s", "m", "c", "android", "n", "7"),
              "api/v2/ads/click/alpha?source=s&medium=m&creative=c&platform=android&campaign_name=n&campaign=7"
              "&publishing_app_id=P&adid=A&redirect=0");
    EXPECT_EQ(PLVNCampaignData::publishingAppId(), "P") << "every campaign has the build's publishing id";
    EXPECT_TRUE((PLVNCampaignData{"alpha", "s", "m", "c", "android", "n", "7"}.IsValid()));
    // The same data with an empty campaign id is not valid.
    EXPECT_FALSE((PLVNCampaignData{"alpha", "s", "m", "c", "android", "n", ""}.IsValid()));
}

TEST_F(Support, OnlyAValidCampaignIsClickedAndThePromotedAppOpensEitherWay) {
    // Keeps just the game and the campaign id, which is enough to tell the four calls below apart.
    struct Clicks final : ICampaignClient {
        std::vector<std::string> sent;
        void SendCampaignEvent(const std::string& game, const std::string&, const std::string&, const std::string&,
                               const std::string&, const std::string&, const std::string& campaignId) override {
            sent.push_back(game + "/" + campaignId);
        }
    };
    struct Opened final : ICrossRewardAdvertiser {
        std::vector<std::string> apps;
        void OpenApp(const CrossRewardAppData& data) override { apps.push_back(data.storeUrl); }
    };
    // Shared with the interactor, so the test can still read what was recorded. With both ends
    // replaced, no app has to be created.
    auto clicks = std::make_shared<Clicks>();
    auto opened = std::make_shared<Opened>();
    CrossRewardAdvertiserInteractor interactor(opened, clicks);
    // The first campaign is complete; the others lack the campaign id, the game and the campaign
    // name in turn. One click, "alpha/7", is therefore sent, while the four store addresses are
    // opened in the order of the calls.
    interactor.AdvertiseApp({{"alpha", "s", "m", "c", "android", "n", "7"}, "store/alpha"});
    interactor.AdvertiseApp({{"beta", "s", "m", "c", "android", "n", ""}, "store/beta"});
    interactor.AdvertiseApp({{"", "s", "m", "c", "android", "n", "8"}, "store/gamma"});
    interactor.AdvertiseApp({{"delta", "s", "m", "c", "android", "", "9"}, "store/delta"});
    EXPECT_EQ(clicks->sent, std::vector<std::string>{"alpha/7"});
    EXPECT_EQ(opened->apps, (std::vector<std::string>{"store/alpha", "store/beta", "store/gamma", "store/delta"}));
}

TEST_F(Support, AClientWithoutAnAdvertisingIdSendsNoClick) {
    CreateApp();
    // Points the campaign service at the test's server, so that clicks can be read back as
    // requests.
    Settings::Override("campaigns",
                       JsonValue::Object({{"url", Game().Server().Url()}, {"publishingAppId", "P"}}).ToText());
    // Clears what was received earlier, so the count below covers the clicks of this test.
    Game().Server().ForgetRequests();
    PLVNCampaignClient("").SendCampaignEvent("alpha", "s", "m", "c", "android", "n", "7");
    NullCampaignClient().SendCampaignEvent("alpha", "s", "m", "c", "android", "n", "7");
    // The client that does send goes last. Once its request has arrived the others have had at
    // least as long, and the extra half second below would still catch a late one.
    PLVNCampaignClient("A").SendCampaignEvent("alpha", "s", "m", "c", "android", "n", "7");
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("ads/click").empty(); }));
    Game().Seconds(0.5);
    const std::vector<backend::Request> sent = Game().Server().Requests("ads/click");
    ASSERT_EQ(sent.size(), 1U) << "only the client with an id sent";
    EXPECT_EQ(sent[0].query["adid"], JsonValue("A"));
}

TEST_F(Support, ACampaignClickCarriesTheServersValuesUnchangedAndNothingElse) {
    CreateApp();
    Settings::Override("campaigns",
                       JsonValue::Object({{"url", Game().Server().Url()}, {"publishingAppId", "P 1"}}).ToText());
    PLVNCampaignClient client("ad/id&x");
    // Holds the characters that have a meaning in an address: slash, question mark, ampersand,
    // equals sign, hash and space. The "%20" already looks encoded and must arrive as those three
    // characters, not as a space, so the percent sign has to be encoded too.
    const std::string odd = "a/b?c&d=e#f%20g h";
    Game().Server().ForgetRequests();
    client.SendCampaignEvent(odd, odd, "m", "c", "android", odd, "7");
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("ads/click").empty(); }));

    const std::vector<backend::Request> sent = Game().Server().Requests("ads/click");
    ASSERT_EQ(sent.size(), 1U);
    // An unencoded slash or question mark would have split the game id into further path parts or
    // a query.
    EXPECT_EQ(sent[0].route, "GET /api/v2/ads/click/" + odd) << "the game id arrives whole";
    const JsonValue pairs = JsonValue::Object({{"source", odd},
                                               {"medium", "m"},
                                               {"creative", "c"},
                                               {"platform", "android"},
                                               {"campaign_name", odd},
                                               {"campaign", "7"},
                                               {"publishing_app_id", "P 1"},
                                               {"adid", "ad/id&x"},
                                               {"redirect", "0"}});
    // The equal count rules out extra parameters, and the loop then checks each expected pair
    // whatever order they came in.
    EXPECT_EQ(sent[0].query.Size(), pairs.Size()) << sent[0].query.ToText();
    for (const JsonMember& pair : pairs.Members()) EXPECT_EQ(sent[0].query[pair.key], pair.value) << pair.key;
}

}  // namespace
}  // namespace karvex::support
