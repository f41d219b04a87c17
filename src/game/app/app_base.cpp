#include "game/app/app_base.h"

#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/scene/scenes.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/scene/screen_overlay.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/compliance/china_warning_timer.h"

namespace karvex::app {

namespace {

constexpr const char* LastRunVersionKey = "LastRunVersion";
constexpr const char* PreviousVersionKey = "PreviousVersion";
constexpr const char* UnrecordedVersion = "< 1.14.2";
/// Where a load waits while its activation is held back.
constexpr float ReadyProgress = 0.9F;

}  // namespace

template <typename T>
void AppBase<T>::Describe(Fields& fields) {
    fields("_emptySceneName", _emptySceneName);
    fields.Required("_screenOverlay", _screenOverlay);
    fields.Required("_loadingIndicator", _loadingIndicator);
}

template <typename T>
AppBase<T>& AppBase<T>::Base() {
    return *T::Instance();
}

template <typename T>
void AppBase<T>::OnCreate() {
    core::AppSingleton<T>::OnCreate();
    // Looking for the instance registers it, which the rest of the creation relies on.
    core::Singleton<T>::Instance();
    RecordVersion();
    Scenes::SceneLoaded().Subscribe(this, &AppBase<T>::OnSceneLoaded);
}

template <typename T>
void AppBase<T>::RecordVersion() {
    _version = core::BuildInfo::AppVersion();
    Log::Info("App Version: {}", _version);
    _lastRunVersion = Preferences::GetString(LastRunVersionKey, UnrecordedVersion);
    if (_lastRunVersion != _version) {
        _previousVersion = _lastRunVersion;
        Preferences::SetString(PreviousVersionKey, _previousVersion);
        Preferences::SetString(LastRunVersionKey, _version);
    } else {
        _previousVersion = Preferences::GetString(PreviousVersionKey);
    }
    Preferences::Save();
}

template <typename T>
bool AppBase<T>::HasBuildNumberChanged() {
    return Base()._version != Base()._lastRunVersion;
}

template <typename T>
std::string AppBase<T>::PreviousVersion() {
    return Base()._previousVersion;
}

template <typename T>
std::string AppBase<T>::AppId() {
    return core::RuntimeInfo::IsKorea() ? ProductSettings::Get().koreaAppId : ProductSettings::Get().appId;
}

template <typename T>
core::ScreenOverlay& AppBase<T>::ScreenOverlay() {
    return *Base()._screenOverlay;
}

// These three are asked also while no App lives, as during a restart, when no load of App's can be running or held.
template <typename T>
bool AppBase<T>::IsChangingScene() {
    return T::IsValid() && Base().ChangingScene();
}

template <typename T>
bool AppBase<T>::ExtraLoading() {
    return T::IsValid() && Base()._extraLoading;
}

template <typename T>
void AppBase<T>::SetExtraLoading(bool loading) {
    if (T::IsValid()) Base()._extraLoading = loading;
}

template <typename T>
RoutineHandle AppBase<T>::LoadSceneAsync(SceneLoad load) {
    return Base().StartRoutine(Base().ChangeScene(std::move(load)));
}

// The engine reads a scene within one frame whatever its priority, which only orders the loads of a frame, so there is
// no background share to lower while the old scene shows and to raise once it is covered: those steps of the load
// have nothing to act on.
template <typename T>
Routine AppBase<T>::ChangeScene(SceneLoad load) {
    _changingScene = true;
    if (core::RuntimeInfo::IsChineseCompliant()) compliance::ChinaWarningTimer::StartChinaWarningTimer();
    co_await CoverScreen(load);

    // The callbacks belong to other features; one that throws is logged rather than ending this routine, which would
    // leave the scene change marked as running and the screen covered.
    if (load.beforeLoad) Log::Catching(load.beforeLoad);
    _levelLoadedCallback = load.loaded;
    co_await AwaitActivation(load);
    co_await compliance::ChinaWarningTimer::GetTimer();
    _levelLoadedCallback = nullptr;
    co_await NextFrame();

    while (_additiveScenesLoading > 0 || _extraLoading) co_await NextFrame();
    if (load.progress) load.progress(1);
    co_await NextFrame();

    _loadingIndicator->SetActive(false);
    if (load.fadeIn) co_await _screenOverlay->FadeFromBlack();
    _changingScene = false;
}

template <typename T>
Routine AppBase<T>::CoverScreen(SceneLoad load) {
    if (!load.unloadCurrentFirst) {
        // The fade runs alongside the load.
        if (load.fadeOut) {
            _screenOverlay->FadeToBlack(load.fadeOutDelay);
        } else {
            _loadingIndicator->SetActive(true);
        }
        co_return;
    }
    if (load.fadeOut) {
        co_await _screenOverlay->FadeToBlack(load.fadeOutDelay);
    } else {
        _screenOverlay->SetColor(Color::Black);
    }
    _loadingIndicator->SetActive(true);
    Scenes::Load(_emptySceneName);
    co_await NextFrame();
}

template <typename T>
Routine AppBase<T>::AwaitActivation(SceneLoad load) {
    const std::shared_ptr<AsyncOperation> operation = Scenes::LoadAsync(load.scene);
    operation->SetAllowSceneActivation(false);
    // Only a fade that runs alongside the load is waited for here; one before the empty scene has already ended.
    bool isFadePending = load.fadeOut && !load.unloadCurrentFirst;

    float reported = 0;
    while (!operation->IsDone()) {
        const float progress = operation->Progress();
        if (std::exchange(reported, progress) != progress && load.progress) load.progress(progress);
        if (progress >= ReadyProgress) {
            if (isFadePending) co_await While([this] { return _screenOverlay->IsFading(); });
            break;
        }
        if (isFadePending && !_screenOverlay->IsFading()) {
            isFadePending = false;
            _loadingIndicator->SetActive(true);
        }
        co_await NextFrame();
    }

    _loadingIndicator->SetActive(true);
    if (load.fadeIn) _screenOverlay->SetColor(Color::Black);
    operation->SetAllowSceneActivation(true);
    co_await operation;
}

template <typename T>
void AppBase<T>::OnSceneLoaded() {
    if (const auto loaded = std::exchange(_levelLoadedCallback, nullptr)) Log::Catching(loaded);
}

template <typename T>
RoutineHandle AppBase<T>::LoadSceneAdditiveAsync(std::string scene) {
    return Base().StartRoutine(Base().AddScene(std::move(scene)));
}

template <typename T>
Routine AppBase<T>::AddScene(std::string scene) {
    ++_additiveScenesLoading;
    co_await Scenes::LoadAsync(scene, LoadSceneMode::Additive);
    --_additiveScenesLoading;
}

template <typename T>
void AppBase<T>::InitialFadeFromBlack() {
    _screenOverlay->SetColor(Color::Black);
    this->StartRoutine(FadeInOnceLoaded());
}

template <typename T>
Routine AppBase<T>::FadeInOnceLoaded() {
    do {
        co_await NextFrame();
    } while (_additiveScenesLoading > 0);
    _screenOverlay->FadeFromBlack();
}

template <typename T>
void AppBase<T>::Quit(bool fadeOut) {
    if (fadeOut) {
        Base().StartRoutine(Base().QuitFade());
    } else {
        ApplicationQuit();
    }
}

template <typename T>
void AppBase<T>::ApplicationQuit() {
    Application::Quit();
}

template <typename T>
Routine AppBase<T>::QuitFade() {
    co_await _screenOverlay->FadeToBlack();
    ApplicationQuit();
}

template class AppBase<App>;

}  // namespace karvex::app
