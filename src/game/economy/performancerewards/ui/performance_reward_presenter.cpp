#include "game/economy/performancerewards/ui/performance_reward_presenter.h"

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/core/utils/text_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_offer_fake_popup.h"
#include "game/economy/performancerewards/ui/performance_reward_arsenal_speech_bubble.h"
#include "game/economy/performancerewards/ui/performance_rewards_ui_elements.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardPresenter);

namespace {

constexpr int ForegroundSortingOrder = 200;

}  // namespace

void PerformanceRewardPresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("specialCardSetupData", _specialCardSetupData);
    fields("menuControl", _menuControl);
    fields("tutorialPopups", _tutorialPopups);
}

void PerformanceRewardPresenter::OnCreate() {
    _uiElements = GetComponent<PerformanceRewardsUiElements>();
    _uiElements->OnPopupOfferAccepted = Guard(this, &PerformanceRewardPresenter::OnPopupOfferAccepted);
    _uiElements->OnPopupGoToArsenal = Guard(this, &PerformanceRewardPresenter::OnPopupGoToArsenal);
    _uiElements->OnSpeechBubbleShow = Guard(this, &PerformanceRewardPresenter::OnSpeechBubbleShow);
    _uiElements->OnSpeechBubbleSoftCurrencyClicked =
        Guard(this, &PerformanceRewardPresenter::OnSpeechBubbleSoftCurrencyClicked);
    _uiElements->OnSpeechBubbleHardCurrencyClicked =
        Guard(this, &PerformanceRewardPresenter::OnSpeechBubbleHardCurrencyClicked);
    // The arsenal is a window of the menu shell's factory; without the shell there is no arsenal to hand over.
    if (_menuControl) _arsenal = _uiElements->WindowFactory().Get<weapons::Arsenal>();
    _uiElements->Arsenal = _arsenal;
}

void PerformanceRewardPresenter::OnDestroy() {
    if (_uiElements) Destroy(*_uiElements);
}

void PerformanceRewardPresenter::SetOffer(PerformanceRewardOfferPtr offer, bool showSpeechBubbleSpecialOfferSticker) {
    _currentOffer = std::move(offer);
    // The bubble is made when missing, but only under the arsenal: outside the menu shell there is none to set.
    if (const Ref<PerformanceRewardArsenalSpeechBubble> bubble = _uiElements->ArsenalSpeechBubble()) {
        bubble->Initialize(_currentOffer, _arsenal, showSpeechBubbleSpecialOfferSticker);
    }
}

void PerformanceRewardPresenter::StartPresentation(PlayerPerformances playerPerformances) {
    _playerPerformances = std::move(playerPerformances);
    _isPlayingTutorial = false;
    // One presentation at a time: a second start (a pending ceremony and a new region in one visit) replaces the one
    // still waiting for the missions screen, which would otherwise play the ceremony twice.
    _presentation.Stop();
    _presentation = StartRoutine(PlayOnMissionsScreen(Guard(this, &PerformanceRewardPresenter::StartBossPresentation)));
}

void PerformanceRewardPresenter::StartTutorialPresentation() {
    _isPlayingTutorial = true;
    SetArsenalSpeechBubbleEnabled(false);
    ChangeTopBarPanelSortingOrderToForeground();
    _presentation.Stop();  // as in StartPresentation
    _presentation = StartRoutine(PlayTutorialPresentation());
}

Routine PerformanceRewardPresenter::PlayOnMissionsScreen(std::function<void()> action) {
    while (!_menuControl || _menuControl->CurrentScreenType() != menus::MenusScreen::Missions) co_await NextFrame();
    co_await WaitRunningPopupsDismiss();
    action();
}

Routine PerformanceRewardPresenter::PlayTutorialPresentation() {
    SetCurrencyButtonsEnabled(false);
    co_await WaitRunningPopupsDismiss();
    StartBossPresentation();
    SetCurrencyButtonsEnabled(true);
}

Routine PerformanceRewardPresenter::WaitRunningPopupsDismiss() {
    while (_tutorialPopups && _tutorialPopups->IsShowingPopup()) co_await NextFrame();
    // The menus' popups are kept by their popup stack, not by a window manager over the popups' container: any
    // popup on that stack blocks, as an active window of such a manager would.
    while (_menuControl && _menuControl->PopupStack().IsShowingPopup()) co_await NextFrame();
}

