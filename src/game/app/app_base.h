#pragma once

#include <functional>
#include <string>

#include "framework/core/singleton.h"
#include "game/app/feature_types.h"

namespace karvex::app {

class App;

/// One change of scene: the arguments of a load, named, since a call sets only a few of them and four are flags that
/// would read alike in a row of positional arguments.
struct SceneLoad {
    std::string scene;
    /// Runs just before the scene starts loading.
    std::function<void()> beforeLoad;
    /// Runs when the scene's objects are created, before they start.
    std::function<void()> loaded;
    std::function<void(float)> progress;
    /// Passes through the empty scene, so that the two scenes are never in memory together.
    bool unloadCurrentFirst = false;
    bool fadeOut = false;
    float fadeOutDelay = 0;
    bool fadeIn = false;
};

/// What the application root `T` does that knows nothing of the game: versions across runs, scene loads and quitting.
/// Its static members act on the live instance of `T`. C++ cannot declare an instance member beside a static one of
/// the same name and parameters, so the static ones also stand for the instance's own getters and setters. The engine
/// has no immediate-mode interface pass for a component to turn off.
/// Its members are defined once, for the one root the game has, `App`.
template <typename T>
class AppBase : public core::AppSingleton<T> {
public:
    void Describe(Fields& fields) override;

    /// True for the whole first run after an installation or an update.
    static bool HasBuildNumberChanged();
    static std::string PreviousVersion();
    /// The application's identifier in the store.
    static std::string AppId();
    static core::ScreenOverlay& ScreenOverlay();
    /// The application root mutes nothing of its own.
    bool IsAudioMuted() const { return false; }

    static RoutineHandle LoadSceneAsync(SceneLoad load);
    static RoutineHandle LoadSceneAdditiveAsync(std::string scene);
    /// A single-scene load is running.
    bool ChangingScene() const { return _changingScene; }
    /// The same, for the rest of the game, as `App::IsChangingScene`; false while no App lives.
    static bool IsChangingScene();
    /// While it is set, a scene change keeps the screen covered.
    static bool ExtraLoading();
    static void SetExtraLoading(bool loading);

    /// For a start in a scene other than the boot scene.
    void InitialFadeFromBlack();
    static void Quit(bool fadeOut);
    /// The engine's quit, at once.
    static void ApplicationQuit();

protected:
    void OnCreate() override;

private:
    static AppBase& Base();

    void RecordVersion();
    Routine ChangeScene(SceneLoad load);
    Routine CoverScreen(SceneLoad load);
    Routine AwaitActivation(SceneLoad load);
    Routine AddScene(std::string scene);
    Routine FadeInOnceLoaded();
    Routine QuitFade();
    void OnSceneLoaded();

    std::string _emptySceneName = "EmptyScene";
    Ref<core::ScreenOverlay> _screenOverlay;
    Ref<SceneObject> _loadingIndicator;

    std::function<void()> _levelLoadedCallback;
    bool _changingScene = false;
    int _additiveScenesLoading = 0;
    std::string _version;
    std::string _lastRunVersion;
    std::string _previousVersion;
    bool _extraLoading = false;
};

}  // namespace karvex::app
