#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/logging/tag_logger.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/views/aspect_ratio_placement.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/special_offer_data.h"

namespace karvex {
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Transform;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadUtilViewController;
class IBundleDownloader;
}  // namespace karvex::bundles

namespace karvex::gear {
class GearData;
class MovingTextEffect;
class SeasonalTemporaryBoostEffect;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::economy {
class LootBoxItemData;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::mods {
class SpecialBulletData;
}

namespace karvex::ui {
class CustomRotatedGradient;
}

namespace karvex::store {

class TimedElementView;

namespace helper {
/// What one element of a special offer is, as its card draws it.
KARVEX_ENUM(SpecialOfferType, HardCurrency = 0, SoftCurrency = 1, PvPCurrency = 2, Any = 3, Weapon = 4, Gear = 5,
            GenericCurrency = 6, TemporaryBoost = 7, LootBox = 8, SpecialBullet = 9);

/// The colours of the strips behind the offers' countdowns, by kind of offer: one data asset that every strip names.
class TimeOfferColorSelector final : public Asset {
public:
    /// One kind's gradient.
    struct TimeOfferColor {
        SpecialOfferType specialOfferType = SpecialOfferType::Any;
        Gradient color;

        void Describe(Fields& fields);
    };

    std::vector<TimeOfferColor> colors;

    void Describe(Fields& fields) override;
    /// The gradient of the first entry of that kind; null when none has it.
    const Gradient* Select(SpecialOfferType specialOfferType) const;
};
}  // namespace helper

/// The views of special offers; the card models are the store's own.
namespace view {

namespace SpecialOfferExtensions {
/// How many of gold, gems and tokens the offer gives: 0 to 3.
int GetNumberOfCurrenciesInSpecialOfferData(const SpecialOfferData& offer);
}  // namespace SpecialOfferExtensions

/// The price button's texts: the price, and the old one crossed out.
class SpecialOfferButtonPrice : public Component {
public:
    void Describe(Fields& fields) override;
    void InitUi(const SpecialOfferData& offer);
    void InitUi(const std::string& price);
    void InitUi(const std::string& price, const std::string& oldPrice);
    void SetPrice(const std::string& price);
    void SetOldPrice(const std::string& oldPrice);

private:
    /// The popup's buy button has no old price, so each use checks.
    Ref<Label> _oldPriceText;
    Ref<Label> _currentPriceText;
};

/// The strip behind an offer's countdown, coloured by what the offer holds.
class SpecialOfferTime : public Component {
public:
    void Describe(Fields& fields) override;
    void InitUi(helper::SpecialOfferType type);

private:
    Ref<helper::TimeOfferColorSelector> _timeOfferColorSelector;
    Ref<ui::CustomRotatedGradient> _gradient;
};

/// The badge of what an offer is worth: its value multiple or its discount, as its layout asks.
class BadgeSpecialOffer : public Component {
public:
    void Describe(Fields& fields) override;
    void SetBadgeValue(const SpecialOfferData& offer);

private:
    /// The multiplier ("x3") or the percentage.
    Ref<Label> _valueXText;
    /// The word beside it.
    Ref<Label> _valueText;
};

/// One element of a special offer, drawn as the large main card or as a small card.
class SpecialOfferCard : public Component {
public:
    SpecialOfferCard& SetupSpecialOfferCard(const SpecialOfferData& offer, helper::SpecialOfferType type,
                                            bool isMainOffer, std::string offerItemId, bool isPopup);
    virtual void Show() = 0;
    /// Places the card's widgets for the height over width of the view that holds it; only a main offer's card is
    /// given one.
    virtual void SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) = 0;

    /// The first word orange: "<color=#ff7a00>FIRST</color> REST".
    static std::string GetItemTextColor(const std::string& title);

    using Placements = std::vector<ComponentsBasedAspectRatio>;
    /// Nothing without a target or a list; else the entry for the ratio, if any, gives the target its placement and a
    /// fitter its aspect mode.
    static void SetPositionBasedOnAspectRatio(const Ref<RectTransform>& target, const Placements& list,
                                              float aspectRatio, const Ref<AspectRatioFitter>& fitter = {});
    /// The anchors, the anchored position and the size delta, in this order.
    static void SetNewPosition(RectTransform& target, const RectTransform& source);
    static void SetTextAnchorBasedOnAspectRatio(const Ref<Label>& text, const Placements& list, float aspectRatio);

