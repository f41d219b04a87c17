#include "game/store/packstore/views/card_views.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "base/format.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/math/gradient.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/theme.h"
#include "framework/core/scene/extension_methods.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/color_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/text/colour_markup.h"
#include "framework/ui/text/widget_utils.h"
#include "game/analytics/offer_impression.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/download_util.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/generic_currency_service.h"
#include "game/economy/currency/shards_and_tickets.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/aspect_ratio_placement.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

using localization::Localization;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowLabel(const Ref<Label>& label, bool shown) {
    if (label) label->GetSceneObject().SetActive(shown);
}

std::string Upper(const std::string& text) {
    return ToUpper(text, Localization::CurrentCulture());
}

/// "RedBuckShardCurrency" for "redBuckShardCurrency".
std::string Capitalized(std::string text) {
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

/// An amount with a bonus, to the nearest unit as the server grants it: a single-precision product cut down would
/// show 31,199 for 24,000 coins and 30 % more.
std::int64_t Scaled(std::int64_t amount, float multiplier) {
    return std::llround(static_cast<double>(amount) * static_cast<double>(multiplier));
}

/// A discount or bonus worth a badge: above 5 %, the single-precision value widened as it is.
bool AboveBadgeThreshold(float fraction) {
    return static_cast<double>(fraction) > 0.05;
}

/// Each colour to 8 bits a channel, halves to even. (Color32::From rounds halves up, which would shift a channel
/// authored exactly between two steps.)
Color32 Quantised(Color color) {
    const auto channel = [](float value) {
        return static_cast<std::uint8_t>(std::nearbyint(std::clamp(value, 0.0F, 1.0F) * 255.0F));
    };
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

/// A gradient from one colour at the start to the other at the end, spread by the shared helper.
Gradient TwoKeys(Color start, Color end) {
    Gradient gradient;
    return core::ExtensionMethods::SetColors(gradient, {Quantised(start), Quantised(end)});
}

}  // namespace

KARVEX_COMPONENT(CardView);
KARVEX_COMPONENT(PricedCardView);
KARVEX_COMPONENT(CurrencyCardView);
KARVEX_COMPONENT(DealCardView);
KARVEX_COMPONENT(WeaponCardView);
KARVEX_COMPONENT(GearCardView);
KARVEX_COMPONENT(ModsCardView);
KARVEX_COMPONENT(PackCardView);
KARVEX_COMPONENT(MessageCardView);
KARVEX_COMPONENT(BoostCardView);
KARVEX_COMPONENT(FreeCardView);
KARVEX_COMPONENT(NoOfferAvailableCardView);
KARVEX_COMPONENT(OfferWallCardView);
KARVEX_COMPONENT(LootBoxCardView);
KARVEX_COMPONENT(SpecialBulletsIconDisplay);
KARVEX_COMPONENT(SpecialBulletsCardView);
KARVEX_COMPONENT(HighlightMoreOffers);

Ref<RectTransform> CardView::GetBoundingRect() const {
    return GetComponent<RectTransform>();
}

void CardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Method("Click", &CardView::Click);
}

void CardView::Activate(const CardInfo& info) {
    _info = info;
    SetData();
    GetSceneObject().SetActive(true);
    SetAvailable(isActive ? isActive() : true);
}

void CardView::Click() {
    if (isActive && !isActive()) return;
    OnClick();
    if (onClick) onClick();
}

void CardView::OnClick() {
    // A real-money purchase is tied to the sighting of its card.
    if (_info.CurrencyType == Currency::Iap)
        analytics::SaveOfferImpressionOnGlobalCache::FindDataAndSaveToGlobalCache(GetSceneObject());
}

int CardView::PositionInPanelsArea(std::string_view typeName) const {
    // The nearest active object that is named the panels area, the card's own first, then outward. The stores' panels
    // areas and sections are plain layout objects, not canvases of their own, so the name alone finds them.
    const auto isArea = [](const Transform& candidate) {
        const SceneObject& object = candidate.GetSceneObject();
        return object.ActiveInHierarchy() && object.Name().find("Panels Area") != std::string::npos;
    };
    Ref<Transform> area = &GetTransform();
    while (area && !isArea(*area)) area = area->Parent();
    const auto report = [typeName](std::string_view message) {
        sdk::Get<sdk::Monitoring>().LogMessage(message, sdk::Severity::Error, {{"type", std::string(typeName)}});
        return 0;
    };
    if (!area) return report("CardView.GetPosition: Couldn't find panelsArea");
    // In the order in which the cards are laid out.
    int position = 0;
    for (const Ref<CardView>& card : area->GetSceneObject().GetComponentsInChildren<CardView>()) {
        ++position;
        if (card.Get() == this) return position;
    }
    return report("CardView.GetPosition: Couldn't find this card in the list");
}

void CardView::OnPanelSelection(bool panelSelected) {
    if (!panelSelected || _seen) return;
    _seen = true;
    if (OnSeen) OnSeen();
}

void PricedCardView::Describe(Fields& fields) {
    CardView::Describe(fields);
    fields("darkFade", _darkFade);
    fields("priceTextArea", _priceTextArea);
    fields("priceText", _priceText);
    fields("discountArea", _discountArea);
    fields("discountText", _discountText);
    fields("soldOutArea", _soldOutArea);
    fields("productDescription", _productDescription);
    fields.Required("image", _image);
}

void PricedCardView::SetAvailable(bool active) {
    Show(_darkFade, !active);
    Show(_priceTextArea, active);
    ShowLabel(_soldOutArea, !active);
    if (_soldOutArea) _soldOutArea->SetText(Upper(Localization::Get(std::string(SoldOutKey()))));
    Show(_discountArea, active && (AboveBadgeThreshold(_percOff) || AboveBadgeThreshold(_percMore) || _saleMult > 1));
}

void PricedCardView::SetCardPrice(const StoreItemPackBuyable& item, int amount, float percentOff, float percentMore,
                                  const Ref<SceneObject>& goldIcon, const Ref<SceneObject>& gemIcon,
                                  const Ref<SceneObject>& tokenIcon, std::optional<Currency> currencyType,
                                  int saleMultiplier) {
    if (_priceText) _priceText->SetText(PriceFormatter::GetPriceLabel(item, amount));
    SetDiscount(percentOff, percentMore, saleMultiplier);
    SetCurrencyIcon(goldIcon, gemIcon, tokenIcon, currencyType);
}

std::string PricedCardView::DiscountText(float percentOff, float percentMore, int saleMultiplier) {
    // The same two texts label the progressive discount's tags, whose callers hand them whole percents ("-{0}%"): a
    // card that handed them its fraction would read "-0.25%" for a quarter off. So the fraction becomes whole percents
    // here: 0.25 shows as 25.
    const auto percent = static_cast<int>(std::lround(std::max(percentOff, percentMore) * 100));
    if (percentOff > 0) return Localization::Format("DiscountPercentFormatMultiline", percent);
    if (saleMultiplier > 1)
        return ReplaceAll(Localization::Format("SpecialOfferTimesValue", saleMultiplier), "|", "\n");
    return Localization::Format("PercentageMoreMultiline", percent);
}

