/*
 * Builds the live-ops service and fronts it for the host. The builder's constructor checks the
 * inputs and marks the builder valid only when they pass; Build then creates the queue, the
 * triggering and, if wheel options were kept, the wheel, in that order because later modules take
 * references to earlier ones. The facade shares ownership of these parts, forwards queue calls and
 * finds by casts which parts can be started or disposed. Initialize has to follow Build, which
 * does not call it.
 */
#include "framework/platform/liveops/live_ops.h"

#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform::liveops {

LiveOps::LiveOps(std::shared_ptr<AnalyticsWrapper> analytics, std::shared_ptr<LiveOpsLogger> logger,
                 std::shared_ptr<IQueueModule> queue, std::shared_ptr<ITriggeringModule> triggering,
                 std::shared_ptr<IWheelModule> wheel)
    : _logger(std::move(logger)),
      _analytics(std::move(analytics)),
      _queue(std::move(queue)),
      _triggering(std::move(triggering)),
      _wheel(std::move(wheel)) {}

LiveOps::~LiveOps() {
    Dispose();
}

void LiveOps::EnqueueAction(const ActionPtr& actionBase) {
    _queue->Enqueue(actionBase);
}

void LiveOps::ProcessActionQueue() {
    _queue->ProcessQueue();
}

bool LiveOps::IsActionExecuting() const {
    return _queue && _queue->IsActionExecuting();
}

// Collects the modules that also offer the interface Face. The cast looks at the object's real
// type, so the module interfaces need not derive from Face themselves. A module without that
// interface, or an absent one such as the wheel, casts to null and is left out.
template <class Face>
std::vector<Face*> LiveOps::Modules() const {
    std::vector<Face*> modules;
    const auto add = [&](auto* module) {
        if (auto* face = dynamic_cast<Face*>(module)) modules.push_back(face);
    };
    add(_queue.get());
    add(_triggering.get());
    add(_wheel.get());
    return modules;
}

void LiveOps::Initialize() {
    if (_started) return;
    _started = true;
    auto reported = std::make_shared<std::size_t>(0);
    const std::vector<ILiveOpsModule*> modules = Modules<ILiveOpsModule>();
    for (ILiveOpsModule* module : modules) {
        // The callback needs its own id, which is known only after Subscribe returns, so both
        // share this cell. It is filled before the loop below starts any module.
        auto subscription = std::make_shared<int>(0);
        *subscription =
            module->OnInitialize().Subscribe([initialized = _initialized, module, subscription, reported,
                                              count = modules.size()](const LiveOpsModuleInitializedEventArgs& args) {
                // Unsubscribing first lets a module count once at most. A raise runs over its own
                // snapshot of the list, so the callback now running is not destroyed by this.
                module->OnInitialize().Unsubscribe(*subscription);
                // A stage other than Initialized ends the subscription without counting. With
                // three modules, two successes and one Error leave the count at 2, and the service
                // stays uninitialized.
                if (args.Stage == ModuleStage::Initialized && ++*reported == count) *initialized = true;
            });
    }
    // Started in a second loop, once the subscriptions exist: a module may report from within
    // Initialize, and a report without listeners is dropped.
    for (ILiveOpsModule* module : modules) module->Initialize();
}

void LiveOps::Dispose() {
    if (_disposed) return;
    // Set before the loop, so that a call coming back from a module's Dispose returns at once.
    _disposed = true;
    for (IDisposable* module : Modules<IDisposable>()) module->Dispose();
}

