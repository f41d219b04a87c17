#include "game/pvp/leagues/ui/damage_defense_widgets.h"

#include <cmath>
#include <string>

#include "base/format.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_tweens.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/boosts/arena_boost_calculator.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(WeaponDamageView);
KARVEX_COMPONENT(DefensePointsView);
KARVEX_COMPONENT(DamageAndDefenseBreakdownPopover);

int DamageBonus(const PlayerTemporaryBoost& first, const PlayerTemporaryBoost& second, int baseDamage) {
    return static_cast<int>(std::floor(ArenaBoostCalculator::GetBoostedDamage(
        {first.TemporaryBoostData, second.TemporaryBoostData}, static_cast<float>(baseDamage))));
}

int DefenseBonus(const PlayerTemporaryBoost& first, const PlayerTemporaryBoost& second, int baseDefense) {
    return static_cast<int>(std::floor(ArenaBoostCalculator::GetBoostedGearRating(
        {first.TemporaryBoostData, second.TemporaryBoostData}, static_cast<float>(baseDefense))));
}

// ---- Views

void WeaponDamageView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("weaponDamageText", _weaponDamageText);
    fields.Required("bonusEnabledImage", _bonusEnabledImage);
}

void WeaponDamageView::SetupData(const ViewInfo& info) {
    _weaponDamageText->SetText(info.WeaponDamage);
    _bonusEnabledImage->SetEnabled(info.BonusEnabled);
}

void DefensePointsView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("defensePointsText", _defensePointsText);
    fields.Required("bonusEnabledImage", _bonusEnabledImage);
}

void DefensePointsView::SetupData(const ViewInfo& info) {
    _defensePointsText->SetText(info.DefensePoints);
    _bonusEnabledImage->SetEnabled(info.BonusEnabled);
}

// ---- The popover

void DamageAndDefenseBreakdownPopover::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("canvas", _canvas);
    fields.Required("canvasGroup", _canvasGroup);
    fields.Required("fadeOutButton", _fadeOutButton);
    fields("hideOnEnabled", _hideOnEnabled);
    fields("fadeDuration", _fadeDuration);
    fields("appearDuration", _appearDuration);
    fields.Required("baseDamageText", _baseDamageText);
    fields.Required("bonusDamageText", _bonusDamageText);
    fields.Required("baseDefenseText", _baseDefenseText);
    fields.Required("bonusDefenseText", _bonusDefenseText);
}

void DamageAndDefenseBreakdownPopover::OnCreate() {
    _fadeOutButton->Clicked.Subscribe(this, &DamageAndDefenseBreakdownPopover::ForceFadeOut);
}

void DamageAndDefenseBreakdownPopover::OnEnable() {
    if (!_hideOnEnabled) return;
    SetCanvasEnabled(false);
    _routine.Stop();
}

// The card, the object that holds all the popover shows, stands for its own canvas: a canvas here is the root of a
// screen's widgets, so the popover switches the card's object where it would switch a canvas of its own.
void DamageAndDefenseBreakdownPopover::SetCanvasEnabled(bool enabled) {
    _canvas->SetActive(enabled);
}

bool DamageAndDefenseBreakdownPopover::IsVisible() const {
    return _canvas->ActiveSelf();
}

// The four numbers, and the total defence beside them, are written as the game writes every number on screen, grouped
// by the language's own rule ("1,164").
void DamageAndDefenseBreakdownPopover::SetupData(const ViewInfo& info) {
    _baseDamageText->SetText(localization::Number(info.BaseDamage));
    _bonusDamageText->SetText(localization::Number(info.BonusDamage));
    _baseDefenseText->SetText(localization::Number(info.BaseDefense));
    _bonusDefenseText->SetText(localization::Number(info.BonusDefense));
}

void DamageAndDefenseBreakdownPopover::Show() {
    SetCanvasEnabled(true);
}

void DamageAndDefenseBreakdownPopover::Hide() {
    SetCanvasEnabled(false);
    _routine.Stop();
    // A fade still running would go on changing a popover already hidden.
    _fade.Kill();
}

Tween DamageAndDefenseBreakdownPopover::FadeIn() {
    _canvasGroup->SetAlpha(0);
    SetCanvasEnabled(true);
    // A fade-out still running would hide the popover when it ends, in the middle of this show.
    _fade.Kill();
    _fade = tween::FadeTo(this, _canvasGroup, 1.0F, _fadeDuration).SetEase(Ease::OutQuad);
    return _fade;
}

