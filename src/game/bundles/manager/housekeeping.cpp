// Deleting the content that the player no longer needs.

#include <algorithm>
#include <limits>
#include <ranges>

#include "engine/content/bundle_cache.h"
#include "game/app/app.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/campaign/daily/daily_mission_data.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/level/scene/scenery_data.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_background_downloader_scheduler.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::bundles {

namespace {

using campaign::RegionData;
using level::SceneryData;
using weapons::WeaponData;

constexpr int RecentWeaponsKept = 3;

std::vector<Ref<RegionData>> KeptRegions() {
    std::vector<Ref<RegionData>> kept;
    std::ranges::copy_if(App::User().Regions(), std::back_inserter(kept),
                         [](const Ref<RegionData>& region) { return region->ShouldKeepCached(); });
    return kept;
}

std::set<std::string> KeptSecondaryScenes() {
    std::set<std::string> scenes;
    for (const Ref<RegionData>& region : KeptRegions()) {
        for (const auto& level : region->SecondaryLevels()) {
            for (const auto* mission : level->GetMissionInfos()) scenes.insert(mission->SceneName());
        }
    }
    return scenes;
}

// Reached only from the walks over the player's cities, so the application and the services it publishes at its
// creation (the events, the tournament, the arena) are there.
bool IsSceneryInUse(const SceneryData& scenery) {
    const auto sameScenery = [&scenery](const Ref<RegionData>& region) {
        return region->SceneName() == scenery.SceneName();
    };
    if (std::ranges::any_of(KeptRegions(), sameScenery)) return true;
    if (App::TimeLimitedEventInteractor().IsSceneryBeingUsed(scenery)) return true;
    const Ref<campaign::LevelData> arena = App::PvpManager().MultiplayerLevelData();
    if (arena && arena->ScenerySceneName() == scenery.SceneName()) return true;
    const Ref<SceneryData> week = App::TournamentManager().CurrentWeekScenery();
    return week && week->SceneName() == scenery.SceneName();
}

float OldestUse(const CompositeBundleState* composite) {
    float oldest = std::numeric_limits<float>::max();
    for (const BundleState* state : composite->BundleStates()) oldest = std::min(oldest, state->LastUseTime());
    return oldest;
}

}  // namespace

void Bundles::DeleteOldBundles(const std::vector<ManifestBundle>& bundles) {
    for (const ManifestBundle& bundle : bundles)
        BundleCache::Default().ClearOtherCachedVersions(bundle.Name, bundle.Hash());
}

void Bundles::DeleteUnusedBundles() {
    // Every deletion below needs the manifest, so without one there is nothing to walk.
    if (!_manifestReady) return;
    for (const Ref<RegionData>& region : App::User().Regions()) {
        if (!region->ShouldKeepCached()) region->Uncache();
    }
    // An empty slot in the authored lists of events or weeks is passed over rather than read.
    const challenges::TimeLimitedEventInteractor& events = App::TimeLimitedEventInteractor();
    for (const Ref<challenges::TimeLimitedEventData>& event : events.AllEvents()) {
        if (event && event != events.CurrentEvent()) UncacheEvent(*event);
    }
    const challenges::TournamentManager& tournament = App::TournamentManager();
    const Ref<challenges::TournamentWeekData> current = tournament.CurrentWeekData();
    for (const Ref<challenges::TournamentWeekData>& week : tournament.AllWeeks()) {
        if (week && week != current) UncacheTournament(*week);
    }
    DeleteUnusedWeapons();
}

void Bundles::DeleteUnusedWeapons() {
    std::vector<Ref<WeaponData>> weapons = App::User().Inventory().OfType<WeaponData>();
    std::ranges::stable_sort(weapons, std::greater(), [](const auto& weapon) { return weapon->LastTimeUsed(); });
    const auto important = weapons::WeaponBackgroundDownloaderScheduler::GetImportantWeapons();
    for (const Ref<WeaponData>& weapon : weapons | std::views::drop(RecentWeaponsKept)) {
        const bool isImportant = std::ranges::find(important, weapon) != important.end();
        if (!isImportant && !weapon->WasRecentlyViewed()) UncacheWeapon(*weapon);
    }
}

