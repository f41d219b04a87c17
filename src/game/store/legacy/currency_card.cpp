/*
 * Lays out a store card for one currency pack and runs its purchase. On enable, the card has a
 * formatter combine the pack's first item, price and stamp with pictures picked by currency and
 * size class, then hands the result to the view as one plain struct. A tap comes back through the
 * view's Clicked signal and leads either to a subscription bundle popup or straight to the
 * purchaser. A successful purchase plays its rewards, after which a discount offer may follow. The
 * _purchasing flag makes further taps do nothing between the call to Buy and its result.
 */
#include "game/store/legacy/currency_card.h"

#include <algorithm>
#include <limits>

#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/iap/iap.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_config.h"
#include "game/store/popups/post_purchase_discount.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/store.h"

namespace karvex::store::currencycard {
namespace {

using localization::Localization;

// Both the filling of the size dictionary and the lookups in it take their key from here, which
// keeps the two alike. Packs without an IapId get an empty string and so share one key.
std::string ProductIdOf(const StoreItemPackData& pack) {
    const IapId* id = pack.IapId();
    return id ? (*id)[1] : std::string();
}

}  // namespace

KARVEX_ASSET(CurrencyPackVisualTable);
KARVEX_ASSET(CurrencyPackIllustrationSizeTable);
KARVEX_COMPONENT(CurrencyCardAmountLabel);
KARVEX_COMPONENT(MultipliedCurrencyCardAmountLabel);
KARVEX_COMPONENT(CurrencyPackCardView);
KARVEX_COMPONENT(PackStoreCurrencyCardPreLoaded);

void IllustrationSizePair::Describe(Fields& fields) {
    fields("PackSize", PackSize);
    fields("Illustration", Illustration);
    fields("IllustrationSize", IllustrationSize);
    fields("FlareSize", FlareSize);
}

void CurrencyPackVisualTable::Describe(Fields& fields) {
    fields("iconSpriteNameOnAtlas", _iconSpriteNameOnAtlas);
    fields("flareTexture", _flareTexture);
    fields("flareColor", _flareColor);
    fields("illustrationPairs", _illustrationPairs);
    fields("missingIllustrationSizeTexture", _missingIllustrationSizeTexture);
    fields("invalidSizeTexture", _invalidSizeTexture);
}

// The first entry wins if a size is listed twice. The pointer leads into _illustrationPairs, so it
// holds only while that vector is left unchanged.
const IllustrationSizePair* CurrencyPackVisualTable::Find(PackIllustrationSize size) const {
    const auto pair = std::ranges::find(_illustrationPairs, size, &IllustrationSizePair::PackSize);
    return pair == _illustrationPairs.end() ? nullptr : &*pair;
}

Sprite CurrencyPackVisualTable::GetIllustration(PackIllustrationSize size) const {
    // Two fallback pictures tell two gaps apart: this one is for a pack that has no size class,
    // the one below for a class that has no entry in this table.
    if (size == PackIllustrationSize::INVALID) return _invalidSizeTexture;
    const IllustrationSizePair* pair = Find(size);
    return pair ? pair->Illustration : _missingIllustrationSizeTexture;
}

float CurrencyPackVisualTable::GetIllustrationSize(PackIllustrationSize size) const {
    // INVALID is ruled out before the search, so an entry authored under INVALID does not affect
    // the scale, which stays 1.
    const IllustrationSizePair* pair = size == PackIllustrationSize::INVALID ? nullptr : Find(size);
    return pair ? pair->IllustrationSize : 1.0F;
}

float CurrencyPackVisualTable::GetFlareSize(PackIllustrationSize size) const {
    const IllustrationSizePair* pair = size == PackIllustrationSize::INVALID ? nullptr : Find(size);
    return pair ? pair->FlareSize : 1.0F;
}

void PackToSize::Describe(Fields& fields) {
    fields("Size", Size);
    fields("Packs", Packs);
}

void CurrencyPackIllustrationSizeTable::Describe(Fields& fields) {
    fields("packSizeTable", _packSizeTable);
}

const std::map<std::string, PackIllustrationSize>& CurrencyPackIllustrationSizeTable::OptimizationDictionary() {
    if (_optimizationDictionary) return *_optimizationDictionary;
    // The map is put in place before it is filled, so even an empty table counts as done and is
    // not scanned again. Packs added to _packSizeTable after this point do not reach the map.
    std::map<std::string, PackIllustrationSize>& sizes = _optimizationDictionary.emplace();
    for (const PackToSize& entry : _packSizeTable) {
        for (const Ref<StoreItemPackData>& pack : entry.Packs) {
            if (!pack) continue;
            // A product listed twice is an authoring error: its first size class stays.
            if (!sizes.emplace(ProductIdOf(*pack), entry.Size).second) {
                Log::Error("The pack {} has two picture sizes", ProductIdOf(*pack));
            }
        }
    }
    return sizes;
}

PackIllustrationSize CurrencyPackIllustrationSizeTable::GetPackageIllustrationSize(const StoreItemPackData& pack) {
    const std::map<std::string, PackIllustrationSize>& sizes = OptimizationDictionary();
    const auto found = sizes.find(ProductIdOf(pack));
    return found == sizes.end() ? PackIllustrationSize::INVALID : found->second;
}

void CurrencyCardAmountLabel::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("currencyAmountLabel", _label);
}

