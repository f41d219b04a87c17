/*
 * A store row shows the currency amount of its pack, and a package card beside it lists the pack's
 * diamonds and coins. The row refreshes when it is enabled, when its pack or quantity changes and
 * when the remote configuration changes; it reads the pack's first currency entry, picks its own
 * or a comparative amount, and writes the label. Amounts stay in stored units until they are
 * written, where hard currency is scaled for display. The row also hands its pack to the buy panel
 * or buy item on its object, and the card reads the pack back from the row.
 */
#include "game/store/legacy/store_item_pack.h"

#include "base/log.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_item.h"
#include "game/store/panel/buy_panel.h"

namespace karvex::store {
namespace {

using localization::Localization;

/// The pack's first currency entry.
std::optional<PackItem> FirstCurrency(const StoreItemPackData& pack) {
    return pack.GetFirstItemOfType<CurrencyItemData>();
}

/// The sprite of the pack's first entry, whatever its kind: no name for one that is not a currency.
std::string FirstItemSpriteName(const StoreItemPackData& pack) {
    const std::vector<PackItem> items = pack.Items();
    if (items.empty() || !items.front().Item()) return {};
    return StoreItemPack::GetSpriteNameForData(*items.front().Item());
}

// A missing pack, a pack without an id and an id without product info all count as having none.
bool HasProductInfo(const StoreItemPackData* pack) {
    const IapId* id = pack ? pack->IapId() : nullptr;
    return id && id->GetProductInfo(1).has_value();
}

int TierOf(const StoreItemPackData& pack) {
    // Without an id the tier is 0, which ComparativeAmount refuses for a reference pack.
    const IapId* id = pack.IapId();
    return id ? id->ExpectedPriceTier() : 0;
}

}  // namespace

KARVEX_COMPONENT(StoreItemPack);
KARVEX_COMPONENT(PackageCardPresenter);

void StoreItemPack::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_data", _data);
    fields("_referenceData", _referenceData);
    fields("_currencyAmountLabel", _currencyAmountLabel);
    fields("_currencySprite", _currencySprite);
    fields("_currencyText", _currencyText);
    fields("_bestValueObject", _bestValueObject);
    fields("_bestValueLocalizationKey", _bestValueLocalizationKey);
    fields("_bestValueString", _bestValueString);
    fields("_noteLabel", _noteLabel);
    fields("_offLabel", _offLabel);
    fields("_buyPanelLabel", _buyPanelLabel);
    fields("_isPackage", _isPackage);
    fields("_packageValue", _packageValue);
    fields("_alternativeTopLabelGroup", _alternativeTopLabelGroup);
    fields("_alternativeTopSprite", _alternativeTopSprite);
    fields("_buyPanel", _buyPanel);
    fields("buyItem", _buyItem);
    fields("_quantity", _quantity);
    fields("_showComparativeValue", _showComparativeValue);
}

void StoreItemPack::SetData(const Ref<StoreItemPackData>& data) {
    _data = data;
    UpdateUI();
}

void StoreItemPack::SetQuantity(int quantity) {
    // The new quantity is stored first and the old one compared, so setting the same value again
    // costs no refresh.
    if (std::exchange(_quantity, quantity) != quantity) UpdateUI();
}

bool StoreItemPack::IsBestValue() const {
    // Also false while a parent of the badge is inactive, even if SetIsBestValue(true) was called.
    return _bestValueObject && _bestValueObject->ActiveInHierarchy();
}

void StoreItemPack::SetIsBestValue(bool isBestValue) {
    if (_bestValueObject) _bestValueObject->SetActive(isBestValue);
}

std::optional<std::string> StoreItemPack::NoteText() const {
    if (!_noteLabel) return std::nullopt;
    return _noteLabel->Text();
}

void StoreItemPack::SetNoteText(const std::string& text) {
    if (_noteLabel) _noteLabel->SetText(text);
}

store::BuyPanel* StoreItemPack::BuyPanel() {
    if (!_buyPanel) _buyPanel = GetComponent<store::BuyPanel>();
    return _buyPanel.Get();
}

