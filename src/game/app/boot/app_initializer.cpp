/*
 * Raises AppCreated at once for an App that exists already, and otherwise when OnAppLateAwake
 * reports the new one.
 */
#include "game/app/boot/app_initializer.h"

#include "game/app/app.h"

namespace karvex::app {

void AppInitializer::Initialize() {
    _routineRunner.StartRoutine(CreateAppAsync());
}

Routine AppInitializer::CreateAppAsync() {
    if (App::IsValid()) {
        AppCreated();
        co_return;
    }
    // Subscribed before creation starts, so that a signal raised during it is not missed.
    App::OnAppLateAwake().Subscribe(this, &AppInitializer::OnAppLateAwake);
    co_await App::CreateSingletonAsync();
}

void AppInitializer::OnAppLateAwake() {
    App::OnAppLateAwake().UnsubscribeAll(this);
    AppCreated();
}

}  // namespace karvex::app
