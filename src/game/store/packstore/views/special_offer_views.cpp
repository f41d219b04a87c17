/*
 * Draws the store's special offers, from single item cards up to the store cards that hold a whole
 * offer. A card first takes the offer, its kind and item id through `SetupSpecialOfferCard`;
 * `Show` then looks the item up in that data and may start a download whose end fills in the
 * picture. `SpecialOfferMultipleView` builds one large card and a row of small ones from templates
 * and throws them away when disabled, so its data must be set again after that. Info taps go the
 * other way, through callbacks from card to view to store card. Placement depends on the view's
 * height divided by its width.
 */
#include "game/store/packstore/views/special_offer_views.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/scene/extension_methods.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/color_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/item_lookups.h"
#include "game/bundles/views/download_util.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/lootboxes/loot_box_asset_table.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/boost_widgets.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/weapons/model/weapon_data.h"

// The cards' counts ("x3", "3x ", "1,500") are grouped as the language writes its numbers, as every amount the game
// shows; below a thousand they read as plain digits.

namespace karvex::store::view {
namespace {

using helper::SpecialOfferType;
using localization::Localization;

// A null object is skipped, so that widgets which a template may leave out can be passed straight
// in without a check at each call.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

/// A colour in 8 bits a channel: each channel clamped to 0..1, times 255, rounded.
Color32 EightBit(Color color) {
    // The clamp has to come before the cast, since turning a float that does not fit into an 8-bit
    // integer is undefined. In the default rounding mode a channel of 0.5 gives 127.5, which goes
    // to the even neighbour, 128.
    const auto channel = [](float value) {
        return static_cast<std::uint8_t>(std::nearbyint(std::clamp(value, 0.0F, 1.0F) * 255.0F));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

template <class T>
void ShowCard(const Ref<T>& card, bool active) {
    if (card) card->GetSceneObject().SetActive(active);
}

/// A localized name that is a format of one argument, as the currencies' are.
std::string NameOf(std::string_view key) {
    // The empty argument removes the amount from the format and the trim removes the space it
    // leaves: a text "{0} Gold" becomes " Gold", then "GOLD". Without the trim the title would
    // start with a blank, and splitting it at spaces to colour its first word would give an empty
    // first word.
    return ToUpper(Trim(Localization::Format(key, "")));
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

// A missing label gives a missing rectangle, which `SetPositionBasedOnAspectRatio` takes as
// nothing to place. The overload for images below works the same way, so optional widgets can be
// passed through both.
Ref<RectTransform> RectOf(const Ref<Label>& label) {
    return label ? label->GetComponent<RectTransform>() : nullptr;
}

Ref<RectTransform> RectOf(const Ref<Image>& image) {
    return image ? image->GetComponent<RectTransform>() : nullptr;
}

/// The card's info button: whatever it did before is dropped, and a tap now runs the card's own handler.
template <class Card>
void BindInfoButton(Button& button, Card& card, void (Card::*handler)()) {
    // Handlers can sit in two places, the click handlers and the `Clicked` signal, so both are
    // emptied first. `Show` calls this each time it draws known content, and a card shown twice
    // must not keep its earlier subscription beside the new one.
    button.SetOnClickHandlers({});
    button.Clicked.Clear();
    button.Clicked.Subscribe(&card, handler);
}

}  // namespace

KARVEX_COMPONENT(SpecialOfferButtonPrice);
KARVEX_COMPONENT(SpecialOfferTime);
KARVEX_COMPONENT(BadgeSpecialOffer);
KARVEX_COMPONENT(SpecialOfferCurrencyCard);
KARVEX_COMPONENT(SpecialOfferWeaponCard);
KARVEX_COMPONENT(SpecialOfferGearCard);
KARVEX_COMPONENT(SpecialOfferGenericCurrencyCard);
KARVEX_COMPONENT(SpecialOfferLootBoxCard);
KARVEX_COMPONENT(SpecialOfferPatternAndDecalCard);
KARVEX_COMPONENT(SpecialOfferSpecialBulletsCard);
KARVEX_COMPONENT(ScrollMultipleSpecialOffer);
KARVEX_COMPONENT(SpecialOfferMultipleView);
KARVEX_COMPONENT(SpecialOfferCurrenciesCardView);
KARVEX_COMPONENT(SpecialOfferMultipleCardView);

// The price, the strip and the badge

void SpecialOfferButtonPrice::Describe(Fields& fields) {
    // The old price is optional, so the methods below test it before use. The current price is
    // required, and they use it without a test.
    fields("oldPriceText", _oldPriceText);
    fields.Required("currentPriceText", _currentPriceText);
}

void SpecialOfferButtonPrice::InitUi(const SpecialOfferData& offer) {
    _currentPriceText->SetText(offer.Pricing.DisplayableDiscountedPrice());
    if (!_oldPriceText) return;
    // The layout's flag alone decides whether the crossed price is seen. Its text is set either
    // way, so a hidden label does not keep the price of an earlier offer.
    _oldPriceText->GetSceneObject().SetActive(offer.Layout.ShowCrossedPrice);
    _oldPriceText->SetText(offer.Pricing.DisplayableOldPrice());
}

void SpecialOfferButtonPrice::InitUi(const std::string& price) {
    _currentPriceText->SetText(price);
    // With one price there is nothing to cross out, so the old price is hidden in case an earlier
    // offer left it showing.
    if (_oldPriceText) _oldPriceText->GetSceneObject().SetActive(false);
}

void SpecialOfferButtonPrice::InitUi(const std::string& price, const std::string& oldPrice) {
    _currentPriceText->SetText(price);
    if (!_oldPriceText) return;
    _oldPriceText->SetText(oldPrice);
    _oldPriceText->GetSceneObject().SetActive(true);
}

void SpecialOfferButtonPrice::SetPrice(const std::string& price) {
    _currentPriceText->SetText(price);
}

// Changes the text only, not whether it is seen: after the `InitUi` that takes a single price, the
// old price stays hidden until one of the other two forms shows it.
void SpecialOfferButtonPrice::SetOldPrice(const std::string& oldPrice) {
    SetLabel(_oldPriceText, oldPrice);
}

void SpecialOfferTime::Describe(Fields& fields) {
    fields("timeOfferColorSelector", _timeOfferColorSelector);
    fields.Required("gradient", _gradient);
}

void SpecialOfferTime::InitUi(SpecialOfferType type) {
    // A kind without colours of its own, or a strip that names no selector, gets no gradient: the strip is then filled
    // with its own colour alone.
    const Gradient* color = _timeOfferColorSelector ? _timeOfferColorSelector->Select(type) : nullptr;
    // Set on both paths, so a strip that had its gradient turned off by one offer gets it back
    // when the next offer's kind has colours.
    _gradient->SetEnabled(color != nullptr);
    if (color) _gradient->SetGradient(*color);
}

void BadgeSpecialOffer::Describe(Fields& fields) {
    fields.Required("valueXText", _valueXText);
    fields.Required("valueText", _valueText);
}

void BadgeSpecialOffer::SetBadgeValue(const SpecialOfferData& offer) {
    const SpecialOfferPricing& pricing = offer.Pricing;
    // The discount is the share saved, so zero or less means nothing to advertise, and the badge
    // goes before its texts are touched.
    if (pricing.Discount() <= 0) return GetSceneObject().SetActive(false);
    // "x{0}|value": the multiplier's format, then the word beside it; a text without "|" has no word.
    const std::vector<std::string> parts = Split(Localization::Get("SpecialOfferTimesValue"), '|');
    _valueText->SetText(parts.size() > 1 ? parts[1] : std::string());
    const int value = pricing.Value();
    // The percentage wins when the layout asks for both forms: a discount of 0.75 gives 75,
    // whatever `ShowValueX` says. When the layout asks for neither, the badge is hidden even
    // though the offer has a discount.
    if (offer.Layout.ShowPercent) {
        // The percentage is the share saved, in whole percent: the multiplier itself ("4" for a quarter of the price)
        // read as a percentage would say 4 % for 75 % off.
        _valueXText->SetText(
            Localization::Format("PercentFormat", static_cast<int>(std::lround(pricing.Discount() * 100.0F))));
    } else if (!offer.Layout.ShowValueX) {
        return GetSceneObject().SetActive(false);
    } else {
        // The first part of the split text is the format: "x{0}" with a value of 4 reads "x4". The
        // word after the bar has already gone into the label beside it.
        _valueXText->SetText(Format(Localization::CurrentCulture(), parts.front(), value));
    }
    // Reached only when there is something to show, after both texts are set. It also brings back
    // a badge that an earlier offer without a discount had hidden.
    GetSceneObject().SetActive(true);
}

// The cards of an offer's elements

SpecialOfferCard& SpecialOfferCard::SetupSpecialOfferCard(const SpecialOfferData& offer, SpecialOfferType type,
                                                          bool isMainOffer, std::string offerItemId, bool isPopup) {
    // Stores what the card is to draw but draws nothing, so `Show` must follow. The card keeps the
    // offer itself because it is read again later, for instance by `SetItemImage` when a download
    // ends. The item id stays empty for the three fixed currencies, whose amounts are found by the
    // card's kind instead.
    _specialOfferData = offer;
    _specialOfferType = type;
    _isMainOffer = isMainOffer;
    _offerItemId = std::move(offerItemId);
    _isPopup = isPopup;
    return *this;
}

// Colours the first word of a title that has at least two: "IRON FIST" becomes
// "<color=#ff7a00>IRON</color> FIST", while "FIST" comes back unchanged. Callers convert the title
// to upper case before this call, since doing it afterwards would also change the tag, which the
// labels read only in lower case.
std::string SpecialOfferCard::GetItemTextColor(const std::string& title) {
    const std::vector<std::string> parts = Split(title, ' ');
    if (parts.size() < 2) return title;
    std::string text = "<color=#ff7a00>" + parts.front() + "</color>";
    for (std::size_t i = 1; i < parts.size(); ++i) text += " " + parts[i];
    return text;
}

// The anchored position and the size are measured against the anchors, so all four values go
// together; a position copied alone would land elsewhere under other anchors. The pivot is not
// copied and stays the target's own.
void SpecialOfferCard::SetNewPosition(RectTransform& target, const RectTransform& source) {
    target.SetAnchorMin(source.AnchorMin());
    target.SetAnchorMax(source.AnchorMax());
    target.SetAnchoredPosition(source.AnchoredPosition());
    target.SetSizeDelta(source.SizeDelta());
}

// Picks the entry of the list that suits the ratio and gives its placement to the target. With no
// target, an empty list or no suitable entry, the widget stays where its template put it. The
// fitter's mode is changed even when the chosen entry names no rectangle to copy.
void SpecialOfferCard::SetPositionBasedOnAspectRatio(const Ref<RectTransform>& target, const Placements& list,
                                                     float aspectRatio, const Ref<AspectRatioFitter>& fitter) {
    if (!target || list.empty()) return;
    const ComponentsBasedAspectRatio* entry = ComponentsBasedAspectRatioSelector::Select(list, aspectRatio);
    if (!entry) return;
    if (fitter) fitter->SetAspectMode(entry->aspectMode);
    if (entry->rectTransformAnchor) SetNewPosition(*target, *entry->rectTransformAnchor);
}

void SpecialOfferCard::SetTextAnchorBasedOnAspectRatio(const Ref<Label>& text, const Placements& list,
                                                       float aspectRatio) {
    // Some texts are optional widgets of their card (the small bullets card has no description): a missing one is left
    // alone, as a missing target is by the placement above.
    if (!text) return;
    // An entry carries both a rectangle and a text alignment, so cards pass the same list here and
    // to the placement above. That keeps a text's alignment in step with the place it was given
    // for the same ratio.
    if (const ComponentsBasedAspectRatio* entry = ComponentsBasedAspectRatioSelector::Select(list, aspectRatio)) {
        text->SetAlignment(entry->textAnchor);
    }
}

void SpecialOfferCurrencyCard::Describe(Fields& fields) {
    fields.Required("currencyText", _currencyText);
    fields("currencyTitle", _currencyTitle);
    fields("localizationKey", _localizationKey);
}

// Reads the amount by the kind given at setup, not by the item id. A kind other than the three
// currencies leaves the amount text empty, but the card is still shown.
void SpecialOfferCurrencyCard::Show() {
    std::string amount;
    switch (_specialOfferType) {
        case SpecialOfferType::SoftCurrency: amount = core::FormattedString(_specialOfferData.Contents.gold); break;
        case SpecialOfferType::PvPCurrency: amount = core::FormattedString(_specialOfferData.Contents.tokens); break;
        case SpecialOfferType::HardCurrency:
            // Gems go through the multiplier's display value before they are formatted, while gold
            // and tokens are formatted as the offer states them. Formatting the gems directly
            // would leave out that conversion.
            amount =
                core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(_specialOfferData.Contents.gems));
            break;
        default: break;
    }
    _currencyText->SetText(amount);
    // The title changes only when the card has both a title label and a key; otherwise the
    // template's own title stays.
    if (_currencyTitle && !_localizationKey.empty()) _currencyTitle->SetText(NameOf(_localizationKey));
    // The card switches itself on because `SpecialOfferCurrenciesCardView` hides all its currency
    // cards first and then calls `Show` on those the offer needs.
    GetSceneObject().SetActive(true);
}

// Cards with a title, a subtitle and a picture

void SpecialOfferTitledPictureCard::DescribeTitledPicture(Fields& fields) {
    // Shared by the weapon and gear cards, whose own `Describe` only calls this. A field added
    // here is therefore asked of both templates, and a required one has to be present in both.
    fields.Required("itemImage", _itemImage);
    fields.Required("itemTitle", _itemTitle);
    fields.Required("itemSubtitle", _itemSubtitle);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
    fields("rectBasedAspectRatioTitle", _rectBasedAspectRatioTitle);
    fields("rectBasedAspectRatioSubtitle", _rectBasedAspectRatioSubtitle);
    fields("rectBasedAspectRatioItemImage", _rectBasedAspectRatioItemImage);
}

void SpecialOfferTitledPictureCard::SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) {
    SetPositionBasedOnAspectRatio(RectOf(_itemTitle), _rectBasedAspectRatioTitle, aspectRatio);
    SetPositionBasedOnAspectRatio(RectOf(_itemSubtitle), _rectBasedAspectRatioSubtitle, aspectRatio);
    SetPositionBasedOnAspectRatio(RectOf(_itemImage), _rectBasedAspectRatioItemImage, aspectRatio);
    SetTextAnchorBasedOnAspectRatio(_itemTitle, _rectBasedAspectRatioTitle, aspectRatio);
    SetTextAnchorBasedOnAspectRatio(_itemSubtitle, _rectBasedAspectRatioSubtitle, aspectRatio);
}

void SpecialOfferWeaponCard::Describe(Fields& fields) {
    DescribeTitledPicture(fields);
}

void SpecialOfferWeaponCard::Show() {
    weapons::WeaponData* weapon = nullptr;
    // The id has to be in the offer's own list as well as in the inventory. The cast gives null
    // both when nothing is found and when the thing found is not a weapon, so the single null
    // check below covers all these cases.
    if (Contains(_specialOfferData.Contents.weapons, _offerItemId)) {
        weapon = dynamic_cast<weapons::WeaponData*>(App::User().Inventory().FindUniqueId(_offerItemId).Get());
    }
    // Set before the download starts, as the callback reads it when the picture is ready. Storing
    // null as well keeps a card that is set up again from holding on to its former weapon.
    _weaponData = weapon;
    // An element that names no weapon of the game is not drawn.
    GetSceneObject().SetActive(weapon != nullptr);
    if (!weapon) return;
    // Upper case first, colour second: the colour tag is added around a finished title and so
    // keeps its lower case.
    _itemTitle->SetText(GetItemTextColor(ToUpper(weapon->Title())));
    _itemSubtitle->SetText(ToUpper(Localization::Format(weaponTierTextKey, weapon->Tier())));
    DownloadPicture(App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*weapon),
                    // The map puts the picture in, draws it in white and shows the image, all in one call.
                    Guard(this,
                          [this] {
                              if (_weaponData && _itemImage) _itemImageMap->InitImage(*_weaponData, *_itemImage);
                          }),
                    "specialofferweaponcard");
}

void SpecialOfferGearCard::Describe(Fields& fields) {
    DescribeTitledPicture(fields);
}

void SpecialOfferGearCard::Show() {
    const Ref<gear::GearData> gear = Contains(_specialOfferData.Contents.gears, _offerItemId)
                                         ? App::GearManager().GetGearFromId(_offerItemId)
                                         : nullptr;
    // The card keeps its own reference to the gear for the callback below, which needs it for the
    // picture after this method has returned. It is replaced even by an empty one, so no earlier
    // gear can be drawn.
    _gearData = gear;
    // An element that names no gear the gear manager knows is not drawn.
    GetSceneObject().SetActive(static_cast<bool>(gear));
    if (!gear) return;
    _itemTitle->SetText(GetItemTextColor(ToUpper(gear->Title())));
    // A rating of zero goes into the text as an empty string, not as "0"; other ratings are
    // written with the language's grouping.
    const int rating = gear->Rating();
    _itemSubtitle->SetText(ToUpper(
        Localization::Format(gearDefensePointsTextKey, rating == 0 ? std::string() : localization::Number(rating))));
    // The gear's own bundle alone: its store icon comes with it.
    DownloadPicture(App::BundleDownloaderFactory().CreateTextureDownloader(gear->GearBundleName()),
                    Guard(this,
                          [this] {
                              if (_gearData && _itemImage) _itemImageMap->InitImage(*_gearData, *_itemImage);
                          }),
                    "specialoffergearcard");
}

// Pictures that come with a download

SpecialOfferDownloadedPictureCard::~SpecialOfferDownloadedPictureCard() = default;

// Starts a download with a progress bar and runs `onReady` when the picture can be put in. The
// last argument only changes which object the bar is created under; the bar is placed by the
// anchoring aid in either case, or by the card's own rectangle when there is no aid.
void SpecialOfferDownloadedPictureCard::DownloadPicture(std::shared_ptr<bundles::IBundleDownloader> downloader,
                                                        std::function<void()> onReady, std::string_view tag,
                                                        bool underAnchoringAid) {
    // The former download is disposed of before another is made, so the card holds at most one
    // controller and a card shown again is not served by two.
    if (_download) _download->Dispose();
    _download.reset();
    // The aid's parent is taken only when the caller asks for it and the aid exists and has a
    // parent. If one of these fails, the bar goes under the card itself, which is always there.
    Transform& under =
        underAnchoringAid && _downloadBarAnchoringAid && _downloadBarAnchoringAid->GetTransform().Parent()
            ? *_downloadBarAnchoringAid->GetTransform().Parent()
            : GetTransform();
    const Ref<SceneObject> widget = Instantiate(_bundleDownloadWidget, under);
    // The bar's view is looked for on the widget's root object and used without a check, so the
    // download template must carry it there.
    const Ref<bundles::BundleDownloadUtilView> bar = widget->GetComponent<bundles::BundleDownloadUtilView>();
    bar->Init(_downloadBarAnchoringAid ? _downloadBarAnchoringAid : GetComponent<RectTransform>());
    // The controller is kept in a field because it has to outlive this call: the download goes on
    // after the method returns.
    _download = std::make_unique<bundles::BundleDownloadUtilViewController>();
    _download->Init(bar, std::move(downloader), std::move(onReady), {}, tag);
}

// Ends the card's hold on a download that may still be running. The controller is disposed of
// before it is released, in the same order as when a new download replaces it.
void SpecialOfferDownloadedPictureCard::OnDestroy() {
    if (_download) _download->Dispose();
    _download.reset();
}

// Generic currencies

void SpecialOfferGenericCurrencyCard::Describe(Fields& fields) {
    fields("currencyImage", _currencyImage);
    fields.Required("currencyText", _currencyText);
    fields.Required("currencyTitle", _currencyTitle);
    fields("rectBasedAspectRatioTitle", _rectBasedAspectRatioTitle);
    fields("rectBasedAspectRatioSubtitle", _rectBasedAspectRatioSubtitle);
    fields("rectBasedAspectRatioItemImage", _rectBasedAspectRatioItemImage);
    fields("aspectRatioFitter", _aspectRatioFitter);
}

void SpecialOfferGenericCurrencyCard::Show() {
    const auto found = _specialOfferData.Contents.genericCurrencies.find(_offerItemId);
    // A currency that the offer does not list is drawn with an amount of 0; the card is not hidden
    // for it.
    const int amount = found == _specialOfferData.Contents.genericCurrencies.end() ? 0 : found->second;
    if (_currencyImage) {
        // The thumbnail is asked of the provider and set at once, so this card needs neither a
        // download nor a callback. White is the neutral tint, so the sprite keeps its own colours.
        _currencyImage->SetSprite(_currencyProvider.GetThumbnailSprite(_offerItemId));
        _currencyImage->SetColor(Color::White);
    }
    const std::string title = NameOf(_offerItemId);
    // Only the large card has its first word coloured. The name already comes in upper case from
    // `NameOf`, so the tag added here stays as written.
    _currencyTitle->SetText(_isMainOffer ? GetItemTextColor(title) : title);
    _currencyText->SetText(core::FormattedString(amount));
}

void SpecialOfferGenericCurrencyCard::SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) {
    SetPositionBasedOnAspectRatio(RectOf(_currencyTitle), _rectBasedAspectRatioTitle, aspectRatio);
    // The amount stands where other cards have their subtitle, so it takes the subtitle's list for
    // its place and, below, for its alignment.
    SetPositionBasedOnAspectRatio(RectOf(_currencyText), _rectBasedAspectRatioSubtitle, aspectRatio);
    SetPositionBasedOnAspectRatio(RectOf(_currencyImage), _rectBasedAspectRatioItemImage, aspectRatio);
    SetTextAnchorBasedOnAspectRatio(_currencyTitle, _rectBasedAspectRatioTitle, aspectRatio);
    SetTextAnchorBasedOnAspectRatio(_currencyText, _rectBasedAspectRatioSubtitle, aspectRatio);
}

