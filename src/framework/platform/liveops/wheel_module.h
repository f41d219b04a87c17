#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "framework/platform/liveops/queue_module.h"
#include "framework/platform/liveops/triggering_module.h"
#include "framework/platform/liveops/wheel_api.h"

namespace karvex::platform {
class IPlatformThreading;
}

namespace karvex::platform::liveops {

/// A wheel action in the wheel executor's own kind. Two are equal when content id, payload and type are.
class WheelAction : public AActionBase {
public:
    WheelAction(std::string payload, std::string traceId, std::string contentId, std::string sourceOfImpression)
        : AActionBase(std::move(payload), ActionType::Wheel, std::move(traceId), std::move(contentId)),
          _sourceOfImpression(std::move(sourceOfImpression)) {}

    const std::string& GroupedWheelId() const { return ContentId(); }
    /// The free-wheel ticket that the server granted with the action; empty when the payload holds none.
    const std::string& TicketId() const { return _ticketId; }
    /// The executor's Convert sets it once it has read the payload, after the action is made.
    void SetTicketId(std::string ticket) { _ticketId = std::move(ticket); }
    const std::string& SourceOfImpression() const { return _sourceOfImpression; }

    bool Equals(const AActionBase& other) const override;

private:
    std::string _ticketId;
    std::string _sourceOfImpression;
};

/// The payload of a wheel action.
struct WheelTriggeringPayload {
    std::string ticket_id;

    void Describe(Fields& fields);
};

/// The elements for which the function answers true, and the others, each in the input's order.
template <class T>
struct SeparateResult {
    std::vector<T> Included;
    std::vector<T> Excluded;
};

/// The list helpers of the live-ops service. Grouped wheels, held by pointer, compare by their own equality.
struct Algorithm {
    template <class T>
    static SeparateResult<T> SeparateBy(const std::function<bool(const T&)>& includeFunc, const std::vector<T>& list) {
        if (!includeFunc) throw ArgumentError("includeFunc");
        SeparateResult<T> result;
        std::ranges::partition_copy(list, std::back_inserter(result.Included), std::back_inserter(result.Excluded),
                                    includeFunc);
        return result;
    }

    /// The index of the first element equal to the value, or -1.
    template <class T>
    static int IndexOf(const std::vector<T>& list, const T& value) {
        for (std::size_t index = 0; index < list.size(); ++index) {
            if (Equals(list[index], value)) return static_cast<int>(index);
        }
        return -1;
    }
    /// An absent list, as the passive wheels are before their first download, is an argument error.
    template <class T>
    static int IndexOf(const std::optional<std::vector<T>>& list, const T& value) {
        if (!list) throw ArgumentError("list");
        return IndexOf(*list, value);
    }

    template <class T>
    static bool Equals(const T& x, const T& y) {
        return x == y;
    }
    template <class T>
    static bool Equals(const std::shared_ptr<T>& x, const std::shared_ptr<T>& y) {
        return x == y || (x && y && *x == *y);
    }
};

/// The prize wheels of live-ops: downloaded, shown through the host's controller, spun and bought there.
class IWheelModule {
public:
    virtual ~IWheelModule() = default;

    virtual bool IsWheelVisible() const = 0;
    /// Absent before the first successful download. Safe on any thread.
    virtual std::optional<GroupedWheelList> PassiveWheels() const = 0;
    /// Raised with the passive wheels after each successful download.
    virtual Subscribers<const GroupedWheelList&>& OnPassiveWheelsUpdated() = 0;
    virtual void Spin(const std::string& wheelId, std::function<void()> onSuccess,
                      std::function<void(const WheelSpinError&)> onError) = 0;
    virtual void PurchasePremiumTicket(const std::string& wheelId, std::function<void()> onSuccess,
                                       std::function<void(const WheelPurchaseError&)> onError) = 0;
    virtual void ShowPassiveWheel(const std::string& groupedWheelId, std::function<void()> onSuccess,
                                  std::function<void(const std::string&)> onError) = 0;
    /// True when a triggered grouped wheel matched and its showing was dispatched to the main thread. Safe on any
    /// thread.
    virtual bool ShowTriggeredWheelByID(const std::string& targetID) = 0;
    virtual bool ShowTriggeredWheelFromSegment(const std::string& targetSegmentID) = 0;
    virtual void GetWheels(std::function<void()> onSuccess, std::function<void(const OnErrorData&)> onError) = 0;
};

/// Everything but the passive list's reads and the showing on request runs on the main thread.
class WheelModule : public IWheelModule, public ILiveOpsModule, public IDisposable {
public:
    /// Without threading, dispatched work runs at once.
    WheelModule(IPlatformThreading* threading, IPlatformLogger& logger, IAnalyticsWrapper& analytics,
                std::shared_ptr<ILiveOpsWheelController> wheelController, IQueueModule& queueModule,
                ITriggeringModule& triggeringModule, std::unique_ptr<IWheelAPI> wheelAPI);
    ~WheelModule() override;
    WheelModule(const WheelModule&) = delete;
    WheelModule& operator=(const WheelModule&) = delete;

