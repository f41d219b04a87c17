/*
 * Drives the new-player bundle from the server's configuration and player state, through the
 * service's fetched status, to the popup, the map's pin and the purchase. Tests edit the server's
 * world, have the service fetch, let game time pass for the answer, and only then read the service
 * or the screen. The service answers from the status it last fetched, so a change on the server
 * shows in it only after another fetch. The edition tests also switch settings that are reached
 * through a static accessor and not through the fixture.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/telemetry/metrics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/item_lookups.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/menus_screen.h"
#include "game/offers/bundle/new_player_bundle_views.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/store/bundle/new_player_bundle_service.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

/// The new-player bundle, with the stand-in's section switched on.
class NewPlayerBundle : public GameTest {
protected:
    static NewPlayerBundleService& Service() { return App::ServicesProvider().GetNewPlayerBundleService(); }

    /// Past the fifth mission, with the map's other notices seen.
    void BootWithBundle(bool announced, const std::function<void(JsonValue&)>& change = {}) {
        // The profile starts with eight primary missions done, the number that the threshold cases
        // further down are measured against.
        Boot({.primaryMissions = 8, .specOpsMissions = 1});
        profile::Profile& user = App::User();
        user.SetMultiKillNotify(true);
        user.SetDailyNotify(true);
        user.SetSpecOpsNotify(true);
        // Passing false leaves the bundle's own announcement still to come, which the purchase
        // test needs. The other tests pass true so that its dialog does not stand in their way.
        user.SetStarterPackNotify(announced);
        user.Regions()[0].RepetitionLevels()[0].Win();
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue config = world.backendConfig["newPlayerBundle"];
            config.Set("enabled", true);
            // The change runs after the section is enabled and before it is stored back, so a test
            // can override any field, the switch included.
            if (change) change(config);
            world.backendConfig.Set("newPlayerBundle", config);
        });
        // The fetch has to follow the edit of the world, since the configuration fetched before it
        // would not have the section enabled. The two seconds give the answer time to arrive.
        App::BackendRemoteConfig().FetchConfig();
        Game().Seconds(2);
    }

    /// The map's own notices, which may come first.
    void CloseDialogs() {
        // Eight steps of half a second cover four seconds. The loop does not stop at the first
        // quiet step, because one notice may follow another after a pause.
        for (int step = 0; step < 8; ++step) {
            Game().Seconds(0.5);
            if (Game().Find("DialogPopup/Buttons/Ok")) Game().Tap("DialogPopup/Buttons/Ok");
        }
    }

    // Reads the state of the first player in the world, so the game must have booted and a player
    // must exist. Call it again after each action: a result kept from before does not show what
    // the server changed since.
    JsonValue ServerState() {
        JsonValue state;
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features["newPlayerBundle"]; });
        return state;
    }
};

// The queries are the class's: asked of no instance, they read the status that the one service holds.
TEST_F(NewPlayerBundle, TheClassAnswersItsQueriesFromTheStatusTheServiceHolds) {
    BootWithBundle(true);
    // The expiry compared below comes from the fetched status, so the test stops here if none has
    // arrived within five seconds.
    ASSERT_TRUE(Game().RunUntil([] { return NewPlayerBundleService::IsDataFetched(); }, 5));
    EXPECT_EQ(NewPlayerBundleService::GetOfferExpireTimeInUnix(), ServerState()["expireTimeUnix"].AsInt64());
    EXPECT_TRUE(NewPlayerBundleService::IsFeatureAvailable());
    EXPECT_FALSE(NewPlayerBundleService::HasPurchased());
    // Marking the purchase on the service is enough to end the offer at once: availability and the
    // banner both turn false with no new fetch in between.
    Service().SetPurchased();
    EXPECT_TRUE(NewPlayerBundleService::HasPurchased());
    EXPECT_FALSE(NewPlayerBundleService::IsFeatureAvailable());
    EXPECT_FALSE(NewPlayerBundleService::ShouldShowBanner());
}

// A refused fetch of the offer's status is tried again without a word, even in a development edition, whose
// loggers keep their tags.
TEST_F(NewPlayerBundle, ARefusedStatusIsTriedAgainWithoutLoggingTheRetry) {
    // Boot is called directly because BootWithBundle has no way to pass a prepare step. The
    // bundle's section therefore has to be enabled by hand below.
    Boot({.primaryMissions = 8, .specOpsMissions = 1}, {.prepare = [] { core::Edition::Current().retail = false; }});
    Game().Server().WithWorld([&](backend::World& world) {
        JsonValue config = world.backendConfig["newPlayerBundle"];
        config.Set("enabled", true);
        world.backendConfig.Set("newPlayerBundle", config);
    });
    App::BackendRemoteConfig().FetchConfig();
    Game().Seconds(2);
    constexpr const char* route = "metagame.newPlayerBundleHandler.getOfferStatus";
    Game().Server().Script(route, backend::Reply::Refuse("KVX-500"));
    std::vector<std::string> heard;
    // The listener is in place before the fetch and lives to the end of the test, so it hears both
    // the refusal and the retry.
    const LogListener listener([&](LogLevel, std::string_view message) { heard.emplace_back(message); });
    // Booting may already have asked for the status, so requests are counted from here. Two more
    // are needed: the refused one and its retry. With one request before, the wait ends at three.
    const std::size_t before = Game().Server().Requests(route).size();
    // What the tutorial asks for right after its introduction.
    Service().FetchOfferStatus();
    EXPECT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(route).size() >= before + 2; }, 10))
        << "the refused status is asked for again";
    // This comes after the wait for the second request, so the messages heard span the time in
    // which the retry was made. Other messages are allowed; only the retry's tag must be absent.
    EXPECT_THAT(heard, testing::Not(testing::Contains(testing::HasSubstr("[retry-data-fetcher]"))));
}

TEST_F(NewPlayerBundle, TheAnnouncementOpensTheBundleAndBuyingItGrantsWhatItShowsOnce) {
    BootWithBundle(false);
    EXPECT_TRUE(Service().ShouldShowBossPopup());
    GotoMenus(menus::MenusScreen::Missions);
    Game().Wait("DialogPopup/Buttons/Ok");
    Game().ExpectText("A welcome from the agency");
    Game().Tap("DialogPopup/Buttons/Ok");
    Game().Wait("NewPlayerBundlePopupScreenView/Buttons/Buy");
    // Accepting the announcement is what marks it as seen: the test booted with this flag false.
    EXPECT_TRUE(App::User().StarterPackNotify());
    Game().Seconds(2);
    Game().ExpectText("1,500");  // its diamonds, shown ten times as large
    Game().ExpectText("500");
    // The saving is worked out from the two prices: 4.99 / 9.99 is about 0.4995, which leaves 50
    // percent off after rounding.
    Game().ExpectText("50");  // $4.99 against $9.99
    Game().ExpectText("$4.99");
    Game().ExpectText("$9.99");
    // The weapon's picture shows once it is in, and its download view has gone with the download.
    const Ref<SceneObject> picture = Game().Find("NewPlayerBundlePopupScreenView/Weapon/Picture");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->ActiveInHierarchy());
    EXPECT_TRUE(picture->GetComponent<Image>()->GetSprite());
    Game().Screenshot(testing::TempDir() + "new_player_bundle_popup.png");
    // Its impression is counted once its purchase button has been in sight, with the trigger that opened it.
    const std::vector<JsonValue> impressions = analytics::LoggedEvents("OfferImpression");
    // The popup has been open for over two seconds by now, yet it counts as one impression.
    ASSERT_EQ(impressions.size(), 1U);
    EXPECT_EQ(impressions[0]["parameters"]["offer_name"].AsString(), "New Player Bundle");
    EXPECT_EQ(impressions[0]["parameters"]["trigger"].AsString(), "TutorialBossPopup");
    EXPECT_EQ(impressions[0]["parameters"]["impression_kind"].AsString(), "Popup");

    // The balances are taken just before the purchase and compared as differences, so the test
    // does not depend on what the booted profile owns.
    const std::int64_t gold = App::User().SoftCurrency();
    const int gems = App::User().HardCurrency();
    const int tokens = App::User().PVPCurrency();
    Game().Tap("NewPlayerBundlePopupScreenView/Buttons/Buy");
    Game().Seconds(3);
    EXPECT_EQ(App::User().SoftCurrency(), gold + 20000);
    // The profile gains 150 where the popup showed 1,500, because only the display multiplies by
    // ten. The PvP currency is shown as it is granted, 500 for 500.
    EXPECT_EQ(App::User().HardCurrency(), gems + 150);
    EXPECT_EQ(App::User().PVPCurrency(), tokens + 500);
    EXPECT_TRUE(App::User().Inventory().FindUniqueId("Goshawk")->Owned());
    // The purchase must be recorded on both sides: in the server's state for later fetches, and in
    // the status the service holds now.
    EXPECT_TRUE(ServerState()["purchased"].AsBool());
    EXPECT_TRUE(Service().HasPurchased());
    EXPECT_FALSE(Service().ShouldShowBanner());
    EXPECT_FALSE(Game().Find("NewPlayerBundlePopupScreenView/Buttons/Buy"));
}

/// The features under which content downloads are timed, in order.
struct TimedFeatures : platform::IPlatformMetrics, std::enable_shared_from_this<TimedFeatures> {
    // One type serves as both gauge and histogram and drops every value, since the tests only look
    // at which histograms are asked for.
    struct Ignored : platform::IGauge, platform::IHistogram {
        void Set(std::int32_t) override {}
        void Observe(double, const platform::Tags&) override {}
    };

    std::shared_ptr<platform::ICounter> CreateCounter(const std::string&, const std::optional<std::string>&,
                                                      const std::optional<std::string>&,
                                                      const platform::Tags&) override {
        return nullptr;
    }
    std::shared_ptr<platform::IGauge> CreateGauge(const std::string&, const std::optional<std::string>&,
                                                  const std::optional<std::string>&, const platform::Tags&) override {
        return std::make_shared<Ignored>();
    }
    std::shared_ptr<platform::IHistogram> CreateHistogram(const std::string& name, const std::optional<std::string>&,
                                                          const std::optional<std::string>&, const platform::Tags& tags,
                                                          const std::optional<std::vector<double>>&) override {
        // The feature is noted when the histogram is created, not when a time is observed, so a
        // download counts even if it never finishes. Histograms of other names are left out of the
        // list.
        if (name == "karvex.client.feature_bundle_loading_time") features.push_back(tags.ValueOr("feature"));
        return std::make_shared<Ignored>();
    }
    std::vector<std::shared_ptr<platform::ICounter>> GetCounterList() const override { return {}; }

    std::vector<std::string> features;
};

TEST_F(NewPlayerBundle, TheSessionsPopupCountsOnTheServerAndThePinOpensItWithoutCounting) {
    BootWithBundle(true);
    ASSERT_TRUE(Service().IsDataFetched());
    // A new run opens it by itself once the status has come.
    App::ForceSaveGame();
    Relaunch();
    Game().Wait("NewPlayerBundlePopupScreenView/Close");
    Game().Seconds(1);
    EXPECT_EQ(ServerState()["timesShowed"].AsInt(), 1);
    Game().Tap("NewPlayerBundlePopupScreenView/Close");
    Game().Seconds(1);
    // Installed only after the session's own popup has closed, so the features listed come from
    // what follows: the pin appearing, and the popup that the pin opens.
    const auto timed = std::make_shared<TimedFeatures>();
    platform::Metrics::Install(timed);

    GotoMenus(menus::MenusScreen::Missions);
    // Notices may cover the map on arrival, so they are cleared before the pin is waited for and
    // tapped.
    CloseDialogs();
    Game().Wait("NewPlayerBundlePin/Card");
    Game().ExpectText("Exclusive starter bundle");
    Game().Seconds(1);
    Game().Screenshot(testing::TempDir() + "new_player_bundle_pin.png");
    Game().Tap("NewPlayerBundlePin/Card");
    Game().Wait("NewPlayerBundlePopupScreenView/Close");
    // The count is still the 1 from the session's popup: opening the same view from the pin does
    // not use up a showing.
    EXPECT_EQ(ServerState()["timesShowed"].AsInt(), 1);
    EXPECT_FALSE(Service().IsPendingToShowOnSessionStart);
    // The weapon's picture is timed under the view that asked for it.
    EXPECT_THAT(timed->features, testing::IsSupersetOf({"playerbundlepopup", "playerbundlepin"}));
    // The popup answers its purchase button as its bounding area, the part that its impression must have in sight.
    const Ref<offers::NewPlayerBundlePopupScreenView> popup =
        FindObjectOfType<offers::NewPlayerBundlePopupScreenView>();
    ASSERT_TRUE(popup);
    const ui::IRectBoundsRetriever& bounds = *popup;
    EXPECT_EQ(bounds.GetBoundingRect(),
              Game().Find("NewPlayerBundlePopupScreenView/Buttons/Buy")->GetComponent<RectTransform>());
}

TEST_F(NewPlayerBundle, ThePinsBannerGoesWhenAMissionStartsFromTheMap) {
    BootWithBundle(true);
    GotoMenus(menus::MenusScreen::Missions);
    CloseDialogs();
    Game().Wait("NewPlayerBundlePin/Card");
    // The map is told directly that a mission is about to start, so the pin's reaction is tested
    // without loading a level.
    FindObjectOfType<campaign::Missions>()->WillStartMission();
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("NewPlayerBundlePin/Card"));
}

// An answer that says success but carries no status holds nothing to read: it counts as a failed fetch, the status held
// before goes, and the fetch is tried again until a status comes.
TEST_F(NewPlayerBundle, ASuccessWithoutAStatusIsAFailedFetchAndTriedAgain) {
    BootWithBundle(true);
    // A good status is fetched first, so that the failed fetch below has something to clear.
    // Without it, the check that no data is held would prove nothing.
    Service().FetchOfferStatus();
    Game().Seconds(0.5);
    ASSERT_TRUE(Service().IsDataFetched());
    int failures = 0;
    int fetched = 0;
    // Subscribing after the first fetch has been answered keeps that success out of the counts.
    const Subscription failed = Service().OnOfferStatusFetchFailed.Subscribe([&] { ++failures; });
    const Subscription succeeded = Service().OnOfferStatusFetched.Subscribe([&] { ++fetched; });
    // The empty answer is scripted for a single request, so the retry meets the server's normal
    // reply.
    Game().Server().Script("metagame.newPlayerBundleHandler.getOfferStatus",
                           backend::Reply::Answer(JsonValue::Object()).Times(1));
    Service().FetchOfferStatus();
    // Half a second is long enough for the empty answer to arrive but ends before the retry at one
    // second. That gap is where the failed state can be seen, so a longer wait here would let the
    // retry hide it.
    Game().Seconds(0.5);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(fetched, 0);
    EXPECT_FALSE(Service().IsDataFetched());
    EXPECT_FALSE(Service().ShouldShowBanner());
    // The retry, a second later, gets the usual answer.
    Game().Seconds(2);
    EXPECT_EQ(fetched, 1);
    EXPECT_TRUE(Service().IsDataFetched());
    // The handlers hold references to the counters, which are locals of this test, while the
    // service lives on after the body ends. They must be taken off before the counters go.
    Service().OnOfferStatusFetchFailed.Unsubscribe(failed);
    Service().OnOfferStatusFetched.Unsubscribe(succeeded);
}

TEST_F(NewPlayerBundle, ItRunsUntilItsLastSecondAndBetweenItsMissionThresholds) {
    BootWithBundle(true, [](JsonValue& config) { config.Set("popupShowLimit", 0); });
    ASSERT_TRUE(Service().IsFeatureAvailable());
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    // With eight missions done, the bundle is available while trigger <= 8 < disable and the end
    // is not past. A trigger of 8 passes and 9 fails; a disable of 8 fails and 9 passes. An end at
    // this very second still counts, one second earlier does not.
    const struct {
        std::int64_t expiresIn;
        int trigger;
        int disable;
        bool available;
    } cases[] = {
        {0, 0, 40, true},     {-1, 0, 40, false},  {3600, 8, 40, true},
        {3600, 9, 40, false}, {3600, 0, 8, false}, {3600, 0, 9, true},
    };
    for (const auto& [expiresIn, trigger, disable, available] : cases) {
        Game().Server().WithWorld([&](backend::World& world) {
            // The end belongs to the player's state and the thresholds to the shared
            // configuration. One fetch of the status brings both to the service.
            world.players.begin()->second.features["newPlayerBundle"].Set("expireTimeUnix", now + expiresIn);
            JsonValue config = world.backendConfig["newPlayerBundle"];
            config.Set("triggerAfterMission", trigger).Set("disableTriggerAfterMission", disable);
            world.backendConfig.Set("newPlayerBundle", config);
        });
        // Without a fetch in each round, the service would go on answering from the case before.
        Service().FetchOfferStatus();
        Game().Seconds(0.5);
        EXPECT_EQ(Service().IsFeatureAvailable(), available) << expiresIn << " " << trigger << " " << disable;
    }
    // The status's own copy of the configuration wins over the one the game holds.
    Game().Server().WithWorld([&](backend::World& world) {
        // An hour left and thresholds of 0 and 40 put the bundle well inside its window, so the
        // banner can only be held back by its own switch.
        world.players.begin()->second.features["newPlayerBundle"].Set("expireTimeUnix", now + 3600);
        JsonValue config = world.backendConfig["newPlayerBundle"];
        config.Set("triggerAfterMission", 0).Set("disableTriggerAfterMission", 40).Set("bannerEnabled", false);
        world.backendConfig.Set("newPlayerBundle", config);
    });
    // Only the status is fetched, not the remote configuration. The game's copy therefore still
    // has the banner enabled while the status says it is off, and the two can be told apart.
    Service().FetchOfferStatus();
    Game().Seconds(0.5);
    EXPECT_TRUE(NewPlayerBundleConfig::Get().BannerEnabled);
    EXPECT_FALSE(Service().ShouldShowBanner());
    EXPECT_FALSE(Service().ShouldShowPopupScreenOnSessionStart());
}

// The Korean edition sells the bundle, and shows its reference price, under its own package; the standard edition
// under the package the configuration names.
TEST_F(NewPlayerBundle, TheKoreanEditionSellsTheBundleUnderItsOwnPackage) {
    Boot({.primaryMissions = 8, .specOpsMissions = 1}, {.prepare = [] { core::Edition::Current().korea = true; }});
    ASSERT_TRUE(core::RuntimeInfo::IsKorea());
    const std::string standard = app::ProductSettings::Get().bundleId;
    const std::string korean = bundles::BundleId::KoreaId();
    const NewPlayerBundlePackage package = Service().GetConfig().Package;
    // An empty id would be found in any string, so the two searches below would pass without
    // showing anything.
    ASSERT_FALSE(standard.empty());
    // The standard id must occur in the product, or the replacement would change nothing and the
    // Korean expectation would equal the standard product.
    ASSERT_NE(package.sku.find(standard), std::string::npos);
    ASSERT_NE(package.mockSku.find(standard), std::string::npos);
    EXPECT_EQ(Service().Sku(), ReplaceAll(package.sku, standard, korean));
    EXPECT_EQ(Service().MockSku(), ReplaceAll(package.mockSku, standard, korean));
    // The edition is not part of the fixture, so it is set back here to let later tests in the
    // same process boot as the standard one.
    core::Edition::Current().korea = false;
}

TEST_F(NewPlayerBundle, TheStandardEditionSellsTheBundleUnderTheConfiguredProduct) {
    Boot({.primaryMissions = 8, .specOpsMissions = 1});
    const NewPlayerBundlePackage package = Service().GetConfig().Package;
    // Two empty products would also compare equal, so the configured one must have a value first.
    ASSERT_FALSE(package.sku.empty());
    EXPECT_EQ(Service().Sku(), package.sku);
    EXPECT_EQ(Service().MockSku(), package.mockSku);
}

}  // namespace
}  // namespace karvex::store
