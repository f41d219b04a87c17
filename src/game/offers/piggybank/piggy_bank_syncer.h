#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/metagame/core/handler.h"

namespace karvex::offers {

class NewPiggyBankInteractor;

/// The game server's handler of the piggy bank, which it tells of the bank before one is bought.
class PiggyBankHandler {
public:
    explicit PiggyBankHandler(metagame::IMetagameCommunication& communication);

    void SyncPiggyBank(metagame::SuccessCallback callback, int timesBroken, float fillAmount,
                       const std::string& testGroup) const;

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{metagame::ServerNames::Metagame, "piggyBankHandler"};
};

/// Has the game server know the bank as it stands, before its purchase; asks only when something changed.
class PiggyBankSyncer {
public:
    PiggyBankSyncer(metagame::IMetagameCommunication& communication, NewPiggyBankInteractor& interactor,
                    metagame::IMetagameStatus& status);

    bool IsSynced() const;
    /// Answers at once when synced; otherwise once the game server has answered, at its next connection if need be.
    void Sync(std::function<void(bool)> callback);

private:
    struct SyncValues {
        int timesBroken = 0;
        float fillRatio = 0;
        std::string testGroup;
    };

    PiggyBankHandler _handler;
    NewPiggyBankInteractor& _piggyInteractor;
    metagame::IMetagameStatus& _status;
    std::shared_ptr<std::optional<SyncValues>> _syncedValues = std::make_shared<std::optional<SyncValues>>();
};

}  // namespace karvex::offers
