/*
 * Reports the bank's progress to the server, and only when it differs from what was last
 * confirmed. `Sync` compares the interactor's figures with the stored ones, waits for a connection
 * if they differ, and sends them through the handler. A successful answer updates the stored
 * values, which is what lets the next `Sync` end early.
 */
#include "game/offers/piggybank/piggy_bank_syncer.h"

#include "base/fields.h"
#include "base/guard.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"

namespace karvex::offers {
namespace {

struct SyncPiggyBankRequest {
    int timesBroken = 0;
    float fillAmount = 0;  // the fill ratio
    std::string testGroup;

    void Describe(Fields& fields) {
        fields("timesBroken", timesBroken);
        fields("fillAmount", fillAmount);
        fields("testGroup", testGroup);
    }
};

struct SyncPiggyBankResponse : metagame::BasePayloadResponse {};

}  // namespace

PiggyBankHandler::PiggyBankHandler(metagame::IMetagameCommunication& communication) : _socketHandler(&communication) {}

void PiggyBankHandler::SyncPiggyBank(metagame::SuccessCallback callback, int timesBroken, float fillAmount,
                                     const std::string& testGroup) const {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction("syncPiggyBank"),
        net::JsonObjectInterfaceAdapter::FromClass(SyncPiggyBankRequest{timesBroken, fillAmount, testGroup}),
        metagame::TypedAnswer<SyncPiggyBankResponse>([callback = std::move(callback)](bool success, const auto&) {
            // The answer's payload is not read; only success or failure is passed on, and an empty
            // callback is allowed.
            if (callback) callback(success);
        }));
}

PiggyBankSyncer::PiggyBankSyncer(metagame::IMetagameCommunication& communication, NewPiggyBankInteractor& interactor,
                                 metagame::IMetagameStatus& status)
    : _handler(communication), _piggyInteractor(interactor), _status(status) {}

bool PiggyBankSyncer::IsSynced() const {
    const auto& synced = *_syncedValues;
    // The ratio is compared exactly, so even a step from 0.5 to 0.51 calls for a new request. With
    // nothing stored yet the bank counts as not synced.
    return synced && synced->timesBroken == _piggyInteractor.TimesBroken &&
           synced->fillRatio == _piggyInteractor.FillRatio();
}

void PiggyBankSyncer::Sync(std::function<void(bool)> callback) {
    if (IsSynced()) {
        // Here the callback runs before `Sync` returns; on the other path it runs when the answer
        // comes.
        if (callback) callback(true);
        return;
    }
    // The syncer goes with its interactor: a connection or an answer that comes after both are gone runs nothing.
    _status.ExecuteOnConnect(Guard(&_piggyInteractor, [this, callback = std::move(callback)] {
        _handler.SyncPiggyBank(
            Guard(&_piggyInteractor,
                  [this, callback](bool success) {
                      // A failure leaves the stored values as they were, so a later `Sync` still
                      // sees the difference and sends again.
                      if (success) {
                          *_syncedValues = SyncValues{_piggyInteractor.TimesBroken, _piggyInteractor.FillRatio(),
                                                      _piggyInteractor.TestGroup()};
                      }
                      if (callback) callback(success);
                  }),
            _piggyInteractor.TimesBroken, _piggyInteractor.FillRatio(), _piggyInteractor.TestGroup());
    }));
}

}  // namespace karvex::offers
