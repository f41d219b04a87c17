#include "game/challenges/shootingrange/menus_view.h"

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/map/map.h"
#include "game/campaign/map/region.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/shootingrange/appliers.h"
#include "game/challenges/shootingrange/config.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/menu_music.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/shortfall/not_enough_currency_popup.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shootingrange {

using core::SetActive;
using localization::Localization;

KARVEX_COMPONENT(Timer);
KARVEX_COMPONENT(ShootingRangeChallengePin);
KARVEX_COMPONENT(MainPopup);
KARVEX_COMPONENT(ShootingRangeChallengeMainPopup);
KARVEX_COMPONENT(InfoPopup);
KARVEX_COMPONENT(ShootingRangeChallengeInfoPopup);
KARVEX_COMPONENT(ShootingRangeChallengeLosePrizesPopup);
KARVEX_COMPONENT(ShootingRangeChallengePinOnboarding);
KARVEX_COMPONENT(ShootingRangeChallengeGiveUpPopup);
KARVEX_COMPONENT(ShootingRangeChallengeCongratulationsPopup);
KARVEX_COMPONENT(ShootingRangeChallengeMenusUiView);

namespace {

Global<Ref<ShootingRangeChallengeMenusUiView>> instance;

std::string Gems(int amount) {
    return core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(amount));
}

}  // namespace

// The pin.

void Timer::Describe(Fields& fields) {
    fields.Required("_timerLabel", _timerLabel);
}

void Timer::SetInfo(const Data& data) {
    _timerData = data;
    UpdateLabel();
}

void Timer::OnEnable() {
    StartRoutine(UpdateEverySecond());
}

Routine Timer::UpdateEverySecond() {
    // A routine outlives its component's disabling: the count stops with it, and the next enabling starts it again.
    while (Enabled()) {
        UpdateLabel();
        co_await RealSeconds(1);
    }
}

void Timer::UpdateLabel() {
    const TimeSpan left = _timerData.TimerFinishAt - App::DateTime().UtcNow();
    _timerLabel->SetText(left > TimeSpan() ? ui::WidgetUtils::FormatTimeSpan(left) : _timerData.TimerFinishMessage);
}

void ShootingRangeChallengePin::Describe(Fields& fields) {
    fields.Required("_pinObject", _pinObject);
    fields.Required("_darkPanelObject", _darkPanelObject);
    fields.Required("_darkPanelTweenAlpha", _darkPanelTweenAlpha);
    fields.Required("_timers", _timers);
    fields.Required("_pinButtons", _pinButtons);
    fields.Required("_headerMessageObjects", _headerMessageObjects);
}

void ShootingRangeChallengePin::SetInfo(const Data& data) {
    for (const Ref<Timer>& timer : _timers) {
        timer->SetTimerData(data.TimerData);
    }
    for (const Ref<Button>& button : _pinButtons) {
        button->SetOnClickHandlers({});
        button->Clicked.UnsubscribeAll(this);
        button->Clicked.Subscribe(this, &ShootingRangeChallengePin::NotifyPinPressed);
    }
    if (data.ShowDarkPanel != _pinData.ShowDarkPanel) {
        SetActive(_pinObject, !data.ShowDarkPanel);
        SetActive(_darkPanelObject, data.ShowDarkPanel);
        if (data.ShowDarkPanel) {
            // Over the page's other pins, those the map adds at run time too: left below the panel, they would stay
            // bright and take taps, where the first play is to go through this pin alone.
            if (const Ref<Transform> parent = GetTransform().Parent())
                GetTransform().SetSiblingIndex(static_cast<int>(parent->ChildPointers().size()) - 1);
            _darkPanelTweenAlpha->ResetToBeginning();
            _darkPanelTweenAlpha->PlayForward();
        }
    }
    if (data.ShowHeaderMessage != _pinData.ShowHeaderMessage) {
        for (const Ref<SceneObject>& object : _headerMessageObjects) SetActive(object, data.ShowHeaderMessage);
    }
    _pinData = data;
}

void ShootingRangeChallengePinOnboarding::Describe(Fields& fields) {
    MapPinOnboarding::Describe(fields);
    fields.Required("_shootingRangeChallengePin", _shootingRangeChallengePin);
}

void ShootingRangeChallengePinOnboarding::SetupClone(menus::MapPinOnboarding& clonePin) {
    MapPinOnboarding::SetupClone(clonePin);
    // The copy shows the pin's countdown, look and header, and its presses reach the pin's listeners.
    const Ref<ShootingRangeChallengePin> copy = clonePin.GetComponent<ShootingRangeChallengePin>();
    if (copy) copy->SetPinData(_shootingRangeChallengePin->PinData());
}

// Reaching whichever pin is current.

// Its subscriptions (the shell's screens, the region list, the map) are held by its lifeline and end with it.
CurrentPinGetter::CurrentPinGetter() : _menuControl(menus::MenusUiControl::Find()) {
    // Menus opened without their shell have no screen changes to follow; the region list still moves the pin.
    if (_menuControl) {
        _menuControl->ScreenChanged.Subscribe(this, [this](menus::MenusScreen screen) {
            if (screen == menus::MenusScreen::Missions) SetCurrentPin(PinOf(*App::User().Regions().Selected()));
        });
    }
    App::User().Regions().SelectedRegionChanged.Subscribe(this,
                                                          [this](campaign::RegionData&, campaign::RegionData& region) {
                                                              if (Ref<ShootingRangeChallengePin> pin = PinOf(region))
                                                                  SetCurrentPin(std::move(pin));
                                                          });
    // Back from a level onto the map, the missions screen is already up.
    if (_menuControl && _menuControl->CurrentScreenType() == menus::MenusScreen::Missions)
        SetCurrentPin(PinOf(*App::User().Regions().Selected()));
}

Ref<campaign::Map> CurrentPinGetter::Map() {
    if (_map) return _map;
    _map = FindObjectOfType<campaign::Map>(true);
    // The map makes the selected city's page as it opens, after the screen has changed to it.
    if (_map) {
        _map->RegionMapSelected.Subscribe(this, [this](campaign::Region& page) {
            if (page.Data() == App::User().Regions().Selected() && page.ShootingRangeChallengePin() != _currentPin)
                SetCurrentPin(page.ShootingRangeChallengePin());
        });
    }
    return _map;
}

Ref<ShootingRangeChallengePin> CurrentPinGetter::PinOf(const campaign::RegionData& region) {
    const Ref<campaign::Map> map = Map();
    const Ref<campaign::Region> view = map ? map->GetRegion(region) : Ref<campaign::Region>();
    return view ? view->ShootingRangeChallengePin() : Ref<ShootingRangeChallengePin>();
}

void CurrentPinGetter::SetCurrentPin(Ref<ShootingRangeChallengePin> pin) {
    _currentPin = std::move(pin);
    if (!_currentPin) return;
    const Ref<ShootingRangeChallengePin> current = _currentPin;
    CurrentPinChanged(*current);
    while (!_actionQueue.empty() && current) {
        Action action = std::move(_actionQueue.front());
        _actionQueue.pop_front();
        action(*current);
    }
}

void CurrentPinGetter::ExecuteOnHasCurrentPin(Action action) {
    if (!action) return;
    if (_currentPin) {
        action(*_currentPin);
    } else {
        _actionQueue.push_back(std::move(action));
    }
}

PinSetter::PinSetter(CurrentPinGetter& currentPinGetter) : _currentPinGetter(currentPinGetter) {
    _currentPinGetter.CurrentPinChanged.Subscribe(this, [this](ShootingRangeChallengePin&) { NotifyPinChanged(); });
}

PinSetter::~PinSetter() {
    _currentPinGetter.CurrentPinChanged.UnsubscribeAll(this);
}

void PinSetter::SetActive(bool isActive) {
    _pinIsActive = isActive;
    _currentPinGetter.ExecuteOnHasCurrentPin(
        Guard(this, [this](ShootingRangeChallengePin& pin) { pin.GetSceneObject().SetActive(_pinIsActive); }));
}

void PinSetter::SetTimerFinishAt(DateTime timerFinishAt, const std::string& timerFinishMessage) {
    _timerFinishAt = timerFinishAt;
    _timerFinishMessage = timerFinishMessage;
    _currentPinGetter.ExecuteOnHasCurrentPin(Guard(this, [this](ShootingRangeChallengePin& pin) {
        ShootingRangeChallengePin::Data data = pin.PinData();
        data.TimerData = {.TimerFinishAt = _timerFinishAt, .TimerFinishMessage = _timerFinishMessage};
        pin.SetPinData(data);
    }));
}

namespace {

/// Shows or hides the pin's header, and with `darkPanel` its dark panel too, keeping the rest of its record.
void SetHeader(ShootingRangeChallengePin& pin, bool show, std::optional<bool> darkPanel) {
    ShootingRangeChallengePin::Data data = pin.PinData();
    data.ShowHeaderMessage = show;
    if (darkPanel) data.ShowDarkPanel = *darkPanel;
    pin.SetPinData(data);
}

}  // namespace

void PinHeaderShower::Show() {
    _currentPinGetter.ExecuteOnHasCurrentPin([](ShootingRangeChallengePin& pin) { SetHeader(pin, true, {}); });
}

void PinHeaderShower::Hide() {
    _currentPinGetter.ExecuteOnHasCurrentPin([](ShootingRangeChallengePin& pin) { SetHeader(pin, false, {}); });
}

void PinHeaderWithDarkPanelShower::Show() {
    _currentPinGetter.ExecuteOnHasCurrentPin([](ShootingRangeChallengePin& pin) { SetHeader(pin, true, true); });
}

void PinHeaderWithDarkPanelShower::Hide() {
    _currentPinGetter.ExecuteOnHasCurrentPin([](ShootingRangeChallengePin& pin) { SetHeader(pin, false, false); });
}

PinPressNotifier::PinPressNotifier(CurrentPinGetter& currentPinGetter) : _currentPinGetter(currentPinGetter) {
    _currentPinGetter.CurrentPinChanged.Subscribe(this,
                                                  [this](ShootingRangeChallengePin& pin) { OnCurrentPinChange(pin); });
    _currentPinGetter.ExecuteOnHasCurrentPin(
        Guard(this, [this](ShootingRangeChallengePin& pin) { OnCurrentPinChange(pin); }));
}

// The subscription to the getter's changes is held by this notifier's lifeline and ends with it.
PinPressNotifier::~PinPressNotifier() {
    if (_currentPin) StopListening(*_currentPin);
}

void PinPressNotifier::StopListening(ShootingRangeChallengePin& pin) const {
    ShootingRangeChallengePin::Data data = pin.PinData();
    data.Pressed.UnsubscribeAll(this);
    pin.SetPinData(data);
}

