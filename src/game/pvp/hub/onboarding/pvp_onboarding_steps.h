#pragma once

#include <functional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"

namespace karvex {
class RectTransform;
}
namespace karvex::home {
class DeziveModelView;
}
namespace karvex::menus {
class TutorialTooltipView;
}

namespace karvex::pvp {

class BattleButtonView;
class GearStatusPanelView;
class GearTotalDefensePointsView;
class GearUpgradeButtonView;
class ILeagueProgressProvider;
class PatternAndDecalHolderView;
class LeagueProgressBarView;
class ILeagueProgressAsyncData;
class WaitAndCaller;
namespace hub {
class SelectableTabButtonView;
}

/// The tooltip texts: the widget toolkit's colour marks turned into the canvas text's, in upper case.
std::string OnboardingTooltipText(const std::string& key);

/// What every presenter holds: the tooltip window, and whether it was dismissed since it last presented.
class OnboardingPresenter : public Tracked {
public:
    /// Marks it dismissed and closes the window.
    virtual void Dismiss();

protected:
    explicit OnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView);

    /// Opens the window, which a touch on its background does not close.
    void ShowWindow();
    /// The same once the window's delay has passed, while the window is there and the presenter not dismissed.
    void ShowWindowAfterItsDelay(WaitAndCaller& waitAndCaller);

    /// The screen's tooltip window. It and the views that each presenter points at are held weakly and looked for at
    /// each use: the delayed continuations may run after the screen has gone, and the dismissals that the hub's and
    /// the tabs' disposal makes may come as the scene goes, with its views gone already.
    Ref<menus::TutorialTooltipView> _tutorialTooltipView;
    bool _dismissed = false;
};

/// Highlights the first league reward's collect button once the bar has centred it. No text.
class FirstRewardOnboardingPresenter : public OnboardingPresenter {
public:
    FirstRewardOnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                   LeagueProgressBarView& leagueProgressBarView, WaitAndCaller& waitAndCaller);

    void Present();

private:
    Ref<LeagueProgressBarView> _leagueProgressBarView;
    Ref<WaitAndCaller> _waitAndCaller;
};

/// Points at the battle button: "PvpOnboardingNextBattle".
class BattleButtonOnboardingPresenter : public OnboardingPresenter {
public:
    BattleButtonOnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView, BattleButtonView& battleButtonView,
                                    WaitAndCaller& waitAndCaller);

    void Present();

private:
    Ref<BattleButtonView> _battleButtonView;
    Ref<WaitAndCaller> _waitAndCaller;
};

/// Points at a tab button of the bottom bar with its text.
class SelectableTabButtonOnboardingPresenter : public OnboardingPresenter {
public:
    SelectableTabButtonOnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                           hub::SelectableTabButtonView& selectableTabButtonView,
                                           WaitAndCaller& waitAndCaller, std::string localizationKey);

    void Present();
    const std::string& LocalizationKey() const { return _localizationKey; }

private:
    Ref<hub::SelectableTabButtonView> _selectableTabButtonView;
    Ref<WaitAndCaller> _waitAndCaller;
    std::string _localizationKey;
};

/// Centres the first best-of-3 series on the bar, plays its animation and explains it; the player's tap on the
/// background after the text raises `Done`.
class FirstBestOf3OnboardingPresenter : public OnboardingPresenter {
public:
    FirstBestOf3OnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                    LeagueProgressBarView& leagueProgressBarView);

    Signal<> Done;

    void Present();
    void Dismiss() override;

private:
    void TriggerDone();

    Ref<LeagueProgressBarView> _leagueProgressBarView;
};

/// The gears tab's panels slide in, the character's defense is explained, then the upgrade button is pointed at.
class GearTabGearOnboardingPresenter : public OnboardingPresenter {
public:
    GearTabGearOnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                   GearTotalDefensePointsView& gearTotalDefensePointsView,
                                   GearStatusPanelView& gearStatusPanelView,
                                   GearUpgradeButtonView& gearUpgradeButtonView,
                                   home::DeziveModelView& gearDeziveModelView);

    void Present();
    void Dismiss() override;
    void SlideInViews(std::function<void()> callback);

private:
    void OnBackgroundTap();

    Ref<GearTotalDefensePointsView> _gearTotalDefensePointsView;
    Ref<GearStatusPanelView> _gearStatusPanelView;
    Ref<GearUpgradeButtonView> _gearUpgradeButtonView;
    Ref<home::DeziveModelView> _gearDeziveModelView;
};

/// The pattern and decal flags slide in and are explained.
class GearTabPatternDecalOnboardingPresenter : public OnboardingPresenter {
public:
    GearTabPatternDecalOnboardingPresenter(menus::TutorialTooltipView& tutorialTooltipView,
                                           WaitAndCaller& waitAndCaller,
                                           PatternAndDecalHolderView& patternAndDecalHolderView);

    void Present();

private:
    Ref<WaitAndCaller> _waitAndCaller;
    Ref<PatternAndDecalHolderView> _patternAndDecalHolderView;
};

class FirstRewardOnboarding final : public OnboardingStep {
public:
    FirstRewardOnboarding(FirstRewardOnboardingPresenter& presenter,
                          const ILeagueProgressProvider& leagueProgressProvider)
        : _leagueProgressBarOnboardingPresenter(presenter), _leagueProgressProvider(leagueProgressProvider) {}