void PricedCardView::SetDiscount(float percentOff, float percentMore, int saleMultiplier) {
    _saleMult = saleMultiplier;
    _percOff = percentOff;
    _percMore = percentMore;
    Show(_discountArea, AboveBadgeThreshold(percentOff) || AboveBadgeThreshold(percentMore));
    if (_discountText) _discountText->SetText(DiscountText(percentOff, percentMore, saleMultiplier));
}

void PricedCardView::SetTitle(const std::string& text) {
    if (_productDescription) _productDescription->SetText(text);
}

void PricedCardView::SetPicture(const std::string& sprite, const std::string& color) {
    _image->SetSprite(sprite);
    _image->SetColor(Theme::ColorNamed(color));
}

void PricedCardView::SetImage(const Ref<Texture>& texture) {
    // A downloaded currency bundle that lacks the picture leaves the card's own.
    if (!texture) return;
    _image->SetSprite(texture);
    _image->SetColor(Color::White);
}

void PricedCardView::SetCurrencyIcon(const Ref<SceneObject>& goldIcon, const Ref<SceneObject>& gemIcon,
                                     const Ref<SceneObject>& tokenIcon, std::optional<Currency> currencyType) const {
    const Currency currency = currencyType ? *currencyType : _info.Item ? _info.Item->GetCurrencyType() : Currency::Iap;
    Show(goldIcon, currency == Currency::Soft);
    Show(gemIcon, currency == Currency::Hard);
    Show(tokenIcon, currency == Currency::PVP);
}

Ref<RectTransform> PricedCardView::DownloadBarAnchoringAid() const {
    if (_image) return _image->GetComponent<RectTransform>();
    return GetComponent<RectTransform>();
}

void CurrencyCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields("progressiveSaleOldAmount", _progressiveSaleOldAmount);
    fields("productSubtitle", _productSubtitle);
    fields("priceHardCurrencyIcon", _priceHardCurrencyIcon);
    fields("aspectRatioFitter", _aspectRatioFitter);
    fields("bonusAmountArea", _bonusAmountArea);
    fields("oldAmount", _oldAmount);
    fields("newAmount", _newAmount);
    fields("softCurrencyIcon", _softCurrencyIcon);
    fields("hardCurrencyIcon", _hardCurrencyIcon);
    fields("pvpCurrencyIcon", _pvpCurrencyIcon);
    fields("genericCurrencyIcon", _genericCurrencyIcon);
    fields.Required("itemImageMap", _itemImageMap);
    fields("productSubtitleTextKey", _productSubtitleTextKey);
}

std::optional<PackItem> CurrencyCardView::GetFirstPackItem(const StoreItemPackBuyable& item) {
    // A card of the server's list has its own entry, with the amount that the server sells now (during a sale, more
    // than the product's pack holds); the premade pack's entries are shared by every card that sells it.
    if (item.GenericItems && !item.GenericItems->empty()) return item.GenericItems->front();
    if (!item.PremadePack || item.PremadePack->Items().empty()) return std::nullopt;
    const PackItem first = item.PremadePack->Items().front();
    // A pack of a generic currency sells the count of its contents over the pack's currency item. The card takes its
    // own entry with that count and leaves the pack's shared item as it is: the pack's other readers, and the
    // purchase that follows, go by the pack's contents, and the card needs the count only.
    if (item.HasGenericCurrencies()) return PackItem(first.Item(), item.Contents->GenericCurrencies().begin()->second);
    return first;
}

float CurrencyCardView::GetMultiplier(const StoreItemPackBuyable& item) {
    if (item.BonusMultiplier > 1) return item.BonusMultiplier;
    if (!item.Cost && !item.Free() && App::IsValid() && App::FirstIapDoubleClient().CanBeShown()) return 2;
    return 1;
}

std::int64_t CurrencyCardView::GetDisplayAmount(std::int64_t amount, std::string_view type) {
    return type == "gem" ? App::UiHardCurrencyMultiplier().GetDisplayValue(amount) : amount;
}

std::optional<std::int64_t> CurrencyCardView::CurrencyAmount() const {
    if (!_first || !dynamic_cast<const CurrencyItemData*>(_first->Item().Get())) return std::nullopt;
    return _amount;
}

std::string CurrencyCardView::GetLocalizedTitle(const std::string& type, float multiplier, bool includeAmount) const {
    const std::int64_t amount = CurrencyAmount().value_or(0);
    const std::int64_t shown = Scaled(GetDisplayAmount(amount, type), multiplier);
    const char* name = type == "gem"     ? "HardCurrencyName"
                       : type == "gold"  ? "SoftCurrencyName"
                       : type == "token" ? "PvPCurrencyName"
                                         : nullptr;
    if (name) {
        const std::string key = std::string(name) + (includeAmount ? "AndValue" : "");
        return Upper(includeAmount ? Localization::Format(key, core::FormattedString(shown)) : Localization::Get(key));
    }
    if (type == "shard" || type == "ticket") {
        const std::string title = _first && _first->Item() ? _first->Item()->Title() : std::string();
        // The amount and the name in the language's order: Arabic puts the name first.
        return Upper(includeAmount ? Localization::Format("TextWithValue", core::FormattedString(shown), title)
                                   : title);
    }
    Log::Error("Currency type is not mapped to a Localization Key.");
    return {};
}

std::string CurrencyCardView::GetItemTitle(const std::string& type, float multiplier, bool includeAmount) {
    if (!CurrencyAmount()) {
        Log::Error("Item to be displayed on CurrencyCard is not a currency.");
        return {};
    }
    std::string title = GetLocalizedTitle(type, multiplier, includeAmount);
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    // Such a pack is bought under its product's title.
    if (item && item->IsIAPBoughtWithOtherMethod() && item->OfferId) item->NoIapTitle[*item->OfferId] = title;
    return title;
}

std::string CurrencyCardView::GetProductSubtitle() const {
    return Localization::Get(_productSubtitleTextKey);
}

void CurrencyCardView::SetBonusAmounts(std::int64_t amount, float multiplier, const std::string& type) {
    if (!CurrencyAmount()) return;
    const char* key = type == "gem"      ? "HardCurrency"
                      : type == "gold"   ? "SoftCurrency"
                      : type == "token"  ? "PvPCurrency"
                      : type == "shard"  ? "shard"
                      : type == "ticket" ? "ticket"
                                         : nullptr;
    if (!key) {
        Log::Error("Currency type is not mapped to a Localization Key.");
        return;
    }
    const std::int64_t bonus = Scaled(amount, multiplier);
    // The amount before the bonus is struck through by the text's own mark, which the label draws.
    if (_oldAmount)
        _oldAmount->SetText("[s]" + Localization::Format(key, core::FormattedString(GetDisplayAmount(amount, type))) +
                            "[/s]");
    if (_newAmount)
        _newAmount->SetText(Localization::Format(key, core::FormattedString(GetDisplayAmount(bonus, type))));
}