// Loot boxes

void SpecialOfferLootBoxCard::Describe(Fields& fields) {
    fields.Required("lootBoxImage", _lootBoxImage);
    fields.Required("itemTitle", _itemTitle);
    fields("itemAmountRect", _itemAmountRect);
    fields("itemAmount", _itemAmount);
    fields("bundleDownloadWidget", _bundleDownloadWidget);
    fields("rectBasedAspectRatioTitle", _rectBasedAspectRatioTitle);
    fields("rectBasedAspectRatioAmount", _rectBasedAspectRatioAmount);
    fields("rectBasedAspectRatioItemImage", _rectBasedAspectRatioItemImage);
    fields("rectBasedAspectRatioInfoButton", _rectBasedAspectRatioInfoButton);
    fields("titleColor", _titleColor);
    fields("infoButtonParentRect", _infoButtonParentRect);
    fields.Required("infoButton", _infoButton);
}

// Gives the amount of the first entry with the card's id, so two entries for one box are not added
// up here. Without an entry it gives 0.
int SpecialOfferLootBoxCard::Amount() const {
    for (const metagame::LootBoxOffer& box : _specialOfferData.Contents.lootBoxes) {
        if (box.lootBoxID == _offerItemId) return box.amount;
    }
    return 0;
}

void SpecialOfferLootBoxCard::Show() {
    GetSceneObject().SetActive(true);
    // A box has two ids: the offer's id finds its entry, and the entry's visual id finds its name
    // and picture in the asset table. If the entry or the table is missing, the card is still
    // drawn, but no picture is requested.
    std::string visualId;
    for (const metagame::LootBoxOffer& box : _specialOfferData.Contents.lootBoxes) {
        if (box.lootBoxID == _offerItemId) {
            visualId = box.lootBoxVisualID;
            break;
        }
    }
    economy::LootBoxService& service = App::ServicesProvider().GetLootBoxService();
    const economy::LootBoxAssetTable* table = service.GetLootBoxAssetTable();
    _lootBoxItemData = table ? table->GetLootBoxVisualItemData(visualId) : nullptr;

    // The picture comes with the boxes' bundle.
    if (_lootBoxItemData) {
        economy::LootBoxBundleProvider& provider = service.GetLootBoxBundleProvider();
        const std::string bundleName = economy::LootBoxBundleProvider::LootBoxBundleName;
        // The boxes' pictures share one bundle, and the container is kept under the bundle's name.
        // It is added only when absent, so the next loot box card finds the same container and
        // joins it.
        if (!provider.Container(bundleName)) {
            provider.AddEntryInCompositeBundleDownloaders(bundleName, App::Bundles().GetBundle(bundleName));
        }
        if (economy::CompositeBundleContainer* container = provider.Container(bundleName)) {
            Ref<bundles::BundleDownloadUtilView> bar;
            // The bar is optional here: without a widget template, the request is made with an
            // empty bar and the picture still arrives through the callback.
            if (_bundleDownloadWidget) {
                const Ref<SceneObject> widget = Instantiate(_bundleDownloadWidget, GetTransform());
                widget->SetActive(true);
                bar = widget->GetComponent<bundles::BundleDownloadUtilView>();
                if (bar) bar->Init(RectOf(_lootBoxImage) ? RectOf(_lootBoxImage) : GetComponent<RectTransform>());
            }
            // The callback may run long after this method, when the card is gone, so it holds a
            // reference that it can test instead of a bare `this`. The picture's name is copied
            // for the same reason: it must not depend on what `_lootBoxItemData` points to by
            // then.
            const Ref<SpecialOfferLootBoxCard> self = this;
            const std::string imageName = _lootBoxItemData->LootBoxImageName;
            container->Request(bar, [self, imageName](const std::string&, const auto&) {
                if (!self) return;
                const Ref<Texture> picture =
                    App::ServicesProvider().GetLootBoxService().GetLootBoxBundleProvider().GetAssetFromLootBoxBundle(
                        imageName);
                // A box's visual data that names a picture its downloaded bundle lacks leaves the picture hidden.
                if (!picture) return;
                // The picture stays hidden until its bundle has come, so that no empty frame shows meanwhile.
                self->_lootBoxImage->GetSceneObject().SetActive(true);
                self->_lootBoxImage->SetTexture(picture);
            });
        }
    }

    // The title's text is a format whose argument is the hexadecimal title colour, so the key from
    // the visual data and the card's own colour meet in one call.
    const std::string key = _lootBoxItemData ? _lootBoxItemData->LootBoxLocalizationKey : std::string();
    // In upper case outside its colour tag, which the labels read only as written, in lower case (so too the bullets'
    // texts below).
    _itemTitle->SetText(ToUpperOutsideTags(Localization::Format(key, core::KarvexUtils::GetColorHex(_titleColor))));
    // An amount of 3 reads "x3" on the large card and "3" on a small one.
    SetLabel(_itemAmount, (_isMainOffer ? "x" : "") + localization::Number(Amount()));
    BindInfoButton(*_infoButton, *this, &SpecialOfferLootBoxCard::OnInfoButtonClicked);
}

