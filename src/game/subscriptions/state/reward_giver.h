#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/tracked.h"

namespace karvex::gear {
class IGearManager;
class StoreGearPackData;
}  // namespace karvex::gear
namespace karvex::mods {
class IModManager;
class StoreModPackData;
}  // namespace karvex::mods
namespace karvex::metagame {
class IItemHandler;
struct CurrencyReward;
struct SubscriptionReward;
}  // namespace karvex::metagame
namespace karvex::store {
class IProfileRewardApplier;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::subscriptions {

/// Asks the game server for the multiplayer subscriber's daily reward, grants it, and names the pack that shows it.
/// The handler and the two managers must outlive the giver, as the application's components do its interactor's.
class MultiplayerSubscriptionRewardGiver : public Tracked {
public:
    using AvailableCallback = std::function<void(bool hasReward, const Ref<store::StoreItemPackData>& pack)>;
    using ConsumedCallback =
        std::function<void(const Ref<store::StoreItemPackData>& pack, const std::optional<metagame::CurrencyReward>&)>;

    /// The packs are kept as the mod and gear packs they are; a pack of another kind is reported and left out.
    MultiplayerSubscriptionRewardGiver(metagame::IItemHandler& handler, gear::IGearManager& gearManager,
                                       mods::IModManager& modManager, Ref<store::StoreItemPackData> modPack,
                                       Ref<store::StoreItemPackData> largeModPack,
                                       Ref<store::StoreItemPackData> gearPack,
                                       std::unique_ptr<store::IProfileRewardApplier> profileRewardApplier);
    ~MultiplayerSubscriptionRewardGiver() override;

    void HasReward(AvailableCallback callback);
    void ConsumeReward(ConsumedCallback callback);

    Ref<store::StoreItemPackData> UpdateCurrentStoreItemPack(const metagame::SubscriptionReward& reward) const;
    static bool IsGearReward(const metagame::SubscriptionReward& reward);
    static bool IsLargeModPack(const metagame::SubscriptionReward& reward);
    static bool IsSmallModPack(const metagame::SubscriptionReward& reward);

private:
    /// The pack of a server's reward type: "mod", "gear" or "largeMod"; none for another.
    Ref<store::StoreItemPackData> PackOfType(const std::string& rewardType) const;
    void Grant(const metagame::SubscriptionReward& reward);

    Ref<mods::StoreModPackData> _modPack;
    Ref<mods::StoreModPackData> _largeModPack;
    Ref<gear::StoreGearPackData> _gearPack;
    metagame::IItemHandler* _itemHandler;
    gear::IGearManager* _gearManager;
    mods::IModManager* _modManager;
    /// The server's reward type to the pack that shows it.
    std::map<std::string, Ref<store::StoreItemPackData>, std::less<>> _rewardTypeMap;
    std::unique_ptr<store::IProfileRewardApplier> _profileRewardApplier;
};

}  // namespace karvex::subscriptions
