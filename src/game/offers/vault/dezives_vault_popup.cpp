/*
 * Shows the vault's popup in one of five states and sells the opening of the vault. The state is
 * worked out afresh from the interactor's fill and expiry, and UpdateUI switches each part of the
 * layout from it. Refreshes come from the popup being enabled, from a change of fill and from a
 * countdown that runs while the popup is enabled. The manager at the end listens to the same
 * interactor: it brings the popup up when the vault becomes full and passes an opening's rewards
 * to the collect popup. The interactor belongs to the application, so code that can run while the
 * application closes tests App::IsValid first.
 */
#include "game/offers/vault/dezives_vault_popup.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popups_manager.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/offers/piggybank/piggy_bank_glow.h"
#include "game/offers/vault/dezives_vault_card.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_item.h"
#include "game/store/popups/buy_confirmation.h"

namespace karvex::offers {
namespace {

using localization::Localization;
using State = DezivesVaultPopup::State;

// Folds the states into one value with |=, so that a single test can ask whether the current state
// is among them. This needs each state to have bits of its own. An empty list gives State{}.
constexpr State MaskOf(std::initializer_list<State> states) {
    State mask{};
    for (const State state : states) mask |= state;
    return mask;
}

// Neither overload tests its reference: the parts UpdateUI passes are all bound as Required in
// Describe. A new part bound without Required would need a check of its own.
void SetActive(const Ref<SceneObject>& object, bool active) {
    object->SetActive(active);
}

void SetActive(const Ref<Label>& label, bool active) {
    label->GetSceneObject().SetActive(active);
}

}  // namespace

KARVEX_COMPONENT(DezivesVaultPopup);
KARVEX_COMPONENT(DezivesVaultPopupManager);

// The strings are the names the layout's fields are bound by, so a member can be renamed freely
// but its string cannot. What is bound without Required may be missing, and code that uses it must
// cope, as ScreenName does by searching for the screen manager.
void DezivesVaultPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("fillVaultToolTip", _fillVaultToolTip);
    fields.Required("levelLabel", _levelLabel);
    fields.Required("dezivesVaultTitle", _dezivesVaultTitle);
    fields.Required("dezivesVaultFullTitle", _dezivesVaultFullTitle);
    fields.Required("expiresInContainer", _expiresInContainer);
    fields.Required("availableForLabel", _availableForLabel);
    fields.Required("expiresInLeftTimer", _expiresInLeftTimer);
    fields.Required("expiresInRightTimer", _expiresInRightTimer);
    fields.Required("lastChanceLabel", _lastChanceLabel);
    fields.Required("thisYourLastChanceLabel", _thisYourLastChanceLabel);
    fields.Required("horizontalLine", _horizontalLine);
    fields.Required("weaponRewardCounter", _weaponRewardCounter);
    fields.Required("weaponRewardTier", _weaponRewardTier);
    fields.Required("pvpRewardContainer", _pvpRewardContainer);
    fields.Required("pvpRewardCounter", _pvpRewardCounter);
    fields.Required("diamondRewardCounter", _diamondRewardCounter);
    fields.Required("diamondRewardContainer", _diamondRewardContainer);
    fields.Required("goldRewardCounter", _goldRewardCounter);
    fields.Required("goldRewardContainer", _goldRewardContainer);
    fields.Required("diamondLongRewardCounter", _diamondLongRewardCounter);
    fields.Required("diamondLongRewardContainer", _diamondLongRewardContainer);
    fields.Required("emptyBackground", _emptyBackground);
    fields.Required("halfBackground", _halfBackground);
    fields.Required("fullBackground", _fullBackground);
    fields.Required("okButton", _okButton);
    fields.Required("closeButton", _closeButton);
    fields.Required("openButton", _openButton);
    fields.Required("costLabel", _costLabel);
    fields.Required("noThanksButton", _noThanksButton);
    fields.Required("openNowButton", _openNowButton);
    fields.Required("costLabelOpenNow", _costLabelOpenNow);
    fields.Required("losePrizesButton", _losePrizesButton);
    fields.Required("progressBarSprite", _progressBarSprite);
    fields.Required("progressBarContainer", _progressBarContainer);
    fields.Required("progressBarPercentage", _progressBarPercentage);
    fields("speed", _speed);
    fields.Required("glow", _glow);
    fields("confirmationPopup", _confirmationPopup);
    fields.Required("orchestrator", _orchestrator);
    fields("screenManager", _screenManager);
    fields("dezivesVaultCard", _dezivesVaultCard);
    // The press handlers are registered by name here and are not subscribed in OnCreate, so these
    // strings too must stay as they are.
    fields.Method("OnOpenPressed", &DezivesVaultPopup::OnOpenPressed);
    fields.Method("OnClosePressed", &DezivesVaultPopup::OnClosePressed);
    fields.Method("OnDismissPressed", &DezivesVaultPopup::OnDismissPressed);
    fields.Method("OnLosePrizesPressed", &DezivesVaultPopup::OnLosePrizesPressed);
}

