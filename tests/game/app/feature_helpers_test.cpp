#include <gmock/gmock.h>

#include "game/app/app.h"
#include "game/campaign/model/save_records.h"
#include "support/game/game_test.h"

namespace karvex::app {
namespace {

using LevelsWon = GameTest;

// Wins are counted from the records of every list, each win of a level once, up to the first locked city.
TEST_F(LevelsWon, CountEveryWinOfTheUnlockedCitiesBeforeTheFirstLockedOne) {
    Boot();
    const auto& cities = App::SinglePlayerProgressionRepository().Regions();
    ASSERT_GE(cities.size(), 2U);
    std::vector<campaign::RegionSaveInfo*> records;
    for (const auto& [id, city] : cities) records.push_back(city.get());
    for (campaign::RegionSaveInfo* city : records) {
        for (auto* levels : {&city->primarySaveInfos, &city->specialSaveInfos, &city->repetitionSaveInfos,
                             &city->dailyLevelSaveInfos}) {
            for (campaign::LevelSaveInfo& level : *levels) level.numberOfWins = 0;
        }
    }
    ASSERT_FALSE(records[0]->primarySaveInfos.empty());
    ASSERT_FALSE(records[0]->specialSaveInfos.empty());
    records[0]->primarySaveInfos[0].numberOfWins = 3;
    records[0]->specialSaveInfos[0].numberOfWins = 1;
    if (!records[0]->repetitionSaveInfos.empty()) records[0]->repetitionSaveInfos[0].numberOfWins = 2;
    const int firstCity = 4 + (records[0]->repetitionSaveInfos.empty() ? 0 : 2);
    EXPECT_EQ(App::GetNumberOfLevelsWon(), firstCity);

    records[1]->isUnlocked = false;
    ASSERT_FALSE(records[1]->primarySaveInfos.empty());
    records[1]->primarySaveInfos[0].numberOfWins = 5;
    EXPECT_EQ(App::GetNumberOfLevelsWon(), firstCity);
    records[1]->isUnlocked = true;
    EXPECT_EQ(App::GetNumberOfLevelsWon(), firstCity + 5);
    // A locked first city hides every city after it.
    records[0]->isUnlocked = false;
    EXPECT_EQ(App::GetNumberOfLevelsWon(), 0);
}

}  // namespace
}  // namespace karvex::app