void CurrencyCardView::SetIcon(const std::string& type) {
    const auto show = [](const Ref<Image>& icon, bool shown) {
        if (icon) icon->GetSceneObject().SetActive(shown);
    };
    show(_softCurrencyIcon, type == "gold");
    show(_hardCurrencyIcon, type == "gem");
    show(_pvpCurrencyIcon, type == "token");
    const bool generic = type == "shard" || type == "ticket";
    show(_genericCurrencyIcon, generic);
    if (generic && _genericCurrencyIcon && _first && _first->Item())
        _genericCurrencyIcon->SetSprite(
            economy::CurrencyBundleProvider().GetIconSprite(Capitalized(_first->Item()->RawTitle())));
}

void CurrencyCardView::SetData() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    // A card of the server's list carries its own entry, which is enough to draw it without a premade pack.
    if (!item || (!item->PremadePack && !item->GenericItems)) {
        Log::Error("Error setting data on CurrencyCard: data.item.premadePack does not exist.");
        return;
    }
    _first = GetFirstPackItem(*item);
    const auto* currencyItem = _first ? dynamic_cast<const CurrencyItemData*>(_first->Item().Get()) : nullptr;
    // The card's own entry holds the amount as the server sells it, soft currency already grown with the player's
    // progress; a premade pack's entry grows when it is read.
    const bool ownEntry = item->GenericItems && !item->GenericItems->empty();
    // An entry drawn from the pack's generic currencies counts as a generic currency: its count as it stands, and no
    // kind of the three.
    const bool genericEntry = !ownEntry && item->HasGenericCurrencies();
    _amount = !_first ? 0 : ownEntry || genericEntry ? _first->RawAmount() : _first->Amount();
    const std::int64_t amount = _amount;
    const float multiplier = GetMultiplier(*item);

    // The server's pack of this card, among all its packs in the catalogue's order.
    std::vector<const metagame::StoreItem*> storeItems;
    if (const metagame::StoreCatalogue* catalogue = metagame::StoreHandler::Items()) {
        for (const auto& [group, items] : *catalogue) {
            for (const auto& [key, entry] : items) storeItems.push_back(&entry);
        }
    }
    const metagame::StoreItem* storeItem = nullptr;
    if (item->OfferId) {
        const auto found = std::ranges::find(storeItems, *item->OfferId, &metagame::StoreItem::id);
        if (found != storeItems.end()) storeItem = *found;
    }
    const bool progressive =
        storeItem && storeItem->itemModifier && storeItem->itemModifier->type == "progressiveSales";
    const int saleMultiplier = storeItem && storeItem->itemModifier ? storeItem->itemModifier->qty : 1;
    _type.clear();
    if (storeItem && !storeItem->type.empty()) {
        _type = storeItem->type;
    } else if (currencyItem && !genericEntry) {
        _type = currencyItem->Type() == Currency::Soft   ? "gold"
                : currencyItem->Type() == Currency::PVP  ? "token"
                : currencyItem->Type() == Currency::Hard ? "gem"
                                                         : "";
    }

    // A bonus shows as the amount before and after it, in place of the title; shards and tickets keep their name.
    bool titleShown = true;
    const bool bonus = multiplier > 1 && !progressive && _bonusAmountArea;
    // A card filled again without its bonus (the first purchase made meanwhile) hides the block it showed before.
    Show(_bonusAmountArea, bonus);
    if (bonus) {
        SetBonusAmounts(amount, multiplier, _type);
        SetIcon(_type);
        titleShown = _type == "shard" || _type == "ticket";
        if (titleShown) SetTitle(GetItemTitle(_type, 0, false));
    } else {
        SetTitle(GetItemTitle(_type, item->BonusMultiplier, true));
    }

    // A progressive sale: the amount as it is now, and struck through above it, the amount before the sale.
    std::optional<std::int64_t> oldAmount;
    if (progressive && saleMultiplier > 1) {
        SetTitle(GetItemTitle(_type, 1, true));
        // A sale sent without the amounts before it has nothing to strike through: the block stays hidden rather
        // than showing today's amount as the old one.
        if (storeItem->originalItems) {
            const metagame::IAPItems& original = *storeItem->originalItems;
            if (_type == "gem") {
                oldAmount = original.gems;
            } else if (_type == "gold") {
                oldAmount = static_cast<std::int64_t>(static_cast<float>(original.gold) *
                                                      App::IapSoftCurrencyMultiplier().GetMultiplier());
            } else if (_type == "token") {
                oldAmount = original.tokens;
            } else if (_type == "shard" || _type == "ticket") {
                const auto found = original.genericCurrencies.find(storeItem->name);
                if (found != original.genericCurrencies.end()) oldAmount = found->second;
            }
        }
    }
    if (_progressiveSaleOldAmount) {
        if (oldAmount)
            _progressiveSaleOldAmount->SetText("[s]" + core::FormattedString(GetDisplayAmount(*oldAmount, _type)) +
                                               "[/s]");
        if (const Ref<Transform> block = _progressiveSaleOldAmount->GetTransform().Parent())
            block->GetSceneObject().SetActive(oldAmount.has_value());
    }
    // The title is a block of its own in the card's templates, directly under the card: the label is what is shown
    // or hidden, as its parent is the whole card.
    ShowLabel(_productDescription, titleShown);

    if (_productSubtitle) _productSubtitle->SetText(GetProductSubtitle());

    const bool gemPrice = item->Cost && item->Cost->gems > 0;
    SetCardPrice(*item, static_cast<int>(amount), 0, item->BonusMultiplier - 1, {},
                 gemPrice && _priceHardCurrencyIcon ? Ref<SceneObject>(&_priceHardCurrencyIcon->GetSceneObject())
                                                    : Ref<SceneObject>(),
                 {}, std::nullopt, saleMultiplier);

    // The picture of the pack's place among the server's packs of its kind ("gem2" for the third), or of the kind of
    // a generic currency, which comes in a bundle: its empty outline until then.
    std::string pictureName;
    if (storeItem && storeItem->items.genericCurrencies.empty()) {
        std::vector<const metagame::StoreItem*> sameType;
        for (const metagame::StoreItem* entry : storeItems) {
            if (entry->type == storeItem->type) sameType.push_back(entry);
        }
        std::ranges::stable_sort(sameType, {}, &metagame::StoreItem::name);
        const auto at = std::ranges::find(sameType, storeItem);
        pictureName = storeItem->type + std::to_string(at - sameType.begin());
    } else if (storeItem && currencyItem) {
        pictureName = Capitalized(currencyItem->RawTitle());
    }
    const auto initImage = [&](std::string_view name) {
        return item->PremadePack ? _itemImageMap->InitImage(*item->PremadePack, *_image, name)
                                 : _itemImageMap->InitImageByFallbackId(name, *_image);
    };
    const bool isShard = _info.Type == CardType::Shards || _type == "shard";
    const bool generic = isShard || _info.Type == CardType::Tickets || _type == "ticket";
    if (generic) {
        if (!initImage(isShard ? "EmptyShard" : "EmptyTicket")) SetPicture("star", "accent");
        // The kind as the server names it: the offer's own; a card that the server's list does not hold (a daily
        // deal's) has none, and goes by the pack's generic currency, else the raw title of its currency item.
        std::string kind = storeItem ? storeItem->name : std::string();
        if (kind.empty() && item->HasGenericCurrencies()) kind = item->Contents->GenericCurrencies().begin()->first;
        if (kind.empty() && _first && _first->Item()) kind = _first->Item()->RawTitle();
        _genericCurrencyService = &App::ServicesProvider().GetGenericCurrencyService();
        if (!kind.empty())
            RequestGenericCurrencyBundle(isShard ? "shard" : "ticket", kind, GetTransform().SiblingIndex());
    } else if (!initImage(pictureName)) {
        // A pack that the server's list does not hold, such as a daily deal's: its currency's picture.
        _itemImageMap->InitImage(_type == "gold"    ? Currency::Soft
                                 : _type == "token" ? Currency::PVP
                                                    : Currency::Hard,
                                 *_image);
    }
}

