#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/views/component_view.h"
#include "game/liveevents/seasonal/keep_streak_popup.h"
#include "game/liveevents/seasonal/match_finish_popup.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
}  // namespace karvex

namespace karvex::bundles {
class GenericCurrencyThumbnail;
class ThumbnailFromBundleView;
}  // namespace karvex::bundles

namespace karvex::ui {
class IViewController;
}

namespace karvex::liveevents::halloween {

class ZombieLifeBarPool;

/// One bar of a row: lit or unlit.
class BarItem : public Component {
public:
    KARVEX_ENUM(State, Enabled, Disabled);

    void Describe(Fields& fields) override;
    void SetState(State state);

private:
    Ref<SceneObject> _itemEnabledObject;
    Ref<SceneObject> _itemDisabledObject;
};

/// A row of bars that only grows: items are made from the template as needed and hidden past the count.
/// The enemy-gang mode's bars behave the same and use this class, as they do `BarItem`: content names a component by
/// its class name, and a second pair of these names in that mode's namespace would make the plain `BarListView` and
/// `BarItem` of every streak template (the squad wars' too) ambiguous.
class BarListView : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<Ref<BarItem>>& Items() const { return _barItems; }
    void SetNumberOfItems(int count);
    void TurnOnItems(int amount);
    void TurnOnSpecificItem(int itemIndex);

private:
    Ref<SceneObject> _barItemTemplate;
    std::vector<Ref<BarItem>> _barItems;
};

/// A streak as a title, a subtitle, a value and a row of bars, or a maxed-out line.
class StreakView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetTitle(const std::string& title);
    void SetSubtitle(const std::string& subtitle);
    void SetValue(const std::string& value);
    void SetMaxedOut(bool enable);
    /// `totalBars` bars, of which those below `activeBars` are lit.
    void SetBars(int totalBars, int activeBars);

private:
    Ref<Label> _titleText;
    Ref<Label> _subtitleText;
    Ref<Label> _valueText;
    Ref<Label> _maxedOutText;
    Ref<BarListView> _barListView;
};

/// A smaller headshot streak: a title, a counter and one bar that fills.
class HeadshotKillStreakView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

    void SetTitleText(const std::string& text);
    void SetCounterText(const std::string& text);
    /// The bar's fill, from 0 to 1.
    void SetBarFillAmount(float amount);

private:
    Ref<Label> _titleText;
    Ref<Label> _counterText;
    Ref<Image> _barImage;
};

/// The milestone being worked towards and the progress to it.
class MilestoneView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetTitle(const std::string& title);
    void SetSubtitle(const std::string& subtitle);
    void SetProgressBarText(const std::string& text);
    void SetProgressBarRatio(float ratio);

private:
    Ref<Label> _titleText;
    Ref<Label> _subtitleText;
    Ref<Label> _progressBarText;
    Ref<Image> _progressBarImage;
};

/// One prize of any kind: a name and exactly one icon.
class HalloweenLiveEventPrizeCardView : public ui::ComponentView {
public:
    KARVEX_ENUM(Type, Gear, Weapon, Gold, Gems, Tokens, GenericCurrency, SpecialBullets);

    void Describe(Fields& fields) override;

    void SetCurrentIcon(Type type);
    void SetGearPrize(const std::string& gearId, const std::string& prizeName);
    void SetWeaponPrize(const std::string& weaponId, const std::string& prizeName);
    void SetSpecialBulletPrize(const std::string& specialBulletId, const std::string& prizeName);
    void SetGoldPrize(const std::string& prizeName);
    void SetGemsPrize(const std::string& prizeName);
    void SetTokensPrize(const std::string& prizeName);
    void SetCurrencyPrize(const std::string& rewardId, const std::string& rewardName);
    void SetPrizeName(const std::string& prizeName);
    void Hide();

    HalloweenLiveEventPrizeCardView();
    ~HalloweenLiveEventPrizeCardView() override;

protected:
    void OnDestroy() override;

private:
    void ShowOnly(const SceneObject* shown);
    /// Starts the download of an item's picture into its area, in place of the one started before.
    void StartThumbnail(std::unique_ptr<ui::IViewController> controller);