void SpecialOfferLootBoxCard::SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) {
    SetPositionBasedOnAspectRatio(RectOf(_itemTitle), _rectBasedAspectRatioTitle, aspectRatio);
    SetPositionBasedOnAspectRatio(_itemAmountRect, _rectBasedAspectRatioAmount, aspectRatio);
    SetPositionBasedOnAspectRatio(RectOf(_lootBoxImage), _rectBasedAspectRatioItemImage, aspectRatio);
    SetPositionBasedOnAspectRatio(_infoButtonParentRect, _rectBasedAspectRatioInfoButton, aspectRatio);
    SetTextAnchorBasedOnAspectRatio(_itemTitle, _rectBasedAspectRatioTitle, aspectRatio);
}

// `SpecialOfferMultipleView` sets the callback after it has made the card. Until then a tap does
// nothing. Both the kind and the id are sent, as an id alone does not tell which sort of thing it
// names.
void SpecialOfferLootBoxCard::OnInfoButtonClicked() {
    if (OpenPopupInfo) OpenPopupInfo(_specialOfferType, _offerItemId);
}

// Patterns and decals

void SpecialOfferPatternAndDecalCard::Describe(Fields& fields) {
    fields.Required("itemImage", _itemImage);
    fields.Required("patternImage", _patternImage);
    fields.Required("decalImage", _decalImage);
    fields.Required("borderImage", _borderImage);
    fields.Required("itemTitle", _itemTitle);
    fields("itemSubtitle", _itemSubtitle);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
    fields("rectBasedAspectRatioTitle", _rectBasedAspectRatioTitle);
    fields("rectBasedAspectRatioSubtitle", _rectBasedAspectRatioSubtitle);
    fields("rectBasedAspectRatioItemImage", _rectBasedAspectRatioItemImage);
    fields("rectBasedAspectRatioPatternDecals", _rectBasedAspectRatioPatternDecals);
    fields("aspectRatioFitterGeneralAndForPattern", _aspectRatioFitterGeneralAndForPattern);
    fields.Required("aspectRatioFitterForDecals", _aspectRatioFitterForDecals);
    fields("aspectRatioFitterForSPD", _aspectRatioFitterForSPD);
    fields("seasonalTemporaryBoostEffectPattern", _seasonalTemporaryBoostEffectPattern);
    fields("seasonalTemporaryBoostEffectDecal", _seasonalTemporaryBoostEffectDecal);
    fields("aspectRatioTemporaryBoost", _aspectRatioTemporaryBoost);
    fields("patternAndDecalInfo", _patternAndDecalInfo);
    fields("patternAndDecalTimeText", _patternAndDecalTimeText);
    fields("patternAndDecalBoosts", _patternAndDecalBoosts);
    fields("pattern", _pattern);
    fields("decal", _decal);
    fields("patternAndDecalsMainOfferRect", _patternAndDecalsMainOfferRect);
    fields("amountBackground", _amountBackground);
    fields("amountText", _amountText);
    fields("amountBackgroundColor", _amountBackgroundColor);
    fields("spdAspectRatio", _spdAspectRatio);
}

