#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/type_name.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/rect_bounds_retriever.h"
#include "game/economy/lootboxes/loot_box_records.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/card.h"

namespace karvex {
class Button;
class Image;
class Texture;
class RectTransform;
class Label;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
}  // namespace karvex::ui

namespace karvex::gear {
struct PvpBonusParams;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex {
class Material;
}  // namespace karvex

namespace karvex::mods {
class ModItem;
class SpecialBulletData;
}  // namespace karvex::mods

namespace karvex::weapons {
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
class TemporaryBoostThumbnailFromBundleViewController;
class ThumbnailFromBundleView;
}  // namespace karvex::bundles

namespace karvex::store::view {
class AspectRatioFitter;
}  // namespace karvex::store::view

namespace karvex::economy {
class GenericCurrencyService;
}  // namespace karvex::economy

namespace karvex::store {

class ItemToImageMap;

/// Draws one card of a panel. It knows nothing of purchases: it shows its card info, available or sold out, and says
/// when it is tapped and when it is first seen.
class CardView : public Component, public ui::IRectBoundsRetriever {
public:
    void Describe(Fields& fields) override;

    /// The card's own rectangle, which its impression waits to see wholly on screen. The bounds interface names this
    /// operation for every view that has one, the popups' included, so the card answers under that name.
    Ref<RectTransform> GetBoundingRect() const override;

    /// Set by the controller: what a tap does.
    std::function<void()> onClick;
    /// Set by the controller: whether the card can be bought now; none means always.
    std::function<bool()> isActive;
    /// Set by the controller: raised once, the first time the card is seen.
    std::function<void()> OnSeen;

    const CardInfo& Info() const { return _info; }
    /// Its place among the cards of the store's panels area, from 1, for the kinds of card whose impressions name it;
    /// 0 for the others.
    virtual int GetPosition() const { return 0; }
    /// What the card itself does with a tap, before whoever set `onClick`.
    virtual void OnClick();
    virtual void Init() {}
    /// Stores the info, fills the view and shows it available or not.
    void Activate(const CardInfo& info);
    virtual void SetAvailable(bool active) {}
    virtual void SetData() {}
    /// A tap: unless the card cannot be bought now, `OnClick` and then `onClick`.
    void Click();
    /// Its place among the active cards of the store's panels area that holds it, from 1; 0, reported to the crash
    /// reporter under the name of `T`, when it is in no such area or not among its cards.
    template <class T>
    int GetPositionBasedOnOtherCardsInPanelsArea() const {
        return PositionInPanelsArea(TypeName<T>());
    }
    /// Whether a tap would buy it now.
    bool IsAvailable() const { return !isActive || isActive(); }
    /// The card's panel has been selected, or left: the first selection reports the card as seen, once.
    void OnPanelSelection(bool panelSelected);
    bool Seen() const { return _seen; }

protected:
    CardInfo _info;

private:
    int PositionInPanelsArea(std::string_view typeName) const;

    bool _seen = false;
};

/// A card with a price, a discount badge, and a sold-out cover.
class PricedCardView : public CardView {
public:
    /// The sold-out cover's text. A constant cannot be overridden, so a card that says something else there overrides
    /// `SoldOutKey`, which answers this one by default.
    static constexpr std::string_view SOLDOUT_KEY = "SoldOut";

    void Describe(Fields& fields) override;
    void SetAvailable(bool active) override;
    /// Puts a picture that has arrived in place of the card's icon.
    void SetImage(const Ref<Texture>& texture);
    /// Where a download bar over the picture goes: the card's own anchoring aid where it names one, else the picture's
    /// rectangle, or the card's.
    virtual Ref<RectTransform> DownloadBarAnchoringAid() const;
    /// The template of the bar over a picture that is still coming: the card's own, for each card that waits for one.
    virtual Ref<SceneObject> DownloadBarTemplate() const { return {}; }
    /// Of the three icons given (each may be missing), shows the one of the price's currency and hides the others:
    /// `currencyType` when given, else the currency the card's item costs.
    void SetCurrencyIcon(const Ref<SceneObject>& goldIcon, const Ref<SceneObject>& gemIcon,
                         const Ref<SceneObject>& tokenIcon, std::optional<Currency> currencyType = std::nullopt) const;

