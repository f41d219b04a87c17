#include "game/pvp/hub/screens/pvp_bottom_bar.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"

#include "framework/localization/localization.h"

namespace karvex::pvp {

using localization::Localization;

TabButtonPresenter::TabButtonPresenter(hub::SelectableTabButtonView& view, std::optional<PvpViewOption> option,
                                       std::string labelKey, IFeatureAvailabilityChecker* checker)
    : _view(&view), _option(option), _labelKey(std::move(labelKey)), _checker(checker) {
    _view->Click.Subscribe(this, &TabButtonPresenter::Clicked);
    if (_checker) _checker->AvailabilityChanged.Subscribe(this, &TabButtonPresenter::PresentButton);
}

TabButtonPresenter::~TabButtonPresenter() {
    Dispose();
}

void TabButtonPresenter::Clicked() {
    // A locked feature tells how to open it, and nothing else happens.
    if (_checker && !_checker->IsAvailable() && OnLockedClick) {
        OnLockedClick();
        return;
    }
    if (OnClick) OnClick();
}

void TabButtonPresenter::PresentButton() {
    if (!_view) return;
    _view->SetUp({Localization::Get(_labelKey), _option && _isSelected, !_checker || _checker->IsAvailable()});
}

void TabButtonPresenter::UpdateButtonSelection(PvpViewOption option) {
    if (!_option || !_view) return;
    _isSelected = option == *_option;
    _view->UpdateSelectedState(_isSelected);
}

void TabButtonPresenter::BlockButton() {
    if (_view) _view->SetInteractable(false);
}

void TabButtonPresenter::UnlockButton() {
    if (_view) _view->SetInteractable(true);
}

void TabButtonPresenter::UpdateButtonInteractability(PvpViewOption option) {
    if (_view) _view->SetInteractable(_option && option == *_option);
}

void TabButtonPresenter::Dispose() {
    if (_view) _view->Click.UnsubscribeAll(this);
    if (_checker) _checker->AvailabilityChanged.UnsubscribeAll(this);
    _checker = nullptr;
}

PvpBottomBarComposer::PvpBottomBarComposer(const CompositionInfo& info) : _info(info) {
    PvpHubView& view = *_info.View;
    _arenaStatusButtonPresenter = std::make_unique<TabButtonPresenter>(
        view.ArenaStatsButtonView(), PvpViewOption::ArenaStatus, "PvpArenaStatusBottomButton", nullptr);
    _arenaStatusButtonPresenter->OnClick = [this] {
        if (ButtonClicked) ButtonClicked(PvpViewOption::ArenaStatus);
    };
    _weaponButtonViewPresenter =
        std::make_unique<TabButtonPresenter>(view.WeaponButtonView(), std::nullopt, "PvpWeaponBottomButton", nullptr);
    _weaponButtonViewPresenter->OnClick = [this] {
        if (_info.ArsenalScreenChanger) _info.ArsenalScreenChanger();
    };
    _gearButtonViewPresenter = std::make_unique<TabButtonPresenter>(
        view.GearButtonView(), PvpViewOption::Gears, "PvpGearBottomButton", _info.GearsFeatureAvailabilityChecker);
    _gearButtonViewPresenter->OnClick = [this] {
        if (ButtonClicked) ButtonClicked(PvpViewOption::Gears);
    };
    _gearButtonViewPresenter->OnLockedClick = [this] {
        LockedClick(_info.GearsFeatureAvailabilityChecker, _info.GearsFeatureLockedTrigger);
    };
    _weeklyCompetitionButtonPresenter = std::make_unique<TabButtonPresenter>(
        view.WeeklyCompetitionButtonView(), PvpViewOption::WeeklyCompetition, "PvpWeeklyCompetitionBottomButton",
        _info.WeeklyCompetitionFeatureAvailabilityChecker);
    _weeklyCompetitionButtonPresenter->OnClick = [this] {
        if (ButtonClicked) ButtonClicked(PvpViewOption::WeeklyCompetition);
    };
    _weeklyCompetitionButtonPresenter->OnLockedClick = [this] {
        LockedClick(_info.WeeklyCompetitionFeatureAvailabilityChecker, _info.WeeklyCompetitionFeatureLockedTrigger);
    };
    _arenaChallengeButtonPresenter = std::make_unique<TabButtonPresenter>(
        view.ArenaChallengeButtonView(), PvpViewOption::ArenaChallenge, "PvpArenaChallengeBottomButton",
        _info.ArenaChallengeFeatureAvailabilityChecker);
    _arenaChallengeButtonPresenter->OnClick = [this] {
        if (ButtonClicked) ButtonClicked(PvpViewOption::ArenaChallenge);
    };
    _arenaChallengeButtonPresenter->OnLockedClick = [this] {
        LockedClick(_info.ArenaChallengeFeatureAvailabilityChecker, _info.ArenaChallengeFeatureLockedTrigger);
    };
}

PvpBottomBarComposer::~PvpBottomBarComposer() {
    DisposeFeature();
}

void PvpBottomBarComposer::LockedClick(IFeatureAvailabilityChecker* checker, FeatureLockedInteraction* trigger) {
    if (_info.Toast && checker) _info.Toast(PvpRevampLocalization::UnlockAt(checker->GetNecessaryTrophies()));
    if (trigger) trigger->TrigInteraction();
}

std::vector<TabButtonPresenter*> PvpBottomBarComposer::OptionTabs() const {
    return {_arenaStatusButtonPresenter.get(), _gearButtonViewPresenter.get(), _weeklyCompetitionButtonPresenter.get(),
            _arenaChallengeButtonPresenter.get()};
}

void PvpBottomBarComposer::StartFeature() {
    // The gated buttons wait for the league data to know whether they are open.
    _arenaStatusButtonPresenter->PresentButton();
    _weaponButtonViewPresenter->PresentButton();
}

void PvpBottomBarComposer::PresentLoadedState() {
    _gearButtonViewPresenter->PresentButton();
    _weeklyCompetitionButtonPresenter->PresentButton();
    _arenaChallengeButtonPresenter->PresentButton();
}

void PvpBottomBarComposer::UpdateButtonSelection(PvpViewOption option) {
    for (TabButtonPresenter* tab : OptionTabs()) tab->UpdateButtonSelection(option);
}

void PvpBottomBarComposer::BlockAllButtons() {
    for (TabButtonPresenter* tab : OptionTabs()) tab->BlockButton();
    _weaponButtonViewPresenter->BlockButton();
    if (_info.View) _info.View->SetBattleInteractable(false);
}

void PvpBottomBarComposer::UnlockAllButtons() {
    for (TabButtonPresenter* tab : OptionTabs()) tab->UnlockButton();
    _weaponButtonViewPresenter->UnlockButton();
    if (_info.View) _info.View->SetBattleInteractable(true);
}

void PvpBottomBarComposer::BlockAllButtonsButOne(PvpViewOption activeButtonOption) {
    for (TabButtonPresenter* tab : OptionTabs()) tab->UpdateButtonInteractability(activeButtonOption);
    _weaponButtonViewPresenter->BlockButton();
    if (_info.View) _info.View->SetBattleInteractable(false);
}

void PvpBottomBarComposer::DisposeFeature() {
    for (auto* presenter :
         {_arenaStatusButtonPresenter.get(), _weaponButtonViewPresenter.get(), _gearButtonViewPresenter.get(),
          _weeklyCompetitionButtonPresenter.get(), _arenaChallengeButtonPresenter.get()}) {
        if (presenter) presenter->Dispose();
    }
}

}  // namespace karvex::pvp