void CurrencyCardAmountLabel::SetAmount(std::int64_t currencyAmount) {
    Show(currencyAmount);
}

void CurrencyCardAmountLabel::Show(std::int64_t amount) {
    // A label named by the template takes precedence; otherwise the one found on the same object
    // is kept for later calls.
    if (!_label) _label = GetComponent<Label>();
    // Without any label there is nothing to write.
    if (!_label) return;
    _label->SetText(core::FormattedString(amount));
}

void MultipliedCurrencyCardAmountLabel::Describe(Fields& fields) {
    CurrencyCardAmountLabel::Describe(fields);
    fields("amountMultiplier", _amountMultiplier);
}

void MultipliedCurrencyCardAmountLabel::SetAmount(std::int64_t currencyAmount) {
    // In double precision rather than single, so that an amount above 2^24 keeps its last digits instead of showing
    // the player a number that is not theirs; a product beyond the 64-bit range (an infinite one above all) shows the
    // smallest 64-bit value rather than overflowing the conversion.
    const double product = static_cast<double>(currencyAmount) * _amountMultiplier;
    // The limit is 2^63, which a double holds exactly, unlike the largest 64-bit integer; hence
    // the strict comparison at the upper end. An amount of 5 with a multiplier of 1.5 gives 7.5
    // and shows 7. A NaN product fails both comparisons and takes the fallback as well.
    constexpr double limit = 0x1p63;
    Show(product >= -limit && product < limit ? static_cast<std::int64_t>(product)
                                              : std::numeric_limits<std::int64_t>::min());
}

// SetUp uses the parts marked Required without a null test and tests the others, so a part that
// stops being Required needs a test there too.
void CurrencyPackCardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("packTitleLabel", _packTitleLabel);
    fields("currencyLabels", _currencyLabels);
    fields.Required("stampObject", _stampObject);
    fields.Required("stampText", _stampText);
    fields("currencyIcon", _currencyIcon);
    fields("packIllustration", _packIllustration);
    fields("packIllustrationTransform", _packIllustrationTransform);
    fields("packFlare", _packFlare);
    fields("packFlareTransform", _packFlareTransform);
    fields.Required("priceLabel", _priceLabel);
    fields.Method("PurchaseClick", &CurrencyPackCardView::PurchaseClick);
}

