#include "game/gear/powerscore/power_score_views.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_service.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::gear {

KARVEX_COMPONENT(PowerScoreTextView);
KARVEX_COMPONENT(PowerScoreView);
KARVEX_COMPONENT(WeaponPowerScoreView);
KARVEX_COMPONENT(GearPowerScoreView);
KARVEX_COMPONENT(TotalGearPowerScoreView);

namespace {

constexpr const char* GroupedFormat = "{0:N0}";

}  // namespace

void PowerScoreTextView::Describe(Fields& fields) {
    fields.Required("scoreText", _scoreText);
    fields("background", _background);
    fields("backgroundGradient", _backgroundGradient);
}

void PowerScoreTextView::Setup(std::int64_t score, bool useBigNumberFormatter) {
    // The big-number form is the label's own: it needs no format from here.
    if (!useBigNumberFormatter) _scoreText->StringFormat(GroupedFormat);
    _scoreText->SetNonAnimatedValue(score);
    _cachedPowerScore = score;
}

void PowerScoreTextView::UpdateScore(std::int64_t newScore) {
    _scoreText->SetNonAnimatedValue(_cachedPowerScore);
    const std::int64_t delta = newScore - _cachedPowerScore;
    if (delta <= 0) return;
    _cachedPowerScore = newScore;
    _scoreText->SetValue(newScore, GetAnimationTime(delta));
}

float PowerScoreTextView::GetAnimationTime(std::int64_t deltaPowerScore) {
    const float t = static_cast<float>(deltaPowerScore) / static_cast<float>(MaxDeltaPowerScore - MinDeltaPowerScore);
    if (t < 0) return MinNumericAnimationTime;
    return MinNumericAnimationTime + (MaxNumericAnimationTime - MinNumericAnimationTime) * std::min(t, 1.0F);
}

void PowerScoreTextView::SetBackgroundColor(Color color) {
    if (_background) _background->SetColor(color);
    if (_backgroundGradient) _backgroundGradient->SetColor(color);
    ActivateBackground();
}

void PowerScoreTextView::ActivateBackground() {
    if (_background) _background->GetSceneObject().SetActive(true);
}

void PowerScoreView::Describe(Fields& fields) {
    fields.Required("powerScoreLabel", _powerScoreLabel);
    fields.Required("powerScoreButton", _powerScoreButton);
    fields.Required("animatedNumericalText", _animatedNumericalText);
}

bool PowerScoreView::IsPageUnlocked() {
    const campaign::LevelList& levels = App::User().Regions()[0].NormalLevels();
    const int index = std::clamp(PowerScoreConfig::Get().minLevelIndexToAccessScorePage, 0, levels.Count() - 1);
    return levels[index].IsCompleted();
}

void PowerScoreView::Setup(std::function<void()> onButtonClicked) {
    _powerScoreButton->Clicked.UnsubscribeAll(this);
    _powerScoreButton->Clicked.Subscribe(this, &PowerScoreView::OnButtonClicked);
    // A second Setup, as when a screen is built again, replaces the handler rather than adding to it, so that one
    // press never opens the page twice.
    if (onButtonClicked) _buttonClicked = std::move(onButtonClicked);
    _powerScoreButton->SetInteractable(IsPageUnlocked());
}

void PowerScoreView::Show() {
    _powerScoreLabel->SetText(ToUpper(localization::Localization::Get(LoadingLocalizationKey)));
    // The two labels share the view's place: the loading text stands alone, with no number of the last item under it.
    _animatedNumericalText->SetText("");
    _cachedPowerScore = 0;
}

void PowerScoreView::SetText(std::int64_t score) {
    // The number takes the loading text's place, grouped as every power score is.
    _powerScoreLabel->SetText("");
    _animatedNumericalText->StringFormat(GroupedFormat);
    if (_cachedPowerScore == 0) {
        _cachedPowerScore = score;
        _animatedNumericalText->SetNonAnimatedValue(score);
        return;
    }
    _animatedNumericalText->SetNonAnimatedValue(_cachedPowerScore);
    const std::int64_t delta = score - _cachedPowerScore;
    if (delta <= 0) {
        _animatedNumericalText->SetNonAnimatedValue(score);
    } else {
        _animatedNumericalText->SetValue(score, PowerScoreAnimation::GetAnimationTime(delta));
    }
    _cachedPowerScore = score;
}

void PowerScoreView::OnButtonClicked() {
    if (_buttonClicked) _buttonClicked();
}

void PowerScoreView::Dispose() {
    _powerScoreButton->Clicked.UnsubscribeAll(this);
    _buttonClicked = {};
}

