/*
 * Drives the buttons of the hub's bottom bar: it paints each one's label, selection and lock
 * state, and turns a press into a callback. A press travels from the view's `Click` to the virtual
 * `OnClick`, where a gated button can divert it to its locked callback before the base runs the
 * opening one. A change of availability comes back through `PresentButton`, which paints from the
 * stored selection and the checker's current answer. `Dispose` cuts both subscriptions, derived
 * classes calling their base's version first.
 */
#include "game/pvp/hub/screens/tab_button_presenters.h"

#include "framework/localization/localization.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

namespace karvex::pvp {

using localization::Localization;

TabButtonPresenter::TabButtonPresenter(hub::SelectableTabButtonView& view, std::function<void()> onClick)
    : _view(&view), _onClick(std::move(onClick)) {
    // The handler calls the virtual `OnClick`, so a press reaches the derived class's override.
    _view->Click.Subscribe(this, [this] { OnClick(); });
}

// Unsubscribes even if `Dispose` was never called, since the click handler captures `this`.
TabButtonPresenter::~TabButtonPresenter() {
    if (_view) _view->Click.UnsubscribeAll(this);
}

void TabButtonPresenter::OnClick() {
    // Calling an empty `std::function` would throw, so a button without a callback ignores its
    // press.
    if (_onClick) _onClick();
}

void TabButtonPresenter::SetUp(std::string label, bool isSelected, bool isUnlocked) {
    if (_view) _view->SetUp({std::move(label), isSelected, isUnlocked});
}

void TabButtonPresenter::BlockButton() {
    if (_view) _view->UpdateButtonInteraction(false);
}

void TabButtonPresenter::UnlockButton() {
    if (_view) _view->UpdateButtonInteraction(true);
}

void TabButtonPresenter::Dispose() {
    if (_view) _view->Click.UnsubscribeAll(this);
}

// The handler below calls `PresentButton`, still abstract at this level, so it must not run before
// the derived constructor has finished.
SelectableTabButtonPresenter::SelectableTabButtonPresenter(hub::SelectableTabButtonView& view,
                                                           PvpViewOption buttonViewOption,
                                                           IFeatureAvailabilityChecker* featureAvailabilityChecker,
                                                           std::function<void()> onClick,
                                                           std::function<void()> onLockedClick)
    : TabButtonPresenter(view, std::move(onClick)),
      _buttonViewOption(buttonViewOption),
      _featureAvailabilityChecker(featureAvailabilityChecker),
      _onLockedClick(std::move(onLockedClick)) {
    // An unlock repaints the button.
    if (_featureAvailabilityChecker)
        _featureAvailabilityChecker->AvailabilityChanged.Subscribe(this, [this] { PresentButton(); });
}

// False without a checker, and so also after `Dispose`.
bool SelectableTabButtonPresenter::IsUnlocked() const {
    return _featureAvailabilityChecker && _featureAvailabilityChecker->IsAvailable();
}

// Asks the checker at the moment of the press, not the state last painted.
void SelectableTabButtonPresenter::OnClick() {
    // A locked feature tells how to open it, and nothing else happens.
    if (_featureAvailabilityChecker && !_featureAvailabilityChecker->IsAvailable() && _onLockedClick) {
        _onLockedClick();
        return;
    }
    TabButtonPresenter::OnClick();
}

// The mark is stored even when the view is gone, because later repaints read it: after `Gears` is
// chosen, the gear button still paints as selected when its unlock arrives.
void SelectableTabButtonPresenter::UpdateButtonSelection(PvpViewOption option) {
    _isSelected = option == _buttonViewOption;
    if (_view) _view->UpdateSelectedState(_isSelected);
}

// Nothing is stored here; `BlockButton` and `UnlockButton` set the same state of the view, so the
// latest call decides.
void SelectableTabButtonPresenter::UpdateButtonInteractability(PvpViewOption option) {
    if (_view) _view->UpdateButtonInteraction(option == _buttonViewOption);
}

void SelectableTabButtonPresenter::Dispose() {
    TabButtonPresenter::Dispose();
    // The pointer is needed to unsubscribe, so it is cleared only afterwards; a second call then
    // skips this step.
    if (_featureAvailabilityChecker) _featureAvailabilityChecker->AvailabilityChanged.UnsubscribeAll(this);
    _featureAvailabilityChecker = nullptr;
}

ArenaStatusTabButtonPresenter::ArenaStatusTabButtonPresenter(hub::SelectableTabButtonView& view,
                                                             std::function<void()> onClick)
    : SelectableTabButtonPresenter(view, PvpViewOption::ArenaStatus, nullptr, std::move(onClick), {}) {}

void ArenaStatusTabButtonPresenter::PresentButton() {
    // The constructor passes no checker, so `IsUnlocked` would answer false here; the constant
    // keeps the button open.
    SetUp(PvpRevampLocalization::ArenaStatusBottomButton(), _isSelected, true);
}

WeaponTabButtonViewPresenter::WeaponTabButtonViewPresenter(hub::SelectableTabButtonView& view,
                                                           std::function<void()> onClick)
    : TabButtonPresenter(view, std::move(onClick)) {}

void WeaponTabButtonViewPresenter::PresentButton() {
    // This button has no `PvpViewOption` and no stored selection, hence the constant false.
    SetUp(PvpRevampLocalization::WeaponBottomButton(), false, true);
}

GearTabButtonViewPresenter::GearTabButtonViewPresenter(hub::SelectableTabButtonView& view,
                                                       IFeatureAvailabilityChecker* featureAvailabilityChecker,
                                                       IOnboardingStep& gearButtonOnboarding,
                                                       std::function<void()> onClick,
                                                       std::function<void()> onLockedClick)
    : SelectableTabButtonPresenter(view, PvpViewOption::Gears, featureAvailabilityChecker, std::move(onClick),
                                   std::move(onLockedClick)),
      _gearButtonOnboarding(&gearButtonOnboarding) {}

void GearTabButtonViewPresenter::PresentButton() {
    // `SetUp` checks the view itself; this return also keeps the onboarding step from running
    // without a button.
    if (!_view) return;
    SetUp(PvpRevampLocalization::GearBottomButton(), _isSelected, IsUnlocked());
    if (_gearButtonOnboarding) _gearButtonOnboarding->Execute();
}

// Repeats the lock test instead of calling the parent's `OnClick`, because the step may complete
// only on a press that goes through: a locked press returns with the step still pending.
void GearTabButtonViewPresenter::OnClick() {
    if (_featureAvailabilityChecker && !_featureAvailabilityChecker->IsAvailable() && _onLockedClick) {
        _onLockedClick();
        return;
    }
    if (_gearButtonOnboarding) _gearButtonOnboarding->Complete();
    TabButtonPresenter::OnClick();
}

void GearTabButtonViewPresenter::Dispose() {
    // Subscriptions go first, so neither a press nor an unlock can reach the step once it is
    // dismissed.
    SelectableTabButtonPresenter::Dispose();
    if (_gearButtonOnboarding) _gearButtonOnboarding->Dismiss();
    _gearButtonOnboarding = nullptr;
}

WeeklyCompetitionTabButtonPresenter::WeeklyCompetitionTabButtonPresenter(
    hub::SelectableTabButtonView& view, IFeatureAvailabilityChecker* featureAvailabilityChecker,
    std::function<void()> onClick, std::function<void()> onLockedClick)
    : SelectableTabButtonPresenter(view, PvpViewOption::WeeklyCompetition, featureAvailabilityChecker,
                                   std::move(onClick), std::move(onLockedClick)) {}

void WeeklyCompetitionTabButtonPresenter::PresentButton() {
    SetUp(PvpRevampLocalization::WeeklyCompetitionBottomButton(), _isSelected, IsUnlocked());
}

ArenaChallengeTabButtonPresenter::ArenaChallengeTabButtonPresenter(
    hub::SelectableTabButtonView& view, IFeatureAvailabilityChecker* featureAvailabilityChecker,
    std::function<void()> onClick, std::function<void()> onLockedClick)
    : SelectableTabButtonPresenter(view, PvpViewOption::ArenaChallenge, featureAvailabilityChecker, std::move(onClick),
                                   std::move(onLockedClick)) {}

void ArenaChallengeTabButtonPresenter::PresentButton() {
    SetUp(PvpRevampLocalization::ArenaChallengeBottomButton(), _isSelected, IsUnlocked());
}

}  // namespace karvex::pvp
