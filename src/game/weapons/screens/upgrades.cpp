#include "game/weapons/screens/upgrades.h"

#include <utility>

#include "base/guard.h"
#include "engine/audio/audio_source.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/upgrademania/upgrademania_indicator.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_views.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/profile.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/single_import.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/import/single_import_popup.h"
#include "game/weapons/screens/info/weapon_info.h"
#include "game/weapons/screens/menu_links.h"
#include "game/weapons/views/rifle_view.h"

namespace karvex::weapons {

KARVEX_COMPONENT(UpgradePartName);
KARVEX_COMPONENT(Upgrades);

using store::CurrencyType;

namespace {

constexpr float SilencerTutorialDelay = 2;
/// Real seconds for which the row is held within its ends after it has changed.
constexpr double ScrollSettlingSeconds = 2;

}  // namespace

void UpgradePartName::Describe(Fields& fields) {
    fields("_partName", _partName);
    fields.Required("_toggle", _toggle);
    fields.Required("_recommended", _recommended);
    fields.Required("_orderReady", _orderReady);
    fields("_maniaBadge", _maniaBadge);
}

void UpgradePartName::Show(const UpgradablePart* part, bool isSelected) {
    GetSceneObject().SetActive(part != nullptr);
    if (!part) return;
    _toggle->SetIsOnWithoutNotify(isSelected);
    if (_maniaBadge) {
        _maniaBadge->SetWeapon(part->Weapon());
        _maniaBadge->SetWeaponPartString(_partName);
    }
}

void Upgrades::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("_upgradePartsName", _upgradePartsName);
    fields.Required("_weaponsScroll", _weaponsScroll);
    fields.Required("_currentLevelLabel", _currentLevelLabel);
    fields("_currentLevelText", _currentLevelText);
    fields.Required("_buyAreasParent", _buyAreasParent);
    fields.Required("_buyPanel", _buyPanel);
    fields("_buyPanelDelay", _buyPanelDelay);
    fields.Required("_maxedOutPanel", _maxedOutPanel);
    fields.Required("_deliveryTimeObject", _deliveryTimeObject);
    fields.Required("_orderDeliveredObject", _orderDeliveredObject);
    fields("_upgradeSound", _upgradeSound);
    fields.Required("_weaponPowerScoreView", _weaponPowerScoreView);
    fields.Method("OnWeaponPowerScoreClicked", &Upgrades::OnWeaponPowerScoreClicked);
    fields.Method("PressedBuySoftCurrency", &Upgrades::PressedBuySoftCurrency);
    fields.Method("PressedPvpSoftCurrency", &Upgrades::PressedPvpSoftCurrency);
    fields.Method("PressedGenericCurrency", &Upgrades::PressedGenericCurrency);
}

// Nothing undoes these at destruction: a signal drops a subscriber as it dies.
void Upgrades::OnCreate() {
    WindowView::OnCreate();
    App::User().Inventory().ItemUpgradeChanged.Subscribe(this, &Upgrades::OnUpgradeApplied);
    // An order that becomes ready while the screen is open is drawn as delivered at once, here and on its part's
    // button: nothing else redraws the screen then, and the player would go on seeing it as on its way.
    App::Store().OrderUpdated.Subscribe(this, &Upgrades::UpdateUI);
    _buyPanel->Updated.Subscribe(this, &Upgrades::UpdateUI);
    // Each part's toggle is wired here rather than in the template: the handler needs to know which button it was,
    // where a template's binding would only say that some toggle changed.
    for (const Ref<UpgradePartName>& button : _upgradePartsName) {
        button->GetToggle().ValueChanged.Subscribe(this, [this, button] { ToggleValueChanged(*button); });
    }
}

