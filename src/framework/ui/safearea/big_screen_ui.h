#pragma once

#include "engine/scene/component.h"

namespace karvex::ui {

/// The experiment's record in the client configuration.
struct BigScreenUiAbTestConfig {
    void Describe(Fields& fields);

    bool UseNewUI = false;
    /// For each inch of the screen's diagonal.
    float BigScreenCameraMoveSensitivity = 0.32F;
};

/// An experiment that gives screens of seven inches and more an interface of their own.
class BigScreenUiAbTest {
public:
    static BigScreenUiAbTestConfig GetConfig();
    static bool UseBigScreenUi();
    static float SensitivityMultiplier();
};

/// Hides its object when that belongs to the other kind of interface.
class BigScreenUiChooser : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    bool _activeOnBigScreen = false;
};

}  // namespace karvex::ui
