#include "game/store/packstore/views/special_offer_views.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store::view {
namespace {

using helper::SpecialOfferType;
using localization::Localization;

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

template <class T>
void ShowCard(const Ref<T>& card, bool active) {
    if (card) card->GetSceneObject().SetActive(active);
}

/// A localized name that is a format of one argument, as the currencies' are.
std::string NameOf(std::string_view key) {
    return ToUpper(Trim(Localization::Format(key, "")));
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

}  // namespace

KARVEX_COMPONENT(SpecialOfferButtonPrice);
KARVEX_COMPONENT(SpecialOfferTime);
KARVEX_COMPONENT(BadgeSpecialOffer);
KARVEX_COMPONENT(SpecialOfferCurrencyCard);
KARVEX_COMPONENT(SpecialOfferWeaponCard);
KARVEX_COMPONENT(SpecialOfferGearCard);
KARVEX_COMPONENT(SpecialOfferGenericCurrencyCard);
KARVEX_COMPONENT(SpecialOfferItemCard);
KARVEX_COMPONENT(SpecialOfferLootBoxCard);
KARVEX_COMPONENT(SpecialOfferPatternAndDecalCard);
KARVEX_COMPONENT(SpecialOfferSpecialBulletsCard);
KARVEX_COMPONENT(ScrollMultipleSpecialOffer);
KARVEX_COMPONENT(SpecialOfferMultipleView);
KARVEX_COMPONENT(SpecialOfferCurrenciesCardView);
KARVEX_COMPONENT(SpecialOfferMultipleCardView);

// The price, the strip and the badge

void SpecialOfferButtonPrice::Describe(Fields& fields) {
    fields("oldPriceText", _oldPriceText);
    fields.Required("currentPriceText", _currentPriceText);
}

void SpecialOfferButtonPrice::InitUi(const SpecialOfferData& offer) {
    _currentPriceText->SetText(offer.Pricing.DisplayableDiscountedPrice());
    if (!_oldPriceText) return;
    _oldPriceText->GetSceneObject().SetActive(offer.Layout.ShowCrossedPrice);
    _oldPriceText->SetText(offer.Pricing.DisplayableOldPrice());
}

void SpecialOfferButtonPrice::InitUi(const std::string& price) {
    _currentPriceText->SetText(price);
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

void SpecialOfferButtonPrice::SetOldPrice(const std::string& oldPrice) {
    SetLabel(_oldPriceText, oldPrice);
}

void SpecialOfferTime::TimeOfferColor::Describe(Fields& fields) {
    fields("type", type);
    fields("color", color);
    fields("farColor", farColor);
}

void SpecialOfferTime::Describe(Fields& fields) {
    fields.Required("gradient", _gradient);
    fields("timeOfferColorSelector", _timeOfferColorSelector);
}

void SpecialOfferTime::InitUi(SpecialOfferType type) {
    for (const TimeOfferColor& entry : _timeOfferColorSelector) {
        if (entry.type != type) continue;
        _gradient->SetColor(entry.color);
        _gradient->SetGradient(entry.farColor);
        return;
    }
}

void BadgeSpecialOffer::Describe(Fields& fields) {
    fields.Required("label", _label);
}

void BadgeSpecialOffer::SetBadgeValue(const SpecialOfferData& offer) {
    const SpecialOfferPricing& pricing = offer.Pricing;
    std::string text;
    if (offer.Layout.ShowValueX && pricing.Value() > 1) {
        text = Split(Localization::Format("SpecialOfferTimesValue", pricing.Value()), '|').front();
    } else if (offer.Layout.ShowPercent && pricing.Discount() > 0) {
        text = Localization::Format("DiscountPercentFormat", pricing.Discount());
    }
    _label->SetText(text);
    GetSceneObject().SetActive(!text.empty());
}

// The cards of an offer's elements

SpecialOfferCard& SpecialOfferCard::SetupSpecialOfferCard(const SpecialOfferData& offer, SpecialOfferType type,
                                                          bool isMainOffer, std::string offerItemId, bool isPopup) {
    _offer = offer;
    _type = type;
    _isMainOffer = isMainOffer;
    _offerItemId = std::move(offerItemId);
    _isPopup = isPopup;
    return *this;
}

std::string SpecialOfferCard::GetItemTextColor(const std::string& title) {
    const std::vector<std::string> parts = Split(title, ' ');
    if (parts.size() < 2) return title;
    std::string text = "<color=#ff7a00>" + parts.front() + "</color>";
    for (std::size_t i = 1; i < parts.size(); ++i) text += " " + parts[i];
    return text;
}

void SpecialOfferCurrencyCard::Describe(Fields& fields) {
    fields.Required("currencyText", _currencyText);
    fields("currencyTitle", _currencyTitle);
    fields("localizationKey", _localizationKey);
}

void SpecialOfferCurrencyCard::Show() {
    std::string amount;
    switch (_type) {
        case SpecialOfferType::SoftCurrency: amount = core::FormattedString(_offer.Contents.gold); break;
        case SpecialOfferType::PvPCurrency: amount = core::FormattedString(_offer.Contents.tokens); break;
        case SpecialOfferType::HardCurrency:
            amount = core::FormattedString(UiHardCurrencyMultiplier::GetDisplayValue(_offer.Contents.gems));
            break;
        default: break;
    }
    _currencyText->SetText(amount);
    if (_currencyTitle && !_localizationKey.empty()) _currencyTitle->SetText(NameOf(_localizationKey));
    GetSceneObject().SetActive(true);
}

void SpecialOfferWeaponCard::Describe(Fields& fields) {
    DescribePicture(fields);
    fields.Required("itemTitle", _itemTitle);
    fields("itemSubtitle", _itemSubtitle);
}

void SpecialOfferWeaponCard::Show() {
    weapons::WeaponData* weapon = nullptr;
    if (Contains(_offer.Contents.weapons, _offerItemId)) {
        weapon = dynamic_cast<weapons::WeaponData*>(App::User().Inventory().FindUniqueId(_offerItemId).Get());
    }
    // An element that names no weapon of the game is not drawn.
    GetSceneObject().SetActive(weapon != nullptr);
    if (!weapon) return;
    _itemTitle->SetText(GetItemTextColor(ToUpper(weapon->Title())));
    if (_itemSubtitle) _itemSubtitle->SetText(ToUpper(Localization::Format("ac_tier_weapon", weapon->Tier())));
    const Ref<weapons::WeaponData> shown = weapon;
    const Ref<Image> image = _itemImage;
    DownloadPicture(
        App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*weapon),
        [shown, image] {
            if (!shown || !image) return;
            const Ref<Texture> picture =
                shown->StandardizedThumbnail() ? shown->StandardizedThumbnail() : shown->Thumbnail();
            if (!picture) return;
            image->GetSceneObject().SetActive(true);
            image->SetTexture(picture);
            image->SetColor(Color::White);
        },
        "specialofferweaponcard");
}

void SpecialOfferGearCard::Describe(Fields& fields) {
    DescribePicture(fields);
    fields.Required("itemTitle", _itemTitle);
    fields("itemSubtitle", _itemSubtitle);
}

void SpecialOfferGearCard::Show() {
    const Ref<gear::GearData> gear =
        Contains(_offer.Contents.gears, _offerItemId) ? App::GearManager().GetGearFromId(_offerItemId) : nullptr;
    GetSceneObject().SetActive(static_cast<bool>(gear));
    if (!gear) return;
    _itemTitle->SetText(GetItemTextColor(ToUpper(gear->Title())));
    const int rating = gear->BaseRating();
    if (_itemSubtitle) {
        _itemSubtitle->SetText(ToUpper(
            Localization::Format("GearStoreDefensePoints", rating == 0 ? std::string() : std::to_string(rating))));
    }
    const Ref<Image> image = _itemImage;
    DownloadPicture(
        App::GearManager().Downloader(),
        [gear, image] {
            if (!gear || !image || !gear->StoreIcon()) return;
            image->GetSceneObject().SetActive(true);
            image->SetTexture(gear->StoreIcon());
            image->SetColor(Color::White);
        },
        "specialoffergearcard");
}

// Pictures that come with a download

SpecialOfferDownloadedPictureCard::~SpecialOfferDownloadedPictureCard() = default;

void SpecialOfferDownloadedPictureCard::DescribePicture(Fields& fields) {
    fields("itemImage", _itemImage);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
}

void SpecialOfferDownloadedPictureCard::DownloadPicture(std::shared_ptr<bundles::IBundleDownloader> downloader,
                                                        std::function<void()> onReady, std::string_view tag) {
    if (_download) _download->Dispose();
    _download.reset();
    if (!downloader) return onReady();
    const Ref<SceneObject> widget =
        Instantiate(Resources::Load<SceneObject>(std::string(bundles::BundleDownloadUtilView::TemplateName)),
                    _downloadBarAnchoringAid ? *_downloadBarAnchoringAid->GetTransform().Parent() : GetTransform());
    const Ref<bundles::BundleDownloadUtilView> bar = widget->GetComponent<bundles::BundleDownloadUtilView>();
    bar->Init(_downloadBarAnchoringAid ? _downloadBarAnchoringAid : GetComponent<RectTransform>());
    _download = std::make_unique<bundles::BundleDownloadUtilViewController>();
    _download->Init(bar, std::move(downloader), std::move(onReady), {}, tag);
}

void SpecialOfferDownloadedPictureCard::OnDestroy() {
    if (_download) _download->Dispose();
    _download.reset();
}

void SpecialOfferGenericCurrencyCard::Describe(Fields& fields) {
    fields("currencyImage", _currencyImage);
    fields.Required("currencyText", _currencyText);
    fields.Required("currencyTitle", _currencyTitle);
}

void SpecialOfferGenericCurrencyCard::Show() {
    const auto found = _offer.Contents.genericCurrencies.find(_offerItemId);
    const int amount = found == _offer.Contents.genericCurrencies.end() ? 0 : found->second;
    if (_currencyImage) {
        _currencyImage->SetSprite(economy::CurrencyBundleProvider::GetThumbnailSprite(_offerItemId));
        _currencyImage->SetColor(Color::White);
    }
    const std::string title = NameOf(_offerItemId);
    _currencyTitle->SetText(_isMainOffer ? GetItemTextColor(title) : title);
    _currencyText->SetText(core::FormattedString(amount));
}

void SpecialOfferItemCard::Describe(Fields& fields) {
    fields.Required("itemTitle", _itemTitle);
    fields("itemAmount", _itemAmount);
    fields("infoButton", _infoButton);
    fields.Method("OnInfoButtonClicked", &SpecialOfferItemCard::OnInfoButtonClicked);
}

void SpecialOfferItemCard::Show() {
    const std::string title = ItemTitle();
    GetSceneObject().SetActive(!title.empty());
    if (title.empty()) return;
    _itemTitle->SetText(_isMainOffer ? GetItemTextColor(ToUpper(title)) : ToUpper(title));
    if (_itemAmount) _itemAmount->SetText((_isMainOffer ? "x" : "") + std::to_string(ItemAmount()));
    SetActive(_infoButton, _type == SpecialOfferType::LootBox || _type == SpecialOfferType::SpecialBullet);
}

void SpecialOfferItemCard::OnInfoButtonClicked() {
    if (OpenPopupInfo) OpenPopupInfo(_type, _offerItemId);
}

std::string SpecialOfferItemCard::ItemTitle() const {
    switch (_type) {
        case SpecialOfferType::LootBox: {
            const economy::LootBoxData* box =
                App::ServicesProvider().GetLootBoxService().GetLootBoxDataById(_offerItemId);
            return box ? box->Title() : std::string();
        }
        case SpecialOfferType::TemporaryBoost: {
            const Ref<gear::TemporaryBoostData> boost = App::GearManager().GetBoostById(_offerItemId);
            return boost ? boost->Title() : std::string();
        }
        case SpecialOfferType::SpecialBullet: {
            const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(_offerItemId);
            return bullet ? bullet->Title() : std::string();
        }
        default: return {};
    }
}

int SpecialOfferItemCard::ItemAmount() const {
    int amount = 0;
    switch (_type) {
        case SpecialOfferType::LootBox:
            for (const metagame::LootBoxOffer& box : _offer.Contents.lootBoxes) {
                if (box.lootBoxID == _offerItemId) return box.amount;
            }
            return 0;
        case SpecialOfferType::TemporaryBoost:
            for (const metagame::ItemAmount& boost : _offer.Contents.temporaryBoosts) {
                if (boost.id == _offerItemId) return boost.amount;
            }
            return 0;
        case SpecialOfferType::SpecialBullet:
            for (const metagame::ItemAmount& bullets : _offer.Contents.specialBullets) {
                if (bullets.id == _offerItemId) amount += bullets.amount;
            }
            return amount;
        default: return 0;
    }
}

// The row of small cards

void ScrollMultipleSpecialOffer::Describe(Fields& fields) {
    fields.Required("scrollRectOffers", _scrollRectOffers);
    fields("maxMoreOffersIndicator", _maxMoreOffersIndicator);
    fields("minMoreOffersIndicator", _minMoreOffersIndicator);
    fields("tabsIndicatorMaxDistance", _tabsIndicatorMaxDistance);
}

void ScrollMultipleSpecialOffer::OnEnable() {
    _scrollRectOffers->Scrolled.Subscribe(this, &ScrollMultipleSpecialOffer::UpdateMoreOffersIndicators);
    UpdateMoreOffersIndicators(Vector2(0, 0));
}

void ScrollMultipleSpecialOffer::OnDisable() {
    if (_scrollRectOffers) _scrollRectOffers->Scrolled.UnsubscribeAll(this);
}

Ref<SpecialOfferCard> ScrollMultipleSpecialOffer::InstantiateAndAddObjectToScroll(
    const Ref<SpecialOfferCard>& objectToAdd) {
    const Ref<SceneObject> copy =
        Instantiate(Ref(&objectToAdd->GetSceneObject()), Ref(&_scrollRectOffers->Content().GetTransform()));
    return copy->GetComponent<SpecialOfferCard>();
}

void ScrollMultipleSpecialOffer::ClearScrollElements() {
    for (const Ref<Transform>& child : _scrollRectOffers->Content().GetTransform().Children()) {
        if (child) Destroy(Ref<Object>(&child->GetSceneObject()));
    }
}

void ScrollMultipleSpecialOffer::UpdateMoreOffersIndicators(Vector2 value) {
    const float d = _tabsIndicatorMaxDistance;
    float right = 1;
    float left = 1;
    if (_scrollRectOffers->ContentBounds().width <= _scrollRectOffers->GetComponent<RectTransform>()->Size().x) {
        right = left = 0;
    } else if (value.x > 1 - d) {
        right = d > 0 ? std::clamp((value.x - 1) / ((1 - d) - 1), 0.0F, 1.0F) : 0;
    } else if (value.x < d) {
        left = d > 0 ? std::clamp(value.x / d, 0.0F, 1.0F) : 0;
    }
    for (auto [group, alpha] : {std::pair(_maxMoreOffersIndicator, right), std::pair(_minMoreOffersIndicator, left)}) {
        if (!group) continue;
        group->SetAlpha(alpha);
        group->SetInteractable(alpha > 0);
    }
}

// The view of an offer of several things

void SpecialOfferMultipleView::Describe(Fields& fields) {
    fields.Required("mainOfferRect", _mainOfferRect);
    fields.Required("mainOfferWeaponTemplate", _mainOfferWeaponTemplate);
    fields.Required("mainOfferGearTemplate", _mainOfferGearTemplate);
    fields.Required("mainOfferItemTemplate", _mainOfferItemTemplate);
    fields.Required("mainOfferGenericCurrencyTemplate", _mainOfferGenericCurrencyTemplate);
    fields.Required("specialOfferWeaponCardTemplate", _weaponCardTemplate);
    fields.Required("specialOfferGearCardTemplate", _gearCardTemplate);
    fields.Required("specialOfferItemCardTemplate", _itemCardTemplate);
    fields.Required("specialOfferHardCurrencyCardTemplate", _hardCurrencyCardTemplate);
    fields.Required("specialOfferSoftCurrencyCardTemplate", _softCurrencyCardTemplate);
    fields.Required("specialOfferPvpCurrencyCardTemplate", _pvpCurrencyCardTemplate);
    fields.Required("specialOfferGenericCurrencyCardTemplate", _genericCurrencyCardTemplate);
    fields.Required("scrollMultipleSpecialOffer", _scrollMultipleSpecialOffer);
    fields("offerTitle", _offerTitle);
    fields("badgeSpecialOffer", _badgeSpecialOffer);
    fields("buttonPrice", _buttonPrice);
}

void SpecialOfferMultipleView::SetData(const SpecialOfferData& offer, bool isPopup) {
    SetTitle(offer.Layout.LocalizedTitle());
    SetBody(offer, isPopup);
    if (_buttonPrice) _buttonPrice->InitUi(offer);
    SetBadgeValue(offer);
}

void SpecialOfferMultipleView::SetTitle(const std::string& offerName) {
    if (_offerTitle) _offerTitle->SetText(ToUpper(offerName));
}

void SpecialOfferMultipleView::SetBadgeValue(const SpecialOfferData& offer) {
    if (_badgeSpecialOffer) _badgeSpecialOffer->SetBadgeValue(offer);
}

namespace {

/// A copy of the list without the first occurrence of the main offer's item.
std::vector<std::string> Without(std::vector<std::string> ids, const SpecialMainOffer& main,
                                 MainSpecialOfferType type) {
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

std::vector<metagame::ItemAmount> SpecialOfferMultipleView::CreateSpecialBulletsList(const SpecialOfferData& offer) {
    const SpecialMainOffer& main = offer.Layout.MainOffer;
    const std::string mainId = main.offerType == MainSpecialOfferType::SpecialBullet ? main.itemId : std::string();
    std::vector<metagame::ItemAmount> list;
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
        list.erase(offer.Layout.MainOffer.itemId);
    }
    return list;
}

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

Ref<SpecialOfferCard> SpecialOfferMultipleView::InstantiateAndGetMainOffer(MainSpecialOfferType type) {
    Ref<SpecialOfferCard> original;
    switch (type) {
        case MainSpecialOfferType::Weapon: original = _mainOfferWeaponTemplate; break;
        case MainSpecialOfferType::Gear: original = _mainOfferGearTemplate; break;
        case MainSpecialOfferType::GenericCurrencies: original = _mainOfferGenericCurrencyTemplate; break;
        case MainSpecialOfferType::TemporaryBoost:
        case MainSpecialOfferType::LootBox:
        case MainSpecialOfferType::SpecialBullet: original = _mainOfferItemTemplate; break;
        default: return {};
    }
    const Ref<SceneObject> copy = Instantiate(Ref(&original->GetSceneObject()), Ref(&_mainOfferRect->GetTransform()));
    Ref<SpecialOfferCard> card = copy->GetComponent<SpecialOfferCard>();
    if (type == MainSpecialOfferType::LootBox || type == MainSpecialOfferType::SpecialBullet) {
        card->OpenPopupInfo = [this](SpecialOfferType kind, const std::string& id) {
            if (OnOpenPopupInfo) OnOpenPopupInfo(kind, id);
        };
    }
    return card;
}

void SpecialOfferMultipleView::SetMainOffer(const SpecialOfferData& offer, bool isPopup) {
    const SpecialMainOffer& main = offer.Layout.MainOffer;
    _mainOffer = InstantiateAndGetMainOffer(main.offerType);
    if (!_mainOffer) return;
    _mainOffer->SetupSpecialOfferCard(offer, ParseMainOfferToSpecialOfferType(main.offerType), true, main.itemId,
                                      isPopup);
    _mainOffer->Show();
}

void SpecialOfferMultipleView::AddSmall(const Ref<SpecialOfferCard>& original, const SpecialOfferData& offer,
                                        std::string itemId, SpecialOfferType type) {
    const Ref<SpecialOfferCard> card = _scrollMultipleSpecialOffer->InstantiateAndAddObjectToScroll(original);
    if (!card) return;
    card->SetupSpecialOfferCard(offer, type, false, std::move(itemId), false);
    if (type == SpecialOfferType::LootBox || type == SpecialOfferType::SpecialBullet) {
        card->OpenPopupInfo = [this](SpecialOfferType kind, const std::string& id) {
            if (OnOpenPopupInfo) OnOpenPopupInfo(kind, id);
        };
    }
    card->Show();
}

void SpecialOfferMultipleView::SetBody(const SpecialOfferData& offer, bool isPopup) {
    const SpecialMainOffer& main = offer.Layout.MainOffer;
    SetMainOffer(offer, isPopup);
    for (const std::string& id : CreateWeaponDataList(offer))
        AddSmall(_weaponCardTemplate, offer, id, SpecialOfferType::Weapon);
    for (const std::string& id : CreateGearDataList(offer))
        AddSmall(_gearCardTemplate, offer, id, SpecialOfferType::Gear);
    for (const metagame::ItemAmount& boost : offer.Contents.temporaryBoosts) {
        if (main.offerType == MainSpecialOfferType::TemporaryBoost && boost.id == main.itemId) continue;
        AddSmall(_itemCardTemplate, offer, boost.id, SpecialOfferType::TemporaryBoost);
    }
    bool mainBoxLeft = main.offerType == MainSpecialOfferType::LootBox && !main.itemId.empty();
    for (const metagame::LootBoxOffer& box : offer.Contents.lootBoxes) {
        if (mainBoxLeft && box.lootBoxID == main.itemId) {
            mainBoxLeft = false;
            continue;
        }
        AddSmall(_itemCardTemplate, offer, box.lootBoxID, SpecialOfferType::LootBox);
    }
    for (const metagame::ItemAmount& bullets : CreateSpecialBulletsList(offer)) {
        AddSmall(_itemCardTemplate, offer, bullets.id, SpecialOfferType::SpecialBullet);
    }
    if (offer.Contents.gems > 0) AddSmall(_hardCurrencyCardTemplate, offer, {}, SpecialOfferType::HardCurrency);
    if (offer.Contents.tokens > 0) AddSmall(_pvpCurrencyCardTemplate, offer, {}, SpecialOfferType::PvPCurrency);
    if (offer.Contents.gold > 0) AddSmall(_softCurrencyCardTemplate, offer, {}, SpecialOfferType::SoftCurrency);
    for (const auto& [name, amount] : CreateGenericCurrencyList(offer)) {
        AddSmall(_genericCurrencyCardTemplate, offer, name, SpecialOfferType::GenericCurrency);
    }
}

void SpecialOfferMultipleView::OnDisable() {
    if (_scrollMultipleSpecialOffer) _scrollMultipleSpecialOffer->ClearScrollElements();
    if (_mainOffer) Destroy(Ref<Object>(&_mainOffer->GetSceneObject()));
    _mainOffer = nullptr;
}

// The store's cards of special offers

void SpecialOfferCardView::Describe(Fields& fields) {
    CardView::Describe(fields);
    fields("timeCounter", _timeCounter);
}

void SpecialOfferCardView::StartCountdown(DateTime expiresAtUtc, TimedElement::Expired expired) {
    _countdown.Init(expiresAtUtc, std::move(expired));
    _counting = true;
    _timeCounter->Show(_countdown.Remaining(core::TrustedClock::UtcNow()));
}

void SpecialOfferCardView::OnUpdate() {
    if (!_counting) return;
    const DateTime now = core::TrustedClock::UtcNow();
    _timeCounter->Show(_countdown.Remaining(now));
    _countdown.Tick(now);
}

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
    fields("offerTitle", _offerTitle);
    fields("badgeSpecialOffer", _badgeSpecialOffer);
    fields.Required("specialOfferTime", _specialOfferTime);
    fields.Required("buttonPrice", _buttonPrice);
}

int SpecialOfferExtensions::GetNumberOfCurrenciesInSpecialOfferData(const SpecialOfferData& offer) {
    return (offer.Contents.gold > 0 ? 1 : 0) + (offer.Contents.gems > 0 ? 1 : 0) + (offer.Contents.tokens > 0 ? 1 : 0);
}

void SpecialOfferCurrenciesCardView::DisableContentBody() {
    for (const auto& card : {_softCurrencyBigView, _hardCurrencyBigView, _pvpCurrencyBigView, _softCurrencySmallView,
                             _hardCurrencySmallView, _pvpCurrencySmallView}) {
        ShowCard(card, false);
    }
}

void SpecialOfferCurrenciesCardView::SetData() {
    const SpecialOfferData* offer = Offer();
    if (!offer) return;
    DisableContentBody();
    if (_offerTitle) _offerTitle->SetText(ToUpper(offer->Layout.LocalizedTitle()));
    if (SpecialOfferExtensions::GetNumberOfCurrenciesInSpecialOfferData(*offer) == 1) {
        SetBodyBigView(*offer);
    } else {
        SetBodySmallView(*offer);
    }
    _buttonPrice->InitUi(*offer);
    if (_badgeSpecialOffer) _badgeSpecialOffer->SetBadgeValue(*offer);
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
    _specialOfferMultipleView->OnOpenPopupInfo = [this](SpecialOfferType type, const std::string& id) {
        if (OnOpenButtonInfoClicked) OnOpenButtonInfoClicked(type, id);
    };
}

void SpecialOfferMultipleCardView::SetData() {
    const SpecialOfferData* offer = Offer();
    if (!offer) return;
    const SpecialMainOffer& main = offer->Layout.MainOffer;
    const SpecialOfferContents& contents = offer->Contents;
    const auto has = [&](const auto& list, auto idOf) {
        return std::ranges::any_of(list, [&](const auto& entry) { return idOf(entry) == main.itemId; });
    };
    switch (main.offerType) {
        case MainSpecialOfferType::None: return;
        case MainSpecialOfferType::Weapon:
            if (!Contains(contents.weapons, main.itemId)) return;
            break;
        case MainSpecialOfferType::Gear:
            if (!Contains(contents.gears, main.itemId)) return;
            break;
        case MainSpecialOfferType::TemporaryBoost:
            if (!has(contents.temporaryBoosts, [](const metagame::ItemAmount& e) { return e.id; })) return;
            break;
        case MainSpecialOfferType::LootBox:
            if (!has(contents.lootBoxes, [](const metagame::LootBoxOffer& e) { return e.lootBoxID; })) return;
            break;
        case MainSpecialOfferType::SpecialBullet:
            if (!has(contents.specialBullets, [](const metagame::ItemAmount& e) { return e.id; })) return;
            break;
        default: break;
    }
    _specialOfferMultipleView->SetData(*offer, false);
    _specialOfferMultipleView->GetSceneObject().SetActive(true);
}

}  // namespace karvex::store::view
