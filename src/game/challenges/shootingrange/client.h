#pragma once

#include <memory>
#include <optional>

#include "game/challenges/shootingrange/handler.h"

namespace karvex::shootingrange {

/// The last challenge and round list that the server gave, and the copy of the challenge kept in the preferences.
class ClientCache {
public:
    static constexpr const char* keyChallenge = "ShootingRangeChallenge::ClientCache::Challenge";
    static constexpr const char* keyFreeChallengeAt = "ShootingRangeChallenge::ClientCache::Challenge::FreeChallengeAt";

    const ChallengePtr& Challenge() const { return _challenge; }
    void SetChallenge(ChallengePtr challenge) {
        _challenge = std::move(challenge);
        _isUsingPersistedCache = false;
    }
    bool HasChallenge() const { return _challenge != nullptr; }
    bool HasRoundList() const { return RoundList != nullptr; }
    bool IsUsingPersistedCache() const { return _isUsingPersistedCache; }

    void Save() const;
    /// A stored copy that does not read back whole is ignored, and so is one whose date key is missing or unreadable:
    /// the two keys are written and deleted together, so a copy without its date is damaged.
    void Load();
    /// Nothing in the game forgets the stored copy today: each answer that carries a challenge replaces it at the
    /// next save.
    void Clear() const;

private:
    ChallengePtr _challenge;

public:
    RoundListPtr RoundList;

private:
    bool _isUsingPersistedCache = false;
};

struct ClientErrorCheck {
    /// The refusal that a start would meet in this state, if any.
    std::optional<ErrorData> CheckErrorOnStartChallenge(const ShootingRangeChallenge& challenge) const;
};

/// The challenge's client: the handler's actions, answered from the cache where the state is fresh, with offline
/// fallbacks for the state queries.
class ShootingRangeChallengeClient {
public:
    explicit ShootingRangeChallengeClient(std::shared_ptr<IHandler> handler);

    void GetRounds(IHandler::OnRounds onSuccess = {}, IHandler::OnError onError = {});
    void GetChallenge(IHandler::OnChallenge onSuccess = {}, IHandler::OnError onError = {});
    void CanStartChallenge(IHandler::OnChallenge onSuccess = {}, IHandler::OnError onError = {});
    void StartChallenge(bool useAds, IHandler::OnCost onSuccess = {}, IHandler::OnError onError = {});
    void ChooseTarget(IHandler::OnChoose onSuccess = {}, IHandler::OnError onError = {});
    void GiveUp(IHandler::OnChallenge onSuccess = {}, IHandler::OnError onError = {});
    void CollectPrizes(IHandler::OnChallenge onSuccess = {}, IHandler::OnError onError = {});
    void ConfirmLosePrizes(IHandler::OnChallenge onSuccess = {}, IHandler::OnError onError = {});
    void ConfirmCollectPrizes(IHandler::OnChallenge onSuccess = {}, IHandler::OnError onError = {});
    void ContinueChallengeAfterLose(bool useAds, IHandler::OnContinue onSuccess = {}, IHandler::OnError onError = {});
    void GetNumberOfTargetsOnCurrentRound(IHandler::OnNumberOfTargets onSuccess = {}, IHandler::OnError onError = {});

    void SaveCache() { _clientCache->Save(); }
    void LoadCache() { _clientCache->Load(); }

private:
    IHandler::OnChallenge Caching(IHandler::OnChallenge onSuccess);

    std::shared_ptr<IHandler> _handler;
    /// Shared with the answers still on their way.
    std::shared_ptr<ClientCache> _clientCache = std::make_shared<ClientCache>();
    ClientErrorCheck _clentErrorCheck;
};

}  // namespace karvex::shootingrange
