#pragma once

#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::ui {
class TweenOrchestrator;
}

namespace karvex::economy {

/// The ceremony's two lines: its headline and the name of the city whose completion earned it.
class PerformanceRewardCeremonialTitleAnimator : public Component {
public:
    void Describe(Fields& fields) override;

    void Show(const std::string& cityName);
    void ShowCongratulations();
    void Dismiss();
    /// Fades a label from its alpha to nothing in a second, with a tweener that goes once the fade is over.
    static void Dismiss(Label& label);

private:
    Ref<Label> _titleLabel;
    Ref<Label> _cityLabel;
    Ref<ui::TweenOrchestrator> _playOnShowCityLabel;
};

}  // namespace karvex::economy
