#include "game/weapons/screens/arsenal.h"

#include <algorithm>
#include "base/guard.h"
#include "game/app/services/service_provider.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_views.h"

#include "base/format.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/menus/menu_music.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/offers/offers.h"
#include "game/profile/profile.h"
#include "game/store/panel/buy_panel.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal_weapon_toggle.h"
#include "game/weapons/screens/info/weapon_info.h"
#include "game/weapons/screens/menu_links.h"
#include "game/weapons/views/rifle_view.h"

namespace karvex::weapons {

KARVEX_COMPONENT(Arsenal);

using analytics::Analytics;
using localization::Localization;

namespace {

bool Lists(const WeaponList& weapons, const Ref<WeaponData>& weapon) {
    return std::ranges::find(weapons, weapon) != weapons.end();
}

/// The subscription's prize weapon is offered as its subscriber-only weapons are.
bool IsPrizeWeapon(const WeaponData& weapon) {
    const Ref<WeaponData> prize = App::SinglePlayerSubscriptionInteractor().PrizeWeapon();
    return prize && prize->UniqueId() == weapon.UniqueId();
}

bool IsForSubscribers(const WeaponData& weapon) {
    return weapon.IsSubscriberOnly() || IsPrizeWeapon(weapon);
}

/// An empty text hides the label.
void ShowText(Label& label, std::string text) {
    label.GetSceneObject().SetActive(!text.empty());
    label.SetText(std::move(text));
}

}  // namespace

void Arsenal::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("_weaponsScroll", _weaponsScroll);
    fields.Required("_buyAreasParent", _buyAreasParent);
    fields.Required("_buyPanel", _buyPanel);
    fields.Required("_equipButton", _equipButton);
    fields.Required("_upgradeButton", _upgradeButton);
    fields.Required("_equippedPanel", _equippedPanel);
    fields.Required("_subscribePanel", _subscribePanel);
    fields.Required("_selectedFrame", _selectedFrame);
    fields("_buttonDialogPopupText", _buttonDialogPopupText);
    fields.Required("_additionalWeaponInfo", _additionalWeaponInfo);
    fields.Required("_additionalContent", _additionalContent);
    fields.Required("_weaponButtonTemplate", _weaponButtonTemplate);
    fields.Required("_subscriptionWeaponButtonTemplate", _subscriptionWeaponButtonTemplate);
    fields.Required("_extraInfo", _extraInfo);
    fields.Required("_pvpMultiplierGroup", _pvpMultiplierGroup);
    fields("_pvpMultiplierInfo", _pvpMultiplierInfo);
    fields.Required("_weaponPowerScoreView", _weaponPowerScoreView);
    fields.Method("Equip", &Arsenal::Equip);
    fields.Method("Upgrade", &Arsenal::Upgrade);
    fields.Method("PressedSubscribe", &Arsenal::PressedSubscribe);
    fields.Method("OnWeaponPowerScoreClicked", &Arsenal::OnWeaponPowerScoreClicked);
}

void Arsenal::SetCallbacks(WeaponCallback onEquipClicked, std::function<void()> subscribeClicked,
                           std::function<void()> onPowerScoreClicked, WeaponCallback onUpgradePressed) {
    _onEquipWeaponPressed = std::move(onEquipClicked);
    _onSubscribePressed = std::move(subscribeClicked);
    _onPowerScorePressed = std::move(onPowerScoreClicked);
    _onUpgradeWeaponPressed = std::move(onUpgradePressed);
}

void Arsenal::OnCreate() {
    WindowView::OnCreate();
    App::User().SelectedWeaponChanged.Subscribe(this, &Arsenal::OnPlayersWeaponChanged);
    for (const Ref<WeaponData>& weapon : App::User().AllWeapons()) {
        weapon->OnAvailabilityChanged.Subscribe(this, &Arsenal::OnAvailabilityChanged);
    }
    // The buy area is left as it is until the first refresh: its panel starts to follow the store and the
    // subscriptions only once it has been active, and hidden from the start it would never learn that it can sell.
    _equipButton->SetActive(false);
    _upgradeButton->SetActive(false);
    _equippedPanel->SetActive(false);
}

