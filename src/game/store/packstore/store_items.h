#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "base/ref.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/model/mod_item.h"

namespace karvex::gear {
class GearData;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::metagame {
struct ItemAmount;
struct Reward;
}  // namespace karvex::metagame

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::store {

/// What a pack grants besides its premade pack. The lists are never missing, only empty: each is a new list of the
/// record's own, filled through `SetListData` as the record is made, ids mapped to items and unknown ones left out.
class StoreItems {
public:
    StoreItems() = default;
    /// Ids that name no item are dropped, and so are bullets that name none; the mods are taken as they are.
    StoreItems(std::int64_t gold, int diamonds, int tokens, const std::vector<std::string>& weaponIds,
               const std::vector<std::string>& gearIds, std::vector<mods::ModItemPtr> modItems,
               const std::vector<std::string>& temporaryBoostIds, OrderedMap<std::string, int> genericCurrencies,
               const std::vector<metagame::ItemAmount>& specialBulletsDataList);
    StoreItems(std::int64_t gold, int diamonds, int tokens, std::vector<Ref<weapons::WeaponData>> weapons,
               std::vector<Ref<gear::GearData>> gears, std::vector<mods::ModItemPtr> mods,
               std::vector<Ref<gear::TemporaryBoostData>> temporaryBoosts,
               OrderedMap<std::string, int> genericCurrencies,
               std::vector<mods::SpecialBulletStoreData> specialBullets);

    std::int64_t Gold = 0;
    int Diamonds = 0;
    int Tokens = 0;

    const std::vector<Ref<weapons::WeaponData>>& Weapons() const { return _weapons; }
    const std::vector<Ref<gear::GearData>>& Gears() const { return _gears; }
    const std::vector<mods::ModItemPtr>& Mods() const { return _mods; }
    const std::vector<Ref<gear::TemporaryBoostData>>& TemporaryBoosts() const { return _temporaryBoosts; }
    const std::vector<mods::SpecialBulletStoreData>& SpecialBullets() const { return _specialBullets; }
    /// Its own copy of the map it was made with, not a view of the maker's. The makers' maps are members of records
    /// held by value, such as the server's answer that a daily deal is read from, which go when the answer has been
    /// read: a view of one would outlive it and read freed memory. No maker changes its map after handing it over.
    const OrderedMap<std::string, int>& GenericCurrencies() const { return _genericCurrencies; }

private:
    /// `reference` becomes a new list holding the elements of `list` in order, empty ones included; no list leaves it
    /// empty.
    template <class T>
    static void SetListData(const std::vector<T>* list, std::vector<T>& reference) {
        reference = std::vector<T>();
        if (list) reference.insert(reference.end(), list->begin(), list->end());
    }

    /// Each element of `list` through `selector`, those it answers none for dropped, the rest in order.
    template <class T, class U, class Selector>
    static void SetListData(const std::vector<T>* list, Selector selector, std::vector<U>& reference) {
        if (!list) return SetListData<U>(nullptr, reference);
        std::vector<U> selected;
        for (const T& element : *list) {
            if (std::optional<U> picked = selector(element)) selected.push_back(std::move(*picked));
        }
        SetListData<U>(&selected, reference);
    }

    std::vector<Ref<weapons::WeaponData>> _weapons;
    std::vector<Ref<gear::GearData>> _gears;
    std::vector<mods::ModItemPtr> _mods;
    std::vector<Ref<gear::TemporaryBoostData>> _temporaryBoosts;
    std::vector<mods::SpecialBulletStoreData> _specialBullets;
    OrderedMap<std::string, int> _genericCurrencies;
};

}  // namespace karvex::store
