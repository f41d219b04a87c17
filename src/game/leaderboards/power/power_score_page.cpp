/*
 * Shows the player's nine power scores and leads from each to its leaderboard. On present the
 * controller subscribes to the score service and to the view's taps, works out the current and
 * best loadouts itself, takes the collection totals from the service, and hands everything to the
 * view in one `ViewInfo`. The view spreads the numbers over its tiles and, when leaderboards are
 * switched on, gives each tile a callback that raises `TileClicked` with its kind. The controller
 * answers that signal by opening the leaderboards screen, and drops both subscriptions on
 * dismissal.
 */
#include "game/leaderboards/power/power_score_page.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/animated_numbers.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/powerscore/power_score_animation.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_service.h"
#include "game/leaderboards/power/power_leaderboards_screen.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::leaderboards::power {

KARVEX_COMPONENT(PowerScoreLeaderboardPageTile);
KARVEX_COMPONENT(PowerScoreLeaderboardPageView);

void PowerScoreLeaderboardPageTile::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("leaderboardButton", _leaderboardButton);
    fields.Required("scoreText", _scoreText);
    fields.Required("arrowIcon", _arrowIcon);
}

void PowerScoreLeaderboardPageTile::OnCreate() {
    // The handler reads `_onClick` at the moment of the tap, so enabling or disabling later swaps
    // the callback without a new subscription. Calling an empty `std::function` would throw, hence
    // the check.
    _leaderboardButton->Clicked.Subscribe(this, [this] {
        if (_onClick) _onClick();
    });
    // The tile's template makes it a plain score, its button not interactable and its arrow hidden; it is not set so
    // here, since a tile is created when its window is first shown, after the page may have made it a button.
}

void PowerScoreLeaderboardPageTile::SetScore(std::int64_t score) {
    if (_lastScore != 0) {
        // Going from 1200 to 1500 asks for the animation time of 300; going back asks for that of
        // -300.
        _scoreText->SetValue(score, gear::PowerScoreAnimation::GetAnimationTime(score - _lastScore));
    } else {
        _scoreText->SetNonAnimatedValue(score);
    }
    // Stored last, since the branch above still needs the previous score: stored earlier, the
    // difference would come out as 0.
    _lastScore = score;
}

// Runs again with each score update while leaderboards are on; it then replaces the callback and
// adds no second one.
void PowerScoreLeaderboardPageTile::EnableLeaderboardButton(std::function<void()> callback) {
    _onClick = std::move(callback);
    SetLeaderboardButtonEnabled(true);
}

void PowerScoreLeaderboardPageTile::DisableLeaderboardButton() {
    _onClick = {};
    SetLeaderboardButtonEnabled(false);
}

// Moves the button and its arrow together, so that the arrow shows just when a tap can lead
// somewhere.
void PowerScoreLeaderboardPageTile::SetLeaderboardButtonEnabled(bool enable) {
    _leaderboardButton->SetInteractable(enable);
    _arrowIcon->SetActive(enable);
}

void PowerScoreLeaderboardPageView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("totalCollectionPowerScoreButton", _totalCollectionPowerScoreButton);
    fields.Required("currentLoadoutPowerScoreButton", _currentLoadoutPowerScoreButton);
    fields.Required("bestLoadoutPowerButton", _bestLoadoutPowerButton);
    fields.Required("weaponPowerScoreButton", _weaponPowerScoreButton);
    fields.Required("currentWeaponScoreButton", _currentWeaponScoreButton);
    fields.Required("bestWeaponButton", _bestWeaponButton);
    fields.Required("gearPowerScoreButton", _gearPowerScoreButton);
    fields.Required("currentGearButton", _currentGearButton);
    fields.Required("bestGearButton", _bestGearButton);
}

PowerScoreLeaderboardPageTile& PowerScoreLeaderboardPageView::Tile(LeaderboardKind kind) const {
    switch (kind) {
        case LeaderboardKind::TotalCollectionPower: return *_totalCollectionPowerScoreButton;
        case LeaderboardKind::WeaponsCollectionPower: return *_weaponPowerScoreButton;
        case LeaderboardKind::GearsCollectionPower: return *_gearPowerScoreButton;
        case LeaderboardKind::CurrentLoadoutPower: return *_currentLoadoutPowerScoreButton;
        case LeaderboardKind::CurrentWeaponPower: return *_currentWeaponScoreButton;
        case LeaderboardKind::CurrentGearPower: return *_currentGearButton;
        case LeaderboardKind::BestLoadoutPower: return *_bestLoadoutPowerButton;
        case LeaderboardKind::BestWeaponPower: return *_bestWeaponButton;
        // Leaves the switch for the last return, which gives the function a result on every path;
        // a value outside the enumeration would land on the same tile.
        case LeaderboardKind::BestGearPower: break;
    }
    return *_bestGearButton;
}

