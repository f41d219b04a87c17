/*
 * Holds live-ops actions first in, first out and runs them one at a time through the executor
 * registered for their type. Enqueue drops null actions, types without an executor and duplicates
 * of waiting actions. A ProcessQueue call takes the front action, asks the registered vetoes and
 * hands it to its executor. The executor's report moves the stage to Executed, which lets the next
 * ProcessQueue call proceed; a failed action also goes back in at the end. Executors therefore
 * have to be registered before their actions are enqueued.
 */
#include "framework/platform/liveops/queue_module.h"

#include <algorithm>

namespace karvex::platform::liveops {

QueueModule::QueueModule(IPlatformLogger& logger, IAnalyticsWrapper& analytics,
                         std::shared_ptr<IFeatureFlagsModule> featureFlags,
                         std::optional<QueueExecutionCallback> mayExecuteAction)
    : _featureFlags(std::move(featureFlags)), _analytics(analytics), _log(logger, "Queue Manager - ") {
    // Without a callback this logs an error, and the queue runs with no veto.
    AddQueueExecutionCallback(mayExecuteAction);
}

QueueModule::~QueueModule() {
    *_alive = false;
}

// An empty source is refused because the blocked event names the source. Both error lines go
// straight to the underlying logger and so lack the queue's prefix.
bool QueueModule::AddQueueExecutionCallback(const std::optional<QueueExecutionCallback>& callback) {
    if (!callback || !callback->Callback) {
        _log.Logger().LogError("The queue execution callback cannot be null");
        return false;
    }
    if (callback->Source.empty()) {
        _log.Logger().LogError("The queue execution source cannot be null or empty");
        return false;
    }
    _mayExecute.push_back(*callback);
    return true;
}

void QueueModule::AddExecutor(ActionType type, std::shared_ptr<IActionExecutor> executor) {
    analytics::TextParameters parameters{{"action_type", EnumName(type)}};
    if (_executors.contains(type)) {
        _log.LogError("The type:{0} already registered", EnumName(type));
        _analytics.SendEvent("liveops_sdk:already_has_action_executor", parameters);
        return;
    }
    _executors.emplace(type, std::move(executor));
    _analytics.SendEvent("liveops_sdk:executor_added_with_success", parameters);
}

void QueueModule::Enqueue(const ActionPtr& action) {
    if (!action) {
        _log.LogInfo("Action is null");
        _analytics.SendEvent("liveops_sdk:action_null");
        return;
    }
    if (!_executors.contains(action->Type())) {
        _log.LogInfo("Action type: {0} not available", EnumName(action->Type()));
        _analytics.SendEvent("liveops_sdk:action_executor_null", ActionParameters(*action));
        return;
    }
    PutInQueue(action);
}

void QueueModule::PutInQueue(const ActionPtr& action) {
    // Only waiting actions are compared, not the running one, so an action equal to the one now
    // executing can be queued for a second run.
    const bool waiting =
        std::ranges::any_of(_actions, [&](const ActionPtr& queued) { return SameAction(queued.get(), action.get()); });
    if (waiting) {
        _log.LogInfo("Action type: {0} already on action queue", EnumName(action->Type()));
        _analytics.SendEvent("liveops_sdk:action_already_on_execution_queue", ActionParameters(*action));
        return;
    }
    _actions.push_back(action);
    _analytics.SendEvent("liveops_sdk:action_enqued_with_success", ActionParameters(*action));
}

void QueueModule::ProcessQueue() {
    if (_actions.empty()) {
        _log.LogInfo("Queue of actions is empty");
        _analytics.SendEvent("liveops_sdk:queue_actions_empty");
        return;
    }
    // CurrentAction stays set after it finishes, so the stage is what tells running from done.
    if (CurrentAction && _stage == ActionStage::SentToExecution) {
        _log.LogInfo("The current action has not finished yet!");
        _analytics.SendEvent("liveops_sdk:try_process_queue_without_finish_previous_action");
        return;
    }
    const ActionPtr action = _actions.front();
    // Taken out before the vetoes are asked, so a blocked action does not return to the queue by
    // itself.
    _actions.pop_front();
    for (const QueueExecutionCallback& mayExecute : _mayExecute) {
        if (mayExecute.Callback(action->Type())) continue;
        _analytics.SendEvent("liveops_sdk:execute_action_blocked", {{"source", mayExecute.Source},
                                                                    {"liveops_trace_id", action->LiveOpsTraceId()},
                                                                    {"content_id", action->ContentId()}});
        _log.LogInfo("Cannot execute an action now");
        return;
    }
    const std::shared_ptr<IActionExecutor> executor = _executors.at(action->Type());
    _analytics.SendEvent("liveops_sdk:send_action_to_execution", ActionParameters(*action));
    // Reports come in the executor's own kind, and actions of different kinds are never equal, so
    // the converted action is the one to compare them with. A retried action is already of that
    // kind and passes through Convert again.
    CurrentAction = executor->Convert(action);
    // Set before Execute because an executor may report at once. Set afterwards, it would
    // overwrite Executed, and later calls would be refused as if the action were still running.
    _stage = ActionStage::SentToExecution;
    // An executor may report after the service, and this queue with it, has ended: that report has no queue left to
    // change.
    const std::weak_ptr<bool> alive = _alive;
    executor->Execute(
        CurrentAction,
        [this, alive](std::optional<ExecutionSuccess> success) {
            if (!alive.expired()) OnExecutionSuccess(success);
        },
        [this, alive](std::optional<ExecutionError> error) {
            if (!alive.expired()) OnExecutionError(error);
        });
    // The module's prefix comes before this one too.
    _log.LogInfo("{0} Action stage: {1}", "Queue Manager -", EnumName(_stage));
}

void QueueModule::OnExecutionSuccess(const std::optional<ExecutionSuccess>& success) {
    if (!success) {
        _log.LogError("the success cannot be null");
        _analytics.SendEvent("liveops_sdk:success_called_with_null");
        return;
    }
    if (!success->AActionBase) {
        _log.LogError("the action cannot be null");
        _analytics.SendEvent("liveops_sdk:success_with_null_action");
        return;
    }
    const AActionBase& action = *success->AActionBase;
    // A late report for an earlier action must not free the queue while another one runs.
    if (!SameAction(&action, CurrentAction.get())) {
        _log.LogInfo("the action is different then current action");
        _analytics.SendEvent("liveops_sdk:success_with_different_action", ActionParameters(action, false));
        return;
    }
    // Frees the queue, but the next action waits for another ProcessQueue call.
    _stage = ActionStage::Executed;
    _log.LogInfo("Action confirmed with success");
    _analytics.SendEvent("liveops_sdk:action_confirmed_with_success", ActionParameters(action));
}

void QueueModule::OnExecutionError(const std::optional<ExecutionError>& error) {
    if (!error) {
        _log.LogError("the error cannot be null");
        _analytics.SendEvent("liveops_sdk:error_called_with_null");
        return;
    }
    if (!error->AActionBase) {
        _log.LogError("the action cannot be null");
        _analytics.SendEvent("liveops_sdk:error_with_null_action");
        return;
    }
    const ActionPtr action = error->AActionBase;
    if (!SameAction(action.get(), CurrentAction.get())) {
        _log.LogInfo("the action is different then current action");
        _analytics.SendEvent("liveops_sdk:error_with_different_action", ActionParameters(*action, false));
        return;
    }
    _stage = ActionStage::Executed;
    _analytics.SendEvent("liveops_sdk:error_to_execute_action", {{"action_type", EnumName(action->Type())},
                                                                 {"error_message", error->Message},
                                                                 {"liveops_trace_id", action->LiveOpsTraceId()},
                                                                 {"content_id", action->ContentId()}});
    // The failed action goes to the back: with B waiting, a failed A leaves B, A. If an equal A
    // was enqueued meanwhile, PutInQueue keeps just that one.
    PutInQueue(action);
}

// Runs the executors' own Dispose but leaves them registered, and waiting actions stay in the
// queue.
void QueueModule::Dispose() {
    _analytics.SendEvent("liveops_sdk:disposing_action_executors");
    for (const auto& [type, executor] : _executors) executor->Dispose();
}

// The type is left out for reports that do not match the current action; their events carry only
// the trace id and the content id.
analytics::TextParameters QueueModule::ActionParameters(const AActionBase& action, bool withType) {
    analytics::TextParameters parameters;
    if (withType) parameters["action_type"] = EnumName(action.Type());
    parameters["liveops_trace_id"] = action.LiveOpsTraceId();
    parameters["content_id"] = action.ContentId();
    return parameters;
}

}  // namespace karvex::platform::liveops
