/*
 * Downloads the player's wheel offers, keeps the passive and the triggered ones in two lists, and
 * runs showing, spinning and ticket purchase through the host's controller. Initialize comes
 * first: it registers the queue executor and starts the download that fills both lists; until
 * then, show requests are refused. A show goes from an id lookup to ShowGroupedWheel and then
 * ShowWheel, which records the wheel on screen. Spin and PurchasePremiumTicket accept only that
 * wheel, and SendEvent adds its ids to analytics. Queued actions take the same path through
 * WheelActionExecutor.
 */
#include "framework/platform/liveops/wheel_module.h"

#include <cmath>

#include "base/fields.h"
#include "engine/scene/time.h"
#include "framework/platform/core/platform_threading.h"

namespace karvex::platform::liveops {
namespace {

// These reason codes go to the caller's onError and also serve as the error_type of analytics
// events, so changing a text changes what both of them receive.
constexpr std::string_view WheelsNotDownloaded = "wheels_not_downloaded";
constexpr std::string_view GroupedWheelNotFound = "grouped_wheel_not_found";
constexpr std::string_view TicketNotValid = "ticket_not_valid";
constexpr std::string_view WheelSource = "wheel-api";

// Gives the first entry with this id, or null when there is none. Each entry visited is
// dereferenced, so the list must hold no null pointer.
GroupedWheelPtr FindById(const GroupedWheelList& list, const std::string& id) {
    const auto found = std::ranges::find_if(list, [&](const GroupedWheelPtr& wheel) { return wheel->Id() == id; });
    return found == list.end() ? nullptr : *found;
}

}  // namespace

// An action of another class is never equal, as the cast then gives null. The trace id is left out
// of the comparison: the same content, payload and type arriving under two trace ids count as one
// action.
bool WheelAction::Equals(const AActionBase& other) const {
    const auto* action = dynamic_cast<const WheelAction*>(&other);
    return action && ContentId() == action->ContentId() && Payload() == action->Payload() && Type() == action->Type();
}

// Binds the JSON key that WheelActionExecutor::Convert reads the ticket from.
void WheelTriggeringPayload::Describe(Fields& fields) {
    fields("ticket_id", ticket_id);
}

// Stores the collaborators only; no request goes out before Initialize. The threading pointer may
// be null, which Dispatch handles by running its step in place. The module owns the wheel API but
// shares the controller.
WheelModule::WheelModule(IPlatformThreading* threading, IPlatformLogger& logger, IAnalyticsWrapper& analytics,
                         std::shared_ptr<ILiveOpsWheelController> wheelController, IQueueModule& queueModule,
                         ITriggeringModule& triggeringModule, std::unique_ptr<IWheelAPI> wheelAPI)
    : _wheelAPI(std::move(wheelAPI)),
      _threading(threading),
      _log(logger, "[Wheel] "),
      _analytics(analytics),
      _controller(std::move(wheelController)),
      _queue(queueModule),
      _triggering(triggeringModule) {}

WheelModule::~WheelModule() {
    *_alive = false;
}

// Returns a copy made under the lock, so a caller can walk it while a download or a spin replaces
// entries. The copy still points at the same grouped wheels. No value means that no download has
// succeeded yet, while an empty list means that one did and brought no passive wheel.
std::optional<GroupedWheelList> WheelModule::PassiveWheels() const {
    const std::scoped_lock lock(_passiveLock);
    return _passive;
}

void WheelModule::Initialize() {
    _log.LogDebug("Wheel::Initialize");
    // The executor is in place before the download is answered, so a wheel action can run early;
    // ShowTriggeredGroupedWheel then ends it with wheels_not_downloaded.
    _queue.AddExecutor(ActionType::Wheel, std::make_shared<WheelActionExecutor>(_threading, _log.Logger(), *this));
    GetWheels([this] { ReportInitialized(ModuleStage::Initialized); },
              [this](const OnErrorData&) { ReportInitialized(ModuleStage::Error); });
}

void WheelModule::Dispose() {
    _wheelAPI->Dispose();
}

// While a wheel is on screen, content_id is overwritten with the visible grouped wheel's id, but
// the other three are added only where the caller gave no value. A spin request for wheel "b"
// while "a" is visible therefore still reports wheel_id "b". With nothing on screen, the
// parameters go out as passed.
void WheelModule::SendEvent(std::string_view eventId, analytics::TextParameters parameters) {
    if (_visibleGroupedWheel && _visibleWheel) {
        parameters["content_id"] = _visibleGroupedWheel->Id();
        parameters.try_emplace("wheel_id", _visibleWheel->Id());
        parameters.try_emplace("wheel_group_id", _visibleGroupedWheel->Id());
        parameters.try_emplace("wheel_category", _visibleWheel->IsFree() ? "free" : "premium");
    }
    _analytics.SendEvent(eventId, std::move(parameters));
}

// Without a threading service the step runs at once, inside this call. Callers must therefore hold
// no lock that the step could need, and must not count on it running later.
void WheelModule::Dispatch(std::function<void()> step) {
    if (_threading) {
        _threading->Dispatch(std::move(step), DispatchOptions{.ThreadType = ThreadType::Main});
    } else {
        step();
    }
}

// Replaces both lists as a whole on success and leaves them as they were on failure, so an earlier
// download stays usable. Either handler may be empty.
void WheelModule::GetWheels(std::function<void()> onSuccess, std::function<void(const OnErrorData&)> onError) {
    const std::string traceId = TraceId::New();
    _log.LogDebug("Initialize::GetGroupedWheels Trace ID: " + traceId);
    SendEvent("liveops_sdk:wheel:get_wheels", {{"liveops_trace_id", traceId}});
    // The callbacks capture this, which does not keep the module alive. They test this weak
    // reference first, so an answer that comes after the module is destroyed returns before it
    // touches a member. The other asynchronous calls below use the same guard.
    const std::weak_ptr<bool> alive = _alive;
    _wheelAPI->GetGroupedWheels(
        traceId,
        [this, alive, onSuccess](const OnSuccessData& data) {
            if (alive.expired()) return;
            _log.LogDebug("Wheel::OnWheelDataDownloaded - got {0}", data.Response.GroupedWheels.size());
            SendEvent("liveops_sdk:wheel:get_wheels_success", {{"liveops_trace_id", data.TraceId}});
            // The predicate decides the split: passive grouped wheels go to the first list, the
            // rest to the second. The passive list is copied into the member rather than moved,
            // because it is still needed for the notification at the end.
            auto [passive, triggered] = Algorithm::SeparateBy<GroupedWheelPtr>(
                [](const GroupedWheelPtr& wheel) { return wheel->IsPassive(); }, ToModel(data.Response));
            {
                const std::scoped_lock lock(_passiveLock);
                _passive = passive;
            }
            {
                const std::scoped_lock lock(_triggeredLock);
                _triggered = std::move(triggered);
            }
            // Must follow the assignment of the triggered list, which it reads and without which
            // it only logs an error.
            RegisterTriggers();
            if (onSuccess) onSuccess();
            // Raised last and with both locks released, so a listener can call PassiveWheels and
            // get the list that it is being told about.
            _onPassiveWheelsUpdated.Raise(passive);
        },
        [this, alive, onError](const OnErrorData& data) {
            if (alive.expired()) return;
            _log.LogDebug("Wheel::OnWheelDownloadError");
            SendEvent("liveops_sdk:wheel:get_wheels_error",
                      {{"error_message", data.Error.ErrorMessage},
                       {"http_error_status", std::to_string(data.Error.StatusCode)},
                       {"liveops_trace_id", data.TraceId}});
            if (onError) onError(data);
        });
}

// Only the triggered list is walked, so events named by a passive grouped wheel are not
// registered. An event named by two grouped wheels is passed to the triggering module twice.
void WheelModule::RegisterTriggers() {
    if (!_triggered) {
        _log.LogError("Tried to register triggers but there is no wheels downloaded yet!");
        return;
    }
    _log.LogDebug("WheelModule::RegisterTriggers");
    for (const GroupedWheelPtr& groupedWheel : *_triggered) {
        for (const std::string& name : groupedWheel->Trigger().triggerEvents)
            _triggering.RegistryEvent(EventInfo(name, std::string(WheelSource)));
    }
}

// From here on Spin and PurchasePremiumTicket refuse with NoVisibleWheel, and SendEvent adds no
// wheel ids, until the next show.
void WheelModule::ClearVisible() {
    _visibleGroupedWheel = nullptr;
    _visibleWheel = nullptr;
}

// The whole time on screen in milliseconds. The millisecond part alone (0 to 999) would report a wheel seen for 2.5 s
// as 500 and one seen for 3 s as 0, so the total is sent.
std::string WheelModule::ImpressionTime() const {
    // The start is set anew by each ShowWheel, so a premium wheel that follows a free one reports
    // its own time and not the sum of both.
    const double seconds = Time::RealtimeSinceStartupAsDouble() - _shownAt;
    return std::to_string(std::llround(seconds * 1000));
}

// Shows the free wheel first and the premium one once the free one is dismissed. The success
// handler runs after the last wheel is dismissed, and an error on either wheel ends the whole
// show, so a failed free wheel means that the premium one is not tried. The new ticket goes to the
// free wheel and is ignored when there is none. The grouped wheel must not be null.
void WheelModule::ShowGroupedWheel(const GroupedWheelPtr& groupedWheel, const std::string& newTicket,
                                   std::function<void()> onSuccess, std::function<void(const std::string&)> onError) {
    _visibleGroupedWheel = groupedWheel;
    const std::weak_ptr<bool> alive = _alive;
    // The visible state is cleared before the caller hears of the end. A caller may start the next
    // show from its handler, and clearing afterwards would wipe the state of that new show.
    const auto finish = [this, alive, onSuccess] {
        if (alive.expired()) return;
        ClearVisible();
        if (onSuccess) onSuccess();
    };
    const auto fail = [this, alive, onError](const std::string& message) {
        if (alive.expired()) return;
        ClearVisible();
        if (onError) onError(message);
    };
    if (const WheelPtr& free = groupedWheel->FreeWheel()) {
        // A wheel action that failed to show runs again with the ticket that the wheel took the first time.
        if (!newTicket.empty() && std::ranges::find(free->Tickets(), newTicket) == free->Tickets().end())
            free->AddTicket(newTicket);
        ShowWheel(
            free,
            [this, alive, groupedWheel, finish, fail] {
                // Reached when the free wheel is dismissed; the visible grouped wheel is still set
                // then, as only the final handlers clear it.
                if (alive.expired()) return;
                // A spin may have brought the grouped wheel up to date meanwhile.
                const GroupedWheelPtr current = _visibleGroupedWheel ? _visibleGroupedWheel : groupedWheel;
                // With a free wheel F and a premium wheel P, dismissing F shows P, and dismissing
                // P calls finish. With F alone, dismissing F calls finish directly.
                if (const WheelPtr& premium = current->PremiumWheel()) {
                    ShowWheel(premium, finish, fail);
                } else {
                    finish();
                }
            },
            fail);
    } else if (const WheelPtr& premium = groupedWheel->PremiumWheel()) {
        ShowWheel(premium, finish, fail);
    } else {
        _log.LogError("Found a null wheel while showing GroupedWheel " + groupedWheel->Id());
        // Goes through the common failure handler so that the visible grouped wheel, already set
        // at the top, is cleared again.
        fail("null_wheel");
    }
}

// Both handlers are called without a test for empty, so a caller must pass real ones;
// ShowGroupedWheel wraps the optional handlers of its own caller for this reason.
void WheelModule::ShowWheel(const WheelPtr& wheel, std::function<void()> onDismiss,
                            std::function<void(const std::string&)> onError) {
    // Set before the event and the controller call: the event takes its wheel ids from here, and a
    // spin started from the screen is checked against it.
    _visibleWheel = wheel;
    _log.LogDebug("Let's show a wheel: " + wheel->Id());
    SendEvent("liveops_sdk:wheel:show_attempted");
    _shownAt = Time::RealtimeSinceStartupAsDouble();
    const std::weak_ptr<bool> alive = _alive;
    _controller->ShowWheel(
        wheel,
        [this, alive, onDismiss] {
            if (alive.expired()) return;
            // Sent before the handler runs, because the handler may clear the visible wheel or
            // show the premium one. After that the event would carry no ids or the wrong ones, and
            // the start time could belong to the next wheel.
            SendEvent("liveops_sdk:wheel:dismissed", {{"impression_time", ImpressionTime()}});
            onDismiss();
        },
        [this, alive, onError](const std::string& message) {
            if (alive.expired()) return;
            SendEvent("liveops_sdk:wheel:show_error",
                      {{"error_message", message}, {"impression_time", ImpressionTime()}});
            onError(message);
        });
}

// Tickets are not looked at here: a passive wheel is shown even when the player holds none, and it
// is Spin that then refuses with no_tickets.
void WheelModule::ShowPassiveWheel(const std::string& groupedWheelId, std::function<void()> onSuccess,
                                   std::function<void(const std::string&)> onError) {
    const std::string source = "passive";
    _log.LogDebug("ShowPassiveGroupedWheel - " + groupedWheelId);
    SendEvent("liveops_sdk:wheel:show_passive_requested",
              {{"wheel_group_id", groupedWheelId}, {"source_of_impression", source}});
    const std::optional<GroupedWheelList> passive = PassiveWheels();
    if (!passive) {
        _log.LogError("Tried to show wheel but there is no passives wheels downloaded yet!");
        SendEvent("liveops_sdk:wheel:show_error", {{"error_type", std::string(WheelsNotDownloaded)},
                                                   {"wheel_group_id", groupedWheelId},
                                                   {"source_of_impression", source}});
        if (onError) onError(std::string(WheelsNotDownloaded));
        return;
    }
    const GroupedWheelPtr found = FindById(*passive, groupedWheelId);
    if (!found) {
        _log.LogError("Error due to grouped wheel ID " + groupedWheelId + " not found!");
        SendEvent("liveops_sdk:wheel:show_error", {{"error_type", std::string(GroupedWheelNotFound)},
                                                   {"wheel_group_id", groupedWheelId},
                                                   {"source_of_impression", source}});
        if (onError) onError(std::string(GroupedWheelNotFound));
        return;
    }
    // The empty ticket text means that nothing is added to the free wheel.
    ShowGroupedWheel(found, "", std::move(onSuccess), std::move(onError));
}

// Looks only among the triggered grouped wheels; the id of a passive one ends as
// grouped_wheel_not_found. The ticket decides whether a grouped wheel with a free wheel may be
// shown.
void WheelModule::ShowTriggeredGroupedWheel(const std::string& groupedWheelId, const std::string& newTicket,
                                            const std::string& sourceOfImpression, std::function<void()> onSuccess,
                                            std::function<void(const std::string&)> onError) {
    _log.LogDebug("WheelModule::ShowGroupedWheel - " + groupedWheelId);
    SendEvent("liveops_sdk:wheel:show_requested",
              {{"wheel_group_id", groupedWheelId}, {"source_of_impression", sourceOfImpression}});
    if (!_triggered) {
        _log.LogError("Tried to show wheel but there is no wheels downloaded yet!");
        if (onError) onError(std::string(WheelsNotDownloaded));
        return;
    }
    const GroupedWheelPtr found = FindById(*_triggered, groupedWheelId);
    if (!found) {
        _log.LogError("Error due to grouped wheel ID " + groupedWheelId + " not found!");
        SendEvent("liveops_sdk:wheel:show_error",
                  {{"error_type", std::string(GroupedWheelNotFound)}, {"wheel_group_id", groupedWheelId}});
        if (onError) onError(std::string(GroupedWheelNotFound));
        return;
    }
    // With a free wheel, there are three outcomes. Ticket "t1" passed in: shown. No ticket passed
    // but one already held: shown, with a warning event. None passed and none held: refused with
    // ticket_not_valid. Without a free wheel the ticket does not matter, and the show goes ahead.
    if (!found->FreeWheel() || !newTicket.empty()) {
        ShowGroupedWheel(found, newTicket, std::move(onSuccess), std::move(onError));
    } else if (found->FreeWheel()->HasTicketAvailable()) {
        SendEvent("liveops_sdk:wheel:show_warning",
                  {{"error_type", std::string(TicketNotValid)}, {"wheel_group_id", groupedWheelId}});
        ShowGroupedWheel(found, newTicket, std::move(onSuccess), std::move(onError));
    } else {
        SendEvent("liveops_sdk:wheel:show_error",
                  {{"error_type", std::string(TicketNotValid)}, {"wheel_group_id", groupedWheelId}});
        if (onError) onError(std::string(TicketNotValid));
    }
}

// True means that a match was found and its show handed to Dispatch, not that a wheel appeared; a
// later failure is only logged. When several grouped wheels match, the first in the list wins. The
// predicate runs under the triggered lock, so it must stay short and must not call back into the
// module.
bool WheelModule::ShowOnRequest(const std::function<bool(const GroupedWheelMetadata&)>& matches) {
    std::string id;
    {
        // The host may ask from any thread, while a download or a spin replaces the list on the main thread.
        const std::scoped_lock lock(_triggeredLock);
        if (!_triggered || _triggered->empty()) return false;
        const auto found =
            std::ranges::find_if(*_triggered, [&](const GroupedWheelPtr& wheel) { return matches(*wheel); });
        if (found == _triggered->end()) return false;
        // Only the id leaves the locked block. The show looks it up again, so it uses the entry
        // that is in the list by then.
        id = (*found)->Id();
    }
    const std::weak_ptr<bool> alive = _alive;
    // Called after the lock is released: without a threading service the show runs right here, and
    // a spin answered during it takes the same lock.
    Dispatch([this, alive, id] {
        if (alive.expired()) return;
        _log.Logger().LogDebug("[Wheel] Show Grouped Wheel " + id);
        ShowTriggeredGroupedWheel(
            id, "", "mocked", [this] { _log.LogDebug("ShowGroupedWheelFromSegment - Success"); },
            [this](const std::string&) { _log.LogDebug("ShowGroupedWheelFromSegment - Error"); });
    });
    return true;
}

bool WheelModule::ShowTriggeredWheelByID(const std::string& targetID) {
    return ShowOnRequest([&](const GroupedWheelMetadata& wheel) { return wheel.Id() == targetID; });
}

bool WheelModule::ShowTriggeredWheelFromSegment(const std::string& targetSegmentID) {
    return ShowOnRequest([&](const GroupedWheelMetadata& wheel) { return wheel.SegmentId() == targetSegmentID; });
}

// Sends the first ticket of the visible wheel to the host. Checks run in order: the wheel must be
// the visible one, then hold a ticket, then that ticket must not be empty. A refusal is reported
// through the event and onError, and the host is not asked.
void WheelModule::Spin(const std::string& wheelId, std::function<void()> onSuccess,
                       std::function<void(const WheelSpinError&)> onError) {
    const std::string traceId = TraceId::New();
    _log.LogDebug("Spin Trace ID: " + traceId);
    SendEvent("liveops_sdk:wheel:spin_requested", {{"wheel_id", wheelId}, {"liveops_trace_id", traceId}});

    std::optional<WheelSpinError> refusal;
    std::optional<std::string> ticket;
    if (!_visibleWheel || _visibleWheel->Id() != wheelId) {
        refusal = WheelSpinError{WheelSpinErrorType::NoVisibleWheel, "wheel_not_visible"};
        _log.LogError("Error while spinning ticket. WheelId " + wheelId + " is not visible!");
    } else if (ticket = _visibleWheel->GetTicketToSpin(); !ticket) {
        refusal = WheelSpinError{WheelSpinErrorType::NoTicketAvailable, "no_tickets"};
    } else if (ticket->empty()) {
        refusal = WheelSpinError{WheelSpinErrorType::InvalidTicket, "invalid_ticket"};
    }
    if (refusal) {
        SendEvent("liveops_sdk:wheel:spin_error", {{"wheel_id", wheelId},
                                                   {"error_type", refusal->GetErrorTypeString()},
                                                   {"error_message", refusal->ErrorMessage},
                                                   {"liveops_trace_id", traceId}});
        if (onError) onError(*refusal);
        return;
    }

    // The ticket is taken from the wheel that was spun, even when the player has closed it since.
    const WheelPtr wheel = _visibleWheel;
    const std::weak_ptr<bool> alive = _alive;
    _controller->RequestMetagameToSpin(
        _visibleGroupedWheel->Id(), wheel->Id(), *ticket, traceId,
        [this, alive, wheel, ticket = *ticket, onSuccess](const WheelSpinData& data) {
            if (alive.expired()) return;
            // The ticket is removed only once the spin has succeeded. The error handler below
            // leaves it on the wheel, so the player can spin again with it.
            wheel->ConsumeTicketToSpin(ticket);
            bool updated = false;
            if (const GroupedWheelPtr& returned = data.GroupedWheelMetadata) {
                // Only while it is the one on screen; the player may have moved on to another meanwhile.
                if (_visibleGroupedWheel && *_visibleGroupedWheel == *returned) _visibleGroupedWheel = returned;
                // Both lists are replaced only here and after a download, on this thread: the index stays valid.
                if (returned->IsPassive()) {
                    // The index is -1 when no list was downloaded. A negative index leaves the
                    // list alone, and the success event then says "False"; the spin itself still
                    // counts as a success.
                    const int index = _passive ? Algorithm::IndexOf(PassiveWheels(), returned) : -1;
                    if (index >= 0) {
                        const std::scoped_lock lock(_passiveLock);
                        (*_passive)[index] = returned;
                    }
                    updated = index >= 0;
                } else {
                    const int index = _triggered ? Algorithm::IndexOf(*_triggered, returned) : -1;
                    if (index >= 0) {
                        const std::scoped_lock lock(_triggeredLock);
                        (*_triggered)[index] = returned;
                    }
                    updated = index >= 0;
                }
            }
            SendEvent("liveops_sdk:wheel:spin_success", {{"updated_wheel_metadata", updated ? "True" : "False"}});
            if (onSuccess) onSuccess();
        },
        [this, alive, onError](const WheelSpinError& error) {
            if (alive.expired()) return;
            _log.LogError("Got error while spinning: {0}", EnumName(error.ErrorType));
            SendEvent("liveops_sdk:wheel:spin_error",
                      {{"error_type", error.GetErrorTypeString()}, {"error_message", error.ErrorMessage}});
            if (onError) onError(error);
        });
}

// Accepts only the wheel on screen, as Spin does. The ticket joins the wheel after the host
// confirms the purchase, so a cancelled or failed one leaves the wheel's tickets unchanged.
void WheelModule::PurchasePremiumTicket(const std::string& wheelId, std::function<void()> onSuccess,
                                        std::function<void(const WheelPurchaseError&)> onError) {
    _log.LogDebug("PurchasePremiumTicket - wheel " + wheelId);
    const std::string traceId = TraceId::New();
    _log.LogDebug("PurchasePremiumTicket Trace ID: " + traceId);
    SendEvent("liveops_sdk:wheel:purchase_ticket_requested", {{"wheel_id", wheelId}, {"liveops_trace_id", traceId}});
    if (!_visibleWheel || _visibleWheel->Id() != wheelId) {
        const WheelPurchaseError error{WheelPurchaseErrorType::NoVisibleWheel, "wheel-not-visible"};
        _log.LogError("Error while purchasing ticket. WheelId " + wheelId + " is not visible!");
        SendEvent("liveops_sdk:wheel:purchase_ticket_error", {{"wheel_id", wheelId},
                                                              {"error_type", error.GetErrorTypeString()},
                                                              {"error_message", error.ErrorMessage},
                                                              {"liveops_trace_id", traceId}});
        if (onError) onError(error);
        return;
    }
    // Made before the purchase starts, so that the host is given the very value that the wheel
    // receives on success and that a later spin will send.
    const std::string ticket = TraceId::New();
    // A wheel without monetization gives an empty sku, and the request still goes to the host,
    // whose error handler reports any refusal.
    const std::string sku = _visibleWheel->Monetization() ? _visibleWheel->Monetization()->Sku : "";
    _log.LogDebug("PurchasePremiumTicket - sku " + sku);
    // The ticket belongs to the wheel that was bought for, on screen or not when the purchase ends.
    const WheelPtr wheel = _visibleWheel;
    const std::weak_ptr<bool> alive = _alive;
    _controller->BuyPremiumTicket(
        sku, wheelId, ticket, traceId,
        [this, alive, wheel, ticket, traceId, onSuccess] {
            if (alive.expired()) return;
            SendEvent("liveops_sdk:wheel:purchase_ticket_success", {{"liveops_trace_id", traceId}});
            wheel->AddTicket(ticket);
            if (onSuccess) onSuccess();
        },
        [this, alive, traceId, onError](const WheelPurchaseError& error) {
            if (alive.expired()) return;
            SendEvent("liveops_sdk:wheel:purchase_ticket_error", {{"error_type", error.GetErrorTypeString()},
                                                                  {"error_message", error.ErrorMessage},
                                                                  {"liveops_trace_id", traceId}});
            if (onError) onError(error);
        });
}

// Returns a WheelAction for every payload, which Execute relies on for its cast. A payload
// {"ticket_id": "t1"} sets the ticket "t1"; a payload [1] parses but is no object, so the problem
// is logged and the action goes on without a ticket.
ActionPtr WheelActionExecutor::Convert(const ActionPtr& action) {
    auto wheelAction =
        std::make_shared<WheelAction>(action->Payload(), action->LiveOpsTraceId(), action->ContentId(), "triggering");
    // A payload that is no JSON object holds no ticket either: both report the same reason.
    std::string reason;
    const std::optional<JsonValue> payload = JsonValue::TryParse(action->Payload());
    const std::string ticketId =
        payload && payload->IsObject() ? FromJson<WheelTriggeringPayload>(*payload).ticket_id : std::string();
    if (ticketId.empty()) {
        reason = "invalid-ticket";
    } else {
        wheelAction->SetTicketId(ticketId);
    }
    if (!reason.empty()) {
        _logger.LogError("Error while parsing ticked id from payload: " + reason);
        // The executor refers to the module without owning it, so the event is sent only while the
        // module exists.
        if (!_moduleAlive.expired()) {
            _wheelModule.SendEvent("liveops_sdk:wheel:action_error", {{"error_type", "ticket_id_parsing_error"},
                                                                      {"error_message", reason},
                                                                      {"content_id", action->ContentId()},
                                                                      {"payload", action->Payload()}});
        }
    }
    return wheelAction;
}

void WheelActionExecutor::Execute(const ActionPtr& action, SuccessHandler onSuccess, ErrorHandler onError) {
    // The queue keeps its executors and may outlive the module; a module that is gone shows nothing.
    if (_moduleAlive.expired()) return;
    _wheelModule.SendEvent("liveops_sdk:wheel:action_requested", {{"content_id", action->ContentId()}});
    // The missing ticket is not an error yet: ShowTriggeredGroupedWheel decides, and still shows a
    // grouped wheel that has no free wheel or whose free wheel already holds a ticket.
    const auto converted = std::static_pointer_cast<WheelAction>(Convert(action));
    _wheelModule.Dispatch([this, alive = _moduleAlive, converted, onSuccess, onError] {
        // Tested again because the module may be destroyed between the dispatch and this step.
        if (alive.expired()) return;
        _logger.LogDebug("[Wheel] Show Grouped Wheel " + converted->ContentId());
        // The queue is answered when the show ends, so success comes only after the last wheel is
        // dismissed. Both results carry the converted action, not the one that was passed in.
        _wheelModule.ShowTriggeredGroupedWheel(
            converted->GroupedWheelId(), converted->TicketId(), converted->SourceOfImpression(),
            [converted, onSuccess] { onSuccess(ExecutionSuccess{converted}); },
            [converted, onError](const std::string& message) { onError(ExecutionError{converted, message}); });
    });
}

}  // namespace karvex::platform::liveops
