#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::store {
class Iap;
class IBuyable;
class StoreItemPackData;
struct IapReward;
}  // namespace karvex::store

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::metagame {
struct ItemAmount;
struct TemporaryBoostDataOffers;
struct LootBoxOffer;
}  // namespace karvex::metagame

namespace karvex::store::currencycard {

/// The size class of a pack's picture.
KARVEX_ENUM(PackIllustrationSize, INVALID = 0, ONE = 1, TWO = 2, THREE = 3, FOUR = 4, FIVE = 5, SIX = 6, EXTRA = 7);

/// One size class's picture and scales.
struct IllustrationSizePair {
    PackIllustrationSize PackSize = PackIllustrationSize::INVALID;
    Sprite Illustration;
    float IllustrationSize = 1;
    float FlareSize = 1;

    void Describe(Fields& fields);
};

/// How one currency's packs look: its icon, its flare and a picture for each size class.
class CurrencyPackVisualTable : public Asset {
public:
    void Describe(Fields& fields) override;

    const std::string& IconSpriteNameOnAtlas() const { return _iconSpriteNameOnAtlas; }
    const Sprite& FlareTexture() const { return _flareTexture; }
    Color FlareColor() const { return _flareColor; }
    Sprite GetIllustration(PackIllustrationSize size) const;
    float GetIllustrationSize(PackIllustrationSize size) const;
    float GetFlareSize(PackIllustrationSize size) const;

private:
    const IllustrationSizePair* Find(PackIllustrationSize size) const;

    std::string _iconSpriteNameOnAtlas;
    Sprite _flareTexture;
    Color _flareColor = Color::White;
    std::vector<IllustrationSizePair> _illustrationPairs;
    Sprite _missingIllustrationSizeTexture;
    Sprite _invalidSizeTexture;
};

/// The packs of one size class.
struct PackToSize {
    PackIllustrationSize Size = PackIllustrationSize::INVALID;
    std::vector<Ref<StoreItemPackData>> Packs;

    void Describe(Fields& fields);
};

/// Which size class each pack's picture has.
class CurrencyPackIllustrationSizeTable : public Asset {
public:
    void Describe(Fields& fields) override;

    /// `INVALID` for a pack that the table does not list.
    PackIllustrationSize GetPackageIllustrationSize(const StoreItemPackData& pack);
    /// Made from the table at its first use and kept.
    const std::map<std::string, PackIllustrationSize>& OptimizationDictionary();

private:
    std::vector<PackToSize> _packSizeTable;
    std::optional<std::map<std::string, PackIllustrationSize>> _optimizationDictionary;
};

/// A currency card's amount label: the amount in the game's big-number format.
class CurrencyCardAmountLabel : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void SetAmount(std::int64_t currencyAmount);

protected:
    /// Writes `amount`; a template may put the component on the label itself rather than name one.
    void Show(std::int64_t amount);

private:
    Ref<Label> _label;
};

/// An amount label that shows the card's amount times its own multiplier, cut toward zero.
class MultipliedCurrencyCardAmountLabel final : public CurrencyCardAmountLabel {
public:
    void Describe(Fields& fields) override;

    void SetAmount(std::int64_t currencyAmount) override;

private:
    float _amountMultiplier = 1;
};

/// What a currency card shows. Its name differs from the pack store's own currency card view, since components are
/// made from templates by their class name alone.
class CurrencyPackCardView final : public Component {
public:
    struct Info {
        std::string Title;
        std::string Price;
        std::int64_t CurrencyAmount = 0;
        bool HasStamp = false;
        std::string StampText;
        Sprite Illustration;
        float IllustrationSize = 1;
        Sprite Flare;
        float FlareSize = 1;
        Color FlareColor = Color::White;
        std::string IconSpriteName;
    };

    void Describe(Fields& fields) override;

    void SetUp(const Info& info);
    void PurchaseClick() { Clicked(); }

private:
    Ref<Label> _packTitleLabel;
    std::vector<Ref<CurrencyCardAmountLabel>> _currencyLabels;
    Ref<SceneObject> _stampObject;
    Ref<Label> _stampText;
    Ref<Image> _currencyIcon;
    Ref<Image> _packIllustration;
    /// What is scaled with the picture and with the flare; a template that names none scales the image itself.
    Ref<Transform> _packIllustrationTransform;
    Ref<Image> _packFlare;
    Ref<Transform> _packFlareTransform;
    Ref<Label> _priceLabel;

public:
    Signal<> Clicked;
};

/// Turns a currency pack into what its card shows.
class CurrencyCardViewFormatter {
public:
    KARVEX_ENUM(StampType, None = 0, BestValue = 1, MostPopular = 2);

