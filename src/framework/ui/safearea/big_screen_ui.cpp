#include "framework/ui/safearea/big_screen_ui.h"

#include <cmath>

#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::ui {

KARVEX_COMPONENT(BigScreenUiChooser);

namespace {

/// Seven inches, squared: the diagonal is compared squared, so that a screen right at the limit is not decided by the
/// rounding of a square root.
constexpr float BigDiagonalSquared = 49;

// A phone's screen never changes, but a desktop window is resized and moved between displays, so the sizes are
// measured at each question rather than once for the run. A display that reports no density counts as no size at
// all, rather than as an endless one.
float Inches(int pixels) {
    const float dpi = BigScreenUiAbTest::Dpi();
    return dpi > 0 ? static_cast<float>(pixels) / dpi : 0;
}

float DiagonalSquared() {
    const float width = BigScreenUiAbTest::Width();
    const float height = BigScreenUiAbTest::Height();
    return width * width + height * height;
}

}  // namespace

float BigScreenUiAbTest::Dpi() {
    return Screen::Dpi();
}

float BigScreenUiAbTest::Width() {
    return Inches(Screen::Width());
}

float BigScreenUiAbTest::Height() {
    return Inches(Screen::Height());
}

void BigScreenUiAbTest::BigScreenUiAbTestConfig::Describe(Fields& fields) {
    fields("UseNewUI", UseNewUI);
    fields("BigScreenCameraMoveSensitivity", BigScreenCameraMoveSensitivity);
}

BigScreenUiAbTest::BigScreenUiAbTestConfig BigScreenUiAbTest::GetConfig() {
    return remoteconfig::RemoteConfig::Get<BigScreenUiAbTestConfig>("BigScreenUiAbTestConfig");
}

bool BigScreenUiAbTest::UseBigScreenUi() {
    return DiagonalSquared() >= BigDiagonalSquared && GetConfig().UseNewUI;
}

float BigScreenUiAbTest::SensitivityMultiplier() {
    const BigScreenUiAbTestConfig config = GetConfig();
    return config.UseNewUI ? config.BigScreenCameraMoveSensitivity * std::sqrt(DiagonalSquared()) : 1;
}

void BigScreenUiChooser::Describe(Fields& fields) {
    fields("activeOnBigScreen", _activeOnBigScreen);
}

void BigScreenUiChooser::OnEnable() {
    GetSceneObject().SetActive(BigScreenUiAbTest::UseBigScreenUi() == _activeOnBigScreen);
}

}  // namespace karvex::ui