void PerformanceRewardPresenter::StartBossPresentation() {
    PerformanceRewardBossPresentation& boss = GetSceneObject().AddComponent<PerformanceRewardBossPresentation>();
    boss.Play(_uiElements->DialogPopup(), Guard(this, &PerformanceRewardPresenter::StartCeremonial),
              _isPlayingTutorial);
    SetArsenalSpeechBubbleEnabled(false);
}

void PerformanceRewardPresenter::StartCeremonial() {
    if (!_uiElements->HasCeremonial()) _uiElements->SpawnCeremonial();
    const Ref<PerformanceRewardCeremonial> ceremonial = _uiElements->Ceremonial();
    ceremonial->OfferFakePopup()->Initialize(_currentOffer, _menuControl, menus::MenusScreen::Arsenal,
                                             Guard(this, &PerformanceRewardPresenter::OnOfferEnded));
    if (_isPlayingTutorial) {
        ceremonial->StartTutorial(Guard(this, &PerformanceRewardPresenter::OnCeremonialEnded));
        return;
    }
    // A save that has completed no region the campaign still holds gives no city: the title goes without one.
    const Ref<campaign::RegionData> region = PerformanceRewardsUtils::GetLastCompletedRegion();
    const std::string city = region ? core::KarvexUtils::Capitalize(region->Title()) : std::string();
    ceremonial->StartCeremonial(Guard(this, &PerformanceRewardPresenter::OnCeremonialEnded), _playerPerformances, city,
                                _currentOffer ? _specialCardSetupData : nullptr);
}

void PerformanceRewardPresenter::OnCeremonialEnded() {
    SetArsenalSpeechBubbleEnabled(true);
    CeremonialFinish();
    if (!_currentOffer) {
        _uiElements->DestroyCeremonial();
        // A tutorial presentation raises the bar at its start, and its offer may have gone since (the weapon owned):
        // without this the bar would stay above every later window in its currencies-only form.
        ChangeTopBarPanelSortingOrderToDefault();
        return;
    }
    ChangeTopBarPanelSortingOrderToForeground();
    _uiElements->Ceremonial()->OfferFakePopup()->GetSceneObject().SetActive(true);
}

void PerformanceRewardPresenter::OnOfferEnded() {
    // The countdown ran out. The bar was raised over every window when the offer popup showed; left there, it would
    // cover the later windows in its currencies-only form for the rest of the visit.
    _uiElements->DestroyCeremonial();
    ChangeTopBarPanelSortingOrderToDefault();
}

// The purchase ends after its confirmation, and offline only once the offers have come from the server; the step
// handed in runs first. The presenter may have gone with the menus by then.
std::function<void()> PerformanceRewardPresenter::AfterPurchase(std::function<void()> buyFinished) {
    return [self = Ref<PerformanceRewardPresenter>(this), buyFinished = std::move(buyFinished)] {
        if (buyFinished) buyFinished();
        if (self) self->OnPurchaseSucceeded();
    };
}

void PerformanceRewardPresenter::OnPopupOfferAccepted(std::function<void()> buyFinished) {
    OfferAcceptedFromPopup(AfterPurchase(std::move(buyFinished)), _uiElements->PerformanceRewardBuyConfirmation());
}

void PerformanceRewardPresenter::OnPopupGoToArsenal() {
    GoToArsenalFromPopup();
    _uiElements->DestroyCeremonial();
    if (_arsenal) {
        _arsenal->SetSelectedWeapon(nullptr);
        // The controller may have set the offer to none (an update from the server, the weapon owned) while the
        // popup stayed open; the arsenal then keeps no weapon picked.
        if (_currentOffer) _arsenal->SetSelectedWeapon(_currentOffer->WeaponData);
    }
    ChangeTopBarPanelSortingOrderToDefault();
}

void PerformanceRewardPresenter::OnSpeechBubbleShow() {
    ShowSpeechBubble();
}

void PerformanceRewardPresenter::OnSpeechBubbleSoftCurrencyClicked() {
    const Ref<menus::DialogPopup> dialog = _uiElements->DialogPopup();
    // Only the menus scene places the dialog popup; elsewhere there is nothing to fill.
    if (!dialog) return;
    // True: the text is split on '|' into the title and the content.
    dialog->SetInfoFromText(localization::Localization::Format("PerformanceRewardBossHeadlineTryBuyWithSoftCurrency"),
                            true);
    dialog->Show();
}

