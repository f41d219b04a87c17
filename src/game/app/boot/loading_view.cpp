#include "game/app/boot/loading_view.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/locale_plugin.h"
#include "framework/localization/localization.h"
#include "game/app/boot/load_progress.h"
#include "game/compliance/china_warning_timer.h"
#include "game/menus/widgets/player_widgets.h"

namespace karvex::app {

namespace {

using core::RuntimeInfo;

Tween Slide(const Ref<RectTransform>& rect, Vector2 from, Vector2 to, float seconds) {
    rect->SetAnchoredPosition(from);
    return tween::FromTo(rect, from, to, seconds, [rect](Vector2 position) { rect->SetAnchoredPosition(position); });
}

template <class Fading>
void FadeIn(const Ref<Fading>& fading) {
    fading->SetAlpha(0);
    tween::Progress(fading, 1, [fading](float alpha) { fading->SetAlpha(alpha); }).SetEase(Ease::InOutCubic);
}

bool MayBeInKorea(std::string_view koreanCode) {
    // The screen is up before App, and with it App's location getter, exists; the getter keeps nothing, so a getter of
    // its own answers the same.
    const localization::UserLocationGetter location;
    const auto countries = location.PossibleCountries();
    return RuntimeInfo::IsKorea() || std::ranges::find(countries, koreanCode) != countries.end();
}

}  // namespace

KARVEX_COMPONENT(DefaultLoadingAnimationView);
KARVEX_COMPONENT(SingleCharacterLoadingAnimationView);
KARVEX_COMPONENT(LoadingView);

void DefaultLoadingAnimationView::Describe(Fields& fields) {
    fields.Required("deziveLeftImage", _deziveLeftImage);
    fields.Required("deziveRightImage", _deziveRightImage);
}

void DefaultLoadingAnimationView::PlayLoadingAnimation() {
    constexpr float StartX = 300;
    constexpr float Duration = 5;
    GetSceneObject().SetActive(true);
    for (const auto& [figure, startX] : {std::pair(_deziveLeftImage, -StartX), std::pair(_deziveRightImage, StartX)}) {
        const Vector2 authored = figure->AnchoredPosition();
        Slide(figure, {startX, authored.y}, authored, Duration).SetEase(Ease::InOutCubic);
    }
}

void SingleCharacterLoadingAnimationView::Describe(Fields& fields) {
    fields.Required("characterImageY", _characterImageY);
    fields.Required("characterImageX", _characterImageX);
    fields("endValueAnimationY", _endValueAnimationY);
    fields("endValueAnimationX", _endValueAnimationX);
    fields("durationAnimation", _durationAnimation);
    fields("easeAnimation", _easeAnimation);
}

void SingleCharacterLoadingAnimationView::PlayLoadingAnimation() {
    GetSceneObject().SetActive(true);
    const Vector2 startY = _characterImageY->AnchoredPosition();
    Slide(_characterImageY, startY, {startY.x, _endValueAnimationY}, _durationAnimation).SetEase(_easeAnimation);
    const Vector2 startX = _characterImageX->AnchoredPosition();
    Slide(_characterImageX, startX, {_endValueAnimationX, startX.y}, _durationAnimation).SetEase(_easeAnimation);
}

void LoadingView::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("progressBarFill", _progressBarFill);
    fields.Required("loadingText", _loadingText);
    fields.Required("logoGroup", _logoGroup);
    fields.Required("subtitleText", _subtitleText);
    fields.Required("loadingAnimationView", _loadingAnimationView);
    fields("stepViews", _stepViews);
    fields.Required("chineseWarning", _chineseWarning);
    fields.Required("koreanParentalAdvisory", _koreanParentalAdvisory);
    fields("showDezivesAnimations", _showDezivesAnimations);
}

void LoadingView::OnCreate() {
    DestructableComponentView::OnCreate();
    GetSceneObject().KeepAcrossScenes();
    _loadingText->GetSceneObject().SetActive(false);
    _logoGroup->SetAlpha(0);
}

// The background is drawn, not a picture, and fills the screen at any shape, so there is no picture's shape for an
// aspect-ratio fitter to follow.
void LoadingView::Setup(std::shared_ptr<const ILoadProgress> loadingProgressArg, int stepAmountArg) {
    _loadingProgress = std::move(loadingProgressArg);
    _stepAmount = std::min(stepAmountArg, static_cast<int>(_stepViews.size()));
    for (int index = 0; index < std::ssize(_stepViews); ++index) {
        _stepViews[index]->GetSceneObject().SetActive(index < _stepAmount);
        if (index < _stepAmount) SetStepState(index, ui::StepView::State::Idle);
    }
    PlayDezivesAnimation();
}

void LoadingView::PlayDezivesAnimation() {
    if (_showDezivesAnimations) _loadingAnimationView->PlayLoadingAnimation();
}

void LoadingView::SetStepState(int stepIndex, ui::StepView::State state) {
    _stepViews.at(stepIndex)->SetState(state);
}

void LoadingView::OnUpdate() {
    _progressBarFill->SetValue(std::clamp(_loadingProgress->LoadProgress(), 0.0F, 1.0F));
    if (!_localizationLoaded && localization::Localization::StringsLoaded()) ShowLocalizedTexts();
}

void LoadingView::ShowLocalizedTexts() {
    _localizationLoaded = true;
    _loadingText->GetSceneObject().SetActive(true);
    _loadingText->SetKey(loadingKey);
    FadeIn(_loadingText);
    if (RuntimeInfo::IsChineseCompliant() || RuntimeInfo::IsChina()) {
        ShowChinaWarning();
    } else {
        ShowLogo();
    }
}

void LoadingView::ShowChinaWarning() {
    if (!std::exchange(compliance::ChinaWarningTimer::ShowChinaWarning(), false)) return;
    _chineseWarning->SetActive(true);
}

// The subtitle is the game's logo label, which writes the suffix ("GameSuffix") in capitals, rather than a text set
// here once: the English texts are loaded within the first frame, and those of the device's language a frame later,
// while this screen still shows; the label writes itself again in that language.
void LoadingView::ShowLogo() {
    _subtitleText->Show();
    FadeIn(_logoGroup);
    _koreanParentalAdvisory->SetActive(MayBeInKorea(koreanCode));
}

}  // namespace karvex::app
