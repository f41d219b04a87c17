/*
 * Joins two separate paths between the game and the live-ops servers. Outward, the listener passes
 * analytics events to the module, which drops names nobody registered and has the API client post
 * the rest for evaluation; the HTTP answer is merely reported to analytics and carries no action
 * back. Inward, a push from the game server becomes an action and goes to the queue. Both paths
 * start with Initialize, while registrations may come before or after it because names are looked
 * up as events arrive.
 */
#include "framework/platform/liveops/triggering_module.h"

#include <functional>

#include "base/bytes.h"
#include "base/fields.h"
#include "framework/core/app/runtime_info.h"
#include "framework/net/rest/secure_networking.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/metagame/metagame_client.h"

namespace karvex::platform::liveops {

std::string RunningPlatformName() {
    if (core::RuntimeInfo::IsAndroid()) return "Android";
    return core::RuntimeInfo::IsIos() ? "iOS" : "Linux";
}

// Leaves the source out, so two registrations of one name from different sources read the same in
// the log.
std::string EventInfo::ToString() const {
    return "EventInfo (Event Id: " + EventName + ")";
}

// The factor keeps the two hashes from cancelling: a name equal to its source would otherwise
// always give 0.
std::size_t EventInfo::Hash() const {
    return (std::hash<std::string>{}(EventName) * 397) ^ std::hash<std::string>{}(Source);
}

// Hashes the map's address, not its contents, to agree with operator==: two events with equal
// entries in different maps are unequal.
std::size_t TriggerEvent::Hash() const {
    return (std::hash<const analytics::TextParameters*>{}(&Parameters) * 397) ^ std::hash<std::string>{}(EventName);
}

// Entries are joined by a comma without a space, so parameters a = "x" and b = "y" print as "a" :
// "x","b" : "y" between the braces.
std::string TriggerEvent::ToString() const {
    std::string entries;
    for (const auto& [key, value] : Parameters) {
        if (!entries.empty()) entries += ",";
        entries += "\"" + key + "\" : " + JsonValue(value).Dump();
    }
    return "Trigger event:{\n  EventName: " + EventName + "\n  Parameters: {" + entries + "}\n}";
}

// The listener must already be owned by a shared_ptr, or shared_from_this throws. The callback is
// set before the logger is added, so that an event heard right on registration is not lost.
void EventListener::Watch(std::function<void(const TriggerEvent&)> callback) {
    _callback = std::move(callback);
    _analytics.GetInstance().AddLogger(shared_from_this());
}

void EventListener::UnWatch() {
    _analytics.GetInstance().RemoveLogger(*this);
    _callback = nullptr;
}

// Does nothing while no callback is set, as after UnWatch. The trigger event is a temporary that
// refers to the caller's map, so the callback has to finish with it before returning.
void EventListener::LogEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool) {
    if (_callback) _callback({std::string(eventId), parameters});
}

void EvaluateEvent::Describe(Fields& fields) {
    fields("player_id", player_id);
    fields("event_name", event_name);
    fields("event_parameters", event_parameters);
    fields("trace_id", trace_id);
}

void MetagamePush::Describe(Fields& fields) {
    fields("content_id", content_id);
    fields("payload", payload);
    fields("type", type);
    fields("trace_id", trace_id);
}

// An action of another class is unequal even if its fields match, because the cast then yields
// null.
bool HandleAction::Equals(const AActionBase& other) const {
    const auto* action = dynamic_cast<const HandleAction*>(&other);
    return action && Payload() == action->Payload() && Type() == action->Type() && ContentId() == action->ContentId();
}

std::size_t HandleAction::Hash() const {
    const std::size_t payload = std::hash<std::string>{}(Payload());
    const std::size_t type = std::hash<int>{}(static_cast<int>(Type()));
    return 17 * (payload + type) + std::hash<std::string>{}(ContentId());
}

TriggeringApi::TriggeringApi(const std::string& token, std::string url, IPlatformLogger& logger, std::string playerId,
                             int /*gameId*/, std::string platform)
    : _credential(ToBase64(token)),
      _logger(logger),
      _platform(std::move(platform)),
      _playerId(std::move(playerId)),
      _url(std::move(url)) {}

// Posts one request and returns at once; one of the two callbacks runs later, and either may be
// empty.
void TriggeringApi::EvaluateEvent(const TriggerEvent& triggerEvent, std::function<void()> success,
                                  std::function<void(const Error&)> error) {
    _logger.LogInfo("Evaluating event");
    // The qualified name is needed because, inside this method, the plain one means the method
    // itself. The parameters are copied here, while the caller's map is still alive, and each
    // request gets a new trace id.
    const liveops::EvaluateEvent body{_playerId, triggerEvent.EventName, triggerEvent.Parameters, TraceId::New()};
    net::NameValueCollection headers;
    headers["Authorization"] = {"Basic " + _credential};
    headers["Source"] = {_source};
    headers["Version"] = {std::string(Version)};
    headers["Platform"] = {_platform};
    HttpRequest request = net::SecureNetworking::CreateRequest(
        {.url = _url, .path = std::string(Path), .headers = headers}, "POST", ToJsonText(body));
    // The handler captures the callbacks but not this client, so the answer can be handled even
    // after the client is gone.
    http::Send(std::move(request),
               [success = std::move(success), error = std::move(error)](const HttpResponse& answer) {
                   // A request that got no answer at all fails with status 0 and what the transport said.
                   const bool answered = answer.IsSuccess() || answer.outcome == HttpOutcome::HttpError;
                   const int status = answered ? answer.status : 0;
                   // 304 counts as success beside the 2xx range: 204 calls success, while 404
                   // calls error with 404 and the answer's body.
                   if (status == 304 || (status >= 200 && status <= 299)) {
                       if (success) success();
                   } else if (error) {
                       error({status, answered ? answer.body : answer.error});
                   }
               });
}