store::BuyItem* StoreItemPack::BuyItem() {
    if (!_buyItem) _buyItem = GetComponent<store::BuyItem>();
    return _buyItem.Get();
}

void StoreItemPack::OnStart() {
    // Stays subscribed while the row is disabled; only OnDestroy ends it.
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &StoreItemPack::UpdateUI);
    // A row may carry a buy panel, a buy item or both; whichever is found gets the pack.
    if (store::BuyPanel* panel = BuyPanel()) panel->Set(_data.Get(), _quantity, BuyPanel::Options::All, Alignment{});
    if (store::BuyItem* item = BuyItem()) item->Set(_data.Get(), _quantity);
}

void StoreItemPack::OnEnable() {
    // Looked up afresh at each enabling, replacing the panel held until then.
    _buyPanel = GetComponent<store::BuyPanel>();
    UpdateUI();
    // Sent after the refresh, so listeners find the row's labels already updated.
    EnabledChanged();
}

void StoreItemPack::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void StoreItemPack::ChangeDataAndUpdateBuyPanelOrBuyItem(const Ref<StoreItemPackData>& newData) {
    _data = newData;
    UpdateUI();
    // A panel that already sells this pack is left alone; the buy item below is set regardless,
    // together with the quantity.
    if (store::BuyPanel* panel = BuyPanel(); panel && panel->Item().Get() != newData.Get()) {
        panel->SetItem(newData.Get());
        panel->UpdateUI();
    }
    if (store::BuyItem* item = BuyItem()) item->Set(newData.Get(), _quantity);
}

std::string StoreItemPack::GetSpriteNameForData(const core::LongItemData& item) {
    if (App::IsValid()) {
        const profile::Profile& user = App::User();
        // Currencies are told apart by the address of the player's own data objects, so an equal
        // copy would not match. Before the app is valid nothing can match, and the error is
        // logged.
        if (&item == &user.HardCurrencyData()) return "DiamondIcon";
        if (&item == &user.SoftCurrencyData()) return "CoinIcon";
        if (&item == &user.PVPCurrencyData()) return "pvpCurrency";
    }
    Log::Error("Data is not a valid currency");
    return {};
}

std::int64_t StoreItemPack::GetCorrectDisplayableAmount(std::int64_t internalAmount,
                                                        const core::LongItemData& packItem) {
    // Only hard currency is scaled: 50 stored diamonds are shown as 500, while 50 coins stay 50.
    if (App::IsValid() && &packItem == &App::User().HardCurrencyData()) {
        return App::UiHardCurrencyMultiplier().GetDisplayValue(internalAmount);
    }
    return internalAmount;
}

bool StoreItemPack::BothProductInfosExist() const {
    return HasProductInfo(_data.Get()) && HasProductInfo(_referenceData.Get());
}

// Answers how much currency this pack would hold at the reference pack's rate per price tier, or
// nothing while either price is unknown.
std::optional<std::int64_t> StoreItemPack::ComparativeAmount() const {
    if (!_referenceData || !_data || !BothProductInfosExist()) return std::nullopt;
    const std::optional<PackItem> reference = FirstCurrency(*_referenceData);
    const int referenceTier = TierOf(*_referenceData);
    // A reference pack without a price tier would divide by zero: it gives no comparison.
    if (!reference || referenceTier == 0) return std::nullopt;
    // Multiplies before dividing to keep the fraction: 100 at reference tier 2 gives 100 * 3 / 2 =
    // 150 for a tier 3 pack, whereas 3 / 2 taken first would be cut to 1 and give 100.
    return reference->Amount() * static_cast<std::int64_t>(TierOf(*_data)) / static_cast<std::int64_t>(referenceTier);
}

