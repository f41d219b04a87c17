#pragma once

#include <functional>
#include <optional>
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
    std::optional<metagame::CurrencyReward> currencyReward;

    void Describe(Fields& fields);
};

/// The game server's handler of the vault, which decides what an opening gives.
class DezivesVaultHandler {
public:
    static constexpr std::string_view HandlerName = "dezivesVaultHandler";

    /// Given the weapons and currencies that the opening gives: an empty list when the answer has none, and the
    /// currencies as the answer has them, none included.
    using BreakVaultCallback = std::function<void(bool success, const std::vector<std::string>& weaponIds,
                                                  const std::optional<metagame::CurrencyReward>& reward)>;

    explicit DezivesVaultHandler(metagame::IMetagameCommunication& communication);

    /// `timesBroken` is sent as the vault's "currentTier".
    void BreakVault(BreakVaultCallback callback, int timesBroken, float fillAmount, const std::string& testGroup,
                    bool plus7Dezive) const;

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, HandlerName};
};

}  // namespace karvex::offers