void PinPressNotifier::OnCurrentPinChange(ShootingRangeChallengePin& pin) {
    // The same pin told again (the first wait and the change event both bring it) keeps its one relay.
    if (_currentPin.Get() == &pin) return;
    if (_currentPin) StopListening(*_currentPin);
    _currentPin = &pin;
    ShootingRangeChallengePin::Data data = pin.PinData();
    data.Pressed.Subscribe(this, [this](ShootingRangeChallengePin&) { PinPressed(); });
    pin.SetPinData(data);
}

// The popups.

bool MainPopup::Data::ShowStartWithAdButton() const {
    return App::Ads().Initialized() && showStartWithAdButton;
}

void MainPopup::Describe(Fields& fields) {
    fields.Required("_costText", _costText);
    fields.Required("_availableAdTimer", _availableAdTimer);
    fields.Required("_diamondsBackExplanationText", _diamondsBackExplanationText);
    fields.Required("_costIcon", _costIcon);
    fields.Required("_buttonInfo", _buttonInfo);
    fields.Required("_buttonClose", _buttonClose);
    fields.Required("_buttonTapToContinue", _buttonTapToContinue);
    fields.Required("_buttonPaidStartChallenge", _buttonPaidStartChallenge);
    fields.Required("_buttonAdStartChallenge", _buttonAdStartChallenge);
    fields.Required("_buttonContinueChallenge", _buttonContinueChallenge);
    fields.Required("_tapToContinueContainerObject", _tapToContinueContainerObject);
    fields.Required("_startChallengeContainerObject", _startChallengeContainerObject);
    fields.Required("_continueContinueContainerObject", _continueContinueContainerObject);
    fields.Required("_diamondsBackMessages", _diamondsBackMessages);
    fields.Required("_bundleDownloadStatusViews", _bundleDownloadStatusViews);
    fields.Required("_presentationTween", _presentationTween);
}

void MainPopup::OnCreate() {
    // Each button raises the event of whatever record is applied when it is pressed.
    const auto wire = [this](const Ref<Button>& button, auto press) {
        button->Clicked.Subscribe(this, [this, press] {
            const Data data = _data;
            press(data, *this);
        });
    };
    wire(_buttonInfo, [](const Data& data, MainPopup& popup) { data.NotifyButtonInfoPressed(popup); });
    wire(_buttonClose, [](const Data& data, MainPopup& popup) { data.NotifyButtonClosePressed(popup); });
    wire(_buttonTapToContinue,
         [](const Data& data, MainPopup& popup) { data.NotifyButtonTapToContinuePressed(popup); });
    wire(_buttonPaidStartChallenge, [](const Data& data, MainPopup& popup) {
        data.NotifyButtonStartChallengePressed(popup, popup.UseAdsOnStartWithHardCurrency());
    });
    wire(_buttonAdStartChallenge,
         [](const Data& data, MainPopup& popup) { data.NotifyButtonStartChallengePressed(popup, true); });
    wire(_buttonContinueChallenge,
         [](const Data& data, MainPopup& popup) { data.NotifyButtonContinueChallengePressed(popup); });
}

void MainPopup::PlayPresentationTween() {
    _presentationTween->PlayForward();
}

void ShootingRangeChallengeMainPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_mainPopup", _mainPopup);
}

void ShootingRangeChallengeMainPopup::OnLateEnable() {
    _mainPopup->PlayPresentationTween();
}

void MainPopup::SetInfo(const Data& data) {
    _data = data;
    SetActive(_buttonInfo, data.ShowButtonInfo);
    SetActive(_buttonClose, data.ShowButtonClose);
    SetActive(_tapToContinueContainerObject, data.ShowedButtonType == ButtonType::TapToContinue);
    SetActive(_startChallengeContainerObject, data.ShowedButtonType == ButtonType::StartChallenge);
    SetActive(_continueContinueContainerObject, data.ShowedButtonType == ButtonType::ContinueChallenge);
    _costText->SetText(data.StartChallengeCost);
    if (data.ShowStartWithAdButton()) {
        SetActive(_costText, true);
        SetActive(_costIcon, true);
        SetActive(_buttonAdStartChallenge, true);
        _buttonAdStartChallenge->SetInteractable(data.HasFreeRun);
        SetActive(_availableAdTimer, !data.HasFreeRun);
        // The formatter itself counts a started second as a whole one.
        _availableAdTimer->SetText(Localization::Format(
            keyAvailableInTimer,
            ui::WidgetUtils::FormatTimeSpan(data.AdsAvailableTimer, " ", false, true, true, false)));
    } else {
        SetActive(_costText, !data.HasFreeRun);
        SetActive(_costIcon, !data.HasFreeRun);
        SetActive(_buttonAdStartChallenge, false);
    }
    for (const auto& view : _bundleDownloadStatusViews) view->SetSelectedBundle(data.BundleDownloader);
    for (const Ref<SceneObject>& message : _diamondsBackMessages) SetActive(message, data.ShowDiamondsBackMessages);
}

void InfoPopup::Describe(Fields& fields) {
    fields.Required("_closeButton", _closeButton);
    fields.Required("_startChallengeButton", _startChallengeButton);
    fields.Required("_twentyFiveExplanationLabel", _twentyFiveExplanationLabel);
    fields.Required("_bundleDownloadStatusViews", _bundleDownloadStatusViews);
}

void InfoPopup::SetInfo(const Data& data) {
    _data = data;
    // A short ladder ends on its super jackpot; a long one has one every so many rounds.
    _twentyFiveExplanationLabel->SetKey(data.Rounds >= 1 && data.Rounds <= 50 ? AtTwentyFiveExplanation
                                                                              : EveryTwentyFiveExplanation);
    // Each button has the one handler of the record applied last; the rules' start always asks for the free start.
    // A press raises over a copy of the record it was pressed with: a listener may apply a new record meanwhile (the
    // shower's dismissal does) or take the window away, and the start still reports its tutorial step afterwards.
    SetActive(_closeButton, data.ShowCloseButton);
    _closeButton->Clicked.UnsubscribeAll(this);
    _closeButton->Clicked.Subscribe(this, [this] {
        const Data current = _data;
        current.NotifyClosePressed(*this);
    });
    SetActive(_startChallengeButton, data.ShowStartChallengeButton);
    _startChallengeButton->Clicked.UnsubscribeAll(this);
    _startChallengeButton->Clicked.Subscribe(this, [this] {
        const Data current = _data;
        current.NotifyStartChallengePressed(*this, true);
    });
    for (const auto& view : _bundleDownloadStatusViews) view->SetSelectedBundle(data.BundleDownloader);
}

void InfoPopup::Data::NotifyStartChallengePressed(InfoPopup& infoPopup, bool useAds) const {
    if (!StartChallengeButtonPressed.HasSubscribers()) return;
    StartChallengeButtonPressed(infoPopup, useAds);
    analytics::Analytics::FTUE().AdvancedTutorialStepEvent(
        analytics::FTUEAnalytics::AdvancedTutorialStep::FirstShootingRange);
}

void ShootingRangeChallengeInfoPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_infoPopup", _infoPopup);
    fields.Method("OnPracticePressed", &ShootingRangeChallengeInfoPopup::OnPracticePressed);
}

void ShootingRangeChallengeLosePrizesPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_scrollView", _scrollView);
    fields.Required("_continueCostLabels", _continueCostLabels);
    fields.Required("_continueButtons", _continueButtons);
    fields.Required("_losePrizesButtons", _losePrizesButtons);
    fields.Required("_continueAdsButton", _continueAdsButton);
    fields.Required("_accumulatedWeaponsLabel", _accumulatedWeaponsLabel);
    fields.Required("_continueExplanationLabels", _continueExplanationLabels);
    fields.Required("_adsRemainingTimerLabel", _adsRemainingTimerLabel);
    fields.Required("_goldPrizeCard", _goldPrizeCard);
    fields.Required("_gemsPrizeCard", _gemsPrizeCard);
    fields.Required("_pvpTokenPrizeCard", _pvpTokenPrizeCard);
    fields.Required("_gemSpeechBubble", _gemSpeechBubble);
    fields.Required("_weaponPrizeCardCreator", _weaponPrizeCardCreator);
    fields.Required("_bottomContainer", _bottomContainer);
    fields.Required("_noFreeContinueBottomContainer", _noFreeContinueBottomContainer);
    fields.Required("_gemInfoButton", _gemInfoButton);
}

void ShootingRangeChallengeLosePrizesPopup::OnCreate() {
    PopupView::OnCreate();
    InitializeData();
    _gemInfoButton->Clicked.Subscribe(this, [this] {
        ShootingRangeChallengeGemSpeechBubble::Data bubble = _gemSpeechBubble->GemSpeechBubbleData();
        bubble.TriggerShow = true;
        _gemSpeechBubble->SetGemSpeechBubbleData(bubble);
    });
}

void ShootingRangeChallengeLosePrizesPopup::OnEnable() {
    PopupView::OnEnable();
    // Only its own buttons close it.
    SetCanDismiss(false);
    Vector3 position = _scrollView->LocalPosition();
    position.x = 0;
    _scrollView->SetLocalPosition(position);
}

void ShootingRangeChallengeLosePrizesPopup::InitializeData() {
    if (std::exchange(_initialized, true)) return;
    if (!_continueCostLabels.empty()) _data.ContinueGemCost = _continueCostLabels.front()->Text();
    _data.GoldPrizeCardData = _goldPrizeCard->PrizeCardData();
    _data.GemsPrizeCardData = _gemsPrizeCard->PrizeCardData();
    _data.PvpTokenPrizeCardData = _pvpTokenPrizeCard->PrizeCardData();
    _data.WeaponPrizeCardCreatorData = _weaponPrizeCardCreator->WeaponPrizeCardCreatorData();
}

const ShootingRangeChallengeLosePrizesPopup::Data& ShootingRangeChallengeLosePrizesPopup::LosePrizesPopupData() {
    InitializeData();
    return _data;
}