void CurrencyCardView::RequestGenericCurrencyBundle(const std::string& genericCurrencyType,
                                                    const std::string& shardOrdTicket, int index) {
    using Constants = economy::ShardsAndTicketsBundleConstants;
    const std::string_view id = genericCurrencyType == "shard" ? Constants::ShardsID : Constants::TicketsID;
    const auto& containers = _genericCurrencyService->GenericCurrencyBundleProvider().CompositeBundleDownloaders();
    const auto found = containers.find(Constants::BundleName(id));
    if (found == containers.end() || !found->second) {
        // The provider makes a container once the store's list holds its kind, which a card of that kind follows;
        // one missing is a build without that bundle, and the card keeps its placeholder.
        Log::Error("CurrencyCardError: no bundle {0} for {1}", Constants::BundleName(id), shardOrdTicket);
        return;
    }
    if (found->second->isReady()) {
        OnGenericCurrencyBundleReady(id, shardOrdTicket, index);
        return;
    }
    // The card's own progress bar; a template without one takes the bar that every card's download shares, made
    // once on the card.
    if (!_bundleDownloadUtilView) {
        const Ref<SceneObject> widget = Instantiate(
            Resources::Load<SceneObject>(std::string(bundles::BundleDownloadUtilView::TemplateName)), GetTransform());
        _bundleDownloadUtilView = widget->GetComponent<bundles::BundleDownloadUtilView>();
    }
    _bundleDownloadUtilView->Init(DownloadBarAnchoringAid());
    const Ref<CurrencyCardView> self = this;
    const std::string bundleId(id);
    // The container fetches its bundles with the card's bar as the progress and calls back once they are in.
    found->second->Request(_bundleDownloadUtilView, [self, bundleId, shardOrdTicket, index](
                                                        const std::string&, const Ref<ui::IBundleDownloadUtilView>&) {
        // The download may end after the card is gone.
        if (self) self->OnGenericCurrencyBundleReady(bundleId, shardOrdTicket, index);
    });
}

void CurrencyCardView::OnGenericCurrencyBundleReady(std::string_view bundleId, const std::string& type, int index) {
    const Ref<Texture> texture =
        economy::GenericCurrencyBundleProvider::GetGenericCurrencyTexture(bundleId, type, index);
    // Without a texture the card keeps its placeholder rather than an empty picture.
    if (!texture) {
        Log::Error("CurrencyCardError: Card with bundle {0} type {1} and index {2} could not be found!", bundleId, type,
                   index);
        return;
    }
    SetImage(texture);
    if (_aspectRatioFitter && texture->Height() > 0)
        _aspectRatioFitter->SetAspectRatio(static_cast<float>(texture->Width()) /
                                           static_cast<float>(texture->Height()));
}

void DealCardView::SetData() {
    SetDeal(1);
}

void DealCardView::SetDeal(int amount) {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    if (!item) return;
    SetTitle(Upper(item->Title()));
    switch (_info.Type) {
        case CardType::Weapon: SetPicture("rifle", "accent"); break;
        case CardType::Gear: SetPicture("vest", "info"); break;
        case CardType::TemporaryBoosts: SetPicture("star", "good"); break;
        case CardType::FreeReward: SetPicture("gift", "good"); break;
        default: SetPicture("chest", "accent"); break;
    }
    SetCardPrice(*item, amount, item->PercentOffer, 0, {}, {}, {}, std::nullopt, 1);
}

void WeaponCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields("productSubtitle", _productSubtitle);
    fields("goldIcon", _goldIcon);
    fields("diamondIcon", _diamondIcon);
    fields("tokenIcon", _tokenIcon);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
}

Ref<RectTransform> WeaponCardView::DownloadBarAnchoringAid() const {
    return _downloadBarAnchoringAid ? _downloadBarAnchoringAid : PricedCardView::DownloadBarAnchoringAid();
}

// Run by the card's controller, which waits for a picture only for a deal that holds a weapon.
void WeaponCardView::SetImage() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    _itemImageMap->InitImage(*item->Contents->Weapons().front(), *_image);
    _image->GetSceneObject().SetActive(true);
}

void WeaponCardView::SetData() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    if (!item || !item->Contents || item->Contents->Weapons().empty() || !item->Contents->Weapons().front()) {
        Log::Error("Error setting data on WeaponCard: Item does not exist.");
        return;
    }
    const weapons::WeaponData& weapon = *item->Contents->Weapons().front();
    SetTitle(GetItemTitle(*item));
    if (_productSubtitle) _productSubtitle->SetText(GetItemTier(weapon));
    // The rifle's outline until the weapon's picture is downloaded and `SetImage` replaces it.
    SetPicture("rifle", "accent");
    SetCardPrice(*item, weapon.Amount(), item->PercentOffer, 0, _goldIcon, _diamondIcon, _tokenIcon, std::nullopt, 1);
}

std::string WeaponCardView::GetItemTitle(const core::ITitled& item) {
    return Upper(item.Title());
}

std::string WeaponCardView::GetItemTier(const weapons::WeaponData& weapon) {
    return Upper(Localization::Format(std::string(weaponTierTextKey), weapon.Tier()));
}

void GearCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields("productRating", _productRating);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields("goldIcon", _goldIcon);
    fields("diamondIcon", _diamondIcon);
    fields("tokenIcon", _tokenIcon);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
}

Ref<RectTransform> GearCardView::DownloadBarAnchoringAid() const {
    return _downloadBarAnchoringAid ? _downloadBarAnchoringAid : PricedCardView::DownloadBarAnchoringAid();
}

// Run by the card's controller, which waits for a picture only for a deal that holds a gear.
void GearCardView::SetImage() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    _itemImageMap->InitImage(*item->Contents->Gears().front(), *_image);
    _image->GetSceneObject().SetActive(true);
}

