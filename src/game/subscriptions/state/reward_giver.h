#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/tracked.h"

namespace karvex::metagame {
class IItemHandler;
struct CurrencyReward;
struct SubscriptionReward;
}  // namespace karvex::metagame
namespace karvex::store {
class StoreItemPackData;
}

namespace karvex::subscriptions {

/// Asks the game server for the multiplayer subscriber's daily reward, grants it, and names the pack that shows it. The
/// gear and mod managers and the reward applier are the application's, asked for at each grant rather than kept, so
/// that a giver never holds those of an application that has been made again.
class MultiplayerSubscriptionRewardGiver : public Tracked {
public:
    using AvailableCallback = std::function<void(bool hasReward, const Ref<store::StoreItemPackData>& pack)>;
    using ConsumedCallback =
        std::function<void(const Ref<store::StoreItemPackData>& pack, const std::optional<metagame::CurrencyReward>&)>;

    MultiplayerSubscriptionRewardGiver(metagame::IItemHandler& handler, Ref<store::StoreItemPackData> modPack,
                                       Ref<store::StoreItemPackData> largeModPack,
                                       Ref<store::StoreItemPackData> gearPack);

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

    metagame::IItemHandler* _handler;
    Ref<store::StoreItemPackData> _modPack;
    Ref<store::StoreItemPackData> _largeModPack;
    Ref<store::StoreItemPackData> _gearPack;
    /// The server's reward type to the pack that shows it.
    std::map<std::string, Ref<store::StoreItemPackData>, std::less<>> _rewardTypeMap;
};

}  // namespace karvex::subscriptions
