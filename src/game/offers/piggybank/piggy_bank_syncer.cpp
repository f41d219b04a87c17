#include "game/offers/piggybank/piggy_bank_syncer.h"

#include "base/guard.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"

namespace karvex::offers {

PiggyBankHandler::PiggyBankHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "piggyBankHandler") {}

void PiggyBankHandler::SyncPiggyBank(int timesBroken, float fillAmount, const std::string& testGroup,
                                     metagame::SuccessCallback callback) const {
    SendCommand("syncPiggyBank",
                JsonValue::Object({{"timesBroken", timesBroken}, {"fillAmount", fillAmount}, {"testGroup", testGroup}}),
                std::move(callback));
}

PiggyBankSyncer::PiggyBankSyncer(metagame::IMetagameCommunication& communication, NewPiggyBankInteractor& interactor,
                                 metagame::IMetagameStatus& status)
    : _handler(communication), _interactor(interactor), _status(status) {}

bool PiggyBankSyncer::IsSynced() const {
    const auto& synced = *_syncedValues;
    return synced && synced->timesBroken == _interactor.TimesBroken && synced->fillRatio == _interactor.FillRatio();
}

void PiggyBankSyncer::Sync(std::function<void(bool)> callback) {
    if (IsSynced()) {
        if (callback) callback(true);
        return;
    }
    _status.ExecuteOnConnect(Guard(&_interactor, [this, callback = std::move(callback)] {
        _handler.SyncPiggyBank(_interactor.TimesBroken, _interactor.FillRatio(), _interactor.TestGroup(),
                               Guard(&_interactor, [this, callback](bool success) {
                                   if (success) {
                                       *_syncedValues = SyncValues{_interactor.TimesBroken, _interactor.FillRatio(),
                                                                   _interactor.TestGroup()};
                                   }
                                   if (callback) callback(success);
                               }));
    }));
}

}  // namespace karvex::offers