void Arsenal::OnEnable() {
    WindowView::OnEnable();
    _buyPanel->Updated.Subscribe(this, &Arsenal::UpdateUI);
    if (!_selectedWeapon) ChooseOpeningWeapon();
    StartRoutine(CenterToWeapon(_selectedWeapon));
    _weaponParamsInfoInput = std::make_shared<UpgradedParamsWeaponInfo>(_selectedWeapon, true);
    WeaponInfo& info = *PresenterOf(*this).WindowFactory().Get<WeaponInfo>();
    info.SetInfoInput(_weaponParamsInfoInput);
    info.SetShowMissionRecommended(false);
    _weaponPowerScoreView->GetSceneObject().SetActive(gear::PowerScoreConfig::Get().enabled);
    _weaponPowerScoreView->Setup(App::ServicesProvider().GetPowerScoreService(),
                                 Guard(this, &Arsenal::OnWeaponPowerScoreClicked));
    // The viewer is the upgrades screen's too, which may have left it closed in on a part: here it shows the whole
    // weapon.
    RifleView::OfScene().ResetView();
    UpdateUI();
    // Once more at the frame's end: the screen's viewer and download windows are shown after this one, and are on
    // show by then.
    _needsRefresh = true;
}

void Arsenal::OnDisable() {
    _buyPanel->Updated.Unsubscribe(this, &Arsenal::UpdateUI);
    _weaponPowerScoreView->Dispose();
    _weaponsScroll->Centered.Unsubscribe(this, &Arsenal::OnCentered);
    WindowView::OnDisable();
}

// Its handlers on the player, on every weapon and on the buy panel go with the window, since a signal drops those of
// an owner that is gone; there is nothing to take off by hand, with or without the application.
void Arsenal::OnDestroy() {
    if (_onDestroy) _onDestroy();
}

void Arsenal::OnLateUpdate() {
    if (std::exchange(_needsRefresh, false)) UpdateUI();
    if (_selectedWeapon) SelectTopBarCurrency(_selectedWeapon);
}

void Arsenal::ChooseOpeningWeapon() {
    if (_offer) {
        _selectedCategory = _offer->WeaponCategory();
        _showSpecial = _offer->IsSpecial();
        _selectedWeapon = _offer;
        return;
    }
    const profile::Profile& user = App::User();
    const WeaponList listed = CreateCurrentlyDisplayedWeapons();
    _selectedWeapon = user.SelectedWeapon() ? user.SelectedWeapon() : Ref(&user.FirstWeapon());
    if (!Lists(listed, _selectedWeapon)) _selectedWeapon = WeaponData::GetHighestDamageOwnedWeaponOrFirst(listed);
}

WeaponList Arsenal::CreateCurrentlyDisplayedWeapons() {
    ForceChoosingCategory();
    if (!_weaponShowList.empty()) return _weaponShowList;
    if (_offer) return {_offer};

    const auto& premium = App::SinglePlayerSubscriptionInteractor();
    const Ref<WeaponData> prize = !_showSpecial && _selectedCategory == Category::DeziveRifle && premium.IsEnabled() &&
                                          premium.UiHasPrizeWeaponOnArsenal()
                                      ? premium.PrizeWeapon()
                                      : nullptr;
    WeaponList weapons = App::User().AllWeapons();
    std::erase_if(weapons, [&](const Ref<WeaponData>& weapon) {
        const bool belongs = _showSpecial ? CanShowSpecialWeapon(*weapon)
                                          : !weapon->IsSpecial() && weapon->WeaponCategory() == _selectedCategory;
        return !belongs || !weapon->Available() || weapon == prize;
    });
    // The prize weapon leads the rifles, where the subscription puts it in the arsenal; it was taken out of the rest
    // above, so that a prize that is also an ordinary rifle of the player's does not get two entries.
    if (prize) weapons.insert(weapons.begin(), prize);
    if (_showSpecial) {
        std::ranges::stable_sort(weapons, std::greater(), [](const Ref<WeaponData>& weapon) {
            return std::pair(weapon->Tier(), weapon->BaseParams().Damage());
        });
    }
    return weapons;
}

void Arsenal::ForceChoosingCategory() {
    if (_selectedCategory == Category::None) {
        _selectedCategory = _selectedWeapon ? _selectedWeapon->WeaponCategory() : Category::DeziveRifle;
    }
}

bool Arsenal::CanShowSpecialWeapon(const WeaponData& weapon) {
    return IsPrizeWeapon(weapon) ? App::SinglePlayerSubscriptionInteractor().UiHasPrizeWeaponOnArsenal()
                                 : weapon.IsSpecial();
}

Ref<WeaponData> Arsenal::FirstWeaponOfCategory(Category category, bool special) {
    for (const Ref<WeaponData>& weapon : App::User().AllWeapons()) {
        const bool belongs =
            special ? weapon->IsSpecial() : !weapon->IsSpecial() && weapon->WeaponCategory() == category;
        if (belongs && weapon->Available()) return weapon;
    }
    return nullptr;
}