// The icon, the picture and the flare are optional parts of a card's template: a template without one shows the rest,
// and an icon name that no table gave leaves the template's own icon.
void CurrencyPackCardView::SetUp(const Info& info) {
    _packTitleLabel->SetText(info.Title);
    // The call is virtual, so one card can mix labels: for a pack of 100, a plain label shows 100
    // while one with a multiplier of 2 shows 200.
    for (const Ref<CurrencyCardAmountLabel>& label : _currencyLabels) {
        if (label) label->SetAmount(info.CurrencyAmount);
    }
    _stampObject->SetActive(info.HasStamp);
    _stampText->SetText(info.StampText);
    if (_currencyIcon && !info.IconSpriteName.empty()) _currencyIcon->SetSprite(Sprite(info.IconSpriteName));
    if (_packIllustration) {
        _packIllustration->SetSprite(info.Illustration);
        if (!_packIllustrationTransform) _packIllustrationTransform = &_packIllustration->GetTransform();
        // The scale is set outright rather than multiplied into the current one, so enabling the
        // card repeatedly does not make the picture grow or shrink.
        _packIllustrationTransform->SetLocalScale({info.IllustrationSize, info.IllustrationSize, 1});
    }
    if (_packFlare) {
        // Without a flare picture the template's own glow takes the colour.
        if (info.Flare) _packFlare->SetSprite(info.Flare);
        _packFlare->SetColor(info.FlareColor);
        if (!_packFlareTransform) _packFlareTransform = &_packFlare->GetTransform();
        _packFlareTransform->SetLocalScale({info.FlareSize, info.FlareSize, 1});
    }
    _priceLabel->SetText(info.Price);
}

// The formatter keeps plain pointers and owns none of the tables, so they must outlive it. Any of
// them may be null, which GetViewInfo allows for.
CurrencyCardViewFormatter::CurrencyCardViewFormatter(const CurrencyPackVisualTable* softVisualTable,
                                                     const CurrencyPackVisualTable* hardVisualTable,
                                                     const CurrencyPackVisualTable* pvpVisualTable,
                                                     CurrencyPackIllustrationSizeTable* sizeTable)
    : _softVisualTable(softVisualTable),
      _hardVisualTable(hardVisualTable),
      _pvpVisualTable(pvpVisualTable),
      _sizeTable(sizeTable) {}

std::string CurrencyCardViewFormatter::GetStampText(StampType stampType) {
    switch (stampType) {
        case StampType::MostPopular: return Localization::Get(mostPopularStampTextKey);
        case StampType::BestValue: return Localization::Get(bestValueStampTextKey);
        case StampType::None: break;
    }
    // Reached for None, where the view hides the stamp object anyway, so the empty text is not
    // seen.
    return {};
}

std::string CurrencyCardViewFormatter::GetIapPriceLabel(const IBuyable& itemPackData, int quantity) {
    // The label does not refresh itself: a card enabled before its price is known keeps the
    // general text until its next OnEnable.
    const std::string price = PriceTextOf(itemPackData.IapId(), quantity);
    if (price.empty()) return Localization::Get(iapText);
    return Localization::Format(iapValueFormatText, price);
}

CurrencyPackCardView::Info CurrencyCardViewFormatter::GetViewInfo(const StoreItemPackData& currencyPack,
                                                                  StampType stampType) const {
    CurrencyPackCardView::Info info;
    // A card laid out without its size table or without its currency's visual table shows its packs at the plain
    // scale, with the template's own pictures, rather than failing.
    const PackIllustrationSize size =
        _sizeTable ? _sizeTable->GetPackageIllustrationSize(currencyPack) : PackIllustrationSize::INVALID;
    // The list is held in a local because the pointer to its first item, used further down, leads
    // into it.
    const std::vector<PackItem> items = currencyPack.Items();
    const PackItem* first = items.empty() ? nullptr : &items.front();
    const CurrencyType type = CurrencyTypeUtils::CurrencyTypeFromItem(first ? first->Item().Get() : nullptr);
    // Only the first item decides the amount and the currency, so later items of a mixed pack do
    // not appear on the card. A pack without items shows an amount of 0.
    if (first) {
        // This conversion affects the display alone. What the player receives comes from the
        // reward that the purchase reports, not from this number.
        info.CurrencyAmount = type == CurrencyType::HardCurrency
                                  ? App::UiHardCurrencyMultiplier().GetDisplayValue(first->Amount())
                                  : first->Amount();
    }
    info.HasStamp = stampType != StampType::None;
    info.StampText = GetStampText(stampType);
    info.Title = currencyPack.Title();
    info.Price = GetIapPriceLabel(currencyPack, 1);

    const CurrencyCardVisualSelector selector(_softVisualTable, _hardVisualTable, _pvpVisualTable);
    // Without a table the defaults of Info stand, and they match what the selector's getters would
    // answer. Each getter looks the table up again by itself, so it can also be called without
    // this test.
    if (selector.GetCorrectVisual(type)) {
        info.Illustration = selector.GetPackIllustration(type, size);
        info.IllustrationSize = selector.GetPackIllustrationSize(type, size);
        info.FlareSize = selector.GetPackFlareSize(type, size);
        info.Flare = selector.GetPackFlare(type);
        info.FlareColor = selector.GetPackFlareColor(type);
        info.IconSpriteName = selector.GetIconSpriteNameFromAtlas(type);
    }
    return info;
}

