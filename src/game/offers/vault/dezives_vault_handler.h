#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/metagame/core/handler.h"
#include "game/metagame/core/payloads.h"

namespace karvex::offers {

/// The currencies that an opening of the vault gives.
struct VaultCurrencyReward {
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;

    void Describe(Fields& fields);
};

struct BreakVaultRequest {
    int currentTier = 0;
    float fillAmount = 0;
    std::string testGroup;
    bool plus7Dezive = false;

    void Describe(Fields& fields);
};

struct BreakVaultResponse : metagame::BasePayloadResponse {
    std::vector<std::string> weaponIds;
    VaultCurrencyReward currencyReward;

    void Describe(Fields& fields);
};

/// The game server's handler of the vault, which decides what an opening gives.
class DezivesVaultHandler : private metagame::Handler {
public:
    static constexpr std::string_view HandlerName = "dezivesVaultHandler";

    explicit DezivesVaultHandler(metagame::IMetagameCommunication& communication);

    void BreakVault(const BreakVaultRequest& request,
                    std::function<void(bool success, const BreakVaultResponse& answer)> callback) const;
};

}  // namespace karvex::offers
