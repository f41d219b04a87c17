#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial_title_animator.h"

#include "base/culture.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/tween_groups.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardCeremonialTitleAnimator);

void PerformanceRewardCeremonialTitleAnimator::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("cityLabel", _cityLabel);
    fields("playOnShowCityLabel", _playOnShowCityLabel);
}

void PerformanceRewardCeremonialTitleAnimator::Show(const std::string& cityName) {
    _titleLabel->SetText(
        ToUpper(localization::Localization::Get("PerformanceRewardCeremonialTitle"), Culture::Current()));
    _cityLabel->SetText(ToUpper(cityName, Culture::Current()));
    GetSceneObject().SetActive(true);
}

void PerformanceRewardCeremonialTitleAnimator::ShowCongratulations() {
    // A title laid out without the city line's tweens simply shows no congratulation.
    if (_playOnShowCityLabel) _playOnShowCityLabel->PlayTweens(true);
}

void PerformanceRewardCeremonialTitleAnimator::Dismiss() {
    Dismiss(*_titleLabel);
    Dismiss(*_cityLabel);
}

void PerformanceRewardCeremonialTitleAnimator::Dismiss(Label& label) {
    TweenAlpha& fade = label.GetSceneObject().GetOrAddComponent<TweenAlpha>();
    fade.SetFrom(label.Alpha());
    fade.SetTo(0);
    fade.SetDuration(1);
    fade.SetCurve(Curve::Linear(0, 0, 1, 1));
    const Ref<TweenAlpha> tweener(&fade);
    fade.Finished.Subscribe(&fade, [tweener] {
        if (tweener) Destroy(*tweener);
    });
    // From its start: a tweener that the template gave the label may stand at its end, and would not fade.
    fade.ResetToBeginning();
    fade.PlayForward();
}

}  // namespace karvex::economy