    /// The price of `amount` of the item, its badge, and the icon of the currency it is paid in (the item's own
    /// unless `currencyType` says otherwise). Discounts and bonuses are fractions: 0.25 is a quarter.
    void SetCardPrice(const StoreItemPackBuyable& item, int amount, float percentOff, float percentMore,
                      const Ref<SceneObject>& goldIcon, const Ref<SceneObject>& gemIcon,
                      const Ref<SceneObject>& tokenIcon, std::optional<Currency> currencyType, int saleMultiplier);
    /// Keeps the three values, and shows the badge for a discount or bonus above 5 %: the discount, else a sale
    /// multiplier above 1 ("x3 value"), else the bonus.
    void SetDiscount(float percentOff, float percentMore, int saleMultiplier);
    /// The badge's text for these values.
    static std::string DiscountText(float percentOff, float percentMore, int saleMultiplier);

    /// The discount last given, which the badge goes by again when the card's availability changes.
    float PercOff() const { return _percOff; }

protected:
    /// What the sold-out cover says, as a localization key.
    virtual std::string_view SoldOutKey() const { return SOLDOUT_KEY; }
    void SetTitle(const std::string& text);
    void SetPicture(const std::string& sprite, const std::string& color);

    Ref<SceneObject> _darkFade;
    Ref<SceneObject> _priceTextArea;
    Ref<Label> _priceText;
    Ref<SceneObject> _discountArea;
    Ref<Label> _discountText;
    Ref<Label> _soldOutArea;
    /// The special bullets card writes its title in a label of its own and has none; each use checks.
    Ref<Label> _productDescription;
    Ref<Image> _image;
    float _percOff = 0;
    float _percMore = 0;
    int _saleMult = 1;
};

/// An amount of one currency: gold, gems, tokens, shards or tickets. It shows the bonus of the pack or of the first
/// purchase as the amount before and after, the amount before a progressive sale struck through, and the picture of
/// its place among the server's packs of its kind.
class CurrencyCardView : public PricedCardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;
    /// Only the fallback offer names its place.
    int GetPosition() const override;

    /// The card's own entry when it has one; else the first of the premade pack's entries (with the count of the
    /// pack's first generic currency when it holds one), or of the generic items when the premade pack has none.
    static std::optional<PackItem> GetFirstPackItem(const StoreItemPackBuyable& item);
    /// The pack's bonus multiplier, else 2 for a pack sold for money while the first purchase counts double, else 1.
    static float GetMultiplier(const StoreItemPackBuyable& item);
    /// Gems as the player sees them (ten times what is stored); the other kinds as they are.
    static std::int64_t GetDisplayAmount(std::int64_t amount, std::string_view type);
    /// The amount before and after the bonus, and the icon of the kind.
    void SetBonusAmounts(std::int64_t amount, float multiplier, const std::string& type);
    void SetIcon(const std::string& type);
    /// The title of the card's currency, in capitals: "5,500 DIAMONDS", or "DIAMONDS" without the amount; empty, and
    /// logged, when the pack's first item is not a currency. A pack sold for money that is had for gems or given keeps
    /// it as its product's title.
    std::string GetItemTitle(const std::string& type, float multiplier, bool includeAmount);
    std::string GetLocalizedTitle(const std::string& type, float multiplier, bool includeAmount) const;
    std::string GetProductSubtitle() const;
    /// Shows the picture of a shard or ticket pack once its bundle is here: "shard" or "ticket", the kind's name as
    /// the server names it, and the card's place among its panel's cards, which chooses the picture's size.
    void RequestGenericCurrencyBundle(const std::string& genericCurrencyType, const std::string& shardOrdTicket,
                                      int index);
    void OnGenericCurrencyBundleReady(std::string_view bundleId, const std::string& type, int index);

