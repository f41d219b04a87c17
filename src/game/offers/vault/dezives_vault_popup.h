#pragma once

#include <string>

#include "base/enum.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
class ProgressBar;
}  // namespace karvex

namespace karvex::ui {
class TweenOrchestrator;
}

namespace karvex::store {
class BuyItemHardCurrency;
}

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::offers {

class DezivesVaultInteractor;
class DezivesVaultRewardToDeliver;
class PiggyBankGlow;

/// The vault: its tier, how full it is, what it holds, its time left once full, and its price. It opens the vault
/// for gems, gives a vault whose time ran out up, and, once, offers a full vault again before it closes.
class DezivesVaultPopup : public ui::PopupView {
public:
    KARVEX_ENUM(State, Empty = 1, Half = 2, Full = 4, FullShowAgain = 8, LastChance = 16);

    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// The one popup of the scene's factory that the vault's views share.
    static Ref<DezivesVaultPopup> Of(const Component& user);

    State CurrentState() const { return _currentPopupState; }
    bool CurrentStateIsOfType(int states) const { return (static_cast<int>(_currentPopupState) & states) != 0; }
    void UpdateUI(bool showSecond);

    void OnOpenPressed();
    void OnClosePressed();
    void OnDismissPressed();
    void OnLosePrizesPressed();
    void OnVaultBecameFull();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnWillShow() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    /// App holds the one vault interactor for the whole run, so it is read from there at each use, not kept.
    static DezivesVaultInteractor& Interactor();
    void UpdatePopupSate(bool showSecond);
    void UpdateExpireTimeCount();
    void ShowTimeLeft();
    Routine RepeatCountdown();
    void Close();

    State _currentPopupState = State::Empty;
    Ref<SceneObject> _fillVaultToolTip;
    Ref<Label> _levelLabel;
    Ref<SceneObject> _dezivesVaultTitle;
    Ref<SceneObject> _dezivesVaultFullTitle;
    Ref<SceneObject> _expiresInContainer;
    Ref<SceneObject> _availableForLabel;
    Ref<Label> _expiresInLeftTimer;
    Ref<Label> _expiresInRightTimer;
    Ref<SceneObject> _lastChanceLabel;
    Ref<SceneObject> _thisYourLastChanceLabel;
    Ref<SceneObject> _horizontalLine;
    Ref<Label> _weaponRewardCounter;
    Ref<Label> _weaponRewardTier;
    Ref<SceneObject> _pvpRewardContainer;
    Ref<Label> _pvpRewardCounter;
    Ref<Label> _diamondRewardCounter;
    Ref<SceneObject> _diamondRewardContainer;
    Ref<Label> _goldRewardCounter;
    Ref<SceneObject> _goldRewardContainer;
    Ref<Label> _diamondLongRewardCounter;
    Ref<SceneObject> _diamondLongRewardContainer;
    Ref<SceneObject> _emptyBackground;
    Ref<SceneObject> _halfBackground;
    Ref<SceneObject> _fullBackground;
    Ref<SceneObject> _okButton;
    Ref<SceneObject> _closeButton;
    Ref<SceneObject> _openButton;
    Ref<Label> _costLabel;
    Ref<SceneObject> _noThanksButton;
    Ref<SceneObject> _openNowButton;
    Ref<Label> _costLabelOpenNow;
    Ref<SceneObject> _losePrizesButton;
    Ref<ProgressBar> _progressBar;
    Ref<SceneObject> _progressBarContainer;
    Ref<Label> _progressBarPercentage;
    float _speed = 5;
    Ref<PiggyBankGlow> _glow;
    Ref<ui::TweenOrchestrator> _orchestrator;
    Ref<store::BuyItemHardCurrency> _buyItemHc;
    bool _showedSecondPopup = false;
    RoutineHandle _countdown;
};

/// Shows the vault's popup when the vault becomes full, and what an opening gave once the vault breaks.
class DezivesVaultPopupManager : public Component {
protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// How long no reward popup must have been up before the full vault asks for its turn.
    static constexpr float RewardsSettleSeconds = 0.5F;

    void OnBrokeVault(const DezivesVaultRewardToDeliver& reward);
    Routine ShowOnceTheRewardsAreShown();

    /// Found once, when the vault first becomes full.
    Ref<DezivesVaultPopup> _vaultPopup;
    bool _waitingToShow = false;
};

}  // namespace karvex::offers
