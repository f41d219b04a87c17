/*
 * Supplies the fakes for the live-ops tests: an analytics service and a logger that record what
 * they get, and a list of event ids. An event goes into the record first and then on to every
 * added logger, so a test can drive a module that listens to analytics by sending events itself.
 * The list of ids matters because the analytics wrapper drops what is not allowed, and a dropped
 * event would look as if it had never been sent.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/liveops/monitoring.h"

namespace karvex::platform::liveops {

/// An analytics service that keeps what it is sent and hands every event to its loggers, as the platform's own does.
class RecordingAnalytics : public IAnalytics {
public:
    struct Sent {
        std::string id;
        analytics::TextParameters parameters;
    };

    bool IsInitialized() const override { return true; }
    void AddTrackingConsentListener(const std::function<void(bool)>&) override {}
    void SendEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool oneTime) override {
        // Recorded before it is forwarded, so an event that a logger sends in response comes later
        // in the record.
        sent.push_back({std::string(eventId), parameters});
        // A logger may add or remove loggers while it handles the event, which would invalidate a
        // loop over the member itself. The copied shared pointers also keep a logger that is
        // removed midway alive until the loop ends.
        const auto loggers = _loggers;
        for (const auto& logger : loggers) logger->LogEvent(eventId, parameters, oneTime);
    }
    void SendEvent(const analytics::CatalogMessage&, bool) override {}
    void SetIdentifier(std::string_view, const analytics::Value&) override {}
    void AddLogger(std::shared_ptr<IAnalyticsLogger> logger) override { _loggers.push_back(std::move(logger)); }
    void RemoveLogger(const IAnalyticsLogger& logger) override {
        // Compares addresses, so only that very object is removed; a logger that was not added
        // changes nothing.
        std::erase_if(_loggers, [&](const auto& added) { return added.get() == &logger; });
    }
    void TriggerAllEventsUpload() override {}
    void Dispose() override {}

    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (const Sent& event : sent) ids.push_back(event.id);
        return ids;
    }
    /// The ids that start with the text, in order.
    std::vector<std::string> Ids(std::string_view prefix) const {
        std::vector<std::string> ids;
        for (const Sent& event : sent) {
            if (event.id.starts_with(prefix)) ids.push_back(event.id);
        }
        return ids;
    }
    /// The last event of that id; fails the test when there is none.
    analytics::TextParameters Last(std::string_view id) const {
        // Searched from the back, because one id may have been sent several times. The result is a
        // copy, so a test can use [] on it without altering the record.
        for (auto event = sent.rbegin(); event != sent.rend(); ++event) {
            if (event->id == id) return event->parameters;
        }
        // Marks the test as failed but does not stop it; the empty map lets the caller's own
        // comparison go on.
        ADD_FAILURE() << "no event " << id;
        return {};
    }
    int Count(std::string_view id) const { return static_cast<int>(std::ranges::count(sent, id, &Sent::id)); }
    std::size_t LoggerCount() const { return _loggers.size(); }

    std::vector<Sent> sent;

private:
    std::vector<std::shared_ptr<IAnalyticsLogger>> _loggers;
};

/// Keeps every line that it is given, at every level.
class RecordingLogger : public IPlatformLogger {
public:
    PlatformLogLevel LogLevel() const override { return PlatformLogLevel::Trace; }
    // The field is dropped, so only the level and the message reach the lines.
    IPlatformLogger& WithField(const std::string&, JsonValue) override { return *this; }
    void Log(PlatformLogLevel level, const std::exception*, std::string_view message, std::source_location) override {
        // A line is the level's name, a space and the message, such as "Error [LiveOps SDK] ...".
        // Has() compares whole lines, so an expected text must start with the level.
        lines.push_back(EnumName(level) + " " + std::string(message));
    }

    bool Has(std::string_view line) const { return std::ranges::find(lines, line) != lines.end(); }

    std::vector<std::string> lines;
};

/// Every analytics event that the live-ops service sends, so that a test sees them all through the allow list.
inline std::vector<std::string> AllLiveOpsEvents() {
    std::vector<std::string> events;
    // The names are listed without their common prefix: "wheel_options_null" becomes
    // "liveops_sdk:wheel_options_null".
    for (const char* builder :
         {"sdk_disabled_by_config", "metagame_client_not_received_on_liveops_options", "builder_created_with_success",
          "wheel_options_null", "wheel_controller_null", "wheel_module_created_with_success",
          "queue_manager_already_initialized", "queue_manager_initialized_with_success",
          "triggering_system_already_initialized", "triggering_system_initialized_with_success",
          "sdk_created_with_success", "try_build_without_valid_options"})
        events.push_back(std::string("liveops_sdk:") + builder);
    // An event that the queue newly sends has to be added here too, or tests that use AllowAll()
    // will not see it.
    for (const char* queue :
         {"already_has_action_executor", "executor_added_with_success", "action_null", "action_executor_null",
          "action_already_on_execution_queue", "action_enqued_with_success", "queue_actions_empty",
          "try_process_queue_without_finish_previous_action", "execute_action_blocked", "send_action_to_execution",
          "success_called_with_null", "success_with_null_action", "action_confirmed_with_success",
          "success_with_different_action", "error_called_with_null", "error_with_null_action",
          "error_to_execute_action", "error_with_different_action", "disposing_action_executors"})
        events.push_back(std::string("liveops_sdk:") + queue);
    for (const char* triggering : {"adding_event_info", "handle_event", "evaluate_request_success",
                                   "evaluate_request_error", "sent_action_to_queue_manager", "registering_routes"})
        events.push_back(std::string("liveops_sdk:") + triggering);
    // These ids have one more segment: "get_wheels" becomes "liveops_sdk:wheel:get_wheels".
    for (const char* wheel : {"get_wheels", "get_wheels_success", "get_wheels_error", "show_passive_requested",
                              "show_requested", "show_warning", "show_error", "show_attempted", "dismissed",
                              "spin_requested", "spin_success", "spin_error", "purchase_ticket_requested",
                              "purchase_ticket_success", "purchase_ticket_error", "action_requested", "action_error"})
        events.push_back(std::string("liveops_sdk:wheel:") + wheel);
    return events;
}

inline std::set<std::string, std::less<>> AllowAll() {
    // Held in a local because both iterators must come from the same vector; calling the function
    // twice would pair iterators of two vectors. The transparent comparison of the set allows a
    // lookup by string view without building a string.
    const auto events = AllLiveOpsEvents();
    return {events.begin(), events.end()};
}

}  // namespace karvex::platform::liveops