    /// The kind of the card's currency as the server's catalogue names it: "gold", "gem", "token", "shard", "ticket";
    /// empty for none.
    const std::string& Type() const { return _type; }
    /// The progress bar of the generic currency's picture download.
    const Ref<bundles::BundleDownloadUtilView>& BundleDownloadUtilView() const { return _bundleDownloadUtilView; }

private:
    /// The amount of the pack's first item, when that is a currency; none otherwise.
    std::optional<std::int64_t> CurrencyAmount() const;

    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    Ref<Label> _progressiveSaleOldAmount;
    Ref<Label> _productSubtitle;
    Ref<Image> _priceHardCurrencyIcon;
    Ref<view::AspectRatioFitter> _aspectRatioFitter;
    Ref<SceneObject> _bonusAmountArea;
    Ref<Label> _oldAmount;
    Ref<Label> _newAmount;
    Ref<Image> _softCurrencyIcon;
    Ref<Image> _hardCurrencyIcon;
    Ref<Image> _pvpCurrencyIcon;
    Ref<Image> _genericCurrencyIcon;
    Ref<ItemToImageMap> _itemImageMap;
    std::string _productSubtitleTextKey = "GetCurrencyDailyDeals";
    /// Taken when the card shows a generic currency.
    economy::GenericCurrencyService* _genericCurrencyService = nullptr;
    std::optional<PackItem> _first;
    std::int64_t _amount = 0;
    std::string _type;
};

/// A daily deal of a weapon, gear, boosts, a free reward or a wonder pack.
/// Its price text carries the icon of its currency ("[icon=diamond] 50"), which stands in for the gold, diamond and
/// token icons beside the price; so does that of the weapon, mods and pack cards below.
class DealCardView : public PricedCardView {
public:
    void SetData() override;

protected:
    /// The deal's title, its picture by its kind, and its price for that many of its item.
    void SetDeal(int amount);
};

/// A daily deal of a weapon: its name and tier; its standardized picture comes with the weapon's content, under the
/// card's own download bar. Its price is the price block's own text, so it keeps no second value text.
class WeaponCardView : public PricedCardView {
public:
    static constexpr std::string_view weaponTierTextKey = "ac_tier_weapon";

    void Describe(Fields& fields) override;
    void SetData() override;
    /// Shows the weapon's picture once its content is here.
    void SetImage();
    /// The deal's title, in capitals.
    static std::string GetItemTitle(const core::ITitled& item);
    /// The weapon's tier as the card names it, in capitals.
    static std::string GetItemTier(const weapons::WeaponData& weapon);
    Ref<RectTransform> DownloadBarAnchoringAid() const override;
    Ref<SceneObject> DownloadBarTemplate() const override { return _bundleDownloadWidget; }

private:
    Ref<Label> _productSubtitle;
    Ref<RectTransform> _downloadBarAnchoringAid;
    /// Beside the price, each when the template has one: the shipped templates carry the currency's mark in the price
    /// text itself, as the other deal cards do.
    Ref<SceneObject> _goldIcon;
    Ref<SceneObject> _diamondIcon;
    Ref<SceneObject> _tokenIcon;
    Ref<ItemToImageMap> _itemImageMap;
    Ref<SceneObject> _bundleDownloadWidget;
};

/// A daily deal of gear: its name, its defence points and its price; its store icon comes with the gear's content.
/// Its price is the price block's own text, which the card fills as every priced card does, so it keeps no second
/// value text beside it.
class GearCardView : public PricedCardView {
public:
    static constexpr std::string_view defensePointsKey = "GearStoreDefensePoints";

    void Describe(Fields& fields) override;
    void SetData() override;
    /// The item's title in capitals.
    static std::string GetItemTitle(const core::ITitled& item);
    /// "DEFENSE POINTS: 120", or "DEFENSE POINTS: --" for a rating of 0.
    static std::string GetItemDescription(const gear::GearData& gearData);
    /// Shows the gear's store picture once its content is here.
    void SetImage();
    Ref<RectTransform> DownloadBarAnchoringAid() const override;
    Ref<SceneObject> DownloadBarTemplate() const override { return _bundleDownloadWidget; }

private:
    Ref<Label> _productRating;
    Ref<RectTransform> _downloadBarAnchoringAid;
    Ref<SceneObject> _goldIcon;
    Ref<SceneObject> _diamondIcon;
    Ref<SceneObject> _tokenIcon;
    Ref<ItemToImageMap> _itemImageMap;
    Ref<SceneObject> _bundleDownloadWidget;
};

/// A daily deal of mods: the first mod's name and what it does; its icon comes with the mods' content.
class ModsCardView : public PricedCardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;
    /// Shows the first mod's icon, on the background of an owned temporary or upgradable mod, once the mods' content
    /// is here.
    void SetImage();
    /// The item's title in capitals.
    static std::string GetItemTitle(const core::ITitled& item);
    /// What the mod does, its colour tags turned into the canvas's.
    static std::string GetItemBoost(mods::ModItem& mod);
    Ref<RectTransform> DownloadBarAnchoringAid() const override;
    Ref<SceneObject> DownloadBarTemplate() const override { return _bundleDownloadWidget; }

private:
    Ref<Image> _background;
    Ref<Label> _productBoost;
    Ref<RectTransform> _downloadBarAnchoringAid;
    /// Beside the price, each when the template has one: the shipped templates carry the currency's mark in the price
    /// text itself, as the other deal cards do.
    Ref<SceneObject> _goldIcon;
    Ref<SceneObject> _diamondIcon;
    Ref<SceneObject> _tokenIcon;
    Ref<ItemToImageMap> _itemImageMap;
    Ref<SceneObject> _bundleDownloadWidget;
};

