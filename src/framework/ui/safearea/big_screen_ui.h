#pragma once

#include "engine/scene/component.h"

namespace karvex::ui {

/// An experiment that gives screens of seven inches and more an interface of their own.
class BigScreenUiAbTest {
public:
    /// The experiment's record in the client configuration.
    struct BigScreenUiAbTestConfig {
        void Describe(Fields& fields);

        bool UseNewUI = false;
        /// For each inch of the screen's diagonal.
        float BigScreenCameraMoveSensitivity = 0.32F;
    };

    /// Dots per inch, and the screen's size in inches: 0 when the device reports no density. They are measured at
    /// each question, since the game's window may be resized; a phone that turns keeps its diagonal.
    static float Dpi();
    static float Width();
    static float Height();

    static BigScreenUiAbTestConfig GetConfig();
    static bool UseBigScreenUi();
    static float SensitivityMultiplier();
};

/// Hides its object when that belongs to the other kind of interface. No template of ours carries it yet: none has a
/// big-screen variant, and only the aiming camera's sensitivity follows the experiment so far.
class BigScreenUiChooser : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    bool _activeOnBigScreen = false;
};

}  // namespace karvex::ui
