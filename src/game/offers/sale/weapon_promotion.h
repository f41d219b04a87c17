#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/time_span.h"

namespace karvex {
class Fields;
}
namespace karvex::weapons {
class WeaponData;
}

// A weapon-sale promotion stands at namespace scope so that the analytics facade, which remembers the one the arsenal
// shows, can name it without taking in the whole sale.

namespace karvex::offers {

/// One weapon of a promotion.
struct PromotionItem {
private:
    mutable Ref<weapons::WeaponData> _weaponData;

public:
    std::string WeaponId;
    std::int32_t Discount = 0;

    /// Found in the inventory on first use, and kept while it is a weapon.
    Ref<weapons::WeaponData> Weapon() const;
    void Describe(Fields& fields);
};

/// Some weapons that are offered together, until a date.
struct Promotion {
    std::string PromotionId;
    std::string PromotionTitle;
    std::string PromotionDescription;
    std::string ExpiresAt;
    std::vector<PromotionItem> Items;

    bool HasExpireDate() const { return !ExpiresAt.empty(); }
    DateTime ExpiresAtTime() const;
    TimeSpan TimeLeft() const;
    bool IsExpired() const;
    std::int32_t MaxDiscount() const;
    bool HasAvailableWeapons() const;
    std::vector<Ref<weapons::WeaponData>> Weapons() const;
    void Describe(Fields& fields);
};

}  // namespace karvex::offers