/// A daily deal of a decal or a pattern for a while: what it is, the bonus it gives, how long it lasts and its price.
class BoostCardView : public PricedCardView {
public:
    static constexpr std::string_view respawnBonusKey = "Respawn";
    static constexpr std::string_view gearRateBonusKey = "DefensePoints";
    static constexpr std::string_view damageBonusKey = "Damage";
    static constexpr std::string_view rateKeyBonusKey = "FireRate";
    static constexpr std::string_view decalsKey = "Decals";
    static constexpr std::string_view patternsKey = "Patterns";

    void Describe(Fields& fields) override;
    void SetData() override;
    /// Shows the boost's picture once its content is here, drawn as a decal or as a repeated pattern.
    void SetImage();
    /// The boost's title in capitals.
    static std::string GetItemTitle(const core::ITitled& item);
    /// The first bonus above 1, as "+25% Damage" or "-20% Respawn time"; empty when there is none.
    static std::string SkinInfoToString(const gear::PvpBonusParams& info);
    void SetMaterial(const gear::TemporaryBoostData& temporaryBoost, Image& rawImage) const;
    Ref<RectTransform> DownloadBarAnchoringAid() const override;
    Ref<SceneObject> DownloadBarTemplate() const override { return _bundleDownloadWidget; }

private:
    const gear::TemporaryBoostData* Boost() const;

    Ref<Label> _productValue;
    Ref<RectTransform> _downloadBarAnchoringAid;
    Ref<Label> _productBoost;
    Ref<Label> _productDuration;
    Ref<Material> _decalsMaterial;
    Ref<Material> _patternsMaterial;
    Ref<ItemToImageMap> _itemImageMap;
    Ref<SceneObject> _bundleDownloadWidget;
};

/// A free reward of one currency: its amount, "Free for you", and the currency's picture.
class FreeCardView : public PricedCardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;

    static Currency GetCurrencyType(const StoreItemPackBuyable& item);
    /// The first currency that the reward holds, with its amount, in capitals; empty for none.
    static std::string GetItemTitle(const StoreItemPackBuyable& item);
    static std::string GetLocalizedTitleSoft(std::int64_t amount);
    /// Of gems as they are stored: the title shows ten times as many.
    static std::string GetLocalizedTitleHard(std::int64_t amount);
    static std::string GetLocalizedTitlePvp(std::int64_t amount);
    std::string GetProductSubtitle() const;

private:
    Ref<Label> _productSubtitle;
    Ref<ItemToImageMap> _itemImageMap;
    std::string _productSubtitleTextKey = "GetFreeCurrency";
};

/// The starter, mid-game and end-game packs: several currencies at one price.
/// A pack sold for gold, gems or tokens names its currency by the icon that its price text carries, so the card keeps
/// no currency icon of its own beside the price.
class PackCardView : public PricedCardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;
    int GetPosition() const override { return GetPositionBasedOnOtherCardsInPanelsArea<PackCardView>(); }
    /// Each currency's amount in the pack on its own line, and the lines of the currencies it lacks hidden.
    void SetItemTitle(const StoreItemPackData& item);
    Ref<RectTransform> DownloadBarAnchoringAid() const override;
    Ref<SceneObject> DownloadBarTemplate() const override { return _bundleDownloadWidget; }

private:
    Ref<Label> _softCurrencyText;
    Ref<Label> _hardCurrencyText;
    Ref<Label> _pvpCurrencyText;
    /// Beside the price of a pack sold for game currency, when the template has one: the shipped template carries the
    /// currency's mark in the price text itself, as the deal cards do.
    Ref<Image> _currencyIcon;
    /// Where the bar of a wonder pack's download goes.
    Ref<RectTransform> _downloadBarAnchoringAid;
    /// What a mod box holds, for the wonder pack.
    Ref<Label> _boxDescriptionText;
    Ref<ItemToImageMap> _itemImageMap;
    Ref<SceneObject> _bundleDownloadWidget;
};

