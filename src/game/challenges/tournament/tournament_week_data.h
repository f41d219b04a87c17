#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/content/asset.h"
#include "game/bundles/bundle_downloader.h"
#include "game/campaign/model/level_kinds.h"
#include "game/challenges/tournament/tournament_types.h"

namespace karvex::bundles {
class Bundles;
class BundleDownloadStatusView;
}  // namespace karvex::bundles
namespace karvex::level {
class SceneryData;
}

namespace karvex::challenges {

/// A pool entry of a tournament level that carries a difficulty of its own. The levels read a mission's difficulty
/// from the list beside their pool, never from here, and the pools of our weeks hold plain entries.
class TournamentSingleRepetitionLevelData : public campaign::RepetitionLevelData::RandomLevel {
public:
    void Describe(Fields& fields);

    const TournamentDifficultyData& Difficulty() const { return _difficulty; }

private:
    TournamentDifficultyData _difficulty;
};

/// A level of a tournament week: each mission of its pool carries a difficulty, and every tournament run, whatever
/// level it played, moves every tournament level on to its next mission. The difficulties are the list beside the
/// pool, element for element.
class TournamentRepetitionLevelData : public campaign::RepetitionLevelData {
public:
    void Describe(Fields& fields) override;

    const std::string& DifficultyAnalyticsKey() const { return _difficultyAnalyticsKey; }
    /// The difficulty of the pool's first mission of the same scene; none past the difficulties' end.
    const TournamentDifficultyData* GetDifficulty(const campaign::MissionInfo& missionInfo) const;
    bool RequirementsBlockProgress() const override { return false; }
    int RepetitionSeedVariation() const override;

private:
    std::vector<TournamentDifficultyData> _difficulties;
    std::string _difficultyAnalyticsKey;
};

/// Downloads the content of a tournament week's scenery.
class TournamentBundleDownloader : public bundles::IBundleDownloader {
public:
    TournamentBundleDownloader(level::SceneryData& scenery, bundles::Bundles& bundles);

    bool IsReady() const override;
    bool IsCached() const override;
    bundles::BundlesDownloadState DownloadState() const override;
    void UserCache() override;
    void Cache() override;
    bool Request() override;
    std::int64_t GetAvailableSize() const override;

private:
    Ref<level::SceneryData> _scenery;
    Ref<bundles::Bundles> _bundles;
};

/// One week of the tournament: its levels and the scenery they are played in.
class TournamentWeekData : public Asset {
public:
    void Describe(Fields& fields) override;

    const std::vector<Ref<TournamentRepetitionLevelData>>& Levels() const { return _levels; }
    Ref<level::SceneryData> Scenery() const { return _scenery; }
    /// Made on first use, over the game's bundles.
    TournamentBundleDownloader& Downloader();

    bool Request() { return Downloader().Request(); }
    bool IsReady() { return Downloader().IsReady(); }
    bool IsCached() { return Downloader().IsCached(); }
    void Cache() { Downloader().Cache(); }
    void InjectDownloader(bundles::BundleDownloadStatusView& downloadStatus);

private:
    std::vector<Ref<TournamentRepetitionLevelData>> _levels;
    Ref<level::SceneryData> _scenery;
    std::shared_ptr<TournamentBundleDownloader> _downloader;
};

}  // namespace karvex::challenges
