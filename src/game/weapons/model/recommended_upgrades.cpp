#include "game/weapons/model/recommended_upgrades.h"

#include <algorithm>

#include "base/guard.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {
namespace {

struct WeaponCostResponse : metagame::BasePayloadResponse {
    metagame::Cost originalCost;
    metagame::Cost discountedCost;
    float discount = 0;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("originalCost", originalCost);
        fields("discountedCost", discountedCost);
        fields("discount", discount);
    }
};

JsonValue RequestFor(const WeaponData& weapon, metagame::Currency currency) {
    const profile::Profile& user = App::User();
    metagame::ItemPurchase purchase;
    purchase.itemId = weapon.UniqueId();
    purchase.currencyType = currency;
    purchase.playerGold = user.SoftCurrency();
    purchase.playerGems = user.HardCurrency();
    purchase.playerTokens = user.PVPCurrency();
    return JsonValue::Object({{"itemPurchase", ToJson(purchase, {.enumsAsNumbers = true})}});
}

}  // namespace

void RecommendedUpgradesConfig::Describe(Fields& fields) {
    fields("enabled", Enabled);
    fields("minRegion", MinRegion);
    fields("minPrimaryMission", MinPrimaryMission);
}

Ref<WeaponData> RecommendedWeaponPolicy::Choose() {
    std::vector<Ref<WeaponData>> candidates = App::User().AllWeapons();
    std::erase_if(candidates, [tier = PlayersTier()](const Ref<WeaponData>& weapon) {
        return weapon->WeaponCategory() != Category::DeziveRifle || tier < weapon->MinTier() ||
               tier > weapon->MaxTier() || weapon->CurrencyType() != WeaponCurrencyType::HardWeapon;
    });
    if (candidates.empty()) return nullptr;
    return std::ranges::max(candidates, {}, [](const Ref<WeaponData>& weapon) {
        return std::pair(weapon->Owned() || !weapon->IsSubscriberOnly(), weapon->MaxedParams().Damage());
    });
}

bool RecommendedWeaponPolicy::IsNewPopupAllowed() {
    const RecommendedUpgradesConfig& config = RecommendedUpgradesConfig::Get();
    const campaign::RegionData& top = *App::User().Regions().Top();
    if (!config.Enabled || top.Number() < config.MinRegion) return false;
    const Ref<campaign::LevelData> topLevel = top.NormalLevels().Top();
    return top.Number() > config.MinRegion || (topLevel && topLevel->Number() >= config.MinPrimaryMission);
}

bool RecommendedWeaponPolicy::ShouldShowNewPopup() {
    const Ref<WeaponData> recommended = Choose();
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    const Ref<campaign::LevelData> level = App::SelectedLevel();
    if (!recommended || !selected || !level) return false;
    if (recommended->Owned() && !recommended->IsSinglePlayerUpgradesMaxedOut()) return false;
    return selected->WeaponCategory() == Category::DeziveRifle && !selected->BlockedUseByTier() && level->IsPrimary() &&
           level->IsWeaponEnough(selected->MaxedParams());
}

UpgradedWeaponBuyable::UpgradedWeaponBuyable(WeaponData& weapon, int hardCurrencyCost)
    : SimpleBuyable(weapon.UniqueId(), weapon.Name(), weapon.RawTitle()), _weaponData(&weapon) {
    terms.hardCurrencyCost = hardCurrencyCost;
}

void UpgradedWeaponBuyable::BuyApply(int quantity) {
    // A weapon is owned once: buying the upgrades of one already owned (the offer may recommend it once it is
    // maxed) must not count it twice, which the saved profile and the server would then disagree on.
    if (!_weaponData->Owned()) _weaponData->BuyApply(quantity);
    _weaponData->MaximizeSinglePlayerUpgrades();
}

RecommendedUpgradesHandler::RecommendedUpgradesHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "itemHandler") {}

void RecommendedUpgradesHandler::GetWeaponUpgradeCost(
    const WeaponData& weapon, std::function<void(std::optional<RecommendedUpgradeCost>)> callback) {
    SendRequest<WeaponCostResponse>("retrieveFullUpgradedWeaponCost", RequestFor(weapon, metagame::Currency::Gold),
                                    [callback = std::move(callback)](bool success, const WeaponCostResponse& answer) {
                                        const RecommendedUpgradeCost cost{answer.originalCost.gems,
                                                                          answer.discountedCost.gems, answer.discount};
                                        callback(success ? std::optional(cost) : std::nullopt);
                                    });
}

void RecommendedUpgradesHandler::BuyWeapon(const WeaponData& weapon,
                                           std::function<void(bool success, std::optional<metagame::Cost>)> callback) {
    SendQuery("purchaseFullUpgradedWeapon", RequestFor(weapon, metagame::Currency::Gem), "cost", std::move(callback));
}

bool RecommendedUpgradesController::IsWeaponPremiumOnly() const {
    return _chosenWeapon->IsSubscriberOnly();
}

bool RecommendedUpgradesController::HasEquippedRecommendedWeapon() const {
    return App::User().SelectedWeapon() == _chosenWeapon;
}

bool RecommendedUpgradesController::HasEnoughGemsToPurchase(int playerAmount) const {
    return _weaponCost && playerAmount >= _weaponCost->weaponDiscountedCost;
}

void RecommendedUpgradesController::GetUpgradedWeaponCost(std::function<void()> onAnswer) {
    auto takeCost = Guard(this, [this, onAnswer = std::move(onAnswer)](std::optional<RecommendedUpgradeCost> cost) {
        _weaponCost = cost;
        onAnswer();
    });
    if (App::MetagameStatus().IsConnected()) {
        RecommendedUpgradesHandler(App::MetagameCommunication()).GetWeaponUpgradeCost(*_chosenWeapon, takeCost);
    } else {
        takeCost(std::nullopt);
    }
}

store::IBuyable& RecommendedUpgradesController::GetWeaponBuyable() {
    _buyable = std::make_unique<UpgradedWeaponBuyable>(*_chosenWeapon, Cost().weaponDiscountedCost);
    return *_buyable;
}

void RecommendedUpgradesController::BuyUpgradedWeapon() {
    if (std::exchange(_isBuying, true)) return;
    RecommendedUpgradesHandler(App::MetagameCommunication())
        .BuyWeapon(*_chosenWeapon, [self = shared_from_this()](bool success, std::optional<metagame::Cost> cost) {
            self->BuyWeaponCallback(success, cost);
        });
}

void RecommendedUpgradesController::BuyWeaponCallback(bool success, const std::optional<metagame::Cost>& serverCost) {
    _isBuying = false;
    if (!success) {
        MetagameError();
        return;
    }
    UpgradedWeaponBuyable paid(*_chosenWeapon, serverCost ? serverCost->gems : Cost().weaponDiscountedCost);
    App::Store().SimpleBuy(paid, [this](store::BuyResult result) { WeaponBought(result); }, store::Currency::Hard);
}

}  // namespace karvex::weapons
