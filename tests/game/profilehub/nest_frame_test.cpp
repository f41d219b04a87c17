#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "game/profilehub/nest/nest_frame.h"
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

}  // namespace
}  // namespace karvex::profilehub