// The popup factory is found by a search of the loaded scenes rather than held: a search that finds none (the menus'
// scene going away) shows no popup rather than failing.
Ref<DezivesVaultPopup> DezivesVaultPopup::Of(const Component& user) {
    const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>();
    if (!popups) return {};
    // A popup already under the factory is taken first; the factory is asked for one only when
    // none is found there.
    for (const Ref<DezivesVaultPopup>& popup : popups->GetComponentsInChildren<DezivesVaultPopup>(true)) {
        if (popup) return popup;
    }
    return popups->Get<DezivesVaultPopup>();
}

// Looked up again whenever the reference is empty. Callers must know that the application is still
// there.
DezivesVaultInteractor& DezivesVaultPopup::Interactor() {
    if (!_cachedInteractor) _cachedInteractor = &App::DezivesVaultInteractor();
    return *_cachedInteractor;
}

// The states

void DezivesVaultPopup::UpdatePopupSate(bool showSecond) {
    DezivesVaultInteractor& vault = Interactor();
    // Each test that passes moves the state one step on, so expiry counts only for a vault that is
    // full. For a full vault that expires at 12:00:00, 11:59:59 gives Full, or FullShowAgain when
    // showSecond is set, and 12:00:00 exactly gives LastChance. An expired vault ignores
    // showSecond.
    _currentPopupState = State::Empty;
    if (!vault.CanOpen()) return;
    _currentPopupState = State::Half;
    if (!vault.IsFull()) return;
    if (vault.ExpirationTime() <= core::TrustedClock::UtcNow()) {
        _currentPopupState = State::LastChance;
    } else {
        _currentPopupState = showSecond ? State::FullShowAgain : State::Full;
    }
}

// The state is recomputed before anything is switched, so a call with false also takes the popup
// from FullShowAgain back to Full. A new state has to be added to each list below in which it
// should appear, or its parts stay hidden.
void DezivesVaultPopup::UpdateUI(bool showSecond) {
    DezivesVaultInteractor& vault = Interactor();
    UpdatePopupSate(showSecond);
    const auto in = [this](std::initializer_list<State> states) { return CurrentStateIsOfType(MaskOf(states)); };

    SetActive(_emptyBackground, in({State::Empty}));
    SetActive(_halfBackground, in({State::Half}));
    SetActive(_fullBackground, in({State::Full, State::LastChance, State::FullShowAgain}));

    // Besides its open button, if it has one, each state shows one button to leave by: OK when
    // Empty, close for Half and Full, no thanks for FullShowAgain, lose prizes for LastChance.
    SetActive(_okButton, in({State::Empty}));
    SetActive(_closeButton, in({State::Half, State::Full}));
    SetActive(_openButton, in({State::Half, State::Full, State::LastChance}));
    SetActive(_openNowButton, in({State::FullShowAgain}));
    SetActive(_noThanksButton, in({State::FullShowAgain}));
    SetActive(_losePrizesButton, in({State::LastChance}));
    // The cost may be absent, and both labels are then blank rather than showing a price of zero.
    const std::optional<std::int64_t> cost = App::UiHardCurrencyMultiplier().GetDisplayValue(vault.HardCurrencyCost());
    // The price and the tokens are plain numbers, grouped by the language's rule as every amount the game shows.
    const std::string costText = cost ? localization::Number(*cost) : std::string();
    _costLabel->SetText(costText);
    _costLabelOpenNow->SetText(costText);

    SetActive(_expiresInContainer, in({State::Full}));
    SetActive(_expiresInLeftTimer, in({State::FullShowAgain}));
    SetActive(_fillVaultToolTip, in({State::Empty}));
    SetActive(_dezivesVaultTitle, in({State::Empty, State::Half}));
    SetActive(_dezivesVaultFullTitle, in({State::Full}));
    SetActive(_availableForLabel, in({State::FullShowAgain}));
    SetActive(_lastChanceLabel, in({State::LastChance}));
    SetActive(_thisYourLastChanceLabel, in({State::LastChance}));
    SetActive(_horizontalLine, in({State::LastChance}));
    SetActive(_levelLabel, in({State::Empty, State::Half, State::Full, State::FullShowAgain}));
    // Tiers count from zero, so tier 0 is shown as 1.
    _levelLabel->SetText(Localization::Format("DezivesVaultTierLabel", vault.Tier() + 1));

    // The percentage is cut, not rounded: a fill of 0.996 reads 99, and 100 appears only once the
    // share reaches 1.
    SetActive(_progressBarContainer, in({State::Empty, State::Half, State::Full}));
    // The language's own percent form ("50 %" in French), as every percentage the game shows.
    _progressBarPercentage->SetText(
        ui::ToPercent(static_cast<int>(std::clamp(vault.CurrentFillNormalized(), 0.0F, 1.0F) * 100)));

    // The second step shows the gems alone, in their long form, in place of the three currency
    // containers. Both gem counters get the same text, since only one of them is visible at a
    // time.
    const bool showAgain = in({State::FullShowAgain});
    SetActive(_diamondLongRewardContainer, showAgain);
    SetActive(_pvpRewardContainer, !showAgain);
    SetActive(_diamondRewardContainer, !showAgain);
    SetActive(_goldRewardContainer, !showAgain);
    const std::string gems =
        localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(vault.HardCurrencyRewardCurrentVault()));
    _diamondRewardCounter->SetText(gems);
    _diamondLongRewardCounter->SetText(gems);
    _goldRewardCounter->SetText(core::FormattedString(vault.SoftCurrencyRewardCurrentVault()));
    _weaponRewardCounter->SetText(fmt::format("x{}", vault.NumberOfWeaponsToReceive()));
    _pvpRewardCounter->SetText(localization::Number(vault.PvpCurrencyRewardCurrentVault()));
    _weaponRewardTier->SetText(Localization::Format("DezivesVaultGetAWeaponRange", vault.MinimumWeaponTierReward(),
                                                    vault.MaximumWeaponTierReward()));

    // Half does not count here, although the mini card passes true as the first argument for a
    // vault that can merely be opened.
    const bool full = in({State::Full, State::FullShowAgain, State::LastChance});
    _glow->UpdateGlow(full, full);
    // At once too: until the next tick of the countdown the timer of a state just shown would read the time left of
    // an earlier showing, which is wrong.
    ShowTimeLeft();
}

