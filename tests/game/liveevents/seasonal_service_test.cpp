/*
 * Drives the seasonal modes' event lookup and play data fetchers without an app, with the time,
 * the event list and the server all under the test's hand. A fetcher is built over the list
 * fetcher and the held communication: a fetch waits for the list, then leaves a request in
 * server.held, and the test answers it by its index. What the fetcher raises and keeps is then
 * checked through its events, its data and its error code. The feature has to be saved as enabled
 * and unlocked first, since a fetcher does not count its data as fetched without it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "framework/core/time/trusted_clock.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/seasonal_service.h"
#include "support/engine/engine_test.h"
#include "support/game/held_communication.h"

namespace karvex::liveevents::seasonal {
namespace {

constexpr std::int64_t Now = 1'700'000'000;

/// A trusted clock held at one moment.
struct StillClock : core::NaiveAppDateTime {
    // Constructing the object installs it as the trusted clock, so declaring it as a fixture
    // member is enough to hold the time for a test.
    StillClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return DateTime::FromUnixSeconds(Now); }
};

/// The live events' list fetcher, answered by the test.
struct ListFetcher : Tracked, app::IDataFetchStatusReportWithError {
    bool fetched = false;
    std::string error;

    bool IsDataFetched() const override { return fetched; }
    std::string GetError() const override { return error; }
    // The state is written before the event is raised, so a listener that asks IsDataFetched from
    // its callback already sees the new answer.
    void Succeed() {
        fetched = true;
        error.clear();
        FetchSucceeded();
    }
    // Leaves fetched as it was: a list that came once and fails later still counts as there, which
    // the tests below rely on when they fetch after a success.
    void Fail(std::string code) {
        error = std::move(code);
        FetchFailed();
    }
};

LiveEvent Event(std::string id, std::string type, std::int64_t start, std::int64_t end) {
    LiveEvent event;
    event.id = std::move(id);
    event.type = std::move(type);
    event.startDate = start;
    event.endDate = end;
    return event;
}

class SeasonalService : public EngineTest {
protected:
    // Members are constructed before this body runs, so the still clock is already installed when
    // the configuration is saved.
    SeasonalService() {
        LiveEventsConfig config;
        config.isEnabled = config.isUnlocked = true;
        LiveEventsConfig::SaveConfig(config);
    }

    StillClock clock;
    ListFetcher list;
    metagame::HeldCommunication server;
};

TEST_F(SeasonalService, AModeFindsTheFirstRunningEventWhoseTypeHoldsItsWordInAnyCase) {
    LiveEvents events;
    // Against "halloween", "soon" starts 60 s from now and "over" ended 60 s ago, so both are
    // passed over. "night" and "night-2" both run, and the earlier place in the list decides for
    // "night".
    events.events = {Event("soon", "halloween", Now + 60, Now + 600), Event("over", "Halloween", Now - 600, Now - 60),
                     Event("xmas-eve", "winter_XMAS_2026", Now - 60, Now + 600),
                     Event("night", "Halloween2026", Now - 60, Now + 600),
                     Event("night-2", "halloween", Now, Now + 60)};
    EXPECT_EQ(SeasonalModeEvents::FirstRunningEventId(&events, "halloween"), "night");
    // The word may stand anywhere in the type: "xmas" is found inside "winter_XMAS_2026".
    EXPECT_EQ(SeasonalModeEvents::FirstRunningEventId(&events, "xmas"), "xmas-eve");
    EXPECT_EQ(SeasonalModeEvents::FirstRunningEventId(&events, "headhunters"), "");
    EXPECT_EQ(SeasonalModeEvents::FirstRunningEventId(nullptr, "halloween"), "");
    EXPECT_TRUE(SeasonalModeEvents::IsAnyEventComingSoon(&events, "halloween"));
    EXPECT_FALSE(SeasonalModeEvents::IsAnyEventComingSoon(&events, "xmas"));
}

/// Asked before the live events are known, the fetcher waits for them and then asks once for each time it was asked.
TEST_F(SeasonalService, PlayDataIsAskedForOnceTheListHasComeAndNotBefore) {
    halloween::HalloweenLiveEventDataFetcher fetcher(list, "night", server);
    int succeeded = 0;
    fetcher.FetchSucceeded.Subscribe([&] { ++succeeded; });
    fetcher.Fetch();
    EXPECT_TRUE(server.held.empty());
    list.Succeed();
    ASSERT_EQ(server.held.size(), 1U);
    EXPECT_EQ(server.held[0].route, "metagame.halloweenLiveEventHandler.fetchEventData");
    EXPECT_EQ(server.held[0].payload["eventId"].AsString(), "night");
    // The waiting fetch was used up by the first success, so raising the event again must leave
    // the count at 1.
    list.Succeed();
    EXPECT_EQ(server.held.size(), 1U) << "a later list does not ask again by itself";

    server.Answer(0, "KVX-200",
                  JsonValue::Object({{"data", JsonValue::Parse(R"({"energyCost": 3, "winStreak": 4})")}}));
    EXPECT_EQ(succeeded, 1);
    ASSERT_TRUE(fetcher.IsDataFetched());
    EXPECT_EQ(fetcher.GetData()->energyCost, 3);
    EXPECT_EQ(fetcher.GetData()->winStreak, 4);

    fetcher.Fetch();
    EXPECT_EQ(server.held.size(), 2U) << "with the list there, the fetcher asks at once";

    // Two fetches while the list is awaited ask twice once it comes, each answer heard as it arrives.
    christmas::ChristmasLiveEventDataFetcher twice(list, "eve", server);
    // The list has already come for the first fetcher; taking the flag back puts the new one into
    // the waiting state, where its fetches are put off.
    list.fetched = false;
    twice.Fetch();
    twice.Fetch();
    EXPECT_EQ(server.held.size(), 2U);
    list.Succeed();
    // Two requests were held before, and the two waiting fetches add one each: 2 + 2 = 4, the new
    // ones at indexes 2 and 3.
    ASSERT_EQ(server.held.size(), 4U);
    EXPECT_EQ(server.held[3].route, "metagame.xmasEventHandler.fetchEventData");
    list.Succeed();
    EXPECT_EQ(server.held.size(), 4U) << "each fetch asks once";
}

/// A failure is heard as a failure and then as the end of the fetch; its code stays until the next failure.
TEST_F(SeasonalService, AFailedAnswerLeavesNoDataAndItsCodeOutlivesALaterSuccess) {
    christmas::ChristmasLiveEventDataFetcher fetcher(list, "xmas-eve", server);
    std::vector<std::string> heard;
    fetcher.FetchFailed.Subscribe([&] { heard.push_back("failed"); });
    fetcher.FetchSucceeded.Subscribe([&] { heard.push_back(fetcher.IsDataFetched() ? "fetched" : "ended"); });
    list.Succeed();
    fetcher.Fetch();
    ASSERT_EQ(server.held.size(), 1U);
    EXPECT_EQ(server.held[0].route, "metagame.xmasEventHandler.fetchEventData");
    // The refused answer carries data on purpose: with a failing code its energyCost must not be
    // taken over.
    server.Answer(0, "KVX-500", JsonValue::Object({{"data", JsonValue::Parse(R"({"energyCost": 2})")}}));
    EXPECT_EQ(heard, (std::vector<std::string>{"failed", "ended"}));
    EXPECT_FALSE(fetcher.IsDataFetched());
    EXPECT_EQ(fetcher.GetData(), nullptr);
    EXPECT_EQ(fetcher.GetError(), "KVX-500");

    fetcher.Fetch();
    // Answered requests keep their place in held, so the second fetch is index 1.
    server.Answer(1, "KVX-200",
                  JsonValue::Object({{"data", JsonValue::Parse(R"({"energyType": "christmas", "energyCost": 2})")}}));
    EXPECT_TRUE(fetcher.IsDataFetched());
    EXPECT_EQ(fetcher.GetData()->energyType, "christmas");
    EXPECT_EQ(fetcher.GetError(), "KVX-500");

    // The fetcher passes the list's failure on and reports the list's code ahead of its own
    // "KVX-500", which it still held until here.
    list.Fail("KVXC-LVEVT-001");
    EXPECT_EQ(heard.back(), "failed") << "a failed list reaches the mode's listeners";
    EXPECT_EQ(fetcher.GetError(), "KVXC-LVEVT-001") << "the list's error comes first";

    fetcher.Clear();
    EXPECT_FALSE(fetcher.IsDataFetched());
}

TEST_F(SeasonalService, PlayDataCountsAsFetchedOnlyWhileTheFeatureIsUnlocked) {
    halloween::HalloweenLiveEventDataFetcher fetcher(list, "night", server);
    list.Succeed();
    fetcher.Fetch();
    server.Answer(0, "KVX-200", JsonValue::Object({{"data", JsonValue::Object()}}));
    EXPECT_TRUE(fetcher.IsDataFetched());
    // Saving replaces the whole configuration, this time without isUnlocked. The data fetched
    // before stays in place, and just the answer of IsDataFetched changes.
    LiveEventsConfig locked;
    locked.isEnabled = true;
    LiveEventsConfig::SaveConfig(locked);
    EXPECT_FALSE(fetcher.IsDataFetched());
    EXPECT_NE(fetcher.GetData(), nullptr);
}

/// Disposed, the fetcher hears the list no more and has no listeners left; the data it had stays.
TEST_F(SeasonalService, ADisposedFetcherDropsItsListenersAndKeepsItsData) {
    halloween::HalloweenLiveEventDataFetcher fetcher(list, "night", server);
    int heard = 0;
    fetcher.FetchFailed.Subscribe([&] { ++heard; });
    fetcher.FetchSucceeded.Subscribe([&] { ++heard; });
    list.Succeed();
    fetcher.Fetch();
    server.Answer(0, "KVX-200", JsonValue::Object({{"data", JsonValue::Object()}}));
    EXPECT_EQ(heard, 1);
    fetcher.Dispose();
    list.Fail("KVX-000");
    // A disposed fetcher still sends its request, which is why there is an index 1 to answer. The
    // count stays at 1 because its listeners are gone.
    fetcher.Fetch();
    server.Answer(1, "KVX-200", JsonValue::Object({{"data", JsonValue::Object()}}));
    EXPECT_EQ(heard, 1);
    EXPECT_NE(fetcher.GetData(), nullptr);
}

}  // namespace
}  // namespace karvex::liveevents::seasonal
