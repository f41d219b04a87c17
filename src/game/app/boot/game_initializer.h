#pragma once

#include <memory>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/boot/task_barrier.h"

namespace karvex::app {

class AppInitializer;
class InitialLoadingController;
class RoutineRunner;

/// Drives a cold start behind the loading screen: App, the game server, its configuration, then the first scene. Its
/// marks go to the crash reporter as breadcrumbs.
class GameInitializer : public Component {
public:
    GameInitializer();
    ~GameInitializer() override;

    /// True while the start-up loading screen is up.
    static bool IsRunning();
    /// Raised once, when it has closed; the subscribers are then dropped.
    static Signal<>& OnDispose();

private:
    struct Step;

    static constexpr int stepAmount = 4;
    static constexpr int appCreationStepIndex = 0;
    static constexpr int connectionMetagameStepIndex = 1;
    static constexpr int connectionRemoteConfigStepIndex = 2;
    static constexpr int sceneLoadingStepIndex = 3;
    static constexpr const char* createAppTask = "createApp";
    static constexpr const char* metagameConnectTask = "metagameConnect";
    static constexpr const char* remoteConfigTask = "remoteConfig";
    static constexpr const char* loadSceneTask = "loadScene";

    void OnCreate() override;
    void OnDestroy() override;

    void SetUpProcess(TaskBarrier& process, const std::vector<std::string>& tasks, std::function<void()> next);
    void Finish(const Step& step, bool succeeded, TaskBarrier& process);
    void OnAppCreated();
    void StartConnectionStep();
    void OnConnectionEnded(bool connected);
    void StartRemoteConfigStep();
    void OnRemoteConfigEnded(bool fetched);
    Routine LoadFirstSceneAsync();
    Routine DelayedFinishLoading();
    void Dispose();

    std::unique_ptr<AppInitializer> _appInitializer;
    std::unique_ptr<InitialLoadingController> _loadingController;
    TaskBarrier _appCreationProcess;
    TaskBarrier _connectionProcess;
    TaskBarrier _sceneLoadingProcess;
    core::TagLogger _logger{"GameInitializer"};
    std::unique_ptr<RoutineRunner> _routineRunner;
    /// Real time since the process started, in seconds.
    float _startTime = 0;
};

}  // namespace karvex::app