// The screen's routines went with its disabling, so there are none to stop here.
void Upgrades::OnEnable() {
    WindowView::OnEnable();
    Info().SetInfoInput(std::make_shared<UpgradedParamsWeaponInfo>(_targetWeapon, false, _selectedPartName));
    _buyAreasParent->SetActive(true);
    _showingBuyPanel = false;
    ShowTargetWeapon();
    SetUpPowerScore();
    PresentSelectedPart(false);
    StartRoutine(ResetScroll(false));
    App::SinglePlayerSubscriptionInteractor().OnChanged.Subscribe(this, [this] {
        // A new subscriber's upgrades are quicker: the menus go back to show it.
        if (App::SinglePlayerSubscriptionInteractor().IsSubscriber()) PresenterOf(*this).TriggerBackEvent();
    });
}

void Upgrades::SetUpPowerScore() {
    const bool powerScoreShown = gear::PowerScoreConfig::Get().enabled;
    _weaponPowerScoreView->GetSceneObject().SetActive(powerScoreShown);
    if (powerScoreShown)
        _weaponPowerScoreView->Setup(App::ServicesProvider().GetPowerScoreService(),
                                     Guard(this, &Upgrades::OnWeaponPowerScoreClicked));
}

void Upgrades::OnWeaponPowerScoreClicked() {
    if (_onPowerScorePressed) _onPowerScorePressed();
}

void Upgrades::OnDisable() {
    if (App::IsValid()) App::SinglePlayerSubscriptionInteractor().OnChanged.UnsubscribeAll(this);
    // Given its weapon again, the model rebuilds its parts as they are, without a previewed one.
    if (const auto viewer = FindObjectOfType<RifleView>(true)) viewer->UpdateData();
    _weaponPowerScoreView->Dispose();
    WindowView::OnDisable();
}

void Upgrades::OnWillDismiss() {
    _selectedPartName.clear();
    Info().SetCloseUp({});
    UpdateUI();
    WindowView::OnWillDismiss();
}

// The top bar shows the selected part's currency from each drawing; with none selected it goes back to its own.
void Upgrades::OnLateUpdate() {
    if (_selectedPartName.empty()) SelectTopBarCurrency(nullptr);
}

WeaponInfo& Upgrades::Info() const {
    return *PresenterOf(*this).WindowFactory().Get<WeaponInfo>();
}

Ref<UpgradablePart> Upgrades::SelectedPart() const {
    return _targetWeapon ? _targetWeapon->GetPartUpgrade(_selectedPartName) : nullptr;
}

void Upgrades::SetWeapon(const Ref<WeaponData>& weapon) {
    _targetWeapon = weapon;
    OnWeaponSet(weapon);
    // A weapon given while the screen is up is shown at once: else the screen would go on showing the last weapon's
    // parts and prices, while a press of its buy panel buys for the new one.
    if (!IsActiveAndEnabled()) return;
    ShowTargetWeapon();
    PresentSelectedPart();
}

// Presented only while the screen shows: the viewer is the scene's one, which a screen in front may be showing, and its
// camera would turn to this part there. The next showing presents whatever part is selected by then.
void Upgrades::SetSelectedPartName(const std::string& partName) {
    if (std::exchange(_selectedPartName, partName) != partName && IsActiveAndEnabled()) PresentSelectedPart();
}

void Upgrades::SetShowMissionRecommended(bool show) {
    if (std::exchange(_showMissionRecommended, show) != show) UpdateUI();
}

void Upgrades::MarkShowMissionRecommended() {
    if (!_showMissionRecommended) SetShowMissionRecommended(true);
}

void Upgrades::ShowTargetWeapon() {
    UpdateBestPart();
    if (_showMissionRecommended && _selectedPartName.empty()) _selectedPartName = _bestPartName;
    RifleView::OfScene().ShowWeapon(_targetWeapon);
}

