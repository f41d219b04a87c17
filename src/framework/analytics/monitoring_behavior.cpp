#include "framework/analytics/monitoring_behavior.h"

#include "base/signal.h"
#include "engine/scene/global.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/monitoring.h"
#include "framework/analytics/analytics_module.h"

namespace karvex::analytics {
namespace {

Global<std::string> currentUserId;
Global<Signal<>> userIdChanged;
/// The one that started the service: a boot scene loaded again by a restart finds it still running.
Global<Ref<MonitoringBehavior>> running;

sdk::Monitoring& Service() {
    return sdk::Get<sdk::Monitoring>();
}

}  // namespace

KARVEX_COMPONENT(MonitoringBehavior);

// The id is handed over each time the game refreshes it; only a new one is a change for the service to hear.
void MonitoringBehavior::SetUserId(std::string_view userId) {
    if (*currentUserId == userId) return;
    *currentUserId = userId;
    (*userIdChanged)();
}

void MonitoringBehavior::StartView(std::string_view name) {
    Service().StartView(name);
    _lastLoadedScene = name;
}

void MonitoringBehavior::EndView(std::string_view name) {
    Service().EndView(name);
}

void MonitoringBehavior::OnCreate() {
    if (*running) {
        Destroy(GetSceneObject());
        return;
    }
    *running = this;
    GetSceneObject().KeepAcrossScenes();
}

void MonitoringBehavior::OnStart() {
    if (*running != this) return;
    Service().Start(false);
    SendUserId();
    if (modules::Analytics::IsEnabled())
        Service().AddSessionProperty("fiu", modules::Analytics::FirstInstallId(), false);
    Scenes::SceneLoaded().Subscribe(this, &MonitoringBehavior::OnSceneLoaded);
    userIdChanged->Subscribe(this, &MonitoringBehavior::SendUserId);
    StartView("FirstScene");
}

void MonitoringBehavior::OnSceneLoaded(Scene& scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Additive) return;
    if (!_lastLoadedScene.empty()) EndView(_lastLoadedScene);
    StartView(scene.Name());
}

void MonitoringBehavior::OnDestroy() {
    if (*running != this) return;
    Scenes::SceneLoaded().UnsubscribeAll(this);
    userIdChanged->UnsubscribeAll(this);
    *running = nullptr;
}

void MonitoringBehavior::SendUserId() {
    Service().SetUserIdentifier(*currentUserId);
}

}  // namespace karvex::analytics
