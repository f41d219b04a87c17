#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class CanvasGroup;
class Label;
class ProgressBar;
class RectTransform;
}  // namespace karvex

namespace karvex::menus {
class KarvexLogoLabel;
}  // namespace karvex::menus

namespace karvex::app {

class ILoadProgress;

/// The loading screen's opening movement.
class LoadingAnimationView : public Component {
public:
    virtual void PlayLoadingAnimation() = 0;
};

/// Two figures that come in from the sides.
class DefaultLoadingAnimationView : public LoadingAnimationView {
public:
    void Describe(Fields& fields) override;
    void PlayLoadingAnimation() override;

private:
    Ref<RectTransform> _deziveLeftImage;
    Ref<RectTransform> _deziveRightImage;
};

/// One figure, whose two layers each move along one axis.
class SingleCharacterLoadingAnimationView : public LoadingAnimationView {
public:
    void Describe(Fields& fields) override;
    void PlayLoadingAnimation() override;

private:
    Ref<RectTransform> _characterImageY;
    Ref<RectTransform> _characterImageX;
    float _endValueAnimationY = 0;
    float _endValueAnimationX = 0;
    float _durationAnimation = 1;
    Ease _easeAnimation = Ease::InOutCubic;
};

/// The start-up screen: the logo, a bar, and an indicator for each step. Its dismissal destroys it.
class LoadingView : public ui::DestructableComponentView {
public:
    void Describe(Fields& fields) override;

    void Setup(std::shared_ptr<const ILoadProgress> loadingProgressArg, int stepAmountArg);
    void SetStepState(int stepIndex, ui::StepView::State state);
    /// Unless the template turns the animation off.
    void PlayDezivesAnimation();
    /// The notice of a device in China, on the first loading view of the process only.
    void ShowChinaWarning();

private:
    static constexpr const char* loadingKey = "Loading";
    static constexpr const char* koreanCode = "KR";

    void OnCreate() override;
    void OnUpdate() override;
    void ShowLocalizedTexts();
    void ShowLogo();

    // The engine's bar widget stands for the filled image: its value is the fill.
    Ref<ProgressBar> _progressBarFill;
    Ref<Label> _loadingText;
    Ref<CanvasGroup> _logoGroup;
    // The view has the logo's label write "GameSuffix" in capitals when the texts have loaded, rather than writing it
    // itself: the player's language is selected a moment after the texts first load in English, and that label writes
    // the suffix again in the language selected, which the view, showing its texts once, would not.
    Ref<menus::KarvexLogoLabel> _subtitleText;
    Ref<LoadingAnimationView> _loadingAnimationView;
    std::vector<Ref<ui::StepView>> _stepViews;
    Ref<SceneObject> _chineseWarning;
    Ref<SceneObject> _koreanParentalAdvisory;
    bool _showDezivesAnimations = true;

    std::shared_ptr<const ILoadProgress> _loadingProgress;
    /// The step indicators in use: no more than the template has.
    int _stepAmount = 0;
    bool _localizationLoaded = false;
};

}  // namespace karvex::app
