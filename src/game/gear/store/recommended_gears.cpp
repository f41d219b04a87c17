/*
 * Picks one gear item to point the player at, from the list given at construction. One pass sorts
 * candidates into items to buy and owned items to upgrade. The first of these lists that is not
 * empty is ordered by tier and price and gives its front item, so an upgrade is offered only when
 * there is nothing to buy.
 */
#include "game/gear/store/recommended_gears.h"

#include <algorithm>
#include <optional>

#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/profile/profile.h"

namespace karvex::gear {

namespace {

/// No price sorts before any price.
bool CheaperOrEqual(std::optional<int> first, std::optional<int> second) {
    if (!first) return true;
    if (!second) return false;
    return *first <= *second;
}

template <class Price>
void SortByTierThenPrice(std::vector<Ref<GearData>>& list, Price price) {
    std::ranges::stable_sort(list, [&](const Ref<GearData>& a, const Ref<GearData>& b) {
        if (a->Tier() != b->Tier()) return a->Tier() > b->Tier();
        // Equal prices must compare false both ways, as stable_sort needs a strict order; ties
        // keep the order of the given list. Within one tier, prices 300, none, 200 come out as
        // none, 200, 300.
        return CheaperOrEqual(price(*a), price(*b)) && price(*a) != price(*b);
    });
}

}  // namespace

void RecommendedGearsConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
}

RecommendedGearsConfig RecommendedGearsConfigPayload::Convert() const {
    return RecommendedGearsConfig(enabled);
}

bool RecommendedGearsProvider::IsRecommendedGearsEnabled() {
    return RecommendedGearsConfig::Get().Enabled;
}

Ref<GearData> RecommendedGearsProvider::GetRecommendedGearData() {
    if (!IsRecommendedGearsEnabled()) return {};
    _buyableUnlockedGears.clear();
    _buyableOwnedGears.clear();
    const pvp::Patent patent = App::User().Patent();
    for (const Ref<GearData>& gear : _listAllGearData) {
        if (gear->IsSpecial()) continue;
        if (gear->CanBuyApply(1) && patent >= gear->PatentRequired()) {
            // Only a strictly higher tier in the same slot rules an item out: owning tier 3 drops
            // a tier 2 item but not another of tier 3.
            const bool ownsBetter = std::ranges::any_of(_listAllGearData, [&](const Ref<GearData>& other) {
                return other->IsOwned() && other->Slot() == gear->Slot() && other->Tier() > gear->Tier();
            });
            if (!ownsBetter) _buyableUnlockedGears.push_back(gear);
            // An item dropped for a better owned one skips the upgrade check too.
            continue;
        }
        if (gear->IsOwned() && gear->Upgrade().CanBuyApply(1)) _buyableOwnedGears.push_back(gear);
    }
    if (!_buyableUnlockedGears.empty()) {
        SortByTierThenPrice(_buyableUnlockedGears, [](const GearData& gear) { return gear.PVPCurrencyCost(); });
        return _buyableUnlockedGears.front();
    }
    if (!_buyableOwnedGears.empty()) {
        SortByTierThenPrice(_buyableOwnedGears, [](const GearData& gear) { return gear.Upgrade().PVPCurrencyCost(); });
        return _buyableOwnedGears.front();
    }
    return {};
}

}  // namespace karvex::gear
