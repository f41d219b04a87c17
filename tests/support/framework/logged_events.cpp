/*
 * Reads the analytics event file back as parsed JSON, one value per line. The filtered list and
 * the list of ids both go through the full read, so each call triggers an upload and reads the
 * file anew.
 */
#include "support/framework/logged_events.h"

#include <fstream>

#include "engine/device/data_folder.h"
#include "engine/sdk/analytics_delivery.h"

namespace karvex::analytics {

std::vector<JsonValue> LoggedEvents() {
    sdk::Get<sdk::AnalyticsDelivery>().TriggerAllEventsUpload();
    std::ifstream file(DataFolder::Path() / "analytics" / "events.jsonl");
    std::vector<JsonValue> events;
    // If the file cannot be opened, the loop never runs and the list is empty.
    for (std::string line; std::getline(file, line);) events.push_back(JsonValue::Parse(line));
    return events;
}

std::vector<JsonValue> LoggedEvents(std::string_view eventId) {
    std::vector<JsonValue> events = LoggedEvents();
    std::erase_if(events, [&](const JsonValue& event) { return event["event"].AsString() != eventId; });
    return events;
}

std::vector<std::string> LoggedEventIds() {
    std::vector<std::string> ids;
    for (const JsonValue& event : LoggedEvents()) ids.push_back(event["event"].AsString());
    return ids;
}

}  // namespace karvex::analytics
