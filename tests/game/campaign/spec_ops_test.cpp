#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/rect_transform.h"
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

// The back key does nothing while it shows; Escape continues once the bottom bar offers it.
TEST_F(SpecOps, EscapeContinuesOnlyOnceTheBottomBarIsUp) {
    Boot({.primaryMissions = 9, .specOpsMissions = 1});
    menus::MenusUiControl& shell = *menus::MenusUiControl::Find();
    SpecOpsPresentation& presentation = *shell.ViewPresenter().PopupFactory().GetPreloaded<SpecOpsPresentation>();
    const auto screen = shell.CurrentScreenType();

    presentation.ShowFinish(SpecOp(0));
    Game().Seconds(1);
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EXPECT_TRUE(presentation.Running());
    EXPECT_TRUE(presentation.IsShowing());

    ASSERT_TRUE(Game().RunUntil(
        [this] {
            const Ref<SceneObject> bar = Game().Find("BottomBar/Continue");
            return bar && bar->ActiveInHierarchy();
        },
        20));
    Game().PressKey(Key::Escape);
    Game().Seconds(3);
    EXPECT_FALSE(presentation.Running());
    EXPECT_FALSE(presentation.IsShowing());
    EXPECT_EQ(shell.CurrentScreenType(), screen);
}

float XOf(const SpecOpsCard& card) {
    return card.GetComponent<RectTransform>()->AnchoredPosition().x;
}

// The row runs a card's index on into the next cities, hides the first city's title, makes room after a widened card,
// and crosses out a finished one with the grey photo's mark taken off.
TEST_F(SpecOps, TheRowAddressesAcrossCitiesAndMakesRoomForAWidenedCard) {
    Boot({.primaryMissions = 9, .specOpsMissions = 1});
    SpecOpsPresentation& presentation =
        *menus::MenusUiControl::Find()->ViewPresenter().PopupFactory().GetPreloaded<SpecOpsPresentation>();
    presentation.ShowFinish(SpecOp(0));
    Game().Seconds(15);

    const Ref<SpecOpsCardList> cards = FindObjectOfType<SpecOpsCardList>();
    ASSERT_TRUE(cards);
    const int firstCity = App::User().Regions()[0].SpecialLevels().Count();
    ASSERT_GT(App::User().Regions()[1].SpecialLevels().Count(), 1);
    EXPECT_EQ(&cards->SetPosition(0, firstCity + 1), &cards->GetCard(1, 1));
    EXPECT_FALSE(cards->IsMoving());

    const auto divisions = cards->GetComponentsInChildren<SpecOpsDivision>(true);
    ASSERT_GE(divisions.size(), 2U);
    EXPECT_FALSE(divisions[0]->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(divisions[1]->GetSceneObject().ActiveSelf());
    EXPECT_EQ(divisions[1]->Title(), ToUpper(App::User().Regions()[1].Title()));

    SpecOpsCard& finished = cards->GetCard(0, 0);
    const Ref<Transform> mark = finished.GetTransform().Find("GreyPhoto/Stamp");
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(finished.GetTransform().Find("Cross")->GetSceneObject().ActiveSelf());

    SpecOpsCard& widened = cards->GetCard(1, 0);
    SpecOpsCard& after = cards->GetCard(1, 1);
    widened.SetHightlightWidth(false);
    widened.SetHightlightTextWidth(false);
    Game().Frames(1);
    const float narrowWidth = widened.Width();
    const float before = XOf(after);
    widened.SetHightlightWidth(true);
    EXPECT_TRUE(widened.HightlightWidth());
    Game().Frames(1);
    EXPECT_FLOAT_EQ(XOf(after) - before, widened.Width() - narrowWidth);
    EXPECT_GT(widened.Width(), narrowWidth);
    Game().Tap("BottomBar/Continue");
}

}  // namespace
}  // namespace karvex::campaign
