#include "framework/ui/safearea/big_screen_ui.h"

#include <cmath>

#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::ui {

KARVEX_COMPONENT(BigScreenUiChooser);

namespace {

constexpr float BigDiagonalInches = 7;

/// 0 when the device reports no density. Measured at each question, since the game's window may be resized; a phone
/// that turns keeps its diagonal.
float DiagonalInches() {
    const float pixels = std::hypot(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    return Screen::Dpi() > 0 ? pixels / Screen::Dpi() : 0;
}

}  // namespace

void BigScreenUiAbTestConfig::Describe(Fields& fields) {
    fields("UseNewUI", UseNewUI);
    fields("BigScreenCameraMoveSensitivity", BigScreenCameraMoveSensitivity);
}

BigScreenUiAbTestConfig BigScreenUiAbTest::GetConfig() {
    return remoteconfig::RemoteConfig::Get<BigScreenUiAbTestConfig>("BigScreenUiAbTestConfig");
}

bool BigScreenUiAbTest::UseBigScreenUi() {
    return DiagonalInches() >= BigDiagonalInches && GetConfig().UseNewUI;
}

float BigScreenUiAbTest::SensitivityMultiplier() {
    const BigScreenUiAbTestConfig config = GetConfig();
    return config.UseNewUI ? config.BigScreenCameraMoveSensitivity * DiagonalInches() : 1;
}

void BigScreenUiChooser::Describe(Fields& fields) {
    fields("activeOnBigScreen", _activeOnBigScreen);
}

void BigScreenUiChooser::OnEnable() {
    GetSceneObject().SetActive(BigScreenUiAbTest::UseBigScreenUi() == _activeOnBigScreen);
}

}  // namespace karvex::ui
