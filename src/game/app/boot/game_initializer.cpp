#include "game/app/boot/game_initializer.h"

#include "base/format.h"
#include "base/guard.h"
#include "engine/scene/time.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/analytics/analytics_wrapper.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/boot/app_initializer.h"
#include "game/app/boot/initial_loading_controller.h"
#include "game/app/services/routine_runner.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/remoteconfig/backend_remote_config.h"

namespace karvex::app {

/// One indicator of the loading screen, and the task that it stands for.
struct GameInitializer::Step {
    int index;
    const char* task;

    static const Step AppCreation, Connection, RemoteConfig, SceneLoading;
};

const GameInitializer::Step GameInitializer::Step::AppCreation{appCreationStepIndex, createAppTask};
const GameInitializer::Step GameInitializer::Step::Connection{connectionMetagameStepIndex, metagameConnectTask};
const GameInitializer::Step GameInitializer::Step::RemoteConfig{connectionRemoteConfigStepIndex, remoteConfigTask};
const GameInitializer::Step GameInitializer::Step::SceneLoading{sceneLoadingStepIndex, loadSceneTask};

namespace {

using StepState = ui::StepView::State;

constexpr float FinishDelay = 0.75F;

Global<bool> isRunning;
Global<Signal<>> onDispose;

}  // namespace

KARVEX_COMPONENT(GameInitializer);

GameInitializer::GameInitializer() = default;

GameInitializer::~GameInitializer() = default;

bool GameInitializer::IsRunning() {
    return *isRunning;
}

Signal<>& GameInitializer::OnDispose() {
    return *onDispose;
}

void GameInitializer::OnCreate() {
    *isRunning = true;
    GetSceneObject().KeepAcrossScenes();
    _loadingController = std::make_unique<InitialLoadingController>(*this);
    _routineRunner = std::make_unique<RoutineRunner>();
    _appInitializer = std::make_unique<AppInitializer>(*_routineRunner);
    _appInitializer->AppCreated.Subscribe(this, &GameInitializer::OnAppCreated);
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("Game Initializer - Starting Initialization Process");
    _startTime = Time::RealtimeSinceStartup();

    SetUpProcess(_appCreationProcess, {Step::AppCreation.task}, Guard(this, &GameInitializer::StartConnectionStep));
    SetUpProcess(_connectionProcess, {Step::Connection.task, Step::RemoteConfig.task},
                 Guard(this, [this] { StartRoutine(LoadFirstSceneAsync()); }));
    SetUpProcess(_sceneLoadingProcess, {Step::SceneLoading.task},
                 Guard(this, [this] { StartRoutine(DelayedFinishLoading()); }));
    _loadingController->Initialize(stepAmount);
    // Busy first, so that an App that exists already still ends its step in success.
    _loadingController->SetStepState(Step::AppCreation.index, StepState::Loading);
    _appInitializer->Initialize();
}

void GameInitializer::OnDestroy() {
    // A boot that ends before it could dispose itself, as when the program quits during start-up, is not left running.
    *isRunning = false;
}

void GameInitializer::SetUpProcess(TaskBarrier& process, const std::vector<std::string>& tasks,
                                   std::function<void()> next) {
    process.AddTasks(tasks);
    process.AddCompletionCallback(std::move(next));
    _loadingController->AddTask(tasks);
}

void GameInitializer::Finish(const Step& step, bool succeeded, TaskBarrier& process) {
    _loadingController->SetStepState(step.index, succeeded ? StepState::Success : StepState::Fail);
    _loadingController->SetTaskDone(step.task);
    process.SetTaskDone(step.task);
}

void GameInitializer::OnAppCreated() {
    _appInitializer->AppCreated.UnsubscribeAll(this);
    Finish(Step::AppCreation, true, _appCreationProcess);
}

void GameInitializer::StartConnectionStep() {
    metagame::IMetagameStatus& status = App::MetagameStatus();
    if (status.IsConnected()) return OnConnectionEnded(true);

    _loadingController->SetStepState(Step::Connection.index, StepState::Loading);
    status.Connected.Subscribe(this, [this] { OnConnectionEnded(true); });
    status.ConnectionProcessFailed.Subscribe(this, [this] { OnConnectionEnded(false); });
    App::MetagameConnection().Connect();
}

// The connection's and the configuration's answers may come after the app has gone.
void GameInitializer::OnConnectionEnded(bool connected) {
    if (!App::IsValid()) return;
    App::MetagameStatus().Connected.UnsubscribeAll(this);
    App::MetagameStatus().ConnectionProcessFailed.UnsubscribeAll(this);
    if (connected) {
        Finish(Step::Connection, true, _connectionProcess);
        StartRemoteConfigStep();
        return;
    }
    // Without the game server there is no configuration to fetch: both steps fail, then both tasks are done.
    _loadingController->SetStepState(Step::Connection.index, StepState::Fail);
    _loadingController->SetStepState(Step::RemoteConfig.index, StepState::Fail);
    for (const Step* step : {&Step::Connection, &Step::RemoteConfig}) {
        _loadingController->SetTaskDone(step->task);
        _connectionProcess.SetTaskDone(step->task);
    }
}

void GameInitializer::StartRemoteConfigStep() {
    remoteconfig::BackendRemoteConfig& config = App::BackendRemoteConfig();
    // A configuration fetched already ends its step in success at once, as an App that exists already does, rather
    // than leave the step showing busy until the screen closes.
    if (config.IsFetched()) return OnRemoteConfigEnded(true);

    _loadingController->SetStepState(Step::RemoteConfig.index, StepState::Loading);
    config.OnFetchSucceeded.Subscribe(this, [this] { OnRemoteConfigEnded(true); });
    config.OnFetchFailed.Subscribe(this, [this] { OnRemoteConfigEnded(false); });
    if (!config.IsFetching()) config.FetchConfig();
}

void GameInitializer::OnRemoteConfigEnded(bool fetched) {
    // As above.
    if (!App::IsValid()) return;
    App::BackendRemoteConfig().OnFetchSucceeded.UnsubscribeAll(this);
    App::BackendRemoteConfig().OnFetchFailed.UnsubscribeAll(this);
    Finish(Step::RemoteConfig, fetched, _connectionProcess);
}

Routine GameInitializer::LoadFirstSceneAsync() {
    _loadingController->SetStepState(Step::SceneLoading.index, StepState::Loading);
    // The features on App's template are created after it, and offline all steps so far end inside its creation.
    co_await NextFrame();
    co_await App::LoadFirstScene();
    Finish(Step::SceneLoading, true, _sceneLoadingProcess);
}

Routine GameInitializer::DelayedFinishLoading() {
    co_await Seconds(FinishDelay);
    const float loadingTime = Time::RealtimeSinceStartup() - _startTime;
    analytics::Analytics::ToolsAnalytics().LogEvent("ClientLoadTime", {{"LoadingTimeInSeconds", ToText(loadingTime)}});
    _loadingController->FinishLoading(Guard(this, &GameInitializer::Dispose));
}

void GameInitializer::Dispose() {
    for (TaskBarrier* process : {&_appCreationProcess, &_connectionProcess, &_sceneLoadingProcess}) process->Dispose();
    _routineRunner.reset();
    *isRunning = false;
    (*onDispose)();
    *onDispose = {};
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("Game Initializer - Finishing Initialization Process");
    Destroy(GetSceneObject());
}

}  // namespace karvex::app
