#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "game/metagame/records/arena_challenge.h"

namespace karvex::metagame {
class ArenaChallengeHandler;
}

namespace karvex::pvp {

/// One synchronisation's ladder, configuration and run. The syncer's local updates change it in place, so listeners
/// that kept it see them.
class ArenaChallengeDataHolder {
public:
    static constexpr int MaxWeaponTier = 25;

    ArenaChallengeDataHolder(std::vector<metagame::ArenaChallengeRoundData> rounds,
                             metagame::ArenaChallengeConfigData config, metagame::ArenaChallengeProgressData progress)
        : Rounds(std::move(rounds)), Config(std::move(config)), Progress(std::move(progress)) {}

    std::vector<metagame::ArenaChallengeRoundData> Rounds;
    metagame::ArenaChallengeConfigData Config;
    metagame::ArenaChallengeProgressData Progress;

    /// The price of the next continue, the last price repeating; 0 when the server lists none.
    int ContinueCost() const;
    /// Twice every continue's price while the player has never completed a run.
    int DiamondsBack() const;
};

using ArenaChallengeDataPointer = std::shared_ptr<ArenaChallengeDataHolder>;
using ArenaChallengeSyncCallback = std::function<void(bool success, const ArenaChallengeDataPointer& holder)>;

/// Fetches the ladder, the configuration and the run, keeps them, and applies the local updates that follow the
/// player's actions. Gold is kept after the soft-currency multiplier.
class ArenaChallengeSyncer : public Tracked {
public:
    static constexpr const char* LastInstantRewardedRoundIndexKey = "LastInstantRewardedRoundIndex";

    /// The handler must outlive the syncer.
    explicit ArenaChallengeSyncer(metagame::ArenaChallengeHandler& handler) : _handler(handler) {}

    /// A call while a sync runs is not answered: its caller hears the running one through the client's events.
    void Sync(ArenaChallengeSyncCallback callback);
    /// The local updates after a start and a continue are given the diamonds the server took, and do not use them: the
    /// client keeps that figure for those who charge the wallet (`ArenaChallengeClient::LastGemsSpent`).
    void SyncAfterStartChallenge(int gemsSpent, ArenaChallengeSyncCallback callback);
    void SyncAfterBuyAndUseContinue(int gemsSpent, ArenaChallengeSyncCallback callback);
    /// Grants the prizes to the profile, then syncs; a sync already under way answers for it.
    void SyncAfterCollectPrizes(const metagame::ArenaChallengeCollectedPrizesData& prizes,
                                ArenaChallengeSyncCallback callback);
    void SyncAfterLosePrizes(ArenaChallengeSyncCallback callback) { Sync(std::move(callback)); }

    metagame::ArenaChallengeHandler& Handler() const { return _handler; }
    /// The latest answers, kept whether they succeeded or not.
    const std::vector<metagame::ArenaChallengeRoundData>& Rounds() const { return _rounds; }
    const metagame::ArenaChallengeConfigData& Config() const { return _config; }
    const metagame::ArenaChallengeProgressData& Progress() const { return _progress; }
    const ArenaChallengeDataPointer& DataHolder() const { return _dataHolder; }
    static int LastInstantRewardedRoundIndex();
    static void SetLastInstantRewardedRoundIndex(int index);

private:
    void Answer(const ArenaChallengeSyncCallback& callback, bool success);
    /// Applies a local update to the holder's run and, while the holder was built from the latest progress answer, to
    /// that answer too: the two are one record until the next progress answer arrives.
    template <typename Update>
    void UpdateProgress(Update update);

    metagame::ArenaChallengeHandler& _handler;
    bool _isSyncing = false;
    std::vector<ArenaChallengeSyncCallback> _waiters;
    std::vector<metagame::ArenaChallengeRoundData> _rounds;
    metagame::ArenaChallengeConfigData _config;
    metagame::ArenaChallengeProgressData _progress;
    ArenaChallengeDataPointer _dataHolder;
    bool _progressInHolder = false;
};

/// The application's arena challenge client: the last synchronised run, and the server actions of the player. The
/// application holds it among its long-lived parts (`App::ArenaChallengeClient()`) rather than as a component of its
/// object; it initialises when the metagame set-up hands it its handler at start-up, so that its syncer always holds
/// the handler. Asked for anything before then, it answers as an uninitialised client does: with an error.
class ArenaChallengeClient : public Tracked {
public:
    ArenaChallengeClient();
    ~ArenaChallengeClient() override;

    Signal<const ArenaChallengeDataPointer&> OnSync;
    Signal<> OnSyncError;
    Signal<> OnActionError;

    /// Given by the metagame set-up; the client initialises itself with it.
    void SetHandler(std::unique_ptr<metagame::ArenaChallengeHandler> handler);
    metagame::ArenaChallengeHandler* Handler() const { return _handler.get(); }
    void Initialize();
    bool IsInitialized() const { return _isInitialized; }

    bool IsChallengeInProgress() const { return _isChallengeInProgress; }
    void SetIsChallengeInProgress(bool inProgress) { _isChallengeInProgress = inProgress; }
    /// The number of rounds of the last reported sync.
    int ChallengeRound() const { return _challengeRound; }
    void SetChallengeRound(int round) { _challengeRound = round; }

    void Sync();
    /// The entry fee, when due, has been paid through the store already.
    void StartChallenge(std::function<void(bool success)> callback);
    void BuyAndUseContinue(std::function<void(bool success)> callback);
    /// Answers at once; the sync that follows reports through the events.
    void LosePrizes(std::function<void(bool success)> callback);
    /// Answers once the sync after the grant has; a sync already running answers for it.
    void CollectPrizes(
        std::function<void(bool success, const std::optional<metagame::ArenaChallengeCollectedPrizesData>&)> callback);
    void GetPlayerMatchAmount(std::function<void(bool success, int count)> callback);
    /// The diamonds that the server took for the last start or continue it accepted. The older arena window charges
    /// the wallet with it once the server has accepted, not before it asks: a refused start or continue costs nothing.
    int LastGemsSpent() const { return _lastGemsSpent; }

    const ArenaChallengeSyncer* Syncer() const { return _syncer.get(); }

private:
    using SyncAfterAction = std::function<void(ArenaChallengeSyncer&, ArenaChallengeSyncCallback)>;

    /// Whether an action can be asked for; without a syncer the action fails at once, as an action error.
    bool CanAct(const std::function<void(bool success)>& callback);
    /// The end of an action the server has answered: the sync that follows a done one, or an action error; `callback`
    /// hears the server's answer at once.
    void FollowAction(bool success, const SyncAfterAction& sync, const std::function<void(bool success)>& callback);
    void RaiseOnSyncAction(bool success, const ArenaChallengeDataPointer& holder);

    std::unique_ptr<metagame::ArenaChallengeHandler> _handler;
    std::unique_ptr<ArenaChallengeSyncer> _syncer;
    bool _isInitialized = false;
    bool _isChallengeInProgress = false;
    int _challengeRound = 0;
    int _lastGemsSpent = 0;
};

}  // namespace karvex::pvp
