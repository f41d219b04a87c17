#pragma once

#include <cstdint>

namespace karvex {
class Fields;
}

namespace karvex::economy {

/// The amounts that one reward grants.
// A plain record: its fields stand for the properties (the soft currency is also the raw one), designated initializers
// for the constructors but the one with PvP currency, which is `PvpReward`, and the operators for Add and Multiply; an
// integral factor is converted to double as it is passed. Data assets name the amounts without the field prefix, as
// the fields here are spelled.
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

    /// The sum's rank is its PvP currency, whatever the two ranks were.
    RewardInfo operator+(const RewardInfo& other) const;
    /// Soft currency keeps six digits; energy and experience round down, the rest to the nearest.
    RewardInfo operator*(double factor) const;
    bool operator==(const RewardInfo&) const = default;
};

}  // namespace karvex::economy