TriggeringModule::TriggeringModule(IAnalyticsWrapper& analytics, IPlatformLogger& logger,
                                   std::unique_ptr<ITriggeringApi> api, IMetagameClient& client, IQueueModule& queue)
    : _analytics(analytics),
      _log(logger, "Triggering System - "),
      _api(std::move(api)),
      _client(client),
      _queue(queue),
      _listener(std::make_shared<EventListener>(analytics)) {}

TriggeringModule::~TriggeringModule() {
    // An answer or a push that arrives after the module ended finds nothing to report to.
    *_alive = false;
}

// Rejects a missing info, an empty name or an empty source with a logged error, before the map is
// touched, so a bad registration leaves no entry behind.
void TriggeringModule::RegistryEvent(const std::optional<EventInfo>& info) {
    if (!info) {
        _log.LogError("The event info can't be null");
        return;
    }
    if (info->EventName.empty()) {
        _log.LogError("The event id of the event info can't be null or empty");
        return;
    }
    if (info->Source.empty()) {
        _log.LogError("The source cannot be null or empty");
        return;
    }
    // Sent before the duplicate check, so a repeated registration is reported to analytics too.
    _analytics.SendEvent("liveops_sdk:adding_event_info",
                         {{"event_id", info->EventName}, {"event_source", info->Source}});
    _log.LogInfo("Adding event info: {0} to events", info->ToString());
    // Creates an empty list on a name's first registration. Infos match on name and source
    // together, so one name from two sources gives two entries.
    auto& infos = _events[info->EventName];
    if (std::ranges::find(infos, *info) != infos.end()) {
        _log.LogInfo("Event info: {0} already registered", info->ToString());
        return;
    }
    infos.push_back(*info);
}

void TriggeringModule::Initialize() {
    // The callbacks hold a weak pointer, which expires when the module's own shared pointer is
    // destroyed. This matters because the destructor neither removes the listener nor ends the
    // push subscription, so either may still call in afterwards.
    const std::weak_ptr<bool> alive = _alive;
    _listener->Watch([this, alive](const TriggerEvent& event) {
        if (!alive.expired()) HandleEvent(event);
    });
    _client.Subscribe(std::string(PushRoute), [this, alive](const JsonValue& push) {
        if (!alive.expired()) HandleAction(push);
    });
    _analytics.SendEvent("liveops_sdk:registering_routes");
    // Reported last, once both the listener and the push route are in place.
    ReportInitialized(ModuleStage::Initialized);
}

// Pushes still reach the queue after this, until the module is destroyed.
void TriggeringModule::Dispose() {
    _listener->UnWatch();
}

// Looks at the name alone, so an event registered by several sources still leads to a single
// evaluation request.
void TriggeringModule::HandleEvent(const TriggerEvent& triggerEvent) {
    if (!_events.contains(triggerEvent.EventName)) return;
    _analytics.SendEvent("liveops_sdk:handle_event", {{"event_id", triggerEvent.EventName}});
    _log.LogInfo("Handle event: {0}", triggerEvent.ToString());
    const std::weak_ptr<bool> alive = _alive;
    // The event is passed by reference and is valid just for this call. The answer may come after
    // the module has ended, hence the check before any member is used.
    _api->EvaluateEvent(
        triggerEvent,
        [this, alive] {
            if (!alive.expired()) _analytics.SendEvent("liveops_sdk:evaluate_request_success");
        },
        [this, alive](const Error& error) {
            if (alive.expired()) return;
            // Analytics parameters are text, so the status is converted; with TriggeringApi, a
            // request that got no answer reports "0".
            _analytics.SendEvent(
                "liveops_sdk:evaluate_request_error",
                {{"error_message", error.ErrorMessage}, {"status_code", std::to_string(error.StatusCode)}});
        });
}

void TriggeringModule::HandleAction(const JsonValue& body) {
    const auto push = FromJson<MetagamePush>(body);
    const auto type = static_cast<ActionType>(push.type);
    // Qualified because the plain name means this method here. The trace id travels with the
    // action but plays no part in its equality.
    const auto action = std::make_shared<liveops::HandleAction>(push.payload, type, push.trace_id, push.content_id);
    // Goes out before the queue decides, so it also counts an action that the queue then turns
    // away.
    _analytics.SendEvent(
        "liveops_sdk:sent_action_to_queue_manager",
        {{"action_type", EnumName(type)}, {"liveops_trace_id", push.trace_id}, {"content_id", push.content_id}});
    _log.LogInfo("handle action from metagame push: Type:{0} Trace Id:{1} Content Id:{2} Payload:{3}", EnumName(type),
                 push.trace_id, push.content_id, push.payload);
    _queue.Enqueue(action);
}

}  // namespace karvex::platform::liveops