    static constexpr const char* iapText = "BuyIAPButton";
    static constexpr const char* iapValueFormatText = "IAPValueFormat";
    static constexpr const char* mostPopularStampTextKey = "UpgradeButtonMostPopularHighlight";
    static constexpr const char* bestValueStampTextKey = "UpgradeButtonBestValueHighlight";

    CurrencyCardViewFormatter(const CurrencyPackVisualTable* softVisualTable,
                              const CurrencyPackVisualTable* hardVisualTable,
                              const CurrencyPackVisualTable* pvpVisualTable,
                              CurrencyPackIllustrationSizeTable* sizeTable);

    CurrencyPackCardView::Info GetViewInfo(const StoreItemPackData& currencyPack, StampType stampType) const;
    static std::string GetStampText(StampType stampType);
    /// The price in the store's format; "Buy" while the store does not know the product.
    static std::string GetIapPriceLabel(const IBuyable& itemPackData, int quantity);

private:
    const CurrencyPackVisualTable* _softVisualTable;
    const CurrencyPackVisualTable* _hardVisualTable;
    const CurrencyPackVisualTable* _pvpVisualTable;
    CurrencyPackIllustrationSizeTable* _sizeTable;
};

/// Picks a currency's pictures from its visual table.
class CurrencyCardVisualSelector {
public:
    CurrencyCardVisualSelector(const CurrencyPackVisualTable* soft, const CurrencyPackVisualTable* hard,
                               const CurrencyPackVisualTable* pvp);

    /// The PvP table for PvP currency, the hard one for hard currency, the soft one for anything else.
    const CurrencyPackVisualTable* GetCorrectVisual(CurrencyType type) const;
    Sprite GetPackIllustration(CurrencyType type, PackIllustrationSize size) const;
    float GetPackIllustrationSize(CurrencyType type, PackIllustrationSize size) const;
    Sprite GetPackFlare(CurrencyType type) const;
    Color GetPackFlareColor(CurrencyType type) const;
    float GetPackFlareSize(CurrencyType type, PackIllustrationSize size) const;
    std::string GetIconSpriteNameFromAtlas(CurrencyType type) const;

private:
    const CurrencyPackVisualTable* _softCurrencyVisualTableInfo;
    const CurrencyPackVisualTable* _hardCurrencyVisualTableInfo;
    const CurrencyPackVisualTable* _pvpCurrencyVisualTableInfo;
};

/// A card of the older packs store that sells one currency pack for real money, laid out with the screen.
class PackStoreCurrencyCardPreLoaded final : public Component {
public:
    using StampType = CurrencyCardViewFormatter::StampType;
    using Action = std::function<void()>;

    void Describe(Fields& fields) override;

    const Ref<StoreItemPackData>& Item() const { return _item; }
    void OnClicked();
    void PurchaseWithCollectRewardPopup(Action successCallback, Action failCallback);
    void PurchaseWithResultCallback(std::function<void(BuyResult)> result);
    void TriggerCollectRewards(const std::string& title, const std::vector<std::string>& weapons,
                               const std::vector<std::string>& gears,
                               const std::vector<metagame::TemporaryBoostDataOffers>& temporaryBoosts,
                               std::int64_t softCurrency, int hardCurrency, int pvpCurrency,
                               const std::vector<metagame::LootBoxOffer>& lootBoxOffers,
                               Action finishedCollectingRewards);
    bool CanTriggerPostPurchaseDiscountOffer() const;
    void TriggerPostPurchaseDiscountOffer(IBuyable& items, int quantity);
    bool CanTriggerBuyCancelConfirmation() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    /// The authored popups, or else those of the card's scene.
    Ref<ui::PopupFactory> Popups();

    /// Set by every placement of the card in the store; the card's template, which each placement builds on, has none.
    Ref<StoreItemPackData> _item;
    PurchaseProcessor _purchaseProcessor = PurchaseProcessor::Default;
    /// A card laid out on a screen whose template names no popup factory finds its scene's on first need.
    Ref<ui::PopupFactory> _popupFactory;
    StampType _stampType = StampType::None;
    Ref<CurrencyPackVisualTable> _softVisualTable;
    Ref<CurrencyPackVisualTable> _hardVisualTable;
    Ref<CurrencyPackVisualTable> _pvpVisualTable;
    Ref<CurrencyPackIllustrationSizeTable> _sizeTable;
    Ref<CurrencyPackCardView> _currencyCardView;
    std::string _cardTitle;
    /// The store's purchaser, taken when the card is made; none for a card made without a running game.
    Ref<Iap> _iapPurchaser;
    bool _purchasing = false;
};

}  // namespace karvex::store::currencycard