void Upgrades::PresentSelectedPart(bool hideBuyArea) {
    // At each presentation, whether or not a part is selected, rather than at each drawing of a selected part: a view
    // that waited for a part would show the last weapon's score until one is picked. Showing the same weapon again does
    // nothing.
    if (gear::PowerScoreConfig::Get().enabled) _weaponPowerScoreView->Show(_targetWeapon);
    // Given here for no part too: the panel would otherwise keep showing the numbers after the last part's upgrade
    // once the selection is cleared.
    Info().SetInfoInput(std::make_shared<UpgradedParamsWeaponInfo>(_targetWeapon, false, _selectedPartName));
    Info().SetCloseUp(SelectedPart() ? _selectedPartName : std::string());
    if (SelectedPart()) RifleView::OfScene().SetPartPreview(_selectedPartName);
    if (hideBuyArea) _buyAreasParent->SetActive(false);
    UpdateUI();
}

void Upgrades::UpdateBestPart() {
    _bestPartName.clear();
    if (!_targetWeapon || _targetWeapon->IsMaxedOut()) return;
    const Ref<campaign::LevelData> level = App::SelectedLevel();
    const Ref<UpgradablePart> best = _targetWeapon->GetBestPartUpgrade(level ? &level->WeaponRequirements() : nullptr);
    // A part with nothing left to buy is not marked as the one to buy, while another part still has levels.
    if (!best || best->IsMaxedOut()) return;
    _bestPartName = best->PartName();
    RifleView::OfScene().SetPartPreview(_bestPartName);
}

void Upgrades::UpdateUI() {
    if (!IsActiveAndEnabled() || _dismissing) return;
    Info().SetShowMissionRecommended(_showMissionRecommended);
    const Ref<UpgradablePart> part = SelectedPart();
    if (part) {
        Info().SetInfoInput(std::make_shared<UpgradedParamsWeaponInfo>(_targetWeapon, false, _selectedPartName));
        SelectTopBarCurrency(part.Get());
    } else {
        RifleView::OfScene().ResetView();
    }
    // The row lays its visible tiles out again by itself, in the frame's layout pass.
    for (const Ref<UpgradePartName>& button : _upgradePartsName) {
        const std::string& name = button->PartName();
        const Ref<UpgradablePart> buttonPart = _targetWeapon ? _targetWeapon->GetPartUpgrade(name) : nullptr;
        const bool isSelected = part && name == _selectedPartName;
        const bool turnsOn = isSelected && !button->GetToggle().IsOn();
        button->Show(buttonPart.Get(), isSelected);
        if (buttonPart) UpdateMarkers(*button, *buttonPart);
        // Without a selection the row centres on the best part; with one, on the part whose toggle this drawing
        // switches on.
        if (buttonPart && (part ? turnsOn : name == _bestPartName)) CenterOn(*button);
    }
    _currentLevelLabel->GetTransform().Parent()->GetSceneObject().SetActive(static_cast<bool>(part));
    if (part) {
        UpdateOffer(*part);
    } else {
        _buyAreasParent->SetActive(false);
        _maxedOutPanel->SetActive(false);
    }
}

void Upgrades::UpdateOffer(UpgradablePart& part) {
    // The part is given to the buy panel before its options are read, not after: read first, they would be those of
    // the part shown before, and the level they gave would be the one that decides below whether the panel shows,
    // even after the panel's own redraw for the new part has run inside `SetItem`.
    _buyPanel->SetItem(&part);
    const bool isSold = _buyPanel->EnabledOptions() != store::BuyOptions::None;
    const int level = part.Level() + (isSold ? 1 : 0);
    _currentLevelLabel->SetText(localization::Localization::Format(_currentLevelText, level));

    const bool hasArrived = HasUpgradeArrived(part);
    _deliveryTimeObject->SetActive(part.DeliveryTime() != TimeSpan::Zero() && !hasArrived);
    _orderDeliveredObject->SetActive(hasArrived);

    const bool isOffered = isSold && (level <= WeaponData::MaxUpgradesSinglePlayer || PlayersTier() > 1);
    if (!isOffered) {
        _buyAreasParent->SetActive(false);
        _maxedOutPanel->SetActive(true);
        return;
    }
    ShowBuyPanel();
    _maxedOutPanel->SetActive(false);
    if (level > WeaponData::MaxUpgradesSinglePlayer) {
        if (const auto tutorials = menus::TutorialPopups::Instance()) tutorials->CheckOverloadUpgradesTutorial();
    }
}

