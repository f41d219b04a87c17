#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/liveops/queue_module.h"
#include "framework/platform/liveops/triggering_module.h"
#include "framework/platform/liveops/wheel_module.h"

namespace karvex::platform {
class IAnalytics;
class IMetagameClient;
class IPlatformIdentification;
class IPlatformThreading;
}  // namespace karvex::platform

namespace karvex::platform::liveops {

/// What the host sees of the live-ops service.
class ILiveOps {
public:
    virtual ~ILiveOps() = default;

    virtual void EnqueueAction(const ActionPtr& actionBase) = 0;
    /// Runs the next queued action, one a call.
    virtual void ProcessActionQueue() = 0;
    virtual bool IsActionExecuting() const = 0;
    virtual bool Initialized() const = 0;
    /// Absent unless the service was built with wheel options.
    virtual IWheelModule* Wheel() const = 0;
};

/// The live-ops service: the action queue, the triggering and, with wheel options, the prize wheels.
class LiveOps : public ILiveOps {
public:
    /// The wheel may be absent.
    LiveOps(std::shared_ptr<AnalyticsWrapper> analytics, std::shared_ptr<LiveOpsLogger> logger,
            std::shared_ptr<IQueueModule> queue, std::shared_ptr<ITriggeringModule> triggering,
            std::shared_ptr<IWheelModule> wheel);
    ~LiveOps() override;
    LiveOps(const LiveOps&) = delete;
    LiveOps& operator=(const LiveOps&) = delete;

    void EnqueueAction(const ActionPtr& actionBase) override;
    void ProcessActionQueue() override;
    bool IsActionExecuting() const override;
    /// True once every module has reported that it initialized; Initialize below is what sets it.
    bool Initialized() const override { return *_initialized; }
    IWheelModule* Wheel() const override { return _wheel.get(); }

    /// Starts those of the modules that are live-ops modules, in the order queue, triggering, wheel. Nothing inside
    /// the service starts them, so the platform builder calls this right after Build. Only the first call does: a
    /// second would subscribe the push route and the analytics listener twice and download the wheels again.
    void Initialize();
    /// Disposes the queue, then the triggering, then the wheel module, each that is present and disposable. The
    /// platform's disposal and this facade's own end both call it, so a second call does nothing more.
    void Dispose();

private:
    /// The modules that are present, in their order of creation.
    template <class Face>
    std::vector<Face*> Modules() const;

    // The modules hold references to these, so they are declared first and end last.
    std::shared_ptr<LiveOpsLogger> _logger;
    std::shared_ptr<AnalyticsWrapper> _analytics;
    std::shared_ptr<IQueueModule> _queue;
    std::shared_ptr<ITriggeringModule> _triggering;
    /// Absent when no wheel options were given.
    std::shared_ptr<IWheelModule> _wheel;
    /// Shared with the modules' initialization reports, which may come after this facade has ended.
    std::shared_ptr<bool> _initialized = std::make_shared<bool>(false);
    bool _started = false;
    bool _disposed = false;
};

/// Assembles the live-ops service from its options. Every invalid input is logged and leaves it unbuilt.
class LiveOpsBuilder {
public:
    /// The analytics service, the metagame client and the identification must outlive the service.
    LiveOpsBuilder(const std::optional<LiveOpsOptions>& options, IAnalytics* analytics, IMetagameClient* client,
                   IPlatformLogger* logger, IPlatformIdentification* identification);

    /// Kept only when complete.
    LiveOpsBuilder& WithWheel(const std::optional<WheelOptions>& wheelOptions);
    /// The constructor takes no threading service, yet the wheel dispatches its showing to the main thread through
    /// one; the platform builder hands its own in here. Without one the dispatched work runs at once.
    LiveOpsBuilder& WithThreading(IPlatformThreading* threading);
    /// Nothing when the builder is not valid.
    std::unique_ptr<LiveOps> Build();

private:
    void SendEvent(std::string_view eventId);

    std::optional<LiveOpsOptions> _options;
    std::shared_ptr<FeatureFlagsModule> _featureFlags;
    /// Absent when the options brought no analytics service; the builder's events are then not sent.
    std::shared_ptr<AnalyticsWrapper> _analytics;
    IPlatformThreading* _threading = nullptr;
    std::shared_ptr<LiveOpsLogger> _logger;
    bool _valid = false;
    std::string _platform;
    std::shared_ptr<QueueModule> _queue;
    std::shared_ptr<TriggeringModule> _triggering;
    std::shared_ptr<WheelModule> _wheel;
    /// In the order of creation.
    std::vector<std::shared_ptr<ILiveOpsModule>> _modules;
    std::optional<WheelOptions> _wheelOptions;
    IMetagameClient* _client = nullptr;
    IPlatformIdentification* _identification = nullptr;
};

}  // namespace karvex::platform::liveops
