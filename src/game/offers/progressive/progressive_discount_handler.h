#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "base/tracked.h"
#include "game/metagame/core/handler.h"

namespace karvex::store {
struct IapReward;
}

namespace karvex::offers {

/// The game server's view of the progressive discount: which pack opened the ladder, and the step on offer.
class ProgressiveDiscountHandler : public Tracked {
public:
    /// The code with which the server says that its view differs from the one it was sent.
    static constexpr const char* codePostPurchaseDiscountMismatch = "KVX-PPD-001";

    using ValidateCallback = std::function<void(bool success, const std::string& originalProductID, int level)>;
    /// The reward is empty unless it succeeded.
    using RewardCallback = std::function<void(bool success, const std::optional<store::IapReward>& reward)>;

    explicit ProgressiveDiscountHandler(metagame::IMetagameCommunication& communication);

    /// A mismatch is a success here, with the server's view; every answer but a success also ends the connection.
    void ValidateDiscountProgress(const std::string& originalProductID, int level, ValidateCallback callback = {});
    /// Claims the free step.
    void BuyDiscountReward(RewardCallback callback);
    void CancelDiscountProgress(std::function<void(bool success)> callback = {});

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, "postPurchaseDiscountHandler"};
};

}  // namespace karvex::offers