std::string SpecialOfferPatternAndDecalCard::SetItemTextColor(const std::string& title, bool isMainOffer,
                                                              int amountOfItems) {
    // The count is written from two upwards and only on small cards. "RED TIGER" with 3 gives "3x
    // RED TIGER" on a small card; the large card gives "<color=#ff7a00>RED</color> TIGER" without
    // a count. A title of one word keeps the count but gets no colour.
    const std::string prefix = amountOfItems >= 2 && !isMainOffer ? localization::Number(amountOfItems) + "x " : "";
    const std::vector<std::string> words = Split(title, ' ');
    if (words.size() < 2) return prefix + title;
    std::string text = prefix + (isMainOffer ? "<color=#ff7a00>" + words[0] + "</color>" : words[0]);
    for (std::size_t index = 1; index < words.size(); ++index) text += " " + words[index];
    return text;
}

void SpecialOfferPatternAndDecalCard::SetItem(const std::string& offerId) {
    // Cleared first, so an id that the offer does not list cannot leave the card showing the boost
    // of an earlier call.
    _temporaryBoostData = nullptr;
    for (const metagame::TemporaryBoostDataOffers& boost : _specialOfferData.Contents.temporaryBoosts) {
        if (boost.id == _offerItemId) {
            _temporaryBoostData = App::GearManager().GetBoostById(_offerItemId);
            break;
        }
    }
    int amountOfItems = 0;
    if (!offerId.empty() && !_isMainOffer && _temporaryBoostData) {
        // These amounts are stored on the boost by offer id. `CreateTemporaryBoostDataList` writes
        // them, and `SetBody` runs it before it makes the first card. With no entry for this offer
        // the amount is 0, and the title then gets no count.
        const auto found = _temporaryBoostData->OfferAmount.find(offerId);
        amountOfItems = found == _temporaryBoostData->OfferAmount.end() ? 0 : found->second;
    }
    _itemTitle->SetText(SetItemTextColor(_temporaryBoostData ? ToUpper(_temporaryBoostData->Title()) : std::string(),
                                         _isMainOffer, amountOfItems));
    // A boost the gear manager does not know gets an empty title and no picture.
    if (!_temporaryBoostData) return;
    const Ref<SpecialOfferPatternAndDecalCard> self = this;
    DownloadPicture(
        _temporaryBoostData->Downloader(),
        [self] {
            // The download may end after the card is gone.
            if (self) self->SetItemImage();
        },
        "specialofferpatterdecalcard");
    if (_aspectRatioFitterGeneralAndForPattern) {
        _aspectRatioFitterGeneralAndForPattern->SetAspectRatio(_aspectRatioTemporaryBoost);
    }
    // Set before the picture arrives, so the frame already has the boost's shape while the
    // download runs.
    _aspectRatioFitterForDecals->SetAspectRatio(_aspectRatioTemporaryBoost);
}

void SpecialOfferPatternAndDecalCard::SetItemImage() {
    // The download may end after the boost's data went away, its handle then empty.
    if (!_temporaryBoostData) return;
    gear::TemporaryBoostData& boost = *_temporaryBoostData;
    // Boosts are drawn in the pattern or the decal image, so the general item image is put away to
    // keep it from showing beside them.
    _itemImage->GetSceneObject().SetActive(false);
    const bool isPattern = boost.ItemCategory == ItemCategory::Pattern;
    const auto found = boost.OfferAmount.find(_specialOfferData.Id);
    const int amount = found == boost.OfferAmount.end() ? 0 : found->second;
    // The count follows the same threshold as the title: an amount of 1 shows no number, and 3
    // shows "3x". Unlike the title's prefix, it is also drawn on the large card.
    if (amount > 1) {
        if (_amountBackground) {
            _amountBackground->GetSceneObject().SetActive(true);
            // Only a pattern's background is recoloured; a decal's keeps the colour its template
            // gave it.
            if (isPattern) _amountBackground->SetColor(_amountBackgroundColor);
        }
        SetLabel(_amountText, localization::Number(amount) + "x");
    }
    // The boost's own picture, drawn in white on the card.
    const Ref<Image> target = isPattern ? _patternImage : _decalImage;
    _itemImageMap->InitImage(boost, *target);
    target->SetColor(Color::White);
    _borderImage->SetColor(Color::White);
    // Exactly one of the two groups is switched on and the other off, so a card reused for the
    // other category does not show both.
    SetActive(_pattern, isPattern);
    SetActive(_decal, !isPattern);
    target->GetSceneObject().SetActive(true);
    if (boost.Seasonal()) {
        const Ref<gear::SeasonalTemporaryBoostEffect> effect =
            isPattern ? _seasonalTemporaryBoostEffectPattern : _seasonalTemporaryBoostEffectDecal;
        if (effect) {
            // The effect is stopped before its routine starts again, so that a card whose picture
            // is set twice does not run the animation twice over. The routine runs on the effect
            // itself, not on this card.
            effect->StopEffect();
            effect->StartRoutine(effect->StartEffect());
        }
    }
    SetActive(_patternAndDecalInfo, true);
    if (_patternAndDecalBoosts) {
        _patternAndDecalBoosts->Stop();
        _patternAndDecalBoosts->RecalculateData(boost.GetItemDescription());
    }
    SetLabel(_patternAndDecalTimeText, ui::WidgetUtils::FormatTimeSpanByBiggestUnit(boost.Duration(), true));
}

void SpecialOfferPatternAndDecalCard::Show() {
    // Passes the offer's id, by which the boost keeps its amounts. The boost itself is found by
    // the card's item id.
    SetItem(_specialOfferData.Id);
    GetSceneObject().SetActive(true);
}

void SpecialOfferPatternAndDecalCard::SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) {
    SetPositionBasedOnAspectRatio(RectOf(_itemTitle), _rectBasedAspectRatioTitle, aspectRatio);
    // The pattern and decal art moves as one rectangle. This call also passes a fitter, so the
    // chosen entry sets how the art keeps its proportions as well as where it stands.
    SetPositionBasedOnAspectRatio(_patternAndDecalsMainOfferRect, _rectBasedAspectRatioPatternDecals, aspectRatio,
                                  _aspectRatioFitterForSPD);
    SetTextAnchorBasedOnAspectRatio(_itemTitle, _rectBasedAspectRatioTitle, aspectRatio);
}

// Special bullets

void SpecialOfferSpecialBulletsCard::Describe(Fields& fields) {
    fields("imageContainer", _imageContainer);
    fields.Required("itemImage", _itemImage);
    fields("titleContainer", _titleContainer);
    fields.Required("itemTitle", _itemTitle);
    fields("itemDescription", _itemDescription);
    fields("itemAmount", _itemAmount);
    fields("amountCanvas", _amountCanvas);
    fields("outline", _outline);
    fields.Required("iconDisplay", _iconDisplay);
    fields.Required("infoButton", _infoButton);
    fields("headerSpace", _headerSpace);
    fields("descriptionEmptySpace", _descriptionEmptySpace);
    fields("leftSpace", _leftSpace);
    fields("rightSpace", _rightSpace);
    fields("anchorsTitle", _anchorsTitle);
    fields("anchorsImage", _anchorsImage);
    fields("type", _spriteType);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
}

void SpecialOfferSpecialBulletsCard::Show() {
    GetSceneObject().SetActive(true);
    // Emptied before the search, so an id that is not found leaves no data. The later steps test
    // the data and then skip the description, the icon and the picture.
    _specialBulletStoreData = {};
    for (const metagame::ItemAmount& bullets : _specialOfferData.Contents.specialBullets) {
        if (bullets.id == _offerItemId) {
            _specialBulletStoreData = bundles::GetItemData::GetSpecialBulletDataFromReward(bullets);
            break;
        }
    }
    const Ref<mods::SpecialBulletData> bullet = _specialBulletStoreData.data;
    SetLabel(_itemAmount, (_isMainOffer ? "x" : "") + localization::Number(_specialBulletStoreData.amount));
    // Bullets the special bullet manager does not know are drawn with their amount alone.
    if (!bullet) return;
    SetLabel(_itemDescription, ToUpperOutsideTags(bullet->GetLocalizedDescription(std::string(SUBTITLE_COLOR))));
    // The large card's title is left to `SetTitle`, which needs the view's shape to decide on a
    // line break. Small cards are not placed by shape, so theirs has to be set here.
    if (!_isMainOffer) _itemTitle->SetText(ToUpper(bullet->Title()));
    BindInfoButton(*_infoButton, *this, &SpecialOfferSpecialBulletsCard::OnInfoButtonClicked);
    _iconDisplay->SetIcon(*bullet);
    if (_outline) {
        // The outline runs between the bullet's two frame colours, both rounded to 8 bits a
        // channel before the gradient is built.
        Gradient gradient;
        _outline->SetGradient(core::ExtensionMethods::SetColors(
            gradient, {EightBit(bullet->FrameColor1()), EightBit(bullet->FrameColor2())}));
    }
    // Drawn above the list that the card is in.
    if (_amountCanvas) {
        // Climbs from the card's parent to the nearest panel and puts the amount one step above
        // it: under a panel of depth 5 the amount gets 6. The first panel met ends the search. If
        // there is none, the amount's depth stays as it was.
        for (Ref<Transform> up = GetTransform().Parent(); up; up = up->Parent()) {
            if (const Ref<karvex::Panel> panel = up->GetComponent<karvex::Panel>()) {
                _amountCanvas->GetOrAddComponent<karvex::Panel>().SetDepth(panel->Depth() + 1);
                break;
            }
        }
    }
    const Ref<SpecialOfferSpecialBulletsCard> self = this;
    // The request names no bullet: the manager's one downloader serves whichever bullet the card
    // shows. The last argument puts the bar under the parent of the anchoring aid instead of under
    // the card.
    DownloadPicture(
        App::SpecialBulletManager().Downloader(),
        [self] {
            // The download may end after the card is gone.
            if (self) self->SetItemImage();
        },
        "specialofferspecialbulletcard", true);
}

