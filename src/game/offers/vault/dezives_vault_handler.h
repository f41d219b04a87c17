#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/core/payloads.h"
#include "game/metagame/records/rewards.h"

namespace karvex::offers {

struct BreakVaultRequest {
    int currentTier = 0;
    float fillAmount = 0;  // the fill ratio
    std::string testGroup;
    bool plus7Dezive = false;

    void Describe(Fields& fields);
};

struct BreakVaultResponse : metagame::BasePayloadResponse {
    std::vector<std::string> weaponIds;
    metagame::CurrencyReward currencyReward;  // zero when the answer has none, which grants as little as none

    void Describe(Fields& fields);
};

/// The game server's handler of the vault, which decides what an opening gives.
class DezivesVaultHandler : private metagame::Handler {
public:
    static constexpr std::string_view HandlerName = "dezivesVaultHandler";

    /// Given the weapons and currencies that the opening gives: an empty list when the answer has none.
    using BreakVaultCallback = std::function<void(bool success, const std::vector<std::string>& weaponIds,
                                                  const metagame::CurrencyReward& reward)>;

    explicit DezivesVaultHandler(metagame::IMetagameCommunication& communication);

    /// `timesBroken` is sent as the vault's "currentTier".
    void BreakVault(BreakVaultCallback callback, int timesBroken, float fillAmount, const std::string& testGroup,
                    bool plus7Dezive) const;
};

}  // namespace karvex::offers
