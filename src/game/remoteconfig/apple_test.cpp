/*
 * Holds one on/off switch fed by remote configuration and lets scene objects follow it. Each
 * configuration change runs Update, which passes the flag to SetEnabled; Changed then makes the
 * enablers refresh.
 */
#include "game/remoteconfig/apple_test.h"

#include "engine/scene/scene_object.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"

namespace karvex::remoteconfig {

KARVEX_COMPONENT(AppleTestEnabler);

AppleTest::AppleTest() {
    RemoteConfig::Changed().Subscribe(this, &AppleTest::Update);
    Update();
}

void AppleTest::SetEnabled(bool enabled) {
    // The new value is stored before Changed goes out, so listeners read it; setting the same
    // value again signals nothing.
    if (std::exchange(_enabled, enabled) != enabled) Changed();
}

AppleTest::Config AppleTest::GetConfig() {
    return RemoteConfig::Get<Config>("AppleTest");
}

void AppleTest::Update() {
    SetEnabled(GetConfig().Enabled);
}

void AppleTestEnabler::Describe(Fields& fields) {
    fields.Required("_object", _object);
    fields("invertSetActive", _invertSetActive);
}

void AppleTestEnabler::OnCreate() {
    App::AppleTest().Changed.Subscribe(this, &AppleTestEnabler::Refresh);
}

void AppleTestEnabler::Refresh() {
    // Inequality acts as an optional negation: switch on with invert set gives false, switch off
    // with invert set gives true.
    _object->SetActive(App::AppleTest().Enabled() != _invertSetActive);
}

}  // namespace karvex::remoteconfig