void ShootingRangeChallengeLosePrizesPopup::SetInfo(const Data& data) {
    // A record applied before the first read counts as the start: a later read must not put the authored texts back.
    _initialized = true;
    _data = data;
    const auto replaceClick = [this](const Ref<Button>& button, void (Data::*notify)() const) {
        button->SetOnClickHandlers({});
        button->Clicked.Clear();
        button->Clicked.Subscribe(this, [this, notify] { (_data.*notify)(); });
    };
    for (const Ref<Button>& button : _continueButtons) replaceClick(button, &Data::NotifyContinuePressed);
    if (data.ShowFreeContinue && data.ContinueCount < 1) {
        ShowContinueWithAdsButton();
        data.HasAdsAvailable ? SetupAdsButtonAvailable() : SetupAdsButtonUnavailable();
    } else {
        HideContinueWithAdsButton();
    }
    for (const Ref<Button>& button : _losePrizesButtons) replaceClick(button, &Data::NotifyLosePrizesPressed);
    _accumulatedWeaponsLabel->SetText(Localization::Format(keyAccumulatedWeapons, data.NumberOfAccumulatedWeapons));
    for (const Ref<Label>& label : _continueCostLabels) label->SetText(data.ContinueGemCost);
    _goldPrizeCard->SetPrizeCardData(data.GoldPrizeCardData);
    _gemsPrizeCard->SetPrizeCardData(data.GemsPrizeCardData);
    _pvpTokenPrizeCard->SetPrizeCardData(data.PvpTokenPrizeCardData);
    // The China build names the round by its number rather than as an ordinal; the number keeps the language's
    // grouping, as every number the game shows does.
    const std::string round = core::RuntimeInfo::IsChina() ? core::FormattedString(data.LastRoundNumber)
                                                           : ui::ToOrdinal(data.LastRoundNumber);
    for (const Ref<Label>& label : _continueExplanationLabels) {
        SetActive(&label->GetSceneObject(), data.ShowDiamondsBackExplanation);
        label->SetText(Localization::Format(keyContinueExplanationText, round));
    }
    _weaponPrizeCardCreator->SetWeaponPrizeCardCreatorData(data.WeaponPrizeCardCreatorData);
    if (Transform* parent = _gemSpeechBubble->GetTransform().Parent())
        SetActive(&parent->GetSceneObject(), data.ShowDiamondsBackExplanation);
    _gemSpeechBubble->SetGemSpeechBubbleData(data.GemSpeechBubbleData);
    // The bubble clears its one-shot flag as it plays: the stored record follows, so that applying it again
    // does not replay the bubble.
    _data.GemSpeechBubbleData = _gemSpeechBubble->GemSpeechBubbleData();
    // Likewise the weapon cards as the creator laid them out.
    _data.WeaponPrizeCardCreatorData = _weaponPrizeCardCreator->WeaponPrizeCardCreatorData();
}

void ShootingRangeChallengeLosePrizesPopup::HideContinueWithAdsButton() {
    SetActive(_bottomContainer, false);
    SetActive(_noFreeContinueBottomContainer, true);
}

void ShootingRangeChallengeLosePrizesPopup::ShowContinueWithAdsButton() {
    SetActive(_bottomContainer, true);
    SetActive(_noFreeContinueBottomContainer, false);
}

void ShootingRangeChallengeLosePrizesPopup::SetupAdsButtonAvailable() {
    _continueAdsButton->SetInteractable(true);
    _continueAdsButton->SetOnClickHandlers({});
    _continueAdsButton->Clicked.Clear();
    SetActive(&_adsRemainingTimerLabel->GetSceneObject(), false);
    _continueAdsButton->Clicked.Subscribe(this, [this] {
        // One video a show: once the press is told, the button is spent and the record waits the full delay.
        _data.NotifyContinueAdsPressed();
        _continueAdsButton->SetInteractable(false);
        _data.HasAdsAvailable = false;
        _data.AdsAvailableTimer = _data.FreeContinueDelay;
    });
}

void ShootingRangeChallengeLosePrizesPopup::SetupAdsButtonUnavailable() {
    _continueAdsButton->SetInteractable(false);
    SetActive(&_adsRemainingTimerLabel->GetSceneObject(), true);
    _adsRemainingTimerLabel->SetText(Localization::Format(
        keyAvailableInTimer, ui::WidgetUtils::FormatTimeSpan(_data.AdsAvailableTimer, " ", false, true, true, false)));
}

void ShootingRangeChallengeGiveUpPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_giveUpButton", _giveUpButton);
    fields.Required("_continueButton", _continueButton);
}

void ShootingRangeChallengeGiveUpPopup::SetInfo(const Data& data) {
    _data = data;
    // Each button keeps one listener however often a record is applied. The press sound comes before the choice is
    // told; played here, it also stands for the one the menu music would add at the frame's end.
    const auto bind = [this](const Ref<Button>& button, void (Data::*notify)() const) {
        button->SetOnClickHandlers({});
        button->Clicked.Clear();
        button->Clicked.Subscribe(this, [this, notify] {
            if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
            (_data.*notify)();
        });
    };
    bind(_giveUpButton, &Data::NotifyCollectPrizesPressed);
    bind(_continueButton, &Data::NotifyContinuePlayingPressed);
}

void ShootingRangeChallengeCongratulationsPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_fireworksContainer", _fireworksContainer);
    fields.Required("_fireworksTemplate", _fireworksTemplate);
    fields.Method("DismissInstant", &ShootingRangeChallengeCongratulationsPopup::DismissInstant);
}

void ShootingRangeChallengeCongratulationsPopup::OnStart() {
    // The template is a stored resource outside any scene, so it has no place in the world to keep: its own
    // placement is read within the container it goes into.
    Instantiate(_fireworksTemplate, *_fireworksContainer);
}

void ShootingRangeChallengeCongratulationsPopup::OnEnable() {
    PopupView::OnEnable();
    SetCanDismiss(false);
}

// The showers over the popups.

namespace {

constexpr const char* MainPopupName = "ShootingRangeChallenge/ShootingRangeChallengeMainPopup";
constexpr const char* InfoPopupName = "ShootingRangeChallenge/ShootingRangeChallengeInfoPopup";
constexpr const char* LosePrizesPopupName = "ShootingRangeChallenge/ShootingRangeChallengeLosePrizesPopup";
constexpr const char* GiveUpPopupName = "ShootingRangeChallenge/ShootingRangeChallengeGiveUpPopup";
constexpr const char* CongratulationsPopupName = "ShootingRangeChallenge/ShootingRangeChallengeCongratulationsPopup";

/// Runs and removes the queued actions in order, each with the popup that has just been shown.
template <class Popup>
void RunQueue(std::deque<std::function<void(Popup&)>>& queue, Popup& popup) {
    while (!queue.empty()) {
        const auto action = std::move(queue.front());
        queue.pop_front();
        action(popup);
    }
}

/// One popup of the challenge that shows as soon as it is taken: it counts as showing from then until it closes, and
/// is forgotten at its closing.
template <class Popup>
class Shown : public Tracked {
public:
    Shown(ui::PopupFactory& popups, const char* name) : _popups(&popups), _name(name) {}

    bool IsShowing() const { return _popup != nullptr; }
    /// The popup from the factory's get-or-create by the resource's name: the factory keeps no getter per popup.
    Ref<Popup> Take() {
        if (!_popups) return {};
        _popup = _popups->Get<Popup>(_name);
        return _popup;
    }
    /// Hears the closing of the popup taken last, which then counts as shown no more.
    void HearDismissed(std::function<void()> onDismissed) {
        if (!_popup) return;
        _popup->Dismissed.Subscribe(this, [this, onDismissed](ui::WindowView&) {
            // A second take before the first popup closed leaves this handler on the first one too, and the later
            // of the two closings finds the popup already forgotten.
            if (_popup) _popup->Dismissed.UnsubscribeAll(this);
            _popup = nullptr;
            if (onDismissed) onDismissed();
        });
    }
    /// Nothing while none shows.
    void Dismiss() {
        if (_popup) _popup->Dismiss();
    }
    const Ref<Popup>& Current() const { return _popup; }

private:
    Ref<ui::PopupFactory> _popups;
    const char* _name;
    Ref<Popup> _popup;
};

/// Whether a window of the popup layer is up. The menus' popup layer has no window manager of its own: its windows are
/// the popup factory's children, and one that shows is an active window of the layer.
bool IsAnyPopupUp(const ui::PopupFactory& popups) {
    for (const Transform* child : popups.GetTransform().ChildPointers()) {
        const Ref<ui::PopupView> popup = child->GetSceneObject().GetComponent<ui::PopupView>();
        if (popup && popup->IsShowing()) return true;
    }
    return false;
}

/// Shows one of the main popup's three variants once the popup layer has no window up, checking at once and then
/// every frame on the host.
class MainPopupShower final : public IMainPopupShower, public Tracked {
public:
    MainPopupShower(ui::PopupFactory& popupFactory, Component& routineHost)
        : _popupFactory(&popupFactory), _routineHost(&routineHost) {}
    // Its waits run on the root's view, which outlives it when the menus' view runs anew: they end with it.
    ~MainPopupShower() override {
        for (RoutineHandle& routine : _routines) routine.Stop();
    }

    bool IsShowing() const override { return _mainPopup != nullptr; }
    void ShowAtFirstView(const ChallengePtr& c) override { Show(MainPopup::ButtonType::TapToContinue, c); }
    void ShowAtStartChallenge(const ChallengePtr& c) override { Show(MainPopup::ButtonType::StartChallenge, c); }
    void ShowAtContinueChallenge(const ChallengePtr& c) override { Show(MainPopup::ButtonType::ContinueChallenge, c); }
    void Dismiss() override {
        if (!IsShowing()) return;
        _mainPopup->Dismiss();
        _actionQueue.clear();
    }
    /// At once while it is shown, else at its next show.
    void ExecuteWhenShow(std::function<void(ShootingRangeChallengeMainPopup&)> action) {
        if (IsShowing()) return action(*_mainPopup);
        _actionQueue.push_back(std::move(action));
    }

private:
    void Show(MainPopup::ButtonType type, const ChallengePtr& challenge) {
        std::erase_if(_routines, [](const RoutineHandle& routine) { return !routine.IsRunning(); });
        _routines.push_back(_routineHost->StartRoutine(ShowWhenLayerIsClear(type, challenge)));
    }

    Routine ShowWhenLayerIsClear(MainPopup::ButtonType type, ChallengePtr challenge) {
        while (_popupFactory && IsAnyPopupUp(*_popupFactory)) co_await NextFrame();
        // The menus were left during the wait: no popup factory to show it from.
        if (!_popupFactory || IsShowing()) co_return;
        _mainPopup = _popupFactory->Get<ShootingRangeChallengeMainPopup>(MainPopupName);
        // The copy keeps what the last show and the start notifier put into the record.
        MainPopup::Data data = _mainPopup->MainPopup().MainPopupData();
        data.ShowedButtonType = type;
        data.ShowButtonInfo = type != MainPopup::ButtonType::TapToContinue;
        data.ShowButtonClose = true;
        data.ShowDiamondsBackMessages = challenge->CanReceiveCashBackGems;
        if (type == MainPopup::ButtonType::StartChallenge) {
            const DateTime now = App::DateTime().UtcNow();
            data.LastRoundNumber = challenge->RoundCount;
            data.HasFreeRun = challenge->HasFreeChallenge || challenge->FreeChallengeAt < now;
            data.StartChallengeCost = Gems(challenge->StartChallengeCost);
            data.AdsAvailableTimer = challenge->FreeChallengeAt - now;
            data.showStartWithAdButton = challenge->HasFreeAdContinueTestGroup();
        }
        // Relays left by a closing that never came are dropped first, so that one press is told once.
        RemoveRelays(data);
        data.ButtonInfoPressed.Subscribe(this, [this] { InfoPressed(); });
        data.ButtonClosePressed.Subscribe(this, [this] { ClosePressed(); });
        data.ButtonTapToContinuePressed.Subscribe(this, [this] { TapToContinuePressed(); });
        _mainPopup->MainPopup().SetMainPopupData(data);
        _mainPopup->Dismissed.UnsubscribeAll(this);
        _mainPopup->Dismissed.Subscribe(this, &MainPopupShower::OnDismissed);
        _mainPopup->Show();
        RunQueue(_actionQueue, *_mainPopup);
    }