void Arsenal::SetPromotion(const offers::WeaponSale::Promotion* promotion) {
    _weaponShowList = promotion ? promotion->Weapons() : WeaponList();
    Analytics::SetCurrentPromotion(promotion);
}

void Arsenal::SetOffer(WeaponData& weapon) {
    if (_offer == &weapon) return;
    _offer = &weapon;
    SetSelectedCategory(weapon.WeaponCategory());
    SetSelectedWeapon(_offer);
    UpdateUI();
}

void Arsenal::SetSelectedCategory(Category category) {
    if (std::exchange(_selectedCategory, category) != category) UpdateUI();
}

void Arsenal::SetSelectedWeapon(const Ref<WeaponData>& weapon) {
    if (_selectedWeapon == weapon) return;
    App::MenuMusic().PlayChangeWeaponClip();
    _selectedWeapon = weapon;
    SelectedWeaponChanged(weapon);
    UpdateUI();
}

void Arsenal::SelectAndCenterToWeapon(WeaponData& weapon) {
    SetSelectedCategory(weapon.WeaponCategory());
    SetSelectedWeapon(&weapon);
    // A closed window cannot run it: it centres on its selection when it opens.
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(CenterToWeapon(&weapon));
}

// The scroll view centres at once, where a centring component would take one frame with its spring raised.
Routine Arsenal::CenterToWeapon(Ref<WeaponData> weapon) {
    co_await NextFrame();
    WidgetSystem::UpdateNow();
    if (const Ref<ArsenalWeaponToggle> toggle = GetWeaponToggle(weapon)) {
        _weaponsScroll->CenterOn(*toggle->GetComponent<RectTransform>(), true);
        co_await NextFrame();
    } else {
        _weaponsScroll->ResetPosition();
    }
    // Installed once, however often the window centres.
    _weaponsScroll->Centered.Unsubscribe(this, &Arsenal::OnCentered);
    _weaponsScroll->Centered.Subscribe(this, &Arsenal::OnCentered);
}

std::vector<Ref<ArsenalWeaponToggle>> Arsenal::GetWeaponToogles() const {
    std::vector<Ref<ArsenalWeaponToggle>> toggles;
    std::ranges::copy(WeaponToggles(), std::back_inserter(toggles));
    return toggles;
}

Ref<ArsenalWeaponToggle> Arsenal::GetWeaponToggle(const Ref<WeaponData>& weapon) const {
    for (const Ref<ArsenalWeaponToggle>& toggle : WeaponToggles()) {
        if (toggle->Data() == weapon) return toggle;
    }
    return nullptr;
}

void Arsenal::SetAddicionalInfo(const std::string& text) {
    ShowText(*_additionalContent, text);
}

void Arsenal::UpdateUI() {
    if (!IsActiveAndEnabled()) return;
    UpdateWeaponList();
    RepairSelection();
    // While it closes, the viewer and the panel may already be another screen's.
    if (_dismissing) return;
    RifleView::OfScene().ShowWeapon(_selectedWeapon, true);
    _pvpMultiplierGroup->SetActive(false);
    _selectedFrame->SetActive(_selectedWeapon);
    if (_selectedWeapon) {
        SelectTopBarCurrency(_selectedWeapon);
        _weaponParamsInfoInput->SetWeapon(_selectedWeapon);
    }
    for (const Ref<ArsenalWeaponToggle>& toggle : GetWeaponToogles()) {
        const bool isSelected = toggle->Data() == _selectedWeapon;
        toggle->SetValue(isSelected);
        if (isSelected) _weaponsScroll->CenterOn(*toggle->GetComponent<RectTransform>());
    }
    if (_selectedWeapon) _buyPanel->SetItem(_selectedWeapon);
    // Without a selection these hide the buy area, the buttons and the notes.
    UpdateActions();
    UpdateNote();
    FillExtraInfo();
    if (_selectedWeapon && gear::PowerScoreConfig::Get().enabled) {
        _weaponPowerScoreView->Show(_selectedWeapon);
    }
}

