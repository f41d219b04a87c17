#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"

namespace karvex {
class Label;
}

namespace karvex::liveevents::christmas {

/// The widgets of this mode's interface that have the Halloween widgets' names are those widgets: the templates name a
/// component by its bare class name, and the engine refuses a name that two classes of the same depth share. The
/// Christmas bars light the same objects that `BarItem::SetState` switches.
using halloween::BarItem;
using halloween::BarListView;
using halloween::HeadshotKillStreakView;
using halloween::MilestoneView;
using halloween::StreakView;

class ChristmasLiveEventPrizeCardView : public halloween::HalloweenLiveEventPrizeCardView {};
class ChristmasLiveEventPrizeListView : public halloween::HalloweenLiveEventPrizeListView {};
class GangAlertView : public halloween::HordeAlertView {};
class EnemyLifeBarPool;

/// The Halloween HUD's view, with the gangs' life-bar pool.
class ChristmasLiveEventHUDView : public halloween::HalloweenLiveEventHUDView {
public:
    void Describe(Fields& fields) override;

    /// Idle: the HUD makes no bars of it.
    const Ref<christmas::EnemyLifeBarPool>& EnemyLifeBarPool() const { return _enemyLifeBarPool; }
    const Ref<halloween::HordeAlertView>& GangAlertView() const { return HordeAlertView(); }

private:
    Ref<christmas::EnemyLifeBarPool> _enemyLifeBarPool;
};
class ChristmasLiveEventHUDwidgetView : public halloween::HalloweenLiveEventHUDwidgetView {};
/// The offer to keep a lost win streak for gems, with this mode's texts.
class ChristmasLiveEventKeepStreakPopupView final : public seasonal::SeasonalKeepStreakPopup {
protected:
    Keys GetKeys() const override {
        return {.Refuse = "ChristmasLoseProgress",
                .Accept = "ChristmasKeepIt",
                .Subtitle = "ChristmasDontLoseWinStreak",
                .Description = "ChristmasKeepWinStreakToScorePoints"};
    }
};

/// The end-of-match popup of this mode: kills in place of zombies, upgrades in place of the arsenal, no no-damage
/// row, and its result rows hidden until the server's points have come. The back key continues, even while the
/// result is loading.
class ChristmasLiveEventMatchFinishPopup final
    : public seasonal::SeasonalMatchFinishPopup<ChristmasLiveEventMatchFinishPopup> {
public:
    void Describe(Fields& fields) override;

    void SetKillsText(const std::string& text);
    void SetKillsScoreText(const std::string& text);
    void SetKillsLostScoreText(const std::string& text);
    void SetUpgradesButtonText(const std::string& text);
    /// The lost score and the death penalty together.
    void ShowLostKillsScore(bool show);
    /// Also hides the result rows while the server's points are awaited.
    void ShowLoading(bool show);

    void NotifyGearButtonPressed() { GearButtonPressed(); }
    void NotifyUpgradesButtonPressed() { UpgradesButtonPressed(); }
    void NotifyContinueButtonPressed() { ContinueButtonPressed(); }

private:
    friend SeasonalMatchFinishPopup;

    void NotifySecondButtonPressed() { NotifyUpgradesButtonPressed(); }

    Ref<Label> _titleText;
    Ref<Label> _subtitleText;
    Ref<Label> _pointsText;
    Ref<Label> _killsText;
    Ref<Label> _lostPercentDueDeathText;
    Ref<Label> _killsScoreText;
    Ref<Label> _killsLostScoreText;
    Ref<Label> _totalText;
    Ref<Label> _totalScoreText;
    Ref<Label> _gearButtonText;
    Ref<Label> _upgradesButtonText;
    Ref<Label> _continueButtonText;
    Ref<Label> _gearAndWeaponBonusText;
    Ref<Label> _gearAndWeaponBonusPoints;
    /// The line under a result that the server did not take: without it, the client's figures already on show
    /// would pass for points the server counted (the end presenter fills it on a report failure).
    Ref<Label> _errorText;
    Ref<Button> _gearButton;
    Ref<Button> _upgradesButton;
    Ref<Button> _continueButton;
    Ref<StreakView> _winStreakView;
    Ref<halloween::MilestoneView> _milestoneView;
    Ref<ChristmasLiveEventPrizeListView> _prizeListView;
    std::vector<Ref<SceneObject>> _loadingObjects;
    std::vector<Ref<SceneObject>> _loadableObjects;

public:
    Signal<> GearButtonPressed;
    Signal<> UpgradesButtonPressed;
    Signal<> ContinueButtonPressed;

    /// The second button, the upgrades', as the shared steps read it.
    static constexpr auto secondButton = &ChristmasLiveEventMatchFinishPopup::_upgradesButton;
    static constexpr auto secondButtonText = &ChristmasLiveEventMatchFinishPopup::_upgradesButtonText;
};

/// A win streak's labels and bars.
class ChristmasLiveEventWinStreakView : public Component {
public:
    struct Info {
        std::string WinStreakLabel;
        std::string WinStreakTierLabel;
        std::string WinStreakMultiplier;
        int WinStreak = 0;
        int WinStreakBarsAmount = 0;
        bool IsLastTier = false;
    };

    void Describe(Fields& fields) override;
    void SetInfo(const Info& info);

private:
    Ref<Label> _winStreakLabel;
    Ref<Label> _winStreakTierLabel;
    Ref<Label> _winStreakValue;
    Ref<Label> _maxedOutText;
    Ref<BarListView> _streakBars;
};

}  // namespace karvex::liveevents::christmas