    void RemoveRelays(MainPopup::Data& data) const {
        data.ButtonInfoPressed.UnsubscribeAll(this);
        data.ButtonClosePressed.UnsubscribeAll(this);
        data.ButtonTapToContinuePressed.UnsubscribeAll(this);
    }

    void OnDismissed(ui::WindowView& window) {
        // Only the shown popup's own closing is heard.
        auto* popup = static_cast<ShootingRangeChallengeMainPopup*>(&window);
        MainPopup::Data data = popup->MainPopup().MainPopupData();
        RemoveRelays(data);
        popup->MainPopup().SetMainPopupData(data);
        popup->Dismissed.UnsubscribeAll(this);
        _mainPopup = nullptr;
        Dismissed();
    }

    Ref<ui::PopupFactory> _popupFactory;
    Ref<Component> _routineHost;
    std::deque<std::function<void(ShootingRangeChallengeMainPopup&)>> _actionQueue;
    Ref<ShootingRangeChallengeMainPopup> _mainPopup;
    std::vector<RoutineHandle> _routines;
};

/// Shows the rules once the popup layer has no window up, as the main popup's shower does. It is handed the client
/// flow with the rest of its root's spine and keeps nothing of it: the rules show only the ladder's length, from the
/// state they are shown with.
class InfoPopupShower final : public IInfoPopupShower, public Tracked {
public:
    InfoPopupShower(ui::PopupFactory& popupFactory, [[maybe_unused]] ClientFlow& clientFlow, Component& routineHost)
        : _popupFactory(&popupFactory), _routineHost(&routineHost) {}
    // As for the main popup: its waits end with it.
    ~InfoPopupShower() override {
        for (RoutineHandle& routine : _routines) routine.Stop();
    }

    bool IsShowing() const override { return _infoPopup != nullptr; }
    void ShowDefault(const ChallengePtr& challenge) override { Show(challenge, false); }
    void ShowAtFirstView(const ChallengePtr& challenge) override { Show(challenge, true); }
    void Dismiss() override {
        if (IsShowing()) _infoPopup->Dismiss();
    }
    /// At once while it is shown, else at its next show.
    void ExecuteWhenShow(std::function<void(ShootingRangeChallengeInfoPopup&)> action) {
        if (IsShowing()) return action(*_infoPopup);
        _actionQueue.push_back(std::move(action));
    }

private:
    void Show(const ChallengePtr& challenge, bool showStartChallengeButton) {
        std::erase_if(_routines, [](const RoutineHandle& routine) { return !routine.IsRunning(); });
        _routines.push_back(_routineHost->StartRoutine(ShowWhenLayerIsClear(challenge, showStartChallengeButton)));
    }

    Routine ShowWhenLayerIsClear(ChallengePtr challenge, bool showStartChallengeButton) {
        while (_popupFactory && IsAnyPopupUp(*_popupFactory)) co_await NextFrame();
        // The menus were left during the wait: no popup factory to show it from.
        if (!_popupFactory) co_return;
        ShowPopup(*challenge, showStartChallengeButton);
    }

    void ShowPopup(const ShootingRangeChallenge& challenge, bool showStartChallengeButton) {
        if (IsShowing()) return;
        _infoPopup = _popupFactory->Get<ShootingRangeChallengeInfoPopup>(InfoPopupName);
        // The copy keeps what the last show and the start notifier put into the record.
        InfoPopup::Data data = _infoPopup->InfoPopup().InfoPopupData();
        data.ShowStartChallengeButton = showStartChallengeButton;
        data.ShowCloseButton = true;
        data.Rounds = challenge.RoundCount;
        data.CloseButtonPressed.Subscribe(this, [this](InfoPopup&) { ClosePressed(); });
        data.StartChallengeButtonPressed.Subscribe(this,
                                                   [this](InfoPopup&, bool useAds) { StartChallengePressed(useAds); });
        _infoPopup->InfoPopup().SetInfoPopupData(data);
        _infoPopup->Dismissed.Subscribe(this, &InfoPopupShower::OnDismissed);
        _infoPopup->PracticePressed.Subscribe(this, [this] { PracticePressed(); });
        _infoPopup->Show();
        RunQueue(_actionQueue, *_infoPopup);
    }

    void RemoveRelays(InfoPopup::Data& data) const {
        data.CloseButtonPressed.UnsubscribeAll(this);
        data.StartChallengeButtonPressed.UnsubscribeAll(this);
    }

    void OnDismissed(ui::WindowView& window) {
        // Only the shown popup's own closing is heard.
        auto* popup = static_cast<ShootingRangeChallengeInfoPopup*>(&window);
        InfoPopup::Data data = popup->InfoPopup().InfoPopupData();
        RemoveRelays(data);
        popup->InfoPopup().SetInfoPopupData(data);
        popup->Dismissed.UnsubscribeAll(this);
        popup->PracticePressed.UnsubscribeAll(this);
        _infoPopup = nullptr;
        Dismissed();
    }

    Ref<ui::PopupFactory> _popupFactory;
    Ref<Component> _routineHost;
    std::deque<std::function<void(ShootingRangeChallengeInfoPopup&)>> _actionQueue;
    Ref<ShootingRangeChallengeInfoPopup> _infoPopup;
    std::vector<RoutineHandle> _routines;
};

/// The challenge level's download on whichever of the two popups shows next, and on both while they are shown.
class BundleDownloadShower final : public IBundleDownloadShower {
public:
    BundleDownloadShower(MainPopupShower& mainPopupShower, InfoPopupShower& infoPopupShower)
        : _mainPopupShower(mainPopupShower), _infoPopupShower(infoPopupShower) {}

    void Show(const std::shared_ptr<bundles::IBundleDownloader>& bundleDownloader) override {
        _bundleDownloader = bundleDownloader;
        _mainPopupShower.ExecuteWhenShow([bundleDownloader](ShootingRangeChallengeMainPopup& window) {
            MainPopup::Data data = window.MainPopup().MainPopupData();
            data.BundleDownloader = bundleDownloader;
            window.MainPopup().SetMainPopupData(data);
        });
        _infoPopupShower.ExecuteWhenShow([bundleDownloader](ShootingRangeChallengeInfoPopup& window) {
            InfoPopup::Data data = window.InfoPopup().InfoPopupData();
            data.BundleDownloader = bundleDownloader;
            window.InfoPopup().SetInfoPopupData(data);
        });
    }

private:
    MainPopupShower& _mainPopupShower;
    InfoPopupShower& _infoPopupShower;
    std::shared_ptr<bundles::IBundleDownloader> _bundleDownloader;
};

/// The challenge level's content with the rifle it will be played with.
class BundleDownloadCreator final : public IBundleDownloadCreator {
public:
    explicit BundleDownloadCreator(Ref<campaign::LevelData> challengeLevelData)
        : _challengeLevelData(std::move(challengeLevelData)) {}

    std::shared_ptr<bundles::IBundleDownloader> Create() override {
        bundles::BundleSet bundles;
        // Content without the challenge's level (an old bundle set) still fetches the rifle's content.
        if (_challengeLevelData) {
            App::SetSelectedLevel(_challengeLevelData);
            bundles = _challengeLevelData->GetBundles();
        }
        // A player with no rifle chosen yet has no rifle content to add.
        if (const Ref<weapons::WeaponData> weapon = App::MissionWeapon()) {
            const bundles::BundleSet& weaponBundles = App::Bundles().GetWeaponBundles(*weapon);
            bundles.insert(bundles.end(), weaponBundles.begin(), weaponBundles.end());
        }
        auto downloader = std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), std::move(bundles));
        if (!downloader->IsCached()) downloader->Cache();
        return downloader;
    }

private:
    Ref<campaign::LevelData> _challengeLevelData;
};

/// The lose-prizes popup over the top bar, with the confirmation of a loss.
class LosePrizesPopupShower final : public ILosePrizesPopupShower, public Tracked {
public:
    static constexpr const char* gemsAmountFormat = "{0} + {1}";
    static constexpr const char* keyAreYouSureTitle = "ModUnequipConfirmTitle";
    static constexpr const char* keyAreYouSureContentWithCashBack =
        "ShootingRangeChallengeLosePrizesWithDiamondsContent";
    static constexpr const char* keyAreYouSureContentWithoutCashBack =
        "ShootingRangeChallengeLosePrizesNoDiamondsContent";

    /// The confirmation popup is made by the popup factory the first time the player asks to give the prizes up.
    LosePrizesPopupShower(ui::LazyViewReference<home::TopBarView> topBarView,
                          ui::LazyViewReference<menus::ConfirmPopup> confirmPopup, ui::PopupFactory& popupFactory,
                          bool hideTopBarAtEnd)
        : _hideTopBarAtEnd(hideTopBarAtEnd),
          _topBarView(std::move(topBarView)),
          _confirmPopup(std::move(confirmPopup)),
          _popupFactory(&popupFactory) {}

