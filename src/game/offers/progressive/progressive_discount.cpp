/*
 * Runs a ladder of discounts that a store pack opens: rung 0 is that pack, and each later rung is
 * a discount pack or, where none fits, a free pack. UpdateState opens the ladder and moves it up
 * after a paid rung, while BuyWithCurrentDiscount buys the rung the step points to. Paid rungs go
 * through the store's purchase and free ones through the handler, and a free one ends the ladder.
 * The step indexes the rungs, so the two have to stay in line. After a failed purchase the game
 * server's record of product and step wins.
 */
#include "game/offers/progressive/progressive_discount.h"

#include <algorithm>
#include <regex>

#include "framework/core/utils/number_utils.h"
#include "game/app/app.h"
#include "game/offers/progressive/progressive_discount_handler.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/store.h"

namespace karvex::offers {
namespace {

using store::DiscountItemPackData;
using store::IapReward;
using store::StoreItemPackData;

// Discounts are floats, so one this close to zero counts as none; the opening rung is made with
// exactly 0.
constexpr float nearlyZero = 0.005F;

// An item without a store id counts as tier 0, so it sorts behind templates of a higher tier.
int PriceTierOf(const store::IBuyable& item) {
    const store::IapId* id = item.IapId();
    return id ? id->ExpectedPriceTier() : 0;
}

std::string ProductIdOf(const store::IBuyable* item) {
    const store::IapId* id = item ? item->IapId() : nullptr;
    return id ? id->DefaultSku() : std::string();
}

}  // namespace

ProgressiveDiscountConfig ProgressiveDiscountConfig::Payload::Convert() const {
    ProgressiveDiscountConfig config;
    config.NewVersion = NewVersion;
    return config;
}

// The first currency present decides, in the order gems, tokens, gold: 20 gems with 500 gold gives
// 20, and 500 gold alone gives 500.
std::int64_t CurrencyAmountOf(const IapReward& reward) {
    if (reward.Gems >= 1) return reward.Gems;
    if (reward.Tokens >= 1) return reward.Tokens;
    return reward.Gold;
}

// "shop.gems.large" gives "large"; an id without a dot comes back whole, and one that ends in a
// dot gives an empty string.
std::string ProductSuffixOf(const std::string& productId) {
    const std::size_t dot = productId.rfind('.');
    return dot == std::string::npos ? productId : productId.substr(dot + 1);
}

// One rung

DiscountItem::DiscountItem(StoreItemPackData* item, float discount)
    : _discountedPrice(item ? store::PriceTextOf(item->IapId(), 1) : std::string()),
      _discountAmount(discount),
      _product(dynamic_cast<DiscountItemPackData*>(item)) {}

// Null for the opening rung and for a free one alike. One template can stand on several rungs and
// serve several ladders, so it is told its original pack each time before it is handed out.
DiscountItemPackData* DiscountItem::GetDiscountItemPackData(StoreItemPackData& original) const {
    if (!_product || core::KarvexUtils::AproximatelyEquals(_discountAmount, 0, nearlyZero)) return nullptr;
    _product->SetOriginal(&original);
    return _product.Get();
}

void DiscountItem::Buy(StoreItemPackData& original, ProgressiveDiscountHandler& handler, BuySuccess onSuccess,
                       BuyFailure onFail) const {
    // Tested before the product: the opening rung can lack a discount product as well, and would
    // otherwise be claimed as a free pack. Neither callback runs here.
    if (core::KarvexUtils::AproximatelyEquals(_discountAmount, 0, nearlyZero)) return;
    if (!_product) return BuyFreePack(original, handler, std::move(onSuccess), std::move(onFail));
    BuyDiscountPack(original, std::move(onSuccess), std::move(onFail));
}

void DiscountItem::BuyFreePack(StoreItemPackData& original, ProgressiveDiscountHandler& handler, BuySuccess onSuccess,
                               BuyFailure onFail) const {
    const Ref<StoreItemPackData> opening = &original;
    handler.BuyDiscountReward([opening, onSuccess = std::move(onSuccess), onFail = std::move(onFail)](
                                  bool success, const std::optional<IapReward>& reward) {
        // A success without a reward counts as a failure, since the lines below read the reward.
        if (!success || !reward) {
            if (onFail) onFail("PurchaseProcessFailed");
            return;
        }
        // An answer that comes as the game closes finds no store, or no pack, to apply the reward to.
        if (opening && App::IsValid()) App::Store().BuyApplyReward(*opening, *reward);
        // The true tells OnDiscountBought that the pack was free, which ends the ladder; the paid
        // path passes false.
        if (onSuccess) onSuccess(*reward, true);
    });
}

void DiscountItem::BuyDiscountPack(StoreItemPackData& original, BuySuccess onSuccess, BuyFailure onFail) const {
    _product->SetOriginal(&original);
    App::Store().Iap().Buy(*_product, 1, store::PurchaseProcessor::PostPurchaseDiscount, "", "ProgressiveDiscount",
                           [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](store::IapBuyResult result,
                                                                                          const IapReward& reward) {
                               if (result == store::IapBuyResult::Succeeded) {
                                   if (onSuccess) onSuccess(reward, false);
                               } else if (onFail) {
                                   onFail(std::string(EnumName(result)));
                               }
                           });
}

// The ladder

ProgressiveDiscount::ProgressiveDiscount(ProgressiveDiscountHandler& progressiveDiscountHandler)
    : _progressiveDiscountHandler(progressiveDiscountHandler) {
    for (const Ref<StoreItemPackData>& pack : App::User().StoreItemPacks()) {
        if (auto* discountPack = dynamic_cast<DiscountItemPackData*>(pack.Get()))
            _discountedProductTemplates.emplace_back(discountPack);
    }
    // Dearest first, because RungsOf takes the first template that fits its target; equal tiers
    // keep the order of the profile's packs.
    std::ranges::stable_sort(_discountedProductTemplates,
                             [](const auto& a, const auto& b) { return PriceTierOf(*a) > PriceTierOf(*b); });
}

ProgressiveDiscount::~ProgressiveDiscount() {
    *_alive = false;
}

bool ProgressiveDiscount::IsValidCurrencyPack(const StoreItemPackData* item) {
    if (!item || !item->IapId()) return false;
    static const std::regex pattern(currencyPackPattern);
    // The pattern has to match the whole product id, not just a part of it.
    return std::regex_match(item->IapId()->DefaultSku(), pattern) && item->IapId()->ExpectedPriceTier() >= minPriceTier;
}

StoreItemPackData* ProgressiveDiscount::PackOfProduct(const store::IapId* id) {
    if (!id || id->DefaultSku().empty()) return nullptr;
    const std::string productId = id->DefaultSku();
    for (const Ref<StoreItemPackData>& pack : App::User().StoreItemPacks()) {
        if (pack && pack->IapId() && pack->IapId()->DefaultSku() == productId) return pack.Get();
    }
    return nullptr;
}

bool ProgressiveDiscount::IsDiscountPack(const store::IBuyable* item) {
    return dynamic_cast<const DiscountItemPackData*>(item) != nullptr;
}

bool ProgressiveDiscount::CanBuy(const StoreItemPackData* storeItem) const {
    if (!ProgressiveDiscountConfig::Get().NewVersion) return false;
    // For a discount pack the ladder's step alone decides; it need not pass the currency pack test
    // below.
    if (IsDiscountPack(storeItem)) return _progressionStep.IsDiscountAvailable();
    return IsValidCurrencyPack(storeItem);
}

void ProgressiveDiscount::UpdateState(store::IBuyable& item, const IapReward& iapReward) {
    // A paid rung moves the step here and not in OnDiscountBought, which only signals it.
    if (IsDiscountPack(&item)) {
        // The ladder has no rung past its last: a late report of a paid step leaves it there.
        if (_progressionStep.Value() < _progressionStep.NumberOfSteps()) _progressionStep.Increase();
        return;
    }
    // Any other item replaces the old ladder with a new one. An item that is no store pack leaves
    // _currentItem empty and the rungs cleared.
    auto* pack = dynamic_cast<StoreItemPackData*>(&item);
    _currentItem = pack;
    _currentIapReward = iapReward;
    _progressionStep.Init();
    _discountItems = pack ? RungsOf(*pack) : std::vector<DiscountItem>{};
}

std::vector<DiscountItem> ProgressiveDiscount::RungsOf(StoreItemPackData& pack) const {
    std::vector<DiscountItem> rungs;
    // Rung 0 holds the opening pack, so step n lands on the n-th entry of discountProgression.
    rungs.emplace_back(&pack, 0.0F);
    const float tier = static_cast<float>(PriceTierOf(pack));
    for (const float discount : discountProgression) {
        const float target = (1 - discount) * tier;
        DiscountItemPackData* chosen = nullptr;
        for (const Ref<DiscountItemPackData>& candidate : _discountedProductTemplates) {
            // With the templates sorted from dear to cheap, the first fit is the dearest one
            // allowed. For a tier 10 pack at a discount of 0.5 the target is 5: among tiers 8, 5
            // and 3, a threshold of at least 0 and below 3 picks 5.
            if (target + threshold >= static_cast<float>(PriceTierOf(*candidate))) {
                chosen = candidate.Get();
                break;
            }
        }
        // Added even when nothing fits: the missing template makes this the free rung, and
        // skipping it would shift the later rungs off their steps.
        rungs.emplace_back(chosen, discount);
    }
    return rungs;
}

void ProgressiveDiscount::BuyWithCurrentDiscount() {
    // A ladder opened by an item that is no store pack has no opening pack and no rungs, so nothing to buy.
    if (!_progressionStep.IsDiscountAvailable() || !_currentItem) return;
    const auto index = static_cast<std::size_t>(_progressionStep.Value());
    if (index >= _discountItems.size()) return;
    // The answer to a purchase can come after this object is gone, so the callbacks test the weak
    // pointer before they touch any member.
    std::weak_ptr<bool> alive = _alive;
    _discountItems[index].Buy(
        *_currentItem, _progressiveDiscountHandler,
        [this, alive](const IapReward& reward, bool isFree) {
            if (!alive.expired()) OnDiscountBought(reward, isFree);
        },
        [this, alive](const std::string& reason) {
            if (!alive.expired()) OnDiscountBuyFailure(reason);
        });
}

void ProgressiveDiscount::OnDiscountBought(const IapReward& reward, bool isFree) {
    BoughtDiscountPack(reward);
    if (!isFree) return;
    BoughtEndPack();
    _progressionStep.End();
}

void ProgressiveDiscount::OnDiscountBuyFailure(const std::string&) {
    const std::string productId = ProductIdOf(CurrentItem());
    std::weak_ptr<bool> alive = _alive;
    // The failure's reason is not used; the server is asked which product and step it holds.
    _progressiveDiscountHandler.ValidateDiscountProgress(
        productId, _progressionStep.Value(),
        [this, alive, productId](bool success, const std::string& serverProductId, int level) {
            // The ladder goes with the menus, and the answer may come after they were left.
            if (alive.expired() || !success) return;
            // With step 2 here, an answer of the same product at 3 moves the step to 3, another
            // product ends the ladder, and the same product at 2 changes nothing.
            if (serverProductId == productId && level == _progressionStep.Value()) return;
            if (serverProductId != productId) {
                _progressionStep.End();
            } else {
                _progressionStep.Sync(level);
            }
            // Raised last, so that a listener reads the corrected step.
            if (ProgressStateMismatch) ProgressStateMismatch();
        });
}

void ProgressiveDiscount::CancelDiscountProgress() {
    _progressionStep.End();
    _progressiveDiscountHandler.CancelDiscountProgress();
}

DiscountItemPackData* ProgressiveDiscount::GetCurrentBuyable() {
    // Before the first ladder opens there are no rungs at all, nor an opening pack to sell again.
    const auto index = static_cast<std::size_t>(_progressionStep.Value());
    if (index >= _discountItems.size() || !_currentItem) return nullptr;
    // Null on a free rung too, which BuyWithCurrentDiscount can still claim.
    return _discountItems[index].GetDiscountItemPackData(*_currentItem);
}

// The pointers lead into _discountItems, so they hold only until UpdateState replaces the rungs.
std::vector<const IDiscount*> ProgressiveDiscount::DiscountItems() const {
    std::vector<const IDiscount*> items;
    for (const DiscountItem& item : _discountItems) items.push_back(&item);
    return items;
}

IapReward ProgressiveDiscount::DiscountIapReward() const {
    return _currentItem ? IapReward(*_currentItem) : IapReward();
}

PresenterInfo ProgressiveDiscount::MakePresenterInfo() const {
    const std::string productId = ProductIdOf(CurrentItem());
    // The item amount is worked out from the opening pack itself, the first item amount from the
    // reward handed to UpdateState when the ladder opened.
    return {
        .discounts = DiscountItems(),
        .progressionStep = _progressionStep.Value(),
        .itemSuffix = ProductSuffixOf(productId),
        .price = _currentItem ? store::PriceTextOf(_currentItem->IapId(), 1) : std::string(),
        .itemAmount = CurrencyAmountOf(DiscountIapReward()),
        .firstItemAmount = CurrencyAmountOf(_currentIapReward),
    };
}

}  // namespace karvex::offers
