#pragma once

#include "base/enum.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"

namespace karvex::campaign {

/// Decides when the menus give upgrades or coins to a player who is stuck before the second city.
class HelpsToReachSecondCity : public Component, public core::ISaveable {
public:
    /// The key of the saved section, written by name.
    KARVEX_ENUM(SaveTag, PrizeGiven);

    void Describe(Fields& fields) override;

    bool IsEnabled() const { return true; }
    int CoinsPrizeAmount() const { return _coinsPrizeAmount; }
    bool PrizeGiven() const { return _prizeGiven; }
    void SetPrizeGiven(bool given) { _prizeGiven = given; }
    bool ShouldGivePrizesToReachSecondCity() const;
    /// Otherwise the help is coins.
    bool ShouldGiveFullUpgrades() const;

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    int _coinsPrizeAmount = 0;
    bool _prizeGiven = false;
};

}  // namespace karvex::campaign
