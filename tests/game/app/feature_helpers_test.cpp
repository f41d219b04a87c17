/*
 * Sets win counts directly in the progression's save records and checks the total that the app
 * derives from them, first with the second city locked and unlocked, then with the first one
 * locked.
 */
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
        for (auto* levels : {&city->PrimarySaveInfos, &city->SpecialSaveInfos, &city->RepetitionSaveInfos,
                             &city->DailyLevelSaveInfos}) {
            // Whatever wins the new game's records start with would shift the totals below, so
            // every list is cleared first.
            for (campaign::LevelSaveInfo& level : *levels) level.NumberOfWins = 0;
        }
    }
    ASSERT_FALSE(records[0]->PrimarySaveInfos.empty());
    ASSERT_FALSE(records[0]->SpecialSaveInfos.empty());
    records[0]->PrimarySaveInfos[0].NumberOfWins = 3;
    records[0]->SpecialSaveInfos[0].NumberOfWins = 1;
    if (!records[0]->RepetitionSaveInfos.empty()) records[0]->RepetitionSaveInfos[0].NumberOfWins = 2;
    // 3 primary wins and 1 special win make 4; the 2 repetition wins count only if that list has a
    // record to hold them.
    const int firstCity = 4 + (records[0]->RepetitionSaveInfos.empty() ? 0 : 2);
    EXPECT_EQ(App::GetNumberOfLevelsWon(), firstCity);

    records[1]->IsUnlocked = false;
    ASSERT_FALSE(records[1]->PrimarySaveInfos.empty());
    records[1]->PrimarySaveInfos[0].NumberOfWins = 5;
    EXPECT_EQ(App::GetNumberOfLevelsWon(), firstCity);
    records[1]->IsUnlocked = true;
    // The same 5 wins count as soon as the city is unlocked, so the total is 9, or 11 with the
    // repetition record.
    EXPECT_EQ(App::GetNumberOfLevelsWon(), firstCity + 5);
    // A locked first city hides every city after it.
    records[0]->IsUnlocked = false;
    EXPECT_EQ(App::GetNumberOfLevelsWon(), 0);
}

}  // namespace
}  // namespace karvex::app
