#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/metagame/records/arena_challenge.h"

namespace karvex::metagame {
class ArenaChallengeHandler;
}

namespace karvex::pvp {

/// The arena challenge's records as the hub reads them, the two refreshes that its tab asks for, and the full load
/// that the hub's batch runs; the batch and the data service see it as a plain fetcher that can be let go of.
class IArenaChallengeDataProvider : public app::IDataFetcher {
public:
    /// Replaces the progress alone.
    virtual void UpdateProgressData() = 0;
    Signal<> UpdateProgressDataSucceeded;
    Signal<> UpdateProgressDataFailed;
    /// Replaces the ladder and configurations, then the progress; a failed progress keeps the new ladder.
    virtual void UpdateMetadataAndProgressData() = 0;
    Signal<> UpdateMetadataAndProgressDataSucceeded;
    Signal<> UpdateMetadataAndProgressDataFailed;
    /// Null until the first successful load.
    virtual const std::vector<metagame::ArenaChallengeRoundData>* ArenaChallengeRoundDataList() const = 0;
    virtual const metagame::ArenaChallengeConfigData* ArenaChallengeConfigData() const = 0;
    virtual const metagame::ArenaChallengeRewardConfigData* ArenaChallengeRewardConfigData() const = 0;
    virtual const metagame::ArenaChallengeProgressData* ArenaChallengeProgressData() const = 0;
};

/// Loads the arena challenge's ladder, configuration and the player's run for the PvP hub, and keeps the last good
/// answers. A full load stores nothing unless both of its requests succeed.
class ArenaChallengeDataFetcher final : public IArenaChallengeDataProvider, public Tracked {
public:
    /// The handler must outlive the fetcher.
    explicit ArenaChallengeDataFetcher(metagame::ArenaChallengeHandler& handler) : _handler(handler) {}

    void UpdateProgressData() override;
    void UpdateMetadataAndProgressData() override;
    const std::vector<metagame::ArenaChallengeRoundData>* ArenaChallengeRoundDataList() const override;
    const metagame::ArenaChallengeConfigData* ArenaChallengeConfigData() const override;
    const metagame::ArenaChallengeRewardConfigData* ArenaChallengeRewardConfigData() const override;
    const metagame::ArenaChallengeProgressData* ArenaChallengeProgressData() const override;

    void Fetch() override;
    /// The full load's subscribers go; the refreshes keep theirs, and the records stay.
    void Dispose() override;
    bool IsDataFetched() const override { return _isDataFetched; }

private:
    metagame::ArenaChallengeHandler& _handler;
    // None until the first good answer; then the records of the last good answers.
    std::optional<std::vector<metagame::ArenaChallengeRoundData>> _arenaChallengeRoundDataList;
    std::optional<metagame::ArenaChallengeConfigData> _arenaChallengeConfigData;
    std::optional<metagame::ArenaChallengeRewardConfigData> _arenaChallengeRewardConfigData;
    std::optional<metagame::ArenaChallengeProgressData> _arenaChallengeProgressData;
    bool _isDataFetched = false;
};

}  // namespace karvex::pvp
