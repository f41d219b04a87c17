#pragma once

#include <functional>

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex::store {
class BuyItemHardCurrency;
}

namespace karvex::mods {
class StoreModPackData;
}

namespace karvex::challenges {

/// Sells a mod box for hard currency: the game server opens the box first, and only a box that opened is paid for.
/// Also hands out the free box of the mods' introduction.
class ModPackBuyer final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Buys the box on sale, logging the attempt and its outcome with the box's hard-currency cost.
    void BuyPack();
    /// Opens the box on sale on the game server and answers whether it opened.
    void BuyAsync(std::function<void(bool)> callback);
    /// Every mod of the introduction's box at level 1, without payment.
    void GetTutorialPack();

    const Ref<mods::StoreModPackData>& PackData() const { return _packData; }
    /// The box that the hosting screen shows, so that what is bought is what the player sees.
    void SetPackData(const Ref<mods::StoreModPackData>& pack) { _packData = pack; }

private:
    Ref<store::BuyItemHardCurrency> _buyPanel;
    Ref<mods::StoreModPackData> _packData;
    Ref<mods::StoreModPackData> _tutorialPackData;
};

}  // namespace karvex::challenges