void Arsenal::UpdateWeaponList() {
    // The toggles are made again only when the list they would show differs from the one on show. Comparing the
    // weapons themselves covers a change of category, of special mode, of show list and of a weapon's availability,
    // and also an offer given in the category that was on show, which those inputs alone would leave listed among
    // all of its category's weapons.
    const WeaponList listed = CreateCurrentlyDisplayedWeapons();

    decltype(_currentlyDisplayedWeapons) wanted;
    for (const Ref<WeaponData>& weapon : listed) wanted.emplace_back(weapon, IsForSubscribers(*weapon));
    if (wanted == _currentlyDisplayedWeapons) return;
    _currentlyDisplayedWeapons = wanted;

    // An entry is taken apart by destroying it: its weapon and the arsenal's handler on it go with it, since a signal
    // drops the handlers of an owner that is gone.
    for (const Ref<ArsenalWeaponToggle>& toggle : GetWeaponToogles()) DestroyImmediate(toggle->GetSceneObject());
    for (const auto& [weapon, isForSubscribers] : wanted) {
        const Ref<ArsenalWeaponToggle> toggle =
            Instantiate(isForSubscribers ? _subscriptionWeaponButtonTemplate : _weaponButtonTemplate,
                        _weaponsScroll->Content().GetTransform());
        toggle->SetData(*weapon);
        toggle->ToggleChanged.Subscribe(this, &Arsenal::OnToggleChanged);
    }
    WidgetSystem::UpdateNow();
    _weaponsScroll->ResetPosition();
}

void Arsenal::RepairSelection() {
    if (!_weaponShowList.empty()) {
        if (!Lists(_weaponShowList, _selectedWeapon)) _selectedWeapon = _weaponShowList.front();
        return;
    }
    // The subscription's prize weapon stays, in whichever view it was chosen; so does a listed one, as an offered
    // weapon is, alone, whatever the special mode left from before.
    if (!_selectedWeapon || IsPrizeWeapon(*_selectedWeapon)) return;
    if (std::ranges::count(_currentlyDisplayedWeapons, _selectedWeapon, [](const auto& shown) { return shown.first; }))
        return;
    const bool belongs = _selectedWeapon->IsSpecial() == _showSpecial &&
                         (_selectedWeapon->IsSpecial() || _selectedWeapon->WeaponCategory() == _selectedCategory);
    if (!belongs) _selectedWeapon = FirstWeaponOfCategory(_selectedCategory, _showSpecial);
}

