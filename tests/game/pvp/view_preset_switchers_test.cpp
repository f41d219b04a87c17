/*
 * Spawns a small widget tree from a JSON string and checks that preset switchers move their
 * targets between a state A and a state B. The fixture gives each test a new tree; applying a
 * preset on the group reaches the widgets through the switchers it lists, and a test can also
 * drive one switcher directly. Saving overwrites a preset with the target's present state and
 * applying writes it back, so the tests alternate edits, saves and applies and then read the
 * widgets. The last test starts with an empty group, which first has to gain switchers and then
 * scan for them.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/motion/gradients.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

/// A view whose widgets carry one switcher of each kind, listed in its group.
constexpr const char* View = R"({
  "Rect": { "size": [800, 400] },
  "ViewPresetSwitcherGroup": { "switchers": [
    "Panel:RectTransformPresetSwitcher", "Panel:TransformPresetSwitcher", "Panel/Title:TextPresetSwitcher",
    "Panel/Band:RotatedGradientPresetSwitcher", "Panel/Extra:SceneObjectPresetSwitcher",
    "Panel/Band:ComponentActivationPresetSwitcher", "Panel:ViewPresetSelectorSwitcher"
  ] },
  "children": {
    "Panel": {
      "Rect": {},
      "RectTransformPresetSwitcher": { "targetRectTransform": ".",
        "rectTransformPresetA": { "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0], "offsetMax": [0, 0] },
        "rectTransformPresetB": { "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [340, 10], "offsetMax": [-20, 0] } },
      "TransformPresetSwitcher": { "targetTransform": ".",
        "TransformPresetA": { "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
        "TransformPresetB": { "position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [0.8, 0.8, 1] } },
      "ViewPresetSelectorSwitcher": { "a": "Wide", "b": "Narrow" },
      "children": {
        "Title": { "Label": { "text": "Title" }, "TextPresetSwitcher": { "targetText": ".",
          "textPresetA": { "fontSize": 24, "resizeTextForBestFit": false },
          "textPresetB": { "fontSize": 24, "resizeTextForBestFit": true, "resizeTextMinSize": 10, "resizeTextMaxSize": 18 } } },
        "Band": { "Image": {}, "CustomRotatedGradient": {},
          "RotatedGradientPresetSwitcher": { "targetRotatedGradient": ".",
            "rotatedGradientPresetA": { "gradient": ["#ff0000", "#0000ff"] },
            "rotatedGradientPresetB": { "gradient": ["#00ff00", "#000000"] } },
          "ComponentActivationPresetSwitcher": { "targetComponent": ".:Image", "enabledA": true, "enabledB": false } },
        "Extra": { "SceneObjectPresetSwitcher": { "activePresetA": false, "activePresetB": true } },
        "Wide": {},
        "Narrow": { "active": false }
      }
    }
  }
})";

class ViewPresetSwitchers : public EngineTest {
protected:
    // The path is relative to the root and must name an object of the view, as the found transform
    // is dereferenced at once. Inactive objects are found too, which the checks on Panel/Narrow
    // rely on.
    SceneObject& Find(const char* path) const { return root.GetTransform().Find(path)->GetSceneObject(); }

    SceneObject& root = Spawn(View);
    // Looked up on root, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    ViewPresetSwitcherGroup& group = *root.GetComponent<ViewPresetSwitcherGroup>();
};

TEST_F(ViewPresetSwitchers, TheGroupFlipsEverySwitcherAndEachPresetComesBackExactly) {
    RectTransform& panel = *Find("Panel").GetComponent<RectTransform>();
    Label& title = *Find("Panel/Title").GetComponent<Label>();
    ui::CustomRotatedGradient& band = *Find("Panel/Band").GetComponent<ui::CustomRotatedGradient>();
    const auto& selector = *Find("Panel").GetComponent<ViewPresetSelectorSwitcher>();
    // The second pass starts from a state A that was reached by switching, not by loading, so it
    // would catch a preset that the first round trip had altered.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first" : "again");
        group.ApplyPresetB();
        EXPECT_EQ(panel.OffsetMin(), Vector2(340, 10));
        EXPECT_EQ(panel.OffsetMax(), Vector2(-20, 0));
        EXPECT_NEAR(Find("Panel").GetTransform().LocalEulerAngles().z, 90, 0.01);
        EXPECT_EQ(Find("Panel").GetTransform().LocalScale(), Vector3(0.8f, 0.8f, 1));
        // Both presets name size 24, but B turns best fit on with the range 10 to 18, and the
        // label then reports 18, the top of that range.
        EXPECT_EQ(title.FontSize(), 18);
        EXPECT_EQ(band.Gradient().Evaluate(0), *Color::Parse("#00ff00"));
        EXPECT_FALSE(Find("Panel/Band").GetComponent<Image>()->Enabled());
        EXPECT_TRUE(Find("Panel/Extra").ActiveSelf());
        EXPECT_EQ(selector.Select().Get(), &Find("Panel/Narrow")) << "the inactive one is selected all the same";
        EXPECT_FALSE(Find("Panel/Narrow").ActiveSelf()) << "the selector shows nothing";

        group.ApplyPresetA();
        // Applied twice in a row: the second call finds the widgets already in state A and must
        // leave them there.
        group.ApplyPresetA();
        EXPECT_EQ(panel.OffsetMin(), Vector2(0, 0));
        EXPECT_EQ(panel.OffsetMax(), Vector2(0, 0));
        EXPECT_NEAR(Find("Panel").GetTransform().LocalEulerAngles().z, 0, 0.01);
        EXPECT_EQ(title.FontSize(), 24);
        EXPECT_EQ(band.Gradient().Evaluate(0), *Color::Parse("#ff0000"));
        EXPECT_TRUE(Find("Panel/Band").GetComponent<Image>()->Enabled());
        EXPECT_FALSE(Find("Panel/Extra").ActiveSelf());
        EXPECT_EQ(selector.Select().Get(), &Find("Panel/Wide"));
    }
}

TEST_F(ViewPresetSwitchers, ASavedPresetIsACopyThatLaterEditsOfTheWidgetLeaveAlone) {
    auto& gradient = *Find("Panel/Band").GetComponent<RotatedGradientPresetSwitcher>();
    ui::CustomRotatedGradient& band = *Find("Panel/Band").GetComponent<ui::CustomRotatedGradient>();
    band.SetGradient(Gradient::Between(*Color::Parse("#ffffff"), *Color::Parse("#808080")));
    gradient.SavePresetA();
    // The edit after the save is what tells a copy from a reference: had the preset followed the
    // band, its start would now read #123456 instead of the saved white.
    band.SetGradient(Gradient::Between(*Color::Parse("#123456"), *Color::Parse("#000000")));
    gradient.ApplyPresetA();
    EXPECT_EQ(band.Gradient().Evaluate(0), *Color::Parse("#ffffff"));

    auto& text = *Find("Panel/Title").GetComponent<TextPresetSwitcher>();
    Label& title = *Find("Panel/Title").GetComponent<Label>();
    title.SetFontSize(30);
    // The save replaces the loaded preset B as a whole, best fit included, so applying it gives 30
    // and not the 18 of the view's JSON.
    text.SavePresetB();
    title.SetFontSize(12);
    text.ApplyPresetB();
    EXPECT_EQ(title.FontSize(), 30);

    auto& rect = *Find("Panel").GetComponent<RectTransformPresetSwitcher>();
    RectTransform& panel = *Find("Panel").GetComponent<RectTransform>();
    panel.SetOffsetMin({5, 6});
    rect.SavePresetB();
    panel.SetOffsetMin({0, 0});
    rect.ApplyPresetB();
    EXPECT_EQ(panel.OffsetMin(), Vector2(5, 6));
}

TEST_F(ViewPresetSwitchers, AnEmptyGroupDoesNothingAndAScanListsEverySwitcherBelowInactiveOnesToo) {
    SceneObject& bare =
        Spawn(R"({ "ViewPresetSwitcherGroup": {}, "children": { "Text": { "Label": { "text": "x" } } } })");
    ViewPresetSwitcherGroup& empty = *bare.GetComponent<ViewPresetSwitcherGroup>();
    SceneObject& text = bare.GetTransform().Find("Text")->GetSceneObject();
    Label& label = *text.GetComponent<Label>();
    // Read from the label, since the JSON names no size; the checks below compare with this value.
    const float size = label.FontSize();
    empty.ApplyPresetB();
    empty.ApplyPresetA();
    EXPECT_EQ(label.FontSize(), size);

    empty.BulkSetViewPresetSwitchers();
    const Ref<TextPresetSwitcher> added = text.GetComponent<TextPresetSwitcher>();
    ASSERT_TRUE(added) << "each label gets a switcher";
    // Moves the label off its first size, otherwise applying preset A would prove nothing.
    label.SetFontSize(40);
    added->ApplyPresetA();
    EXPECT_EQ(label.FontSize(), size) << "preset A is the state it had when the switcher came";

    // The switchers that the bulk set adds are not listed until a scan, which finds them under inactive objects too.
    text.SetActive(false);
    label.SetFontSize(40);
    empty.ApplyPresetA();
    EXPECT_EQ(label.FontSize(), 40) << "not listed yet";
    // The scan fills the group's list, so the same call that left 40 in place a moment ago now
    // restores the first size.
    empty.ScanViewPresets();
    empty.ApplyPresetA();
    EXPECT_EQ(label.FontSize(), size);
}

}  // namespace
}  // namespace karvex::pvp
