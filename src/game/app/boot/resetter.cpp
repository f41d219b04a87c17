#include "engine/scene/scenes.h"
#include "engine/scene/time.h"
#include "framework/analytics/monitoring_behavior.h"
#include "framework/core/audio/music.h"
#include "framework/core/components/markers.h"
#include "framework/core/components/sprite_atlas_late_binding.h"
#include "framework/core/dispatch/main_queue_dispatcher.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/localization/modules/localization_manager.h"
#include "framework/platform/deeplink/deep_link_listener.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/remoteconfig/eligibility_tool.h"

namespace karvex::app {

namespace {

template <class... Kept>
bool HasAny(const SceneObject& object) {
    return (... || static_cast<bool>(object.GetComponent<Kept>()));
}

/// What starts once in a process, or carries on into the next run. Housekeeping objects are hidden. Beside the kept
/// kinds, the list names the components that start once as the program loads (the dispatchers, the monitoring, the
/// atlas binding, the localization module, the deep-link listener) rather than searching the code for them; a kind
/// that is no scene object in this program has nothing to keep and no entry.
bool SurvivesRestart(const SceneObject& object) {
    return object.IsHidden() ||
           HasAny<analytics::Analytics, analytics::MonitoringBehavior, bundles::Bundles,
                  core::EngineMainThreadDispatcher, core::MainQueueDispatcher, core::Music, core::RoutineHelper,
                  core::SpriteAtlasLateBinding, core::WWWDisposer, localization::modules::LocalizationManager,
                  platform::DeepLinkListener, liveops::RemoteActionsPopupSystem>(object);
}

}  // namespace

/// Brings the game back to a cold start without ending the process.
class Resetter : public Component {
    void OnStart() override {
        const Ref<App> app = FindObjectOfType<App>();
        const Ref<SceneObject> appObject = app ? &app->GetSceneObject() : nullptr;
        // Inactive objects go as well as active ones: one left behind would be carried into every later run.
        for (const Ref<SceneObject>& object : Scenes::Persistent().RootObjects()) {
            if (object && object != appObject && !SurvivesRestart(*object)) DestroyImmediate(object);
        }
        if (app) DestroyFeaturesThenApp(*app);

        // Memory is freed as each object goes, so there is nothing left to collect before the next boot.
        App::UnlockCreate();
        menus::TutorialPopups::ResetFirstTimeSession();
        // A restart from a slowed shot, or from a pause that stopped time, would otherwise boot the next run frozen.
        Time::SetTimeScale(1);
        Scenes::Load("Main");
    }

    /// The features on the object in their order, the store among them, then App itself. The store does not go
    /// first: the piggy bank and the first-purchase offer leave its events as they go, and need it still there.
    static void DestroyFeaturesThenApp(App& app) {
        for (const Ref<Component>& component : app.GetComponents<Component>()) {
            if (component != &app && !component.As<Transform>()) DestroyImmediate(component);
        }
        // App's destruction clears the singleton's instance itself, before the object is gone.
        DestroyImmediate(app.GetSceneObject());
    }
};

KARVEX_COMPONENT(Resetter);

}  // namespace karvex::app