    std::function<void(helper::SpecialOfferType, const std::string&)> OpenPopupInfo;

protected:
    SpecialOfferData _specialOfferData;
    helper::SpecialOfferType _specialOfferType = helper::SpecialOfferType::Any;
    std::string _offerItemId;
    bool _isMainOffer = false;
    bool _isPopup = false;
};

/// Gold, gems or tokens.
class SpecialOfferCurrencyCard : public SpecialOfferCard {
public:
    void Describe(Fields& fields) override;
    void Show() override;
    /// Its widgets keep the places of its template whatever the view's shape.
    void SetConfigsBasedOnAspectRatioInAllElements(float) override {}

private:
    Ref<Label> _currencyText;
    Ref<Label> _currencyTitle;
    std::string _localizationKey;
};

/// An element whose picture comes with a download: a progress bar stands over it until then.
class SpecialOfferDownloadedPictureCard : public SpecialOfferCard {
public:
    ~SpecialOfferDownloadedPictureCard() override;

protected:
    /// The bar is laid over the anchoring aid when the card has one, else over the card. It goes under the card
    /// itself, or, with `underAnchoringAid`, under the aid's parent when there is an aid.
    void DownloadPicture(std::shared_ptr<bundles::IBundleDownloader> downloader, std::function<void()> onReady,
                         std::string_view tag, bool underAnchoringAid = false);
    void OnDestroy() override;

    Ref<Image> _itemImage;
    Ref<RectTransform> _downloadBarAnchoringAid;
    /// The bar's template.
    Ref<SceneObject> _bundleDownloadWidget;

private:
    /// None until the card first fetches its picture's bundle, and again once the card is gone.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
};

/// A card with a title, a subtitle and a picture, each placed by its list.
class SpecialOfferTitledPictureCard : public SpecialOfferDownloadedPictureCard {
public:
    void SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) override;

protected:
    void DescribeTitledPicture(Fields& fields);

    Ref<Label> _itemTitle;
    Ref<Label> _itemSubtitle;
    Ref<ItemToImageMap> _itemImageMap;
    Placements _rectBasedAspectRatioTitle;
    Placements _rectBasedAspectRatioSubtitle;
    Placements _rectBasedAspectRatioItemImage;
};

/// A weapon, with its tier.
class SpecialOfferWeaponCard : public SpecialOfferTitledPictureCard {
public:
    static constexpr std::string_view weaponTierTextKey = "ac_tier_weapon";

    void Describe(Fields& fields) override;
    void Show() override;

private:
    /// Found by `Show`; kept for the picture's ready callback.
    Ref<weapons::WeaponData> _weaponData;
};

/// A gear item, with its defence points.
class SpecialOfferGearCard : public SpecialOfferTitledPictureCard {
public:
    static constexpr std::string_view gearDefensePointsTextKey = "GearStoreDefensePoints";

    void Describe(Fields& fields) override;
    void Show() override;

private:
    /// Found by `Show`; kept for the picture's ready callback.
    Ref<gear::GearData> _gearData;
};

/// An amount of a generic currency, with its thumbnail.
class SpecialOfferGenericCurrencyCard : public SpecialOfferCard {
public:
    void Describe(Fields& fields) override;
    void Show() override;
    void SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) override;

private:
    Ref<Image> _currencyImage;
    Ref<Label> _currencyText;
    Ref<Label> _currencyTitle;
    Placements _rectBasedAspectRatioTitle;
    Placements _rectBasedAspectRatioSubtitle;
    Placements _rectBasedAspectRatioItemImage;
    Ref<AspectRatioFitter> _aspectRatioFitter;
    economy::CurrencyBundleProvider _currencyProvider;
};

/// A loot box: its picture from the boxes' bundle, its name in its colour, how many, and its odds behind the info
/// button.
class SpecialOfferLootBoxCard final : public SpecialOfferCard {
public:
    void Describe(Fields& fields) override;
    void Show() override;
    void SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) override;
    void OnInfoButtonClicked();

private:
    int Amount() const;

    Ref<Image> _lootBoxImage;
    Ref<Label> _itemTitle;
    Ref<RectTransform> _itemAmountRect;
    Ref<Label> _itemAmount;
    Ref<SceneObject> _bundleDownloadWidget;
    Placements _rectBasedAspectRatioTitle;
    Placements _rectBasedAspectRatioAmount;
    Placements _rectBasedAspectRatioItemImage;
    Placements _rectBasedAspectRatioInfoButton;
    Color _titleColor = Color::White;
    Ref<RectTransform> _infoButtonParentRect;
    Ref<Button> _infoButton;
    const economy::LootBoxItemData* _lootBoxItemData = nullptr;
};

