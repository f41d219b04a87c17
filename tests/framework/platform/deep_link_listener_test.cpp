/*
 * Drives a deep link listener through the SDK's link service and checks what comes out: a store
 * opening, an analytics event and a report to attribution. Each test opens links with
 * sdk::DeepLinks and reads the results from recording fakes. The menu fake also supplies the state
 * on which the listener decides. The fixture starts the engine and installs the analytics and menu
 * fakes before a test body creates the listener. It clears the listener's static hooks afterwards,
 * because those would outlive the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/sdk/deep_links.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/platform/deeplink/deep_link_listener.h"
#include "framework/platform/sdk/attribution_adapter.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

class RecordingAnalytics : public analytics::IAnalytics {
public:
    // Keeps the event id with its "deepLink" text. An absent or non-text value is kept as an empty
    // string rather than dropped, so the event still counts.
    void LogEvent(std::string_view eventId, const analytics::Parameters& parameters, bool) override {
        const auto link = parameters.find("deepLink");
        events.emplace_back(std::string(eventId),
                            link != parameters.end() && link->second.Text() ? *link->second.Text() : "");
    }
    void LogEvent(const analytics::CatalogMessage&, bool) override {}
    void SetUserProperties(const analytics::Parameters&) override {}
    void SetUserProperty(std::string_view, const analytics::Value&) override {}

    std::vector<std::pair<std::string, std::string>> events;
};

// Menu state that a test sets by hand. The defaults describe the case in which a promo link opens
// the store at once: in the menus, no tutorial in the way, no scene change.
class Menus : public IMenusNavigation {
public:
    bool MenusBlockedByTutorial() const override { return tutorialBlocks; }
    bool IsInMainOrMenus() const override { return inMenus; }
    bool IsChangingScene() const override { return changingScene; }
    void OpenPacksStore() override { ++storeOpened; }
    Signal<>& MenusLoaded() override { return menusLoaded; }

    bool tutorialBlocks = false;
    bool inMenus = true;
    bool changingScene = false;
    int storeOpened = 0;
    // Handed out by reference, so the test raises the very signal that the listener subscribes to.
    Signal<> menusLoaded;
};

/// Keeps the links that the attribution service is told of.
class RecordingAttribution : public IAdjust {
public:
    AdjustLogLevel AdjustOwnLogLevel() const override { return {}; }
    void LogEvent(const AdjustEvent&) override {}
    void LogEvent(const std::string&) override {}
    void AppWillOpen(const std::string& url) override { opened.push_back(url); }

    std::vector<std::string> opened;
};

class DeepLinkListenerTest : public EngineTest {
protected:
    void SetUp() override {
        Engine::Current().Start();
        analytics::AnalyticsSender::InitializeStatic(recorded);
        DeepLinkListener::SetNavigation(&menus);
    }

    void TearDown() override {
        // The hook is static while the menus belong to the fixture, so a pointer left here would
        // dangle once the test is over.
        DeepLinkListener::SetNavigation(nullptr);
        // The getter that a test installs can capture that test's locals by reference, so it must
        // not survive into the next test.
        DeepLinkListener::SetAttribution({});
    }

    DeepLinkListener& Listen() { return Add<DeepLinkListener>("DeepLinks"); }

    std::shared_ptr<RecordingAnalytics> recorded = std::make_shared<RecordingAnalytics>();
    Menus menus;
};

constexpr std::string_view PromoLink = "kvx17958337://promo_return_store";

TEST_F(DeepLinkListenerTest, OnlyTheExactPromoLinkOpensThePackStoreButEveryLinkIsReported) {
    Listen();
    // Each refused link departs from the promo link in one way: a trailing slash, an upper-case
    // scheme, a second "://", a missing "//", or no text at all. Comparing only the part after the
    // first "://" up to the next one would wrongly accept the fourth.
    const struct {
        std::string link;
        int opened;
    } cases[] = {
        {std::string(PromoLink), 1},
        {"kvx17958337://promo_return_store/", 0},
        {"KVX17958337://promo_return_store", 0},
        {"kvx17958337://promo_return_store://more", 0},
        {"kvx17958337:promo_return_store", 0},
        {"", 0},
    };
    for (const auto& [link, opened] : cases) {
        menus.storeOpened = 0;
        recorded->events.clear();
        sdk::Get<sdk::DeepLinks>().Open(link);
        EXPECT_EQ(menus.storeOpened, opened) << link;
        // Asserted, not just expected, because the next lines index the first event.
        ASSERT_EQ(recorded->events.size(), 1U) << link;
        EXPECT_EQ(recorded->events[0].first, "DeepLinkOpenEvent");
        EXPECT_EQ(recorded->events[0].second, link) << link;
    }
}

TEST_F(DeepLinkListenerTest, APromoLinkOutsideTheMenusOrBehindTheTutorialOpensNothing) {
    Listen();
    menus.inMenus = false;
    sdk::Get<sdk::DeepLinks>().Open(PromoLink);
    // Back in the menus, so that the tutorial alone refuses the second link.
    menus.inMenus = true;
    menus.tutorialBlocks = true;
    sdk::Get<sdk::DeepLinks>().Open(PromoLink);
    EXPECT_EQ(menus.storeOpened, 0);
    EXPECT_EQ(recorded->events.size(), 2U);
}

TEST_F(DeepLinkListenerTest, APromoLinkDuringASceneChangeOpensTheStoreOnceTheMenusHaveLoaded) {
    Listen();
    menus.changingScene = true;
    sdk::Get<sdk::DeepLinks>().Open(PromoLink);
    // A second link during the same scene change adds no second opening: the counter ends at 1,
    // not 2.
    sdk::Get<sdk::DeepLinks>().Open(PromoLink);
    EXPECT_EQ(menus.storeOpened, 0);
    menus.changingScene = false;
    menus.menusLoaded();
    // The second raise shows that the listener let go of the signal after the first one.
    menus.menusLoaded();
    EXPECT_EQ(menus.storeOpened, 1);
    EXPECT_FALSE(menus.menusLoaded.HasSubscribers());
}

TEST_F(DeepLinkListenerTest, ALinkOpenedBeforeTheListenerExistsReachesItOnceItStarts) {
    // Nobody listens yet, so the link waits in the link service and is delivered during Create(),
    // which takes the counter from 0 to 1.
    sdk::Get<sdk::DeepLinks>().Open(PromoLink);
    EXPECT_EQ(menus.storeOpened, 0);
    DeepLinkListener::Create();
    // Only logs. Had it made another listener, the next link would be handled twice and take the
    // counter from 1 to 3.
    DeepLinkListener::Create();
    EXPECT_EQ(TakeLogged("The deep link listener exists already."), 1);
    EXPECT_EQ(menus.storeOpened, 1);
    sdk::Get<sdk::DeepLinks>().Open(PromoLink);
    EXPECT_EQ(menus.storeOpened, 2);
}

TEST_F(DeepLinkListenerTest, EveryLinkReachesTheAttributionServiceThatTheApplicationHolds) {
    Listen();
    // Before the application holds one, links go to analytics only.
    RecordingAttribution* held = nullptr;
    // The getter is asked again for each link, not once: it yields null for the first link and the
    // recorder for the later two, hence two URLs but three events.
    DeepLinkListener::SetAttribution([&held]() -> IAdjust* { return held; });
    sdk::Get<sdk::DeepLinks>().Open("other://first");
    RecordingAttribution attribution;
    held = &attribution;
    sdk::Get<sdk::DeepLinks>().Open("other://second");
    sdk::Get<sdk::DeepLinks>().Open(PromoLink);
    EXPECT_EQ(attribution.opened, (std::vector<std::string>{"other://second", std::string(PromoLink)}));
    EXPECT_EQ(recorded->events.size(), 3U);
}

}  // namespace
}  // namespace karvex::platform