// Full and FullShowAgain each have a timer label of their own. In the other states nothing is
// written, so this can be called in any state.
void DezivesVaultPopup::ShowTimeLeft() {
    const TimeSpan left = Interactor().ExpirationTime() - core::TrustedClock::UtcNow();
    if (_currentPopupState == State::FullShowAgain) _expiresInLeftTimer->SetText(ui::WidgetUtils::FormatTimeSpan(left));
    if (_currentPopupState == State::Full) _expiresInRightTimer->SetText(ui::WidgetUtils::FormatTimeSpan(left));
}

void DezivesVaultPopup::UpdateExpireTimeCount() {
    if (!App::IsValid()) return;  // no interactor to ask
    DezivesVaultInteractor& vault = Interactor();
    // Nothing is left to count in the last chance. Without this return an expired vault would
    // rebuild the whole popup every second.
    if (_currentPopupState == State::LastChance) return;
    if (vault.ExpirationTime() <= core::TrustedClock::UtcNow()) {
        // The state is derived again rather than set to LastChance, because a vault that is not
        // full must stay Empty or Half whatever its expiration time says. Passing false also ends
        // the second step once time runs out.
        UpdateUI(false);
        return;
    }
    ShowTimeLeft();
}

// The loop has no end of its own; OnDisable stops it through the handle kept in OnEnable.
Routine DezivesVaultPopup::RepeatCountdown() {
    while (true) {
        UpdateExpireTimeCount();
        co_await Seconds(1);
    }
}

// Its life

void DezivesVaultPopup::OnCreate() {
    PopupView::OnCreate();
    // May find nothing, so each later use of the buy control checks for it.
    _buyItemHc = GetComponent<store::BuyItemHardCurrency>();
    DezivesVaultInteractor& vault = Interactor();
    vault.BrokeVault.Subscribe(this, [this](const DezivesVaultRewardToDeliver&) { Dismiss(false); });
    // A change of fill can change the state too, so the whole popup is refreshed, and it returns
    // to its first step.
    vault.FillPointsChangedNormalized.Subscribe(this, [this](float, float) { UpdateUI(false); });
    // The mark has to be set before the gems leave the player, hence BeforeBuy: set later, the
    // price of the opening would already have counted as spending that fills the vault.
    if (_buyItemHc) _buyItemHc->BeforeBuy.Subscribe(this, [] { App::DezivesVaultInteractor().BeforeBuyVault(); });
}