std::string GearCardView::GetItemTitle(const core::ITitled& item) {
    return Upper(item.Title());
}

std::string GearCardView::GetItemDescription(const gear::GearData& gearData) {
    const int rating = gearData.Rating();
    return Upper(Localization::Format(std::string(defensePointsKey),
                                      rating == 0 ? std::string("--") : core::FormattedString(rating)));
}

void GearCardView::SetData() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    if (!item || !item->Contents || item->Contents->Gears().empty() || !item->Contents->Gears().front()) {
        Log::Error("Error setting data on GearCard: Item does not exist.");
        return;
    }
    const gear::GearData& gear = *item->Contents->Gears().front();
    SetTitle(GetItemTitle(gear));
    if (_productRating) _productRating->SetText(GetItemDescription(gear));
    // Its store icon comes with its content; until then, the mark of gear.
    SetPicture("vest", "info");
    SetCardPrice(*item, 1, item->PercentOffer, 0, _goldIcon, _diamondIcon, _tokenIcon, std::nullopt, 1);
}

void ModsCardView::SetData() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    if (!item || !item->Contents || item->Contents->Mods().empty() || !item->Contents->Mods().front()) {
        Log::Error("Error setting data on ModCard: Item does not exist.");
        return;
    }
    SetTitle(GetItemTitle(*item));
    // Its icon comes with the mods' content; until then, the mark of a mod box.
    SetPicture("chest", "accent");
    SetCardPrice(*item, item->Contents->Mods().front()->Amount(), item->PercentOffer, 0, _goldIcon, _diamondIcon,
                 _tokenIcon, std::nullopt, 1);
    if (_productBoost) {
        const std::string boost = GetItemBoost(*item->Contents->Mods().front());
        _productBoost->SetText(boost);
        _productBoost->GetSceneObject().SetActive(!boost.empty());
    }
}

void ModsCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields.Required("background", _background);
    fields("productBoost", _productBoost);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields("goldIcon", _goldIcon);
    fields("diamondIcon", _diamondIcon);
    fields("tokenIcon", _tokenIcon);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
}

Ref<RectTransform> ModsCardView::DownloadBarAnchoringAid() const {
    return _downloadBarAnchoringAid ? _downloadBarAnchoringAid : PricedCardView::DownloadBarAnchoringAid();
}

std::string ModsCardView::GetItemTitle(const core::ITitled& item) {
    return Upper(item.Title());
}

std::string ModsCardView::GetItemBoost(mods::ModItem& mod) {
    return ui::ToCanvasColourMarkup(mod.ModDesciption());
}

// Run by the card's controller, which waits for a picture only for a deal that holds a mod.
void ModsCardView::SetImage() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    _itemImageMap->InitImage(*item->Contents->Mods().front(), _image, _background);
    _image->SetColor(Color::White);
    _image->GetSceneObject().SetActive(true);
    _background->GetSceneObject().SetActive(true);
}

int CurrencyCardView::GetPosition() const {
    if (_info.Type != CardType::FallbackOffer) return 0;
    return GetPositionBasedOnOtherCardsInPanelsArea<CurrencyCardView>();
}

void PackCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields("softCurrencyText", _softCurrencyText);
    fields("hardCurrencyText", _hardCurrencyText);
    fields("pvpCurrencyText", _pvpCurrencyText);
    fields("currencyIcon", _currencyIcon);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields.Required("boxDescriptionText", _boxDescriptionText);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
}

Ref<RectTransform> PackCardView::DownloadBarAnchoringAid() const {
    return _downloadBarAnchoringAid ? _downloadBarAnchoringAid : PricedCardView::DownloadBarAnchoringAid();
}

void PackCardView::SetData() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    if (!item || !item->PremadePack) {
        Log::Error("Error setting data on PackCard: data.item does not exist.");
        return;
    }
    const StoreItemPackData& pack = *item->PremadePack;
    SetTitle(Upper(pack.Title()));
    SetItemTitle(pack);
    const auto* box = dynamic_cast<const mods::StoreModPackData*>(&pack);
    ShowLabel(_boxDescriptionText, box != nullptr);
    if (box) {
        _boxDescriptionText->SetText(box->BoxDescription());
        SetPicture("chest", "legendary");
        box->SetModPackUiIcon(_image);
        // A box is sold one at a time: priced for one, with its offer's discount.
        SetCardPrice(*item, 1, item->PercentOffer, 0, {}, {}, {}, std::nullopt, 1);
        return;
    }
    // The pack's own picture; an icon of its kind while the map has none for it.
    if (!_itemImageMap->InitImage(pack, *_image, "")) {
        SetPicture(_info.Type == CardType::StarterPack   ? "gift"
                   : _info.Type == CardType::MidGamePack ? "package-variant"
                                                         : "chest",
                   _info.Type == CardType::EndGamePack ? "legendary" : "epic");
    }
    // Priced for the amount of the pack's first item, with no discount or bonus of its own.
    const std::vector<PackItem> contents = pack.Items();
    const int amount = contents.empty() ? 1 : static_cast<int>(contents.front().Amount());
    SetCardPrice(*item, amount, 0, 0, {}, {}, {}, std::nullopt, 1);
    if (_currencyIcon) _currencyIcon->GetSceneObject().SetActive(pack.IapId() == nullptr);
}

void PackCardView::SetItemTitle(const StoreItemPackData& item) {
    // Each currency's total in the pack, as the purchase grants it: a pack that names one currency twice would
    // otherwise show one entry of it. A currency the pack lacks has its line hidden rather than left as the template's.
    const auto amount = [](const Ref<Label>& label, std::int64_t value, Currency currency) {
        ShowLabel(label, value > 0);
        if (label && value > 0) label->SetText(PriceFormatter::FormatAmount(value, currency));
    };
    amount(_softCurrencyText, item.TotalSoftCurrency(), Currency::Soft);
    amount(_hardCurrencyText, item.TotalHardCurrency(), Currency::Hard);
    amount(_pvpCurrencyText, item.TotalPvpCurrency(), Currency::PVP);
}

void MessageCardView::Describe(Fields& fields) {
    CardView::Describe(fields);
    fields.Required("message", _message);
}

void MessageCardView::SetData() {
    _message->SetKey(_info.Value.empty() ? std::string("NoMoreItems") : _info.Value);
}

void NoOfferAvailableCardView::Describe(Fields& fields) {
    CardView::Describe(fields);
    fields.Required("warningText", _warningText);
}

void NoOfferAvailableCardView::SetData() {
    // A card made without its text would show the template's placeholder; it is logged as the other cards log their
    // missing data, and the template stays as it is.
    if (_info.Value.empty()) {
        Log::Error("Error setting data on NoOfferAvailableCard: the card names no text.");
        return;
    }
    SetMessage(Upper(Localization::Get(_info.Value)));
}

void NoOfferAvailableCardView::SetMessage(const std::string& message) {
    _warningText->SetText(message);
}

