#include <algorithm>

#include "base/errors.h"
#include "bundles_fixture.h"
#include "engine/content/resources.h"
#include "engine/scene/scenes.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/menus_screen.h"
#include "support/game/authored_mission.h"

namespace karvex::bundles {
namespace {

using DetachedScenes = BundlesTest;

/// The levels that play a scene of their own: the cities' detached levels and the events' matches.
std::vector<Ref<campaign::LevelData>> DetachedLevels() {
    std::vector<Ref<campaign::LevelData>> levels;
    for (const auto& region : App::User().Regions()) {
        for (const auto& level : region->DetachedLevelsData()) levels.emplace_back(level);
    }
    for (const auto& level : Resources::LoadAll<campaign::DetachedLevelData>("liveevents")) {
        // As the event's presentation does before it plays it.
        level->SetLevelType(campaign::LevelType::Detached);
        levels.emplace_back(level);
    }
    return levels;
}

std::vector<std::string> NamesOf(const BundleSet& bundles) {
    std::vector<std::string> names;
    for (const IBundle* bundle : bundles) names.push_back(bundle->GetName());
    return names;
}

TEST_F(DetachedScenes, EachIsDownloadedWithItsLevelAndFoundInTheBundleItCameIn) {
    CreateApp();
    const std::vector<Ref<campaign::LevelData>> levels = DetachedLevels();
    ASSERT_GE(levels.size(), 2U);
    for (const Ref<campaign::LevelData>& level : levels) {
        SCOPED_TRACE(level->Name());
        const std::string& scene = level->SceneName();
        const ManifestBundle* holder = Manager().FindBundleScene(scene);
        ASSERT_TRUE(holder) << scene << " is in no bundle";
        EXPECT_FALSE(holder->Included);
        const BundleSet bundles = level->GetBundles();
        EXPECT_THAT(NamesOf(bundles), testing::Contains(holder->Name));

        // As a downloader the level only reports on its content; fetching it is the city's or the manager's.
        IBundleDownloader& downloader = level->AsBundleDownloader();
        EXPECT_FALSE(Scenes::CanLoad(scene));
        EXPECT_FALSE(downloader.IsCached());
        EXPECT_EQ(downloader.GetAvailableSize(), Manager().GetDownloadState(bundles).AvailableSize);
        EXPECT_THROW(downloader.Request(), NotSupportedError);
        EXPECT_THROW(downloader.Cache(), NotSupportedError);
        ASSERT_TRUE(Game().RunUntil([&] { return Manager().Request(bundles); }));
        EXPECT_TRUE(downloader.IsCached());
        EXPECT_TRUE(Scenes::CanLoad(scene));
    }
}

TEST_F(DetachedScenes, ALevelWhoseSceneIsInNoneOfItsBundlesGoesBackHomeAndIsNotStarted) {
    Boot(Veteran);
    campaign::LevelData& range = *App::User().Regions()[0].DetachedLevelsData().front();
    // As if its mission had not said that its scene is in a bundle of its own: the shared scenery's is asked for,
    // and it is ready without holding the scene.
    campaign::Reauthor(range.CurrentMissionInfo(), JsonValue::Object({{"_sceneryShared", true}}));
    const int starts = range.NumberOfStarts();

    Play(range);
    EXPECT_EQ(App::State(), AppState::Menus);
    EXPECT_EQ(range.NumberOfStarts(), starts);
    EXPECT_TRUE(Manager().IsReady(range.GetBundles()));
    EXPECT_FALSE(Scenes::CanLoad(range.SceneName()));
}

}  // namespace
}  // namespace karvex::bundles
