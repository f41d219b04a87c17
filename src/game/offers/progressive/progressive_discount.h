#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/store/rewards/iap_reward.h"

namespace karvex::store {
struct IapId;
class DiscountItemPackData;
class IBuyable;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::offers {

class ProgressiveDiscountHandler;

/// Whether the ladder is the offer that follows a currency purchase; the game server's section "ProgressiveDiscount".
struct ProgressiveDiscountConfig : remoteconfig::BackendConfig<ProgressiveDiscountConfig, "ProgressiveDiscount"> {
    /// Off: no ladder opens, and the older single post-purchase discount may show instead.
    bool NewVersion = true;

    struct Payload : remoteconfig::BaseRemoteConfigPayload<ProgressiveDiscountConfig> {
        bool NewVersion = true;

        void Describe(Fields& fields) { fields("NewVersion", NewVersion); }
        ProgressiveDiscountConfig Convert() const override;
    };

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<ProgressiveDiscountConfig>(otherRemoteConfig);
        return !other || NewVersion != other->NewVersion;
    }
    bool operator==(const ProgressiveDiscountConfig& other) const { return NewVersion == other.NewVersion; }
};

/// The ladder's position: 0 while none is open, else the step on offer.
class ProgressiveDiscountProgression {
public:
    explicit ProgressiveDiscountProgression(int numberOfSteps) : _numberOfSteps(numberOfSteps) {}

    int Value() const { return _value; }
    int NumberOfSteps() const { return _numberOfSteps; }
    bool IsDiscountAvailable() const { return _value >= 1 && _value <= _numberOfSteps; }

    void Init() { _value = 1; }
    void Increase() { ++_value; }
    void End() { _value = 0; }
    /// Out of range closes the ladder.
    void Sync(int value) { _value = value >= 0 && value <= _numberOfSteps ? value : 0; }

private:
    int _value = 0;
    int _numberOfSteps;
};

/// One rung as the popup shows it.
class IDiscount {
public:
    virtual ~IDiscount() = default;
    /// The store's price text; empty for a rung without a pack.
    virtual std::string GetPrice() const = 0;
    virtual float GetDiscountAmount() const = 0;
};

/// One rung of the ladder: the cheaper pack that sells the opening pack's contents, or none for a free claim.
class DiscountItem : public IDiscount {
public:
    using BuySuccess = std::function<void(const store::IapReward& reward, bool isFree)>;
    using BuyFailure = std::function<void(const std::string& reason)>;

    DiscountItem(store::StoreItemPackData* item, float discount);

    std::string GetPrice() const override { return _discountedPrice; }
    float GetDiscountAmount() const override { return _discountAmount; }
    const Ref<store::DiscountItemPackData>& Product() const { return _product; }
    /// Null for the opening pack's own rung and for a rung without a pack.
    store::DiscountItemPackData* GetDiscountItemPackData(store::StoreItemPackData& original) const;
    void Buy(store::StoreItemPackData& original, ProgressiveDiscountHandler& handler, BuySuccess onSuccess,
             BuyFailure onFail) const;

private:
    void BuyFreePack(store::StoreItemPackData& original, ProgressiveDiscountHandler& handler, BuySuccess onSuccess,
                     BuyFailure onFail) const;
    void BuyDiscountPack(store::StoreItemPackData& original, BuySuccess onSuccess, BuyFailure onFail) const;

    std::string _discountedPrice;
    float _discountAmount = 0;
    Ref<store::DiscountItemPackData> _product;
};

/// What the popup is given each time it is shown.
struct PresenterInfo {
    std::vector<const IDiscount*> discounts;
    int progressionStep = 0;
    /// The last part of the opening pack's product id.
    std::string itemSuffix;
    std::string price;
    std::int64_t itemAmount = 0;
    std::int64_t firstItemAmount = 0;
};

/// A ladder of five offers of a currency pack just bought for real money: 20, 40, 60 and 80 % off, then free. Buying
/// the step on offer opens the next. It lives in memory for one stay in the menus; the game server keeps its own view.
class ProgressiveDiscount {
public:
    static constexpr std::array<float, 5> discountProgression{0.2F, 0.4F, 0.6F, 0.8F, 1.0F};
    static constexpr int minPriceTier = 5;
    static constexpr float threshold = 0.1F;
    static constexpr const char* currencyPackPattern = "^com.*karvex.(kr.)?(hard|soft|pvp)currencypack[0-9]*$";

    explicit ProgressiveDiscount(ProgressiveDiscountHandler& progressiveDiscountHandler);
    ~ProgressiveDiscount();

    /// Whether a completed real-money purchase of the pack moves the ladder.
    bool CanBuy(const store::StoreItemPackData* storeItem) const;
    /// After such a purchase: a discount pack advances the ladder, any other opens a new one.
    void UpdateState(store::IBuyable& item, const store::IapReward& iapReward);
    void BuyWithCurrentDiscount();
    void CancelDiscountProgress();
    /// Null for the free step and while no ladder is open.
    store::DiscountItemPackData* GetCurrentBuyable();

    static bool IsValidCurrencyPack(const store::StoreItemPackData* item);
    /// The profile's pack that a product sells, for an item that stands for it (a pack store's card); null for none.
    static store::StoreItemPackData* PackOfProduct(const store::IapId* id);
    static bool IsDiscountPack(const store::IBuyable* item);

    ProgressiveDiscountProgression& ProgressionStep() { return _progressionStep; }
    const ProgressiveDiscountProgression& ProgressionStep() const { return _progressionStep; }
    store::StoreItemPackData* CurrentItem() const { return _currentItem.Get(); }
    const store::IapReward& CurrentIapReward() const { return _currentIapReward; }
    std::vector<const IDiscount*> DiscountItems() const;
    const std::vector<DiscountItem>& Rungs() const { return _discountItems; }
    store::IapReward DiscountIapReward() const;
    PresenterInfo MakePresenterInfo() const;

    std::function<void(const store::IapReward&)> BoughtDiscountPack = [](const store::IapReward&) {};
    std::function<void()> BoughtEndPack = [] {};
    std::function<void()> ProgressStateMismatch;

private:
    std::vector<DiscountItem> RungsOf(store::StoreItemPackData& pack) const;
    void OnDiscountBought(const store::IapReward& reward, bool isFree);
    void OnDiscountBuyFailure(const std::string& reason);

    ProgressiveDiscountProgression _progressionStep{static_cast<int>(discountProgression.size())};
    ProgressiveDiscountHandler& _progressiveDiscountHandler;
    std::vector<DiscountItem> _discountItems;
    std::vector<Ref<store::DiscountItemPackData>> _discountedProductTemplates;
    Ref<store::StoreItemPackData> _currentItem;
    store::IapReward _currentIapReward;
    /// Answers that come after this ladder is gone are dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

/// The currency amount of a reward: its gems, else its tokens, else its coins.
std::int64_t CurrencyAmountOf(const store::IapReward& reward);
/// The product id's last "."-separated part.
std::string ProductSuffixOf(const std::string& productId);

}  // namespace karvex::offers
