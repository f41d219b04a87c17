/*
 * Checks how a Nest card passes a press to its callback and when it shows its marker. Each test
 * lays out a card from a JSON template, with or without the view's link to the button, then
 * changes the callback and taps the card.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "game/profilehub/nest/interactive_view.h"
#include "support/engine/widget_fixture.h"

namespace karvex::profilehub {
namespace {

class NestCard : public WidgetTest {
protected:
    /// A card as the Nest's templates lay one out: a background that is pressed, and a marker inside it.
    DezivesNestInteractiveView& ShowCard(bool withButton) {
        const std::string button = withButton ? R"("button": "Card", )" : "";
        // The marker starts inactive, so seeing it shown proves that the view refreshed it. The
        // optional button entry brings its own trailing comma, which keeps the JSON valid when it
        // is left out.
        ShowWidgets(R"("Nest": {"Rect": {"size": [300, 120]}, "DezivesNestInteractiveView": {)" + button +
                    R"("containerSprite": "Card", "interactivitySprite": "Card/Marker"},
              "children": {"Card": {"Rect": {}, "Image": {"color": "#1e2a37"}, "Button": {}, "children": {
                "Marker": {"active": false, "Rect": {"anchor": "right", "size": 22}, "Image": {"color": "white"}},
                "Title": {"Rect": {"size": [100, 20]}, "Image": {"color": "black"}}}}}})");
        return Part<DezivesNestInteractiveView>("Nest");
    }

    static SceneObject& Marker() {
        return Part<DezivesNestInteractiveView>("Nest").GetTransform().Find("Card/Marker")->GetSceneObject();
    }
    static bool MarkerShown() { return Marker().ActiveSelf(); }
};

// Removing a callback and setting an empty one differ: the first puts the do-nothing callback back
// and keeps the marker, the second hides it.
TEST_F(NestCard, APressHandsTheCardsObjectToItsCallbackUntilTheCallbackIsRemoved) {
    DezivesNestInteractiveView& card = ShowCard(true);
    EXPECT_TRUE(MarkerShown()) << "refreshed at the start with the do-nothing callback";
    EXPECT_EQ(Marker().GetComponent<Image>()->Depth(), card.GetWidget()->Depth() + 10)
        << "drawn ten above its card's background";

    std::vector<SceneObject*> pressed;
    card.SetClickCallback([&](SceneObject& object) { pressed.push_back(&object); });
    Tap("Card");
    ASSERT_EQ(pressed.size(), 1U);
    // The callback receives the object that carries the view, "Nest", although the tap lands on
    // its child "Card", which is the view's widget.
    EXPECT_EQ(pressed[0], &card.GetSceneObject());
    EXPECT_EQ(card.GetWidget()->GetSceneObject().Name(), "Card");

    card.RemoveCallback();
    EXPECT_TRUE(MarkerShown()) << "the do-nothing callback still counts";
    Tap("Card");
    EXPECT_EQ(pressed.size(), 1U) << "a removed callback is not called";

    card.SetClickCallback({});
    EXPECT_FALSE(MarkerShown()) << "an empty callback hides the marker";
}

// The laid-out card still has a button component; only the view's reference to it is missing, so
// the tap has no way to the callback.
TEST_F(NestCard, ACardWithoutAButtonNeverCallsBack) {
    DezivesNestInteractiveView& card = ShowCard(false);
    int pressed = 0;
    card.SetClickCallback([&](SceneObject&) { ++pressed; });
    Tap("Card");
    EXPECT_EQ(pressed, 0);
    EXPECT_TRUE(MarkerShown()) << "the marker is refreshed all the same";
}

}  // namespace
}  // namespace karvex::profilehub