    bool IsWheelVisible() const override { return _visibleWheel != nullptr; }
    std::optional<GroupedWheelList> PassiveWheels() const override;
    Subscribers<const GroupedWheelList&>& OnPassiveWheelsUpdated() override { return _onPassiveWheelsUpdated; }
    void Spin(const std::string& wheelId, std::function<void()> onSuccess,
              std::function<void(const WheelSpinError&)> onError) override;
    void PurchasePremiumTicket(const std::string& wheelId, std::function<void()> onSuccess,
                               std::function<void(const WheelPurchaseError&)> onError) override;
    void ShowPassiveWheel(const std::string& groupedWheelId, std::function<void()> onSuccess,
                          std::function<void(const std::string&)> onError) override;
    bool ShowTriggeredWheelByID(const std::string& targetID) override;
    bool ShowTriggeredWheelFromSegment(const std::string& targetSegmentID) override;
    void GetWheels(std::function<void()> onSuccess, std::function<void(const OnErrorData&)> onError) override;

    std::string ModuleName() const override { return "Wheel"; }
    /// Registers the wheel executor and downloads the wheels.
    void Initialize() override;
    /// Disposes the wheel API.
    void Dispose() override;

    // The steps that the wheel executor runs a queued wheel action with.
    /// Shows a triggered grouped wheel by id, adding the ticket to its free wheel when there is one.
    void ShowTriggeredGroupedWheel(const std::string& groupedWheelId, const std::string& newTicket,
                                   const std::string& sourceOfImpression, std::function<void()> onSuccess,
                                   std::function<void(const std::string&)> onError);
    /// While a wheel is on screen, the event also names it.
    void SendEvent(std::string_view eventId, analytics::TextParameters parameters = {});
    void Dispatch(std::function<void()> step);
    IPlatformLogger& Logger() const { return _log.Logger(); }
    /// Expires with the module.
    std::weak_ptr<bool> AliveToken() const { return _alive; }

private:
    void RegisterTriggers();
    void ShowGroupedWheel(const GroupedWheelPtr& groupedWheel, const std::string& newTicket,
                          std::function<void()> onSuccess, std::function<void(const std::string&)> onError);
    void ShowWheel(const WheelPtr& wheel, std::function<void()> onDismiss,
                   std::function<void(const std::string&)> onError);
    bool ShowOnRequest(const std::function<bool(const GroupedWheelMetadata&)>& matches);
    void ClearVisible();
    /// The time that the visible wheel has been on screen, in whole milliseconds.
    std::string ImpressionTime() const;

    Subscribers<const GroupedWheelList&> _onPassiveWheelsUpdated;
    std::unique_ptr<IWheelAPI> _wheelAPI;
    std::optional<GroupedWheelList> _triggered;
    std::optional<GroupedWheelList> _passive;
    /// Held where the passive list is read, and also where the main thread replaces or updates it: a read from another
    /// thread would otherwise race with that write.
    mutable std::mutex _passiveLock;
    /// Held where the main thread replaces the triggered list and where a request from another thread reads it.
    std::mutex _triggeredLock;
    IPlatformThreading* _threading;
    ModuleLog _log;
    IAnalyticsWrapper& _analytics;
    std::shared_ptr<ILiveOpsWheelController> _controller;
    IQueueModule& _queue;
    ITriggeringModule& _triggering;
    GroupedWheelPtr _visibleGroupedWheel;
    WheelPtr _visibleWheel;
    /// The stopwatch of the wheel on screen: the moment it was shown, read against the clock when it closes.
    double _shownAt = 0;
    /// The host's controller and the wheel service may answer after the module is gone; every callback checks this
    /// first.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// Runs a queued wheel action by showing its grouped wheel with the ticket that the payload grants.
class WheelActionExecutor : public IActionExecutor {
public:
    WheelActionExecutor(IPlatformThreading* threading, IPlatformLogger& logger, WheelModule& wheelModule)
        : _threading(threading), _logger(logger), _wheelModule(wheelModule), _moduleAlive(wheelModule.AliveToken()) {}

    /// A payload without a ticket is reported and the action kept, with an empty ticket.
    ActionPtr Convert(const ActionPtr& action) override;
    void Execute(const ActionPtr& action, SuccessHandler onSuccess, ErrorHandler onError) override;

private:
    /// Kept as handed over; the showing is dispatched through the module's own dispatch, which runs it at once when
    /// the builder gave no threading.
    [[maybe_unused]] IPlatformThreading* _threading;
    IPlatformLogger& _logger;
    WheelModule& _wheelModule;
    std::weak_ptr<bool> _moduleAlive;
};

}  // namespace karvex::platform::liveops
