/*
 * Checks a single reward card in two layers: PvpEndMatchCard, which holds the texts of its four
 * displays and switches between them, and PvpEndMatchCardEffects, which builds the sequences that
 * slide the card and fade its content. The fixture takes both from one template object, so an
 * effect animates the same labels the card has filled. Tests of motion play a sequence, step the
 * game's time and read alpha and position between the steps. The last test reads a gallery of
 * cards that come with their texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "game/pvp/hub/endmatch/end_match_cards.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

using Mode = PvpEndMatchCard::Mode;

/// One reward card made from its template in a bare application.
class EndMatchCard : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        _root = Game().Show("ui/UiRoot");
        const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("pvp/endmatch/PvpEndMatchCard"));
        object->GetTransform().SetParent(&_root->GetTransform(), false);
        _card = object->GetComponent<PvpEndMatchCard>();
        _effects = object->GetComponent<PvpEndMatchCardEffects>();
        Game().Frames(2);
    }

    std::string Text(const std::string& path) const {
        return _card->GetTransform().Find(path)->GetComponent<Label>()->Text();
    }
    // Asks for the state in the hierarchy, so an element inside a hidden display counts as hidden
    // even when it is switched on itself. The path has to exist, as the result of Find is used
    // unchecked.
    bool Shown(const std::string& path) const {
        return _card->GetTransform().Find(path)->GetSceneObject().ActiveInHierarchy();
    }
    float Alpha(const std::string& path) const {
        return _card->GetTransform().Find(path)->GetComponent<Widget>()->GetColor().a;
    }
    float X() const { return PlacementOf(_card->GetTransform()).x; }
    float Y(const std::string& path) const { return PlacementOf(*_card->GetTransform().Find(path)).y; }

    Ref<SceneObject> _root;
    Ref<PvpEndMatchCard> _card;
    Ref<PvpEndMatchCardEffects> _effects;
};

TEST_F(EndMatchCard, EachDisplayKeepsItsTextsThroughSwitchesAndShowsOnlyItsOwnElements) {
    _card->SetDetailedValuesMode([](PvpEndMatchCard::UIDetailedValuesMode::Data& data) {
        data.Title = "PVP COINS";
        data.Line1Title = "Base reward";
        data.Line1Value = "10";
        data.Line3Value = "2";
    });
    // Filling one display also makes it the current one, so the breakdown filled just before is
    // now hidden with its texts still in place.
    _card->SetStandardMode([](PvpEndMatchCard::UIStandardMode::Data& data) { data.Value = "+5 "; });
    EXPECT_EQ(_card->CurrentMode(), Mode::Standard);
    EXPECT_TRUE(Shown("Standard/Value"));
    EXPECT_FALSE(Shown("Detailed/Line1/Value"));

    // Back to the breakdown with its earlier texts; the other displays are hidden.
    _card->SetMode(Mode::DetailedValues);
    EXPECT_EQ(_card->CurrentMode(), Mode::DetailedValues);
    EXPECT_EQ(Text("Detailed/Title"), "PVP COINS");
    EXPECT_EQ(Text("Detailed/Line1/Value"), "10");
    EXPECT_EQ(Text("Detailed/Line3/Value"), "2");
    EXPECT_EQ(_card->DetailedValues().CurrentData().Line1Title, "Base reward");
    // A record set whole is written into the texts and kept.
    PvpEndMatchCard::DetailedValuesData record = _card->DetailedValues().CurrentData();
    // Only this field differs from the copy just read, so writing the record whole must leave the
    // other lines as they were.
    record.Line2Value = "7";
    _card->DetailedValues().SetCurrentData(record);
    EXPECT_EQ(Text("Detailed/Line2/Value"), "7");
    EXPECT_EQ(_card->DetailedValues().CurrentData().Line2Value, "7");
    for (const char* path : {"Detailed/Title", "Detailed/Line1/Name", "Detailed/Line3/Value"}) EXPECT_TRUE(Shown(path));
    for (const char* path : {"Standard", "Subtitled", "Double", "Standard/Value", "Double/Confirm"})
        EXPECT_FALSE(Shown(path)) << path;
    // A setter without an action switches and touches no text.
    _card->SetStandardMode();
    EXPECT_EQ(Text("Standard/Value"), "+5 ");
    _card->SetDoubleValueMode();
    EXPECT_TRUE(Shown("Double/Confirm"));
    EXPECT_EQ(_card->CurrentMode(), Mode::DoubleValueMode);
    // A value outside the four does nothing.
    _card->SetMode(static_cast<Mode>(7));
    EXPECT_EQ(_card->CurrentMode(), Mode::DoubleValueMode);
}

TEST_F(EndMatchCard, AStandardCardSlidesInAsItsFrameFadesThenItsValueComesDownIntoPlace) {
    _card->SetStandardMode([](PvpEndMatchCard::UIStandardMode::Data& data) {
        data.Title = "TROPHIES";
        data.Value = "+12 ";
    });
    // The places at rest are read before the effect exists, because the animation starts by moving
    // the card 10 units to the left and the value upwards.
    const float x = X();
    const float valueY = Y("Standard/Value");
    // A value outside the four is the standard display's.
    Sequence show = _effects->ShowCard(static_cast<Mode>(9), nullptr);
    show.Play();
    // The library's default ease: under way at a quarter of a second, neither side reached.
    Game().Frames(1);
    EXPECT_NEAR(X(), x - 10, 1.5);
    EXPECT_EQ(Alpha("Standard/Value"), 0);
    // The bounds are wide on purpose: the card has covered more than 1 and less than 9.5 of its 10
    // units, which holds without pinning the exact curve.
    Game().Seconds(0.25);
    EXPECT_LT(X(), x - 0.5);
    EXPECT_GT(X(), x - 9);
    EXPECT_GT(Alpha("Standard/Title"), 0.1);
    EXPECT_LT(Alpha("Standard/Title"), 0.95);
    EXPECT_EQ(Alpha("Standard/Value"), 0);
    // Then the value, from 10 units above.
    Game().Seconds(0.3);
    EXPECT_NEAR(X(), x, 0.01);
    EXPECT_GT(Alpha("Standard/Value"), 0);
    EXPECT_GT(Y("Standard/Value"), valueY + 5);
    Game().Seconds(0.5);
    EXPECT_EQ(Alpha("Standard/Value"), 1);
    EXPECT_NEAR(Y("Standard/Value"), valueY, 0.01);
    // Hiding the content fades the value out over 0.2 s; the fades scale the first recorded colour, so they repeat.
    Sequence hide = _effects->HideModeContent(Mode::Standard);
    hide.Play();
    Game().Seconds(0.25);
    EXPECT_EQ(Alpha("Standard/Value"), 0);
    // The value's alpha is 0 at this point. A fade that took the present colour as its full one
    // would scale zero and never bring the text back, so reaching 1 below shows that the first
    // colour is used.
    Sequence again = _effects->ShowModeContent(Mode::Standard, nullptr);
    again.Play();
    Game().Seconds(0.6);
    EXPECT_EQ(Alpha("Standard/Value"), 1);
}

TEST_F(EndMatchCard, ABreakdownShowsItsLinesOneAfterTheOtherAndTheDoubledCoinsShowAtOnce) {
    _card->SetDetailedValuesMode();
    Sequence content = _effects->ShowModeContent(Mode::DetailedValues, nullptr);
    content.Play();
    // Lines at 0, 0.3 and 0.6 s, each over 0.3 s.
    Game().Seconds(0.15);
    EXPECT_GT(Alpha("Detailed/Line1/Value"), 0);
    EXPECT_EQ(Alpha("Detailed/Line2/Value"), 0);
    // At 0.45 s the first line is done, the second is halfway and the third still has 0.15 s to
    // wait.
    Game().Seconds(0.3);
    EXPECT_EQ(Alpha("Detailed/Line1/Name"), 1);
    EXPECT_GT(Alpha("Detailed/Line2/Name"), 0);
    EXPECT_EQ(Alpha("Detailed/Line3/Name"), 0);
    // At 0.95 s the last line, which ends at 0.9 s, is complete.
    Game().Seconds(0.5);
    EXPECT_EQ(Alpha("Detailed/Line3/Value"), 1);

    _card->SetDoubleValueMode();
    // Read after the mode is set and before the sequence is made, so it is the card's place at
    // rest.
    const float x = X();
    Sequence doubled = _effects->ShowCard(Mode::DoubleValueMode, nullptr);
    doubled.Play();
    Game().Frames(1);
    for (const char* path : {"Double/Multiplier", "Double/Slashed", "Double/Main", "Double/Confirm/Label"})
        EXPECT_EQ(Alpha(path), 1) << path;
    // Only the content skips its fade. After one frame the card itself is still more than 5 units
    // left of its place, so the slide runs as for the other displays.
    EXPECT_LT(X(), x - 5);
    // With no fade in there is none out either, and the sequence is empty.
    EXPECT_FLOAT_EQ(_effects->HideModeContent(Mode::DoubleValueMode).Duration(), 0);
}

TEST_F(EndMatchCard, TheGalleryShowsEachDisplayWithItsSampleTexts) {
    const Ref<SceneObject> gallery = Game().Show("pvp/endmatch/PvpEndMatchCardGallery");
    // A path begins with the name of a card in the gallery, then the display inside it, then the
    // label, as in "Ranking/Standard/Value".
    const auto text = [&](const std::string& path) {
        return gallery->GetTransform().Find(path)->GetComponent<Label>()->Text();
    };
    const auto mode = [&](const std::string& card) {
        return gallery->GetTransform().Find(card)->GetComponent<PvpEndMatchCard>()->CurrentMode();
    };
    EXPECT_EQ(text("Ranking/Standard/Value"), "3");
    EXPECT_EQ(text("MatchScore/Standard/Title"), "MATCH SCORE");
    EXPECT_EQ(mode("PvpCoinsDetailed"), Mode::DetailedValues);
    EXPECT_EQ(text("PvpCoinsDetailed/Detailed/Line2/Name"), "SCORE REWARD");
    EXPECT_EQ(mode("PvpCoinsTotal"), Mode::StandardSubtitled);
    EXPECT_EQ(text("PvpCoinsTotal/Subtitled/Subtitle"), "TOTAL");
    EXPECT_EQ(mode("PvpCoinsDouble"), Mode::DoubleValueMode);
    EXPECT_EQ(text("PvpCoinsDouble/Double/Confirm/Label"), "x3 YOUR PVP COINS");
    EXPECT_EQ(text("PvpCoinsDouble/Double/Header"), "DOUBLE YOUR PVP COINS");
    EXPECT_EQ(text("PvpCoinsDouble/Double/Main"), "+1,200 ");
    EXPECT_EQ(text("PvpCoinsDouble/Double/Slashed"), "+300 ");
    // The picture is taken only when the variable names a folder; otherwise the test ends with its
    // checks.
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/end_match_cards.png");
}

}  // namespace
}  // namespace karvex::pvp