void OfferWallCardView::Describe(Fields& fields) {
    CardView::Describe(fields);
    fields("image", _image);
    fields.Required("productDescription", _productDescription);
    fields("productSubtitle", _productSubtitle);
    fields("darkFade", _darkFade);
    fields("priceTextArea", _priceTextArea);
    fields("priceText", _priceText);
    fields("offerWall", _offerWall);
    fields("offerWallBig", _offerWallBig);
    fields.Required("mask", _mask);
    fields("aspectRatioFitter", _aspectRatioFitter);
}

void OfferWallCardView::OnEnable() {
    CardView::OnEnable();
    if (_setUp) return;
    _setUp = true;
    SetUp();
}

void OfferWallCardView::OnRectChanged() {
    // A card first laid out after its set-up takes the picture of its real shape.
    if (_setUp) ChoosePicture();
}

void OfferWallCardView::SetUp() {
    _productDescription->SetText(Localization::Get(std::string(EARN_LOCALIZATION_KEY)));
    if (_productSubtitle) _productSubtitle->SetText(Localization::Get(std::string(FREE_DIAMONDS_LOCALIZATION_KEY)));
    if (_priceText) _priceText->SetText(Localization::Get(std::string(MORE_INFO_LOCALIZATION_KEY)));
    ChoosePicture();
}

void OfferWallCardView::ChoosePicture() {
    const Vector2 size = _mask->Size();
    // Not laid out yet: nothing says its shape.
    if (size.x <= 0 || size.y <= 0) return;
    const bool big = size.x / size.y < 1;
    // Every new layout of the card asks again; the picture changes only when the shape crosses square.
    if (_big == big) return;
    _big = big;
    const Ref<Texture>& texture = big ? _offerWallBig : _offerWall;
    // A template without that picture keeps what it draws.
    if (!texture) return;
    if (_image) {
        _image->SetTexture(texture);
        _image->SetColor(Color::White);
    }
    if (_aspectRatioFitter && texture->Height() > 0)
        _aspectRatioFitter->SetAspectRatio(static_cast<float>(texture->Width()) /
                                           static_cast<float>(texture->Height()));
}

void BoostCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields.Required("productValue", _productValue);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields("productBoost", _productBoost);
    fields.Required("productDuration", _productDuration);
    fields("decalsMaterial", _decalsMaterial);
    fields("patternsMaterial", _patternsMaterial);
    fields.Required("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
}

Ref<RectTransform> BoostCardView::DownloadBarAnchoringAid() const {
    return _downloadBarAnchoringAid ? _downloadBarAnchoringAid : PricedCardView::DownloadBarAnchoringAid();
}

const gear::TemporaryBoostData* BoostCardView::Boost() const {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    if (!item || !item->Contents || item->Contents->TemporaryBoosts().empty()) return nullptr;
    return item->Contents->TemporaryBoosts().front().Get();
}

void BoostCardView::SetData() {
    const gear::TemporaryBoostData* boost = Boost();
    if (!boost) {
        Log::Error("Error setting data on BoostCard: Item does not exist.");
        return;
    }
    const bool decal = dynamic_cast<const gear::DecalData*>(boost) != nullptr;
    const bool pattern = dynamic_cast<const gear::PatternData*>(boost) != nullptr;
    SetTitle(decal     ? Upper(Localization::Get(std::string(decalsKey)))
             : pattern ? Upper(Localization::Get(std::string(patternsKey)))
                       : GetItemTitle(*boost));
    _productValue->SetText(PriceFormatter::GetPriceLabel(*_info.Item, 1));
    _productDuration->SetText(ui::WidgetUtils::FormatTimeSpanShorter(boost->Duration()));
    if (_productBoost) {
        const std::string bonus = SkinInfoToString(boost->BonusParams());
        _productBoost->SetText(bonus);
        _productBoost->GetSceneObject().SetActive(!bonus.empty());
    }
    // Its own picture comes with its content; until then, the mark of a boost.
    SetPicture("star", "good");
}

std::string BoostCardView::GetItemTitle(const core::ITitled& item) {
    return Upper(item.Title());
}

std::string BoostCardView::SkinInfoToString(const gear::PvpBonusParams& info) {
    const auto text = [](std::string_view format, float multiplier, std::string_view key) {
        return karvex::Format(Localization::CurrentCulture(), format, (multiplier - 1) * 100,
                              Localization::Get(std::string(key)));
    };
    if (info.spawnSpeedBonusMult > 1) return text("-{0:N0}% {1}", info.spawnSpeedBonusMult, respawnBonusKey);
    if (info.gearRatingBonusMult > 1) return text("+{0:N0}% {1}", info.gearRatingBonusMult, gearRateBonusKey);
    if (info.damageBonusMult > 1) return text("+{0:N0}% {1}", info.damageBonusMult, damageBonusKey);
    if (info.fireRateBonusMult > 1) return text("+{0:N0}% {1}", info.fireRateBonusMult, rateKeyBonusKey);
    return {};
}

void BoostCardView::SetMaterial(const gear::TemporaryBoostData& temporaryBoost, Image& rawImage) const {
    const bool pattern = dynamic_cast<const gear::PatternData*>(&temporaryBoost) != nullptr;
    rawImage.SetMaterial(pattern ? _patternsMaterial : _decalsMaterial);
}

// Run by the card's controller, which waits for a picture only for a card that holds a boost.
void BoostCardView::SetImage() {
    const gear::TemporaryBoostData* boost = Boost();
    _itemImageMap->InitImage(*boost, *_image);
    SetMaterial(*boost, *_image);
    _image->GetSceneObject().SetActive(true);
}

void FreeCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields("productSubtitle", _productSubtitle);
    fields.Required("itemImageMap", _itemImageMap);
    fields("productSubtitleTextKey", _productSubtitleTextKey);
}

Currency FreeCardView::GetCurrencyType(const StoreItemPackBuyable& item) {
    const StoreItems& contents = *item.Contents;
    if (contents.Diamonds > 0) return Currency::Hard;
    if (contents.Tokens < 1) return Currency::Soft;
    return Currency::PVP;
}

std::string FreeCardView::GetItemTitle(const StoreItemPackBuyable& item) {
    const StoreItems& contents = *item.Contents;
    if (contents.Gold > 0) return GetLocalizedTitleSoft(contents.Gold);
    if (contents.Diamonds > 0) return GetLocalizedTitleHard(contents.Diamonds);
    if (contents.Tokens > 0) return GetLocalizedTitlePvp(contents.Tokens);
    return {};
}

std::string FreeCardView::GetLocalizedTitleSoft(std::int64_t amount) {
    return Upper(Localization::Format("SoftCurrencyNameAndValue", core::FormattedString(amount)));
}

std::string FreeCardView::GetLocalizedTitleHard(std::int64_t amount) {
    return Upper(Localization::Format("HardCurrencyNameAndValue",
                                      core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(amount))));
}

std::string FreeCardView::GetLocalizedTitlePvp(std::int64_t amount) {
    return Upper(Localization::Format("PvPCurrencyNameAndValue", core::FormattedString(amount)));
}

