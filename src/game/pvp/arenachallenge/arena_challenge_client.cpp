/*
 * Carries the arena challenge's actions to the server and keeps the local picture of the challenge
 * in step with them. The client sends an action through its handler; once the server accepts, the
 * syncer either changes the progress it already holds or fetches everything anew, and the client
 * then raises its events with the shared data holder. A handler must be set before syncs and
 * actions can work, and a full sync must have succeeded before a start or a continue can be
 * applied locally. Server gold is scaled on its way in, so the holder carries scaled amounts.
 */
#include "game/pvp/arenachallenge/arena_challenge_client.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "game/app/app.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/profile/custom_prefs.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

using metagame::ArenaChallengeCollectedPrizesData;
using metagame::ArenaChallengeConfigData;
using metagame::ArenaChallengeProgressData;
using metagame::ArenaChallengeRewardConfigData;
using metagame::ArenaChallengeRoundData;

namespace {

// Past the end of the list the last price holds: with costs of 10, 20 and 30, index 5 still costs
// 30.
int PriceOf(const ArenaChallengeConfigData& config, int index) {
    // The server's configuration may list no continue costs: a continue then costs nothing.
    if (config.continueCosts.empty()) return 0;
    return config.continueCosts[std::clamp(index, 0, static_cast<int>(config.continueCosts.size()) - 1)];
}

/// Server gold is in base units; the product is taken in single precision, as the prices are.
std::int64_t ScaleGold(std::int64_t gold) {
    const float multiplier = App::IapSoftCurrencyMultiplier().GetMultiplier();
    // The cast drops the fraction: 101 gold at a multiplier of 1.5 becomes 151. Single precision
    // also rounds large amounts, as a float holds whole numbers exactly just up to 16,777,216.
    return static_cast<std::int64_t>(multiplier * static_cast<float>(gold));
}

}  // namespace

int ArenaChallengeDataHolder::ContinueCost() const {
    // The number of continues already used is the index of the next price, so the first continue
    // takes the first entry.
    return PriceOf(Config, Progress.continueCount);
}

// Adds up twice the price of each continue used: with costs of 10 and 20, two continues give 60. A
// single completed challenge brings it to 0.
int ArenaChallengeDataHolder::DiamondsBack() const {
    if (Progress.completedChallengeCount > 0) return 0;
    int total = 0;
    for (int i = 0; i < Progress.continueCount; ++i) total += 2 * PriceOf(Config, i);
    return total;
}

int ArenaChallengeSyncer::LastInstantRewardedRoundIndex() {
    // -1 stands for no round rewarded yet; starting a challenge writes it back.
    return profile::CustomPrefs::GetInt(LastInstantRewardedRoundIndexKey, -1);
}

void ArenaChallengeSyncer::SetLastInstantRewardedRoundIndex(int index) {
    profile::CustomPrefs::SetInt(LastInstantRewardedRoundIndexKey, index);
}

// Fetches the metadata first and the progress second, and builds a new holder just when both
// succeed. After a failure the previous holder stays, so later actions can still be applied to it.
// A call made while a sync runs is dropped without an answer, which is why the collection of
// prizes queues its callback itself.
void ArenaChallengeSyncer::Sync(ArenaChallengeSyncCallback callback) {
    if (_isSyncing) return;
    _isSyncing = true;
    _handler.GetMetadata(Guard(this, [this, callback](bool success, const std::vector<ArenaChallengeRoundData>& rounds,
                                                      const ArenaChallengeConfigData& config,
                                                      const ArenaChallengeRewardConfigData&) {
        _rounds = rounds;
        _config = config;
        if (success) {
            for (ArenaChallengeRoundData& round : _rounds) {
                round.firstTierPrize.gold = ScaleGold(round.firstTierPrize.gold);
                round.secondTierPrize.gold = ScaleGold(round.secondTierPrize.gold);
                round.thirdTierPrize.gold = ScaleGold(round.thirdTierPrize.gold);
            }
        } else {
            Answer(callback, false);
            return;
        }
        _handler.GetProgress(Guard(this, [this, callback](bool progressed, const ArenaChallengeProgressData& progress) {
            _progress = progress;
            // From here the syncer's own progress is no longer the one the holder was built from;
            // the flag stays down if this answer is a failure, and local changes then go to the
            // holder alone.
            _progressInHolder = false;
            if (!progressed) {
                Answer(callback, false);
                return;
            }
            _progress.accumulatedCurrency.gold = ScaleGold(_progress.accumulatedCurrency.gold);
            _dataHolder = std::make_shared<ArenaChallengeDataHolder>(_rounds, _config, _progress);
            _progressInHolder = true;
            Answer(callback, true);
        }));
    }));
}