/// A pattern or a decal, for a time: its picture on the right ground, how many, its bonus and its duration.
class SpecialOfferPatternAndDecalCard final : public SpecialOfferDownloadedPictureCard {
public:
    void Describe(Fields& fields) override;
    void Show() override;
    void SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) override;

    /// A count before a small card's title from two up, and the first word orange on the main card's.
    static std::string SetItemTextColor(const std::string& title, bool isMainOffer, int amountOfItems);

private:
    void SetItem(const std::string& offerId);
    void SetItemImage();

    Ref<Image> _patternImage;
    Ref<Image> _decalImage;
    Ref<Image> _borderImage;
    Ref<Label> _itemTitle;
    Ref<Label> _itemSubtitle;
    Ref<ItemToImageMap> _itemImageMap;
    Placements _rectBasedAspectRatioTitle;
    Placements _rectBasedAspectRatioSubtitle;
    Placements _rectBasedAspectRatioItemImage;
    Placements _rectBasedAspectRatioPatternDecals;
    Ref<AspectRatioFitter> _aspectRatioFitterGeneralAndForPattern;
    Ref<AspectRatioFitter> _aspectRatioFitterForDecals;
    Ref<AspectRatioFitter> _aspectRatioFitterForSPD;
    Ref<gear::SeasonalTemporaryBoostEffect> _seasonalTemporaryBoostEffectPattern;
    Ref<gear::SeasonalTemporaryBoostEffect> _seasonalTemporaryBoostEffectDecal;
    float _aspectRatioTemporaryBoost = 1;
    Ref<SceneObject> _patternAndDecalInfo;
    Ref<Label> _patternAndDecalTimeText;
    Ref<gear::MovingTextEffect> _patternAndDecalBoosts;
    Ref<SceneObject> _pattern;
    Ref<SceneObject> _decal;
    Ref<RectTransform> _patternAndDecalsMainOfferRect;
    Ref<Image> _amountBackground;
    Ref<Label> _amountText;
    Color _amountBackgroundColor = Color::White;
    Ref<gear::TemporaryBoostData> _temporaryBoostData;
    /// Set in the template; the main offer's picture is placed by its list, and no step reads this one.
    ComponentsBasedAspectRatio _spdAspectRatio;
};

/// Special bullets: their picture and colours, their name, what they do, how many, and more behind the info button.
class SpecialOfferSpecialBulletsCard final : public SpecialOfferDownloadedPictureCard {
public:
    static constexpr std::string_view STORE_COLOR = "18AAB7";
    static constexpr std::string_view SUBTITLE_COLOR = "#FFFFFFFF";
    static constexpr float FORCE_BREAKLINE_THRESHOLDER = 0.8F;

    void Describe(Fields& fields) override;
    void Show() override;
    void SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) override;
    void OnInfoButtonClicked();

    /// The alignment of the upper row in the same column.
    static Alignment UpperRowOf(Alignment alignment);

private:
    void SetTitle(bool breakLine);
    /// The description keeps its column and moves to the upper row.
    void FixItemDescriptionAlign();
    void SetSpaces(float aspectRatio);
    void SetItemImage();

    Ref<RectTransform> _imageContainer;
    Ref<RectTransform> _titleContainer;
    Ref<Label> _itemTitle;
    /// The bullets cards of the offers' templates have no description; each use checks.
    Ref<Label> _itemDescription;
    Ref<Label> _itemAmount;
    Ref<SceneObject> _amountCanvas;
    Ref<ui::CustomRotatedGradient> _outline;
    Ref<SpecialBulletsIconDisplay> _iconDisplay;
    Ref<Button> _infoButton;
    Ref<SceneObject> _headerSpace;
    Ref<SceneObject> _descriptionEmptySpace;
    Ref<SceneObject> _leftSpace;
    Ref<SceneObject> _rightSpace;
    Placements _anchorsTitle;
    Placements _anchorsImage;
    mods::SpecialBulletSpriteType _spriteType = mods::SpecialBulletSpriteType::SecondaryOffer;
    mods::SpecialBulletStoreData _specialBulletStoreData;
};

/// A horizontal row of small cards, with hints at the ends that more lie beyond. The template centres a row narrower
/// than the view in it, which stands in for an element whose least width follows the view's.
class ScrollMultipleSpecialOffer : public Component {
public:
    void Describe(Fields& fields) override;