void Upgrades::ShowBuyPanel() {
    if (_showingBuyPanel || _buyAreasParent->ActiveSelf()) return;
    OnWeaponPartSelected(_selectedPartName);
    if (_currentBuyPanelDelay > 0) {
        _buyAreasParent->SetActive(false);
        _showingBuyPanel = true;
        _buyPanelWait.Stop();
        _buyPanelWait = StartRoutine(DelayedBuyPanel(std::exchange(_currentBuyPanelDelay, 0.0F)));
        return;
    }
    ShowBuyArea();
}

Routine Upgrades::DelayedBuyPanel(float delay) {
    co_await Seconds(delay);
    ShowBuyArea();
    _showingBuyPanel = false;
}

// A tween that has played once stays at its end when its object comes back, so each showing plays it from the start.
void Upgrades::ShowBuyArea() {
    _buyAreasParent->SetActive(true);
    if (const Ref<Tweener> tween = _buyAreasParent->GetComponent<Tweener>()) tween->Replay();
}

void Upgrades::ToggleValueChanged(UpgradePartName& button) {
    // A tap on a tile brings it to the middle of the row.
    CenterOn(button);
    if (button.GetToggle().IsOn()) SetSelectedPartName(button.PartName());
    button.GetToggle().SetIsOnWithoutNotify(button.PartName() == _selectedPartName);
    if (_selectedPartName == "Silencer" && !App::User().HasSeenSilencerTutorial()) {
        // A second press within the wait starts it over, so that the hint comes once rather than twice.
        _silencerTutorial.Stop();
        _silencerTutorial = StartRoutine(ShowSilencerTutorial());
    }
    StartRoutine(ResetScroll(true));
}

void Upgrades::UpdateMarkers(const UpgradePartName& button, const UpgradablePart& part) const {
    button.Recommended()->SetActive(button.PartName() == _bestPartName);
    button.OrderReady()->SetActive(HasUpgradeArrived(part));
}

void Upgrades::CenterOn(UpgradePartName& button) {
    _weaponsScroll->CenterOn(*button.GetComponent<RectTransform>());
}

// A row that has changed (tiles hidden for the weapon's parts, a centring) may stand past one of its ends. After the
// two seconds whatever glide is left is stopped, and the row put within its ends at once.
Routine Upgrades::ResetScroll(bool instant) {
    if (!instant) co_await NextFrame();
    const double end = Time::RealtimeSinceStartupAsDouble() + ScrollSettlingSeconds;
    while (Time::RealtimeSinceStartupAsDouble() < end) {
        KeepPartsWithinBounds(instant);
        co_await NextFrame();
    }
    _weaponsScroll->StopMovement();
    KeepPartsWithinBounds(true);
}

void Upgrades::KeepPartsWithinBounds(bool instant) {
    ScrollView& row = *_weaponsScroll;
    const Vector2 inside = row.Limited(row.Position());
    if (inside == row.Position()) return;
    if (instant) {
        row.SetPosition(inside);
    } else {
        row.SpringTo(inside);
    }
}

Routine Upgrades::ShowSilencerTutorial() {
    co_await Seconds(SilencerTutorialDelay);
    PresenterOf(*this)
        .PopupFactory()
        .GetPreloaded<menus::DialogPopup>()
        ->SetInfo("DialogSilencerTutorial", true)
        .Show();
    App::User().SetHasSeenSilencerTutorial(true);
}

