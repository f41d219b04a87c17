#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/utils/time_utils.h"
#include "game/store/currency.h"

namespace karvex {
class Image;
class Label;
class LayoutGroup;
class Widget;
}  // namespace karvex

namespace karvex::store {

class BuyPanel;
class StoreItemPackData;

/// A limited pack of the older packs store, sold between two dates, whose units left fall with the time left. Its
/// dates are in UTC, compared as they stand with the trusted clock.
class PressureOfferInfo {
public:
    void Describe(Fields& fields);

    // Each field is read and written. The game never writes one at run time: offers are authored, and only the
    // tests build theirs through the setters.
    const Ref<StoreItemPackData>& Data() const { return _data; }
    void SetData(const Ref<StoreItemPackData>& data) { _data = data; }
    bool ShowWatch() const { return _showWatch; }
    void SetShowWatch(bool show) { _showWatch = show; }
    int MaxUnits() const { return _maxUnits; }
    void SetMaxUnits(int units) { _maxUnits = units; }
    const std::string& PressureStickerString() const { return _pressureStickerString; }
    void SetPressureStickerString(std::string key) { _pressureStickerString = std::move(key); }
    const Sprite& PackageIllustration() const { return _packageIllustration; }
    void SetPackageIllustration(Sprite illustration) { _packageIllustration = std::move(illustration); }
    /// None without a key; otherwise the key's text with the units at the start.
    std::optional<std::string> RedbarTextString() const;
    void SetRedbarTextString(std::string key) { _redbarTextString = std::move(key); }

    /// Never below zero.
    TimeSpan TimeLeft() const;
    TimeSpan TotalTime() const;
    DateTime EndingDate() const { return _endDate; }
    /// "hh:mm:ss"; whole days are left out.
    std::string FormattedTimeLeft() const;
    bool OfferActive() const { return TimeLeft() > TimeSpan(); }
    /// From the units at the start down to none at the end, in proportion to the time left, rounded up.
    int UnitsLeft() const;
    void SetDates(DateTime startTime, DateTime endTime);

private:
    Ref<StoreItemPackData> _data;
    bool _showWatch = false;
    int _maxUnits = 0;
    core::KarvexUtils::DateTimeWrapper _endDate;
    core::KarvexUtils::DateTimeWrapper _startDate;
    std::string _pressureStickerString;
    std::string _redbarTextString;
    /// A sprite, since this engine's images draw sprites rather than bare textures.
    Sprite _packageIllustration;
};

/// The limited packs that may be offered. Nothing reads it: no limited pack is on sale, and the asset is kept so that
/// authored offer lists still load.
class PressureOfferData : public Asset {
public:
    void Describe(Fields& fields) override;

private:
    std::vector<PressureOfferInfo> _possibleOffers;
};

/// A row of a limited pack: the units left, a clock, and its price set against a reference pack's.
class PressureStoreItemPack final : public Component {
public:
    Signal<> EnabledChanged;

    void Describe(Fields& fields) override;

    const Ref<StoreItemPackData>& Data() const { return _data; }
    void SetData(const Ref<StoreItemPackData>& data) { _data = data; }
    int Quantity() const { return _quantity; }
    void SetQuantity(int quantity);
    bool IsBestValue() const;
    void SetIsBestValue(bool isBestValue);
    /// The buy panel on the row's own object, which the row's template always carries.
    store::BuyPanel* BuyPanel();
    static std::string GetSpriteNameForData(const core::LongItemData& item);
    /// With none, the row sells nothing.
    void SetInfo(std::optional<PressureOfferInfo> offerInfo);
    const std::optional<PressureOfferInfo>& OfferInfo() const { return _offerInfo; }
    void UpdateUI();

private:
    void OnEnable() override;
    void OnDisable() override { EnabledChanged(); }
    void OnUpdate() override;
    void SetBuyPanel(store::BuyPanel& panel, const Ref<StoreItemPackData>& data, int quantity) const;
    void SetDisabled(bool disabled);
    void UpdateComparativePrice(const core::LongItemData& rowItem, std::int64_t rowAmount);

    Ref<StoreItemPackData> _data;
    Ref<StoreItemPackData> _referenceData;
    std::string _currencyText;
    std::string _iapValueFormatText = "IAPValueFormat";
    Ref<store::BuyPanel> _referenceBuyPanel;
    Ref<Widget> _buyPanelCollider;
    /// A row without an amount label shows no amount and stops its refresh there.
    Ref<Label> _currencyAmountLabel;
    /// The row's template has no currency sprite and no black square; each use checks.
    Ref<Image> _currencySprite;
    Ref<SceneObject> _bestValueGO;
    Ref<Label> _bestValueString;
    Ref<Image> _illustrationTexture;
    Ref<SceneObject> _disabledOverlay;
    Ref<SceneObject> _blackSquareGO;
    Ref<Label> _blackSquareString;
    Ref<SceneObject> _redbarGO;
    Ref<Label> _redbarCountdownTimer;
    Ref<Label> _redbarFlavorText;
    Ref<SceneObject> _clockPartGO;
    Ref<Label> _clockLabel;
    Ref<Label> _offLabel;
    Ref<Label> _iapLabel;
    Ref<Label> _singleIapLabel;
    std::optional<PressureOfferInfo> _offerInfo;
    Ref<store::BuyPanel> _buyPanel;
    int _quantity = 1;
};

/// Lays out the rows of limited packs. No limited pack is on sale: every row stays hidden.
class PressureStoreController final : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateUI();
    void SetCardInfo(PressureStoreItemPack& card, std::optional<PressureOfferInfo> info) {
        card.SetInfo(std::move(info));
    }
    const std::vector<PressureOfferInfo>& CheckActiveOffers() const { return _emptyOffers; }

private:
    void OnEnable() override;
    void OnDestroy() override;

    std::vector<Ref<PressureStoreItemPack>> _offerCards;
    Ref<LayoutGroup> _uiGrid;
    CurrencyType _currencyType = CurrencyType::HardCurrency;
    std::vector<PressureOfferInfo> _activeOffers;
    Ref<SceneObject> _freeDiamonds;
    std::vector<PressureOfferInfo> _emptyOffers;
};

}  // namespace karvex::store