void PerformanceRewardPresenter::OnSpeechBubbleHardCurrencyClicked(std::function<void()> buyFinished) {
    OfferAcceptedFromSpeechBubble(AfterPurchase(std::move(buyFinished)),
                                  _uiElements->PerformanceRewardBuyConfirmation());
}

void PerformanceRewardPresenter::OnPurchaseSucceeded() {
    _uiElements->DestroyCeremonial();
    // The whole bar comes back too, or it would stay above later windows in its currencies-only form.
    ChangeTopBarPanelSortingOrderToDefault();
    if (_menuControl && _menuControl->CurrentScreenType() != menus::MenusScreen::Arsenal) {
        _menuControl->ShowScreen(menus::MenusScreen::Arsenal);
    }
    // As at the arsenal button: the offer may have been set to none while the purchase ran.
    if (_arsenal && _currentOffer) _arsenal->SetSelectedWeapon(_currentOffer->WeaponData);
    if (const Ref<PerformanceRewardArsenalSpeechBubble> bubble = _uiElements->ArsenalSpeechBubble()) {
        bubble->Initialize(nullptr, nullptr, false);
    }
    CollectRewardsPopupPlayer& player = _uiElements->CollectRewardsPlayer();
    // Heard before the prize is asked for: a player with nothing it can show is done within that call, and the
    // reward would then never be granted.
    player.OnDoneDisplayingRewards.Subscribe(this, &PerformanceRewardPresenter::OnFinishedRewarding);
    std::vector<std::string> weapons;
    if (_currentOffer && _currentOffer->WeaponData) weapons.push_back(_currentOffer->WeaponData->UniqueId());
    player.CollectRewards(localization::Localization::Get("PerformanceRewardPrizeHeadline"), weapons, 0,
                          _currentOffer ? _currentOffer->RewardHardCurrency() : 0, 0);
}

void PerformanceRewardPresenter::OnFinishedRewarding() {
    _uiElements->CollectRewardsPlayer().OnDoneDisplayingRewards.UnsubscribeAll(this);
    SetOffer(nullptr, true);
    FinishedRewarding();
}

void PerformanceRewardPresenter::SetArsenalSpeechBubbleEnabled(bool enabled) {
    const Ref<PerformanceRewardArsenalSpeechBubble> bubble = _uiElements->ArsenalSpeechBubble();
    if (!bubble) return;  // no arsenal to hold one, as in SetOffer
    bubble->SetEnabled(enabled);
    core::SetActive(bubble, enabled);
}

void PerformanceRewardPresenter::SetCurrencyButtonsEnabled(bool enabled) {
    if (const Ref<Button> soft = _uiElements->SoftCurrencyButton()) soft->SetEnabled(enabled);
    if (const Ref<Button> hard = _uiElements->HardCurrencyButton()) hard->SetEnabled(enabled);
}

bool PerformanceRewardPresenter::IsTopBarRaised() const {
    const Ref<Panel> panel = _uiElements ? _uiElements->TopBarPanel() : nullptr;
    return panel && panel->Depth() == ForegroundSortingOrder;
}

void PerformanceRewardPresenter::ChangeTopBarPanelSortingOrderToForeground() {
    const Ref<Panel> panel = _uiElements->TopBarPanel();
    // Without the top bar's window there is nothing to raise, and nothing is saved, so lowering it later does nothing.
    if (!panel) return;
    if (!_isTopBarSortingLayerInitialized) {
        if (const Ref<home::TopBarView> topBar = _uiElements->TopBarView()) topBar->ShowOnlyCurrencies();
        _topBarSortingLayer = panel->Depth();
        _isTopBarSortingLayerInitialized = true;
    }
    panel->SetDepth(ForegroundSortingOrder);
}

void PerformanceRewardPresenter::ChangeTopBarPanelSortingOrderToDefault() {
    if (!_isTopBarSortingLayerInitialized) return;
    if (const Ref<home::TopBarView> topBar = _uiElements->TopBarView()) topBar->ShowAll();
    if (const Ref<Panel> panel = _uiElements->TopBarPanel()) panel->SetDepth(_topBarSortingLayer);
}

}  // namespace karvex::economy