CurrencyCardVisualSelector::CurrencyCardVisualSelector(const CurrencyPackVisualTable* soft,
                                                       const CurrencyPackVisualTable* hard,
                                                       const CurrencyPackVisualTable* pvp)
    : _softCurrencyVisualTableInfo(soft), _hardCurrencyVisualTableInfo(hard), _pvpCurrencyVisualTableInfo(pvp) {}

// Each getter below answers the plain value (no picture, scale 1, white) for a currency whose table the card was not
// given, as in GetViewInfo.
const CurrencyPackVisualTable* CurrencyCardVisualSelector::GetCorrectVisual(CurrencyType type) const {
    switch (type) {
        case CurrencyType::PVPCurrency: return _pvpCurrencyVisualTableInfo;
        case CurrencyType::HardCurrency: return _hardCurrencyVisualTableInfo;
        // A currency added to CurrencyType later lands here and is drawn with the soft table until
        // it gets a case of its own.
        default: return _softCurrencyVisualTableInfo;
    }
}

Sprite CurrencyCardVisualSelector::GetPackIllustration(CurrencyType type, PackIllustrationSize size) const {
    const CurrencyPackVisualTable* table = GetCorrectVisual(type);
    return table ? table->GetIllustration(size) : Sprite();
}

float CurrencyCardVisualSelector::GetPackIllustrationSize(CurrencyType type, PackIllustrationSize size) const {
    const CurrencyPackVisualTable* table = GetCorrectVisual(type);
    return table ? table->GetIllustrationSize(size) : 1.0F;
}

Sprite CurrencyCardVisualSelector::GetPackFlare(CurrencyType type) const {
    const CurrencyPackVisualTable* table = GetCorrectVisual(type);
    // An empty sprite is what SetUp checks for before it replaces the flare picture; the table's
    // colour and scale are applied either way.
    return table ? table->FlareTexture() : Sprite();
}

Color CurrencyCardVisualSelector::GetPackFlareColor(CurrencyType type) const {
    const CurrencyPackVisualTable* table = GetCorrectVisual(type);
    return table ? table->FlareColor() : Color::White;
}

float CurrencyCardVisualSelector::GetPackFlareSize(CurrencyType type, PackIllustrationSize size) const {
    const CurrencyPackVisualTable* table = GetCorrectVisual(type);
    return table ? table->GetFlareSize(size) : 1.0F;
}

std::string CurrencyCardVisualSelector::GetIconSpriteNameFromAtlas(CurrencyType type) const {
    const CurrencyPackVisualTable* table = GetCorrectVisual(type);
    return table ? table->IconSpriteNameOnAtlas() : std::string();
}

void PackStoreCurrencyCardPreLoaded::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("item", _item);
    fields("purchaseProcessor", _purchaseProcessor);
    fields("popupFactory", _popupFactory);
    fields("stampType", _stampType);
    fields("softVisualTable", _softVisualTable);
    fields("hardVisualTable", _hardVisualTable);
    fields("pvpVisualTable", _pvpVisualTable);
    fields("sizeTable", _sizeTable);
    fields.Method("OnClicked", &PackStoreCurrencyCardPreLoaded::OnClicked);
}