    bool IsShowing() const override { return _losePrizesPopup != nullptr; }
    void Show(const ChallengePtr& challenge) override {
        // With the popup factory gone (the scene is being left) there is nothing to show.
        if (IsShowing() || !_popupFactory) return;
        const AccumulatedPrizes& prizes = challenge->AccumulatedPrizes;
        _cashBackGems = App::UiHardCurrencyMultiplier().GetDisplayValue(prizes.CashBackGems);
        // The factory keeps no getter per popup: its get-or-create by the resource's name gives the popup.
        _losePrizesPopup = _popupFactory->Get<ShootingRangeChallengeLosePrizesPopup>(LosePrizesPopupName);
        ShootingRangeChallengeLosePrizesPopup::Data data = _losePrizesPopup->LosePrizesPopupData();
        // The ladder's last round, rather than a fixed 100: the ladder is the server's, and any other length would
        // be named wrongly. Without a ladder the round named before stands.
        if (challenge->RoundCount > 0) data.LastRoundNumber = challenge->RoundCount;
        const std::vector<WeaponPrize> newWeapons = prizes.NewWeaponPrizes();
        data.NumberOfAccumulatedWeapons = static_cast<int>(newWeapons.size());
        data.ShowDiamondsBackExplanation = challenge->CanReceiveCashBackGems;
        data.ContinueGemCost = Gems(challenge->ContinueCost);
        data.ContinueCount = challenge->ContinueCount;
        data.ShowFreeContinue = challenge->HasFreeAdContinueTestGroup();
        const DateTime now = App::DateTime().UtcNow();
        data.HasAdsAvailable = challenge->FreeContinueAt < now;
        const TimeSpan untilFree = challenge->FreeContinueAt - now;
        data.AdsAvailableTimer = untilFree < TimeSpan() ? TimeSpan() - untilFree : untilFree;
        data.FreeContinueDelay = TimeSpan::FromHours(challenge->WaitTimeToFreeContinueInHours);
        data.GoldPrizeCardData.Amount = core::FormattedString(static_cast<std::int64_t>(
            static_cast<float>(prizes.Gold) * App::IapSoftCurrencyMultiplier().GetMultiplier()));
        const std::string gems = Gems(prizes.Gems);
        const std::string cashBack = Gems(prizes.CashBackGems);
        data.GemsPrizeCardData.Amount =
            challenge->CanReceiveCashBackGems ? Format(gemsAmountFormat, gems, cashBack) : gems;
        data.PvpTokenPrizeCardData.Amount = Format(App::GetCurrentCulture(), "{0:N0}", prizes.PvpTokens);
        data.GemSpeechBubbleData.CashBackGems = cashBack;
        data.GemSpeechBubbleData.AccumulatedGems = gems;
        data.WeaponPrizeCardCreatorData.WeaponPrizeCardDatas.clear();
        for (const WeaponPrize& prize : newWeapons) {
            ShootingRangeChallengeWeaponPrizeCard::Data card;
            auto* weapon =
                dynamic_cast<weapons::WeaponData*>(App::User().Inventory().FindUniqueId(prize.WeaponId).Get());
            if (weapon) {
                card.Name = weapon->Title();
                card.Information = Localization::Format("WeaponTier", weapon->Tier());
                card.WeaponData = weapon;
            }
            data.WeaponPrizeCardCreatorData.WeaponPrizeCardDatas.push_back(std::move(card));
        }
        // The popup is reused: handlers and a closing subscription left by a closing that never came are dropped
        // first, so that one press reports one choice.
        RemoveHandlers(data);
        data.ContinuePressed.Subscribe(this, [this] { ContinuePressed(); });
        data.ContinueAdsPressed.Subscribe(this, [this] { ContinueAdsPressed(); });
        data.LosePrizesPressed.Subscribe(this, [this] { Confirm(); });
        _losePrizesPopup->Dismissed.UnsubscribeAll(this);
        _losePrizesPopup->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnDismissed(); });
        _losePrizesPopup->SetLosePrizesPopupData(data);
        // As the range's other popups do, it shows once the popup layer is clear: in the menus the server's word that
        // a run waits for this choice can come while the main popup is still up.
        _losePrizesPopup->ShowAfterStackClear();
        SetTopBarShown(true);
    }
    // Also asked while none shows: then only the top bar follows.
    void Dismiss() override {
        if (_losePrizesPopup) _losePrizesPopup->Dismiss();
        SetTopBarShown(!_hideTopBarAtEnd);
    }

private:
    void Confirm() {
        const Ref<menus::ConfirmPopup> confirm = _confirmPopup.Value();
        // Popups without a confirmation window cannot ask, and giving the prizes up is never done unasked.
        if (!confirm || confirm->GetSceneObject().ActiveSelf()) return;
        const std::string content = _cashBackGems > 0 ? Localization::Format(keyAreYouSureContentWithCashBack,
                                                                             core::FormattedString(_cashBackGems))
                                                      : Localization::Get(keyAreYouSureContentWithoutCashBack);
        confirm->Show(Localization::Get(keyAreYouSureTitle), content, Guard(this, [this](bool confirmed) {
                          if (confirmed) LosePrizesPressed();
                      }));
    }
    void RemoveHandlers(ShootingRangeChallengeLosePrizesPopup::Data& data) const {
        data.ContinuePressed.UnsubscribeAll(this);
        data.ContinueAdsPressed.UnsubscribeAll(this);
        data.LosePrizesPressed.UnsubscribeAll(this);
    }
    void OnDismissed() {
        // A closing heard after the shower has let the popup go has nothing left to undo.
        if (!_losePrizesPopup) return;
        ShootingRangeChallengeLosePrizesPopup::Data data = _losePrizesPopup->LosePrizesPopupData();
        RemoveHandlers(data);
        _losePrizesPopup->Dismissed.UnsubscribeAll(this);
        _losePrizesPopup->SetLosePrizesPopupData(data);
        _losePrizesPopup = nullptr;
        Dismissed();
    }
    void SetTopBarShown(bool shown) const {
        const Ref<home::TopBarView> topBar = _topBarView.Value();
        // A scene without a window factory has no top bar to show or hide.
        if (!topBar) return;
        shown ? topBar->Show() : topBar->Dismiss();
    }

    bool _hideTopBarAtEnd;
    ui::LazyViewReference<home::TopBarView> _topBarView;
    ui::LazyViewReference<menus::ConfirmPopup> _confirmPopup;
    Ref<ui::PopupFactory> _popupFactory;
    std::int64_t _cashBackGems = 0;
    Ref<ShootingRangeChallengeLosePrizesPopup> _losePrizesPopup;
};

class GiveUpPopupShower final : public IGiveUpPopupShower, public Tracked {
public:
    explicit GiveUpPopupShower(ui::PopupFactory& popups) : _shown(popups, GiveUpPopupName) {}

    bool IsShowing() const override { return _shown.IsShowing(); }
    void Show(const ChallengePtr& challenge) override {
        if (IsShowing()) return;
        const Ref<ShootingRangeChallengeGiveUpPopup> popup = _shown.Take();
        // With the level's popup factory gone (the scene is being left) there is no popup to show.
        if (!popup) return;
        _giveUpPopup = popup;
        ShootingRangeChallengeGiveUpPopup::Data data = popup->GiveUpPopupData();
        // The popup is reused between shows: handlers left by a closing that never came are dropped first, so that
        // one press reports one choice.
        RemoveHandlers(data);
        data.CollectPrizesPressed.Subscribe(this, [this] { CollectPrizesPressed(); });
        data.ContinuePlayingPressed.Subscribe(this, [this] { ContinuePlayingPressed(); });
        _shown.HearDismissed(Guard(this, [this] { OnPopupClosed(); }));
        popup->SetGiveUpPopupData(data);
        popup->Show();
    }
    void Dismiss() override { _shown.Dismiss(); }

private:
    void RemoveHandlers(ShootingRangeChallengeGiveUpPopup::Data& data) const {
        data.CollectPrizesPressed.UnsubscribeAll(this);
        data.ContinuePlayingPressed.UnsubscribeAll(this);
    }
    void OnPopupClosed() {
        if (const Ref<ShootingRangeChallengeGiveUpPopup> popup = std::exchange(_giveUpPopup, nullptr)) {
            ShootingRangeChallengeGiveUpPopup::Data data = popup->GiveUpPopupData();
            RemoveHandlers(data);
            popup->SetGiveUpPopupData(data);
        }
        Dismissed();
    }

    Shown<ShootingRangeChallengeGiveUpPopup> _shown;
    Ref<ShootingRangeChallengeGiveUpPopup> _giveUpPopup;
};

class WonChallengePopupShower final : public IWonChallengePopupShower, public Tracked {
public:
    explicit WonChallengePopupShower(ui::PopupFactory& popups) : _shown(popups, CongratulationsPopupName) {}

    bool IsShowing() const override { return _shown.IsShowing(); }
    void Show() override {
        if (IsShowing()) return;
        const auto popup = _shown.Take();
        // With the popup factory gone (the scene is being left) there is no popup to show.
        if (!popup) return;
        popup->Show();
        _shown.HearDismissed(Guard(this, [this] { Dismissed(); }));
    }

private:
    Shown<ShootingRangeChallengeCongratulationsPopup> _shown;
};

/// The prizes one at a time, in the game's collect-rewards popup, over the top bar; then, three seconds later, the
/// diamonds that the continues gave back.
class RewardsPopupShower final : public IRewardsPopupShower, public Tracked {
public:
    static constexpr float timeToHideTopBar = 3.0F;
    static constexpr const char* titleKey = "MissionTypeShootingRangeChallenge";
    static constexpr const char* titleCashBackKey = "ShootingRangeChallengeGemsFromContinues";

    /// The collect-rewards sequencer is not handed over: each popup factory has its own, which `Sequence` takes from
    /// the factory given here.
    RewardsPopupShower(Component& routineHost, ui::LazyViewReference<home::TopBarView> topBarView,
                       ui::PopupFactory& popups, bool hideTopBarAtEnd)
        : _hideTopBarAtEnd(hideTopBarAtEnd),
          _topBarView(std::move(topBarView)),
          _routineHost(&routineHost),
          _popups(&popups) {}
    // The presentation runs on the view, which outlives this shower when the menus' view runs anew: it ends with it.
    ~RewardsPopupShower() override { _presentation.Stop(); }

    static bool HasRewardToReceive(const Reward& reward) {
        return reward.Gold > 0 || reward.Gems > 0 || reward.PvpTokens > 0 || !reward.WeaponIds.empty() ||
               !reward.SkinIds.empty();
    }

    bool IsShowing() const override { return _showing; }
    void NotifyDismissed() { Dismissed(); }
    void Show(const Reward& reward) override {
        if (!HasRewardToReceive(reward)) return NotifyDismissed();
        // With the popup factory or the host gone the scene is being left: there is nothing to present on, and no
        // flow left to hear the end.
        if (_showing || !_popups || !_routineHost) return;
        _showing = true;
        _reward = reward;
        _presentation = _routineHost->StartRoutine(Present());
    }

private:
    Routine Present() {
        const Ref<ui::PopupFactory> popups = _popups;
        ShowTopBar();
        co_await Sequence([&](economy::CollectRewardsPopupPlayer& player) {
            player.CollectRewards(Localization::Get(titleKey), _reward.WeaponIds, _reward.Gold, _reward.Gems,
                                  _reward.PvpTokens);
        });
        // The factory may have gone with the scene during the first sequence; the second then has nowhere to play.
        if (_reward.CashBackGems != 0 && popups) {
            co_await Seconds(timeToHideTopBar);
            ShowTopBar();
            co_await Sequence([&](economy::CollectRewardsPopupPlayer& player) {
                player.CollectRewards(Localization::Get(titleCashBackKey), {}, 0, _reward.CashBackGems, 0);
            });
        }
        _showing = false;
        if (_hideTopBarAtEnd) {
            co_await Seconds(timeToHideTopBar);
            co_await NextFrame();
            if (const Ref<home::TopBarView> topBar = _topBarView.Value()) topBar->Dismiss();
        }
        NotifyDismissed();
    }

