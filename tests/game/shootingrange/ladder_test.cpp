/*
 * Feeds records to the shooting range challenge's widgets and reads back what they then show:
 * texts, active children, materials and screen rectangles. The Ladder tests share one HUD, with
 * the strip manager and the setter that SetUp makes for them, while the WidgetTest ones build the
 * single widget they need under an empty holder. In the ladder tests a round list and a current
 * round go through RoundScrollSetter to the manager, and the checks look at its two strips and its
 * current cell. Slides, layout and rebuilt children take effect over frames, so the tests step the
 * clock between a change and the checks that depend on it.
 */
#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/challenges/shootingrange/level.h"
#include "game/challenges/shootingrange/prize_views.h"
#include "game/challenges/shootingrange/round_ladder.h"
#include "game/weapons/model/weapon_data.h"
#include "support/engine/widget_fixture.h"

namespace karvex::shootingrange {
namespace {

using State = ShootingRangeChallengeRound::State;

/// The range's HUD on a canvas of its own, and its ladder's setters.
class Ladder : public WidgetTest {
protected:
    // Puts the HUD under a bare holder and runs it for two frames before the manager is looked up
    // by name. The setter comes last because it is built on that manager.
    void SetUp() override {
        SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
        hud = &Instantiate(Resources::Load<SceneObject>("shootingrange/ShootingRangeChallengeHud"),
                           canvas.GetTransform().Find("Holder")->GetSceneObject().GetTransform())
                   ->GetSceneObject();
        // Activated explicitly, so that the tests do not depend on the active state the template
        // was stored with.
        hud->SetActive(true);
        StepFrames(2);
        manager = &Part<ShootingRangeChallengeRoundScrollManager>("Ladder");
        setter = std::make_unique<RoundScrollSetter>(*manager, manager);
    }

    /// Eight rounds: bonus rounds 3 and 7, jackpots 5 and 8.
    static RoundList Rounds(int count = 8) {
        // Numbers start at 1, so a round sits at the index one below its number. The kinds are
        // tied to the numbers and not to the count: a list of 5 keeps bonus 3 and ends on jackpot
        // 5, while a list of 12 leaves rounds 9 to 12 plain.
        RoundList list;
        for (int n = 1; n <= count; ++n) {
            list.Rounds.push_back({.Number = n, .IsBonus = n == 3 || n == 7, .IsJackpot = n == 5 || n == 8});
        }
        return list;
    }

    // Only the round number is set and the rest of the challenge keeps its defaults. The tests use
    // 0 for the time before the first round, and a number past the list's end for a ladder that
    // has been won.
    static ShootingRangeChallenge At(int round) {
        ShootingRangeChallenge challenge;
        challenge.CurrentRoundNumber = round;
        return challenge;
    }

    ShootingRangeChallengeRoundScroll& Next() { return *manager->NextRoundsScroll(); }
    ShootingRangeChallengeRoundScroll& Previous() { return *manager->PreviousRoundsScroll(); }
    // The distance from one cell to the next: the cell's width with its padding on both sides.
    // With a padding of 5 and a width of 90 it is 100, so at round 2 the strip of next rounds is
    // expected at -200.
    static float Pitch(ShootingRangeChallengeRoundScroll& strip) { return 2 * strip.Padding() + strip.RoundWidth(); }

    // Gives the marks in the order of the cells, so entry k belongs to round k + 1 and the whole
    // strip can be compared with one literal list.
    static std::vector<bool> Marks(const std::vector<Ref<ShootingRangeChallengeRound>>& cells) {
        std::vector<bool> marks;
        for (const auto& cell : cells) marks.push_back(cell->RoundData().ShowShotIcon);
        return marks;
    }

    /// One of the HUD's own widgets, by its path under the HUD.
    Rect Panel(std::string_view path) const {
        return hud->GetTransform().Find(path)->GetComponent<RectTransform>()->ScreenRect();
    }

