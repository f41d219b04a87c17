#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/profilehub/nest/patent_overlay.h"
#include "support/engine/widget_fixture.h"

namespace karvex::profilehub {
namespace {

/// An overlay with nothing of its own, to drive the base's backgrounds.
class PlainOverlay final : public DezivesNestOverlayView {};
KARVEX_COMPONENT(PlainOverlay);

class NestOverlayBackground : public WidgetTest {
protected:
    PlainOverlay& ShowOverlay() {
        ShowWidgets(R"("Overlay": {"Rect": {}, "PlainOverlay": {}},
                      "Regular": {"Rect": {}, "Image": {}},
                      "Transparent": {"Rect": {}, "Image": {}})");
        return Part<PlainOverlay>("Overlay");
    }
    static Ref<SceneObject> Named(std::string_view name) { return Ref<SceneObject>(SceneObject::Find(name)); }
};

TEST_F(NestOverlayBackground, ShowsExactlyTheAskedBackgroundAndReturnsIt) {
    PlainOverlay& overlay = ShowOverlay();
    const Ref<SceneObject> regular = Named("Regular");
    const Ref<SceneObject> transparent = Named("Transparent");
    overlay.BackgroundSetup(transparent, regular);

    EXPECT_EQ(overlay.ToggleBackground(true), transparent);
    EXPECT_TRUE(transparent->ActiveSelf());
    EXPECT_FALSE(regular->ActiveSelf());

    EXPECT_EQ(overlay.ToggleBackground(false), regular);
    EXPECT_TRUE(regular->ActiveSelf());
    EXPECT_FALSE(transparent->ActiveSelf());
}

// An overlay handed only one of the two backgrounds still switches that one, and leaves the missing one alone.
TEST_F(NestOverlayBackground, ABackgroundThatIsNotSetIsLeftAlone) {
    PlainOverlay& overlay = ShowOverlay();
    const Ref<SceneObject> regular = Named("Regular");
    overlay.BackgroundSetup({}, regular);

    EXPECT_FALSE(overlay.ToggleBackground(true));
    EXPECT_FALSE(regular->ActiveSelf());
    EXPECT_EQ(overlay.ToggleBackground(false), regular);
    EXPECT_TRUE(regular->ActiveSelf());

    const Ref<SceneObject> transparent = Named("Transparent");
    overlay.BackgroundSetup(transparent, {});
    EXPECT_EQ(overlay.ToggleBackground(true), transparent);
    EXPECT_FALSE(overlay.ToggleBackground(false));
    EXPECT_FALSE(transparent->ActiveSelf());
}

class PatentDisplayLayout : public WidgetTest {};

// A display laid out without its two name lines and its flare shows the insignia alone: set up, selected, darkened and
// brought back like any other.
TEST_F(PatentDisplayLayout, WithoutNamesOrFlareItShowsItsInsigniaAlone) {
    ShowWidgets(R"("Patent": {"Rect": {"size": [170, 300]}, "PatentDisplay": {"texture": "Insignia", "widget": ".",
                      "progressionSpriteBrightLeft": "BrightLeft", "progressionSpriteTransparentLeft": "DimLeft",
                      "progressionSpriteBrightRight": "BrightRight", "progressionSpriteTransparentRight": "DimRight",
                      "opacity": 0.5},
                    "children": {"Insignia": {"Rect": {"size": 110}, "Image": {"color": "#ffffff"}},
                      "BrightLeft": {"Rect": {}, "Image": {}}, "DimLeft": {"Rect": {}, "Image": {}},
                      "BrightRight": {"Rect": {}, "Image": {}}, "DimRight": {"Rect": {}, "Image": {}}}})");
    PatentDisplay& display = Part<PatentDisplay>("Patent");
    display.SetPatentInfo(pvp::Patent::SilverWolf);
    display.SetState(PatentDisplayState::Selected);
    EXPECT_TRUE(SceneObject::Find("BrightLeft")->ActiveSelf());
    EXPECT_TRUE(SceneObject::Find("DimRight")->ActiveSelf());
    const Image& insignia = display.GetTexture();
    display.SetOpaque(true);
    EXPECT_NEAR(insignia.GetColor().r, 0.5, 0.01);
    EXPECT_NEAR(insignia.GetColor().a, 1, 0.01);
    display.SetOpaque(false);
    EXPECT_NEAR(insignia.GetColor().r, 1, 0.01);
}

// The selected insignia grows over a fifth of a second to its enlarged size, each of its four anchor offsets (55 from
// its centre here) in whole units cut toward zero, keeps that size, and goes back to its own when another state is set.
TEST_F(PatentDisplayLayout, TheSelectedInsigniaGrowsInWholeUnitsAndKeepsItsSize) {
    ShowWidgets(R"("Patent": {"Rect": {"size": [170, 300]}, "PatentDisplay": {"texture": "Insignia", "widget": ".",
                      "progressionSpriteBrightLeft": "BrightLeft", "progressionSpriteTransparentLeft": "DimLeft",
                      "progressionSpriteBrightRight": "BrightRight", "progressionSpriteTransparentRight": "DimRight",
                      "increaseRatioWhileSelected": 0.25},
                    "children": {"Insignia": {"Rect": {"size": 110}, "Image": {}},
                      "BrightLeft": {"Rect": {}, "Image": {}}, "DimLeft": {"Rect": {}, "Image": {}},
                      "BrightRight": {"Rect": {}, "Image": {}}, "DimRight": {"Rect": {}, "Image": {}}}})");
    PatentDisplay& display = Part<PatentDisplay>("Patent");
    display.SetPatentInfo(pvp::Patent::SilverWolf);
    const RectTransform& insignia = Part<RectTransform>("Insignia");
    display.SetState(PatentDisplayState::Selected);
    Step(0.02F);
    EXPECT_FLOAT_EQ(insignia.Width(), 112) << "a tenth of the way: each offset 56.375 cut to 56";
    StepSeconds(0.5F);
    EXPECT_FLOAT_EQ(insignia.Width(), 136) << "each offset 68.75 cut to 68";
    EXPECT_FLOAT_EQ(insignia.Height(), 136);
    display.SetState(PatentDisplayState::AfterSelected);
    EXPECT_FLOAT_EQ(insignia.Width(), 110);
}

}  // namespace
}  // namespace karvex::profilehub