void SpecialOfferSpecialBulletsCard::SetItemImage() {
    // The download may end after the bullet's data went away, its handle then empty.
    if (!_itemImage || !_specialBulletStoreData.data) return;
    // The image is switched on here, once the download has brought the sprite, and not in `Show`.
    _itemImage->GetSceneObject().SetActive(true);
    _itemImage->SetSprite(_specialBulletStoreData.data->GetSprite(_spriteType));
    _itemImage->SetColor(Color::White);
}

// Keeps the horizontal alignment and replaces the vertical one: a text centred both ways, {0, 0},
// becomes {0, 1}.
Alignment SpecialOfferSpecialBulletsCard::UpperRowOf(Alignment alignment) {
    return {alignment.x, 1};
}

// Runs from the placement step, after `Show` has found the bullet's data; called earlier it would
// find none and leave the title alone. `breakLine` comes from the view's shape, so the title is
// written again whenever that shape changes.
void SpecialOfferSpecialBulletsCard::SetTitle(bool breakLine) {
    // Bullets the manager does not know keep the title their template has.
    if (!_specialBulletStoreData.data) return;
    // The store colour is kept as bare hexadecimal digits: the title's colour tag gets them after a "#", as every
    // colour tag of the game's texts is written, so that the digits cannot be read as the name of a colour.
    _itemTitle->SetText(
        ToUpperOutsideTags(_specialBulletStoreData.data->GetColoredTitle("#" + std::string(STORE_COLOR), breakLine)));
}

void SpecialOfferSpecialBulletsCard::FixItemDescriptionAlign() {
    if (_itemDescription) _itemDescription->SetAlignment(UpperRowOf(_itemDescription->GetAlignment()));
}

void SpecialOfferSpecialBulletsCard::SetSpaces(float aspectRatio) {
    SetActive(_headerSpace, !_isPopup);
    // The ratio is height over width, as the view computes it, so a small value means a view that
    // is low for its width: 400 high and 800 wide gives 0.5. Go by that and not by the variable's
    // name. The three spaces follow the same threshold as the title's line break and therefore
    // change together with it.
    const bool narrow = aspectRatio < FORCE_BREAKLINE_THRESHOLDER;
    SetActive(_descriptionEmptySpace, narrow);
    SetActive(_leftSpace, narrow);
    SetActive(_rightSpace, narrow);
}

// The order matters for the description: its alignment is first taken whole from the list,
// vertical part included, and `FixItemDescriptionAlign` then moves it to the upper row. The other
// way round, the list would undo that.
void SpecialOfferSpecialBulletsCard::SetConfigsBasedOnAspectRatioInAllElements(float aspectRatio) {
    SetPositionBasedOnAspectRatio(_titleContainer, _anchorsTitle, aspectRatio);
    SetPositionBasedOnAspectRatio(_imageContainer, _anchorsImage, aspectRatio);
    SetTextAnchorBasedOnAspectRatio(_itemTitle, _anchorsTitle, aspectRatio);
    SetTextAnchorBasedOnAspectRatio(_itemDescription, _anchorsTitle, aspectRatio);
    SetTitle(aspectRatio < FORCE_BREAKLINE_THRESHOLDER);
    FixItemDescriptionAlign();
    SetSpaces(aspectRatio);
}

void SpecialOfferSpecialBulletsCard::OnInfoButtonClicked() {
    if (OpenPopupInfo) OpenPopupInfo(_specialOfferType, _offerItemId);
}

// The row of small cards

void ScrollMultipleSpecialOffer::Describe(Fields& fields) {
    fields.Required("scrollRectOffers", _scrollRectOffers);
    fields.Required("scrollContentRect", _scrollContentRect);
    fields.Required("maxMoreOffersIndicator", _maxMoreOffersIndicator);
    fields.Required("minMoreOffersIndicator", _minMoreOffersIndicator);
    fields("tabsIndicatorMaxDistance", _tabsIndicatorMaxDistance);
    fields.Required("layoutElementContainer", _layoutElementContainer);
    // The method is registered under this string, apart from its C++ name, so renaming one does
    // not rename the other.
    fields.Method("MoveContentPane", &ScrollMultipleSpecialOffer::MoveContentPane);
}

// Makes the row at least as wide as the view it scrolls in and leaves its least height alone: with
// a view 900 wide, a least size of {0, 120} becomes {900, 120}. It has to run again whenever the
// rectangle changes, as the width is copied and not linked.
void ScrollMultipleSpecialOffer::RectDimensionsChange() {
    // The row's least width, kept on its rectangle: this engine's layout has no element of its own to carry it.
    const Vector2 least = _layoutElementContainer->MinSize();
    _layoutElementContainer->SetMinSize({_scrollRectOffers->GetRect().LocalRect().width, least.y});
}

void ScrollMultipleSpecialOffer::OnRectChanged() {
    RectDimensionsChange();
}

void ScrollMultipleSpecialOffer::OnEnable() {
    RectDimensionsChange();
    // Paired with the unsubscribing in `OnDisable`: left out there, each new showing of the row
    // would subscribe once more.
    _scrollRectOffers->Scrolled.Subscribe(this, &ScrollMultipleSpecialOffer::UpdateMoreOffersIndicators);
    StartRoutine(WaitEndFrameToApplyScrollIndicators());
}

void ScrollMultipleSpecialOffer::OnDisable() {
    _scrollRectOffers->Scrolled.UnsubscribeAll(this);
}

Routine ScrollMultipleSpecialOffer::WaitEndFrameToApplyScrollIndicators() {
    // The cards are often added in the same frame as the row is shown, so the content's width is
    // known only after that frame's layout. Measuring sooner could take a full row for one that
    // fits.
    co_await EndOfFrame();
    // The hints start as at the left end, where the first cards are: the row is brought there to match.
    _scrollRectOffers->ResetPosition();
    // Called directly so that the hints are right from the start, even if bringing the row back to
    // its left end moves nothing and so reports no scrolling.
    UpdateMoreOffersIndicators(Vector2(0, 0));
}

// Destroys whatever hangs under the content, since the small cards are not kept in a list of their
// own. Anything placed there by hand in a template would go as well.
void ScrollMultipleSpecialOffer::ClearScrollElements() {
    for (const Ref<Transform>& child : _scrollContentRect->GetTransform().Children()) {
        if (child) Destroy(Ref<Object>(&child->GetSceneObject()));
    }
}

// The value is a distance, not a goal: a row at 100 that is given 50 asks for 150, and is then
// held within its ends.
void ScrollMultipleSpecialOffer::MoveContentPane(float value) {
    // The scroll view keeps its content's place: the row moves through it, as far as its ends allow, and its hints
    // follow.
    _scrollRectOffers->SetPosition(_scrollRectOffers->Limited(_scrollRectOffers->Position() + Vector2(value, 0)));
}

// `value.x` is how far the row has moved, 0 at the left end and 1 at the right. Each hint is fully
// seen in the middle and fades over the last stretch `d` before its own end, so that it disappears
// where there is nothing more to scroll to.
void ScrollMultipleSpecialOffer::UpdateMoreOffersIndicators(Vector2 value) {
    const float d = _tabsIndicatorMaxDistance;
    float right = 1;
    float left = 1;
    // A row that fits the view has nothing more either way, so both hints go. A content stretched over its view
    // measures that in its size change against the view (0 or less when it fits); this engine's scroll view gives the
    // content's bounds and the view's size instead, and the same is asked of those.
    if (_scrollRectOffers->ContentBounds().width <= _scrollRectOffers->GetComponent<RectTransform>()->Size().x) {
        right = left = 0;
    } else if (value.x > 1 - d) {
        // With `d` at 0.2, a position of 0.9 gives (0.9 - 1) / (0.8 - 1) = 0.5, and 1 gives 0. The
        // left hint mirrors this: 0.05 / 0.2 = 0.25. The test of `d` keeps a distance of zero from
        // dividing by zero.
        right = d > 0 ? std::clamp((value.x - 1) / ((1 - d) - 1), 0.0F, 1.0F) : 0;
    } else if (value.x < d) {
        left = d > 0 ? std::clamp(value.x / d, 0.0F, 1.0F) : 0;
    }
    for (auto [group, alpha] : {std::pair(_maxMoreOffersIndicator, right), std::pair(_minMoreOffersIndicator, left)}) {
        group->SetAlpha(alpha);
        // A hint that has faded out entirely must not catch taps either, as it still lies over the
        // row.
        group->SetInteractable(alpha > 0);
    }
}

