#include "engine/widgets/label.h"
#include "game/level/screens/win_mission.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

using Screens = LevelTest;

TEST_F(Screens, ARewardItemWritesItsTitleAndItsAmountGrouped) {
    RewardItem& item = Spawn<RewardItem>(R"({"RewardItem": {"_rewardTitle": "Title", "_rewardValue": "Value"},
        "children": {"Title": {"Label": {}}, "Value": {"Label": {}}}})");
    Step();
    item.SetInfo({.title = "Headshots", .value = 1250000});
    const auto text = [&](const char* name) { return item.GetTransform().Find(name)->GetComponent<Label>()->Text(); };
    EXPECT_EQ(text("Title"), "Headshots");
    EXPECT_EQ(text("Value"), "1,250,000");
}

}  // namespace
}  // namespace karvex::level
