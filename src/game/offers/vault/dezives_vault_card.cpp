#include "game/offers/vault/dezives_vault_card.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/offers/piggybank/piggy_bank_glow.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/offers/vault/dezives_vault_popup.h"
#include "game/store/feedback/dot_notification.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_item.h"

namespace karvex::offers {
namespace {

using localization::Localization;

void SetActive(const Ref<SceneObject>& object, bool active) {
    object->SetActive(active);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    label->SetText(text);
}

}  // namespace

KARVEX_COMPONENT(DezivesVaultCard);

void DezivesVaultCard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("labelsGrid", _labelsGrid);
    fields.Required("weaponRewardLabel", _weaponRewardLabel);
    fields.Required("softCurrencyLabel", _softCurrencyLabel);
    fields.Required("pvpCurrencyLabel", _pvpCurrencyLabel);
    fields.Required("hardCurrencyLabel", _hardCurrencyLabel);
    fields.Required("titleLabel", _titleLabel);
    fields.Required("titleLabelFull", _titleLabelFull);
    fields.Required("hardCurrencyCost", _hardCurrencyCost);
    fields.Required("timeLeftLabel", _timeLeftLabel);
    fields.Required("levelLabel", _levelLabel);
    fields.Required("timeLeftContainer", _timeLeftContainer);
    fields.Required("progressBarSprite", _progressBarSprite);
    fields.Required("progressBarPercentLabel", _progressBarPercentLabel);
    fields("speed", _speed);
    fields.Required("frameFull", _frameFull);
    fields.Required("frameNotFull", _frameNotFull);
    fields.Required("backgroundSprite", _backgroundSprite);
    fields("emptyColor", _emptyColor);
    fields("halfColor", _halfColor);
    fields("fullColor", _fullColor);
    fields.Required("openButton", _openButton);
    fields.Required("glow", _glow);
    fields("path", _path);
    fields("dezivesVaultPopup", _dezivesVaultPopup);
    fields("expiresTimerRefresh", _expiresTimerRefresh);
    fields.Method("OnPressedCard", &DezivesVaultCard::OnPressedCard);
}

DezivesVaultInteractor& DezivesVaultCard::Interactor() {
    if (!_cachedInteractor) _cachedInteractor = &App::DezivesVaultInteractor();
    return *_cachedInteractor;
}

float DezivesVaultCard::ProgressFill() const {
    return _progressBarSprite ? _progressBarSprite->Value() : 0.0F;
}

// Its life

void DezivesVaultCard::OnCreate() {
    _buyItemHardCurrency = GetComponent<store::BuyItemHardCurrency>();
    _buyItemHardCurrency->BeforeBuy.Subscribe(this, [] { App::DezivesVaultInteractor().BeforeBuyVault(); });
}

void DezivesVaultCard::OnDestroy() {
    _buyItemHardCurrency->BeforeBuy.UnsubscribeAll(this);
}

void DezivesVaultCard::OnEnable() {
    // A card enabled while App is being torn down (the menus' scene unloading) has no vault to show.
    if (!App::IsValid()) return;
    DezivesVaultInteractor& vault = Interactor();
    vault.BrokeVault.Subscribe(this, &DezivesVaultCard::OnBrokePiggy);
    vault.FillPointsChangedNormalized.Subscribe(this, &DezivesVaultCard::OnFillPointsChangedNormalized);
    // Asking for the current vault makes its tiers when no other view has yet; a configuration without tiers has no
    // vault to show, so the card hides as it does while the vault is locked.
    if (!vault.HasCurrentVaultItem() || !vault.IsUnlocked()) {
        GetSceneObject().SetActive(false);
        return;
    }
    SetBuyItemHardCurrency();
    _progressBarSprite->SetValue(0);
    UpdateUi();
}

void DezivesVaultCard::OnDisable() {
    if (!App::IsValid()) return;
    DezivesVaultInteractor& vault = Interactor();
    vault.BrokeVault.UnsubscribeAll(this);
    vault.FillPointsChangedNormalized.UnsubscribeAll(this);
    ShowPathToCard(false);
}

void DezivesVaultCard::OnUpdate() {
    // As when enabled: the last frame of a closing App has no vault left to read.
    if (!App::IsValid()) return;
    _timer += Time::DeltaTime();
    if (_timer > _expiresTimerRefresh) {
        UpdateTimeLeft();
        _timer = 0;
    }
    DezivesVaultInteractor& vault = Interactor();
    if (vault.IsLastChance()) {
        // The card is a template that the packs store instantiates, and a template cannot name an object of the
        // menus' scene: without the reference the card finds the menus' own vault popup.
        Ref<DezivesVaultPopup> popup = _dezivesVaultPopup ? _dezivesVaultPopup : DezivesVaultPopup::Of(*this);
        if (popup && !popup->GetSceneObject().ActiveInHierarchy()) popup->ShowAfterStackClear();
    }
    const float target = vault.CurrentFillNormalized();
    const float fill = _progressBarSprite->Value();
    if (std::abs(fill - target) > 0.001F) {
        _progressBarSprite->SetValue(fill + (target - fill) * std::clamp(Time::DeltaTime() * _speed, 0.0F, 1.0F));
    }
}