    /// A copy of the template, made among the row's cards.
    template <class T>
    Ref<T> InstantiateAndAddObjectToScroll(const Ref<T>& objectToAdd) {
        const Ref<SceneObject> copy =
            Instantiate(Ref(&objectToAdd->GetSceneObject()), Ref(&_scrollContentRect->GetTransform()));
        return copy->template GetComponent<T>();
    }
    void ClearScrollElements();
    /// Moves the row by `value` along x: what the hints do when they are tapped.
    void MoveContentPane(float value);
    void UpdateMoreOffersIndicators(Vector2 value);
    /// The row is at least as wide as the scroller's view, so that a few cards stand in its middle.
    void RectDimensionsChange();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectChanged() override;

private:
    /// The hints once the frame is laid out, when the content's width is known.
    Routine WaitEndFrameToApplyScrollIndicators();

    Ref<ScrollView> _scrollRectOffers;
    Ref<RectTransform> _scrollContentRect;
    Ref<CanvasGroup> _maxMoreOffersIndicator;
    Ref<CanvasGroup> _minMoreOffersIndicator;
    float _tabsIndicatorMaxDistance = 0.1F;
    Ref<RectTransform> _layoutElementContainer;
};

/// Whether an offer's title is too wide for the room it may take. The label keeps to the room it is laid out in and
/// shrinks its text, down to a smallest size, then cuts it: the title is too wide when, at the size it is set in, the
/// whole of it would not fit.
bool IsTitleTooWide(Label& title, const RectTransform& room);

/// An offer of several things: one large card for its main offer above a row of small cards for the rest, with its
/// title, badge and price.
class SpecialOfferMultipleView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetData(const SpecialOfferData& offer, bool isPopup);
    /// The main offer's card and the small cards of the rest.
    void SetBody(const SpecialOfferData& offer, bool isPopup);
    /// The main offer's card of that kind, made under `mainOfferRect`; none for an offer without a main offer.
    Ref<SpecialOfferCard> InstantiateAndGetMainOffer(MainSpecialOfferType type);
    const core::TagLogger& Logger() const { return _logger; }
    void SetTitle(const std::string& offerName);
    void SetBadgeValue(const SpecialOfferData& offer);
    static std::vector<std::string> CreateWeaponDataList(const SpecialOfferData& offer);
    static std::vector<std::string> CreateGearDataList(const SpecialOfferData& offer);
    /// The offer's boosts that the game knows, each told its amount in this offer, the main offer's left out.
    static std::vector<Ref<gear::TemporaryBoostData>> CreateTemporaryBoostDataList(const SpecialOfferData& offer);
    /// The offer's loot boxes, the main offer's first entry left out.
    static std::vector<metagame::LootBoxOffer> CreateLootBoxItemList(const SpecialOfferData& offer);
    static std::vector<metagame::ItemAmount> CreateSpecialBulletsList(const SpecialOfferData& offer);
    static OrderedMap<std::string, int> CreateGenericCurrencyList(const SpecialOfferData& offer);
    static helper::SpecialOfferType ParseMainOfferToSpecialOfferType(MainSpecialOfferType type);

    std::function<void(helper::SpecialOfferType, const std::string&)> OnOpenPopupInfo;
    /// An info tap on a loot box or special bullet card: raises `OnOpenPopupInfo`.
    void OnInfoButtonClicked(helper::SpecialOfferType offerType, const std::string& itemId);

    /// Places the main offer's card for the view's height over width, then checks the title's width.
    void RectDimensionsChange();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnRectChanged() override;

private:
    /// A title too wide for its room gives way to the plain "Special offer", once the frame has laid it out.
    Routine CheckTitleWidth();
    void SetMainOffer(const SpecialOfferData& offer, bool isPopup);
    void AddSmall(const Ref<SpecialOfferCard>& original, const SpecialOfferData& offer, std::string itemId,
                  helper::SpecialOfferType type);

    Ref<RectTransform> _mainOfferRect;
    Ref<SpecialOfferCard> _mainOfferWeaponTemplate;
    Ref<SpecialOfferCard> _mainOfferGearTemplate;
    Ref<SpecialOfferCard> _mainOfferPatternAndDecalTemplate;
    Ref<SpecialOfferCard> _mainOfferGenericCurrencyTemplate;
    Ref<SpecialOfferCard> _mainOfferLootBoxTemplate;
    Ref<SpecialOfferCard> _mainOfferSpecialBulletTemplate;
    Ref<SpecialOfferCard> _specialOfferWeaponCardTemplate;
    Ref<SpecialOfferCard> _specialOfferGearCardTemplate;
    Ref<SpecialOfferCard> _specialOfferTemporaryBoostCardTemplate;
    Ref<SpecialOfferCard> _specialOfferHardCurrencyCardTemplate;
    Ref<SpecialOfferCard> _specialOfferSoftCurrencyCardTemplate;
    Ref<SpecialOfferCard> _specialOfferPvpCurrencyCardTemplate;
    Ref<SpecialOfferCard> _specialOfferGenericCurrencyCardTemplate;
    Ref<SpecialOfferCard> _specialOfferCardLootBoxCardTemplate;
    Ref<SpecialOfferCard> _specialOfferCardSpecialBulletTemplate;
    Ref<ScrollMultipleSpecialOffer> _scrollMultipleSpecialOffer;
    Ref<RectTransform> _titleContainer;
    Ref<Label> _offerTitle;
    Ref<BadgeSpecialOffer> _badgeSpecialOffer;
    /// Set in the template; the badge keeps its own place, and no step reads this one.
    Ref<RectTransform> _overrideBadgePosition;
    /// The countdown strip, which the view's host colours; no step of the view itself reads it.
    Ref<SpecialOfferTime> _specialOfferTime;
    Ref<SpecialOfferButtonPrice> _buttonPrice;
    core::TagLogger _logger;
    Ref<SpecialOfferCard> _mainOffer;
};