std::string FreeCardView::GetProductSubtitle() const {
    return Localization::Get(_productSubtitleTextKey);
}

void FreeCardView::SetData() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    if (!item || !item->Contents) {
        Log::Error("Error setting data on FreeCard: data.item does not exist.");
        return;
    }
    SetTitle(GetItemTitle(*item));
    if (_productSubtitle) _productSubtitle->SetText(GetProductSubtitle());
    SetCardPrice(*item, 1, 0, 0, {}, {}, {}, std::nullopt, 1);
    _itemImageMap->InitImage(GetCurrencyType(*item), *_image);
}

LootBoxCardView::PossibleRewardInfo::PossibleRewardInfo(
    std::array<std::int64_t, 2> minMax, std::string itemName, economy::LootBoxItemType itemType, Sprite includedTexture,
    std::shared_ptr<bundles::TemporaryBoostThumbnailFromBundleViewController> thumbnail)
    : _minMax(minMax),
      _itemName(std::move(itemName)),
      _itemType(std::move(itemType)),
      _includedTexture(std::move(includedTexture)),
      _temporaryBoostThumbnailFromBundleViewController(std::move(thumbnail)) {}

void LootBoxCardView::PossibleReward::Describe(Fields& fields) {
    fields("bundleDownloadUtilView", bundleDownloadUtilView);
    fields("temporaryBoostThumbnailFromBundleView", temporaryBoostThumbnailFromBundleView);
    fields.Required("specialBulletImage", specialBulletImage);
    fields.Required("gearImage", gearImage);
    fields.Required("currencyImage", currencyImage);
    fields.Required("weaponImage", weaponImage);
    fields.Required("itemTitle", itemTitle);
    fields.Required("itemMaxValue", itemMaxValue);
}

void LootBoxCardView::PossibleReward::SetInfo(const PossibleRewardInfo& info) {
    possibleRewardInfo = info;
    if (info.IncludedTexture()) SetTexture(info.IncludedTexture());
    const std::string& type = info.ItemType().type;
    itemTitle->SetText(Upper(info.ItemName()));
    if (type == "gear" || type == "weapon") {
        // A thing is one of a kind: its name says it all.
        ShowLabel(itemMaxValue, false);
    } else {
        if (type == "pattern" || type == "decal") {
            if (const auto& thumbnail = info.TemporaryBoostThumbnailFromBundleViewController();
                thumbnail && temporaryBoostThumbnailFromBundleView) {
                thumbnail->SetBundleView(temporaryBoostThumbnailFromBundleView);
                thumbnail->Present();
            }
            if (temporaryBoostThumbnailFromBundleView)
                temporaryBoostThumbnailFromBundleView->GetSceneObject().SetActive(true);
        }
        itemMaxValue->SetText(core::FormattedString(info.MinMax()[1]));
        ShowLabel(itemMaxValue, true);
    }
    ShowLabel(itemTitle, true);
}

void LootBoxCardView::PossibleReward::SetTexture(const Sprite& texture2D) {
    const std::string& type = possibleRewardInfo.ItemType().type;
    const Ref<Image>& image = type == "weapon"          ? weaponImage
                              : type == "gear"          ? gearImage
                              : type == "specialBullet" ? specialBulletImage
                                                        : currencyImage;
    image->SetSprite(texture2D);
    image->GetSceneObject().SetActive(true);
}

void LootBoxCardView::Describe(Fields& fields) {
    CardView::Describe(fields);
    fields("title", _title);
    fields("lootBoxImage", _lootBoxImage);
    fields("lootBoxBackgroundImage", _lootBoxBackgroundImage);
    fields("cardButton", _cardButton);
    fields("infoButton", _infoButton);
    fields("possibleRewards", _possibleRewards);
    fields("priceText", _priceText);
    fields("lootBoxName", _lootBoxName);
    fields("lootBoxNameColor", _lootBoxNameColor);
    fields("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields("lootBoxImageName", _lootBoxImageName);
    fields.Method("OnInfoButtonClicked", &LootBoxCardView::OnInfoButtonClicked);
}

void LootBoxCardView::DisplayInfo(std::int64_t lootBoxPrice, const std::string& lootBoxName,
                                  const std::vector<PossibleRewardInfo>& possibleRewardInfos,
                                  std::function<void()> onInfoClicked) {
    _onInfoClicked = std::move(onInfoClicked);
    if (_cardButton) {
        _cardButton->Clicked.UnsubscribeAll(this);
        _cardButton->SetOnClickHandlers({});
        _cardButton->Clicked.Subscribe(this, [this] { Click(); });
    }
    if (_infoButton) {
        _infoButton->Clicked.UnsubscribeAll(this);
        _infoButton->SetOnClickHandlers({});
        _infoButton->Clicked.Subscribe(this, [this] { OnInfoButtonClicked(); });
    }
    // Grouped as the language writes its numbers ("1,500"), as every amount of the game is shown.
    if (_priceText) _priceText->SetText(localization::Number(lootBoxPrice));
    // The colour tags keep their own case; the title goes without them.
    constexpr std::string_view Open = "<color=#{0}>", Close = "</color>";
    const std::string marked = Upper(ReplaceAll(ReplaceAll(lootBoxName, Open, "\x01"), Close, "\x02"));
    if (_lootBoxName) {
        _lootBoxName->SetText(Format(ReplaceAll(ReplaceAll(marked, "\x01", Open), "\x02", Close),
                                     core::KarvexUtils::GetColorHex(_lootBoxNameColor)));
    }
    if (_title) _title->SetText(ReplaceAll(ReplaceAll(marked, "\x01", ""), "\x02", ""));
    for (std::size_t i = 0; i < _possibleRewards.size(); ++i) {
        PossibleReward& slot = _possibleRewards[i];
        if (i < possibleRewardInfos.size()) {
            slot.SetInfo(possibleRewardInfos[i]);
            continue;
        }
        // A slot that the box does not fill stays out of the row.
        if (slot.itemTitle->GetTransform().Parent())
            slot.itemTitle->GetTransform().Parent()->GetSceneObject().SetActive(false);
    }
}

void LootBoxCardView::OnLootBoxBundleReady(const Sprite& lootBoxSprite, const Sprite& lootBoxBackgroundSprite) {
    if (_lootBoxImage) {
        _lootBoxImage->SetSprite(lootBoxSprite);
        _lootBoxImage->GetSceneObject().SetActive(true);
    }
    if (_lootBoxBackgroundImage) {
        _lootBoxBackgroundImage->SetSprite(lootBoxBackgroundSprite);
        _lootBoxBackgroundImage->SetColor(Color(1, 1, 1, 1));
    }
}

// The box's rewards come from the server's loot box table, which may list more than the card has slots: a reward
// past the last slot has no widget.
Ref<bundles::BundleDownloadUtilView> LootBoxCardView::GetPossibleRewardsBundleDownloadUtilView(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _possibleRewards.size()) return {};
    return _possibleRewards[static_cast<std::size_t>(index)].bundleDownloadUtilView;
}