/// One special bullet's icon: its picture on its colour, in a two-coloured outline.
class SpecialBulletsIconDisplay : public Component {
public:
    void Describe(Fields& fields) override;
    void SetIcon(const mods::SpecialBulletData& data);

private:
    Ref<Image> _colorImage;
    Ref<Image> _iconImage;
    Ref<ui::CustomRotatedGradient> _outlineGradient;
};

/// A pack of special bullets: the first bullet's picture, texts and colours, how many the player owns against the
/// cap, the pack's counts and the price.
class SpecialBulletsCardView : public PricedCardView {
public:
    static constexpr std::string_view AVAILABLE_CAP_COLOR = "#28C600";
    static constexpr std::string_view MAXOUT_CAP_COLOR = "#FF0000";
    static constexpr std::string_view CAP_COLOR = "#8B8B8B";
    static constexpr std::string_view PACK_COLOR = "#FF9000";
    static constexpr std::string_view YOU_OWN_KEY = "YouOwn";
    static constexpr std::string_view X_PACK_KEY = "XPack";

    void Describe(Fields& fields) override;
    void SetData() override;
    /// Draws the whole card again.
    void RefreshLayout();
    /// The owned count in its colour, with the cap after a slash when there is one.
    static std::string OwnedText(int amount, int cap, bool maxedOut, bool infinityCap);

protected:
    /// A pack that can't be bought is one whose bullet reached its cap. (The base's key is its constant SOLDOUT_KEY;
    /// the key each card overrides is this virtual.)
    std::string_view SoldOutKey() const override { return "UpgradeMaxedOut"; }

private:
    Ref<Label> _ownedBulletsText;
    Ref<Label> _bulletsTitleText;
    Ref<Label> _bulletsDescriptionText;
    Ref<Label> _bulletsPackCountText;
    Ref<Image> _bulletsImage;
    Ref<ui::CustomRotatedGradient> _bulletsFrame;
    Ref<Image> _bulletsBackground;
    Ref<SpecialBulletsIconDisplay> _iconDisplay;
    Ref<SceneObject> _goldIcon;
    Ref<SceneObject> _gemIcon;
    Ref<SceneObject> _tokenIcon;
};

/// A highlight border that fades in and out once when told to.
class HighlightMoreOffers : public Component {
public:
    void Describe(Fields& fields) override;
    void TriggerActive();
    void SetCurrentAlpha(float alpha);
    bool Active() const { return _active; }

private:
    void OnUpdate() override;

    Ref<Image> _border;
    float _animationTime = 1;
    bool _active = false;
    float _timeRunning = 0;
};

/// A loot box: its art, its name, its price in diamonds, a row of the best things it may hold with their pictures, and
/// a button for its odds. It overrides nothing of the card: its controller fills it. It writes no log line, so it keeps
/// no tagged logger.
class LootBoxCardView : public CardView {
public:
    /// One of the best things a box may hold, as the controller found it.
    class PossibleRewardInfo {
    public:
        PossibleRewardInfo() = default;
        PossibleRewardInfo(std::array<std::int64_t, 2> minMax, std::string itemName, economy::LootBoxItemType itemType,
                           Sprite includedTexture,
                           std::shared_ptr<bundles::TemporaryBoostThumbnailFromBundleViewController> thumbnail);

        const std::array<std::int64_t, 2>& MinMax() const { return _minMax; }
        const std::string& ItemName() const { return _itemName; }
        const economy::LootBoxItemType& ItemType() const { return _itemType; }
        /// A picture that comes with the game, such as a currency's; none for one that is downloaded.
        const Sprite& IncludedTexture() const { return _includedTexture; }
        const std::shared_ptr<bundles::TemporaryBoostThumbnailFromBundleViewController>&
        TemporaryBoostThumbnailFromBundleViewController() const {
            return _temporaryBoostThumbnailFromBundleViewController;
        }

    private:
        // Declared in the record's order: the id comes between the type and the picture.
        std::array<std::int64_t, 2> _minMax{};
        std::string _itemName;
        economy::LootBoxItemType _itemType;

    public:
        /// Not filled by the card's controller.
        std::string itemID;

    private:
        Sprite _includedTexture;
        std::shared_ptr<bundles::TemporaryBoostThumbnailFromBundleViewController>
            _temporaryBoostThumbnailFromBundleViewController;
    };