void PackStoreCurrencyCardPreLoaded::OnCreate() {
    // Taken once, at creation: a card made while no game is running stays without a purchaser, and
    // each purchase on it ends in the failure callback.
    if (App::IsValid()) _iapPurchaser = &App::Store().Iap();
    _currencyCardView = GetComponent<CurrencyPackCardView>();
    // Subscribing belongs here rather than in OnEnable, which can run many times and would add
    // another handler each time.
    _currencyCardView->Clicked.Subscribe(this, &PackStoreCurrencyCardPreLoaded::OnClicked);
}

void PackStoreCurrencyCardPreLoaded::OnEnable() {
    const CurrencyCardViewFormatter formatter(_softVisualTable.Get(), _hardVisualTable.Get(), _pvpVisualTable.Get(),
                                              _sizeTable.Get());
    // The pack is dereferenced untested, so _item must be set before the card is enabled.
    const CurrencyPackCardView::Info info = formatter.GetViewInfo(*_item, _stampType);
    _currencyCardView->SetUp(info);
    // Kept because the rewards popup needs the title after the purchase, when this Info is gone.
    _cardTitle = info.Title;
}

Ref<ui::PopupFactory> PackStoreCurrencyCardPreLoaded::Popups() {
    // The search can come up empty, so callers test the result; it is repeated on each call until
    // a factory is found.
    if (!_popupFactory) _popupFactory = FindObjectOfType<ui::PopupFactory>();
    return _popupFactory;
}

void PackStoreCurrencyCardPreLoaded::OnClicked() {
    // Taps can arrive through the view's signal or through the OnClicked method that Describe
    // exposes, and this test covers both.
    if (_purchasing) return;
    const Ref<ui::PopupFactory> popups = Popups();
    const Ref<SubscriptionBundlePopup> bundle = popups ? popups->GetPreloaded<SubscriptionBundlePopup>() : nullptr;
    // When the bundle popup takes over, the pack is bought only if the popup runs the function it
    // is given, which leads into the same purchase path as a direct tap. The return keeps the
    // direct purchase from starting as well.
    if (bundle && SubscriptionBundlePopup::CanShowOffer(_item.Get())) {
        bundle->ShowPopup(
            _purchaseProcessor, *_item, {},
            [this](std::function<void(BuyResult)> result) { PurchaseWithResultCallback(result); }, -1, "");
        return;
    }
    // A plain tap has nobody waiting for the outcome, so both callbacks are empty; they are tested
    // before being called.
    PurchaseWithCollectRewardPopup(nullptr, nullptr);
}

void PackStoreCurrencyCardPreLoaded::PurchaseWithCollectRewardPopup(Action successCallback, Action failCallback) {
    // Without a purchaser (no running game, or one gone with it) there is nothing to buy with: the purchase fails.
    if (!_iapPurchaser) {
        if (failCallback) failCallback();
        return;
    }
    // A second tap while the platform's sheet is up would buy twice.
    _purchasing = true;
    // The result may come after the card is gone, so the callback holds a Ref that it can test
    // instead of a bare this.
    const Ref<PackStoreCurrencyCardPreLoaded> self = this;
    _iapPurchaser->Buy(*_item, 1, _purchaseProcessor, "", "PackStore",
                       [self, successCallback, failCallback](IapBuyResult result, const IapReward& reward) {
                           if (!self) return;
                           // Cleared before the result is examined, so that a failed purchase also
                           // leaves the card ready for another tap.
                           self->_purchasing = false;
                           if (result != IapBuyResult::Succeeded) {
                               if (failCallback) failCallback();
                               return;
                           }
                           // This runs once the rewards have been shown, so the card is tested
                           // anew: without it the discount offer is skipped, but successCallback
                           // still runs. The offer's conditions are read at that moment, not at
                           // the time of purchase.
                           const Action finished = [self, successCallback] {
                               if (self && self->CanTriggerPostPurchaseDiscountOffer()) {
                                   self->TriggerPostPurchaseDiscountOffer(*self->_item, 1);
                               }
                               if (successCallback) successCallback();
                           };
                           // Gold, Gems and Tokens arrive by position as soft, hard and PvP
                           // currency. Their order must follow the parameter list, since plain
                           // numbers in the wrong order could still compile.
                           self->TriggerCollectRewards(self->_cardTitle, reward.Weapons, reward.Gears,
                                                       reward.TemporaryBoosts, reward.Gold, reward.Gems, reward.Tokens,
                                                       reward.LootBoxOffer, finished);
                       });
}