    /// Runs one presentation of the collect-rewards popup to its end.
    template <class Start>
    Routine Sequence(Start start) {
        if (!_popups) co_return;
        economy::CollectRewardsPopupPlayer& player = economy::CollectRewardsPopupPlayer::Of(*_popups);
        bool done = false;
        // A sequence cut short (its routine stopped with the scene) may have left its listener behind.
        player.OnDoneDisplayingRewards.UnsubscribeAll(this);
        player.OnDoneDisplayingRewards.Subscribe(this, [&done] { done = true; });
        start(player);
        while (!done && _popups) co_await NextFrame();
        if (_popups) economy::CollectRewardsPopupPlayer::Of(*_popups).OnDoneDisplayingRewards.UnsubscribeAll(this);
    }

    void ShowTopBar() const {
        if (const Ref<home::TopBarView> topBar = _topBarView.Value()) topBar->Show();
        // The currencies count the prizes in.
        home::TopBarView::SetLocked(false);
    }

    bool _hideTopBarAtEnd;
    ui::LazyViewReference<home::TopBarView> _topBarView;
    Ref<Component> _routineHost;
    /// Where the collect-rewards sequencer is taken from.
    Ref<ui::PopupFactory> _popups;
    bool _showing = false;
    Reward _reward;
    RoutineHandle _presentation;
};

/// Runs `closed` once, when the dialog has gone, whatever closed it.
void WhenDialogCloses(menus::DialogPopup& dialog, const Tracked& owner, std::function<void()> closed) {
    // The dialog is the scene's one preloaded instance: an owner that puts it up again before it heard the last
    // closing keeps a single watch on it, so that each closing is told once.
    dialog.Dismissed.UnsubscribeAll(&owner);
    dialog.Dismissed.Subscribe(&owner, [&owner, closed = std::move(closed)](ui::WindowView& window) {
        if (!dynamic_cast<menus::DialogPopup*>(&window)) return;
        window.Dismissed.UnsubscribeAll(&owner);
        closed();
    });
}

/// The connection error on the scene's preloaded dialog, with the texts of its variant, once the dialog is free. The
/// range makes only the two variants below; this general one, with the general texts, is left for a caller that has no
/// words of its own.
class NoServerConnectionPopupShower : public INoServerConnectionPopupShower, public Tracked {
public:
    NoServerConnectionPopupShower(ui::PopupFactory& popupFactory, Component& routineHost)
        : NoServerConnectionPopupShower(popupFactory, routineHost, "ErrorConnectionTitle", "ErrorConnectionText") {}
    // The wait runs on the root's view, which outlives this shower when the menus' view runs anew: it ends with it.
    ~NoServerConnectionPopupShower() override { _waitForDialog.Stop(); }

    // Showing from `Show` until the alert's own message has gone, rather than while the dialog is active: another
    // message on the dialog would otherwise make the flows drop the alert, and in the level the way back to the menus
    // with it, where the alert is meant to wait for that message to close.
    bool IsShowing() const override { return _showing; }
    void Show() override {
        // With the popup factory or the host gone (the scene is being left) there is nothing to show the alert on.
        if (_showing || !_popupFactory || !_routineHost) return;
        _showing = true;
        _waitForDialog = _routineHost->StartRoutine(ShowWhenDialogIsFree());
    }

protected:
    NoServerConnectionPopupShower(ui::PopupFactory& popupFactory, Component& routineHost, const char* titleKey,
                                  const char* contentKey)
        : _popupFactory(&popupFactory), _routineHost(&routineHost), _titleKey(titleKey), _contentKey(contentKey) {}

private:
    Routine ShowWhenDialogIsFree() {
        while (_popupFactory && _popupFactory->GetPreloaded<menus::DialogPopup>()->GetSceneObject().ActiveSelf())
            co_await NextFrame();
        // The scene was left during the wait.
        if (!_popupFactory) co_return;
        const Ref<menus::DialogPopup> dialog = _popupFactory->GetPreloaded<menus::DialogPopup>();
        dialog->SetInfo(Localization::Get(_titleKey), Localization::Get(_contentKey));
        // However the dialog goes (its button, the back key), its closing ends the alert.
        WhenDialogCloses(*dialog, *this, [this] {
            _showing = false;
            Dismissed();
        });
        dialog->Show();
    }

    Ref<ui::PopupFactory> _popupFactory;
    Ref<Component> _routineHost;
    const char* _titleKey;
    const char* _contentKey;
    bool _showing = false;
    RoutineHandle _waitForDialog;
};

/// In the level: the range's own words, and its closing leads back to the menus.
class NoServerConnectionPopupShowerOnGameplay final : public NoServerConnectionPopupShower {
public:
    NoServerConnectionPopupShowerOnGameplay(ui::PopupFactory& popupFactory, Component& routineHost)
        : NoServerConnectionPopupShower(popupFactory, routineHost, "ErrorConnectionTitle",
                                        "ShootingRangeChallengeNoServerConnectionOnGameplay") {}
};

/// In the menus: the maintenance texts.
class NoServerConnectionByMaintenancePopupShower final : public NoServerConnectionPopupShower {
public:
    NoServerConnectionByMaintenancePopupShower(ui::PopupFactory& popupFactory, Component& routineHost)
        : NoServerConnectionPopupShower(popupFactory, routineHost, "ErrorMaintenanceTitle", "ErrorMaintenanceContent") {
    }
};

/// The store's shortfall offer for the price that was refused. It shows from `Show` until the store's popup closes,
/// whether a pack was bought or not, or until the store says it has no offer to show: a burst of refusals while the
/// store still fetches its offers so opens one popup.
class NotEnoughCurrencyPopupShower final : public INotEnoughCurrencyPopupShower, public Tracked {
public:
    explicit NotEnoughCurrencyPopupShower(ui::PopupFactory& popupFactory) : _popupFactory(&popupFactory) {}
    ~NotEnoughCurrencyPopupShower() override { Unsubscribe(); }

    bool IsShowing() const override { return _showing; }
    void Show(bool isContinue, std::int64_t amountNeeded) override {
        // As for the alerts: no popup factory, no store popup to hear.
        if (_showing || !_popupFactory) return;
        _showing = true;
        // The instance that the store shows next: the first of its kind that is not showing.
        _buyNotEnoughCurrencyPopup = _popupFactory->Get<store::NotEnoughCurrencyPopup>();
        _buyNotEnoughCurrencyPopup->Dismissed.Subscribe(this, [this](ui::WindowView& window) {
            if (dynamic_cast<store::NotEnoughCurrencyPopup*>(&window)) End();
        });
        // Where no scene answers the store (no shortfall offers there), nothing shows and the request ends at once.
        const bool answered = App::Store().NotEnoughCurrency.HasSubscribers();
        const std::function<void()> ended = Guard(this, [this] { End(); });
        App::Store().ShowNotEnoughCurrency(
            {store::Currency::Hard, amountNeeded,
             isContinue ? "ShootingRangeChallengePayToContinue" : "ShootingRangeChallengePayToStart", ended});
        if (!answered) End();
    }

private:
    void End() {
        if (!std::exchange(_showing, false)) return;
        Unsubscribe();
        Dismissed();
    }

    // Also from the destructor, when no popup may have been taken yet.
    void Unsubscribe() {
        if (_buyNotEnoughCurrencyPopup) _buyNotEnoughCurrencyPopup->Dismissed.UnsubscribeAll(this);
        _buyNotEnoughCurrencyPopup = nullptr;
    }

    Ref<ui::PopupFactory> _popupFactory;
    Ref<store::NotEnoughCurrencyPopup> _buyNotEnoughCurrencyPopup;
    bool _showing = false;
};

}  // namespace

struct ChallengePopups::Parts {
    Parts(Component& host, ui::PopupFactory& popups, bool onGameplay)
        : host(host), popups(popups), onGameplay(onGameplay) {}

    Component& host;
    ui::PopupFactory& popups;
    bool onGameplay;
    std::unique_ptr<MainPopupShower> main;
    std::unique_ptr<InfoPopupShower> info;
    std::unique_ptr<BundleDownloadShower> download;
    std::unique_ptr<LosePrizesPopupShower> lose;
    std::unique_ptr<GiveUpPopupShower> giveUp;
    std::unique_ptr<RewardsPopupShower> rewards;
    std::unique_ptr<WonChallengePopupShower> won;
    std::unique_ptr<NoServerConnectionPopupShower> noServer;
    std::unique_ptr<NotEnoughCurrencyPopupShower> notEnough;
};

ChallengePopups::ChallengePopups(Component& host, ui::PopupFactory& popups, bool onGameplay)
    : _parts(std::make_unique<Parts>(host, popups, onGameplay)) {}
// The showers go in the reverse of their making: the download shower before the two it shows on.
ChallengePopups::~ChallengePopups() {
    Parts& p = *_parts;
    p.notEnough.reset();
    p.noServer.reset();
    p.won.reset();
    p.rewards.reset();
    p.giveUp.reset();
    p.lose.reset();
    p.download.reset();
    p.info.reset();
    p.main.reset();
}
IMainPopupShower& ChallengePopups::CreateMainPopupShower() {
    _parts->main = std::make_unique<MainPopupShower>(_parts->popups, _parts->host);
    return *_parts->main;
}
IInfoPopupShower& ChallengePopups::CreateInfoPopupShower(ClientFlow& clientFlow) {
    _parts->info = std::make_unique<InfoPopupShower>(_parts->popups, clientFlow, _parts->host);
    return *_parts->info;
}
IBundleDownloadShower& ChallengePopups::CreateBundleDownloadShower() {
    _parts->download = std::make_unique<BundleDownloadShower>(*_parts->main, *_parts->info);
    return *_parts->download;
}
ILosePrizesPopupShower& ChallengePopups::CreateLosePrizesPopupShower() {
    _parts->lose = std::make_unique<LosePrizesPopupShower>(
        TopBarReference(), _parts->popups.GetLazy<menus::ConfirmPopup>(), _parts->popups, _parts->onGameplay);
    return *_parts->lose;
}
IGiveUpPopupShower& ChallengePopups::CreateGiveUpPopupShower() {
    _parts->giveUp = std::make_unique<GiveUpPopupShower>(_parts->popups);
    return *_parts->giveUp;
}
IRewardsPopupShower& ChallengePopups::CreateRewardsPopupShower() {
    _parts->rewards =
        std::make_unique<RewardsPopupShower>(_parts->host, TopBarReference(), _parts->popups, _parts->onGameplay);
    return *_parts->rewards;
}
IWonChallengePopupShower& ChallengePopups::CreateWonChallengePopupShower() {
    _parts->won = std::make_unique<WonChallengePopupShower>(_parts->popups);
    return *_parts->won;
}
INoServerConnectionPopupShower& ChallengePopups::CreateNoServerConnectionPopupShower() {
    if (_parts->onGameplay) {
        _parts->noServer = std::make_unique<NoServerConnectionPopupShowerOnGameplay>(_parts->popups, _parts->host);
    } else {
        _parts->noServer = std::make_unique<NoServerConnectionByMaintenancePopupShower>(_parts->popups, _parts->host);
    }
    return *_parts->noServer;
}
INotEnoughCurrencyPopupShower& ChallengePopups::CreateNotEnoughCurrencyPopupShower() {
    _parts->notEnough = std::make_unique<NotEnoughCurrencyPopupShower>(_parts->popups);
    return *_parts->notEnough;
}