    void Execute() override;
    void Complete() override;
    bool IsCompleted() const override { return _isCompleted; }
    void Dismiss() override { DismissTutorial(); }

    /// The first reward is reached and not collected. Nothing to collect without the league progress.
    bool HasFirstPrizeToCollect() const;
    bool IsFirstPrizeCollected() const;
    void DismissTutorial();

private:
    FirstRewardOnboardingPresenter& _leagueProgressBarOnboardingPresenter;
    const ILeagueProgressProvider& _leagueProgressProvider;
    bool _isCompleted = false;
};

class BattleButtonOnboarding final : public OnboardingStep {
public:
    BattleButtonOnboarding(BattleButtonOnboardingPresenter& presenter,
                           const ILeagueProgressAsyncData& leagueProgressAsyncData)
        : _battleButtonOnboardingPresenter(presenter), _leagueProgressAsyncData(leagueProgressAsyncData) {}

    void Execute() override;
    void Complete() override;
    bool IsCompleted() const override { return _isCompleted; }
    void Dismiss() override;

private:
    BattleButtonOnboardingPresenter& _battleButtonOnboardingPresenter;
    const ILeagueProgressAsyncData& _leagueProgressAsyncData;
    bool _isCompleted = false;
};

class FirstBestOf3Onboarding final : public OnboardingStep {
public:
    FirstBestOf3Onboarding(FirstBestOf3OnboardingPresenter& presenter,
                           const ILeagueProgressProvider& leagueProgressProvider)
        : _firstBestOf3OnboardingPresenter(presenter), _leagueProgressProvider(leagueProgressProvider) {}

    void Execute() override;
    void Complete() override;
    bool IsCompleted() const override { return _isCompleted; }
    void Dismiss() override;

private:
    FirstBestOf3OnboardingPresenter& _firstBestOf3OnboardingPresenter;
    const ILeagueProgressProvider& _leagueProgressProvider;
    bool _isCompleted = false;
};

/// Shows nothing: it releases the pattern-and-decal path once the first series has one match played.
class SecondBestOf3Onboarding final : public OnboardingStep {
public:
    explicit SecondBestOf3Onboarding(const ILeagueProgressProvider& leagueProgressProvider)
        : _leagueProgressProvider(leagueProgressProvider) {}

    void Execute() override;
    void Complete() override;
    bool IsCompleted() const override { return _isCompleted; }
    void Dismiss() override {}

private:
    const ILeagueProgressProvider& _leagueProgressProvider;
    bool _isCompleted = false;
};

class SelectableTabButtonOnboarding final : public OnboardingStep {
public:
    explicit SelectableTabButtonOnboarding(SelectableTabButtonOnboardingPresenter& presenter)
        : _selectableTabButtonOnboardingPresenter(presenter) {}

    /// Every call shows it, also after completion.
    void Execute() override;
    void Complete() override;
    bool IsCompleted() const override { return _isComplete; }
    void Dismiss() override;

private:
    SelectableTabButtonOnboardingPresenter& _selectableTabButtonOnboardingPresenter;
    bool _isComplete = false;
    bool _executing = false;
};

/// A step of the gear tab, shown until it is done once: completing it stores its path's flag (`CompletePath`) and the
/// memory of the next battle.
template <class Presenter>
class GearTabOnboarding : public OnboardingStep {
public:
    void Execute() override;
    void Complete() override;
    bool IsCompleted() const override { return _isComplete; }
    void Dismiss() override;

protected:
    virtual Presenter& StepPresenter() = 0;
    virtual void CompletePath() = 0;

private:
    bool _isComplete = false;
};

class GearTabGearOnboarding final : public GearTabOnboarding<GearTabGearOnboardingPresenter> {
public:
    explicit GearTabGearOnboarding(GearTabGearOnboardingPresenter& presenter)
        : _gearButtonOnboardingPresenter(presenter) {}

private:
    GearTabGearOnboardingPresenter& StepPresenter() override { return _gearButtonOnboardingPresenter; }
    void CompletePath() override;

    GearTabGearOnboardingPresenter& _gearButtonOnboardingPresenter;
};

class GearTabPatternDecalOnboarding final : public GearTabOnboarding<GearTabPatternDecalOnboardingPresenter> {
public:
    explicit GearTabPatternDecalOnboarding(GearTabPatternDecalOnboardingPresenter& presenter)
        : _gearTabPatternDecalOnboardingPresenter(presenter) {}

private:
    GearTabPatternDecalOnboardingPresenter& StepPresenter() override { return _gearTabPatternDecalOnboardingPresenter; }
    void CompletePath() override;

    GearTabPatternDecalOnboardingPresenter& _gearTabPatternDecalOnboardingPresenter;
};

/// After a gear upgrade or a pattern: points at the battle button while the stored memory says so.
class GoToNextBattleOnboarding final : public OnboardingStep {
public:
    explicit GoToNextBattleOnboarding(BattleButtonOnboardingPresenter& presenter)
        : _battleButtonOnboardingPresenter(presenter) {}

    void Execute() override;
    void Complete() override;
    bool IsCompleted() const override { return _isCompleted; }
    void Dismiss() override;

private:
    BattleButtonOnboardingPresenter& _battleButtonOnboardingPresenter;
    bool _isCompleted = false;
    bool _executing = false;
};

}  // namespace karvex::pvp