Tween DamageAndDefenseBreakdownPopover::FadeOut() {
    // A fade-in still running would go on raising the alpha against this fade.
    _fade.Kill();
    _fade = tween::FadeTo(this, _canvasGroup, 0.0F, _fadeDuration).SetEase(Ease::InQuad).OnComplete([this] { Hide(); });
    return _fade;
}

void DamageAndDefenseBreakdownPopover::FadeInThenOut(float duration) {
    // A second press during the show keeps the first.
    if (IsVisible()) return;
    // The handle keeps one show: one left over from a canvas switched off from outside must not fade this one out.
    _routine.Stop();
    _routine = StartRoutine(FadeInThenOutRoutine(duration < 0 ? _appearDuration : duration));
}

Routine DamageAndDefenseBreakdownPopover::FadeInThenOutRoutine(float duration) {
    Tween fadeIn = FadeIn();
    while (fadeIn.IsActive()) co_await NextFrame();
    co_await Seconds(duration);
    FadeOut();
}

void DamageAndDefenseBreakdownPopover::ForceFadeOut() {
    if (!IsVisible()) return;
    _routine.Stop();
    FadeOut();
}

// ---- Presenters

void WeaponDamagePresenter::Present() {
    const int base = _playerWeaponProvider.GetEquippedWeapon().CurrentDamage;
    const PlayerTemporaryBoost pattern = _playerPatternProvider.GetPlayerPattern();
    const PlayerTemporaryBoost decal = _playerDecalProvider.GetPlayerDecal();
    const int shown = base + DamageBonus(pattern, decal, base);
    _weaponDamageView.SetupData({PvpRevampLocalization::WeaponDamageFormat(shown), base < shown});
}

void DefensePointsPresenter::Present() {
    const int total = _playerGearProvider.GetPlayerGears().TotalDefensePoints();
    const PlayerTemporaryBoost decal = _playerDecalProvider.GetPlayerDecal();
    const PlayerTemporaryBoost pattern = _playerPatternProvider.GetPlayerPattern();
    const int gearRating = App::GearManager().GearRating();
    const int shown = total + DefenseBonus(decal, pattern, gearRating);
    // Grouped as every amount on screen: the defense passes 999, and plain digits would print 1495.
    _defensePointsView.SetupData({localization::Number(shown), gearRating < shown});
}

DamageAndDefenseBreakdownPresenter::DamageAndDefenseBreakdownPresenter(
    Button& presentButton, IDamageAndDefenseBreakdownPopover& popover,
    const IPlayerWeaponProvider& playerWeaponProvider, const IPlayerPatternProvider& playerPatternProvider,
    const IPlayerGearProvider& playerGearProvider, const IPlayerDecalProvider& playerDecalProvider)
    : _presentButton(&presentButton),
      _popover(popover),
      _playerWeaponProvider(playerWeaponProvider),
      _playerPatternProvider(playerPatternProvider),
      _playerGearProvider(playerGearProvider),
      _playerDecalProvider(playerDecalProvider) {}

// A presenter dropped without its tab's dispose must not leave its listener on a button that outlives it.
DamageAndDefenseBreakdownPresenter::~DamageAndDefenseBreakdownPresenter() {
    Dispose();
}

void DamageAndDefenseBreakdownPresenter::SetupButtonClick() {
    _presentButton->Clicked.Subscribe(this, &DamageAndDefenseBreakdownPresenter::Present);
}

void DamageAndDefenseBreakdownPresenter::RemoveButtonClick() {
    if (_presentButton) _presentButton->Clicked.UnsubscribeAll(this);
}

void DamageAndDefenseBreakdownPresenter::Dispose() {
    RemoveButtonClick();
}

void DamageAndDefenseBreakdownPresenter::Present() {
    const WeaponStatus weapon = _playerWeaponProvider.GetEquippedWeapon();
    const PlayerTemporaryBoost pattern = _playerPatternProvider.GetPlayerPattern();
    const PlayerTemporaryBoost decal = _playerDecalProvider.GetPlayerDecal();
    const PlayerGears gears = _playerGearProvider.GetPlayerGears();
    IDamageAndDefenseBreakdownPopover::ViewInfo info;
    info.BaseDamage = weapon.CurrentDamage;
    info.BonusDamage = DamageBonus(pattern, decal, info.BaseDamage);
    info.BaseDefense = gears.TotalDefensePoints();
    info.BonusDefense = DefenseBonus(pattern, decal, info.BaseDefense);
    _popover.SetupData(info);
    _popover.FadeInThenOut(-1);
}

}  // namespace karvex::pvp