// The view of an offer of several things

void SpecialOfferMultipleView::Describe(Fields& fields) {
    fields.Required("mainOfferRect", _mainOfferRect);
    fields.Required("mainOfferWeaponTemplate", _mainOfferWeaponTemplate);
    fields.Required("mainOfferGearTemplate", _mainOfferGearTemplate);
    fields.Required("mainOfferPatternAndDecalTemplate", _mainOfferPatternAndDecalTemplate);
    fields.Required("mainOfferGenericCurrencyTemplate", _mainOfferGenericCurrencyTemplate);
    fields.Required("mainOfferLootBoxTemplate", _mainOfferLootBoxTemplate);
    fields.Required("mainOfferSpecialBulletTemplate", _mainOfferSpecialBulletTemplate);
    fields.Required("specialOfferWeaponCardTemplate", _specialOfferWeaponCardTemplate);
    fields.Required("specialOfferGearCardTemplate", _specialOfferGearCardTemplate);
    fields.Required("specialOfferTemporaryBoostCardTemplate", _specialOfferTemporaryBoostCardTemplate);
    fields.Required("specialOfferHardCurrencyCardTemplate", _specialOfferHardCurrencyCardTemplate);
    fields.Required("specialOfferSoftCurrencyCardTemplate", _specialOfferSoftCurrencyCardTemplate);
    fields.Required("specialOfferPvpCurrencyCardTemplate", _specialOfferPvpCurrencyCardTemplate);
    fields.Required("specialOfferGenericCurrencyCardTemplate", _specialOfferGenericCurrencyCardTemplate);
    fields.Required("specialOfferCardLootBoxCardTemplate", _specialOfferCardLootBoxCardTemplate);
    fields.Required("specialOfferCardSpecialBulletTemplate", _specialOfferCardSpecialBulletTemplate);
    fields.Required("scrollMultipleSpecialOffer", _scrollMultipleSpecialOffer);
    fields.Required("titleContainer", _titleContainer);
    fields("offerTitle", _offerTitle);
    fields.Required("badgeSpecialOffer", _badgeSpecialOffer);
    fields("overrideBadgePosition", _overrideBadgePosition);
    fields("specialOfferTime", _specialOfferTime);
    fields.Required("buttonPrice", _buttonPrice);
}

// Expects a view without cards: `SetBody` adds to the row and does not empty it, since the
// clearing is done in `OnDisable`. A second call while the view stays enabled would add the small
// cards again.
void SpecialOfferMultipleView::SetData(const SpecialOfferData& offer, bool isPopup) {
    _logger = core::TagLogger{"special-offer-card-view"};
    SetTitle(offer.Layout.LocalizedTitle());
    SetBody(offer, isPopup);
    _buttonPrice->InitUi(offer);
    SetBadgeValue(offer);
}

void SpecialOfferMultipleView::SetTitle(const std::string& offerName) {
    if (_offerTitle) _offerTitle->SetText(ToUpper(offerName));
}

void SpecialOfferMultipleView::SetBadgeValue(const SpecialOfferData& offer) {
    _badgeSpecialOffer->SetBadgeValue(offer);
}

namespace {

/// A copy of the list without the first occurrence of the main offer's item.
std::vector<std::string> Without(std::vector<std::string> ids, const SpecialMainOffer& main,
                                 MainSpecialOfferType type) {
    // Only the first match goes, so duplicates survive: with "a" as the main weapon, the list a,
    // b, a becomes b, a, and the second "a" gets a small card. The list is taken by value, which
    // leaves the offer untouched.
    if (main.offerType == type && !main.itemId.empty()) {
        if (const auto found = std::ranges::find(ids, main.itemId); found != ids.end()) ids.erase(found);
    }
    return ids;
}

}  // namespace

std::vector<std::string> SpecialOfferMultipleView::CreateWeaponDataList(const SpecialOfferData& offer) {
    return Without(offer.Contents.weapons, offer.Layout.MainOffer, MainSpecialOfferType::Weapon);
}

std::vector<std::string> SpecialOfferMultipleView::CreateGearDataList(const SpecialOfferData& offer) {
    return Without(offer.Contents.gears, offer.Layout.MainOffer, MainSpecialOfferType::Gear);
}

// Resolves the offer's boosts and also writes their amounts into the shared boost data. `SetItem`
// and `SetItemImage` read those amounts, so this has to run before the cards are made, even if the
// returned list were not needed.
std::vector<Ref<gear::TemporaryBoostData>> SpecialOfferMultipleView::CreateTemporaryBoostDataList(
    const SpecialOfferData& offer) {
    const gear::GearManager& gears = App::GearManager();
    const std::vector<Ref<gear::TemporaryBoostData>> known = gears.AllTemporaryBoosts();
    std::vector<Ref<gear::TemporaryBoostData>> list;
    for (const metagame::TemporaryBoostDataOffers& entry : offer.Contents.temporaryBoosts) {
        const auto boost =
            std::ranges::find_if(known, [&](const auto& held) { return held && held->UniqueId() == entry.id; });
        // An id that the gear manager does not know is dropped, so no small card is made for it.
        if (boost != known.end()) list.push_back(*boost);
    }
    // Done before the main boost is taken out, because the large card looks up its amount in the
    // same place. When an id occurs twice, the first entry's amount counts. The search cannot
    // fail, as the list was built from these very entries.
    for (const Ref<gear::TemporaryBoostData>& boost : list) {
        const auto first = std::ranges::find_if(
            offer.Contents.temporaryBoosts,
            [&](const metagame::TemporaryBoostDataOffers& entry) { return entry.id == boost->UniqueId(); });
        boost->OfferAmount[offer.Id] = first->amount;
    }
    const SpecialMainOffer& main = offer.Layout.MainOffer;
    if (main.offerType == MainSpecialOfferType::TemporaryBoost) {
        // The main boost is found through the manager and compared by reference with the list,
        // whose members come from the same manager. Only its first occurrence is removed.
        if (const Ref<gear::TemporaryBoostData> mainBoost = gears.GetBoostById(main.itemId)) {
            if (const auto found = std::ranges::find(list, mainBoost); found != list.end()) list.erase(found);
        }
    }
    return list;
}

std::vector<metagame::LootBoxOffer> SpecialOfferMultipleView::CreateLootBoxItemList(const SpecialOfferData& offer) {
    std::vector<metagame::LootBoxOffer> list = offer.Contents.lootBoxes;
    const SpecialMainOffer& main = offer.Layout.MainOffer;
    // The first entry with the main box's id goes to the large card. Further entries with that id
    // stay and get small cards of their own.
    if (main.offerType == MainSpecialOfferType::LootBox && !main.itemId.empty()) {
        const auto found = std::ranges::find(list, main.itemId, &metagame::LootBoxOffer::lootBoxID);
        if (found != list.end()) list.erase(found);
    }
    return list;
}

std::vector<metagame::ItemAmount> SpecialOfferMultipleView::CreateSpecialBulletsList(const SpecialOfferData& offer) {
    const SpecialMainOffer& main = offer.Layout.MainOffer;
    const std::string mainId = main.offerType == MainSpecialOfferType::SpecialBullet ? main.itemId : std::string();
    std::vector<metagame::ItemAmount> list;
    // Unlike the lists above, this one drops every entry with the main bullet's id and joins
    // repeated ids into one. With no main bullet, a 10, b 5, a 20 becomes a 30, b 5, in the order
    // of first appearance, so each id gets one small card.
    for (const metagame::ItemAmount& entry : offer.Contents.specialBullets) {
        if (entry.id == mainId) continue;
        const auto known = std::ranges::find_if(list, [&](const auto& kept) { return kept.id == entry.id; });
        if (known == list.end()) {
            list.push_back(entry);
        } else {
            known->amount += entry.amount;
        }
    }
    return list;
}

OrderedMap<std::string, int> SpecialOfferMultipleView::CreateGenericCurrencyList(const SpecialOfferData& offer) {
    OrderedMap<std::string, int> list = offer.Contents.genericCurrencies;
    if (offer.Layout.MainOffer.offerType == MainSpecialOfferType::GenericCurrencies) {
        // A currency occurs once in the map, so removing the key takes it out of the row entirely.
        // A key that is not there changes nothing.
        list.erase(offer.Layout.MainOffer.itemId);
    }
    return list;
}

// The kind returned here is what the large card reports with an info tap, so it must match the
// kind that a small card of the same thing is given in `SetBody`. Kinds without a counterpart, "no
// main offer" among them, become `Any`.
SpecialOfferType SpecialOfferMultipleView::ParseMainOfferToSpecialOfferType(MainSpecialOfferType type) {
    switch (type) {
        case MainSpecialOfferType::Weapon: return SpecialOfferType::Weapon;
        case MainSpecialOfferType::Gear: return SpecialOfferType::Gear;
        case MainSpecialOfferType::GenericCurrencies: return SpecialOfferType::GenericCurrency;
        case MainSpecialOfferType::TemporaryBoost: return SpecialOfferType::TemporaryBoost;
        case MainSpecialOfferType::LootBox: return SpecialOfferType::LootBox;
        case MainSpecialOfferType::SpecialBullet: return SpecialOfferType::SpecialBullet;
        default: return SpecialOfferType::Any;
    }
}

void SpecialOfferMultipleView::OnInfoButtonClicked(SpecialOfferType offerType, const std::string& itemId) {
    if (OnOpenPopupInfo) OnOpenPopupInfo(offerType, itemId);
}