// The signals outlive the popup, so its handlers must go before it does.
void DezivesVaultPopup::OnDestroy() {
    if (App::IsValid()) {
        Interactor().BrokeVault.UnsubscribeAll(this);
        Interactor().FillPointsChangedNormalized.UnsubscribeAll(this);
        if (_buyItemHc) _buyItemHc->BeforeBuy.UnsubscribeAll(this);
    }
    PopupView::OnDestroy();
}

void DezivesVaultPopup::OnEnable() {
    PopupView::OnEnable();
    if (!App::IsValid()) return;  // the vault is the application's: a popup enabled while it goes has none to show
    DezivesVaultInteractor& vault = Interactor();
    // Set at each showing, since the vault moves to another tier after an opening and its buyable
    // changes with it. There is none while no tier is configured.
    if (_buyItemHc && vault.VaultBuyable()) _buyItemHc->Set(Ref<store::IBuyable>(vault.VaultBuyable()), 1);
    // Starting from zero lets OnUpdate run the bar up to the current fill each time the popup
    // appears.
    _progressBarSprite->SetValue(0);
    _countdown = StartRoutine(RepeatCountdown());
    _orchestrator->ResetTweens();
    // This flag covers one showing only, whereas the interactor's ShouldShowSecondPopup lasts from
    // one showing to the next.
    _showedSecondPopup = false;
    UpdateUI(false);
}

void DezivesVaultPopup::OnWillShow() {
    PopupView::OnWillShow();
    // A locked vault's popup leaves before it is reported as shown.
    if (!Interactor().IsUnlocked()) {
        Dismiss(false);
        return;
    }
    Interactor().OnPopupShow(ScreenName());
}

void DezivesVaultPopup::OnDisable() {
    _countdown.Stop();
    PopupView::OnDisable();
}

void DezivesVaultPopup::OnUpdate() {
    if (!App::IsValid()) return;  // as in OnEnable
    const float target = std::clamp(Interactor().CurrentFillNormalized(), 0.0F, 1.0F);
    const float fill = _progressBarSprite->Value();
    if (std::abs(fill - target) > 0.001F) {
        // Each frame covers a part of the distance left. From 0 towards 0.5, with a speed of 4 and
        // a frame of 0.02 seconds, the factor is 0.08 and the bar moves to 0.04. A frame of half a
        // second would give a factor of 2; the clamp to 1 lands the bar on the target instead of
        // beyond it.
        _progressBarSprite->SetValue(fill + (target - fill) * std::clamp(Time::DeltaTime() * _speed, 0.0F, 1.0F));
    }
}

std::string DezivesVaultPopup::ScreenName() {
    if (!_screenManager) _screenManager = menus::MenusUiControl::Find();
    return _screenManager ? _screenManager->CurrentScreenName() : App::CurrentScreenName();
}

// The buttons

void DezivesVaultPopup::OnOpenPressed() {
    // The purchase goes through the buy control beside the popup; a popup laid out without one sells nothing.
    if (!_buyItemHc) return;
    DezivesVaultInteractor& vault = Interactor();
    // The buy control runs this as a step of the purchase and learns through done whether the
    // server answered. It captures nothing of the popup and finds the interactor when it runs, so
    // it still works if the popup has gone by then.
    const auto breakVault = [](std::function<void(bool)> done) {
        App::DezivesVaultInteractor().SendBreakVaultRequestAndCacheResults(std::move(done));
    };
    // A full vault goes straight to the purchase; one that is only partly full asks the player to
    // confirm first.
    if (vault.IsFull()) {
        _buyItemHc->BuyAsync(breakVault, {}, true);
    } else {
        _buyItemHc->BuyAsyncWithGenericConfirmationPopup(Localization::Get("DezivesVaultConfirmTitle"),
                                                         ToUpper(Localization::Get("DezivesVaultConfirmDescription")),
                                                         breakVault, {}, true);
    }
    // Reports the press itself, on both paths and whatever becomes of the purchase.
    vault.OpenPressed("DezivesVaultPopup");
}