    Ref<SceneObject> hud;
    Ref<ShootingRangeChallengeRoundScrollManager> manager;
    // Declared last, the setter is destroyed first, ahead of the reference to the manager it was
    // built on.
    std::unique_ptr<RoundScrollSetter> setter;
};

TEST_F(Ladder, ACellWritesItsRoundNumberWithGroupedDigitsAndNeverShortened) {
    RoundList rounds;
    // A single round whose number is far from its index: the text can come only from the record's
    // Number, not from counting cells.
    rounds.Rounds.push_back({.Number = 1234567});
    setter->Initialize(At(1), rounds);
    StepFrames(3);
    ASSERT_EQ(Next().Rounds().size(), 1u);
    EXPECT_EQ(Next().Rounds()[0]->RoundData().RoundNumber, "1,234,567");
    EXPECT_EQ(Previous().Rounds()[0]->RoundData().RoundNumber, "1,234,567");
}

TEST_F(Ladder, TheJackpotBannerNamesTheNextJackpotRoundAndCallsTheLastOneTheSuperJackpot) {
    ShootingRangeChallengeJackpotAlert& banner = *hud->GetComponentInChildren<ShootingRangeChallengeJackpotAlert>(true);
    const auto text = [this](const char* path) {
        return hud->GetTransform().Find(path)->GetComponent<Label>()->Text();
    };
    struct Case {
        int next;
        int last;
        const char* title;
        const char* value;
    };
    // What picks the title is whether the next jackpot is the last round: 100 of 100 gets the
    // final wording, 25 of 100 and 1,234,567 of 2,000,000 the ordinary one. The third case also
    // checks that the digits are grouped.
    const Case cases[] = {{25, 100, "Next super jackpot: round", "25"},
                          {100, 100, "Super jackpot round:", "100"},
                          {1234567, 2000000, "Next super jackpot: round", "1,234,567"}};
    for (const Case& c : cases) {
        banner.SetJackpotAlertData({.IsOnJackpot = false, .NextJackpotRoundNumber = c.next, .LastRound = c.last});
        EXPECT_EQ(text("Jackpot/Next/Title"), c.title) << c.next;
        EXPECT_EQ(text("Jackpot/Next/Value"), c.value) << c.next;
    }
    // The colon follows the title as it stands, in French as in English.
    localization::Localization::SetLanguage(localization::Localization::French);
    StepFrames(2);
    // The same data as in the second case is applied again after the switch, so the banner writes
    // its title in the new language.
    banner.SetJackpotAlertData({.IsOnJackpot = false, .NextJackpotRoundNumber = 100, .LastRound = 100});
    EXPECT_EQ(text("Jackpot/Next/Title"), "Manche super jackpot:");
    // The language is set through a static call and not on this banner, so it could outlast the
    // test if it were not put back. The check before this is an EXPECT, which carries on after a
    // failure; an ASSERT there would return and skip this line.
    localization::Localization::SetLanguage(localization::Localization::English);
}

TEST_F(Ladder, BeforeTheFirstRoundTheCurrentCellShowsZeroAndBothStripsStandAtTheirStarts) {
    const RoundList rounds = Rounds();
    setter->Initialize(At(0), rounds);
    StepFrames(3);
    ASSERT_EQ(Next().Rounds().size(), 8u);
    ASSERT_EQ(Previous().Rounds().size(), 8u);
    EXPECT_EQ(manager->CurrentRound()->RoundData().RoundNumber, "0");
    EXPECT_EQ(manager->CurrentRound()->RoundData().CurrentState, State::Normal);
    EXPECT_FLOAT_EQ(Next().CurrentOffset(), 0);
    // The strip of previous rounds starts one pitch beyond its scroll width, and both strips then
    // move the same way by one pitch a round. With a pitch of 100 and a scroll width of 300 it
    // stands at 400 before round 1 and at 300 in it, while the other strip goes from 0 to -100.
    EXPECT_FLOAT_EQ(Previous().CurrentOffset(), Pitch(Previous()) + Previous().ScrollWidth());
    EXPECT_GT(Next().RoundWidth(), 0);

    // Indexed from 0, so the bonus looks at 2 and 6 are rounds 3 and 7, and the jackpots at 4 and
    // 7 are rounds 5 and 8. Both strips hold a cell for every round of the list, not just the
    // rounds on their own side.
    const State looks[] = {State::Normal,  State::Normal, State::Bonus, State::Normal,
                           State::Jackpot, State::Normal, State::Bonus, State::Jackpot};
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(Next().Rounds()[k]->RoundData().CurrentState, looks[k]) << k;
        EXPECT_EQ(Previous().Rounds()[k]->RoundData().CurrentState, looks[k]) << k;
        // Reads the label itself, since the record could hold the right number while the widget
        // shows another.
        EXPECT_EQ(Next().Rounds()[k]->GetTransform().Find("Number")->GetComponent<Label>()->Text(),
                  std::to_string(k + 1));
    }
    // Index 4 is round 5, a jackpot. Its own face has to be switched on and the normal one off, or
    // the two would be drawn together.
    EXPECT_TRUE(Next().Rounds()[4]->GetTransform().Find("Jackpot")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(Next().Rounds()[4]->GetTransform().Find("Normal")->GetSceneObject().ActiveSelf());
}

TEST_F(Ladder, EachRoundStartSlidesTheStripsAndMarksTheRoundJustPlayed) {
    const RoundList rounds = Rounds();
    setter->Initialize(At(0), rounds);
    StepFrames(3);

    // The first move waits a frame.
    setter->SetupRoundsToNextRound(At(1), rounds);
    EXPECT_EQ(manager->CurrentRound()->RoundData().RoundNumber, "0");
    StepFrames(1);
    EXPECT_EQ(manager->CurrentRound()->RoundData().RoundNumber, "1");
    EXPECT_EQ(Marks(Next().Rounds()), std::vector<bool>(8, false)) << "round 1 marks nothing";
    StepSeconds(2);
    // Two seconds are enough for the slide to end, so the offset can be compared with its exact
    // resting place.
    EXPECT_FLOAT_EQ(Next().CurrentOffset(), -Pitch(Next()));
    EXPECT_FLOAT_EQ(Previous().CurrentOffset(), Previous().ScrollWidth());

    setter->SetupRoundsToNextRound(At(2), rounds);
    EXPECT_EQ(manager->CurrentRound()->RoundData().RoundNumber, "2") << "later moves at once";
    // The marked cells are those of the rounds before the current one: none in round 1, the first
    // in round 2, the first two in round 3.
    const std::vector<bool> first = {true, false, false, false, false, false, false, false};
    EXPECT_EQ(Marks(Next().Rounds()), first);
    EXPECT_EQ(Marks(Previous().Rounds()), first);
    StepFrames(2);
    // Two frames into the move from round 1 to round 2 the offset lies strictly between the two
    // resting places, between -100 and -200 for a pitch of 100. A strip that jumped would already
    // be at the far end, and one that had not started would still be at the near one.
    EXPECT_GT(Next().CurrentOffset(), -2 * Pitch(Next())) << "it slides";
    EXPECT_LT(Next().CurrentOffset(), -Pitch(Next()));
    StepSeconds(2);
    EXPECT_FLOAT_EQ(Next().CurrentOffset(), -2 * Pitch(Next()));

    // Goes from round 2 straight to 5. The look comes from the record of the round arrived at, and
    // it is there as soon as the call returns, with no frame stepped.
    setter->SetupRoundsToNextRound(At(5), rounds);
    EXPECT_EQ(manager->CurrentRound()->RoundData().CurrentState, State::Jackpot) << "the current cell takes its look";

    // Past the last round (a won ladder) the count holds.
    setter->SetupRoundsToNextRound(At(9), rounds);
    EXPECT_EQ(manager->ScrollManagerData().CurrentRoundNumber, 8);
    EXPECT_EQ(manager->CurrentRound()->RoundData().RoundNumber, "8");
}

TEST_F(Ladder, AnotherRoundCountRebuildsTheCellsAndTheLadderMovesBetweenItsPlaces) {
    setter->Initialize(At(3), Rounds());
    StepFrames(3);
    EXPECT_EQ(Marks(Next().Rounds()), (std::vector<bool>{true, true, false, false, false, false, false, false}));
    setter->Initialize(At(1), Rounds(5));
    StepFrames(3);
    EXPECT_EQ(Next().Rounds().size(), 5u);
    int cells = 0;
    // Counts the active children of the cells' parent and not just the strip's own list: cells
    // left over from the eight rounds could have dropped out of that list and still be on screen.
    // Children that are switched off do not count.
    for (const Transform* child : Next().Rounds().front()->GetTransform().Parent()->ChildPointers()) {
        cells += child->GetSceneObject().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(cells, 5);

    auto& ladder = *SceneObject::Find("Ladder")->GetComponent<RectTransform>();
    // Taken before any place is set: the ladder is expected to start at its top place, so the
    // first SetToTop must leave this rectangle as it is.
    const Rect top = ladder.ScreenRect();
    RoundScrollPositionSetter position(
        SceneObject::Find("Ladder")->GetComponent<ShootingRangeChallengeRoundScrollPositionSetter>());
    position.SetToTop();
    StepFrames(1);
    EXPECT_EQ(ladder.ScreenRect(), top);
    position.SetToBottom();
    StepFrames(1);
    EXPECT_EQ(ladder.ScreenRect(), RectOf("LadderBottom"));
    position.SetToTop();
    StepFrames(1);
    EXPECT_EQ(ladder.ScreenRect(), RectOf("LadderTop"));
}

TEST_F(Ladder, InEitherPlaceTheLadderShowsWholeCellsClearOfTheHudsPanelsFromFourByThreeToUltraWide) {
    setter->Initialize(At(1), Rounds(12));
    StepFrames(3);
    // Round 2 takes both strips off their starting offsets, and the two seconds let the slide
    // finish. Measured in the middle of a slide, a cell could be cut by its window's edge and fail
    // the check for whole cells.
    setter->SetupRoundsToNextRound(At(2), Rounds(12));
    StepSeconds(2);
    RoundScrollPositionSetter position(
        SceneObject::Find("Ladder")->GetComponent<ShootingRangeChallengeRoundScrollPositionSetter>());
    // The diamonds that come back, the prizes with the way out, the next jackpot and the automatic shot.
    const std::vector<const char*> panels = {"ContinueGems", "Prizes", "Jackpot", "AutoShot", "AutoShot/Caption"};
    // Width over height is about 1.33, 1.78 and 2.33. Each window is tried with the ladder in both
    // places, which makes six layouts.
    for (const auto [width, height] : {std::pair(1024, 768), std::pair(1280, 720), std::pair(2520, 1080)}) {
        Screen::SetSize(width, height);
        for (const bool top : {true, false}) {
            if (top) {
                position.SetToTop();
            } else {
                position.SetToBottom();
            }
            // The new window size and the new place both need frames to reach the rectangles read
            // below.
            StepFrames(2);
            const std::string where =
                std::string(top ? "at the top" : "at the bottom") + " at " + std::to_string(width);
            // A clear gap of a sixth of the ladder's height on either side, in every window.
            Rect ladder = Panel("Ladder");
            const float gap = ladder.height / 6;
            // Widened to the sides only: a ladder 120 high gets a gap of 20, so it starts 20
            // further left and is 40 wider, with its top and height unchanged. A panel directly
            // above or below it may therefore come close without overlapping.
            ladder = {ladder.x - gap, ladder.y, ladder.width + 2 * gap, ladder.height};
            for (const char* panel : panels) EXPECT_FALSE(ladder.Overlaps(Panel(panel))) << panel << " " << where;
            // Each strip's window shows its cells whole or not at all: none is cut at its edge.
            for (ShootingRangeChallengeRoundScroll* strip : {&Next(), &Previous()}) {
                const Rect window = strip->GetComponent<RectTransform>()->ScreenRect();
                for (const auto& cell : strip->Rounds()) {
                    // The part of the cell inside the strip's window. It is empty for a cell
                    // scrolled out of sight, and otherwise has to be as wide as the cell to within
                    // half a pixel: for a cell of 90, a shown width of 89.8 passes and 45 fails.
                    const Rect shown = window.Intersection(cell->GetComponent<RectTransform>()->ScreenRect());
                    const float cellWidth = cell->GetComponent<RectTransform>()->ScreenRect().width;
                    EXPECT_TRUE(shown.IsEmpty() || std::abs(shown.width - cellWidth) < 0.5F)
                        << "round " << cell->RoundData().RoundNumber << " shows " << shown.width << " of " << cellWidth
                        << " " << where;
                }
            }
        }
    }
}

/// The top bar comes down over the level with each price: the run's prizes and the way out stay clear of its two
/// sides, and the ladder at its top place clear of the prizes, in every window.
TEST_F(Ladder, ThePrizesAndTheQuitButtonStayClearOfTheTopBarAndTheLadder) {
    // Placed under the HUD itself, so that its sides are laid out on the same canvas as the panels
    // they are compared with.
    SceneObject& topBar =
        Instantiate(Resources::Load<SceneObject>("home/TopBarView"), hud->GetTransform())->GetSceneObject();
    topBar.SetActive(true);
    RoundScrollPositionSetter position(
        SceneObject::Find("Ladder")->GetComponent<ShootingRangeChallengeRoundScrollPositionSetter>());
    position.SetToTop();
    for (const auto [width, height] :
         {std::pair(1024, 768), std::pair(1280, 720), std::pair(1280, 800), std::pair(2520, 1080)}) {
        Screen::SetSize(width, height);
        StepFrames(2);
        const std::string where = "at " + std::to_string(width) + "x" + std::to_string(height);
        for (const char* side : {"Bar", "Left", "Right"}) {
            const Rect bar = topBar.GetTransform().Find(side)->GetComponent<RectTransform>()->ScreenRect();
            // A side with no area could pass the overlap checks without proving anything, so the
            // test stops here if one is empty.
            ASSERT_FALSE(bar.IsEmpty()) << side;
            EXPECT_FALSE(bar.Overlaps(Panel("Prizes"))) << side << " " << where;
            EXPECT_FALSE(bar.Overlaps(Panel("Prizes/Quit"))) << side << " " << where;
        }
        EXPECT_FALSE(Panel("Ladder").Overlaps(Panel("Prizes"))) << where;
        EXPECT_FALSE(Panel("Jackpot").Overlaps(Panel("Prizes"))) << where;
        // The quit button lies whole inside its panel.
        const Rect quit = Panel("Prizes/Quit");
        // The button is inside its panel when cutting it to the panel takes nothing away. If it
        // were 80 wide and stuck out by 3, the intersection would be 77 wide and the check would
        // fail.
        const Rect inside = Panel("Prizes").Intersection(quit);
        EXPECT_NEAR(inside.width, quit.width, 0.5F) << where;
        EXPECT_NEAR(inside.height, quit.height, 0.5F) << where;
    }
}

/// The prizes panel gives each record to its counter in order and empties the counters past them; a counter shows only
/// an amount above 0, however large; the quit button takes the look that the record names.
TEST_F(Ladder, ThePrizesPanelShowsACounterARecordAndTheQuitLookItNames) {
    ShootingRangeChallengeAccumulatedPrizes& panel =
        *hud->GetTransform().Find("Prizes")->GetComponent<ShootingRangeChallengeAccumulatedPrizes>();
    const char* const items[] = {"First", "Second", "Third", "Fourth"};
    const auto counter = [&](int i) {
        return hud->GetTransform().Find(std::string("Prizes/Items/") + items[i] + "/Label");
    };
    // Tells whether a counter shows, and on each call also checks that its icon and its label are
    // switched together.
    const auto shown = [&](int i) {
        const Ref<Transform> item = hud->GetTransform().Find(std::string("Prizes/Items/") + items[i]);
        const bool icon = item->Find("Icon")->GetSceneObject().ActiveSelf();
        EXPECT_EQ(icon, counter(i)->GetSceneObject().ActiveSelf()) << "icon and counter go together";
        return icon;
    };
    const auto shownQuit = [&](const char* look) {
        return hud->GetTransform().Find(std::string("Prizes/Quit/") + look)->GetSceneObject().ActiveSelf();
    };

    // Starts from the panel's own record, so whatever the test does not set stays as authored. The
    // size check guards the four indexed writes that follow.
    ShootingRangeChallengeAccumulatedPrizes::Data data = panel.AccumulatedPrizesData();
    ASSERT_EQ(data.PrizeItemDatas.size(), 4U);
    EXPECT_EQ(data.CurrentQuitButtonLayout, ShootingRangeChallengeAccumulatedPrizes::QuitButtonLayout::Regular);
    // Cut to 32 bits this would become 705,032,704, which is still above 0: the counter would show
    // as it should, and only the comparison of the amount itself would notice the loss.
    const std::int64_t beyond32Bits = 5'000'000'000;
    data.PrizeItemDatas[0].Value = beyond32Bits;
    data.PrizeItemDatas[1].Value = 0;
    data.PrizeItemDatas[2].Value = 7;
    data.PrizeItemDatas[3].Value = 1;
    data.CurrentQuitButtonLayout = ShootingRangeChallengeAccumulatedPrizes::QuitButtonLayout::Red;
    panel.SetInfo(data);
    EXPECT_EQ(std::vector<bool>({shown(0), shown(1), shown(2), shown(3)}),
              std::vector<bool>({true, false, true, true}));
    // The goal is compared and not the text, because an animated number may still be counting
    // towards it.
    EXPECT_EQ(counter(0)->GetComponent<ui::AnimatedNumericalText>()->GoalValue(), beyond32Bits);
    EXPECT_TRUE(shownQuit("Red"));
    EXPECT_FALSE(shownQuit("Regular"));

    // Two records for four counters. The second goes from 0 to 3 and has to come back, while the
    // last two, which were showing 7 and 1, have to go dark although no record mentions them any
    // more.
    data.PrizeItemDatas.resize(2);
    data.PrizeItemDatas[1].Value = 3;
    data.CurrentQuitButtonLayout = ShootingRangeChallengeAccumulatedPrizes::QuitButtonLayout::Regular;
    panel.SetInfo(data);
    EXPECT_EQ(std::vector<bool>({shown(0), shown(1), shown(2), shown(3)}),
              std::vector<bool>({true, true, false, false}))
        << "the counters past the records are emptied";
    EXPECT_FALSE(shownQuit("Red"));
    EXPECT_TRUE(shownQuit("Regular"));
}

/// A weapon card's first record is what it shows as authored, its picture's weapon too: applied again, the card keeps
/// its picture.
TEST_F(WidgetTest, AWeaponCardsFirstRecordKeepsThePicturesWeapon) {
    SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
    SceneObject& object =
        Instantiate(Resources::Load<SceneObject>("shootingrange/ShootingRangeChallengeWeaponPrizeCard"),
                    canvas.GetTransform().Find("Holder")->GetSceneObject().GetTransform())
            ->GetSceneObject();
    object.SetActive(true);
    const Ref<ShootingRangeChallengeWeaponPrizeCard> card =
        object.GetComponentInChildren<ShootingRangeChallengeWeaponPrizeCard>(true);
    const Ref<bundles::DownloadableTexture> picture = object.GetComponentInChildren<bundles::DownloadableTexture>(true);
    ASSERT_TRUE(card && picture);
    const auto wren = Resources::Load<weapons::WeaponData>("weapons/Wren");
    ASSERT_TRUE(wren);
    // The weapon is given to the picture and not to the card, so the card's record can only have
    // it from there. A record without it would take the weapon off the picture when it is applied
    // again below.
    picture->SetWeaponData(wren);

    EXPECT_EQ(card->WeaponPrizeCardData().WeaponData, wren);
    card->SetInfo(card->WeaponPrizeCardData());
    EXPECT_EQ(picture->GetWeaponData(), wren);
}

/// The weapon card creator keeps one card a record of the last one applied, beside its template.
TEST_F(WidgetTest, TheWeaponCardCreatorRebuildsItsCardsFromEachRecord) {
    SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
    SceneObject& object =
        Instantiate(Resources::Load<SceneObject>("ShootingRangeChallenge/ShootingRangeChallengeLosePrizesPopup"),
                    canvas.GetTransform().Find("Holder")->GetSceneObject().GetTransform())
            ->GetSceneObject();
    object.SetActive(true);
    StepFrames(1);
    const Ref<ShootingRangeChallengeWeaponPrizeCardCreator> creator =
        object.GetComponentInChildren<ShootingRangeChallengeWeaponPrizeCardCreator>(true);
    ASSERT_TRUE(creator);
    EXPECT_TRUE(creator->WeaponPrizeCardCreatorData().WeaponPrizeCardDatas.empty());
    const Ref<Transform> cards = creator->GetTransform().Find("Cards");
    const auto wren = Resources::Load<weapons::WeaponData>("weapons/Wren");
    ASSERT_TRUE(wren);
    // Lists the names on the active cards in the order of the children, so the comparisons check
    // the cards' order as well as their number.
    const auto names = [&] {
        std::vector<std::string> shown;
        for (const Transform* child : cards->ChildPointers()) {
            // The template waits under the same parent, switched off.
            if (!child->GetSceneObject().ActiveSelf()) continue;
            shown.push_back(child->Find("Name")->GetComponent<Label>()->Text());
        }
        return shown;
    };

    ShootingRangeChallengeWeaponPrizeCardCreator::Data data;
    for (const char* name : {"One", "Two", "Three"}) data.WeaponPrizeCardDatas.push_back({name, "Tier 2", wren});
    creator->SetInfo(data);
    StepFrames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"One", "Two", "Three"}));
    ASSERT_EQ(creator->WeaponPrizeCardCreatorData().WeaponPrizeCardDatas.size(), 3U);
    EXPECT_EQ(creator->WeaponPrizeCardCreatorData().WeaponPrizeCardDatas[1].Name, "Two") << "read back from the cards";