// Called for every refresh, not once a presentation. With `showLeaderboards` false the tiles keep
// the state they have.
void PowerScoreLeaderboardPageView::Setup(const ViewInfo& info) {
    SetupPowerScoreTexts(info);
    if (info.showLeaderboards) ActivateLeaderboardsButtons();
}

// Goes through `Tile`, so a score is paired with its tile by the same mapping from kinds that
// other callers use.
void PowerScoreLeaderboardPageView::SetupPowerScoreTexts(const ViewInfo& info) {
    Tile(LeaderboardKind::TotalCollectionPower).SetScore(info.totalCollectionPower);
    Tile(LeaderboardKind::CurrentLoadoutPower).SetScore(info.currentLoadoutPower);
    Tile(LeaderboardKind::BestLoadoutPower).SetScore(info.bestLoadoutPower);
    Tile(LeaderboardKind::WeaponsCollectionPower).SetScore(info.weaponPowerScore);
    Tile(LeaderboardKind::CurrentWeaponPower).SetScore(info.currentWeapon);
    Tile(LeaderboardKind::BestWeaponPower).SetScore(info.bestWeapon);
    Tile(LeaderboardKind::GearsCollectionPower).SetScore(info.gearPowerScore);
    Tile(LeaderboardKind::CurrentGearPower).SetScore(info.currentGear);
    Tile(LeaderboardKind::BestGearPower).SetScore(info.bestGear);
}

void PowerScoreLeaderboardPageView::ActivateLeaderboardsButtons() {
    // Binds a member function to this view as a plain callback. It captures the bare `this`, so
    // the tiles' callbacks are good only while the view lives.
    const auto handler = [this](void (PowerScoreLeaderboardPageView::*onClick)()) {
        return [this, onClick] { (this->*onClick)(); };
    };
    _totalCollectionPowerScoreButton->EnableLeaderboardButton(
        handler(&PowerScoreLeaderboardPageView::OnClickTotalCollectionPowerScore));
    _currentLoadoutPowerScoreButton->EnableLeaderboardButton(
        handler(&PowerScoreLeaderboardPageView::OnClickCurrentLoadoutPowerScore));
    _bestLoadoutPowerButton->EnableLeaderboardButton(
        handler(&PowerScoreLeaderboardPageView::OnClickBestLoadoutPowerScore));
    _weaponPowerScoreButton->EnableLeaderboardButton(handler(&PowerScoreLeaderboardPageView::OnClickWeaponPowerScore));
    _currentWeaponScoreButton->EnableLeaderboardButton(
        handler(&PowerScoreLeaderboardPageView::OnClickCurrentWeaponScore));
    _bestWeaponButton->EnableLeaderboardButton(handler(&PowerScoreLeaderboardPageView::OnClickBestWeaponScore));
    _gearPowerScoreButton->EnableLeaderboardButton(handler(&PowerScoreLeaderboardPageView::OnClickGearPowerScore));
    _currentGearButton->EnableLeaderboardButton(handler(&PowerScoreLeaderboardPageView::OnClickCurrentGearScore));
    _bestGearButton->EnableLeaderboardButton(handler(&PowerScoreLeaderboardPageView::OnClickBestGearScore));
}

PowerScoreLeaderboardPageViewController::PowerScoreLeaderboardPageViewController(
    const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::PowerScoreLeaderboardPageView, input) {
    AddTopBar();
    _windowFactory = input.WindowRepository();
    // Kept as a plain pointer that owns nothing, which is why the later uses of the service check
    // `App::IsValid` first.
    _powerScoreService = &App::ServicesProvider().GetPowerScoreService();
    _view = _windowFactory->Get<PowerScoreLeaderboardPageView>();
    AddWindowView(_view);
}

void PowerScoreLeaderboardPageViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    Show();
}

void PowerScoreLeaderboardPageViewController::Show() {
    // Both subscriptions belong to one presentation, and `OnDismiss` ends them. The scores are
    // filled in before the window is shown, so on the first presentation the tiles get their
    // values ahead of their `OnCreate`.
    _view->TileClicked.Subscribe(this, &PowerScoreLeaderboardPageViewController::OpenPowerLeaderboard);
    _powerScoreService->TotalPowerScoreUpdated.Subscribe(this,
                                                         &PowerScoreLeaderboardPageViewController::UpdateScoreValues);
    UpdateScoreValues();
    _view->Show();
}

void PowerScoreLeaderboardPageViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    // A page dismissed while the application shuts down may outlive the services: the service is then gone.
    if (App::IsValid()) _powerScoreService->TotalPowerScoreUpdated.UnsubscribeAll(this);
    // Checked apart from the application, since the window can be gone while the services still
    // stand. Left subscribed, the page would answer a tap twice after being presented again.
    if (_view) _view->TileClicked.UnsubscribeAll(this);
}

std::int64_t PowerScoreLeaderboardPageViewController::GetCurrentWeaponPower() const {
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    if (!weapon) return 0;
    // A negative score counts as 0. The template argument is spelled out because the literal 0 is
    // an `int` and would not match the 64-bit score.
    return std::max<std::int64_t>(_powerScoreService->GetWeaponPowerScore(weapon->UniqueId(), true), 0);
}

// Sums the equipped pieces and leaves out scores that are not positive: 300, -1 and 200 give 500.
std::int64_t PowerScoreLeaderboardPageViewController::GetCurrentGearPower() const {
    std::int64_t total = 0;
    for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
        if (!gear) continue;  // a slot with nothing equipped
        const std::int64_t score = _powerScoreService->GetGearPowerScore(gear->UniqueId(), true);
        if (score > 0) total += score;
    }
    return total;
}

PowerScoreLeaderboardPageViewController::PowerScore PowerScoreLeaderboardPageViewController::GetCurrentLoadoutPower()
    const {
    return {GetCurrentWeaponPower(), GetCurrentGearPower()};
}

// Takes the single strongest owned weapon, but one piece of gear for each slot. Weapons of 900 and
// 1200 give 1200; a slot with pieces of 300 and 450 and another with one of 200 give 650. Both
// searches start from 0, so negative scores never win and an empty collection gives 0.
PowerScoreLeaderboardPageViewController::PowerScore PowerScoreLeaderboardPageViewController::GetBestLoadoutPower()
    const {
    PowerScore best;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (!weapon->Owned()) continue;
        best.Weapon = std::max(best.Weapon, _powerScoreService->GetWeaponPowerScore(weapon->UniqueId(), true));
    }
    // Goes through the whole gear list once for each slot; a slot without an owned piece adds 0.
    for (const gear::GearSlot slot : EnumValues<gear::GearSlot>()) {
        std::int64_t slotBest = 0;
        for (const Ref<gear::GearData>& item : App::GearManager().AllGearList()) {
            if (item->Slot() != slot || !item->IsOwned()) continue;
            slotBest = std::max(slotBest, _powerScoreService->GetGearPowerScore(item->UniqueId(), true));
        }
        best.Gear += slotBest;
    }
    return best;
}

// Recomputes all nine scores, whether called by `Show` or by the service's signal.
void PowerScoreLeaderboardPageViewController::UpdateScoreValues() {
    // Nor once the window is gone, as when the scene is torn down while the page is presented.
    if (!App::IsValid() || !_view) return;
    const PowerScore current = GetCurrentLoadoutPower();
    const PowerScore best = GetBestLoadoutPower();
    // Designated initializers must follow the order in which `ViewInfo` declares its members. A
    // loadout is weapon plus gear, so 1200 and 650 show as 1850. The leaderboards switch is read
    // anew each time, so turning it on reaches the tiles with the next update.
    _view->Setup({.totalCollectionPower = _powerScoreService->GetTotalPowerScore(),
                  .currentLoadoutPower = current.Weapon + current.Gear,
                  .bestLoadoutPower = best.Weapon + best.Gear,
                  .weaponPowerScore = _powerScoreService->GetTotalWeaponPowerScore(),
                  .currentWeapon = current.Weapon,
                  .bestWeapon = best.Weapon,
                  .gearPowerScore = _powerScoreService->GetTotalGearPowerScore(),
                  .currentGear = current.Gear,
                  .bestGear = best.Gear,
                  .showLeaderboards = gear::PowerScoreConfig::Get().leaderboardsEnabled});
}

void PowerScoreLeaderboardPageViewController::OpenPowerLeaderboard(LeaderboardKind kind) {
    const auto leaderboards = Input().ViewPresenter->GetScreenViewController<PowerLeaderboardsScreenViewController>(
        menus::MenusScreen::PowerLeaderboards);
    // A menu root that builds no leaderboards screen leaves the tap without effect.
    if (!leaderboards) return;
    // The kind goes in before presenting: the screen otherwise keeps the kind of its last opening,
    // or the total collection at first.
    leaderboards->Setup(kind);
    Input().ViewPresenter->PresentScreenViewController(leaderboards);
}

}  // namespace karvex::leaderboards::power