void DezivesVaultPopup::OnClosePressed() {
    DezivesVaultInteractor& vault = Interactor();
    // The first close of a full vault only turns the popup to its second step. Clearing the
    // interactor's flag makes the next press go on to the real close below.
    if (vault.IsFull() && vault.ShouldShowSecondPopup()) {
        UpdateUI(true);
        _showedSecondPopup = true;
        vault.SetShouldShowSecondPopup(false);
        return;
    }
    if (!CanDismiss()) return;
    if (vault.IsFull() && _orchestrator) {
        // Removing an earlier handler first keeps a second press during the animation from
        // dismissing the popup twice. The handler also removes itself when it runs, so that tweens
        // played later do not close the popup.
        _orchestrator->OnTweensEnded.UnsubscribeAll(this);
        _orchestrator->OnTweensEnded.Subscribe(this, [this](bool) {
            _orchestrator->OnTweensEnded.UnsubscribeAll(this);
            Dismiss(false);
            // Reset after the dismissal, so that the parts the tweens moved are back in place for
            // the next showing.
            _orchestrator->ResetTweens();
        });
        _orchestrator->PlayTweens(true);
    } else {
        Dismiss(false);
    }
    // Reported as soon as the close begins, without waiting for the tweens. Turning to the second
    // step, or a popup that cannot be dismissed, does not get this far.
    vault.OnPopupClose(ScreenName());
}

// Leaves at once, with neither the second step nor the closing tweens, and does not report the
// close.
void DezivesVaultPopup::OnDismissPressed() {
    _orchestrator->ResetTweens();
    if (CanDismiss()) Dismiss(false);
}

void DezivesVaultPopup::OnLosePrizesPressed() {
    Dismiss(false);
    DezivesVaultInteractor& vault = Interactor();
    // Must come before the reset, while the interactor still holds the vault that is being given
    // up.
    vault.OnLosePrizesPressed(ScreenName());
    vault.ResetVault();
}

void DezivesVaultPopup::OnVaultBecameFull() {
    ShowAfterStackClear();
    // A popup that is already enabled gets no new OnEnable, so it is refreshed here to show the
    // full state.
    UpdateUI(false);
}

// The manager

DezivesVaultInteractor& DezivesVaultPopupManager::Interactor() {
    if (!_cachedInteractor) _cachedInteractor = &App::DezivesVaultInteractor();
    return *_cachedInteractor;
}

void DezivesVaultPopupManager::OnCreate() {
    DezivesVaultInteractor& vault = Interactor();
    vault.BrokeVault.Subscribe(this, &DezivesVaultPopupManager::OnBrokeVault);
    vault.BecameFull.Subscribe(this, [this] {
        // Searched for when the vault first fills and then kept; if the search finds nothing, the
        // next filling tries again.
        if (!_vaultPopup) _vaultPopup = DezivesVaultPopup::Of(*this);
        // A vault that fills again while the popup still waits for its turn is shown by that one wait.
        if (_vaultPopup && !_waitingToShow) StartRoutine(ShowOnceTheRewardsAreShown());
    });
}

Routine DezivesVaultPopupManager::ShowOnceTheRewardsAreShown() {
    // What fills the vault is mostly a purchase, which goes on to show what it gave, and then its thanks, some of it
    // outside the popups' stack: the vault waits until that has had its turn, and then for the stack to clear.
    _waitingToShow = true;
    float clear = 0;
    while (clear < RewardsSettleSeconds) {
        co_await NextFrame();
        // Only an unbroken clear stretch counts: with a settle time of 1 second, 0.8 clear seconds
        // followed by one blocked frame start again from 0. Unscaled time keeps the wait going
        // while the game's time is slowed or stopped.
        clear = App::IsValid() && App::PopupsManager().MayShowPopup(true) ? clear + Time::UnscaledDeltaTime() : 0;
    }
    _waitingToShow = false;
    // The vault may have been opened or emptied during the wait, so it is asked again whether it
    // is full. The waiting flag is already down, so a later filling can start a wait of its own.
    if (_vaultPopup && App::IsValid() && Interactor().IsFull()) _vaultPopup->OnVaultBecameFull();
}

void DezivesVaultPopupManager::OnDestroy() {
    if (!App::IsValid()) return;
    Interactor().BrokeVault.UnsubscribeAll(this);
    Interactor().BecameFull.UnsubscribeAll(this);
}

// As in Of, a search that finds no popup factory shows nothing.
void DezivesVaultPopupManager::OnBrokeVault(const DezivesVaultRewardToDeliver& reward) {
    // Kept once found; until then each opening of the vault searches again.
    if (!_collectRewardsPopup) {
        const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>();
        if (!popups) return;
        _collectRewardsPopup = &economy::CollectRewardsPopupPlayer::Of(*popups);
    }
    // The popup dismisses itself on the same signal through its own subscription, so neither
    // handler may count on the other having run first.
    _collectRewardsPopup->CollectVaultRewards(reward);
}

}  // namespace karvex::offers