void Arsenal::UpdateActions() {
    const bool canBuy = _selectedWeapon && _buyPanel->EnabledOptions() != store::BuyOptions::None;
    const bool isOwned = _selectedWeapon && _selectedWeapon->Owned();
    const bool canUse = isOwned && !canBuy;
    const bool isEquipped = _selectedWeapon == App::User().SelectedWeapon();
    // Also hidden without a selection: left as it was, it would offer the subscription for a weapon no longer shown.
    _subscribePanel->SetActive(_selectedWeapon && !isOwned && IsForSubscribers(*_selectedWeapon) &&
                               !App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    _equippedPanel->SetActive(canUse && isEquipped);
    _equipButton->SetActive(canUse && !isEquipped);
    _upgradeButton->SetActive(canUse);
    _buyAreasParent->SetActive(canBuy);
    if (canUse) OnOwnedWeaponShown(*_selectedWeapon);
}

void Arsenal::UpdateNote() {
    std::string key;
    if (_selectedWeapon && !_selectedWeapon->Owned()) {
        key = _selectedWeapon->AdditionalStoreInfo();
        if (key.empty() && _selectedWeapon->IsSubscriberOnly()) key = "SubscriptionLockedWeaponStoreInfo";
    }
    std::string text = key.empty() ? key : Localization::Get(key);
    if (text.empty() && _selectedWeapon && !_selectedWeapon->Owned() &&
        _selectedWeapon->IsCurrentLimitedTimeEventWeapon()) {
        const TimeSpan left = App::TimeLimitedEventInteractor().TimeLeftForWholeEvent();
        // The game groups every quantity on screen, as it does the days of a long event.
        text =
            left.TotalMilliseconds() > 0
                ? fmt::format("{}:\n {}d {}h {}m", Localization::Get("TimeLeftHud"), localization::Number(left.Days()),
                              localization::Number(left.Hours()), localization::Number(left.Minutes()))
                : Localization::Get("LastChance");
    }
    ShowText(*_additionalWeaponInfo, text);
}

Ref<campaign::LevelData> Arsenal::LastUsableSpecOps() const {
    return _selectedWeapon ? _selectedWeapon->LastUsableSpecOps() : nullptr;
}

// A region's tier is its number plus 1, as the player's tier is the number of the top region plus 1.
bool Arsenal::ShouldShowUsability(const campaign::LevelData& level) const {
    return _offer && _selectedWeapon && _selectedWeapon->WeaponCategory() == Category::DeziveRifle &&
           PlayersTier() < level.Region()->Tier();
}

void Arsenal::FillExtraInfo() {
    const Ref<campaign::LevelData> lastUsable = LastUsableSpecOps();
    // Without a selection, or for a weapon that no spec ops level asks for, there is no level to tell of.
    if (!lastUsable) {
        _extraInfo->GetSceneObject().SetActive(false);
        return;
    }
    _extraInfo->SetText(
        Localization::Format("OneTimeOfferWeaponUsability", lastUsable->Region()->Tier(), lastUsable->Number() + 1) +
        "\n" + Localization::Format("OneTimeOfferCurrentCity", PlayersTier()));
    _extraInfo->GetSceneObject().SetActive(ShouldShowUsability(*lastUsable));
}

void Arsenal::OnToggleChanged(ArsenalWeaponToggle& toggle) {
    if (toggle.Data() == _selectedWeapon) {
        toggle.SetValue(true);
    } else if (toggle.Value()) {
        SetSelectedWeapon(toggle.Data());
    }
}

void Arsenal::OnCentered(RectTransform& item) {
    if (const auto toggle = item.GetComponent<ArsenalWeaponToggle>()) SetSelectedWeapon(toggle->Data());
}

void Arsenal::OnAvailabilityChanged() {
    // The list is rebuilt because it differs from the one on show, so no flag has to ask for it. A window that is not
    // active cannot run the routine: it rebuilds when it is opened again.
    if (!_forceUpdateUIRoutine.IsRunning() && GetSceneObject().ActiveInHierarchy())
        _forceUpdateUIRoutine = StartRoutine(ForceUpdateUIRoutine());
}

Routine Arsenal::ForceUpdateUIRoutine() {
    co_await NextFrame();
    UpdateUI();
    _forceUpdateUIRoutine = {};
}

void Arsenal::OnPlayersWeaponChanged(const Ref<WeaponData>& /*previous*/, const Ref<WeaponData>& selected) {
    _selectedWeapon = selected;
    UpdateUI();
}

void Arsenal::ClearOffer() {
    // The screen asks about leaving only while there is an offer (`HasBackButtonControl`), so clearing the offer
    // also ends that question.
    if (_offer) {
        _offer = nullptr;
        _selectedCategory = Category::None;
        if (App::IsValid()) App::Offers().ClearOneTimeOffers();
    }
    _weaponShowList.clear();
}

void Arsenal::ClearArsenal() {
    _selectedWeapon = nullptr;
    _currentlyDisplayedWeapons.clear();
    SetPromotion(nullptr);
    SetAddicionalInfo({});
    // Not at once: it is usually about to close, and the next screen may be showing its own weapon by now.
    _needsRefresh = true;
}

bool Arsenal::CheckCanGoBack() {
    if (!_offer || !IsActiveAndEnabled()) return true;
    StartRoutine(ConfirmBack());
    return false;
}

Routine Arsenal::ConfirmBack() {
    Analytics::DeclineOfferAttempt();
    const auto dialog = PresenterOf(*this).PopupFactory().GetPreloaded<menus::ButtonDialogPopup>();
    dialog->SetInfo(_buttonDialogPopupText, true);
    dialog->Show();
    while (dialog->GetSceneObject().ActiveSelf()) co_await NextFrame();
    // The offer may have ended while the dialog was open (bought from another screen, or run out): there is nothing
    // left to decline then.
    if (dialog->Result() != menus::ButtonDialogPopup::ResultType::Cancel || !_offer) co_return;

    Analytics::DeclineOffer(true);
    _offer->ClearOfferDiscount();
    ClearOffer();
    // The menu shell hears the presenter's back event and goes back, as from its own back button.
    PresenterOf(*this).TriggerBackEvent();
}

void Arsenal::Equip() {
    if (_onEquipWeaponPressed && _selectedWeapon) _onEquipWeaponPressed(*_selectedWeapon);
}

void Arsenal::Upgrade() {
    // A copy, since presenting a screen may replace the callbacks.
    if (const auto upgrade = _onUpgradeWeaponPressed; upgrade && _selectedWeapon) upgrade(*_selectedWeapon);
}

void Arsenal::PressedSubscribe() {
    Analytics::SetLastSubscriptionType(Analytics::SubscriptionType::SinglePlayerSubscription);
    Analytics::SetLastSubscriptionSource(Analytics::SubscriptionSource::BlockedWeapon);
    if (_onSubscribePressed) _onSubscribePressed();
}

void Arsenal::OnWeaponPowerScoreClicked() {
    if (_onPowerScorePressed) _onPowerScorePressed();
}

}  // namespace karvex::weapons
