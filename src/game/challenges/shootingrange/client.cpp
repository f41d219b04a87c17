/*
 * Puts a cache between the callers and the handler that answers the challenge's requests. A
 * successful answer that carries a challenge is stored in the cache before the caller hears of it,
 * so a callback that asks again finds the new state. The two getters may answer from the cache, at
 * once or when the connection is missing, while actions that change the run go to the handler each
 * time. The cache can also be written to the preferences and read back, and such a copy is not
 * used without asking the handler first.
 */
#include "game/challenges/shootingrange/client.h"

#include "base/errors.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "framework/core/utils/time_utils.h"

namespace karvex::shootingrange {

// With no challenge in memory nothing is written, and an earlier stored copy stays. The round list
// is not stored.
void ClientCache::Save() const {
    if (!_challenge) return;
    Preferences::SetString(keyChallenge, ChallengeToJson(*_challenge).Dump());
    // The date has its own key beside the challenge, and Load needs both to accept the copy.
    Preferences::SetString(keyFreeChallengeAt, core::KarvexUtils::Serialize(_challenge->FreeChallengeAt));
    Preferences::Save();
}

void ClientCache::Load() {
    // Set before anything is read, so it holds even when nothing usable is found. While it is set,
    // the getters ask the handler first and keep the cached state for a missing connection.
    _isUsingPersistedCache = true;
    const std::string text = Preferences::GetString(keyChallenge);
    // Nothing stored is an ordinary case, so it ends without the warning given for a damaged copy.
    if (text.empty()) return;
    const std::optional<JsonValue> json = JsonValue::TryParse(text);
    std::optional<DateTime> freeAt;
    try {
        freeAt = core::KarvexUtils::ToDateTime(Preferences::GetString(keyFreeChallengeAt));
    } catch (const FormatError&) {
        // Left empty: a copy without its date is damaged, below.
    }
    ChallengePtr loaded = json ? ChallengeFromJson(*json) : nullptr;
    if (!loaded || !freeAt) {
        Log::Warning("[SRC] The stored shooting range challenge is damaged and is ignored");
        return;
    }
    // The separately stored date replaces whatever the challenge's own text gave.
    loaded->FreeChallengeAt = *freeAt;
    _challenge = std::move(loaded);
}

// Removes the stored copy alone; the challenge held in memory stays in use.
void ClientCache::Clear() const {
    if (!Preferences::HasKey(keyChallenge)) return;
    Preferences::DeleteKey(keyChallenge);
    Preferences::DeleteKey(keyFreeChallengeAt);
}

// Judges from the cached state whether a start is barred. Prizes waiting to be collected are
// tested before a pending loss, so with both flags set the first is reported; no value means
// neither stands in the way.
std::optional<ErrorData> ClientErrorCheck::CheckErrorOnStartChallenge(const ShootingRangeChallenge& challenge) const {
    if (challenge.IsOnCollectPrizes)
        return ErrorData(ErrorCodes::CodeSrcCantStartChallengeBecauseIsOnCollectPrizes, "");
    if (challenge.IsOnLoseChallenge)
        return ErrorData(ErrorCodes::CodeSrcCantStartChallengeBecauseIsOnLoseChallenge, "");
    return std::nullopt;
}

ShootingRangeChallengeClient::ShootingRangeChallengeClient(std::shared_ptr<IHandler> handler)
    : _handler(std::move(handler)) {}

// Wraps a callback so that the cache is updated first. The lambda captures the cache and not the
// client, and an empty callback still leaves the answer cached.
IHandler::OnChallenge ShootingRangeChallengeClient::Caching(IHandler::OnChallenge onSuccess) {
    return [cache = _clientCache, onSuccess = std::move(onSuccess)](const ChallengePtr& challenge) {
        cache->SetChallenge(challenge);
        if (onSuccess) onSuccess(challenge);
    };
}

void ShootingRangeChallengeClient::GetRounds(IHandler::OnRounds onSuccess, IHandler::OnError onError) {
    // The handler is skipped when both parts are present and did not come from the preferences. A
    // challenge without its round list is not enough.
    if (_clientCache->HasChallenge() && _clientCache->HasRoundList() && !_clientCache->IsUsingPersistedCache()) {
        if (onSuccess) onSuccess(_clientCache->Challenge(), _clientCache->RoundList);
        return;
    }
    _handler->GetRounds(
        [cache = _clientCache, onSuccess](const ChallengePtr& challenge, const RoundListPtr& rounds) {
            cache->SetChallenge(challenge);
            cache->RoundList = rounds;
            if (onSuccess) onSuccess(challenge, rounds);
        },
        [cache = _clientCache, onSuccess, onError](const ErrorData& error) {
            // Only a missing connection falls back to the cache; other errors reach the caller
            // even when cached data exists. Load restores no round list, so this needs one
            // received earlier.
            if (error.Code == ErrorCodes::NoConnection && cache->HasChallenge() && cache->HasRoundList()) {
                if (onSuccess) onSuccess(cache->Challenge(), cache->RoundList);
            } else if (onError) {
                onError(error);
            }
        });
}

// Works as GetRounds does but needs no round list, so a challenge restored by Load can answer when
// there is no connection.
void ShootingRangeChallengeClient::GetChallenge(IHandler::OnChallenge onSuccess, IHandler::OnError onError) {
    if (_clientCache->HasChallenge() && !_clientCache->IsUsingPersistedCache()) {
        if (onSuccess) onSuccess(_clientCache->Challenge());
        return;
    }
    // The callback is copied rather than moved, because the error path may also have to call it.
    _handler->GetChallenge(Caching(onSuccess), [cache = _clientCache, onSuccess, onError](const ErrorData& error) {
        if (error.Code == ErrorCodes::NoConnection && cache->HasChallenge()) {
            if (onSuccess) onSuccess(cache->Challenge());
        } else if (onError) {
            onError(error);
        }
    });
}

// Asks the handler even when a challenge is cached, and a success refreshes the cache.
void ShootingRangeChallengeClient::CanStartChallenge(IHandler::OnChallenge onSuccess, IHandler::OnError onError) {
    _handler->CanStartChallenge(Caching(std::move(onSuccess)),
                                [cache = _clientCache, check = _clentErrorCheck, onError](const ErrorData& error) {
                                    // A caller that only wants the latest state cached passes no error callback.
                                    if (!onError) return;
                                    if (error.Code == ErrorCodes::NoConnection && cache->HasChallenge()) {
                                        // Without a connection the cached challenge may give a
                                        // more exact reason: if prizes wait to be collected, that
                                        // code replaces NoConnection. If the check finds nothing,
                                        // the connection error itself is passed on, so being
                                        // offline never counts as permission to start.
                                        onError(check.CheckErrorOnStartChallenge(*cache->Challenge()).value_or(error));
                                    } else {
                                        onError(error);
                                    }
                                });
}

// There is no fallback to the cache here: an error goes straight to the caller and the cached
// challenge stays as it was.
void ShootingRangeChallengeClient::StartChallenge(bool useAds, IHandler::OnCost onSuccess, IHandler::OnError onError) {
    _handler->StartChallenge(
        useAds,
        [cache = _clientCache, onSuccess = std::move(onSuccess)](const ChallengePtr& challenge, const CostData& cost) {
            cache->SetChallenge(challenge);
            if (onSuccess) onSuccess(challenge, cost);
        },
        std::move(onError));
}

// The challenge after the shot is cached before the caller receives the choice, so both describe
// the same state.
void ShootingRangeChallengeClient::ChooseTarget(IHandler::OnChoose onSuccess, IHandler::OnError onError) {
    _handler->ChooseTarget(
        [cache = _clientCache, onSuccess = std::move(onSuccess)](const ChallengePtr& challenge,
                                                                 const ChooseTargetData& data) {
            cache->SetChallenge(challenge);
            if (onSuccess) onSuccess(challenge, data);
        },
        std::move(onError));
}

void ShootingRangeChallengeClient::GiveUp(IHandler::OnChallenge onSuccess, IHandler::OnError onError) {
    _handler->GiveUp(Caching(std::move(onSuccess)), std::move(onError));
}

void ShootingRangeChallengeClient::CollectPrizes(IHandler::OnChallenge onSuccess, IHandler::OnError onError) {
    _handler->CollectPrizes(Caching(std::move(onSuccess)), std::move(onError));
}

void ShootingRangeChallengeClient::ConfirmLosePrizes(IHandler::OnChallenge onSuccess, IHandler::OnError onError) {
    _handler->ConfirmLosePrizes(Caching(std::move(onSuccess)), std::move(onError));
}

void ShootingRangeChallengeClient::ConfirmCollectPrizes(IHandler::OnChallenge onSuccess, IHandler::OnError onError) {
    _handler->ConfirmCollectPrizes(Caching(std::move(onSuccess)), std::move(onError));
}

// Cost and multiplier are handed through to the caller and not kept; the cache takes the challenge
// alone.
void ShootingRangeChallengeClient::ContinueChallengeAfterLose(bool useAds, IHandler::OnContinue onSuccess,
                                                              IHandler::OnError onError) {
    _handler->ContinueChallengeAfterLose(
        useAds,
        [cache = _clientCache, onSuccess = std::move(onSuccess)](const ChallengePtr& challenge, const CostData& cost,
                                                                 float multiplier) {
            cache->SetChallenge(challenge);
            if (onSuccess) onSuccess(challenge, cost, multiplier);
        },
        std::move(onError));
}

// The answer carries no challenge to store, so the call passes the cache by in both directions.
void ShootingRangeChallengeClient::GetNumberOfTargetsOnCurrentRound(IHandler::OnNumberOfTargets onSuccess,
                                                                    IHandler::OnError onError) {
    _handler->GetNumberOfTargetsOnCurrentRound(std::move(onSuccess), std::move(onError));
}

}  // namespace karvex::shootingrange
