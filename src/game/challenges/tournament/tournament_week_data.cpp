/*
 * Pairs each mission of a week's levels with its difficulty and passes the week's downloads on to
 * the game's bundles. A week makes one downloader on first use and sends its requests and checks
 * through it. The downloader keeps no progress of its own: each call asks the bundles again for
 * the same scenery.
 */
#include "game/challenges/tournament/tournament_week_data.h"

#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/level/scene/scenery_data.h"

namespace karvex::challenges {

KARVEX_ASSET(TournamentRepetitionLevelData);
KARVEX_ASSET(TournamentWeekData);

void TournamentSingleRepetitionLevelData::Describe(Fields& fields) {
    RandomLevel::Describe(fields);
    fields("_difficulty", _difficulty);
}

void TournamentRepetitionLevelData::Describe(Fields& fields) {
    RepetitionLevelData::Describe(fields);
    fields("_difficulties", _difficulties);
    fields("_difficultyAnalyticsKey", _difficultyAnalyticsKey);
}

// A mission's place in the pool is its place in the difficulties. With pool scenes A, B, A, the
// third mission gets difficulty 0, that of the first match. The pointer leads into this level's
// own list, so it must not outlive the level.
const TournamentDifficultyData* TournamentRepetitionLevelData::GetDifficulty(
    const campaign::MissionInfo& missionInfo) const {
    const std::vector<RandomLevel>& pool = Levels();
    // An asset with more difficulties than pool missions is read only as far as its pool goes.
    for (std::size_t i = 0; i < _difficulties.size() && i < pool.size(); ++i) {
        if (pool[i].MissionInfo().SceneName() == missionInfo.SceneName()) return &_difficulties[i];
    }
    return nullptr;
}

// The count is the manager's rather than the level's, so all levels read the same number.
int TournamentRepetitionLevelData::RepetitionSeedVariation() const {
    const TournamentManager* manager = app::Holdings::Find<TournamentManager>();
    return manager ? manager->TotalPlayCount() : 0;
}

TournamentBundleDownloader::TournamentBundleDownloader(level::SceneryData& scenery, bundles::Bundles& bundles)
    : _scenery(&scenery), _bundles(&bundles) {}

bool TournamentBundleDownloader::IsReady() const {
    return _bundles->IsTournamentReady(*_scenery);
}

bool TournamentBundleDownloader::IsCached() const {
    return _bundles->IsTournamentCached(*_scenery);
}

bundles::BundlesDownloadState TournamentBundleDownloader::DownloadState() const {
    return _bundles->GetTournamentDownloadState(*_scenery);
}

void TournamentBundleDownloader::UserCache() {
    _bundles->CacheTournament(*_scenery);
}

// The same call as UserCache(): a download the player asked for is treated no differently here.
void TournamentBundleDownloader::Cache() {
    _bundles->CacheTournament(*_scenery);
}

bool TournamentBundleDownloader::Request() {
    return _bundles->RequestTournament(*_scenery);
}

std::int64_t TournamentBundleDownloader::GetAvailableSize() const {
    return _bundles->GetDownloadState(_bundles->GetTournamentBundles(*_scenery)).AvailableSize;
}

void TournamentWeekData::Describe(Fields& fields) {
    fields("_levels", _levels);
    fields.Required("_scenery", _scenery);
}

TournamentBundleDownloader& TournamentWeekData::Downloader() {
    // The scenery must be set by the first call, which dereferences it.
    if (!_downloader) _downloader = std::make_shared<TournamentBundleDownloader>(*_scenery, App::Bundles());
    return *_downloader;
}

void TournamentWeekData::InjectDownloader(bundles::BundleDownloadStatusView& downloadStatus) {
    // Called for its effect: before the first use _downloader is still null.
    Downloader();
    downloadStatus.SetSelectedBundle(_downloader);
}

}  // namespace karvex::challenges