void Upgrades::OnUpgradeApplied(core::ItemData& item, const std::string& partName, int, int) {
    // An upgrade delivered while the screen is closed (an order that completes as the player is elsewhere) is drawn
    // at its next showing. Taken here, it would sound from a closed screen, turn the scene's shared viewer that
    // another screen is showing, and hold the buy panel back at the next opening for an upgrade long past.
    if (!IsActiveAndEnabled() || _dismissing || _targetWeapon != &item) return;
    UpdateBestPart();
    _currentBuyPanelDelay = _buyPanelDelay;

    RifleView& viewer = RifleView::OfScene();
    if (viewer.IsActiveAndEnabled()) {
        viewer.UpdateData();
        viewer.SetPartPreview(_selectedPartName);
        viewer.ShowUpgradeFeedback(partName);
    }
    core::AudioSourceExtensions::PlayOneShot(*GetComponent<AudioSource>(), _upgradeSound);

    const Ref<campaign::LevelData> level = App::SelectedLevel();
    const bool fallsShort = level && level->HasRecommendedWeaponParams(_targetWeapon->UpgradedParams());
    if (_showMissionRecommended && fallsShort) _selectedPartName = _bestPartName;
    // The buy area is hidden before the screen is drawn, not after: hidden after, it would come back only if the buy
    // panel happened to redraw later, and the player could not buy the next level. Drawn with the delay armed, it
    // comes back once the delay is over.
    PresentSelectedPart();
}

bool Upgrades::MustWaitForImport() const {
    return SingleImportAbTest::IsEnabled() && _buyPanel->Item()->DeliveryTime() != TimeSpan::Zero() &&
           !ImportController().CanImport();
}

void Upgrades::ShowImportPopup(CurrencyType currency) {
    PresenterOf(*this).PopupFactory().GetPreloaded<SingleImportPopup>()->ShowPopup(*_buyPanel, currency);
}

void Upgrades::PressedBuySoftCurrency() {
    const auto askToFinishImport = Guard(this, [this] { ShowImportPopup(CurrencyType::SoftCurrency); });
    if (!MustWaitForImport()) {
        _buyPanel->BuySoftCurrency(Guard(this, [this](store::BuyResult result) {
            if (result == store::BuyResult::SucceededDeliveryPending) StartRoutine(ShowSubscriptionPopup());
        }));
    } else if (_buyPanel->SoftCurrencyCanBuy(askToFinishImport, true, true)) {
        askToFinishImport();
    }
}

Routine Upgrades::ShowSubscriptionPopup() {
    co_await Seconds(0.5F);
    auto& premium = App::SinglePlayerSubscriptionInteractor();
    const Ref<subscriptions::SubscriptionPopup> popup =
        PresenterOf(*this).PopupFactory().GetPreloaded<subscriptions::SubscriptionPopup>();
    if (!premium.CanShowSubscriptionBannerAfterUpgrade() || !popup) co_return;
    analytics::Analytics::SetLastSubscriptionType(analytics::SubscriptionType::SinglePlayerSubscription);
    analytics::Analytics::SetLastSubscriptionSource(analytics::SubscriptionSource::PartUpgrade);
    premium.ShowPopupAfterUpgrade(*popup);
}

void Upgrades::PressedPvpSoftCurrency() {
    const auto askToFinishImport = Guard(this, [this] { ShowImportPopup(CurrencyType::PVPCurrency); });
    if (!MustWaitForImport()) {
        _buyPanel->BuyPvpCurrency();
    } else if (_buyPanel->PvpCurrencyCanBuy(askToFinishImport, true, true)) {
        askToFinishImport();
    }
}

// The panel has no shortfall flow for a generic currency, so there is nothing to ask for before the import popup.
void Upgrades::PressedGenericCurrency() {
    if (!MustWaitForImport()) {
        _buyPanel->BuyGenericCurrency();
    } else if (_buyPanel->GenericCurrencyCanBuy()) {
        ShowImportPopup(CurrencyType::Generic);
    }
}

}  // namespace karvex::weapons
