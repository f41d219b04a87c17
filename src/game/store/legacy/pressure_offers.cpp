/*
 * Shows time-limited pack offers on cards and works out the numbers they display.
 * PressureOfferInfo derives the time and the units left from its two dates and the clock, with no
 * count of sales. PressureStoreItemPack takes an offer through SetInfo, fills its labels and buy
 * panel in UpdateUI, and keeps the countdown and clock current in OnUpdate.
 * UpdateComparativePrice, the last step of a full refresh, holds the pack against a reference pack
 * to choose between one price and a pair. PressureStoreController listens to the cards' buy panels
 * and switches the cards off when one of them updates.
 */
#include "game/store/legacy/pressure_offers.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/number_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/store/panel/buy_panel.h"

namespace karvex::store {
namespace {

using localization::Localization;

// A result always carries a non-null item, so callers may dereference Item() at once. A null pack,
// a pack without a currency and an entry without an item all give nullopt.
std::optional<PackItem> FirstCurrency(const StoreItemPackData* pack) {
    if (!pack) return std::nullopt;
    std::optional<PackItem> item = pack->GetFirstItemOfType<CurrencyItemData>();
    if (!item || !item->Item()) return std::nullopt;
    return item;
}

// Zero stands for no pack or no IAP id. For the reference pack that turns the price comparison
// off, as it needs a tier of at least 1.
int TierOf(const StoreItemPackData* pack) {
    const IapId* id = pack ? pack->IapId() : nullptr;
    return id ? id->ExpectedPriceTier() : 0;
}

std::string TwoDigits(int value) {
    return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

/// The price that a panel shows, when its product is known to the shop.
std::optional<std::string> PriceOf(store::BuyPanel& panel) {
    const std::optional<ProductInfo> info = panel.GetIapProductInfo();
    if (!info) return std::nullopt;
    std::string price = info->Price();
    if (price.empty()) return std::nullopt;
    return price;
}

}  // namespace

KARVEX_ASSET(PressureOfferData);
KARVEX_COMPONENT(PressureStoreItemPack);
KARVEX_COMPONENT(PressureStoreController);

void PressureOfferInfo::Describe(Fields& fields) {
    fields("_data", _data);
    fields("_showWatch", _showWatch);
    fields("_maxUnits", _maxUnits);
    fields("_endDate", _endDate);
    fields("_startDate", _startDate);
    fields("_pressureStickerString", _pressureStickerString);
    fields("_redbarTextString", _redbarTextString);
    fields("_packageIllustration", _packageIllustration);
}

// An empty result also tells UpdateUI to hide the countdown and the flavor text.
std::optional<std::string> PressureOfferInfo::RedbarTextString() const {
    if (_redbarTextString.empty()) return std::nullopt;
    return Localization::Format(_redbarTextString, _maxUnits);
}

TimeSpan PressureOfferInfo::TimeLeft() const {
    const TimeSpan left = _endDate.ToDateTime() - core::TrustedClock::UtcNow();
    // Held at zero once the end has passed, so an ended offer reads 00:00:00 in FormattedTimeLeft
    // and has no units in UnitsLeft.
    return left < TimeSpan() ? TimeSpan() : left;
}

TimeSpan PressureOfferInfo::TotalTime() const {
    return _endDate.ToDateTime() - _startDate.ToDateTime();
}

std::string PressureOfferInfo::FormattedTimeLeft() const {
    const TimeSpan left = TimeLeft();
    return TwoDigits(left.Hours()) + ":" + TwoDigits(left.Minutes()) + ":" + TwoDigits(left.Seconds());
}

// Units fall in step with time, not with purchases. With 50 units over 24 hours and 6 hours left,
// the ratio is 0.25 and 12.5 units become 13; rounding up keeps at least one unit on show until
// the end. Before the start more time is left than the total, and the clamp holds the ratio at 1.
// An end date earlier than the start gives 0.
int PressureOfferInfo::UnitsLeft() const {
    const auto total = static_cast<float>(TotalTime().TotalSeconds());
    const auto left = static_cast<float>(TimeLeft().TotalSeconds());
    // An offer of no length takes the ratio's limit: every unit while time is left, and none once it has ended,
    // where the quotient would not be a number and would reach the rounding as such.
    const float ratio = total > 0 ? std::clamp(left / total, 0.0F, 1.0F) : (total == 0 && left > 0 ? 1.0F : 0.0F);
    return static_cast<int>(std::ceil(static_cast<float>(_maxUnits) * ratio));
}

void PressureOfferInfo::SetDates(DateTime startTime, DateTime endTime) {
    _startDate = core::KarvexUtils::DateTimeWrapper(startTime);
    _endDate = core::KarvexUtils::DateTimeWrapper(endTime);
}

void PressureOfferData::Describe(Fields& fields) {
    fields("_possibleOffers", _possibleOffers);
}

void PressureStoreItemPack::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_data", _data);
    fields("_referenceData", _referenceData);
    fields("_currencyText", _currencyText);
    fields("_iapValueFormatText", _iapValueFormatText);
    fields.Required("_referenceBuyPanel", _referenceBuyPanel);
    fields.Required("_buyPanelCollider", _buyPanelCollider);
    fields("_currencyAmountLabel", _currencyAmountLabel);
    fields("_currencySprite", _currencySprite);
    fields.Required("_bestValueGO", _bestValueGO);
    fields.Required("_bestValueString", _bestValueString);
    fields.Required("_illustrationTexture", _illustrationTexture);
    fields.Required("_disabledOverlay", _disabledOverlay);
    fields("_blackSquareGO", _blackSquareGO);
    fields("_blackSquareString", _blackSquareString);
    fields.Required("_redbarGO", _redbarGO);
    fields.Required("_redbarCountdownTimer", _redbarCountdownTimer);
    fields.Required("_redbarFlavorText", _redbarFlavorText);
    fields.Required("_clockPartGO", _clockPartGO);
    fields.Required("_clockLabel", _clockLabel);
    fields.Required("_offLabel", _offLabel);
    fields.Required("_iapLabel", _iapLabel);
    fields.Required("_singleIapLabel", _singleIapLabel);
    fields("_buyPanel", _buyPanel);
    fields("_quantity", _quantity);
}

void PressureStoreItemPack::SetQuantity(int quantity) {
    if (std::exchange(_quantity, quantity) != quantity) UpdateUI();
}

// Reads the badge object's state and no stored flag, so a refresh in UpdateUI, which sets the
// badge from the sticker text, replaces what SetIsBestValue set.
bool PressureStoreItemPack::IsBestValue() const {
    return _bestValueGO->ActiveInHierarchy();
}

void PressureStoreItemPack::SetIsBestValue(bool isBestValue) {
    _bestValueGO->SetActive(isBestValue);
}

// Fetched on first use and kept. The methods here dereference the result, so the card needs a
// BuyPanel component beside it.
store::BuyPanel* PressureStoreItemPack::BuyPanel() {
    if (!_buyPanel) _buyPanel = GetComponent<store::BuyPanel>();
    return _buyPanel.Get();
}

std::string PressureStoreItemPack::GetSpriteNameForData(const core::LongItemData& item) {
    return StoreItemPack::GetSpriteNameForData(item);
}

void PressureStoreItemPack::SetBuyPanel(store::BuyPanel& panel, const Ref<StoreItemPackData>& data,
                                        int quantity) const {
    panel.Set(data.Get(), quantity, BuyOptions::All, Alignment{}, 0, false);
}

void PressureStoreItemPack::SetInfo(std::optional<PressureOfferInfo> offerInfo) {
    _offerInfo = std::move(offerInfo);
    if (_offerInfo) {
        _data = _offerInfo->Data();
        _illustrationTexture->SetSprite(_offerInfo->PackageIllustration());
        // UpdateUI fills the panel again with _quantity, but returns before that for a pack
        // without a currency; such a pack keeps the quantity of 1 set here.
        SetBuyPanel(*BuyPanel(), _data, 1);
    } else {
        _data = nullptr;
    }
    UpdateUI();
}

void PressureStoreItemPack::SetDisabled(bool disabled) {
    // Overlay and collider are opposites: a disabled card is covered and its collider is off.
    _disabledOverlay->SetActive(disabled);
    _buyPanelCollider->SetEnabled(!disabled);
}

void PressureStoreItemPack::UpdateUI() {
    if (_currencyAmountLabel) _currencyAmountLabel->GetSceneObject().SetActive(true);
    if (!_currencyAmountLabel || !_data) return;
    const std::optional<PackItem> rowItem = FirstCurrency(_data.Get());
    if (!rowItem) return;

    if (_currencySprite) {
        // The pack's first entry, whatever its kind, names the sprite; the amount is its first currency's.
        const std::vector<PackItem> items = _data->Items();
        const std::string sprite =
            items.empty() || !items.front().Item() ? std::string() : GetSpriteNameForData(*items.front().Item());
        _currencySprite->SetSprite(Sprite(sprite));
    }
    // All three go on first, because the two-price branch of UpdateComparativePrice relies on
    // _offLabel being active already; that method then hides what it does not use.
    for (const Ref<Label>& label : {_singleIapLabel, _iapLabel, _offLabel}) label->GetSceneObject().SetActive(true);
    _currencyAmountLabel->SetText(Localization::Format(
        _currencyText,
        core::FormattedString(StoreItemPack::GetCorrectDisplayableAmount(rowItem->Amount(), *rowItem->Item()))));
    // Both panels get their packs before UpdateComparativePrice runs, since it reads both prices
    // from them.
    if (_referenceBuyPanel) SetBuyPanel(*_referenceBuyPanel, _referenceData, 1);
    SetBuyPanel(*BuyPanel(), _data, _quantity);

    if (!_offerInfo) {
        for (const Ref<SceneObject>& part : {_redbarGO, _clockPartGO, _bestValueGO, _disabledOverlay})
            part->SetActive(false);
        if (_blackSquareGO) _blackSquareGO->SetActive(false);
    } else if (!_offerInfo->OfferActive()) {
        // With _data cleared, the nested UpdateUI stops at its early return, so the call nests
        // only once and the overlay shown here stays. With _offerInfo gone, OnUpdate leaves the
        // card alone too.
        _data = nullptr;
        _offerInfo.reset();
        _disabledOverlay->SetActive(true);
        UpdateUI();
        return;
    } else {
        const PressureOfferInfo& offer = *_offerInfo;
        const std::optional<std::string> redbar = offer.RedbarTextString();
        _bestValueGO->SetActive(!offer.PressureStickerString().empty());
        if (_blackSquareGO) _blackSquareGO->SetActive(false);
        _clockPartGO->SetActive(offer.ShowWatch());
        _redbarGO->SetActive(offer.UnitsLeft() > 0 || offer.ShowWatch() || redbar.has_value());
        _redbarCountdownTimer->GetSceneObject().SetActive(redbar.has_value());
        _redbarFlavorText->GetSceneObject().SetActive(redbar.has_value());
        SetDisabled(!offer.OfferActive());
        if (!offer.PressureStickerString().empty()) {
            // The number in the sticker is random and drawn anew at each refresh. The lower bound
            // is a fifth of MaxUnits but at most 5, the upper one MaxUnits but at most 50: 12
            // units give 2 and 12, 100 units give 5 and 50.
            const int low = std::min(static_cast<int>(RoundHalfEven(static_cast<float>(offer.MaxUnits()) * 0.2F)), 5);
            const int high = std::min(offer.MaxUnits(), 50);
            _bestValueString->SetText(Localization::Format(offer.PressureStickerString(), Random::Range(low, high)));
        }
        _redbarFlavorText->SetText(redbar.value_or(""));
        // Grouped as the language groups digits, like every quantity that the game shows.
        _redbarCountdownTimer->SetText(redbar ? localization::Number(offer.UnitsLeft()) : "");
        _clockLabel->SetText(offer.FormattedTimeLeft());
    }
    UpdateComparativePrice(*rowItem->Item(), rowItem->Amount());
}

// Compares the pack with its cost at the reference pack's rate. Say the reference grants 100 for
// 1.99 at tier 2, and this pack 250 at tier 4: worthTier is 250 * 2 / 100 = 5, above 4, so two
// prices show, the worth being 4.975 rounded up to 5.00. At tier 5 or higher the same pack shows
// only its own price, as it does when either price is unknown.
void PressureStoreItemPack::UpdateComparativePrice(const core::LongItemData&, std::int64_t rowAmount) {
    store::BuyPanel* panel = BuyPanel();
    const std::optional<PackItem> referenceItem = FirstCurrency(_referenceData.Get());
    const int referenceTier = TierOf(_referenceData.Get());
    const int rowTier = TierOf(_data.Get());
    // A reference pack that grants nothing has no worth to compare with.
    if (referenceItem && referenceTier >= 1 && referenceItem->Amount() > 0) {
        const std::int64_t referenceAmount = referenceItem->Amount();
        // Multiplied before dividing, as the integer division drops the fraction: 250 / 100 * 2
        // would give 4 and not 5.
        const std::int64_t worthTier = rowAmount * referenceTier / referenceAmount;
        const std::optional<std::string> rowPrice = PriceOf(*panel);
        const std::optional<std::string> referencePriceText = PriceOf(*_referenceBuyPanel);
        const bool pricesKnown = rowPrice && referencePriceText;
        std::optional<double> parsed =
            pricesKnown ? core::KarvexUtils::ParseCurrencyNumber(*referencePriceText) : std::nullopt;
        // When the reference price's text cannot be parsed as a number, the tier itself serves as
        // the price.
        const auto referencePrice = static_cast<float>(parsed.value_or(referenceTier));
        if (worthTier >= 1 && pricesKnown && rowTier < worthTier) {
            _singleIapLabel->GetSceneObject().SetActive(false);
            _iapLabel->GetSceneObject().SetActive(true);
            const float worth =
                std::ceil(referencePrice / static_cast<float>(referenceAmount) * static_cast<float>(rowAmount));
            SetBuyPanel(*panel, _data, _quantity);
            // Here _iapLabel carries the worked-out worth, and _offLabel the price the shop gives
            // for this pack.
            _iapLabel->SetText(Localization::Format(_iapValueFormatText, Format("{0:F2}", worth)));
            _offLabel->SetText(Localization::Format(_iapValueFormatText, *rowPrice));
            return;
        }
    }
    SetBuyPanel(*panel, _data, _quantity);
    _singleIapLabel->GetSceneObject().SetActive(true);
    _iapLabel->GetSceneObject().SetActive(false);
    _offLabel->GetSceneObject().SetActive(false);
    _singleIapLabel->SetText(panel->GetIapLabelString());
}

void PressureStoreItemPack::OnEnable() {
    _buyPanel = GetComponent<store::BuyPanel>();
    UpdateUI();
    // Announced after the refresh, so listeners find the card already updated.
    EnabledChanged();
}

// Keeps the texts and the disabled state current between refreshes. An offer that ends meanwhile
// is only covered and blocked here; its data is dropped at the next UpdateUI.
void PressureStoreItemPack::OnUpdate() {
    if (!_offerInfo) return;
    _redbarCountdownTimer->SetText(localization::Number(_offerInfo->UnitsLeft()));  // grouped, as in UpdateUI
    _clockLabel->SetText(_offerInfo->FormattedTimeLeft());
    SetDisabled(!_offerInfo->OfferActive());
}

void PressureStoreController::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_offerCards", _offerCards);
    fields.Required("_uiGrid", _uiGrid);
    fields("_currencyType", _currencyType);
    fields("_activeOffers", _activeOffers);
    fields("_freeDiamonds", _freeDiamonds);
}

