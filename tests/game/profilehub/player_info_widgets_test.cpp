/*
 * Builds two profile widgets from their templates and checks them through the scene: the ladder of
 * patents with its rank bar, and the tab bar with its marker. Each test instantiates a template,
 * gives the component its input, steps frames so that building and layout can run, then reads
 * texts, sizes and positions back from the named scene objects. Values set on a component and the
 * events it raises are checked at once, while marker positions are read only after a further
 * frame.
 */
#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/controls/tabs.h"
#include "game/profilehub/nest/patent_info_view.h"
#include "game/profilehub/nest/profile_tab_selector.h"
#include "support/engine/widget_fixture.h"

namespace karvex::profilehub {
namespace {

using pvp::Patent;

/// The profile's small player-info widgets, from their templates.
class PlayerInfoWidgets : public WidgetTest {
protected:
    // The template's copy is parented to an empty Holder on a fresh canvas and switched on here,
    // whatever state the template is stored in. No frame has been stepped on return, so a test can
    // still set input or subscribe first.
    SceneObject& Show(const char* templateName) {
        SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
        SceneObject& view = Instantiate(Resources::Load<SceneObject>(templateName),
                                        canvas.GetTransform().Find("Holder")->GetSceneObject().GetTransform())
                                ->GetSceneObject();
        view.SetActive(true);
        return view;
    }
};

/// The ladder's items, in the grid's order; the template among them stays inactive.
std::vector<Ref<PlayerInfoPatentViewItem>> LadderItems(SceneObject& view) {
    std::vector<Ref<PlayerInfoPatentViewItem>> items;
    for (const Ref<Transform>& child : view.GetTransform().Find("Ladder/Content")->Children()) {
        const Ref<PlayerInfoPatentViewItem> item = child->GetSceneObject().GetComponent<PlayerInfoPatentViewItem>();
        // Children without the item component give a null reference, so that test must come before
        // the active one.
        if (item && child->GetSceneObject().ActiveSelf()) items.push_back(item);
    }
    return items;
}

TEST_F(PlayerInfoWidgets, ThePatentLadderHoldsEveryPatentInOrderAndMarksThePlayersWithItsRankPoints) {
    SceneObject& object = Show("profilehub/nest/PatentInfoView");
    ASSERT_TRUE(object.GetComponent<PatentInfoView>());
    PatentInfoView& view = *object.GetComponent<PatentInfoView>();
    // Given before the ladder is built, applied once it is.
    view.SetPlayerCurrentPatent(Patent::SilverWolf, 1.5F, 2.5F);
    StepFrames(4);
    const std::vector<Ref<PlayerInfoPatentViewItem>> items = LadderItems(object);
    ASSERT_EQ(items.size(), 18u);
    ASSERT_TRUE(SceneObject::Find("Selected"));
    const Ref<SceneObject> rank = SceneObject::Find("Rank/Label");
    ASSERT_TRUE(rank);
    // Position in the ladder equals the enum's value; the lookup of the wolf's item by its cast
    // patent relies on this.
    for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(items[i]->ItemPatent, static_cast<Patent>(i));
    EXPECT_EQ(items[0]->GetTransform().Find("Name")->GetComponent<Label>()->Text(), "Copper Raven");

    const auto& wolf = items[static_cast<std::size_t>(Patent::SilverWolf)];
    const auto nameSize = [](const Ref<PlayerInfoPatentViewItem>& item) {
        return item->GetTransform().Find("Name")->GetComponent<Label>()->FontSize();
    };
    EXPECT_FLOAT_EQ(nameSize(wolf), 22) << "written larger while selected";
    EXPECT_FLOAT_EQ(nameSize(items[0]), 16);
    EXPECT_EQ(SceneObject::Find("Selected")->GetTransform().Parent(), &wolf->GetTransform());
    EXPECT_EQ(Part<Label>("Rank/Label").Text(), "2 / 2") << "halves to the even number";
    // The bar takes the unrounded points, 1.5 / 2.5 = 0.6; the rounded label's 2 / 2 would fill
    // it.
    EXPECT_FLOAT_EQ(Part<ProgressBar>("Rank/Bar").Value(), 0.6F);
    EXPECT_TRUE(rank->ActiveSelf());

    // Selecting again changes nothing; the insignia never drifts.
    const Vector3 at = wolf->GetTransform().Find("Insignia")->LocalPosition();
    // The item is already selected here, so a raise added on every call would lift the insignia
    // another 12 each time.
    wolf->SetSelected(true);
    wolf->SetSelected(true);
    EXPECT_EQ(wolf->GetTransform().Find("Insignia")->LocalPosition(), at);
    const Vector3 down = items[0]->GetTransform().Find("Insignia")->LocalPosition();
    EXPECT_FLOAT_EQ(at.y - down.y, 12) << "the selected one stands higher";

    // Points of four digits or more are grouped, as the game writes every number.
    view.SetPlayerCurrentPatent(Patent::SilverWolf, 1500, 12500);
    EXPECT_EQ(Part<Label>("Rank/Label").Text(), "1,500 / 12,500");

    view.SetPlayerCurrentPatent(Patent::GoldenSkull, 0, 0);
    EXPECT_FALSE(rank->ActiveSelf()) << "no rank after the last";
    // With 0 of 0 points a plain division would give NaN, which fails this comparison; the bar has
    // to read empty instead.
    EXPECT_FLOAT_EQ(Part<ProgressBar>("Rank/Bar").Value(), 0);
}

TEST_F(PlayerInfoWidgets, TheTabMarkerFollowsTheSelectedTabAndForgetsItWhenHidden) {
    SceneObject& bar = Show("profilehub/nest/ProfileTabBar");
    ProfileTabSelector& selector = *bar.GetComponent<ProfileTabSelector>();
    std::vector<std::string> changes;
    // Subscribed before the first frames, so the single "Summary" expected after the reset also
    // shows that start-up raised no change.
    selector.OnTabChange.Subscribe(
        [&](const Ref<ui::UITab>& tab) { changes.push_back(tab ? tab->GetSceneObject().Name() : "none"); });
    StepFrames(3);
    // The rectangle is looked up anew on each call, so a comparison sees where the layout stands
    // now.
    const auto centreX = [](const char* name) { return RectOf(name).Center().x; };

    selector.Reset();
    EXPECT_EQ(changes, std::vector<std::string>{"Summary"});
    StepFrames(1);
    EXPECT_FLOAT_EQ(centreX("Marker"), centreX("Tabs/Summary"));
    EXPECT_FLOAT_EQ(RectOf("Marker").width, RectOf("Tabs/Summary").width);

    Tap("Tabs/Gears");
    StepFrames(2);
    EXPECT_EQ(selector.CurrentTab()->GetSceneObject().Name(), "Gears");
    EXPECT_FLOAT_EQ(centreX("Marker"), centreX("Tabs/Gears"));
    EXPECT_FALSE(Part<ui::UITab>("Tabs/Gears").IsUsable()) << "the current tab cannot be tapped";

    // Hiding a tab lays the bar out again under the marker.
    selector.SetTabState(&Part<ui::UITab>("Tabs/Weapons"), false);
    StepFrames(1);
    // Both centres are read after the new layout, so a marker left at the old place of Gears would
    // fail if the tab moved.
    EXPECT_FLOAT_EQ(centreX("Marker"), centreX("Tabs/Gears"));

    // Drops the entries for Summary and Gears, leaving just what hiding the bar raises: one change
    // with a null tab, recorded as "none" without a frame in between.
    changes.clear();
    bar.SetActive(false);
    EXPECT_EQ(changes, std::vector<std::string>{"none"});
    EXPECT_FALSE(selector.CurrentTab());
}

}  // namespace
}  // namespace karvex::profilehub
