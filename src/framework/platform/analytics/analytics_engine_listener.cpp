/*
 * Keeps one listener component, on a scene object of its own, that passes the engine's start and
 * pause calls to an observer.
 */
#include "framework/platform/analytics/analytics_engine_listener.h"

#include <utility>

#include "base/log.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"

namespace karvex::platform {
namespace {

Global<Ref<AnalyticsEngineListener>> instance;

}  // namespace

KARVEX_COMPONENT(AnalyticsEngineListener);

void AnalyticsEngineListener::CreateWithObserver(Ref<IEngineObserver> observer) {
    // While a listener is held, a further call only logs: the first observer stays and the new one
    // is dropped.
    if (*instance) return Log::Warning("The analytics engine listener exists already.");
    SceneObject& object = SceneObject::Create("AnalyticsEngineListener");
    Scenes::MoveToScene(object, Scenes::Persistent());
    *instance = &object.AddComponent<AnalyticsEngineListener>();
    (*instance)->_observer = std::move(observer);
}

void AnalyticsEngineListener::OnStart() {
    // The observer is set only after AddComponent returns, so it can also be empty before that.
    if (_observer) _observer->OnStart();
}

void AnalyticsEngineListener::OnApplicationPause(bool paused) {
    if (_observer) _observer->OnPause(paused);
}

}  // namespace karvex::platform
