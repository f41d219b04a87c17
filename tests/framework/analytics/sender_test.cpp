/*
 * Checks how AnalyticsSender ties events together with an interaction id. The fixture gives the
 * senders a recorder in place of the real wrapper, and the tests compare the ids found in the
 * recorded parameters. A sender moves from no interaction, through a started one, to a stopped
 * one, after which its next event opens a new interaction by itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "framework/analytics/analytics_sender.h"
#include "framework/analytics/analytics_wrapper.h"
#include "support/engine/engine_test.h"

namespace karvex::analytics {
namespace {

/// Keeps each event's parameters, keyed by name, as the wrapper would receive them.
class EventRecorder final : public IAnalytics {
public:
    std::vector<Parameters> events;

    void LogEvent(std::string_view, const Parameters& parameters, bool) override { events.push_back(parameters); }
    void LogEvent(const CatalogMessage&, bool) override {}
    void SetUserProperties(const Parameters&) override {}
    void SetUserProperty(std::string_view, const Value&) override {}
};

class Sender : public EngineTest {
protected:
    // The wrapper is shared by all senders, so each test installs its own recorder instead of
    // relying on what an earlier one left.
    Sender() { AnalyticsSender::InitializeStatic(recorder); }

    /// The interaction id of each event so far; "" for an event without one.
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const Parameters& event : recorder->events) {
            const auto found = event.find(AnalyticsSender::keyInteractionId);
            ids.push_back(found == event.end() ? "" : found->second.Text().value_or(""));
        }
        return ids;
    }

    std::shared_ptr<EventRecorder> recorder = std::make_shared<EventRecorder>();
    AnalyticsSender sender;
};

TEST_F(Sender, AnInteractionTiesItsEventsAndTheFirstEventAfterAStopOpensANewOne) {
    sender.LogEvent("Before", {{"a", 1}});
    sender.StartInteraction();
    sender.LogEvent("Opened");
    // The id of the interaction wins over one that the caller passes under the same name.
    sender.LogEvent("Tapped", {{"interactionId", "the caller's"}});
    sender.StopInteraction();
    EXPECT_EQ(sender.InteractionId(), "00000000-0000-0000-0000-000000000000");
    // The first event after the stop creates an id and "Later again" reuses it, until the next
    // stop ends that interaction as well.
    sender.LogEvent("Later");
    sender.LogEvent("Later again");
    sender.StopInteraction();
    sender.LogEvent("After the second stop");

    const std::vector<std::string> ids = Ids();
    // The ids are read by index below, so a wrong count must end the test here.
    ASSERT_EQ(ids.size(), 6);
    EXPECT_EQ(ids[0], "");
    EXPECT_EQ(recorder->events[0].size(), 1) << "a sender outside any interaction sends its parameters unchanged";
    // The form of a random UUID, version 4: the third group starts with 4 and the fourth with 8,
    // 9, a or b.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (std::size_t event = 1; event < ids.size(); ++event) EXPECT_TRUE(std::regex_match(ids[event], form)) << event;
    EXPECT_EQ(ids[1], ids[2]);
    EXPECT_NE(ids[3], ids[2]);
    EXPECT_EQ(ids[4], ids[3]);
    EXPECT_NE(ids[5], ids[4]);
    EXPECT_EQ(recorder->events[1].size(), 1) << "an event without parameters carries the id alone";
}

TEST_F(Sender, ARepeatedStartReplacesTheIdAndNoWrapperDropsTheEvents) {
    sender.StartInteraction();
    const std::string first = sender.InteractionId();
    sender.StartInteraction();
    EXPECT_NE(sender.InteractionId(), first);

    // With the wrapper taken away, an event inside a running interaction is dropped without an
    // error. The fixture still owns the recorder, so it can be asked afterwards.
    AnalyticsSender::InitializeStatic(nullptr);
    sender.LogEvent("Lost");
    EXPECT_TRUE(recorder->events.empty());
}

}  // namespace
}  // namespace karvex::analytics
