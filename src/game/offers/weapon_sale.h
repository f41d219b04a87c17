#pragma once

#include <string>
#include <vector>

#include "base/ref.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::offers {

/// The running sale of weapons.
// TODO(offers): its cards, their schedule and their discounts.
class WeaponSale {
public:
    /// Some weapons that are offered together.
    struct Promotion {
        std::string id;
        std::vector<Ref<weapons::WeaponData>> weapons;
    };

    static Ref<weapons::WeaponData> GetBestDiscountWeapon() { return nullptr; }
    static weapons::Category GetBestSaleCategory() { return weapons::Category::None; }
    static float GetBestDiscount() { return 0; }
};

}  // namespace karvex::offers