// A card left empty in the template (a row removed from the layout) is passed over.
void PressureStoreController::OnEnable() {
    for (const Ref<PressureStoreItemPack>& card : _offerCards) {
        if (!card) continue;
        if (const Ref<store::BuyPanel> panel = card->GetComponent<store::BuyPanel>()) {
            // Once however often the controller is enabled: a subscription left from an earlier enabling would run
            // every update once more.
            panel->Updated.Unsubscribe(this, &PressureStoreController::UpdateUI);
            panel->Updated.Subscribe(this, &PressureStoreController::UpdateUI);
        }
    }
}

// Undoes the subscriptions made in OnEnable, so that no panel on these cards keeps a handler into
// a destroyed controller.
void PressureStoreController::OnDestroy() {
    for (const Ref<PressureStoreItemPack>& card : _offerCards) {
        if (!card) continue;
        if (const Ref<store::BuyPanel> panel = card->GetComponent<store::BuyPanel>())
            panel->Updated.UnsubscribeAll(this);
    }
}

void PressureStoreController::UpdateUI() {
    _activeOffers = CheckActiveOffers();
    for (const Ref<PressureStoreItemPack>& card : _offerCards) {
        if (!card) continue;
        // Each card goes inactive and gets an empty info before the grid is laid out, so one
        // Reposition after the loop covers them all.
        card->GetSceneObject().SetActive(false);
        SetCardInfo(*card, std::nullopt);
    }
    _uiGrid->Reposition();
}

}  // namespace karvex::store