void PackStoreCurrencyCardPreLoaded::PurchaseWithResultCallback(std::function<void(BuyResult)> result) {
    // Narrows the outcome to two values: whatever the reason, a failure is reported as FailedIap,
    // including a card that has no purchaser. An empty result function is allowed.
    PurchaseWithCollectRewardPopup(
        [result] {
            if (result) result(BuyResult::Succeeded);
        },
        [result] {
            if (result) result(BuyResult::FailedIap);
        });
}

void PackStoreCurrencyCardPreLoaded::TriggerCollectRewards(
    const std::string& title, const std::vector<std::string>& weapons, const std::vector<std::string>& gears,
    const std::vector<metagame::TemporaryBoostDataOffers>& temporaryBoosts, std::int64_t softCurrency, int hardCurrency,
    int pvpCurrency, const std::vector<metagame::LootBoxOffer>& lootBoxOffers, Action finishedCollectingRewards) {
    const Ref<ui::PopupFactory> popups = Popups();
    if (!popups) return;
    economy::CollectRewardsPopupPlayer& player = economy::CollectRewardsPopupPlayer::Of(*popups);
    economy::RewardSet rewards;
    rewards.weaponIds = weapons;
    rewards.gearIds = gears;
    rewards.temporaryBoosts = temporaryBoosts;
    rewards.softCurrency = softCurrency;
    rewards.hardCurrency = hardCurrency;
    rewards.pvpCurrency = pvpCurrency;
    // A pack's loot boxes open in the same sequence, after what it gave outright. Left out, the boxes that the player
    // has just paid for would wait unopened among the session's pending boxes, with nothing on this screen to show
    // them, until some other screen happened to deliver them.
    rewards.lootBoxOffers = lootBoxOffers;
    // The handler has to name its own subscription, yet it is built before Subscribe returns the
    // handle. It therefore captures this shared holder, which starts as None and is filled by the
    // assignment below.
    auto subscription = std::make_shared<Subscription>(Subscription::None);
    const Ref<economy::CollectRewardsPopupPlayer> owner = &player;
    *subscription = player.OnDoneDisplayingRewards.Subscribe(&player, [owner, subscription, finishedCollectingRewards] {
        // Unsubscribed before the end is run rather than after: what follows may queue rewards of its own on the same
        // player, and the end of those must not run this end a second time.
        if (owner) owner->OnDoneDisplayingRewards.Unsubscribe(*subscription);
        if (finishedCollectingRewards) finishedCollectingRewards();
    });
    // Started only after the handler is subscribed, so that an end signalled during this very call
    // is still heard.
    player.CollectRewards(title, rewards);
}

bool PackStoreCurrencyCardPreLoaded::CanTriggerPostPurchaseDiscountOffer() const {
    // All three must hold: the configuration asks for the offer, a manager exists to show it, and
    // the buy panel names a popup for it.
    return offers::FirstIapDoubleConfig::Get().ShouldShowPostPurchaseDiscount &&
           PostPurchaseDiscountManager::Instance() && BuyPanelConfig::Get().PostPurchaseDiscountPopup;
}

void PackStoreCurrencyCardPreLoaded::TriggerPostPurchaseDiscountOffer(IBuyable& items, int quantity) {
    // The manager is fetched and tested again because this method is public and can be called
    // without the check above; with no manager it does nothing.
    if (const Ref<PostPurchaseDiscountManager> popup = PostPurchaseDiscountManager::Instance()) {
        popup->Show(&items, quantity, BuyOptions::Iap, 0);
    }
}

bool PackStoreCurrencyCardPreLoaded::CanTriggerBuyCancelConfirmation() const {
    // The instance is tested first, so CanShow is asked only when a manager exists. This merely
    // answers the question and opens nothing.
    return PostPurchaseDiscountManager::Instance() && PostPurchaseDiscountManager::CanShow();
}

}  // namespace karvex::store::currencycard