PopupStartChallengeNotifier::PopupStartChallengeNotifier(ui::PopupFactory& popupFactory)
    : _popupFactory(&popupFactory) {
    for (const Transform* child : popupFactory.GetTransform().ChildPointers()) {
        if (const Ref<ui::PopupView> popup = child->GetSceneObject().GetComponent<ui::PopupView>()) AddRelays(*popup);
    }
    popupFactory.PopupCreated.Subscribe(this, [this](ui::PopupView& popup) { AddRelays(popup); });
}

PopupStartChallengeNotifier::~PopupStartChallengeNotifier() {
    if (!_popupFactory) return;
    _popupFactory->PopupCreated.UnsubscribeAll(this);
    for (const auto& window : _mainPopups) {
        if (!window) continue;
        MainPopup::Data data = window->MainPopup().MainPopupData();
        data.ButtonStartChallengePressed.UnsubscribeAll(this);
        data.ButtonContinueChallengePressed.UnsubscribeAll(this);
        window->MainPopup().SetMainPopupData(data);
    }
    for (const auto& window : _infoPopups) {
        if (!window) continue;
        InfoPopup::Data data = window->InfoPopup().InfoPopupData();
        data.StartChallengeButtonPressed.UnsubscribeAll(this);
        window->InfoPopup().SetInfoPopupData(data);
    }
}

void PopupStartChallengeNotifier::AddRelays(ui::PopupView& popup) {
    if (auto* window = dynamic_cast<ShootingRangeChallengeMainPopup*>(&popup)) {
        MainPopup::Data data = window->MainPopup().MainPopupData();
        data.ButtonStartChallengePressed.UnsubscribeAll(this);
        data.ButtonContinueChallengePressed.UnsubscribeAll(this);
        data.ButtonStartChallengePressed.Subscribe(
            this, [this](MainPopup&, bool useAds) { NotifyStartChallengePressed(useAds); });
        // The continue of an interrupted run never asks for a video.
        data.ButtonContinueChallengePressed.Subscribe(this, [this] { NotifyStartChallengePressed(false); });
        window->MainPopup().SetMainPopupData(data);
        _mainPopups.emplace_back(window);
    } else if (auto* info = dynamic_cast<ShootingRangeChallengeInfoPopup*>(&popup)) {
        InfoPopup::Data data = info->InfoPopup().InfoPopupData();
        data.StartChallengeButtonPressed.UnsubscribeAll(this);
        data.StartChallengeButtonPressed.Subscribe(
            this, [this](InfoPopup&, bool useAds) { NotifyStartChallengePressed(useAds); });
        info->InfoPopup().SetInfoPopupData(data);
        _infoPopups.emplace_back(info);
    }
}

// The menus' root.

namespace {

/// "Feeling lucky?": a second after it is asked for, once no popup is up.
class FeelingLuckPopupShower final : public IFeelingLuckPopupShower, public Tracked {
public:
    static constexpr const char* keyPopupTitle = "ShootingRangeChallengeFeelingLucky";
    static constexpr const char* keyPopupContent = "ShootingRangeChallengeHasNewGameHouseInCity";

    FeelingLuckPopupShower(ui::PopupFactory& popupFactory, Component& routineHost)
        : _popupFactory(&popupFactory), _routineHost(&routineHost) {}
    // Its waits run on the menus view, which outlives it when the view runs anew: they end with it.
    ~FeelingLuckPopupShower() override {
        for (RoutineHandle& routine : _routines) routine.Stop();
    }

    void Show() override {
        std::erase_if(_routines, [](const RoutineHandle& routine) { return !routine.IsRunning(); });
        _routines.push_back(_routineHost->StartRoutine(ShowWhenFree()));
    }

private:
    Routine ShowWhenFree() {
        co_await Seconds(1);
        while (_popupFactory && IsAnyPopupUp(*_popupFactory)) co_await NextFrame();
        // The menus were left during the wait: no popups to show it on.
        if (!_popupFactory) co_return;
        const Ref<menus::DialogPopup> dialog = _popupFactory->GetPreloaded<menus::DialogPopup>();
        dialog->SetInfo(Localization::Get(keyPopupTitle), Localization::Get(keyPopupContent));
        dialog->Show();
        // Closed by its button or by the back key, the presentation goes on to the pin.
        WhenDialogCloses(*dialog, *this, [this] { Dismissed(); });
    }
    Ref<ui::PopupFactory> _popupFactory;
    Ref<Component> _routineHost;
    std::vector<RoutineHandle> _routines;
};

/// The menus' switch to the missions screen, where the map shows the pin.
class ScreenChangeNotifier final : public IScreenChangeNotifier, public Tracked {
public:
    ScreenChangeNotifier() : _menuControl(menus::MenusUiControl::Find()) {
        // Menus opened without their shell (a screen shown on its own) have no screen changes to tell.
        if (_menuControl) {
            _menuControl->ScreenChanged.Subscribe(this, [this](menus::MenusScreen screen) {
                if (screen == menus::MenusScreen::Missions) EnterIntoFirstPlayPresentationScreen();
            });
        }
    }

private:
    Ref<menus::MenusUiControl> _menuControl;
};

Ref<campaign::LevelData> DetachedLevel(std::string_view uniqueId) {
    for (const auto& region : App::User().Regions()) {
        for (const auto& level : region->DetachedLevelsData()) {
            if (level->UniqueId() == uniqueId) return level;
        }
    }
    return {};
}

/// The challenge's level, found among the regions' detached levels by its id, as the practice range is. It is the
/// first city's own record, written inside the city's data: the region list selects that very instance when the level
/// is played, and the map's mission is restored by comparing with it, so a level asset of its own for the view to
/// name would be another object that neither would ever match.
Ref<campaign::LevelData> ChallengeLevel() {
    return DetachedLevel("ShootingRangeChallenge");
}

}  // namespace

/// The menus' collaborators, made in the order they are declared. Each is held by its class, the showers of the popups
/// in the container that makes them; the flows are given them by their interfaces.
struct ShootingRangeChallengeMenusUiView::Interfaces {
    Interfaces(ShootingRangeChallengeMenusUiView& view, ui::PopupFactory& popupFactory, ClientFlow& clientFlow)
        : popups(view, popupFactory, false),
          rewardsPopupShower(popups.CreateRewardsPopupShower()),
          wonChallengePopupShower(popups.CreateWonChallengePopupShower()),
          costApplyer(view, TopBarReference(), false),
          pinPressNotifier(currentPinGetter),
          feelingLuckPopupShower(popupFactory, view),
          losePrizesPopupShower(popups.CreateLosePrizesPopupShower()),
          noServerConnectionPopupShower(popups.CreateNoServerConnectionPopupShower()),
          notEnoughCurrencyPopupShower(popups.CreateNotEnoughCurrencyPopupShower()),
          popupStartChallengeNotifier(popupFactory),
          mainPopupShower(popups.CreateMainPopupShower()),
          infoPopupShower(popups.CreateInfoPopupShower(clientFlow)),
          pinSetter(currentPinGetter),
          bundleDownloadShower(popups.CreateBundleDownloadShower()),
          bundleDownloadCreator(ChallengeLevel()),
          pinHeaderShower(
              ShootingRangeChallengeConfig::Get().ForceClickOnPinAtFirstTime
                  ? std::unique_ptr<IPinHeaderShower>(std::make_unique<PinHeaderWithDarkPanelShower>(currentPinGetter))
                  : std::make_unique<PinHeaderShower>(currentPinGetter)) {}

    /// Makes nothing as it is made: each shower comes when its place below asks for it.
    ChallengePopups popups;
    ShootingRangeChallengeAnalytics analytics;
    RewardCreator rewardCreator;
    RewardApplyer rewardApplyer;
    IRewardsPopupShower& rewardsPopupShower;
    IWonChallengePopupShower& wonChallengePopupShower;
    CostApplyer costApplyer;
    CurrentPinGetter currentPinGetter;
    shootingrange::PinPressNotifier pinPressNotifier;
    FeelingLuckPopupShower feelingLuckPopupShower;
    ScreenChangeNotifier screenChangeNotifier;
    NullObjectGamePausedStateChanger gamePausedStateChanger;
    ILosePrizesPopupShower& losePrizesPopupShower;
    INoServerConnectionPopupShower& noServerConnectionPopupShower;
    INotEnoughCurrencyPopupShower& notEnoughCurrencyPopupShower;
    shootingrange::PopupStartChallengeNotifier popupStartChallengeNotifier;
    IMainPopupShower& mainPopupShower;
    IInfoPopupShower& infoPopupShower;
    PinSetter pinSetter;
    IBundleDownloadShower& bundleDownloadShower;
    BundleDownloadCreator bundleDownloadCreator;
    NullObjectLosePrizesFeedbackShower losePrizesFeedbackShower;
    NullObjectRoundScrollPositionSetter roundScrollPositionSetter;
    RestoreLastSelectedLevelData restoreLastSelectedLevelData;
    std::unique_ptr<IPinHeaderShower> pinHeaderShower;
};