LiveOpsBuilder::LiveOpsBuilder(const std::optional<LiveOpsOptions>& options, IAnalytics* analytics,
                               IMetagameClient* client, IPlatformLogger* logger,
                               IPlatformIdentification* identification)
    : _logger(std::make_shared<LiveOpsLogger>(logger)) {
    if (!analytics) {
        _logger->LogError("You need to pass an IAnalytics valid reference.");
        return;
    }
    if (!options || !options->RemoteConfig) {
        _logger->LogError("You need to pass a LiveOps Config.");
        return;
    }
    const LiveOpsRemoteConfig& config = *options->RemoteConfig;
    // Made before the enable and client checks so that their failures can be sent as events, as
    // far as the white list names them.
    _analytics = std::make_shared<AnalyticsWrapper>(
        *analytics,
        std::set<std::string, std::less<>>(config.analyticsWhiteList.begin(), config.analyticsWhiteList.end()),
        identification);
    if (!config.enable) {
        _logger->LogError("The liveops SDK disabled by config");
        SendEvent("liveops_sdk:sdk_disabled_by_config");
        return;
    }
    if (!client) {
        _logger->LogError("The liveops sdk needs an IMetagameClient implementation");
        SendEvent("liveops_sdk:metagame_client_not_received_on_liveops_options");
        return;
    }
    _options = options;
    _client = client;
    _identification = identification;
    _featureFlags = std::make_shared<FeatureFlagsModule>(*_logger, config.featureFlags);
    // Set only here, past all the early returns; Build relies on it for the options, the client
    // and the analytics being present.
    _valid = true;
    _platform = RunningPlatformName();
    SendEvent("liveops_sdk:builder_created_with_success");
}

void LiveOpsBuilder::SendEvent(std::string_view eventId) {
    if (_analytics) _analytics->SendEvent(eventId);
}

// Only stores the options; Build makes the module from them, so this has to be called first. A
// rejected call leaves options accepted earlier in place.
LiveOpsBuilder& LiveOpsBuilder::WithWheel(const std::optional<WheelOptions>& wheelOptions) {
    if (!wheelOptions) {
        _logger->LogError("Wheel module not initialized! You need to pass a LiveOpsWheelOptions Config.");
        SendEvent("liveops_sdk:wheel_options_null");
    } else if (!wheelOptions->WheelController) {
        _logger->LogError(
            "Wheel module not initialized! You need to pass a ILiveOpsWheelController instance in "
            "LiveOpsWheelOptions.");
        SendEvent("liveops_sdk:wheel_controller_null");
    } else {
        _wheelOptions = wheelOptions;
        SendEvent("liveops_sdk:wheel_module_created_with_success");
    }
    return *this;
}

LiveOpsBuilder& LiveOpsBuilder::WithThreading(IPlatformThreading* threading) {
    _threading = threading;
    return *this;
}

std::unique_ptr<LiveOps> LiveOpsBuilder::Build() {
    if (!_valid) {
        _logger->LogError("The liveops options are not valid");
        SendEvent("liveops_sdk:try_build_without_valid_options");
        return nullptr;
    }
    const LiveOpsRemoteConfig& config = *_options->RemoteConfig;
    if (_queue) {
        _logger->LogError("The queue manager is already initialized");
        SendEvent("liveops_sdk:queue_manager_already_initialized");
    } else {
        _queue = std::make_shared<QueueModule>(*_logger, *_analytics, _featureFlags, _options->MayExecuteAction);
        _modules.push_back(_queue);
        SendEvent("liveops_sdk:queue_manager_initialized_with_success");
    }
    // The identification may be left out by a host that builds the service by hand; the servers then see no player.
    const std::string playerId = _identification ? _identification->Player().PrivatePlayerId() : "";
    if (_triggering) {
        _logger->LogError("The triggering system is already initialized");
        SendEvent("liveops_sdk:triggering_system_already_initialized");
    } else {
        auto api = std::make_unique<TriggeringApi>(config.triggeringOptions.apiToken, config.triggeringOptions.url,
                                                   *_logger, playerId, config.gameId, _platform);
        _triggering = std::make_shared<TriggeringModule>(*_analytics, *_logger, std::move(api), *_client, *_queue);
        _modules.push_back(_triggering);
        SendEvent("liveops_sdk:triggering_system_initialized_with_success");
    }
    if (_wheelOptions) {
        auto api = std::make_unique<WheelAPI>(_wheelOptions->ApiUrl, config.gameId, playerId, _wheelOptions->ApiToken,
                                              *_logger);
        _wheel = std::make_shared<WheelModule>(_threading, *_logger, *_analytics, _wheelOptions->WheelController,
                                               *_queue, *_triggering, std::move(api));
        _modules.push_back(_wheel);
    }
    // The modules were given the logger and the analytics by reference; sharing ownership with the
    // facade keeps both alive once the builder is gone.
    auto liveOps = std::make_unique<LiveOps>(_analytics, _logger, _queue, _triggering, _wheel);
    SendEvent("liveops_sdk:sdk_created_with_success");
    return liveOps;
}

}  // namespace karvex::platform::liveops
