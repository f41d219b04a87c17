#pragma once

#include <cstdint>

namespace karvex {
class Fields;
}

namespace karvex::economy {

/// The amounts that one reward grants.
// C++ has no properties: the public fields are what the getters and setters would read and write, with nothing in
// between, and the soft currency's raw value (`RawSoftCurrency`) is the same field. Keeping it an aggregate lets
// designated initializers stand for the constructors (all zero, or soft, hard, energy and experience), except the one
// that also takes PvP currency and sets the rank from it, which is `PvpReward`; the copy is the implicit one. `+` and
// `*` are Add and Multiply; an integral factor converts to double as it is passed. The data assets, and the records
// that embed it, name the amounts as the fields are spelled: the fields of our plain records carry no underscore. It
// lives outside `RewardsData`, which names it `Info`, so that those records need not include the asset.
struct RewardInfo {
    std::int64_t softCurrency = 0;
    int hardCurrency = 0;
    int pvpCurrency = 0;
    int energy = 0;
    int xp = 0;
    int rank = 0;

    void Describe(Fields& fields);

    /// A reward with PvP currency brings as many rank points as PvP currency.
    static RewardInfo PvpReward(std::int64_t softCurrency, int hardCurrency, int pvpCurrency, int energy, int xp) {
        return {softCurrency, hardCurrency, pvpCurrency, energy, xp, pvpCurrency};
    }

    /// The sum's rank is its PvP currency, whatever the two ranks were. There is no overflow check: an overflowing sum
    /// wraps as two's complement, where a plain signed addition would be undefined.
    RewardInfo operator+(const RewardInfo& other) const;
    /// Soft currency keeps six digits; energy and experience round down, the rest to the nearest.
    RewardInfo operator*(double factor) const;
    bool operator==(const RewardInfo&) const = default;
};

}  // namespace karvex::economy
