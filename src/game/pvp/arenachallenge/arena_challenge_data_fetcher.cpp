#include "game/pvp/arenachallenge/arena_challenge_data_fetcher.h"

#include <memory>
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
        auto metadata = std::make_shared<Metadata>(Metadata{rounds, config, rewardConfig});
        _handler.GetProgress(
            Guard(this, [this, metadata](bool progressed, const metagame::ArenaChallengeProgressData& progress) {
                if (!progressed) {
                    FetchFailed();
                    return;
                }
                _isDataFetched = true;
                _metadata = std::move(*metadata);
                _progress = progress;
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
        _progress = progress;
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
        _metadata = Metadata{rounds, config, rewardConfig};
        _handler.GetProgress(Guard(this, [this](bool progressed, const metagame::ArenaChallengeProgressData& progress) {
            if (!progressed) {
                UpdateMetadataAndProgressDataFailed();
                return;
            }
            _progress = progress;
            UpdateMetadataAndProgressDataSucceeded();
        }));
    }));
}

void ArenaChallengeDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

const std::vector<metagame::ArenaChallengeRoundData>* ArenaChallengeDataFetcher::ArenaChallengeRoundDataList() const {
    return _metadata ? &_metadata->rounds : nullptr;
}

const metagame::ArenaChallengeConfigData* ArenaChallengeDataFetcher::ArenaChallengeConfigData() const {
    return _metadata ? &_metadata->config : nullptr;
}

const metagame::ArenaChallengeRewardConfigData* ArenaChallengeDataFetcher::ArenaChallengeRewardConfigData() const {
    return _metadata ? &_metadata->rewardConfig : nullptr;
}

const metagame::ArenaChallengeProgressData* ArenaChallengeDataFetcher::ArenaChallengeProgressData() const {
    return _progress ? &*_progress : nullptr;
}

}  // namespace karvex::pvp