void Bundles::UncacheBundles(const BundleSet& bundles) {
    // The states are made while the manifest is being set up, before it counts as installed; until it does, nothing
    // is deleted.
    if (!_manifestReady) return;
    for (const IBundle* bundle : bundles) {
        const CompositeBundleState* composite = StateOf(bundle);
        if (!composite) continue;
        for (BundleState* state : composite->BundleStates()) {
            // One that is being loaded or downloaded is in use: its file deleted under the load, the load would fail
            // and fetch it all again.
            if (state->HasRequest()) continue;
            state->Unload();
            BundleCache::Default().ClearCachedVersion(state->Name(), state->Bundle.Hash());
            // A deleted version must not go on reading as cached: its views would call it downloaded, and a later
            // Cache would answer true and never fetch it again.
            state->ForgetCacheStatus();
        }
    }
}

void Bundles::UncacheRegion(const RegionData& region) {
    if (!_manifestReady || region.IsEmpty() || region.IncludedInBuild()) return;
    UncacheBundles(GetBundlesByName(BundleNames::RegionContent(region.Name())));
    TryUncacheScenery(region.Scenery().Get());

    const std::set<std::string> keptScenes = KeptSecondaryScenes();
    const auto isKept = [&](const campaign::MissionInfo* mission) { return keptScenes.contains(mission->SceneName()); };
    const auto uncacheShared = [&](const campaign::LevelData& level) {
        if (std::ranges::any_of(level.GetMissionInfos(), isKept)) return;
        // A city without scenery names its shared scenes with an empty scenery name, as its own set does.
        UncacheBundles(region.Scenery() ? GetScenerySecondaryScenesBundles(level, *region.Scenery())
                                        : GetBundlesByName(BundleNames::SharedScenes(level, "")));
    };
    // The daily levels first, then the repetition levels.
    for (const auto& level : region.DailyLevelsData()) uncacheShared(*level);
    for (const auto& level : region.RepetitionLevelsData()) uncacheShared(*level);
}

void Bundles::UncacheEvent(const challenges::TimeLimitedEventData& ev) {
    if (!_manifestReady) return;
    TryUncacheScenery(ev.Scenery().Get());
    UncacheBundles(GetBundlesByName({BundleNames::TimeLimitedScenes(ev.Name())}));
}

void Bundles::UncacheTournament(const challenges::TournamentWeekData& week) {
    if (!_manifestReady) return;
    TryUncacheScenery(week.Scenery().Get());
    // A week without scenery names no scenes of its own to delete.
    if (week.Scenery()) UncacheBundles(GetBundlesByName({BundleNames::TournamentScenes(week.Scenery()->SceneName())}));
}

// The manifest's record, not a set by name: a weapon whose bundle is not in the manifest leaves no breadcrumb.
void Bundles::UncacheWeapon(const WeaponData& weapon) {
    UncacheBundles({_manifestReady ? _manifest.Get(BundleNames::Weapon(weapon.Name())) : nullptr});
}

void Bundles::TryUncacheScenery(const SceneryData* scenery) {
    if (!_manifestReady || !scenery || IsSceneryInUse(*scenery)) return;
    UncacheBundles(GetBundlesByName(BundleNames::SceneryContent(scenery->SceneName())));
}

void Bundles::ClearCache() {
    BundleCache::Default().Clear();
    for (BundleState& state : _members) state.ForgetCacheStatus();
}

void Bundles::CleanupBundles() {
    while (true) {
        Composites loaded;
        for (const auto& [name, composite] : _bundlesStates) {
            if (composite->IsReady()) loaded.push_back(composite.get());
        }
        if (std::ssize(loaded) <= MaxLoadedBundles) return;
        CompositeBundleState* oldest = std::ranges::min(loaded, {}, &OldestUse);
        // Only a composite without members is left: unloading it would change nothing, and the loop would not end.
        if (oldest->BundleStates().empty()) return;
        oldest->Unload();
    }
}

}  // namespace karvex::bundles