/// The menus' nine flows, made in the order they are declared and run and finished in the order of `RunOrder`.
struct ShootingRangeChallengeMenusUiView::Flows {
    Flows(ClientFlow& clientFlow, BroadcastMain& bus, Interfaces& i)
        : flowCollectPrizes(clientFlow, bus, i.analytics, i.rewardCreator, i.rewardApplyer, i.rewardsPopupShower,
                            i.wonChallengePopupShower),
          flowCostApply(bus, i.costApplyer, i.roundScrollPositionSetter),
          flowFirstPlayPresentation(clientFlow, *i.pinHeaderShower, i.pinPressNotifier, i.feelingLuckPopupShower,
                                    i.screenChangeNotifier),
          flowSetupPin(clientFlow, bus, i.pinSetter),
          flowLosePrizes(clientFlow, bus, i.analytics, i.gamePausedStateChanger, i.losePrizesPopupShower,
                         i.losePrizesFeedbackShower),
          flowNoServerConnection(bus, i.noServerConnectionPopupShower),
          flowNotEnoughCurrency(bus, i.notEnoughCurrencyPopupShower),
          flowStartChallengePopups(clientFlow, bus, i.analytics, i.pinPressNotifier, i.popupStartChallengeNotifier,
                                   i.mainPopupShower, i.infoPopupShower),
          flowLoadBundles(bus, i.pinPressNotifier, i.bundleDownloadShower, i.bundleDownloadCreator,
                          i.restoreLastSelectedLevelData) {}

    std::vector<Flow*> RunOrder() {
        return {&flowSetupPin,
                &flowCostApply,
                &flowLosePrizes,
                &flowLoadBundles,
                &flowCollectPrizes,
                &flowNotEnoughCurrency,
                &flowNoServerConnection,
                &flowStartChallengePopups,
                &flowFirstPlayPresentation};
    }

    FlowCollectPrizes flowCollectPrizes;
    FlowCostApply flowCostApply;
    FlowFirstPlayPresentation flowFirstPlayPresentation;
    FlowSetupPin flowSetupPin;
    FlowLosePrizes flowLosePrizes;
    FlowNoServerConnection flowNoServerConnection;
    FlowNotEnoughCurrency flowNotEnoughCurrency;
    FlowStartChallengePopups flowStartChallengePopups;
    FlowLoadBundles flowLoadBundles;
};

/// What one run of the view builds; a new run builds it all anew. As in the level's view, its members go in the reverse
/// of the order in which they must end, as the language ends a record's members last to first: the flows, then the
/// collaborators, the client flow, the client and the bus, and last the connection gate that the client flow holds.
struct ShootingRangeChallengeMenusUiView::Root {
    Root() : metagameExecuteOnConnect(App::MetagameStatus()) {}

    MetagameExecuteOnConnect metagameExecuteOnConnect;
    std::unique_ptr<BroadcastMain> broadcastMain;
    std::unique_ptr<ShootingRangeChallengeClient> client;
    std::unique_ptr<ClientFlow> clientFlow;
    std::unique_ptr<Interfaces> interfaces;
    std::unique_ptr<Flows> flows;
};

ShootingRangeChallengeMenusUiView::ShootingRangeChallengeMenusUiView() = default;
ShootingRangeChallengeMenusUiView::~ShootingRangeChallengeMenusUiView() = default;

Ref<ShootingRangeChallengeMenusUiView> ShootingRangeChallengeMenusUiView::Instance() {
    return *instance;
}

// Nothing to name in the scene: the map, the popups and the tutorials' windows are made from their templates when the
// menus first ask for them, so the view finds them (through the shell it sits on) when it runs, and the challenge's
// level among the detached levels.
void ShootingRangeChallengeMenusUiView::Describe(Fields&) {}

// The class rather than its interface: the home screen's slot presses the pin through it, and only the class can.
PinPressNotifier& ShootingRangeChallengeMenusUiView::PinPressNotifier() {
    return _root->interfaces->pinPressNotifier;
}

void ShootingRangeChallengeMenusUiView::OnStart() {
    // After the typed records have read their keys again: heard while they refresh, the switch could be read before
    // its own record has taken the new value, and the change would be missed until the next one.
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &ShootingRangeChallengeMenusUiView::DefineIfViewIsEnabled);
    DefineIfViewIsEnabled();
}

void ShootingRangeChallengeMenusUiView::OnDestroy() {
    FinishMenusUiView();
    if (App::IsValid()) remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void ShootingRangeChallengeMenusUiView::DefineIfViewIsEnabled() {
    if (ShootingRangeChallengeConfig::Get().Enabled) {
        RunMenusUiView();
    } else {
        FinishMenusUiView();
    }
}

void ShootingRangeChallengeMenusUiView::RunMenusUiView() {
    // Content without the challenge's level has nowhere to start a run, so the pin stays away.
    if (_running || !ShootingRangeRequirements::IsUnlockedInMenus() || !ChallengeLevel()) return;
    // The popups come from the shell the view sits in; a view placed outside it has none to show.
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    if (!presenter) return;
    _running = true;
    _root = std::make_unique<Root>();
    _root->metagameExecuteOnConnect.SetEnabled(true);
    _root->broadcastMain = std::make_unique<BroadcastMain>();
    _root->client = ClientCreator::CreateShootingRangeChallengeClient();
    _root->clientFlow =
        std::make_unique<ClientFlow>(*_root->client, *_root->broadcastMain, _root->metagameExecuteOnConnect);
    _root->clientFlow->SetEnabled(true);
    _root->client->LoadCache();
    CreateInterfaces(presenter->PopupFactory());
    CreateFlows();
    RunFlows();
    AddRegionListeners();
    AddBroadcastListeners();
    _root->clientFlow->ExecuteOnConnect(Guard(this, &ShootingRangeChallengeMenusUiView::OnClientFlowConnect));
    *instance = this;
}

void ShootingRangeChallengeMenusUiView::CreateInterfaces(ui::PopupFactory& popupFactory) {
    _root->interfaces = std::make_unique<Interfaces>(*this, popupFactory, *_root->clientFlow);
}

void ShootingRangeChallengeMenusUiView::CreateFlows() {
    _root->flows = std::make_unique<Flows>(*_root->clientFlow, *_root->broadcastMain, *_root->interfaces);
}

void ShootingRangeChallengeMenusUiView::RunFlows() {
    for (Flow* flow : _root->flows->RunOrder()) flow->Run();
}

void ShootingRangeChallengeMenusUiView::AddRegionListeners() {
    App::User().Regions().RegionSelectedLevelChanged.Subscribe(
        this, &ShootingRangeChallengeMenusUiView::RestoreMapMissionAfterPlayChallenge);
}

void ShootingRangeChallengeMenusUiView::AddBroadcastListeners() {
    BroadcastMain& bus = *_root->broadcastMain;
    bus.StartChallenge.Subscribe(this, &ShootingRangeChallengeMenusUiView::GoToGameplayScene);
    bus.ContinueChallenge.Subscribe(this, &ShootingRangeChallengeMenusUiView::GoToGameplayScene);
    bus.ContinueChallengeAfterLosed.Subscribe(this, &ShootingRangeChallengeMenusUiView::GoToGameplayScene);
    _root->interfaces->infoPopupShower.PracticePressed.Subscribe(this, [this] { GoToPracticeRange(); });
}

void ShootingRangeChallengeMenusUiView::OnClientFlowConnect() {
    StartRoutine(AfterRunFlowsWhenTutorialPopupsFinish());
}

Routine ShootingRangeChallengeMenusUiView::AfterRunFlowsWhenTutorialPopupsFinish() {
    co_await NextFrame();
    const Ref<menus::TutorialPopups> tutorials = FindObjectOfType<menus::TutorialPopups>(true);
    while (tutorials && tutorials->IsShowingPopup()) co_await NextFrame();
    // The view may have finished (a start, the switch turned off) while the tutorials were on screen.
    if (!_running) co_return;
    _root->client->GetChallenge(
        Guard(this,
              [this](const ChallengePtr& challenge) {
                  // An answer that comes after the run finished finds its flows finished too.
                  if (_running) AfterRunFlows(challenge);
              }),
        [](const ErrorData& error) { Log::Info("[SRC] MenusUI View Error: {} :: {}", error.Code, error.Message); });
}

void ShootingRangeChallengeMenusUiView::AfterRunFlows(const ChallengePtr& challenge) {
    _root->flows->flowSetupPin.AfterRun(challenge);
    _root->flows->flowCollectPrizes.AfterRun(challenge);
}

void ShootingRangeChallengeMenusUiView::GoToGameplayScene(const ChallengePtr&, const CostData&) {
    const Ref<campaign::LevelData> level = ChallengeLevel();
    FinishMenusUiView();
    // Looked up before finishing; a level gone from the content since the run began leaves the player in the menus.
    if (level) App::PlayLevel(*level);
}

// The practice range is an ordinary level with no pin or mission of its own on the map; the info popup's Practice
// button is the way in, and it leaves the menus as a start does.
void ShootingRangeChallengeMenusUiView::GoToPracticeRange() {
    const Ref<campaign::LevelData> level = DetachedLevel("PracticeRange");
    if (!level) return;
    _root->interfaces->infoPopupShower.Dismiss();
    _root->interfaces->mainPopupShower.Dismiss();
    FinishMenusUiView();
    App::PlayLevel(*level);
}

// Playing the range, or the practice range reached from its info popup, never changes the mission selected on the map.
// With no level selected before, there is nothing to go back to, and the region keeps the one it has.
void ShootingRangeChallengeMenusUiView::RestoreMapMissionAfterPlayChallenge(campaign::RegionData&,
                                                                            std::optional<campaign::LevelType>,
                                                                            Ref<campaign::LevelData> oldLevelData,
                                                                            Ref<campaign::LevelData> newLevelData) {
    const bool isRangeLevel =
        newLevelData && (newLevelData == ChallengeLevel() || newLevelData == DetachedLevel("PracticeRange"));
    if (isRangeLevel && oldLevelData) App::User().Regions().SetSelectedLevel(oldLevelData);
}

void ShootingRangeChallengeMenusUiView::FinishMenusUiView() {
    if (!_running) return;
    _running = false;
    _root->clientFlow->SetEnabled(false);
    _root->metagameExecuteOnConnect.SetEnabled(false);
    FinishFlows();
    RemoveRegionListeners();
    RemoveBroadcastListeners();
    _root->client->SaveCache();
    // Another view may have become the running one since (a menus scene opened over this one).
    if (*instance == this) *instance = nullptr;
}

void ShootingRangeChallengeMenusUiView::FinishFlows() {
    for (Flow* flow : _root->flows->RunOrder()) flow->Finish();
}

void ShootingRangeChallengeMenusUiView::RemoveRegionListeners() {
    if (App::IsValid()) App::User().Regions().RegionSelectedLevelChanged.UnsubscribeAll(this);
}

void ShootingRangeChallengeMenusUiView::RemoveBroadcastListeners() {
    BroadcastMain& bus = *_root->broadcastMain;
    bus.StartChallenge.UnsubscribeAll(this);
    bus.ContinueChallenge.UnsubscribeAll(this);
    bus.ContinueChallengeAfterLosed.UnsubscribeAll(this);
    _root->interfaces->infoPopupShower.PracticePressed.UnsubscribeAll(this);
}

}  // namespace karvex::shootingrange
