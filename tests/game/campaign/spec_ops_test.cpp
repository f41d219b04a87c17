#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/specops/spec_ops_card.h"
#include "game/campaign/specops/spec_ops_card_list.h"
#include "game/campaign/specops/spec_ops_presentation.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/shell/menus_ui_control.h"
#include "support/game/game_test.h"

namespace karvex::campaign {
namespace {

using app::App;
using SpecOps = GameTest;

SpecialLevelData& SpecOp(int number) {
    return dynamic_cast<SpecialLevelData&>(App::User().Regions()[0].SpecialLevels()[number]);
}

// The staging popup stays loaded with the menus: one continue must not leave the next showing without its bar.
TEST_F(SpecOps, EachStagingInOneVisitToTheMenusCanBeContinued) {
    Boot({.primaryMissions = 9, .specOpsMissions = 1});
    SpecOpsPresentation& presentation =
        *menus::MenusUiControl::Find()->ViewPresenter().PopupFactory().GetPreloaded<SpecOpsPresentation>();

    presentation.ShowFinish(SpecOp(0));
    Game().Seconds(15);
    Game().Tap("BottomBar/Continue");
    Game().Seconds(3);
    EXPECT_FALSE(presentation.IsShowing());

    const Ref<home::TopBarView> topBar = FindObjectOfType<home::TopBarView>();
    ASSERT_TRUE(topBar && topBar->GetSceneObject().ActiveInHierarchy());
    presentation.ShowStart(SpecOp(1));
    Game().Seconds(15);
    // A start takes the menus' bar away: the mission follows.
    EXPECT_FALSE(topBar->GetSceneObject().ActiveSelf());
    // The won spec op's card is greyed, the coming one's is not, and every card of the city has its picture.
    const Ref<SpecOpsCardList> cards = FindObjectOfType<SpecOpsCardList>();
    ASSERT_TRUE(cards);
    EXPECT_TRUE(cards->GetCard(0, 0).Grayed());
    EXPECT_FALSE(cards->GetCard(0, 1).Grayed());
    EXPECT_TRUE(cards->IsAllPicturesReady());
    Game().Tap("BottomBar/Continue");
}

}  // namespace
}  // namespace karvex::campaign
