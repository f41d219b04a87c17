#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/liveops/monitoring.h"

namespace karvex::platform::liveops {

KARVEX_ENUM(ActionStage, SentToExecution, Executed);

/// The live-ops actions that wait to run, one at a time, when the host says.
class IQueueModule {
public:
    virtual ~IQueueModule() = default;

    /// True from the start until the first action reports, and again while each next one runs.
    virtual bool IsActionExecuting() const = 0;
    /// The first executor of a type stays.
    virtual void AddExecutor(ActionType type, std::shared_ptr<IActionExecutor> executor) = 0;
    /// Admits an action that an executor can run and that is not already waiting.
    virtual void Enqueue(const ActionPtr& action) = 0;
    /// Runs the next action, unless the current one has not reported or the host vetoes it.
    virtual void ProcessQueue() = 0;
};

/// Expects every call, the executors' reports included, on the main thread.
class QueueModule : public IQueueModule, public ILiveOpsModule, public IDisposable {
public:
    QueueModule(IPlatformLogger& logger, IAnalyticsWrapper& analytics,
                std::shared_ptr<IFeatureFlagsModule> featureFlags,
                std::optional<QueueExecutionCallback> mayExecuteAction);
    ~QueueModule() override;
    QueueModule(const QueueModule&) = delete;
    QueueModule& operator=(const QueueModule&) = delete;

    bool IsActionExecuting() const override { return _stage == ActionStage::SentToExecution; }
    void AddExecutor(ActionType type, std::shared_ptr<IActionExecutor> executor) override;
    void Enqueue(const ActionPtr& action) override;
    void ProcessQueue() override;

    /// False, with an error logged, for a callback without a function or a source.
    bool AddQueueExecutionCallback(const std::optional<QueueExecutionCallback>& callback);

    std::string ModuleName() const override { return "Queue"; }
    void Initialize() override { ReportInitialized(ModuleStage::Initialized); }
    /// Disposes the executors; the waiting actions stay.
    void Dispose() override;

private:
    void PutInQueue(const ActionPtr& action);
    void OnExecutionSuccess(const std::optional<ExecutionSuccess>& success);
    void OnExecutionError(const std::optional<ExecutionError>& error);
    static analytics::TextParameters ActionParameters(const AActionBase& action, bool withType = true);

    std::shared_ptr<IFeatureFlagsModule> _featureFlags;
    std::vector<QueueExecutionCallback> _mayExecute;
    std::map<ActionType, std::shared_ptr<IActionExecutor>> _executors;
    std::deque<ActionPtr> _actions;
    IAnalyticsWrapper& _analytics;

public:
    /// The last action handed to an executor, in the executor's kind; absent at start and never cleared.
    ActionPtr CurrentAction;

private:
    ActionStage _stage = ActionStage::SentToExecution;
    ModuleLog _log;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace karvex::platform::liveops