    Ref<Label> _prizeNameText;
    Ref<bundles::ThumbnailFromBundleView> _gearThumbnailFromBundleView;
    Ref<bundles::ThumbnailFromBundleView> _weaponThumbnailFromBundleView;
    Ref<SceneObject> _goldIconObject;
    Ref<SceneObject> _gemsIconObject;
    Ref<SceneObject> _tokensIconObject;
    Ref<bundles::GenericCurrencyThumbnail> _genericThumbnailView;
    Ref<bundles::ThumbnailFromBundleView> _specialBulletThumbnailView;
    /// The download of the picture shown, which must live while it runs.
    std::unique_ptr<ui::IViewController> _thumbnail;
};

/// A titled row of prize cards.
class HalloweenLiveEventPrizeListView : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<Ref<HalloweenLiveEventPrizeCardView>>& PrizeCardList() const { return _prizeCardList; }
    void SetTitle(const std::string& text);

private:
    Ref<Label> _titleText;
    std::vector<Ref<HalloweenLiveEventPrizeCardView>> _prizeCardList;
};

/// The match's time: its text and a bar that drains. The PvP timer view that the seasonal HUDs reuse, kept here beside
/// its only users.
class MatchTimerView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void SetData(const std::string& text, float fill, bool pressure);

private:
    Ref<Label> _timerText;
    Ref<Image> _timerFill;
};

/// The player's health: a text and a bar. The PvP health bar view that the seasonal HUDs reuse, kept here beside its
/// only users.
class PlayerHealthBarView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void SetText(const std::string& text);
    void SetValue(float ratio, bool immediate);
    void ToggleVisibility(bool visible, bool immediate);

private:
    Ref<Label> _healthText;
    Ref<Image> _healthFill;
};

/// The red flash over the screen when the player is hurt.
class DamageFade : public Component {
public:
    void Describe(Fields& fields) override;
    /// A running flash starts again.
    void Show();
    /// One frame of the running flash; the component runs it every frame while it is active.
    void UpdateFade();

private:
    void OnUpdate() override;

    float _startFade = 0;
    float _endFade = 0;
    float _fadeDurationSeconds = 0;
    Ref<Image> _damageFade;
    bool _isShowing = false;
    float _fadeStartTime = 0;
};

/// The title of a horde's alert: held, then faded out.
class HordeAlertView : public Component {
public:
    static constexpr float startFade = 1;
    static constexpr float endFade = 0;

    void Describe(Fields& fields) override;
    void SetTitle(const std::string& text);
    void Show(float waitTimeForStartFadeOut, float fadeDuration);
    /// One frame of the hold and the fade; the component runs it every frame while it is active.
    void UpdateFade();

private:
    void OnUpdate() override;

    Ref<Label> _titleText;
    Ref<CanvasGroup> _canvasGroup;
    bool _isShowing = false;
    float _fadeDuration = 0;
    float _fadeStartTime = 0;
};

/// The match HUD's canvas view, made from the bundle's template. The read-outs named as a class of this namespace
/// (the timer's, the health bar's and the alert's views) take `Get`: a member of the class's own name would hide the
/// class inside the view.
class HalloweenLiveEventHUDView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

    const Ref<Label>& ScoreLabel() const { return _scoreLabel; }
    const Ref<Label>& PlayerSpotLabel() const { return _playerSpotLabel; }
    const Ref<SceneObject>& PlayerSpotContainer() const { return _playerSpotContainer; }
    const Ref<SceneObject>& PlayerScoreContainer() const { return _playerScoreContainer; }
    const Ref<halloween::MatchTimerView>& MatchTimerView() const { return _matchTimerView; }
    const Ref<halloween::PlayerHealthBarView>& PlayerHealthBarView() const { return _playerHealthBarView; }
    const Ref<StreakView>& HeadshotKillStreakView() const { return _headshotKillStreakView; }
    /// The smaller streak view, when the template has one: nothing in the match fills it.
    const Ref<halloween::HeadshotKillStreakView>& SmallHeadshotKillStreakView() const {
        return _smallHeadshotKillStreakView;
    }
    const Ref<halloween::HordeAlertView>& HordeAlertView() const { return _hordeAlertView; }
    /// Idle: the HUD makes no bars of it.
    const Ref<halloween::ZombieLifeBarPool>& ZombieLifeBarPool() const { return _zombieLifeBarPool; }

protected:
    /// The fields that both modes' views have, with the wave alert under the mode's own name.
    void DescribeFields(Fields& fields, std::string_view alertField);