/// A special offer's card in the store; the controller runs its countdown on the timer made from the card's timer
/// template in the card's place for it.
class SpecialOfferCardView : public CardView {
public:
    void Describe(Fields& fields) override;
    /// The card's timer, made at the first call; none for a card without a template or a place for it.
    Ref<TimedElementView> CreateTimer();
    int GetPosition() const override { return GetPositionBasedOnOtherCardsInPanelsArea<SpecialOfferCardView>(); }

    /// The offer of the card's item; null when the item is no special offer.
    const SpecialOfferData* Offer() const;
    const core::TagLogger& Logger() const { return _logger; }

    Ref<RectTransform> _timeFieldAnchoringAid;
    Ref<TimedElementView> _timeCounterWidget;
    /// Made from `_timeCounterWidget` under `_timeFieldAnchoringAid`.
    Ref<TimedElementView> _timeCounter;

protected:
    /// Made anew by the cards' filling.
    core::TagLogger _logger;

public:
    /// Set by the controller.
    std::function<void(helper::SpecialOfferType, const std::string&)> OnOpenButtonInfoClicked =
        [](helper::SpecialOfferType, const std::string&) {};
};

/// An offer of plain currencies: one large card, or up to three small ones.
class SpecialOfferCurrenciesCardView : public SpecialOfferCardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;
    /// The offer's name, in capitals, where the card has a title.
    void SetTitle(const std::string& offerName);
    /// One large currency card for an offer of one currency, else a small card for each it holds.
    void SetBody(const SpecialOfferData& offer);
    void SetBodyBigView(const SpecialOfferData& offer);
    void SetBodySmallView(const SpecialOfferData& offer);
    void SetBadgeValue(const SpecialOfferData& offer);
    /// Hides the six currency cards.
    void DisableContentBody();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// A title too wide for its room gives way to the plain "Special offer", once the frame has laid it out.
    Routine CheckTitleWidth();

    Ref<SpecialOfferCurrencyCard> _softCurrencyBigView;
    Ref<SpecialOfferCurrencyCard> _hardCurrencyBigView;
    Ref<SpecialOfferCurrencyCard> _pvpCurrencyBigView;
    Ref<SpecialOfferCurrencyCard> _softCurrencySmallView;
    Ref<SpecialOfferCurrencyCard> _hardCurrencySmallView;
    Ref<SpecialOfferCurrencyCard> _pvpCurrencySmallView;
    Ref<RectTransform> _titleContainer;
    Ref<Label> _offerTitle;
    Ref<BadgeSpecialOffer> _badgeSpecialOffer;
    Ref<SpecialOfferTime> _specialOfferTime;
    Ref<SpecialOfferButtonPrice> _buttonPrice;
    /// The cards are hidden with the view: one shown again, with its section, draws them again.
    bool _drawn = false;
};

/// An offer with things in it, drawn by the multiple offers view.
class SpecialOfferMultipleCardView : public SpecialOfferCardView {
public:
    void Describe(Fields& fields) override;
    void SetData() override;
    /// An info tap on a card inside the view, handed to the card's controller.
    void OpenPopupInfo(helper::SpecialOfferType offerType, const std::string& itemId);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<SpecialOfferMultipleView> _specialOfferMultipleView;
    /// The view clears its cards when it is hidden: a card shown again, with its section, draws them again.
    bool _drawn = false;
};

}  // namespace view

}  // namespace karvex::store
