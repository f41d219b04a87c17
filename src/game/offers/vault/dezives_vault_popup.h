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
class BuyConfirmationGeneric;
class BuyItemHardCurrency;
}  // namespace karvex::store

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::offers {

class DezivesVaultCard;
class DezivesVaultInteractor;
class DezivesVaultRewardToDeliver;
class PiggyBankGlow;

/// The vault: its tier, how full it is, what it holds, its time left once full, and its price. It opens the vault
/// for gems, gives a vault whose time ran out up, and, once, offers a full vault again before it closes.
class DezivesVaultPopup : public ui::PopupView {
public:
    KARVEX_FLAGS(State, Empty = 1, Half = 2, Full = 4, FullShowAgain = 8, LastChance = 16);

    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// The one popup of the scene's factory that the vault's views share.
    static Ref<DezivesVaultPopup> Of(const Component& user);

    State CurrentState() const { return _currentPopupState; }
    bool CurrentStateIsOfType(State states) const { return static_cast<int>(_currentPopupState & states) != 0; }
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
    /// The App's vault, found on first use and again once it is gone.
    DezivesVaultInteractor& Interactor();
    void UpdatePopupSate(bool showSecond);
    void UpdateExpireTimeCount();
    void ShowTimeLeft();
    Routine RepeatCountdown();
    /// The screen under the popup, for the popup's analytics.
    std::string ScreenName();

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
    Ref<ProgressBar> _progressBarSprite;
    Ref<SceneObject> _progressBarContainer;
    Ref<Label> _progressBarPercentage;
    float _speed = 5;
    Ref<PiggyBankGlow> _glow;
    /// The generic buy confirmation, as authored; the buy control opens it with the popup's texts.
    Ref<store::BuyConfirmationGeneric> _confirmationPopup;
    Ref<ui::TweenOrchestrator> _orchestrator;
    /// The menus' shell; found on first use when the view does not name it.
    Ref<menus::MenusUiControl> _screenManager;
    /// The vault's store card, as authored.
    Ref<DezivesVaultCard> _dezivesVaultCard;
    /// The buy control beside the popup, looked up on its object; a popup laid out without one sells nothing, so each
    /// use checks.
    Ref<store::BuyItemHardCurrency> _buyItemHc;
    bool _showedSecondPopup = false;
    Ref<DezivesVaultInteractor> _cachedInteractor;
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

    DezivesVaultInteractor& Interactor();

    /// The scene's popup factory makes the popup on first need, so it cannot be named with the manager: it is found
    /// once, when the vault first becomes full. Likewise the collect-rewards player is the factory's own, found when a
    /// vault first breaks.
    Ref<economy::CollectRewardsPopupPlayer> _collectRewardsPopup;
    Ref<DezivesVaultPopup> _vaultPopup;
    Ref<DezivesVaultInteractor> _cachedInteractor;
    bool _waitingToShow = false;
};

}  // namespace karvex::offers
