#pragma once

#include <vector>

#include "base/ref.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::gear {

class GearData;

/// Whether the gear store points the player at one item; off while the game server's configuration lacks it. The
/// section, the member "recommendedGears" of the game server's configuration, reads straight into this record, so it
/// has no wire form of its own, and its key is that member's name; `Get()` always has a record to give.
struct RecommendedGearsConfig : remoteconfig::BackendConfig<RecommendedGearsConfig, "RecommendedGearsConfig"> {
    bool Enabled = false;

    void Describe(Fields& fields);
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<RecommendedGearsConfig>(otherRemoteConfig);
        return !other || Enabled != other->Enabled;
    }
};

class IRecommendedGearsProvider {
public:
    virtual ~IRecommendedGearsProvider() = default;

    /// Empty when nothing is worth buying or upgrading.
    virtual Ref<GearData> GetRecommendedGearData() = 0;
};

/// Picks the item to buy next, else the owned item to upgrade next: the highest tier, then the lowest PvP price.
class RecommendedGearsProvider final : public IRecommendedGearsProvider {
public:
    explicit RecommendedGearsProvider(std::vector<Ref<GearData>> listAllGearData)
        : _listAllGearData(std::move(listAllGearData)) {}

    Ref<GearData> GetRecommendedGearData() override;
    static bool IsRecommendedGearsEnabled();

private:
    std::vector<Ref<GearData>> _listAllGearData;
    std::vector<Ref<GearData>> _buyableUnlockedGears;
    std::vector<Ref<GearData>> _buyableOwnedGears;
};

}  // namespace karvex::gear