private:
    Ref<Label> _scoreLabel;
    Ref<Label> _playerSpotLabel;
    Ref<SceneObject> _playerSpotContainer;
    Ref<SceneObject> _playerScoreContainer;
    Ref<halloween::MatchTimerView> _matchTimerView;
    Ref<halloween::PlayerHealthBarView> _playerHealthBarView;
    Ref<StreakView> _headshotKillStreakView;
    Ref<halloween::HeadshotKillStreakView> _smallHeadshotKillStreakView;
    Ref<halloween::HordeAlertView> _hordeAlertView;
    Ref<halloween::ZombieLifeBarPool> _zombieLifeBarPool;
};

/// The match HUD's widgets of the game's own interface: the damage flash and the death overlay. `GetDamageFade`, as
/// `DamageFade` is the flash's class.
class HalloweenLiveEventHUDwidgetView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

    const Ref<halloween::DamageFade>& GetDamageFade() const { return _damageFade; }
    const Ref<SceneObject>& BloodyScreenObject() const { return _bloodyScreenObject; }

private:
    Ref<halloween::DamageFade> _damageFade;
    Ref<SceneObject> _bloodyScreenObject;
};

/// The end-of-match popup: the points, the penalty or bonus, the total, the win streak, the milestone, the prizes and
/// three ways out. The back key continues, even while the result is loading.
class HalloweenLiveEventMatchFinishPopup final
    : public seasonal::SeasonalMatchFinishPopup<HalloweenLiveEventMatchFinishPopup> {
public:
    void Describe(Fields& fields) override;

    void SetZombiesText(const std::string& text);
    void SetZombiesScoreText(const std::string& text);
    void SetZombieLostScoreText(const std::string& text);
    void SetArsenalButtonText(const std::string& text);
    /// Each writes both the success and the failed label of its pair.
    void SetNoDamageText(const std::string& text);
    void SetNoDamageScore(const std::string& text);
    /// The lost score and the death penalty together.
    void ShowLostZombieScore(bool show);
    /// The success pair when true, the failed pair when false.
    void ShowNoDamageSuccess(bool show);

    void NotifyGearButtonPressed() { GearButtonPressed(); }
    void NotifyArsenalButtonPressed() { ArsenalButtonPressed(); }
    void NotifyContinueButtonPressed() { ContinueButtonPressed(); }

private:
    friend SeasonalMatchFinishPopup;

    void NotifySecondButtonPressed() { NotifyArsenalButtonPressed(); }

    Ref<Label> _titleText;
    Ref<Label> _subtitleText;
    Ref<Label> _pointsText;
    Ref<Label> _zombiesText;
    Ref<Label> _lostPercentDueDeathText;
    Ref<Label> _zombiesScoreText;
    Ref<Label> _zombiesLostScoreText;
    Ref<Label> _noDamageText;
    Ref<Label> _noDamageFailText;
    Ref<Label> _noDamageScoreText;
    Ref<Label> _noDamageScoreFailText;
    Ref<Label> _totalText;
    Ref<Label> _totalScoreText;
    Ref<Label> _gearButtonText;
    Ref<Label> _arsenalButtonText;
    Ref<Label> _continueButtonText;
    Ref<Label> _gearAndWeaponBonusText;
    Ref<Label> _gearAndWeaponBonusPoints;
    /// The line under a result that the server did not take: without it, the client's figures already on show
    /// would pass for points the server counted (the end presenter fills it on a report failure).
    Ref<Label> _errorText;
    Ref<Button> _gearButton;
    Ref<Button> _arsenalButton;
    Ref<Button> _continueButton;
    Ref<StreakView> _winStreakView;
    Ref<halloween::MilestoneView> _milestoneView;
    Ref<HalloweenLiveEventPrizeListView> _prizeListView;
    std::vector<Ref<SceneObject>> _loadingObjects;

public:
    Signal<> GearButtonPressed;
    Signal<> ArsenalButtonPressed;
    Signal<> ContinueButtonPressed;

    /// The second button, the arsenal's, as the shared steps read it.
    static constexpr auto secondButton = &HalloweenLiveEventMatchFinishPopup::_arsenalButton;
    static constexpr auto secondButtonText = &HalloweenLiveEventMatchFinishPopup::_arsenalButtonText;
};

/// The offer to keep a lost win streak for gems, with this mode's texts.
class LiveEventKeepStreakPopupView final : public seasonal::SeasonalKeepStreakPopup {
protected:
    Keys GetKeys() const override;
};

}  // namespace karvex::liveevents::halloween