// Copies the template for that kind under the large card's rectangle; the template itself stays
// unused and clean of data. A kind without a template gives an empty reference, which
// `SetMainOffer` takes to mean that there is no large card.
Ref<SpecialOfferCard> SpecialOfferMultipleView::InstantiateAndGetMainOffer(MainSpecialOfferType type) {
    Ref<SpecialOfferCard> original;
    switch (type) {
        case MainSpecialOfferType::Weapon: original = _mainOfferWeaponTemplate; break;
        case MainSpecialOfferType::Gear: original = _mainOfferGearTemplate; break;
        case MainSpecialOfferType::GenericCurrencies: original = _mainOfferGenericCurrencyTemplate; break;
        case MainSpecialOfferType::TemporaryBoost: original = _mainOfferPatternAndDecalTemplate; break;
        case MainSpecialOfferType::LootBox: original = _mainOfferLootBoxTemplate; break;
        case MainSpecialOfferType::SpecialBullet: original = _mainOfferSpecialBulletTemplate; break;
        default: return {};
    }
    const Ref<SceneObject> copy = Instantiate(Ref(&original->GetSceneObject()), Ref(&_mainOfferRect->GetTransform()));
    // Asks for the base type, which finds whichever concrete card the template carries, so the
    // rest of the view needs no knowledge of the kinds.
    Ref<SpecialOfferCard> card = copy->GetComponent<SpecialOfferCard>();
    if (type == MainSpecialOfferType::LootBox || type == MainSpecialOfferType::SpecialBullet) {
        // The callback holds the view by bare pointer. That relies on the card being a child of
        // the view and being destroyed in its `OnDisable`. Only boxes and bullets have an info
        // button, so other cards get no callback.
        card->OpenPopupInfo = [this](SpecialOfferType kind, const std::string& id) { OnInfoButtonClicked(kind, id); };
    }
    return card;
}

void SpecialOfferMultipleView::SetMainOffer(const SpecialOfferData& offer, bool isPopup) {
    const SpecialMainOffer& main = offer.Layout.MainOffer;
    _mainOffer = InstantiateAndGetMainOffer(main.offerType);
    // An offer without a main offer (the popup may show one) is drawn without the large card: its small cards only.
    if (!_mainOffer) return;
    // Setup, `Show`, then placement, in that order. `Show` reads what setup stored, and placing a
    // bullets card also writes its title, for which `Show` must already have found the bullet.
    _mainOffer->SetupSpecialOfferCard(offer, ParseMainOfferToSpecialOfferType(main.offerType), true, main.itemId,
                                      isPopup);
    _mainOffer->Show();
    // The view is usually shown already when its offer comes, and its rectangle keeps its size: the new card takes
    // its places for the view's shape now.
    RectDimensionsChange();
}

/// The label's rectangle keeps the template's width whatever its text, so the text's own width, at the size the label
/// shrinks it to, is what is set against the room.
bool IsTitleTooWide(Label& title, const RectTransform& room) {
    // A label with a font size of 40, a preferred width of 400 and a fitted size of 30 takes 400 *
    // 30 / 40 = 300, which is too wide for a room of 280. A font size of zero would divide by
    // zero, so such a title counts as fitting.
    if (title.FontSize() <= 0) return false;
    return title.PreferredWidth() * title.FittedFontSize() / title.FontSize() > room.Width();
}

// Replaces a title that does not fit even when shrunk with the general "SpecialOffer" text. The
// offer's own title does not come back when the view grows wider; that takes a new call of
// `SetTitle`.
Routine SpecialOfferMultipleView::CheckTitleWidth() {
    // The text and the rectangles may have changed in this frame, so the widths are compared only
    // when it is over.
    co_await EndOfFrame();
    if (_titleContainer && _offerTitle && IsTitleTooWide(*_offerTitle, *_titleContainer))
        _offerTitle->SetText(ToUpper(Localization::Get("SpecialOffer")));
}

// Catches up on what was left undone while the view was hidden: size changes are ignored then, and
// the title check starts only on an active view.
void SpecialOfferMultipleView::OnEnable() {
    RectDimensionsChange();
}

void SpecialOfferMultipleView::OnRectChanged() {
    if (GetSceneObject().ActiveInHierarchy()) RectDimensionsChange();
}

void SpecialOfferMultipleView::RectDimensionsChange() {
    // The ratio passed on below is height over width: 600 high and 800 wide gives 0.75. The
    // placement lists and the bullets' line break threshold are read against that number, so
    // turning the division round would select the wrong entries.
    const Ref<RectTransform> rect = GetComponent<RectTransform>();
    // A view not laid out yet has no width, and no ratio to place the card by.
    if (rect && _mainOffer && rect->Width() > 0)
        _mainOffer->SetConfigsBasedOnAspectRatioInAllElements(rect->Size().y / rect->Width());
    // A view drawn while hidden checks its title when it is shown.
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(CheckTitleWidth());
}

// Copies a template into the row and fills it as a small card. Small cards are told that they are
// not in a popup and are not placed by the view's shape, so they keep their template's layout.
void SpecialOfferMultipleView::AddSmall(const Ref<SpecialOfferCard>& original, const SpecialOfferData& offer,
                                        std::string itemId, SpecialOfferType type) {
    const Ref<SpecialOfferCard> card = _scrollMultipleSpecialOffer->InstantiateAndAddObjectToScroll(original);
    if (!card) return;
    card->SetupSpecialOfferCard(offer, type, false, std::move(itemId), false);
    if (type == SpecialOfferType::LootBox || type == SpecialOfferType::SpecialBullet) {
        card->OpenPopupInfo = [this](SpecialOfferType kind, const std::string& id) { OnInfoButtonClicked(kind, id); };
    }
    card->Show();
}

void SpecialOfferMultipleView::SetBody(const SpecialOfferData& offer, bool isPopup) {
    // These lists come before the first card because building the boosts' list also stores the
    // amounts that the boost cards read. The calls below set the order of the row: things first,
    // then gems, tokens, gold, and the other currencies last.
    const std::vector<Ref<gear::TemporaryBoostData>> boosts = CreateTemporaryBoostDataList(offer);
    const OrderedMap<std::string, int> genericCurrencies = CreateGenericCurrencyList(offer);
    const std::vector<metagame::LootBoxOffer> lootBoxes = CreateLootBoxItemList(offer);
    const std::vector<metagame::ItemAmount> specialBullets = CreateSpecialBulletsList(offer);
    SetMainOffer(offer, isPopup);
    for (const std::string& id : CreateWeaponDataList(offer))
        AddSmall(_specialOfferWeaponCardTemplate, offer, id, SpecialOfferType::Weapon);
    for (const std::string& id : CreateGearDataList(offer))
        AddSmall(_specialOfferGearCardTemplate, offer, id, SpecialOfferType::Gear);
    for (const Ref<gear::TemporaryBoostData>& boost : boosts) {
        AddSmall(_specialOfferTemporaryBoostCardTemplate, offer, boost->UniqueId(), SpecialOfferType::TemporaryBoost);
    }
    for (const metagame::LootBoxOffer& box : lootBoxes) {
        AddSmall(_specialOfferCardLootBoxCardTemplate, offer, box.lootBoxID, SpecialOfferType::LootBox);
    }
    for (const metagame::ItemAmount& bullets : specialBullets) {
        AddSmall(_specialOfferCardSpecialBulletTemplate, offer, bullets.id, SpecialOfferType::SpecialBullet);
    }
    // The fixed currencies get a card only for an amount above zero, and an empty item id, because
    // their card finds the amount by its kind.
    if (offer.Contents.gems > 0)
        AddSmall(_specialOfferHardCurrencyCardTemplate, offer, {}, SpecialOfferType::HardCurrency);
    if (offer.Contents.tokens > 0)
        AddSmall(_specialOfferPvpCurrencyCardTemplate, offer, {}, SpecialOfferType::PvPCurrency);
    if (offer.Contents.gold > 0)
        AddSmall(_specialOfferSoftCurrencyCardTemplate, offer, {}, SpecialOfferType::SoftCurrency);
    for (const auto& [name, amount] : genericCurrencies) {
        AddSmall(_specialOfferGenericCurrencyCardTemplate, offer, name, SpecialOfferType::GenericCurrency);
    }
}

// Removes what `SetBody` made, so a view that is enabled again starts empty and needs `SetData`
// once more. The reference is cleared too, as `OnEnable` places the large card whenever there is
// one.
void SpecialOfferMultipleView::OnDisable() {
    _scrollMultipleSpecialOffer->ClearScrollElements();
    if (_mainOffer) Destroy(Ref<Object>(&_mainOffer->GetSceneObject()));
    _mainOffer = nullptr;
}

// The store's cards of special offers

void SpecialOfferCardView::Describe(Fields& fields) {
    CardView::Describe(fields);
    fields.Required("timeFieldAnchoringAid", _timeFieldAnchoringAid);
    fields.Required("timeCounterWidget", _timeCounterWidget);
}

Ref<TimedElementView> SpecialOfferCardView::CreateTimer() {
    // The timer is made at the first request and kept, so repeated calls return the same one and
    // do not pile up copies under the anchoring aid.
    if (!_timeCounter) {
        _timeCounter = Instantiate(_timeCounterWidget, Ref(&_timeFieldAnchoringAid->GetTransform()));
        _timeCounter->Init(_timeFieldAnchoringAid);
    }
    return _timeCounter;
}

// Gives null when the card has no item or an item of another kind, and callers then draw nothing.
// The pointer leads into the pack itself, so it should be used at once and not kept beyond the
// item's life.
const SpecialOfferData* SpecialOfferCardView::Offer() const {
    const auto* pack = dynamic_cast<const SpecialOfferPackBuyable*>(Info().Item.get());
    return pack ? &pack->GetSpecialOfferData() : nullptr;
}

