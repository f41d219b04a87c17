#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex
namespace karvex::core {
class LongItemData;
}

namespace karvex::store {

class BuyItem;
class BuyPanel;
class StoreItemPackData;

/// One pack for sale in a row of the store: its currency amount beside the buy panel that sells it, optionally set
/// against a reference pack to show what it is worth.
class StoreItemPack final : public Component {
public:
    Signal<> EnabledChanged;

    void Describe(Fields& fields) override;

    const Ref<StoreItemPackData>& Data() const { return _data; }
    /// Refreshes the row.
    void SetData(const Ref<StoreItemPackData>& data);
    int Quantity() const { return _quantity; }
    void SetQuantity(int quantity);
    bool ShowComparativeValue() const { return _showComparativeValue; }
    void SetShowComparativeValue(bool show) { _showComparativeValue = show; }
    bool IsBestValue() const;
    void SetIsBestValue(bool isBestValue);
    /// Empty without a note label.
    std::optional<std::string> NoteText() const;
    void SetNoteText(const std::string& text);
    store::BuyPanel* BuyPanel();
    store::BuyItem* BuyItem();

    /// Puts another pack into the row and into its buy panel or buy item.
    void ChangeDataAndUpdateBuyPanelOrBuyItem(const Ref<StoreItemPackData>& newData);
    static std::string GetSpriteNameForData(const core::LongItemData& item);
    static std::int64_t GetCorrectDisplayableAmount(std::int64_t internalAmount, const core::LongItemData& packItem);
    void UpdateUI();

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override { EnabledChanged(); }
    void OnDestroy() override;
    std::optional<std::int64_t> ComparativeAmount() const;
    bool BothProductInfosExist() const;

    Ref<StoreItemPackData> _data;
    Ref<StoreItemPackData> _referenceData;
    Ref<Label> _currencyAmountLabel;
    /// The bundle review row shows no currency and has neither sprite; each use checks.
    Ref<Image> _currencySprite;
    std::string _currencyText;
    Ref<SceneObject> _bestValueObject;
    std::string _bestValueLocalizationKey;
    Ref<Label> _bestValueString;
    Ref<Label> _noteLabel;
    Ref<SceneObject> _offLabel;
    Ref<Label> _buyPanelLabel;
    bool _isPackage = false;
    float _packageValue = 0;
    Ref<SceneObject> _alternativeTopLabelGroup;
    Ref<Image> _alternativeTopSprite;
    Ref<store::BuyPanel> _buyPanel;
    Ref<store::BuyItem> _buyItem;
    int _quantity = 1;
    bool _showComparativeValue = false;
};

/// Writes a package card's currency lines from the pack of its row.
class PackageCardPresenter final : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateUI();

private:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<Label> _softCurrencyLabel;
    Ref<Label> _hardCurrencyLabel;
    Ref<StoreItemPack> _itemPack;
};

}  // namespace karvex::store