    // Fewer records than before: the cards for the second and third have to go, not merely the
    // first be written anew.
    data.WeaponPrizeCardDatas.resize(1);
    creator->SetInfo(data);
    StepFrames(1);
    EXPECT_EQ(names(), std::vector<std::string>{"One"});
    creator->ResetWeaponPrizeCards();
    StepFrames(1);
    EXPECT_EQ(names(), std::vector<std::string>{"One"}) << "rebuilt from the stored record";
    // The template is switched off and still counted here, so cards that had only been hidden
    // would raise the number above 2.
    EXPECT_EQ(cards->ChildCount(), 2) << "the one card and the template";
}

/// A prize target takes its round's colours only when the round's kind changes, and shows its prize face only once it
/// has turned.
TEST_F(WidgetTest, ATargetSwapsItsColoursOnlyWhenTheRoundsKindChangesAndShowsItsPrizeOnceTurned) {
    SceneObject& canvas = ShowWidgets(R"("Holder": { "Rect": {} })");
    SceneObject& object = Instantiate(Resources::Load<SceneObject>("shootingrange/ShootingRangeChallengeTarget"),
                                      canvas.GetTransform().Find("Holder")->GetSceneObject().GetTransform())
                              ->GetSceneObject();
    object.SetActive(true);
    const Ref<ShootingRangeChallengeTarget> target = object.GetComponent<ShootingRangeChallengeTarget>();
    ASSERT_TRUE(target);
    const auto renderer = [&](const char* path) {
        return object.GetTransform().Find(path)->GetComponent<MeshRenderer>();
    };
    const auto shown = [&](const char* path) {
        return object.GetTransform().Find(path)->GetSceneObject().ActiveSelf();
    };
    // Kept as references to compare by identity: the checks ask which material the renderer holds,
    // not what colour it has.
    const Ref<Material> authoredFront = renderer("Figure/Board")->SharedMaterial();
    const Ref<Material> authoredBack = renderer("Figure/Back")->SharedMaterial();

    using Data = ShootingRangeChallengeTarget::Data;
    Data data = target->TargetData();
    // Only the state changes here; the type stays as authored, so the colours have no reason to
    // move.
    data.CurrentState = Data::State::In;
    target->SetInfo(data);
    EXPECT_EQ(renderer("Figure/Board")->SharedMaterial(), authoredFront) << "a normal round is no change of kind";
    EXPECT_EQ(renderer("Figure/Back")->SharedMaterial(), authoredBack);

    data.CurrentType = Data::Type::Silver;
    target->SetInfo(data);
    const Ref<Material> silverFront = renderer("Figure/Board")->SharedMaterial();
    const Ref<Material> silverBack = renderer("Figure/Back")->SharedMaterial();
    EXPECT_NE(silverFront, authoredFront);
    EXPECT_NE(silverBack, authoredBack);
    EXPECT_FALSE(shown("Figure/Glow"));
    // The authored material is put back by hand as a probe. If applying silver a second time set
    // the colours again, it would replace this one; finding it still there shows that the swap was
    // skipped.
    renderer("Figure/Board")->SetSharedMaterial(authoredFront);
    target->SetInfo(data);
    EXPECT_EQ(renderer("Figure/Board")->SharedMaterial(), authoredFront) << "silver again changes nothing";
    data.CurrentType = Data::Type::Gold;
    target->SetInfo(data);
    EXPECT_TRUE(shown("Figure/Glow"));
    EXPECT_NE(renderer("Figure/Board")->SharedMaterial(), silverFront);

    struct Face {
        Data::State state;
        Data::PrizeIcon icon;
        bool bomb;
        bool gold;
        bool amount;
    };
    // The type stays gold throughout, so the prize face follows from the state and the icon alone.
    // A gold prize stays hidden while the target spins and appears with its amount once it has
    // turned; a bomb appears without an amount; with no icon, only the amount is shown.
    for (const Face& face : {Face{Data::State::Spinning, Data::PrizeIcon::Gold, false, false, false},
                             Face{Data::State::TurnIn, Data::PrizeIcon::Gold, false, true, true},
                             Face{Data::State::TurnIn, Data::PrizeIcon::Bomb, true, false, false},
                             Face{Data::State::FallDown, Data::PrizeIcon::None, false, false, true}}) {
        data.CurrentState = face.state;
        data.CurrentPrizeIcon = face.icon;
        // The same amount is given in each case, so where it is hidden that is due to the state or
        // the icon, not to a missing text.
        data.AmountPrize = "250";
        target->SetInfo(data);
        // A label for failures that packs both enums into one number: state 3 with icon 2 would
        // print 32.
        const int at = static_cast<int>(face.state) * 10 + static_cast<int>(face.icon);
        EXPECT_EQ(shown("Figure/Prize/Bomb"), face.bomb) << at;
        EXPECT_EQ(shown("Figure/Prize/Gold"), face.gold) << at;
        EXPECT_EQ(shown("Figure/Prize/Amount"), face.amount) << at;
    }
}

}  // namespace
}  // namespace karvex::shootingrange
