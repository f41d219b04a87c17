/*
 * Turns connection, purchase and ban happenings into analytics events, with the ban state kept as
 * a user property rather than an event. Callers report attempts and failed routes directly, while
 * the sockets' own signals drive the two disconnection events. Those two share a loss counter that
 * only a completed loss raises. The second class reports the steps of one connection attempt,
 * which all pass through LogStep so that each event has the same shape.
 */
#include "game/metagame/core/metagame_analytics.h"

#include "engine/device/device.h"
#include "framework/analytics/analytics_wrapper.h"
#include "game/analytics/analytics.h"

namespace karvex::metagame {
namespace {

// Asks the device when the event is built, because the socket signals bring no reachability with
// them; the connection events take theirs from the caller instead.
analytics::Parameters::value_type InternetReachability() {
    return {"internetReachability", Device::NetworkReachability()};
}

// Sets a property of the user, not of one event, so the last value written stands until another
// call replaces it: "none" after a successful connection, or one of the two ban values.
void SetBanStatus(const char* status) {
    analytics::Analytics::ToolsAnalytics().SetUserProperty("ban_status", status);
}

}  // namespace

// The interaction is opened before the event is logged, so that this event already belongs to the
// new attempt.
void MetagameAnalytics::ConnectionProcessStarted(const std::string& internetReachability, int currentCount,
                                                 int maxTriesCount) {
    StartInteraction();
    LogEvent("ConnectionProcessStarted", {{"internetReachability", internetReachability},
                                          {"triesCount", currentCount},
                                          {"maxTriesCount", maxTriesCount}});
}

void MetagameAnalytics::ConnectionProcessSucceeded(const std::string& internetReachability, int triesCount,
                                                   const std::string& serverVersion) {
    // Connecting proves that no ban holds the player now, so a status left by an earlier
    // CheaterDetected is cleared here, before the success is logged.
    SetBanStatus("none");
    LogEvent(
        "ConnectionProcessSucceeded",
        {{"internetReachability", internetReachability}, {"triesCount", triesCount}, {"serverVersion", serverVersion}});
}

void MetagameAnalytics::ConnectionProcessFailed(const std::string& internetReachability, int triesCount,
                                                const std::string& serverVersion, const std::string& reason) {
    LogEvent("ConnectionProcessFailed", {{"internetReachability", internetReachability},
                                         {"triesCount", triesCount},
                                         {"serverVersion", serverVersion},
                                         {"reason", reason}});
}

void MetagameAnalytics::ConnectionGaveUp(int triesCount) {
    LogEvent("ConnectionGaveUp", {{"triesCount", triesCount}});
}

// Handles a socket's ConnectionLost signal, subscribed in ConnectorsFactory::NewClient. Counts the
// loss as it reports it: the increment comes first, so the first loss is sent as 1 and the second
// as 2.
void MetagameAnalytics::SocketDisconnected(net::DisconnectReason reason, const std::optional<net::NetworkError>& error,
                                           bool wasConnecting) {
    // A loss without an error still sends both error fields, as the text "null", so the event
    // keeps the same set of parameters.
    const net::NetworkError shown = error.value_or(net::NetworkError{"null", "null"});
    LogEvent("SocketDisconnected", {
                                       InternetReachability(),
                                       {"reason", reason},
                                       {"error", shown.Error},
                                       {"errorDescription", shown.Description},
                                       {"sessionSocketsDisconnectionCount", ++_sessionSocketsDisconnectionCount},
                                       {"wasConnecting", wasConnecting},
                                   });
}

// Handles DisconnectionStarted and reads the counter without raising it. With no earlier loss the
// start reports 0 and the SocketDisconnected that follows reports 1, so the two numbers of one
// disconnection differ by one.
void MetagameAnalytics::SocketDisconnectionStart(net::DisconnectionOrigin origin,
                                                 net::PelornNetWorkState currentState) {
    LogEvent("DisconnectionProcessStarted", {
                                                InternetReachability(),
                                                {"sessionSocketsDisconnectionCount", _sessionSocketsDisconnectionCount},
                                                {"origin", origin},
                                                {"currentState", currentState},
                                            });
}

// Differs from RouteFailed in the event name alone. Neither method consults CriticalRoutesTable,
// so the caller must decide which of them fits the route.
void MetagameAnalytics::CriticalRouteFailed(const std::string& route, const std::string& errorCode,
                                            const std::string& errorMessage) {
    LogEvent("CriticalRouteFailed", {{"route", route}, {"errorCode", errorCode}, {"errorMsg", errorMessage}});
}

void MetagameAnalytics::RouteFailed(const std::string& route, const std::string& errorCode,
                                    const std::string& errorMessage) {
    LogEvent("RouteFailed", {{"route", route}, {"errorCode", errorCode}, {"errorMsg", errorMessage}});
}

void MetagameAnalytics::ConnectionState(const std::string& internetReachability, bool isConnectedWithMetagame) {
    LogEvent("ConnectionState",
             {{"internetReachability", internetReachability}, {"isConnectedWithMetagame", isConnectedWithMetagame}});
}

void MetagameAnalytics::WeaponPurchaseFailed(const std::string& weaponName, const std::string& currency,
                                             bool weaponSalesAreSynced) {
    LogEvent("WeaponPurchaseFailed",
             {{"weaponName", weaponName}, {"currency", currency}, {"weaponSalesAreSynced", weaponSalesAreSynced}});
}

// Logs no event; the ban shows only in the user property.
void MetagameAnalytics::CheaterDetected(bool isBanPermanent) {
    SetBanStatus(isBanPermanent ? "permanent_ban" : "temporary_ban");
}

void MetagameConnectionProcessAnalytics::ProcessStarted(bool processIsValid) {
    StartInteraction();
    LogStep(Step::ProcessStarted, processIsValid);
}

// The event takes its name from the enumerator, so renaming a Step also renames the event that
// analytics receives. The details are copied in one by one after the validity flag.
void MetagameConnectionProcessAnalytics::LogStep(Step step, bool processIsValid, const analytics::Parameters& details) {
    analytics::Parameters parameters{{keyProcessIsValid, processIsValid}};
    for (const auto& detail : details) parameters.insert(detail);
    LogEvent(EnumName(step), std::move(parameters));
}

// Reports both sides' verdicts separately, so a disagreement stays visible: true for the server
// and false for the client gives "migrate" under serverDecision and "create" under clientDecision.
void MetagameConnectionProcessAnalytics::DecisionOfMigrating(bool processIsValid, bool serverShouldMigrate,
                                                             bool clientShouldMigrate) {
    const auto decision = [](bool shouldMigrate) { return shouldMigrate ? migrateString : createString; };
    LogStep(Step::DecisionOfMigrating, processIsValid,
            {{keyServerDecision, decision(serverShouldMigrate)}, {keyClientDecision, decision(clientShouldMigrate)}});
}

}  // namespace karvex::metagame