    /// One reward slot of the row: a picture of the reward's kind, its name and, for an amount, the most it may be.
    struct PossibleReward {
        Ref<bundles::BundleDownloadUtilView> bundleDownloadUtilView;
        Ref<bundles::ThumbnailFromBundleView> temporaryBoostThumbnailFromBundleView;
        Ref<Image> specialBulletImage;
        Ref<Image> gearImage;
        Ref<Image> currencyImage;
        Ref<Image> weaponImage;
        Ref<Label> itemTitle;
        Ref<Label> itemMaxValue;
        PossibleRewardInfo possibleRewardInfo;

        void Describe(Fields& fields);
        const Ref<bundles::BundleDownloadUtilView>& BundleDownloadUtilView() const { return bundleDownloadUtilView; }
        void SetInfo(const PossibleRewardInfo& info);
        /// The picture goes to the image of the reward's kind, which shows. Pictures are one type here, textures and
        /// sprites alike, so one overload serves every kind of reward.
        void SetTexture(const Sprite& texture2D);
    };

    void Describe(Fields& fields) override;
    /// `lootBoxName` is the box's localized name, whose "{0}" takes the name's colour.
    void DisplayInfo(std::int64_t lootBoxPrice, const std::string& lootBoxName,
                     const std::vector<PossibleRewardInfo>& possibleRewardInfos, std::function<void()> onInfoClicked);
    void OnLootBoxBundleReady(const Sprite& lootBoxSprite, const Sprite& lootBoxBackgroundSprite);
    Ref<bundles::BundleDownloadUtilView> GetPossibleRewardsBundleDownloadUtilView(int index) const;
    /// Takes the slot's download widget away and gives the picture to every slot that owns that widget.
    void OnBundleReady(const Ref<bundles::BundleDownloadUtilView>& bundleDownloadUtilView, const Sprite& asset);
    /// For a slot that has no download widget of its own.
    void SetPossibleRewardTexture(int index, const Sprite& asset);
    const Ref<bundles::BundleDownloadUtilView>& LootBoxBundleDownloadUtilView() const {
        return _bundleDownloadUtilView;
    }
    const std::vector<PossibleReward>& PossibleRewards() const { return _possibleRewards; }
    void OnInfoButtonClicked();

private:
    /// The loot box card names the box in `_lootBoxName` alone and has no plain title; each use checks.
    Ref<Label> _title;
    Ref<Image> _lootBoxImage;
    Ref<Image> _lootBoxBackgroundImage;
    Ref<Button> _cardButton;
    Ref<Button> _infoButton;
    std::vector<PossibleReward> _possibleRewards;
    Ref<Label> _priceText;
    Ref<Label> _lootBoxName;
    Color _lootBoxNameColor = Color::White;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    std::string _lootBoxImageName;
    std::function<void()> _onInfoClicked;
};

/// Warns that a section has no offer for the player now, in the words its card names.
class NoOfferAvailableCardView : public CardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;
    /// Shows the text as it is.
    void SetMessage(const std::string& message);

private:
    Ref<Label> _warningText;
};

/// The offer wall's card: free diamonds for the partners' offers, drawn with the picture of its shape, wide or tall.
/// Its controller makes a tap do nothing.
class OfferWallCardView : public CardView {
public:
    static constexpr std::string_view EARN_LOCALIZATION_KEY = "Earn";
    static constexpr std::string_view FREE_DIAMONDS_LOCALIZATION_KEY = "FreeDiamonds";
    static constexpr std::string_view MORE_INFO_LOCALIZATION_KEY = "OneTimeOfferInfo";

    void Describe(Fields& fields) override;
    /// Whether it shows the tall picture: its mask is taller than wide.
    bool ShowsBigPicture() const { return _big.value_or(false); }

protected:
    void OnEnable() override;
    void OnRectChanged() override;

private:
    /// The texts, and the picture that fits the mask's shape.
    void SetUp();
    void ChoosePicture();

    Ref<Image> _image;
    Ref<Label> _productDescription;
    Ref<Label> _productSubtitle;
    Ref<SceneObject> _darkFade;
    Ref<SceneObject> _priceTextArea;
    Ref<Label> _priceText;
    Ref<Texture> _offerWall;
    Ref<Texture> _offerWallBig;
    Ref<RectTransform> _mask;
    Ref<view::AspectRatioFitter> _aspectRatioFitter;
    bool _setUp = false;
    std::optional<bool> _big;
};

/// Says that a section has nothing more to sell.
class MessageCardView : public CardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;

private:
    Ref<Label> _message;
};

}  // namespace karvex::store
