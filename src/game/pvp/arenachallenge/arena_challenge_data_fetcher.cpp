/*
 * Asks the handler for the metadata and then for the player's progress, and keeps the answers in
 * optionals that the getters lend out as pointers. The requests run one after the other, the
 * second sent from the first one's callback, so a failed metadata request ends the operation
 * before progress is asked for. Each operation raises its own pair of signals, and the success
 * signal comes after the records are written, so a listener can read the new ones at once.
 */
#include "game/pvp/arenachallenge/arena_challenge_data_fetcher.h"

#include <utility>

#include "base/guard.h"
#include "game/metagame/handlers/arena_challenge_handler.h"

namespace karvex::pvp {

void ArenaChallengeDataFetcher::Fetch() {
    _handler.GetMetadata(Guard(this, [this](bool success, const std::vector<metagame::ArenaChallengeRoundData>& rounds,
                                            const metagame::ArenaChallengeConfigData& config,
                                            const metagame::ArenaChallengeRewardConfigData& rewardConfig) {
        if (!success) {
            FetchFailed();
            return;
        }
        // The metadata is kept only once the progress has come too: a fetch counts as one answer.
        _handler.GetProgress(Guard(this, [this, rounds, config, rewardConfig](
                                             bool progressed, const metagame::ArenaChallengeProgressData& progress) {
            if (!progressed) {
                FetchFailed();
                return;
            }
            // Set by the full load alone: a refresh can fill the same records and leave this
            // false. A later failed load does not clear it.
            _isDataFetched = true;
            _arenaChallengeRoundDataList = rounds;
            _arenaChallengeConfigData = config;
            _arenaChallengeRewardConfigData = rewardConfig;
            _arenaChallengeProgressData = progress;
            FetchSucceeded();
        }));
    }));
}

void ArenaChallengeDataFetcher::UpdateProgressData() {
    _handler.GetProgress(Guard(this, [this](bool success, const metagame::ArenaChallengeProgressData& progress) {
        if (!success) {
            UpdateProgressDataFailed();
            return;
        }
        // Reached on success only, so after a failed refresh the getters still give the earlier
        // progress.
        _arenaChallengeProgressData = progress;
        UpdateProgressDataSucceeded();
    }));
}

void ArenaChallengeDataFetcher::UpdateMetadataAndProgressData() {
    _handler.GetMetadata(Guard(this, [this](bool success, const std::vector<metagame::ArenaChallengeRoundData>& rounds,
                                            const metagame::ArenaChallengeConfigData& config,
                                            const metagame::ArenaChallengeRewardConfigData& rewardConfig) {
        if (!success) {
            UpdateMetadataAndProgressDataFailed();
            return;
        }
        // Stored before progress is even requested: until the second answer comes, the getters
        // pair the new ladder with the old progress, or with null if there was none.
        _arenaChallengeRoundDataList = rounds;
        _arenaChallengeConfigData = config;
        _arenaChallengeRewardConfigData = rewardConfig;
        _handler.GetProgress(Guard(this, [this](bool progressed, const metagame::ArenaChallengeProgressData& progress) {
            if (!progressed) {
                UpdateMetadataAndProgressDataFailed();
                return;
            }
            _arenaChallengeProgressData = progress;
            UpdateMetadataAndProgressDataSucceeded();
        }));
    }));
}

// Cancels no request: an answer still under way is stored when it arrives.
void ArenaChallengeDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

// The pointer leads into the member itself. A later good answer assigns over the same vector, so a
// kept pointer shows the new list, but references to its elements may dangle.
const std::vector<metagame::ArenaChallengeRoundData>* ArenaChallengeDataFetcher::ArenaChallengeRoundDataList() const {
    return _arenaChallengeRoundDataList ? &*_arenaChallengeRoundDataList : nullptr;
}

const metagame::ArenaChallengeConfigData* ArenaChallengeDataFetcher::ArenaChallengeConfigData() const {
    return _arenaChallengeConfigData ? &*_arenaChallengeConfigData : nullptr;
}

const metagame::ArenaChallengeRewardConfigData* ArenaChallengeDataFetcher::ArenaChallengeRewardConfigData() const {
    return _arenaChallengeRewardConfigData ? &*_arenaChallengeRewardConfigData : nullptr;
}

const metagame::ArenaChallengeProgressData* ArenaChallengeDataFetcher::ArenaChallengeProgressData() const {
    return _arenaChallengeProgressData ? &*_arenaChallengeProgressData : nullptr;
}

}  // namespace karvex::pvp