void WeaponPowerScoreView::Setup(PowerScoreService& service, std::function<void()> onButtonClicked) {
    PowerScoreView::Setup(std::move(onButtonClicked));
    // A second Setup without a Dispose between, as for the button's handler, listens once: a second subscription would
    // ask the shown item's score twice on every stored score.
    if (_powerScoreService) _powerScoreService->WeaponPowerScoreUpdated.UnsubscribeAll(this);
    _powerScoreService = &service;
    service.WeaponPowerScoreUpdated.Subscribe(this, &WeaponPowerScoreView::OnPowerScoreUpdate);
}

void WeaponPowerScoreView::OnPowerScoreUpdate() {
    if (_currentWeapon) ShowNumber();
}

void WeaponPowerScoreView::Show(const Ref<weapons::WeaponData>& weapon) {
    if (!App::IsValid() || weapon == _currentWeapon) return;
    PowerScoreView::Show();
    _currentWeapon = weapon;
    ShowNumber();
}

void WeaponPowerScoreView::ShowNumber() {
    if (!_currentWeapon || !_powerScoreService) return;
    const std::string& id = _currentWeapon->UniqueId();
    const bool owned = _currentWeapon->Owned();
    if (_powerScoreService->HasWeaponPowerScore(id, owned)) SetText(_powerScoreService->GetWeaponPowerScore(id, owned));
}

void WeaponPowerScoreView::Dispose() {
    PowerScoreView::Dispose();
    if (_powerScoreService && App::IsValid()) _powerScoreService->WeaponPowerScoreUpdated.UnsubscribeAll(this);
    _powerScoreService = nullptr;
    // Unsubscribed, the view misses the scores stored meanwhile (an upgrade on another screen): the weapon is
    // forgotten, so that the next Show asks again rather than keeping an old number.
    _currentWeapon = {};
}

void GearPowerScoreView::Setup(PowerScoreService& service, std::function<void()> onButtonClicked) {
    PowerScoreView::Setup(std::move(onButtonClicked));
    // A second Setup without a Dispose between, as for the button's handler, listens once: a second subscription would
    // ask the shown item's score twice on every stored score.
    if (_powerScoreService) _powerScoreService->GearPowerScoreUpdated.UnsubscribeAll(this);
    _powerScoreService = &service;
    service.GearPowerScoreUpdated.Subscribe(this, &GearPowerScoreView::OnPowerScoreUpdate);
}

void GearPowerScoreView::OnPowerScoreUpdate() {
    if (_currentGear) ShowNumber();
}

void GearPowerScoreView::Show(const Ref<GearData>& gear) {
    if (!App::IsValid() || gear == _currentGear) return;
    PowerScoreView::Show();
    _currentGear = gear;
    ShowNumber();
}

void GearPowerScoreView::ShowNumber() {
    if (!_currentGear || !_powerScoreService) return;
    const std::string& id = _currentGear->UniqueId();
    const bool owned = _currentGear->IsOwned();
    if (_powerScoreService->HasGearPowerScore(id, owned)) SetText(_powerScoreService->GetGearPowerScore(id, owned));
}

void GearPowerScoreView::Dispose() {
    PowerScoreView::Dispose();
    if (_powerScoreService && App::IsValid()) _powerScoreService->GearPowerScoreUpdated.UnsubscribeAll(this);
    _powerScoreService = nullptr;
    // As for the weapon view: the next Show asks again.
    _currentGear = {};
}

void TotalGearPowerScoreView::Setup(PowerScoreService& service, std::function<void()> onButtonClicked) {
    PowerScoreView::Setup(std::move(onButtonClicked));
    _powerScoreService = &service;
}

void TotalGearPowerScoreView::Show() {
    PowerScoreView::Show();
    GetSceneObject().SetActive(true);
    // Kept in case a screen shows it before setting it up: it then stays on the loading text.
    if (!_powerScoreService) return;
    // The main window shows the view at every refresh without dismissing it between: one subscription, not one a
    // refresh.
    _powerScoreService->GearPowerScoreUpdated.UnsubscribeAll(this);
    _powerScoreService->GearPowerScoreUpdated.Subscribe(this, &TotalGearPowerScoreView::OnPowerScoreUpdate);
    ShowNumber();
}

void TotalGearPowerScoreView::ShowNumber() {
    if (_powerScoreService) SetText(_powerScoreService->GetTotalGearPowerScore());
}

void TotalGearPowerScoreView::Dismiss() {
    GetSceneObject().SetActive(false);
    if (_powerScoreService && App::IsValid()) _powerScoreService->GearPowerScoreUpdated.UnsubscribeAll(this);
}

void TotalGearPowerScoreView::Dispose() {
    PowerScoreView::Dispose();
}

}  // namespace karvex::gear