void LootBoxCardView::OnBundleReady(const Ref<bundles::BundleDownloadUtilView>& bundleDownloadUtilView,
                                    const Sprite& asset) {
    // A reward past the last slot has no widget, and no slot to show it in.
    if (!bundleDownloadUtilView) return;
    bundleDownloadUtilView->DisableView();
    for (PossibleReward& slot : _possibleRewards) {
        if (slot.bundleDownloadUtilView == bundleDownloadUtilView) slot.SetTexture(asset);
    }
}

void LootBoxCardView::SetPossibleRewardTexture(int index, const Sprite& asset) {
    if (index >= 0 && static_cast<std::size_t>(index) < _possibleRewards.size())
        _possibleRewards[static_cast<std::size_t>(index)].SetTexture(asset);
}

void LootBoxCardView::OnInfoButtonClicked() {
    if (_onInfoClicked) _onInfoClicked();
}

void SpecialBulletsIconDisplay::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("colorImage", _colorImage);
    fields("iconImage", _iconImage);
    fields("outlineGradient", _outlineGradient);
}

void SpecialBulletsIconDisplay::SetIcon(const mods::SpecialBulletData& data) {
    if (!_colorImage || !_iconImage || !_outlineGradient) return;
    _colorImage->SetColor(data.IconColor());
    _outlineGradient->SetGradient(TwoKeys(data.IconOutlineColor1(), data.IconOutlineColor2()));
    // The bullets' data author no icon picture of their own yet: an empty one would draw the icon as a plain
    // square, so a bullet without one keeps the template's picture.
    if (data.IconSprite()) _iconImage->SetSprite(data.IconSprite());
}

void SpecialBulletsCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields("ownedBulletsText", _ownedBulletsText);
    fields("bulletsTitleText", _bulletsTitleText);
    fields("bulletsDescriptionText", _bulletsDescriptionText);
    fields("bulletsPackCountText", _bulletsPackCountText);
    fields("bulletsImage", _bulletsImage);
    fields("bulletsFrame", _bulletsFrame);
    fields("bulletsBackground", _bulletsBackground);
    fields("iconDisplay", _iconDisplay);
    fields("goldIcon", _goldIcon);
    fields("gemIcon", _gemIcon);
    fields("tokenIcon", _tokenIcon);
}

void SpecialBulletsCardView::SetData() {
    RefreshLayout();
}

std::string SpecialBulletsCardView::OwnedText(int amount, int cap, bool maxedOut, bool infinityCap) {
    const std::string_view color = maxedOut ? MAXOUT_CAP_COLOR : AVAILABLE_CAP_COLOR;
    // Grouped, as the game writes every quantity on screen.
    if (infinityCap) return Format("<color={0}>{1}</color>", color, localization::Number(amount));
    return Format("<color={0}>{1}</color>/<color={2}>{3}</color>", color, localization::Number(amount), CAP_COLOR,
                  localization::Number(cap));
}

void SpecialBulletsCardView::RefreshLayout() {
    const auto* pack = dynamic_cast<const SpecialBulletsPackBuyable*>(_info.Item.get());
    // The card factory gives this view only bullet packs; a pack whose first bullet is not (or no longer) in the
    // bullet list has nothing to draw, and the card keeps its last look rather than showing a half-filled one.
    if (!pack || !pack->Contents || pack->Contents->SpecialBullets().empty()) return;
    const Ref<mods::SpecialBulletData>& bullet = pack->Contents->SpecialBullets().front().data;
    if (!bullet) return;
    if (_ownedBulletsText) {
        const std::string own =
            OwnedText(bullet->Amount(), bullet->MaxQuantity(), bullet->IsMaxedOut(), bullet->InfinityCap());
        // The words in capitals but not the colour tags: this engine's label markup reads its tags in lower case only.
        _ownedBulletsText->SetText(
            ToUpperOutsideTags(Localization::Format(std::string(YOU_OWN_KEY), own), Localization::CurrentCulture()));
    }
    if (_bulletsBackground && _bulletsFrame) {
        _bulletsBackground->SetColor(bullet->StoreColor());
        _bulletsFrame->SetGradient(TwoKeys(bullet->FrameColor1(), bullet->FrameColor2()));
    }
    if (_bulletsImage) {
        // The authored picture; the bullets' data here author none and ship their store pictures in the bullets'
        // downloaded bundle instead, so without one the card shows that bundle's offer picture once it is here, and
        // keeps the template's until then rather than a plain square.
        const Sprite picture = bullet->StoreSprite1() ? bullet->StoreSprite1()
                                                      : bullet->GetSprite(mods::SpecialBulletSpriteType::MainOffer);
        if (picture) _bulletsImage->SetSprite(picture);
    }
    if (_bulletsDescriptionText) {
        _bulletsDescriptionText->SetText(pack->overrideDescription.empty()
                                             ? bullet->GetLocalizedDescription()
                                             : Localization::Get(pack->overrideDescription));
    }
    if (_bulletsPackCountText) {
        std::vector<std::string> arguments = {std::string(PACK_COLOR), "24"};
        // The counts grouped, as the game writes every quantity on screen.
        for (const mods::SpecialBulletStoreData& entry : pack->Contents->SpecialBullets())
            arguments.push_back(localization::Number(entry.amount));
        const std::string key = pack->overridePack.empty() ? std::string(X_PACK_KEY) : pack->overridePack;
        const std::vector<FormatArgument> values(arguments.begin(), arguments.end());
        _bulletsPackCountText->SetText(Localization::FormatList(key, values));
    }
    if (_bulletsTitleText)
        _bulletsTitleText->SetText(
            Upper(pack->overrideTitle.empty() ? bullet->Title() : Localization::Get(pack->overrideTitle)));
    if (_iconDisplay) _iconDisplay->SetIcon(*bullet);
    SetCardPrice(*pack, 1, 0, 0, _goldIcon, _gemIcon, _tokenIcon, _info.CurrencyType, 1);
}

void HighlightMoreOffers::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("border", _border);
    fields("animationTime", _animationTime);
    fields.Method("TriggerActive", &HighlightMoreOffers::TriggerActive);
}

void HighlightMoreOffers::TriggerActive() {
    if (_active) return;
    _timeRunning = 0;
    _active = true;
    _border->GetSceneObject().SetActive(true);
    SetCurrentAlpha(0);
}

void HighlightMoreOffers::SetCurrentAlpha(float alpha) {
    Color color = _border->GetColor();
    color.a = alpha;
    _border->SetColor(color);
}

void HighlightMoreOffers::OnUpdate() {
    if (!_active) return;
    _timeRunning += Time::DeltaTime();
    SetCurrentAlpha(std::abs(std::sin(_timeRunning * std::numbers::pi_v<float> / _animationTime)));
    if (_timeRunning > _animationTime) {
        _active = false;
        _border->GetSceneObject().SetActive(false);
    }
}

}  // namespace karvex::store