void ArenaChallengeSyncer::Answer(const ArenaChallengeSyncCallback& callback, bool success) {
    // The flag falls before the callbacks run, so that one of them may start the next sync. The
    // waiters are moved out first for the same reason: a callback that queues another must not
    // change the list being walked.
    _isSyncing = false;
    const ArenaChallengeDataPointer holder = success ? _dataHolder : nullptr;
    auto waiters = std::move(_waiters);
    _waiters.clear();
    if (callback) callback(success, holder);
    for (const auto& waiter : waiters) waiter(success, holder);
}

template <typename Update>
void ArenaChallengeSyncer::UpdateProgress(Update update) {
    // The holder must exist, which the callers check. The second update keeps the syncer's own
    // progress equal to the holder's while both stem from the same sync.
    update(_dataHolder->Progress);
    if (_progressInHolder) update(_progress);
}

// Applies the accepted start locally, without asking the server again, and answers before it
// returns. Without a holder there is nothing to change, and the answer is a failure.
void ArenaChallengeSyncer::SyncAfterStartChallenge(int /*gemsSpent*/, ArenaChallengeSyncCallback callback) {
    if (!_dataHolder) {
        if (callback) callback(false, nullptr);
        return;
    }
    UpdateProgress([](ArenaChallengeProgressData& progress) { progress.currentlyInChallenge = true; });
    SetLastInstantRewardedRoundIndex(-1);
    if (callback) callback(true, _dataHolder);
}

void ArenaChallengeSyncer::SyncAfterBuyAndUseContinue(int /*gemsSpent*/, ArenaChallengeSyncCallback callback) {
    if (!_dataHolder) {
        if (callback) callback(false, nullptr);
        return;
    }
    UpdateProgress([](ArenaChallengeProgressData& progress) {
        // The higher count moves the next continue on to the following price and adds this one to
        // the diamonds given back.
        progress.continueCount += 1;
        progress.hasFailedLastRound = false;
        progress.usedFreeContinue = true;
    });
    if (callback) callback(true, _dataHolder);
}

void ArenaChallengeSyncer::SyncAfterCollectPrizes(const ArenaChallengeCollectedPrizesData& prizes,
                                                  ArenaChallengeSyncCallback callback) {
    // The prizes are granted before the sync, so its failure does not take them away. Their gold
    // comes unscaled from the server and is scaled here, as a sync does for the rounds.
    profile::Profile& user = App::User();
    user.SetHardCurrency(user.HardCurrency() + prizes.currencyReward.gems);
    user.SetSoftCurrency(user.SoftCurrency() + ScaleGold(prizes.currencyReward.gold));
    store::ProfileRewardApplier applier;
    applier.GiveBattleTokens(prizes.currencyReward.tokens);
    for (const std::string& id : prizes.weaponRewards) {
        const auto& weapons = user.AllWeapons();
        const auto found =
            std::ranges::find_if(weapons, [&id](const auto& weapon) { return weapon->UniqueId() == id; });
        // An id that matches none of the user's weapons is passed over, and the remaining rewards
        // are still given.
        if (found != weapons.end()) (*found)->BuyApply(1);
    }
    // A sync already under way answers the collection when it ends: the prizes are granted either way.
    if (_isSyncing) {
        // Waiters are called without a test, so an empty callback must not be queued.
        if (callback) _waiters.push_back(std::move(callback));
        return;
    }
    Sync(std::move(callback));
}

ArenaChallengeClient::ArenaChallengeClient() = default;
ArenaChallengeClient::~ArenaChallengeClient() = default;

void ArenaChallengeClient::SetHandler(std::unique_ptr<metagame::ArenaChallengeHandler> handler) {
    _handler = std::move(handler);
    Initialize();
}

void ArenaChallengeClient::Initialize() {
    // A client that was given no handler (a game set up without its server) stays uninitialised, and every sync and
    // action then fails as before the set-up.
    if (_isInitialized || !_handler) return;
    _syncer = std::make_unique<ArenaChallengeSyncer>(*_handler);
    _isInitialized = true;
}

void ArenaChallengeClient::Sync() {
    if (!_isInitialized) {
        OnSyncError();
        return;
    }
    _syncer->Sync(Guard(this, [this](bool success, const ArenaChallengeDataPointer& holder) {
        // Subscribe to OnSync before calling: without a subscriber even a successful sync ends in
        // OnSyncError.
        if (success && OnSync.HasSubscribers()) {
            // Both values are set before the event, so that its subscribers already find them up
            // to date.
            SetIsChallengeInProgress(holder->Progress.currentlyInChallenge);
            SetChallengeRound(static_cast<int>(holder->Rounds.size()));
            OnSync(holder);
        } else {
            OnSyncError();
        }
    }));
}

