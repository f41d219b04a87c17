/*
 * Checks how MiniCardViewSetup stacks a screen's side cards and when it places them again. The
 * test's cards report whether they want to be shown and how tall they are, and record the place
 * they are given; the fixture keeps them in creation order, so that indices match the windows
 * handed to the setup. Changes are followed from OnPresent until OnDismiss.
 */
#include <optional>
#include <vector>

#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/screens/mini_card_view_setup.h"
#include "support/framework/ui_fixture.h"

namespace karvex::menus {
namespace {

class SideCard : public ui::WindowView, public MiniCardView {
public:
    bool ShouldShowMiniCardUi() const override { return wanted; }
    // The parameter is the place given to the card and hides the member of the same name, the
    // card's own height, which GetMiniCardHeight reports.
    void SetupMiniCard(float height, bool keepShowingWhenFull) override {
        placedAt = height;
        keptWhenFull = keepShowingWhenFull;
    }
    void UpdateVisibility() override { ++visibilityUpdates; }
    int GetMiniCardHeight() const override { return height; }

    bool wanted = true;
    int height = 0;
    std::optional<float> placedAt;
    bool keptWhenFull = false;
    int visibilityUpdates = 0;
};
KARVEX_COMPONENT(SideCard);

class MiniCards : public ui::UiTest {
protected:
    Ref<ui::WindowView> Card(int height, bool wanted = true) {
        SceneObject& object = SceneObject::Create("Card");
        auto& card = object.AddComponent<SideCard>();
        card.height = height;
        card.wanted = wanted;
        _cards.emplace_back(&card);
        return &card;
    }
    /// Where each card was placed, in order; -1000 for one never placed.
    std::vector<float> Placed() const {
        std::vector<float> positions;
        for (const Ref<SideCard>& card : _cards) positions.push_back(card->placedAt.value_or(-1000));
        return positions;
    }
    SideCard& At(std::size_t index) { return *_cards.at(index); }
    void Forget() { _cards.clear(); }

private:
    std::vector<Ref<SideCard>> _cards;
};

TEST_F(MiniCards, StackFromTheirScreensPlaceWithoutGapsForHiddenOnes) {
    struct Case {
        MiniCardPosition position;
        std::vector<float> placed;
    };
    // The places fit card centres with 8 between neighbours: heights 100 and 60 give 50 + 30 + 8 =
    // 88, so Bottom goes from -135 to -47 and then to 41. Bottom and BottomMid stack towards
    // higher values, Top and Middle towards lower ones. The unwanted card of 500 takes no room.
    for (const auto& [position, placed] : std::vector<Case>{{MiniCardPosition::Bottom, {-135, -47, -1000, 41}},
                                                            {MiniCardPosition::Top, {200, 112, -1000, 24}},
                                                            {MiniCardPosition::Middle, {0, -88, -1000, -176}},
                                                            {MiniCardPosition::BottomMid, {-30, 58, -1000, 146}}}) {
        Forget();
        // Elements in braces are evaluated from left to right, so the cards are registered in the
        // order of the list.
        const std::vector windows{Card(100), Card(60), Card(500, false), Card(100)};
        MiniCardViewSetup setup(windows, position, position == MiniCardPosition::Bottom);
        setup.OnPresent();
        EXPECT_EQ(Placed(), placed) << static_cast<int>(position);
        EXPECT_EQ(At(2).visibilityUpdates, 1);
        EXPECT_EQ(At(0).keptWhenFull, position == MiniCardPosition::Bottom);
    }
}

TEST_F(MiniCards, FollowChangesOnlyWhileTheirScreenIsPresented) {
    const std::vector windows{Card(100), Card(60)};
    MiniCardViewSetup setup(windows, MiniCardPosition::Top, false);
    At(0).wanted = false;
    At(0).VisibilityChange();
    EXPECT_EQ(Placed(), (std::vector<float>{-1000, -1000}));

    setup.OnPresent();
    EXPECT_EQ(Placed(), (std::vector<float>{-1000, 200}));
    At(0).wanted = true;
    remoteconfig::RemoteConfig::Changed()();
    EXPECT_EQ(Placed(), (std::vector<float>{200, 112}));

    setup.OnDismiss();
    // Were this change followed, the second card would move to 200 - (50 + 5 + 8) = 137.
    At(1).height = 10;
    At(1).VisibilityChange();
    EXPECT_EQ(Placed(), (std::vector<float>{200, 112}));
    // The two updates come from presenting and from the configuration change; the signals before
    // and after the presentation add none.
    EXPECT_EQ(At(1).visibilityUpdates, 2);
}

}  // namespace
}  // namespace karvex::menus