// The dots on the way to the card show the offers' own counts (each dot follows the limited-time offers by itself), so
// walking them changes nothing and there is nothing to do here.
void DezivesVaultCard::ShowPathToCard(bool /*show*/) {}

void DezivesVaultCard::SetBuyItemHardCurrency() {
    DezivesVaultBuyable* buyable = Interactor().VaultBuyable();
    // A configuration that lists no tier gives no buyable to sell.
    if (buyable) _buyItemHardCurrency->Set(Ref<store::IBuyable>(buyable), 1);
}

// Its view

void DezivesVaultCard::UpdateTimeLeft() {
    DezivesVaultInteractor& vault = Interactor();
    if (!vault.IsFull()) return;
    const TimeSpan left = vault.ExpirationTime() - core::TrustedClock::UtcNow();
    // Past the end the label keeps its last text.
    if (left > TimeSpan()) SetText(_timeLeftLabel, ui::WidgetUtils::FormatTimeSpan(left));
}

void DezivesVaultCard::UpdateUi() {
    DezivesVaultInteractor& vault = Interactor();
    const bool canOpen = vault.CanOpen();
    const bool full = vault.IsFull();
    SetActive(_openButton, canOpen);
    SetActive(_timeLeftContainer, full);
    _glow->UpdateGlow(canOpen, full);
    _backgroundSprite->SetColor(!canOpen ? _emptyColor : full ? _fullColor : _halfColor);
    SetActive(_frameFull, full);
    SetActive(_frameNotFull, !full);
    SetActive(_titleLabel, !full);
    SetActive(_titleLabelFull, full);
    _labelsGrid->Reposition();

    // The amounts are grouped, as the player's language writes them, like every amount of four digits or more that the
    // game's screens show (the driver's text check fails a screen with one ungrouped).
    SetText(_weaponRewardLabel, fmt::format("x{}", vault.NumberOfWeaponsToReceive()));
    SetText(_softCurrencyLabel, core::FormattedString(vault.SoftCurrencyRewardCurrentVault()));
    SetText(
        _hardCurrencyLabel,
        localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(vault.HardCurrencyRewardCurrentVault())));
    SetText(_pvpCurrencyLabel, localization::Number(vault.PvpCurrencyRewardCurrentVault()));
    const std::optional<std::int64_t> cost = App::UiHardCurrencyMultiplier().GetDisplayValue(vault.HardCurrencyCost());
    SetText(_hardCurrencyCost, cost ? localization::Number(*cost) : std::string());
    // The percent sign as the language writes it ("62 %" in French), as every percentage the game shows.
    SetText(_progressBarPercentLabel, ui::ToPercent(static_cast<int>(vault.CurrentFillNormalized() * 100)));
    SetText(_levelLabel, Localization::Format("DezivesVaultTierLabel", vault.Tier() + 1));
    // At once too: until the next refresh the label would show the time left of an earlier showing, which is wrong.
    UpdateTimeLeft();
}

void DezivesVaultCard::OnBrokePiggy(const DezivesVaultRewardToDeliver& /*reward*/) {
    SetBuyItemHardCurrency();
    UpdateUi();
}

void DezivesVaultCard::OnFillPointsChangedNormalized(float /*before*/, float /*after*/) {
    UpdateUi();
}

// Opening

void DezivesVaultCard::OnPressedCard() {
    DezivesVaultInteractor& vault = Interactor();
    if (!vault.CanOpen()) return;
    vault.OpenPressed(std::string(Location));
    const auto breakVault = [](std::function<void(bool)> done) {
        App::DezivesVaultInteractor().SendBreakVaultRequestAndCacheResults(std::move(done));
    };
    // The vault's buyable has no real-money product, so there is no store purchase to report.
    const store::BuyCallback result = Guard(this, [this](store::BuyResult) { UpdateUi(); });
    if (vault.IsFull()) {
        _buyItemHardCurrency->BuyAsync(breakVault, result, true);
    } else {
        _buyItemHardCurrency->BuyAsyncWithGenericConfirmationPopup(
            Localization::Get("DezivesVaultConfirmTitle"), ToUpper(Localization::Get("DezivesVaultConfirmDescription")),
            breakVault, result, true);
    }
}

}  // namespace karvex::offers