void ArenaChallengeClient::RaiseOnSyncAction(bool success, const ArenaChallengeDataPointer& holder) {
    if (success && OnSync.HasSubscribers()) {
        SetIsChallengeInProgress(holder->Progress.currentlyInChallenge);
        SetChallengeRound(static_cast<int>(holder->Rounds.size()));
        OnSync(holder);
    } else {
        OnActionError();
    }
}

// Before the set-up an action fails at once, as a sync does.
bool ArenaChallengeClient::CanAct(const std::function<void(bool success)>& callback) {
    if (_isInitialized) return true;
    OnActionError();
    if (callback) callback(false);
    return false;
}

// The callback tells whether the server accepted the action, not whether the sync after it worked:
// an accepted start without a holder raises OnActionError and still calls back with true. For a
// start or a continue the event comes before the callback, as those syncs answer at once.
void ArenaChallengeClient::FollowAction(bool success, const SyncAfterAction& sync,
                                        const std::function<void(bool success)>& callback) {
    if (success) {
        sync(*_syncer, Guard(this, [this](bool synced, const ArenaChallengeDataPointer& holder) {
            RaiseOnSyncAction(synced, holder);
        }));
    } else {
        OnActionError();
    }
    if (callback) callback(success);
}

void ArenaChallengeClient::StartChallenge(std::function<void(bool success)> callback) {
    if (!CanAct(callback)) return;
    _handler->StartChallenge(Guard(this, [this, callback](bool success, int gemsSpent) {
        // A refused start leaves 0 here, not the sum of an earlier action.
        _lastGemsSpent = success ? gemsSpent : 0;
        FollowAction(
            success,
            [gemsSpent](ArenaChallengeSyncer& syncer, ArenaChallengeSyncCallback done) {
                syncer.SyncAfterStartChallenge(gemsSpent, std::move(done));
            },
            callback);
    }));
}

void ArenaChallengeClient::BuyAndUseContinue(std::function<void(bool success)> callback) {
    if (!CanAct(callback)) return;
    _handler->BuyAndUseContinue(Guard(this, [this, callback](bool success, int gemsSpent) {
        _lastGemsSpent = success ? gemsSpent : 0;
        FollowAction(
            success,
            [gemsSpent](ArenaChallengeSyncer& syncer, ArenaChallengeSyncCallback done) {
                syncer.SyncAfterBuyAndUseContinue(gemsSpent, std::move(done));
            },
            callback);
    }));
}

void ArenaChallengeClient::LosePrizes(std::function<void(bool success)> callback) {
    if (!CanAct(callback)) return;
    // No gems are reported for this action, so the last sum spent stays as it was.
    _handler->LosePrizes(Guard(this, [this, callback](bool success) {
        FollowAction(
            success,
            [](ArenaChallengeSyncer& syncer, ArenaChallengeSyncCallback done) {
                syncer.SyncAfterLosePrizes(std::move(done));
            },
            callback);
    }));
}

void ArenaChallengeClient::CollectPrizes(
    std::function<void(bool success, const std::optional<ArenaChallengeCollectedPrizesData>&)> callback) {
    // Without a handler there is nothing to collect from: answered as a refused collection, which raises no event.
    if (!_isInitialized) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    _handler->CollectPrizes(Guard(this, [this, callback](bool success,
                                                         const ArenaChallengeCollectedPrizesData& prizes) {
        if (!success) {
            if (callback) callback(false, std::nullopt);
            return;
        }
        // Unlike the other actions, a collection calls back after its sync and with the sync's
        // result. The prizes are passed along even when that sync failed, since they have been
        // granted by then.
        _syncer->SyncAfterCollectPrizes(
            prizes, Guard(this, [this, callback, prizes](bool syncSuccess, const ArenaChallengeDataPointer& holder) {
                RaiseOnSyncAction(syncSuccess, holder);
                if (callback) callback(syncSuccess, prizes);
            }));
    }));
}

void ArenaChallengeClient::GetPlayerMatchAmount(std::function<void(bool success, int count)> callback) {
    // Before the metagame set-up has handed over the handler there is no server to ask: the count is not known.
    if (!_handler) {
        if (callback) callback(false, 0);
        return;
    }
    // The count needs no syncer, so the handler alone is tested above, and its answer goes
    // straight to the caller without raising an event.
    _handler->GetPlayerMatchAmount(std::move(callback));
}

}  // namespace karvex::pvp