void SpecialOfferCurrenciesCardView::Describe(Fields& fields) {
    SpecialOfferCardView::Describe(fields);
    fields.Required("softCurrencyBigView", _softCurrencyBigView);
    fields.Required("hardCurrencyBigView", _hardCurrencyBigView);
    fields.Required("pvpCurrencyBigView", _pvpCurrencyBigView);
    fields.Required("softCurrencySmallView", _softCurrencySmallView);
    fields.Required("hardCurrencySmallView", _hardCurrencySmallView);
    fields.Required("pvpCurrencySmallView", _pvpCurrencySmallView);
    fields.Required("titleContainer", _titleContainer);
    fields("offerTitle", _offerTitle);
    fields.Required("badgeSpecialOffer", _badgeSpecialOffer);
    fields.Required("specialOfferTime", _specialOfferTime);
    fields.Required("buttonPrice", _buttonPrice);
}

// Counts kinds, not amounts: 500 gold, no gems and 20 tokens give 2. The generic currencies are
// left out, as this card has no place for them.
int SpecialOfferExtensions::GetNumberOfCurrenciesInSpecialOfferData(const SpecialOfferData& offer) {
    return (offer.Contents.gold > 0 ? 1 : 0) + (offer.Contents.gems > 0 ? 1 : 0) + (offer.Contents.tokens > 0 ? 1 : 0);
}

void SpecialOfferCurrenciesCardView::DisableContentBody() {
    // `SetBody` switches on the cards an offer needs but switches none off, so all six are hidden
    // here before a new offer is drawn.
    for (const auto& card : {_softCurrencyBigView, _hardCurrencyBigView, _pvpCurrencyBigView, _softCurrencySmallView,
                             _hardCurrencySmallView, _pvpCurrencySmallView}) {
        ShowCard(card, false);
    }
}

void SpecialOfferCurrenciesCardView::OnEnable() {
    SpecialOfferCardView::OnEnable();
    // The flag prevents drawing twice when `SetData` has already run before the card is enabled.
    // The title check comes after it because it measures the title that `SetData` sets.
    if (!_drawn) SetData();
    StartRoutine(CheckTitleWidth());
}

void SpecialOfferCurrenciesCardView::OnDisable() {
    DisableContentBody();
    // Makes the next showing draw afresh, so that an offer changed in the meantime is picked up.
    _drawn = false;
    SpecialOfferCardView::OnDisable();
}

Routine SpecialOfferCurrenciesCardView::CheckTitleWidth() {
    co_await EndOfFrame();
    if (_offerTitle && IsTitleTooWide(*_offerTitle, *_titleContainer))
        _offerTitle->SetText(ToUpper(Localization::Get("SpecialOffer")));
}

void SpecialOfferCurrenciesCardView::SetData() {
    _logger = core::TagLogger{"special-offer-card-view"};
    const SpecialOfferData* offer = Offer();
    // Without an offer the flag stays unset, so the next time the card is enabled it tries again.
    if (!offer) return;
    _drawn = true;
    DisableContentBody();
    SetTitle(offer->Layout.LocalizedTitle());
    SetBody(*offer);
    _buttonPrice->InitUi(*offer);
    SetBadgeValue(*offer);
}

void SpecialOfferCurrenciesCardView::SetTitle(const std::string& offerName) {
    if (_offerTitle) _offerTitle->SetText(ToUpper(offerName));
}

void SpecialOfferCurrenciesCardView::SetBody(const SpecialOfferData& offer) {
    // Exactly one currency gets the large view. Two or three get the small views; so does none at
    // all, in which case only the title, the price and the time strip remain.
    if (SpecialOfferExtensions::GetNumberOfCurrenciesInSpecialOfferData(offer) == 1) {
        SetBodyBigView(offer);
    } else {
        SetBodySmallView(offer);
    }
}

void SpecialOfferCurrenciesCardView::SetBadgeValue(const SpecialOfferData& offer) {
    _badgeSpecialOffer->SetBadgeValue(offer);
}

void SpecialOfferCurrenciesCardView::SetBodyBigView(const SpecialOfferData& offer) {
    SpecialOfferType shown = SpecialOfferType::HardCurrency;
    const auto setUp = [&](const Ref<SpecialOfferCurrencyCard>& card, SpecialOfferType type) {
        card->SetupSpecialOfferCard(offer, type, false, {}, false);
        card->Show();
        shown = type;
    };
    if (offer.Contents.gems >= 1) {
        setUp(_hardCurrencyBigView, SpecialOfferType::HardCurrency);
    } else if (offer.Contents.gold > 0) {
        setUp(_softCurrencyBigView, SpecialOfferType::SoftCurrency);
    } else if (offer.Contents.tokens >= 1) {
        setUp(_pvpCurrencyBigView, SpecialOfferType::PvPCurrency);
    }
    // The strip takes the colours of the one currency drawn. The small views below pass `Any`
    // instead, since several currencies share the strip there.
    _specialOfferTime->InitUi(shown);
    _specialOfferTime->GetSceneObject().SetActive(true);
}

void SpecialOfferCurrenciesCardView::SetBodySmallView(const SpecialOfferData& offer) {
    const auto setUp = [&](const Ref<SpecialOfferCurrencyCard>& card, SpecialOfferType type) {
        card->SetupSpecialOfferCard(offer, type, false, {}, false);
        card->Show();
    };
    if (offer.Contents.gems > 0) setUp(_hardCurrencySmallView, SpecialOfferType::HardCurrency);
    if (offer.Contents.gold > 0) setUp(_softCurrencySmallView, SpecialOfferType::SoftCurrency);
    if (offer.Contents.tokens > 0) setUp(_pvpCurrencySmallView, SpecialOfferType::PvPCurrency);
    _specialOfferTime->InitUi(SpecialOfferType::Any);
    _specialOfferTime->GetSceneObject().SetActive(true);
}

void SpecialOfferMultipleCardView::Describe(Fields& fields) {
    SpecialOfferCardView::Describe(fields);
    fields.Required("specialOfferMultipleView", _specialOfferMultipleView);
}

void SpecialOfferMultipleCardView::OnStart() {
    // Links the inner view to this card: a tap goes from the item's card to the view, from there
    // to `OpenPopupInfo`, and on to whoever listens to `OnOpenButtonInfoClicked`. The view's
    // callback holds one function, so setting it elsewhere would replace this link.
    _specialOfferMultipleView->OnOpenPopupInfo = [this](SpecialOfferType type, const std::string& id) {
        OpenPopupInfo(type, id);
    };
}

void SpecialOfferMultipleCardView::OpenPopupInfo(SpecialOfferType offerType, const std::string& itemId) {
    if (OnOpenButtonInfoClicked) OnOpenButtonInfoClicked(offerType, itemId);
}

// Draws the offer only if its main item is really among its contents. An offer that fails the
// check leaves the card as it was and the flag unset, so it is tried again the next time the card
// is enabled.
void SpecialOfferMultipleCardView::SetData() {
    _logger = core::TagLogger{"special-offer-card-view"};
    const SpecialOfferData* offer = Offer();
    if (!offer) return;
    const SpecialMainOffer& main = offer->Layout.MainOffer;
    const SpecialOfferContents& contents = offer->Contents;
    const auto has = [&](const auto& list, auto idOf) {
        return std::ranges::any_of(list, [&](const auto& entry) { return idOf(entry) == main.itemId; });
    };
    switch (main.offerType) {
        // A store card needs a main item, so an offer without one is not drawn here, though the
        // view itself can show small cards alone.
        case MainSpecialOfferType::None: return;
        case MainSpecialOfferType::Weapon:
            if (!Contains(contents.weapons, main.itemId)) return;
            break;
        case MainSpecialOfferType::Gear:
            if (!Contains(contents.gears, main.itemId)) return;
            break;
        case MainSpecialOfferType::TemporaryBoost:
            if (!has(contents.temporaryBoosts, [](const metagame::TemporaryBoostDataOffers& e) { return e.id; }))
                return;
            break;
        case MainSpecialOfferType::LootBox:
            if (!has(contents.lootBoxes, [](const metagame::LootBoxOffer& e) { return e.lootBoxID; })) return;
            break;
        case MainSpecialOfferType::SpecialBullet:
            if (!has(contents.specialBullets, [](const metagame::ItemAmount& e) { return e.id; })) return;
            break;
        // Generic currencies come through here without a check of their contents; one that is
        // missing would be drawn by its card with an amount of 0.
        default: break;
    }
    // The view is filled before it is switched on. If it was hidden, its own `OnEnable` then
    // places the large card by the current shape and starts the title check.
    _specialOfferMultipleView->SetData(*offer, false);
    _specialOfferMultipleView->GetSceneObject().SetActive(true);
    _drawn = true;
}

void SpecialOfferMultipleCardView::OnEnable() {
    SpecialOfferCardView::OnEnable();
    if (!_drawn) SetData();
}

void SpecialOfferMultipleCardView::OnDisable() {
    SpecialOfferCardView::OnDisable();
    // The inner view throws its cards away when it is disabled, so this flag has to be reset as
    // well; otherwise the next showing would skip `SetData` and the view would stay empty.
    _drawn = false;
}

}  // namespace karvex::store::view

namespace karvex::store::helper {

KARVEX_ASSET(TimeOfferColorSelector);

void TimeOfferColorSelector::Describe(Fields& fields) {
    fields("colors", colors);
}

void TimeOfferColorSelector::TimeOfferColor::Describe(Fields& fields) {
    fields("specialOfferType", specialOfferType);
    fields("color", color);
}

// The first entry for the kind wins, so later duplicates have no effect. The pointer leads into
// `colors` and holds only as long as that list is unchanged. Null means that the kind has no
// colours, and `SpecialOfferTime::InitUi` then turns the gradient off.
const Gradient* TimeOfferColorSelector::Select(SpecialOfferType specialOfferType) const {
    const auto found = std::ranges::find(colors, specialOfferType, &TimeOfferColor::specialOfferType);
    return found == colors.end() ? nullptr : &found->color;
}

}  // namespace karvex::store::helper