void StoreItemPack::UpdateUI() {
    if (_buyPanelLabel) _buyPanelLabel->SetText(Localization::Get("BuyIAPButton"));
    // Done before the checks below, so the main label is on and the alternative one off even for a
    // row without a pack.
    if (_currencyAmountLabel) _currencyAmountLabel->GetSceneObject().SetActive(true);
    if (_alternativeTopLabelGroup) _alternativeTopLabelGroup->SetActive(false);
    if (!_currencyAmountLabel || !_data) return;
    const std::optional<PackItem> packItem = FirstCurrency(*_data);
    if (!packItem || !packItem->Item()) return;

    std::int64_t amount = 0;
    // A pack that is its own reference has nothing to be compared with and goes on to the branches
    // below.
    if (ShowComparativeValue() && _referenceData && _referenceData != _data) {
        const std::optional<std::int64_t> comparative = ComparativeAmount();
        // The label keeps its earlier text until a later refresh finds both prices.
        if (!comparative) return;
        amount = *comparative;
    } else if (_referenceData && _offLabel) {
        // Until both prices are known the texts and badge stay as they are, but the off label is
        // hidden all the same.
        if (BothProductInfosExist()) {
            const std::string sprite = FirstItemSpriteName(*_data);
            if (_currencySprite) _currencySprite->SetSprite(Sprite(sprite));
            if (_alternativeTopSprite) _alternativeTopSprite->SetSprite(Sprite(sprite));
            _currencyAmountLabel->SetText(Localization::Format(
                _currencyText,
                core::FormattedString(GetCorrectDisplayableAmount(packItem->Amount(), *packItem->Item()))));
            // The authored key decides here, so a refresh through this branch overrides an earlier
            // SetIsBestValue.
            if (_bestValueObject) _bestValueObject->SetActive(!_bestValueLocalizationKey.empty());
            if (_bestValueString && !_bestValueLocalizationKey.empty()) {
                _bestValueString->SetText(Localization::Get(_bestValueLocalizationKey));
            }
        }
        _offLabel->SetActive(false);
        return;
    } else {
        // A row compared with a reference pack waits for both prices; one without a reference pack, its own.
        if (!HasProductInfo(_data.Get()) || (_referenceData && !HasProductInfo(_referenceData.Get()))) return;
        // With the comparison switched on, this branch is reached only without a reference or with
        // the pack as its own, so the amount comes out as the pack's own.
        const std::optional<std::int64_t> comparative = ShowComparativeValue() ? ComparativeAmount() : std::nullopt;
        amount = comparative.value_or(packItem->Amount());
    }
    // Scaled last, so that the comparison above works on stored amounts.
    _currencyAmountLabel->SetText(Localization::Format(
        _currencyText, core::FormattedString(GetCorrectDisplayableAmount(amount, *packItem->Item()))));
}

void PackageCardPresenter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("softCurrencyLabel", _softCurrencyLabel);
    fields("hardCurrencyLabel", _hardCurrencyLabel);
    fields.Method("UpdateUI", &PackageCardPresenter::UpdateUI);
}

void PackageCardPresenter::OnCreate() {
    // The buy panel on the object refreshes it too, once it shows the price.
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &PackageCardPresenter::UpdateUI);
}

void PackageCardPresenter::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void PackageCardPresenter::UpdateUI() {
    if (!_itemPack) _itemPack = GetComponent<StoreItemPack>();
    // The app must be valid because the entries are matched against the player's currency objects.
    if (!_itemPack || !_itemPack->Data() || !App::IsValid()) return;
    const profile::Profile& user = App::User();
    // Entries are not added up: if a currency occurs twice, the later entry's amount stays on the
    // label. A currency that the pack lacks leaves its label untouched.
    for (const PackItem& entry : _itemPack->Data()->Items()) {
        const core::LongItemData* item = entry.Item().Get();
        if (item == &user.HardCurrencyData() && _hardCurrencyLabel) {
            _hardCurrencyLabel->SetText(
                "\u2022 " + core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(entry.Amount())));
        } else if (item == &user.SoftCurrencyData() && _softCurrencyLabel) {
            // Grouped as the language groups digits, like the diamonds' line: the game writes every amount of four
            // digits or more that it shows so, never as a bare run of digits.
            _softCurrencyLabel->SetText("\u2022 " + core::FormattedString(entry.Amount()));
        }
    }
}

}  // namespace karvex::store
