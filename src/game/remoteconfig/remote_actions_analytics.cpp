/*
 * Reports refused or failed remote actions twice: as an analytics event with named parameters, and
 * as a one-line breadcrumb for the crash reporter.
 */
#include "game/remoteconfig/remote_actions_analytics.h"

#include <fmt/core.h>

#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "game/analytics/analytics.h"

namespace karvex::remoteconfig {

void RemoteActionsAnalytics::LogActionBlockedBy(const std::string& type, int actionId, const std::string& reason) {
    LogEvent("remote-actions::blocked-by-game", {{"type", type}, {"action_id", actionId}, {"reason", reason}});
    // The reason comes first here, unlike in the parameter list: type "offer", id 7 and reason
    // "is-in-game" read "Offer blocked: is-in-game, offer, 7".
    LogBreadcrumb(fmt::format("Offer blocked: {0}, {1}, {2}", reason, type, actionId));
}

void RemoteActionsAnalytics::LogInGameError(const std::string& type, const std::string& error) {
    // The error travels under the "reason" key, the same one that blocked actions use.
    LogEvent("remote-actions::in-game-error", {{"type", type}, {"reason", error}});
    LogBreadcrumb("Offer blocked: " + error + ", " + type);
}

void RemoteActionsAnalytics::LogBreadcrumb(const std::string& message) {
    sdk::Get<sdk::Monitoring>().LogBreadcrumb(message);
}

void RemoteActionsAnalytics::LogEvent(std::string_view eventId, const analytics::Parameters& parameters) {
    analytics::Analytics::ToolsAnalytics().LogEvent(eventId, parameters);
}

}  // namespace karvex::remoteconfig
