#pragma once

#include <vector>

#include "base/ref.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::gear {

class GearData;

struct RecommendedGearsConfig;

/// The member "recommendedGears" of the game server's configuration as the server writes it: {"enabled": true}.
struct RecommendedGearsConfigPayload : remoteconfig::BaseRemoteConfigPayload<RecommendedGearsConfig> {
    bool enabled = false;

    RecommendedGearsConfig Convert() const override;
    void Describe(Fields& fields);
};

/// Whether the gear store points the player at one item; off while the game server's configuration lacks it. Its
/// record is published under "RecommendedGearsConfig"; `Get()` then always has a record to give, the default one (off)
/// before the server has sent any.
struct RecommendedGearsConfig : remoteconfig::BackendConfig<RecommendedGearsConfig, "RecommendedGearsConfig"> {
    using Payload = RecommendedGearsConfigPayload;

    RecommendedGearsConfig() = default;
    explicit RecommendedGearsConfig(bool enabled) : Enabled(enabled) {}

    bool Enabled = false;

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override {
        // One of another kind, or none, is told apart rather than read as this one.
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
