#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/log.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/layers.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/event_trigger.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/controls/buttons.h"
#include "framework/ui/controls/scroll_helpers.h"
#include "framework/ui/controls/two_state_ui.h"
#include "framework/ui/layout/canvas_utility.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/layout/scene_fitters.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/motion/loops.h"
#include "framework/ui/motion/tween_groups.h"
#include "framework/ui/motion/tweeners.h"
#include "framework/ui/popups/popup_info_view.h"
#include "framework/ui/popups/popups_manager.h"
#include "framework/ui/safearea/big_screen_ui.h"
#include "framework/ui/safearea/safe_area.h"
#include "framework/ui/safearea/safe_area_applier.h"
#include "framework/ui/safearea/safe_area_components.h"
#include "framework/ui/text/animated_numbers.h"
#include "framework/ui/text/label_helpers.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/listings.h"
#include "framework/ui/views/validation_failed_exception.h"
#include "framework/ui/views/view_scale_animation.h"
#include "support/framework/ui_fixture.h"

namespace karvex::ui {

namespace {

using Helpers = UiTest;

/// A listed view that takes its record as its name.
class NamedRow : public Component, public IListingItem<std::string> {
public:
    void Init(const std::string& name) override { GetSceneObject().SetName(name); }
};

KARVEX_COMPONENT(NamedRow);

/// Notes which look its selector answers when this object is enabled.
class LookWitness : public Component {
public:
    void Describe(Fields& fields) override { fields.Required("selector", selector); }
    void OnEnable() override { seen.emplace_back(selector->ActiveObject().Name()); }

    Ref<CenteredSelector> selector;
    std::vector<std::string> seen;
};

KARVEX_COMPONENT(LookWitness);

/// Counts the calls of a handler that content binds by name.
class CallCounter : public Component {
public:
    void Describe(Fields& fields) override { fields.Method("Count", &CallCounter::Count); }
    void Count() { ++calls; }
    int calls = 0;
};

KARVEX_COMPONENT(CallCounter);

/// Writes down which of an observer's events it heard.
class ObserverLog : public Component {
public:
    void Describe(Fields& fields) override {
        fields.Method("Any", &ObserverLog::Any);
        fields.Method("None", &ObserverLog::None);
    }
    void Any() { heard += "any "; }
    void None() { heard += "none "; }

    std::string heard;
};

KARVEX_COMPONENT(ObserverLog);

TEST_F(Helpers, ASplitTranslationGivesEachLabelItsPieceInOrderKeepingEmptyPiecesAndLeavingTheLabelsBeyond) {
    AddResource("Localization/en",
                R"({"Three": "one|two|three", "Gap": "first||third", "Cased": "hello {0}|WORLD", "Blank": ""})");
    localization::Localization::SetLanguage(localization::Localization::English);
    Step();
    struct Case {
        const char* key;
        bool forceToUppercase;
        bool capitalizeFirst;
        std::vector<FormatArgument> args;
        int labels;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"Three", false, false, {}, 2, {"one", "two"}},
        {"Gap", false, false, {}, 3, {"first", "", "third"}},
        {"Three", false, false, {}, 4, {"one", "two", "three", "kept"}},
        // Upper-cased, then the whole text capitalized: only its very first letter stays upper case.
        {"Cased", true, true, {"ada"}, 2, {"Hello ada", "world"}},
        // A key with no text shows the key itself; a text written empty clears the first label, capitalized or not.
        {"absentKey", false, false, {}, 2, {"absentKey", "kept"}},
        {"Blank", false, true, {}, 2, {"", "kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string labels;
        std::string children;
        for (int index = 0; index < c.labels; ++index) {
            labels += fmt::format(R"({}"L{}")", index ? "," : "", index);
            children += fmt::format(R"({}"L{}": {{"Label": {{"text": "kept"}}}})", index ? "," : "", index);
        }
        SceneObject& object = Spawn(fmt::format(
            R"({{"SplitTranslationIntoLabels": {{"localizationKey": "{}", "forceToUppercase": {}, "capitalizeFirst": {},
                "labels": [{}]}}, "children": {{{}}}}})",
            c.key, c.forceToUppercase, c.capitalizeFirst, labels, children));
        SplitTranslationIntoLabels& split = *object.GetComponent<SplitTranslationIntoLabels>();
        split.SetTranslationArgs(c.args);
        split.UpdateLabels();
        std::vector<std::string> texts;
        for (const Ref<Label>& label : object.GetComponentsInChildren<Label>()) texts.push_back(label->Text());
        EXPECT_EQ(texts, c.expected);
    }
}

TEST_F(Helpers, ATextSizeSelectorShowsTheBigLayoutFromItsLengthOnAndChoosesAgainWithTheLanguage) {
    // Nineteen characters in English, twenty in French: the accented letter is one unit.
    AddResource("Localization/en", R"({"Name": "nineteen characters"})");
    AddResource("Localization/fr", R"({"Name": "vingt caractères ici"})");
    localization::Localization::SetLanguage(localization::Localization::English);
    Step();
    SceneObject& object = Spawn(R"({"TextSizeSelector": {"_groupBig": "Big", "_groupSmall": "Small", "_sizeForBig": 20},
        "children": {"Big": {"children": {"Text": {"Label": {"key": "Name"}}}},
                     "Small": {"children": {"Text": {"Label": {"key": "Name"}}}}}})");
    const Ref<Transform> big = object.GetTransform().Find("Big");
    const Ref<Transform> small = object.GetTransform().Find("Small");
    EXPECT_FALSE(big->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(small->GetSceneObject().ActiveSelf());
    localization::Localization::SetLanguage(localization::Localization::French);
    Step();
    EXPECT_TRUE(big->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(small->GetSceneObject().ActiveSelf());
}

TEST_F(Helpers, AScrollViewStaysStillUntilAFrameAfterItsWindowHasShownEachTime) {
    SceneObject& object =
        Spawn(R"({"Rect": {}, "WindowView": {}, "ScrollViewDelayer": {"_scroll": "List", "_window": "."},
        "children": {"List": {"Rect": {}, "ScrollView": {}}}})");
    WindowView& window = *object.GetComponent<WindowView>();
    const Ref<ScrollView> scroll = object.GetComponentInChildren<ScrollView>();
    EXPECT_FALSE(scroll->Draggable());
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        window.Dismiss(true);
        scroll->SetDraggable(true);
        window.Show();
        // Shown at once, having no transition: the release comes with the next frame, not in this one.
        EXPECT_FALSE(scroll->Draggable());
        Step();
        Step();
        EXPECT_TRUE(scroll->Draggable());
    }
}

TEST_F(Helpers, ObservedObjectsRaiseAnEventAtEveryChangeOfTheirCount) {
    ShowWidgets(R"("Watch": { "Rect": {}, "ObserverLog": {}, "ObserveObjectsEnableDisable": {
        "objectsToObserve": ["A", "B", "C"], "anyEnabled": "Any", "allDisabled": "None" },
        "children": { "A": { "Rect": {} }, "B": { "Rect": {} }, "C": { "Rect": {}, "active": false } } })");
    const std::string& heard = Part<ObserverLog>("Watch").heard;
    Settle();
    EXPECT_EQ(heard, "") << "the count at start raises nothing";
    for (const char* name : {"C", "A", "B", "C"}) {
        SceneObject& object = Part<ObserverLog>("Watch").GetTransform().Find(name)->GetSceneObject();
        object.SetActive(!object.ActiveSelf());
        Settle();
    }
    EXPECT_EQ(heard, "any any any none ");
}

TEST_F(Helpers, ABusyButtonIsOffAndShowsItsBusyObjectUntilItIsIdleAgain) {
    ShowWidgets(R"("Buy": { "base": "ui/Button", "ButtonProcess": { "_label": "Label", "_loading": "Spinner",
        "_idleLabelColor": "#ffffff", "_processingLabelColor": "#808080" },
        "children": { "Spinner": { "Rect": { "size": 20 } } } })");
    auto& process = Part<ButtonProcess>("Buy");
    SceneObject& spinner = process.GetTransform().Find("Spinner")->GetSceneObject();
    EXPECT_FALSE(spinner.ActiveSelf()) << "idle when made";
    process.SetText("Buy it");
    EXPECT_EQ(process.Text(), "Buy it");
    for (const bool busy : {true, false}) {
        process.SetProcessing(busy);
        EXPECT_EQ(spinner.ActiveSelf(), busy);
        EXPECT_EQ(Part<Button>("Buy").Enabled(), !busy);
        EXPECT_EQ(Part<Label>("Buy/Label").GetColor(), busy ? *Color::Parse("#808080") : Color::White);
    }
}

// A filter leaves out what it rejects, a generation that does not clear first adds to the last one, and each view is
// announced before it goes while the listing still holds them all. Each view stands under the parent where the
// template stands under its own: the template's local position, scale and turn, not its place in the world.
TEST_F(Helpers, AListingAnnouncesEachViewAboutToGoWhileTheOthersAreStillListed) {
    ShowWidgets(R"("List": { "Rect": { "anchor": "bottom-left", "offset": [300, 200] } },
        "Row": { "Rect": { "anchor": "bottom-left", "offset": [40, 30] } })");
    auto& row = SceneObject::Find("Row")->AddComponent<NamedRow>();
    row.GetTransform().SetLocalScale({2, 2, 1});
    SceneObjectListing<NamedRow, std::string> listing(&row, &SceneObject::Find("List")->GetTransform(), {});
    EXPECT_EQ(listing.Generate(), nullptr) << "no provider, no listing";
    listing.GenerateList({"a", "b", "c"}, [](const std::string& name) { return name != "b"; });
    EXPECT_EQ(listing.templateTransform.Get(), &row.GetTransform());
    listing.AutoDestroyAllBeforeAdd = false;
    listing.GenerateList({"d"});
    ASSERT_EQ(listing.Listing.size(), 3);
    const Transform& made = listing.Listing[2]->GetTransform();
    EXPECT_EQ(made.Parent()->GetSceneObject().Name(), "List");
    EXPECT_EQ(made.LocalPosition(), row.GetTransform().LocalPosition());
    EXPECT_EQ(made.LocalScale(), (Vector3{2, 2, 1}));
    listing.DataProvider = [] { return std::vector<std::string>{"e"}; };
    ASSERT_NE(listing.Generate(), nullptr);
    EXPECT_EQ(listing.Listing.size(), 4);
    listing.DestroyAll();
    listing.GenerateList({"a", "c", "d"});

    std::string announced;
    listing.OnPreDestroy.Subscribe(&row, [&](NamedRow& view) {
        announced += view.GetSceneObject().Name() + std::to_string(listing.Listing.size());
    });
    listing.DestroyAll();
    EXPECT_EQ(announced, "a3c3d3");
    EXPECT_TRUE(listing.Listing.empty());
    Step();
    EXPECT_FALSE(SceneObject::Find("a"));
    EXPECT_FALSE(SceneObject::Find("d"));
}

// Instances are made only as more are asked for, kept when fewer are, and the ones past the count shown are hidden;
// clearing destroys them all.
TEST_F(Helpers, AContainerMakesEachInstanceOnceAndShowsTheFirstFew) {
    ShowWidgets(R"("List": { "Rect": {} }, "Row": { "Rect": {} })");
    auto& row = SceneObject::Find("Row")->AddComponent<NamedRow>();
    TemplateInstanceContainer<NamedRow> container(&row, &SceneObject::Find("List")->GetTransform());
    container.EnsureSpawned(3);
    ASSERT_EQ(container.Count(), 3);
    NamedRow* const third = &container[2];
    container.EnsureSpawned(2);
    EXPECT_EQ(container.Count(), 3);
    EXPECT_EQ(&container[2], third);
    EXPECT_EQ(third->GetTransform().Parent()->GetSceneObject().Name(), "List");
    container.EnsureVisible(2);
    EXPECT_TRUE(container[1].GetSceneObject().ActiveSelf());
    EXPECT_FALSE(third->GetSceneObject().ActiveSelf());
    container.EnsureVisible(3);
    EXPECT_TRUE(third->GetSceneObject().ActiveSelf());
    EXPECT_THROW(container[3], std::out_of_range);
    container.Clear();
    EXPECT_EQ(container.Count(), 0);
    Step();
    EXPECT_EQ(SceneObject::Find("List")->GetTransform().ChildCount(), 0);
}

// Exactly one of the two looks is active, and it is the one the selector answers once the switch is done; while a
// look is being enabled, the selector still answers the former one.
TEST_F(Helpers, ACenteredSelectorShowsOneLookAtATime) {
    ShowWidgets(
        R"("Selector": { "Rect": {}, "CenteredSelector": { "_mainObject": "Main", "_centeredObject": "Centred" },
        "children": { "Main": { "Rect": {}, "LookWitness": { "selector": ".." } },
            "Centred": { "Rect": {}, "LookWitness": { "selector": ".." } } } })");
    auto& selector = Part<CenteredSelector>("Selector");
    const SceneObject& main = Part<RectTransform>("Main").GetSceneObject();
    const SceneObject& centredLook = Part<RectTransform>("Centred").GetSceneObject();
    std::vector<std::string>& enabledMain = Part<LookWitness>("Main").seen;
    std::vector<std::string>& enabledCentred = Part<LookWitness>("Centred").seen;
    enabledMain.clear();
    enabledCentred.clear();
    for (const bool centred : {false, true, false}) {
        selector.SetCenter(centred);
        EXPECT_EQ(centredLook.ActiveSelf(), centred);
        EXPECT_EQ(main.ActiveSelf(), !centred);
        EXPECT_EQ(&selector.ActiveObject(), centred ? &centredLook : &main);
    }
    EXPECT_THAT(enabledCentred, testing::ElementsAre("Main"));
    EXPECT_THAT(enabledMain, testing::ElementsAre("Centred"));
    selector.SetActive(false);
    EXPECT_FALSE(selector.GetSceneObject().ActiveSelf());
}

TEST_F(Helpers, InfoPopupKeepsOnlyItsLatestContent) {
    const auto popup = Popups().Get<PopupInfoView>();
    PopupInfoViewController controller(popup);
    controller.Present({"Odds", "Of each box", {{"Close", {{{}, "Old {0}", {}, false}}}}});
    Settle();
    EXPECT_TRUE(ShowsText("Odds"));
    const auto headings = FindObjectsOfType<InfoSectionView>().at(0)->GetComponentsInChildren<Label>(true);
    EXPECT_TRUE(std::ranges::any_of(headings, [](const Ref<Label>& label) { return label->Text() == "CLOSE"; }))
        << "a section's heading is upper-cased";
    controller.Present({"",
                        "",
                        {{"Close",
                          {{"gold", "{0}%", {"12"}, true},
                           {{}, "{0} raw", {}, false},
                           {{}, "[ff0000]Gold[-] for {0} dräi", {"7"}, false}}}}});
    Settle();
    // A line is formatted with its numbers, its widget markup made rich text, and upper-cased outside the tags.
    std::vector<std::string> lines;
    for (const Ref<InfoFieldTextView>& field : FindObjectsOfType<InfoFieldTextView>())
        lines.push_back(field->GetComponentInChildren<Label>()->Text());
    EXPECT_THAT(lines, testing::UnorderedElementsAre("12%", "{0} RAW", "<color=#ff0000>GOLD</color> FOR 7 DRÄI"));
    EXPECT_EQ(FindObjectsOfType<InfoSectionView>().size(), 1);
    EXPECT_EQ(FindObjectsOfType<InfoFieldTextView>().size(), 3);
    EXPECT_EQ(FindObjectsOfType<InfoFieldWithBackgroundView>().size(), 1) << "only the line with a background";
    // Without a title the title block is hidden, and keeps what it showed.
    EXPECT_FALSE(ShowsText("Odds"));
    const auto text = [&](std::string_view name) {
        for (const Ref<Label>& label : popup->GetComponentsInChildren<Label>(true)) {
            if (label->Name() == name) return label->Text();
        }
        return std::string();
    };
    EXPECT_EQ(text("Title"), "Odds");
    EXPECT_EQ(text("Description"), "Of each box");
}

TEST_F(Helpers, InfoPopupFadesTheEndsOfItsListOnlyWhereThereIsMoreToScrollTo) {
    const auto popup = Popups().Get<PopupInfoView>();
    const auto alphas = [] {
        return std::pair(Part<CanvasGroup>("Sections/TopFade").Alpha(),
                         Part<CanvasGroup>("Sections/BottomFade").Alpha());
    };
    popup->SetupUiAndShowPopup({"", "", {{"Close", {{{}, "A short list", {}, false}}}}});
    Settle();
    EXPECT_EQ(alphas(), std::pair(0.0F, 0.0F));
    popup->Dismiss();
    Settle();

    InfoSectionView::ViewInfo longSection{"Close", {}};
    for (int line = 0; line < 30; ++line) longSection.SubSectionViewsInfo.push_back({{}, "A line", {}, false});
    popup->SetupUiAndShowPopup({"", "", {longSection}});
    Settle();
    EXPECT_EQ(alphas(), std::pair(0.0F, 1.0F));
    Part<ScrollView>("Sections").SetNormalizedPosition({0, 0});
    Settle();
    EXPECT_EQ(alphas(), std::pair(1.0F, 0.0F));
    Part<ScrollView>("Sections").SetNormalizedPosition({0, 0.5F});
    Settle();
    EXPECT_EQ(alphas(), std::pair(1.0F, 1.0F));

    // Switched off, the fade stops following the list, and whatever else follows it still hears it.
    int heard = 0;
    Tracked other;
    Part<ScrollView>("Sections").Scrolled.Subscribe(&other, [&](Vector2) { ++heard; });
    Part<TopAndBottomFadeForScrollRect>("Sections").SetEnabled(false);
    Part<ScrollView>("Sections").SetNormalizedPosition({0, 0});
    Settle();
    EXPECT_GT(heard, 0);
    EXPECT_EQ(alphas(), std::pair(1.0F, 1.0F));
}

/// A fade distance past the middle of the list: the end nearer the position fades and the other stays opaque.
TEST_F(Helpers, AListFadesOnlyItsNearerEndEvenWhenTheFadeDistanceIsLong) {
    AddResource("LongFadeInfo", R"({ "base": "ui/views/PopupInfoView", "override": {
        "Sections": { "TopAndBottomFadeForScrollRect": { "scrollMaxDistanceToFade": 0.6 } } } })");
    const auto popup = Popups().Get<PopupInfoView>("LongFadeInfo");
    InfoSectionView::ViewInfo longSection{"Close", {}};
    for (int line = 0; line < 30; ++line) longSection.SubSectionViewsInfo.push_back({{}, "A line", {}, false});
    popup->SetupUiAndShowPopup({"", "", {longSection}});
    Settle();
    const struct {
        float y, top, bottom;
    } cases[] = {{1, 0, 1}, {0.7F, 0.5F, 1}, {0.5F, 5.0F / 6, 1}, {0.3F, 1, 0.5F}, {0, 1, 0}};
    for (const auto& each : cases) {
        Part<TopAndBottomFadeForScrollRect>("Sections").OnScrollRectValueChanged({0, each.y});
        EXPECT_NEAR(Part<CanvasGroup>("Sections/TopFade").Alpha(), each.top, 1e-5F) << each.y;
        EXPECT_NEAR(Part<CanvasGroup>("Sections/BottomFade").Alpha(), each.bottom, 1e-5F) << each.y;
    }
}

/// An anchor moved to another side of its target keeps its edge where it is, along the anchor's own axis whatever the
/// side, and plays from there to its goal and back.
TEST_F(Helpers, AnAnimatedAnchorMovesToAnotherSideOfItsTargetWithoutAJumpAndPlaysBack) {
    ShowWidgets(R"("Bar": {"Rect": {"size": [400, 100]}, "children": {
        "Piece": {"Rect": {"anchor": "fill", "margin": [20, 10, 10, 10]}, "AnimatedAnchorProperty": {
            "_component": ".:AnimatedAnchorProperty", "_propertyName": "LeftAnchor", "_relative": "Right",
            "_target": -50, "_time": 0.5}},
        "Other": {"Rect": {"anchor": "fill", "margin": [20, 10, 300, 10]}, "AnimatedAnchorProperty": {
            "_component": ".:AnimatedAnchorProperty", "_propertyName": "TopAnchor"}},
        "Lost": {"Rect": {"anchor": "fill", "margin": [20, 10, 300, 10]}, "AnimatedAnchorProperty": {
            "_component": ".:AnimatedAnchorProperty", "_propertyName": "Width", "_relative": "Right",
            "_target": -50}},
        "Unowned": {"Rect": {"anchor": "fill", "margin": [20, 10, 300, 10]}, "AnimatedAnchorProperty": {
            "_propertyName": "LeftAnchor", "_relative": "Right", "_target": -50}}}})");
    // The anchors are the component's own properties: without it as the animated component none is found.
    EXPECT_EQ(TakeLogged("GenericProperty (Width) was not found"), 1);
    EXPECT_EQ(TakeLogged("GenericProperty (LeftAnchor) was not found"), 1);
    auto& piece = Part<AnimatedAnchorProperty>("Piece");
    const RectTransform& rect = Part<RectTransform>("Piece");
    // In the bar's units, from its left side.
    const auto leftOf = [](std::string_view name) {
        return (RectOf(name).x - RectOf("Bar").x) * 400 / RectOf("Bar").width;
    };
    const float left = leftOf("Piece");
    ASSERT_NEAR(left, 20, 0.5F);
    piece.Play();
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).relative, 1);
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).absolute, -380);
    Step();
    EXPECT_NEAR(leftOf("Piece"), left, 30) << "a frame's step, not a jump to the other side";
    StepSeconds(0.6F);
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).absolute, -50);
    EXPECT_NEAR(leftOf("Piece"), 350, 0.5F);

    piece.PlayReverse();
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).relative, 0);
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).absolute, 350);
    StepSeconds(0.6F);
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).absolute, 20);
    piece.ResetToEnd();
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).absolute, -50);
    piece.ResetToBeginning();
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).relative, 0);
    EXPECT_EQ(rect.SideAnchor(RectSide::Left).absolute, 20);

    // The centre, a fraction and a side of the other axis all keep the edge, measured along the anchor's axis.
    const struct {
        std::optional<AnimatedAnchorProperty::Relative> side;
        float fraction;
        float relative;
        int absolute;
    } cases[] = {
        {AnimatedAnchorProperty::Relative::Center, 0, 0.5F, -180},
        {AnimatedAnchorProperty::Relative::Top, 0, 1, -380},
        {std::nullopt, 0.25F, 0.25F, -80},
    };
    for (const auto& [side, fraction, relative, absolute] : cases) {
        piece.ResetToBeginning();
        side ? piece.ChangeTargetRelative(*side) : piece.ChangeTargetRelative(fraction);
        Step();
        EXPECT_EQ(rect.SideAnchor(RectSide::Left).relative, relative);
        EXPECT_EQ(rect.SideAnchor(RectSide::Left).absolute, absolute);
        EXPECT_NEAR(leftOf("Piece"), left, 0.5F) << relative;
    }
    auto& other = Part<AnimatedAnchorProperty>("Other");
    const float scale = RectOf("Bar").width / 400;
    const float top = RectOf("Other").y + RectOf("Other").height;
    other.ChangeTargetRelative(AnimatedAnchorProperty::Relative::Bottom);
    Step();
    EXPECT_EQ(Part<RectTransform>("Other").SideAnchor(RectSide::Top).relative, 0);
    EXPECT_EQ(Part<RectTransform>("Other").SideAnchor(RectSide::Top).absolute, 90);
    EXPECT_NEAR(RectOf("Other").y + RectOf("Other").height, top, 0.5F * scale);

    // A property that names no anchor, or an anchor of no animated component, moves nothing.
    const Rect lost = RectOf("Lost");
    const Rect unowned = RectOf("Unowned");
    Part<AnimatedAnchorProperty>("Lost").Play();
    Part<AnimatedAnchorProperty>("Unowned").Play();
    StepSeconds(0.6F);
    EXPECT_EQ(RectOf("Lost"), lost);
    EXPECT_EQ(RectOf("Unowned"), unowned);
}

TEST_F(Helpers, OnlyTheFirstPendingPopupIsAskedToShow) {
    using Gate = PopupsManager::Gate;
    bool booting = false;
    PopupsManager manager([] { return false; }, [&] { return booting; });
    std::string shown;
    const auto yes = [] { return true; };
    manager.SetGate(Gate::NewPlayerBundle, {yes, {}, [&] { shown += "bundle"; }});
    manager.SetGate(Gate::PopupTool, {yes, yes, [&] { shown += "tool"; }});
    manager.ShowPendingPopups();
    EXPECT_EQ(shown, "tool");
    EXPECT_TRUE(manager.MayShowPopup(false));
    EXPECT_FALSE(manager.MayShowPopup(true));
    booting = true;
    EXPECT_FALSE(manager.MayShowPopup(false)) << "not while the game starts";
}

TEST_F(Helpers, TheImporterCentresTheSafeAreaAndTheSimulatedPhonesHaveTheirOwnInsets) {
    const auto expectRect = [](const Rect& rect, Rect expected, const char* what) {
        EXPECT_NEAR(rect.x, expected.x, 1e-5F) << what;
        EXPECT_NEAR(rect.y, expected.y, 1e-5F) << what;
        EXPECT_NEAR(rect.width, expected.width, 1e-5F) << what;
        EXPECT_NEAR(rect.height, expected.height, 1e-5F) << what;
    };
    // A 100-pixel inset on the left of 2400 by 1080: the importer takes it off both sides.
    Screen::SetSize(2400, 1080);
    Screen::SetSafeInsets(100, 0, 0, 0);
    expectRect(SafeAreaRect::SafeAreaNormalize(Screen::SafeArea()), {100.0F / 2400, 0, 2300.0F / 2400, 1},
               "normalized");
    expectRect(SafeAreaImporter::GetSafeAreaRect(), {100.0F / 2400, 0, 2200.0F / 2400, 1}, "centred");
    EXPECT_TRUE(SafeAreaProvider::HasSafeArea());
    EXPECT_TRUE(SafeAreaImporter::HasSafeArea());

    // Upright, each axis is still a share of its own side: a left inset of 100 of 1080 is 100 / 1080, not 100 / 2400,
    // which would put the safe area's edge where no inset is.
    Screen::SetSize(1080, 2400);
    expectRect(SafeAreaRect::SafeAreaNormalize(Screen::SafeArea()), {100.0F / 1080, 0, 980.0F / 1080, 1}, "upright");
    Screen::SetSize(2400, 1080);

    // Inset only at the bottom: not for the windows, which compare widths, but for the importer.
    Screen::SetSafeInsets(0, 0, 54, 0);
    EXPECT_FALSE(SafeAreaProvider::HasSafeArea());
    EXPECT_TRUE(SafeAreaImporter::HasSafeArea());
    expectRect(SafeAreaImporter::GetSafeAreaRect(), {0, 0.05F, 1, 0.95F}, "bottom inset");

    // The simulation gives the device's own rectangle, uncentred, away from its three phones.
    const SafeAreaImporter::InEditorSafeAreaCalculator simulated;
    Screen::SetSafeInsets(100, 0, 0, 0);
    EXPECT_FALSE(simulated.ShouldConsiderSafeArea());
    expectRect(simulated.GetSafeArea(), {100.0F / 2400, 0, 2300.0F / 2400, 1}, "not a simulated phone");
    Screen::SetSize(2436, 1125);
    Screen::SetSafeInsets(0, 0, 0, 0);
    EXPECT_TRUE(simulated.ShouldConsiderSafeArea());
    expectRect(simulated.GetSafeArea(), {132.0F / 2436, 63.0F / 1125, 1 - 2 * 132.0F / 2436, 1 - 63.0F / 1125},
               "a simulated phone");
    EXPECT_FALSE(SafeAreaImporter::HasSafeArea()) << "the game asks the device";
}

/// At 2400 by 1080 the canvas is 1600 units wide.
TEST_F(Helpers, TheCanvasResizerAnchorsTheNamedEdgesToTheDevicesOwnSafeRectangle) {
    using enum SafeAreaResizeOption;
    Screen::SetSize(2400, 1080);
    Screen::SetSafeInsets(100, 0, 54, 0);
    ShowWidgets(R"("Page": { "Rect": {} })");
    SafeAreaProperty property{&Part<RectTransform>("Page"), Left | Right | Top};
    CanvasSafeAreaResizer(&property).Resize();
    EXPECT_NEAR(property.rectTransformToResize->AnchorMin().x, 100.0F / 2400, 1e-6F) << "not the centred rectangle";
    EXPECT_NEAR(property.rectTransformToResize->AnchorMin().y, 0.05F, 1e-6F) << "Top names the lower edge";
    EXPECT_EQ(property.rectTransformToResize->AnchorMax(), Vector2(1, 1));
    EXPECT_NEAR(CanvasSafeAreaResizer::GetLeftPaddingForCanvas(), 1600.0F / 24, 1e-3F);
    EXPECT_EQ(CanvasSafeAreaResizer::GetRightPaddingForCanvas(), 0);
    Screen::SetSafeInsets(200, 0, 0, 0);
    EXPECT_EQ(CanvasSafeAreaResizer::GetLeftPaddingForCanvas(), 100) << "capped";
    EXPECT_EQ(CanvasSafeAreaResizer::SafeAreaAnchorMax(), Vector2(2400, 1080));
}

TEST_F(Helpers, ResizedWindowKeepsItsTransitionAndLeavesOnlyTheUnsafeSide) {
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({ "SafeAreaConfig": { "SafeAreaResizerEnabled": true } })");
    Screen::SetSafeInsets(100, 0, 0, 0);
    AddResource("Page", R"({ "base": "ui/ScreenFrame", "WindowView": {} })");
    const auto window = Windows().Get<WindowView>("Page");
    window->Show();
    Settle();
    EXPECT_NEAR(RectOf("Header").Left(), 100, 1);
    EXPECT_NEAR(RectOf("Header").Right(), 1280, 1);
    window->Dismiss();
    EXPECT_TRUE(window->IsTransitioning());
}

/// At 1280 by 720 with 60 pixels unsafe on the left and 30 on the right, the centred safe area leaves 60 / 1280 on each
/// side. The scaler keeps its rectangle to it from its creation under the usual strategy; under the resizer it does
/// nothing when made, and at the next tenth frame it goes and gives the whole screen back. The fillers cover the
/// strips.
TEST_F(Helpers, SafeAreaScalerConfinesItsRectangleUntilTheResizerIsOnAndFillersCoverTheStrips) {
    Screen::SetSafeInsets(60, 30, 0, 0);
    ShowWidgets(R"("Scaled": { "Rect": {}, "SafeAreaUiScaler": {} },
        "Left": { "Rect": {}, "SafeAreaFiller": { "area": "Left", "uiWidget": "." } },
        "Right": { "Rect": {}, "SafeAreaFiller": { "area": "Right", "uiWidget": "." } })");
    const float side = 60.0F / 1280;
    auto& scaled = Part<RectTransform>("Scaled");
    EXPECT_NEAR(scaled.AnchorMin().x, side, 1e-6F);
    EXPECT_NEAR(scaled.AnchorMax().x, 1 - side, 1e-6F);
    EXPECT_NEAR(Part<RectTransform>("Left").AnchorMax().x, side, 1e-6F);
    EXPECT_NEAR(Part<RectTransform>("Right").AnchorMin().x, 1 - side, 1e-6F);

    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({ "SafeAreaConfig": { "SafeAreaResizerEnabled": true } })");
    while (Time::FrameCount() % 10 != 2) Step();
    ShowWidgets(R"("Late": { "Rect": { "anchor": [0.2, 0, 0.8, 1] }, "SafeAreaUiScaler": {} })");
    Step();
    EXPECT_EQ(Part<RectTransform>("Late").AnchorMin(), Vector2(0.2F, 0)) << "nothing before the tenth frame";
    EXPECT_TRUE(Part<RectTransform>("Late").GetComponent<SafeAreaUiScaler>());
    for (int frame = 0; frame < 10; ++frame) Step();
    EXPECT_EQ(Part<RectTransform>("Late").AnchorMax(), Vector2(1, 1));
    EXPECT_FALSE(scaled.GetComponent<SafeAreaUiScaler>());
    EXPECT_EQ(scaled.AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(scaled.AnchorMax(), Vector2(1, 1));
}

// A bar of 384 units at the right takes 384 of the screen's width in units: three tenths of 1280, and less of a wider
// screen, where the units are as high and the width grows.
TEST_F(Helpers, SidebarTakesItsWidthInUnitsOfTheScreensWidth) {
    for (const auto& [width, share] : {std::pair{1280, 0.3F}, {1600, 0.24F}}) {
        Screen::SetSize(width, 720);
        ShowWidgets(R"("Holder": { "Rect": {}, "SidebarWidthGetter": { "_sidebarWidget": "Bar" },
            "children": { "Bar": { "Rect": { "anchor": "fill-right", "width": 384 } } } })");
        EXPECT_NEAR(Part<SidebarWidthGetter>("Holder").ScreenProportion(), share, 1e-6F) << width;
    }
}

// An object kept to the safe area as a window is: its children move into a new "SafeAreaRect" that keeps to the safe
// area's sides, and only under the resizer.
TEST_F(Helpers, SimpleApplierPutsItsParentsChildrenIntoASafeAreaRectUnderTheResizer) {
    Screen::SetSafeInsets(64, 0, 0, 0);
    ShowWidgets(
        R"("Plain": { "Rect": {}, "SimpleSafeAreaApplier": { "parent": "." }, "children": { "A": { "Rect": {} } } })");
    EXPECT_EQ(Part<Transform>("Plain/A").Parent()->GetSceneObject().Name(), "Plain") << "not under the camera scaler";
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({ "SafeAreaConfig": { "SafeAreaResizerEnabled": true } })");
    ShowWidgets(R"("Kept": { "Rect": {}, "SimpleSafeAreaApplier": { "parent": "." },
        "children": { "A": { "Rect": {} }, "B": { "Rect": {} } } })");
    const auto& rect = Part<RectTransform>("Kept/SafeAreaRect");
    EXPECT_EQ(rect.GetTransform().ChildCount(), 2);
    EXPECT_EQ(rect.GetTransform().GetChild(0).GetSceneObject().Name(), "A");
    EXPECT_NEAR(rect.AnchorMin().x, 64.0F / 1280, 1e-6F);
    EXPECT_EQ(rect.AnchorMax(), Vector2(1, 1));
}

/// At 1280 by 720 a unit is a pixel: the unsafe strips are 60 on the left and 30 on the right.
TEST_F(Helpers, SafeAreaAppliersMoveTheSideEdgesByTheUnsafeStrips) {
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({ "SafeAreaConfig": { "SafeAreaResizerEnabled": true } })");
    Screen::SetSafeInsets(60, 30, 0, 0);
    ShowWidgets(R"("Expander": { "Rect": { "anchor": "fill" }, "SafeAreaExpander": { "rectTransformToResize": "." } },
        "Object": { "Rect": { "anchor": "fill" }, "SafeAreaObjectApplier": { "rectTransformToResize": ".",
            "percentageToApply": 0.5, "originalLeftPadding": 10, "originalRightPadding": 4 } },
        "Cutout": { "Rect": { "anchor": "fill", "margin": [7, 0, 9, 0] }, "SafeAreaCutoutApplier": {
            "rectTransformToResize": ".", "options": "Left, Right, Top" } },
        "Widget": { "Rect": { "anchor": "fill" }, "SafeAreaWidgetExpander": { "widget": "." } })");
    const auto sides = [](std::string_view name) {
        const RectTransform& rect = Part<RectTransform>(name);
        return std::pair(rect.OffsetMin().x, rect.OffsetMax().x);
    };
    EXPECT_EQ(sides("Expander"), std::pair(-60.0F, 30.0F));
    EXPECT_EQ(sides("Object"), std::pair(40.0F, -19.0F));
    EXPECT_EQ(Part<RectTransform>("Widget").SideAnchor(RectSide::Left).absolute, -60);
    EXPECT_EQ(Part<RectTransform>("Widget").SideAnchor(RectSide::Right).absolute, 30);

    // Away from every cutout the edges stay, or go back, where they were made; in one they keep to the safe area.
    auto& cutout = Part<SafeAreaCutoutApplier>("Cutout");
    EXPECT_EQ(sides("Cutout"), std::pair(7.0F, -9.0F));
    Screen::SetCutouts({Rect{0, 680, 50, 60}});
    cutout.ApplySafeArea();
    EXPECT_EQ(sides("Cutout"), std::pair(60.0F, -30.0F));
    Screen::SetCutouts({});
    cutout.ApplySafeArea();
    EXPECT_EQ(sides("Cutout"), std::pair(7.0F, -9.0F));
}

TEST_F(Helpers, TheBigScreenInterfaceNeedsSevenInchesAndTheExperiment) {
    const struct {
        int width, height;  // at 100 dots per inch
        const char* config;
        bool big;
        float multiplier;
    } cases[] = {
        {600, 400, R"({"UseNewUI": true})", true, 0.32F * 7.2111F},
        {500, 490, R"({"UseNewUI": true})", true, 0.32F * 7.0007F},
        {500, 480, R"({"UseNewUI": true})", false, 0.32F * 6.9311F},
        {600, 400, R"({"UseNewUI": false})", false, 1},
        {600, 400, nullptr, false, 1},
        {600, 400, R"({"UseNewUI": true, "BigScreenCameraMoveSensitivity": 0.5})", true, 0.5F * 7.2111F},
    };
    Screen::SetDpi(100);
    for (const auto& [width, height, config, big, multiplier] : cases) {
        Screen::SetSize(width, height);
        remoteconfig::RemoteConfig::UpdateLocalConfig(
            config ? fmt::format(R"({{"BigScreenUiAbTestConfig": {}}})", config) : std::string("{}"));
        EXPECT_EQ(BigScreenUiAbTest::UseBigScreenUi(), big) << width << "x" << height << " " << (config ? config : "");
        EXPECT_NEAR(BigScreenUiAbTest::SensitivityMultiplier(), multiplier, 0.001F) << width << "x" << height;
        EXPECT_EQ(BigScreenUiAbTest::Width(), static_cast<float>(width) / 100) << width << "x" << height;
        EXPECT_EQ(BigScreenUiAbTest::Height(), static_cast<float>(height) / 100) << width << "x" << height;
    }

    // On a big screen with the experiment on, the objects of the normal interface switch themselves off.
    Screen::SetSize(600, 400);
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"BigScreenUiAbTestConfig": {"UseNewUI": true}})");
    const SceneObject& canvas = ShowWidgets(
        R"("Small": { "BigScreenUiChooser": {} }, "Big": { "BigScreenUiChooser": { "activeOnBigScreen": true } })");
    EXPECT_FALSE(canvas.GetTransform().Find("Small")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(canvas.GetTransform().Find("Big")->GetSceneObject().ActiveSelf());
}

TEST_F(Helpers, ViewLeavesAfterItsAnimationUnlessShownAgain) {
    ShowWidgets(R"("View": { "ComponentView": { "hideAnimation": "." },
        "ViewScaleAnimation": { "steps": [{ "Target": ".", "From": [1, 1], "To": [0, 0] }] } })");
    auto& view = Part<ComponentView>("View");
    // The hide animation takes the view off also when it is played by itself.
    Part<ViewScaleAnimation>("View").Play();
    Settle();
    EXPECT_FALSE(view.GetSceneObject().ActiveSelf());

    view.Show();
    for (const bool showsAgain : {true, false}) {
        view.Dismiss();
        Step();
        if (showsAgain) view.Show();
        Settle();
        EXPECT_EQ(view.GetSceneObject().ActiveSelf(), showsAgain);
    }
}

// A destructible view ends its object where a plain one switches it off: at once without a hide animation, else at the
// end of it, also when the animation is played by itself. It has no hooks, so it is no plain view.
TEST_F(Helpers, DestructibleViewEndsItsObjectAtOnceOrAfterItsHideAnimation) {
    static_assert(!std::is_base_of_v<ComponentView, DestructableComponentView>);
    ShowWidgets(R"("Plain": { "DestructableComponentView": {} },
        "Animated": { "DestructableComponentView": { "hideAnimation": "." },
            "ViewScaleAnimation": { "steps": [{ "Target": ".", "From": [1, 1], "To": [0, 0] }] } },
        "Played": { "DestructableComponentView": { "hideAnimation": "." },
            "ViewScaleAnimation": { "steps": [{ "Target": ".", "From": [1, 1], "To": [0, 0] }] } })");
    Part<DestructableComponentView>("Plain").Dismiss();
    Step();
    EXPECT_FALSE(SceneObject::Find("Plain"));

    auto& animated = Part<DestructableComponentView>("Animated");
    animated.Dismiss();
    Step();
    animated.Show();
    Settle();
    EXPECT_TRUE(SceneObject::Find("Animated")) << "shown again while leaving, it stays";
    animated.Dismiss();
    Step();
    EXPECT_TRUE(SceneObject::Find("Animated")) << "it goes only once its animation ends";
    Settle();
    EXPECT_FALSE(SceneObject::Find("Animated"));

    Part<ViewScaleAnimation>("Played").Play();
    Settle();
    EXPECT_FALSE(SceneObject::Find("Played"));
}

TEST_F(Helpers, CounterShowsItsExtraOnlyAtTheEnd) {
    ShowWidgets(R"("Count": { "Label": {}, "AnimatedNumericalText": { "_stringFormat": "{0}" } })");
    Part<AnimatedNumericalText>("Count").SetValue(101, 0.4F, 5);
    StepFrames(10);
    EXPECT_EQ(Part<Label>("Count").Text(), "50");
    StepFrames(11);
    EXPECT_EQ(Part<Label>("Count").Text(), "101 + 5");
}

// A fraction's counter on an object without a label goes through its count and shows nothing, without failing.
TEST_F(Helpers, AFractionCounterWithoutALabelCountsAndShowsNothing) {
    ShowWidgets(R"("Count": { "Rect": {}, "AnimatedFractionalNumericalText": {} })");
    auto& count = Part<AnimatedFractionalNumericalText>("Count");
    count.SetNonAnimatedValue(1.5F);
    count.SetValue(3, 0.1F, 2);
    StepFrames(10);
    EXPECT_FALSE(Part<RectTransform>("Count").GetComponent<Label>());
}

TEST_F(Helpers, CounterShowsAFractionCutTowardZero) {
    ShowWidgets(R"("Count": { "Label": {}, "AnimatedNumericalText": { "_stringFormat": "{0}" } })");
    auto& count = Part<AnimatedNumericalText>("Count");
    for (const auto [value, shown] :
         {std::pair{2.9F, "2"}, {-2.9F, "-2"}, {0.5F, "0"}, {1e30F, "9,223,372,036,854,775,807"}}) {
        count.SetNonAnimatedValue(value);
        EXPECT_EQ(Part<Label>("Count").Text(), shown) << value;
    }
    count.SetValue(10, 0.1F);
    StepFrames(6);
    EXPECT_EQ(Part<Label>("Count").Text(), "10") << "a count goes on from the whole number shown";
}

TEST_F(Helpers, GroupEndsWithItsLastTweener) {
    ShowWidgets(R"("Group": { "Rect": {}, "TweenOrchestrator": { "tweensToPlay": [".:TweenScale", ".:TweenAnchor"] },
        "TweenScale": { "duration": 0.1, "enabled": false }, "TweenAnchor": { "leftAnchorTo": 10, "rightAnchorTo": -10, "bottomAnchorTo": 5, "topAnchorTo": -5, "enabled": false } })");
    auto& group = Part<TweenOrchestrator>("Group");
    group.PlayTweens(true);
    Settle();
    EXPECT_TRUE(group.IsPlaying());
    Settle();
    EXPECT_FALSE(group.IsPlaying());
    EXPECT_TRUE(Part<TweenAnchor>("Group").ReachedTarget());
}

// The end is told once a play, with the direction of the tweener that ended last; a tweener listed twice in the group
// still lets the group end once it has finished.
TEST_F(Helpers, AGroupTellsItsEndOnceWithTheDirectionItWasPlayedIn) {
    ShowWidgets(R"("Group": { "Rect": {}, "TweenOrchestrator": { "tweensToPlay": [".:TweenScale", ".:TweenScale"] },
        "TweenScale": { "duration": 0.1, "enabled": false } })");
    auto& group = Part<TweenOrchestrator>("Group");
    std::vector<bool> ends;
    group.OnTweensEnded.Subscribe([&](bool forward) { ends.push_back(forward); });
    for (const bool forward : {true, false}) {
        group.PlayTweens(forward);
        EXPECT_TRUE(group.IsPlaying()) << forward;
        StepSeconds(0.3F);
        EXPECT_FALSE(group.IsPlaying()) << forward;
    }
    EXPECT_EQ(ends, (std::vector<bool>{true, false}));
}

/// A child's delay and duration are shares of the sequencer's run.
TEST_F(Helpers, SequencerSamplesItsChildrenAtTheirShareOfItsRun) {
    ShowWidgets(R"("Sequence": { "Rect": {}, "TweenSequencer": { "enabled": false, "duration": 1, "tweens": ["Child"] },
        "children": { "Child": { "Rect": {}, "TweenScale": { "to": [3, 3, 3], "duration": 0.5, "enabled": false } } } })");
    auto& sequence = Part<TweenSequencer>("Sequence");
    const Transform& child = Part<Transform>("Child");
    for (const auto [playback, scale] : {std::pair{0.25F, 2.0F}, {0.75F, 3.0F}, {0.0F, 1.0F}}) {
        sequence.SetPlaybackTime(playback);
        sequence.ForceUpdate();
        EXPECT_FLOAT_EQ(child.LocalScale().x, scale) << playback;
    }
    sequence.ResetTweens(false);
    EXPECT_FLOAT_EQ(child.LocalScale().x, 3);
    EXPECT_FALSE(Part<TweenScale>("Child").Enabled()) << "only the sequencer runs";
}

// A described float of another component moves to its goal along the curve, from the next frame on, and ends
// exactly on it; a name that is no float of that component is neither read nor written.
TEST_F(Helpers, AnAnimatedPropertyMovesAFloatOfItsComponentAndLeavesOtherFieldsAlone) {
    ShowWidgets(R"("Moved": { "Rect": {}, "TweenScale": { "enabled": false, "duration": 1, "group": 4 },
        "AnimatedReflectedProperty": { "_component": ".:TweenScale", "_propertyName": "duration" } })");
    auto& property = Part<AnimatedReflectedProperty>("Moved");
    const TweenScale& tweener = Part<TweenScale>("Moved");
    property.SetValue(3, 1);
    EXPECT_FLOAT_EQ(tweener.Duration(), 1) << "nothing is written before the next frame";
    EXPECT_TRUE(property.Animating());
    StepSeconds(0.5F);
    EXPECT_NEAR(tweener.Duration(), 2, 0.1F);
    StepSeconds(0.6F);
    EXPECT_FLOAT_EQ(tweener.Duration(), 3);
    EXPECT_FALSE(property.Animating());

    ShowWidgets(R"("Whole": { "Rect": {}, "TweenScale": { "enabled": false, "group": 4 },
        "AnimatedReflectedProperty": { "_component": ".:TweenScale", "_propertyName": "group" } })");
    Part<AnimatedReflectedProperty>("Whole").SetNonAnimatedValue(9);
    EXPECT_EQ(Part<TweenScale>("Whole").Group(), 4);
}

// Each interval lights a sparkle that is not shining yet: with three that shine for a second and a pick every tenth,
// all three shine after the third pick, whatever the random draws (one drawn twice would be started again instead).
TEST_F(Helpers, ShinesPickOnlyAmongTheSparklesNotShining) {
    for (const std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        Random::Seed(seed);
        SceneObject& row = ShowWidgets(R"("Row": { "Rect": {},
            "RandomShineTween": { "_shineInterval": 0.1, "_shineNumber": 10, "_shineSpacer": -1, "_shineList": ["A", "B", "C"] },
            "children": { "A": { "Rect": {}, "TweenScale": { "enabled": false } },
                          "B": { "Rect": {}, "TweenScale": { "enabled": false } },
                          "C": { "Rect": {}, "TweenScale": { "enabled": false } } } })");
        StepSeconds(0.25F);
        for (const char* name : {"A", "B", "C"}) EXPECT_TRUE(Part<TweenScale>(name).Enabled()) << name << " " << seed;
        DestroyImmediate(Ref<Object>(&row));
    }
}

// The image starts unseen and blinks in and out again, in 0.5 seconds each way, then pauses for the drawn second, for
// ever: its first blink starts within one pause. Its colour is kept; only its alpha moves. Without an image the loop
// does nothing.
TEST_F(Helpers, AnAlphaLoopBlinksItsImageInAndOutWithAPauseBetween) {
    Random::Seed(7);
    ShowWidgets(R"("Spark": { "Rect": {}, "Image": { "color": "#ff0000" },
            "RandomAlphaTweenLoop": { "animationDuration": 0.5, "animationDelay": [1, 1], "image": "." } },
        "Bare": { "Rect": {}, "RandomAlphaTweenLoop": { "animationDuration": 0.5, "animationDelay": [1, 1] } })");
    const Image& spark = Part<Image>("Spark");
    EXPECT_EQ(spark.Alpha(), 0);

    // Frame by frame: the blinks, as the times at which the image comes back to nothing after being seen.
    std::vector<float> ends;
    float peak = 0;
    bool seen = false;
    for (float time = 0; time < 6; time += 0.02F) {
        StepSeconds(0.02F);
        peak = std::max(peak, spark.Alpha());
        if (spark.Alpha() > 0.5F) seen = true;
        if (seen && spark.Alpha() < 0.01F) {
            ends.push_back(time);
            seen = false;
        }
    }
    EXPECT_GT(peak, 0.99F);
    EXPECT_EQ(spark.GetColor().r, 1);
    ASSERT_GE(ends.size(), 2U);
    EXPECT_LT(ends[0], 1 + 1 + 0.1F) << "the first blink waits up to one pause";
    EXPECT_NEAR(ends[1] - ends[0], 1 + 1, 0.1F) << "a blink of twice 0.5 seconds and a pause of 1";
}

// The pulse grows, waits, shrinks and grows again for ever on the two scalers it made once; stopped, it is back at
// the scale it began from, and played again it starts from the growth.
TEST_F(Helpers, APulserGrowsWaitsAndShrinksAboutItsOwnScaleForEver) {
    ShowWidgets(R"("Pulse": { "Rect": {}, "UIWidgetPulser": { "scale": 2, "upDuration": 0.5, "midDelay": 0.2,
        "downDuration": 0.5 } })");
    SceneObject& object = *SceneObject::Find("Pulse");
    const Transform& pulse = object.GetTransform();
    auto& pulser = Part<UIWidgetPulser>("Pulse");
    const auto width = [&] { return pulse.LocalScale().x; };
    StepSeconds(0.6F);
    EXPECT_NEAR(width(), 2, 0.05F) << "grown, and waiting before the shrink";
    StepSeconds(0.35F);
    const float halfwayDown = width();
    EXPECT_NEAR(halfwayDown, 1.5F, 0.1F);
    StepSeconds(1.2F);
    EXPECT_NEAR(width(), halfwayDown, 0.05F) << "one period of 0.5 + 0.2 + 0.5 later";
    EXPECT_EQ(object.GetComponents<TweenScale>().size(), 2U);

    pulser.Stop();
    EXPECT_EQ(width(), 1);
    StepSeconds(0.3F);
    EXPECT_EQ(width(), 1) << "stopped";
    pulser.Play();
    StepSeconds(0.25F);
    EXPECT_NEAR(width(), 1.5F, 0.1F) << "from the growth";
    EXPECT_EQ(object.GetComponents<TweenScale>().size(), 2U) << "the scalers are made once";
}

TEST_F(Helpers, BulletLinesShowTheirIconAndStartOneAfterAnother) {
    const auto line = [](int number) {
        return fmt::format(R"("Line{0}": {{ "Rect": {{}}, "BulletPointLine": {{ "lineLabel": "Text{0}",
            "bulletPointIconSlot": "Icon{0}", "bulletPointIcon": "star", "tweens": "Tweens{0}" }}, "children": {{
            "Text{0}": {{ "Label": {{}} }}, "Icon{0}": {{ "Image": {{}} }},
            "Tweens{0}": {{ "Rect": {{}}, "TweenOrchestrator": {{ "tweensToPlay": [".:TweenScale"] }},
                "TweenScale": {{ "duration": 0.1, "enabled": false }} }} }} }})",
                           number);
    };
    ShowWidgets(line(1) + "," + line(2) + "," + line(3) + R"(, "Box": { "BulletPointBoxAnimator": {
        "bulletPointLines": ["Line1", "Line2", "Line3"], "betweenLinesDelay": 0.3 } })");
    EXPECT_EQ(Part<Image>("Icon2").GetSprite().Name(), "star");
    auto& second = Part<BulletPointLine>("Line2");
    Part<Image>("Icon2").SetSprite(Sprite());
    second.UpdateLine("SubsPopupExtraEnergyLine", {20});
    EXPECT_EQ(Part<Label>("Text2").Text(), "+20% energy");
    EXPECT_EQ(Part<Image>("Icon2").GetSprite().Name(), "star");

    auto& box = Part<BulletPointBoxAnimator>("Box");
    std::vector<bool> ended;
    box.OnAnimationEnded.Subscribe(&box, [&](bool forward) { ended.push_back(forward); });
    int started = 0;
    Part<BulletPointLine>("Line3").OnTweenStart().Subscribe(&box, [&](bool) { ++started; });
    box.PlayAnimation(true);
    EXPECT_EQ(started, 0) << "the third line waits for the two before it";
    StepSeconds(0.85F);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(ended.empty()) << "the box waits after its last line too";
    StepSeconds(0.1F);
    EXPECT_EQ(ended, std::vector{true});
}

// The entry marked to begin selected is selected two frames after the group is shown; a click moves the selection,
// and only the selected button cannot be tapped and plays its tweeners.
TEST_F(Helpers, SelectionGroupKeepsOneButtonSelectedAndPlaysItsTweeners) {
    const auto option = [](const char* name) {
        return fmt::format(
            R"("{0}": {{ "Rect": {{ "size": [100, 40] }}, "Button": {{}}, "TweenScale": {{ "to": [2, 2, 2],
            "duration": 0.5, "enabled": false }} }})",
            name);
    };
    ShowWidgets(option("A") + "," + option("B") + R"(, "Group": { "ButtonSelectionAnimator": { "buttonTweeners": [
        { "button": "A", "tweeners": ["A:TweenScale"] }, { "button": "B", "tweeners": ["B:TweenScale"], "BeginSelected": true }
        ] } })");
    auto& group = Part<ButtonSelectionAnimator>("Group");
    std::vector<std::string> selected;
    group.OnSelectedButtonChanged.Subscribe(
        &group, [&](Button& button) { selected.push_back(button.GetSceneObject().Name()); });
    EXPECT_TRUE(selected.empty()) << "the first selection waits two frames";
    Step();
    Step();
    EXPECT_EQ(selected, std::vector<std::string>{"B"});
    EXPECT_FALSE(Part<Button>("B").Interactable());
    EXPECT_TRUE(Part<Button>("A").Interactable());
    EXPECT_TRUE(Part<TweenScale>("B").Enabled());
    EXPECT_FALSE(Part<TweenScale>("A").Enabled());

    StepSeconds(0.3F);
    Part<Button>("A").Click();
    EXPECT_EQ(selected, (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(Part<Button>("A").Interactable());
    EXPECT_TRUE(Part<Button>("B").Interactable());
    EXPECT_FALSE(Part<TweenScale>("B").Enabled());
    EXPECT_FLOAT_EQ(Part<Transform>("B").LocalScale().x, 1) << "put back at its beginning";
    StepSeconds(0.6F);
    EXPECT_FLOAT_EQ(Part<Transform>("A").LocalScale().x, 2);
    Part<Button>("A").Click();
    EXPECT_EQ(selected.size(), 2U) << "the selected button cannot be tapped again";
}

// The switch recolours each image and label for the state it is put in, and its button works in the first state
// only, also after a change made while the switch was off, and follows each announced change.
TEST_F(Helpers, TwoStateButtonSwitchesObjectsColoursAndItsButton) {
    ShowWidgets(R"("Choice": { "Rect": { "size": [100, 40] }, "Button": {}, "TwoStateWidgetButton": {
        "activesOnState1": ["Off"], "activesOnState2": ["On"],
        "twoStateImages": [{ "widget": "Box", "colorOnState1": [1, 0, 0, 1], "colorOnState2": [0, 1, 0, 1] }],
        "twoStateLabels": [{ "widget": "Text", "colorOnState1": [0, 0, 1, 1], "colorOnState2": [1, 1, 1, 1] }] },
        "children": { "Off": { "Rect": {} }, "On": { "Rect": {} }, "Box": { "Rect": {}, "Image": {} },
            "Text": { "Rect": {}, "Label": {} } } })");
    auto& choice = Part<TwoStateWidgetButton>("Choice");
    std::vector<UIStates> coming;
    choice.OnStateWillChange.Subscribe(&choice, [&](UIStates state) { coming.push_back(state); });
    const auto expect = [&](UIStates state, Color image, Color label) {
        EXPECT_EQ(choice.CurrentState(), state);
        EXPECT_EQ(choice.GetTransform().Find("Off")->GetSceneObject().ActiveSelf(), state == UIStates::One);
        EXPECT_EQ(choice.GetTransform().Find("On")->GetSceneObject().ActiveSelf(), state == UIStates::Two);
        EXPECT_EQ(Part<Image>("Box").GetColor(), image);
        EXPECT_EQ(Part<Label>("Text").GetColor(), label);
        EXPECT_EQ(Part<Button>("Choice").Interactable(), state == UIStates::One);
    };
    expect(UIStates::One, {1, 0, 0, 1}, {0, 0, 1, 1});
    choice.SetState2();
    expect(UIStates::Two, {0, 1, 0, 1}, {1, 1, 1, 1});
    choice.SetEnabled(false);
    choice.SetState1();
    choice.SetEnabled(true);
    expect(UIStates::One, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(coming, (std::vector{UIStates::Two, UIStates::One}));

    // The button hears the announcement itself, whoever raises it.
    choice.RaiseOnStateWillChange(UIStates::Two);
    EXPECT_FALSE(Part<Button>("Choice").Interactable());
    choice.RaiseOnStateWillChange(UIStates::One);
    EXPECT_TRUE(Part<Button>("Choice").Interactable());
}

// A target that does not hear presses is cleared as the object is made, with an error, and nothing is passed on.
TEST_F(Helpers, PressDispatcherRefusesATargetThatDoesNotHearPresses) {
    ShowWidgets(R"("Area": { "Rect": { "size": [100, 40] }, "Image": {}, "ColliderPressDispatcher": {
        "dispatchTarget": ".:Image" } })");
    EXPECT_EQ(TakeLogged("Dispatch Target must implement IColliderPressDispatcherTarget interface."), 1);
    auto& area = Part<ColliderPressDispatcher>("Area");
    EXPECT_FALSE(area.CachedTarget());
    area.SetDispatchTarget(&Part<Image>("Area"));
    EXPECT_EQ(TakeLogged("Dispatch Target must implement IColliderPressDispatcherTarget interface."), 1);
    EXPECT_FALSE(area.CachedTarget());
}

// A press on the event trigger of its object toggles the selection, when the button is set to.
TEST_F(Helpers, AnimatedButtonTogglesItsSelectionOnEachPressOfItsTrigger) {
    ShowWidgets(R"("Button": { "Rect": { "size": [100, 40] }, "EventTrigger": {}, "AnimatedButton": {
        "showTweeners": "Select", "selectTweeners": "Select", "toggleSelectionWhenPressed": true }, "children": {
        "Select": { "Rect": {}, "TweenOrchestrator": { "tweensToPlay": [".:TweenScale"] },
            "TweenScale": { "to": [3, 3, 3], "duration": 0.1, "enabled": false } } } })");
    auto& button = Part<AnimatedButton>("Button");
    ASSERT_EQ(button.Button().Get(), &Part<EventTrigger>("Button"));
    const Vector2 at = RectOf("Button").Center();
    for (const bool selected : {true, false}) {
        InputFeed::TouchDown(0, at);
        Step();
        InputFeed::TouchUp(0, at);
        Step();
        EXPECT_EQ(button.IsSelected(), selected);
    }
}

TEST_F(Helpers, AnimatedButtonHiddenWhileAppearingRestartsFromItsEndAndGoesBack) {
    ShowWidgets(R"("Button": { "Rect": { "size": [100, 40] }, "AnimatedButton": { "showTweeners": "Show",
        "selectTweeners": "Show" }, "children": { "Show": { "Rect": {}, "TweenOrchestrator": {
            "tweensToPlay": [".:TweenScale"] }, "TweenScale": { "to": [3, 3, 3], "duration": 1, "enabled": false } } } })");
    auto& button = Part<AnimatedButton>("Button");
    const Transform& shown = Part<Transform>("Show");
    std::vector<bool> started;
    button.OnWillShow().Subscribe(&button, [&](bool forward) { started.push_back(forward); });
    button.ChangeShowStatus(true);
    StepSeconds(0.5F);
    EXPECT_NEAR(shown.LocalScale().x, 2, 0.1F);
    button.ChangeShowStatus(false);
    EXPECT_FLOAT_EQ(shown.LocalScale().x, 3);
    StepSeconds(1.1F);
    EXPECT_FLOAT_EQ(shown.LocalScale().x, 1);
    EXPECT_EQ(started, (std::vector{true, false}));
    button.ChangeShowStatus(true);
    StepSeconds(0.5F);
    button.ResetShowTweeners();
    EXPECT_FLOAT_EQ(shown.LocalScale().x, 1);
    EXPECT_FALSE(Part<TweenScale>("Show").Enabled());
}

TEST_F(Helpers, TweensTruncateAnchorsAndCountInTheShortestForm) {
    ShowWidgets(
        R"("Box": { "Rect": {}, "TweenAnchor": { "leftAnchorTo": 10, "rightAnchorTo": -10, "bottomAnchorTo": 5, "topAnchorTo": -5, "enabled": false } },
        "Count": { "Label": {}, "TweenNumberLabel": { "toNumber": 100, "enabled": false } },
        "Whole": { "Label": {}, "TweenNumberLabel": { "toNumber": 100, "localizedFormatter": "WeaponValueWhole",
            "enabled": false } })");
    auto& anchor = Part<TweenAnchor>("Box");
    anchor.Sample(0.55F);
    EXPECT_EQ(anchor.GetAnchors(), (Anchors(5, -5, 2, -2)));  // left, right, bottom, top
    anchor.Sample(1.3F);
    EXPECT_TRUE(anchor.ReachedTarget());

    for (const auto& [factor, counted, whole] : {std::tuple{0.5F, "50", "50"}, {0.333F, "33.3", "33"}}) {
        Part<TweenNumberLabel>("Count").Sample(factor);
        Part<TweenNumberLabel>("Whole").Sample(factor);
        EXPECT_EQ(Part<Label>("Count").Text(), counted);
        EXPECT_EQ(Part<Label>("Whole").Text(), whole);
    }
}

// Neither a rectangle for the anchors nor a widget for the colour: reads are zero and writes change nothing, without
// an error.
TEST_F(Helpers, TweensOfAnObjectWithoutTheirElementReadZeroAndWriteNothing) {
    ShowWidgets(R"("Bare": { "TweenAnchor": { "leftAnchorTo": 10, "enabled": false },
        "TweenColor": { "to": [1, 0, 0, 1], "enabled": false }, "TweenFill": { "to": 1, "enabled": false },
        "TweenNumberLabel": { "toNumber": 100, "enabled": false } },
        "Hint": { "TweenPositionLooper": { "_loopInterval": 1 } }, "Fading": { "Fade": { "seconds": 0.1 } })");
    auto& anchor = Part<TweenAnchor>("Bare");
    anchor.Sample(1);
    Part<TweenColor>("Bare").Sample(1);
    Part<TweenFill>("Bare").Sample(1);
    Part<TweenNumberLabel>("Bare").Sample(1);
    EXPECT_EQ(anchor.GetAnchors(), Anchors());
    EXPECT_FALSE(anchor.ReachedTarget());
    EXPECT_EQ(Part<TweenColor>("Bare").Value(), Color());
    EXPECT_EQ(Part<TweenFill>("Bare").Value(), 0);
    EXPECT_FALSE(SceneObject::Find("Bare")->GetComponent<RectTransform>());
    // A looper without its position tweener and a fade without its image run their time out quietly.
    const Ref<SceneObject> fading = SceneObject::Find("Fading");
    StepSeconds(0.5F);
    EXPECT_FALSE(fading->ActiveSelf());
}

// The share of the picture's width follows the watched width between the two bounds; equal bounds show none of it,
// and a resizer without a picture of its own changes nothing and goes on running.
TEST_F(Helpers, TextureResizerShowsTheWatchedWidthsShareOfItsPicture) {
    const struct {
        float watchedWidth, minWidth, maxWidth, share;
    } cases[] = {{250, 100, 300, 0.75F}, {50, 100, 300, 0}, {400, 100, 300, 1}, {250, 200, 200, 0}};
    for (const auto& [watchedWidth, minWidth, maxWidth, share] : cases) {
        const SceneObject& canvas = ShowWidgets(fmt::format(R"("Watched": {{ "Rect": {{ "size": [{}, 10] }} }},
            "Picture": {{ "Image": {{}}, "UITextureResizer": {{ "widgetToWatch": "Watched", "minWidth": {}, "maxWidth": {} }} }},
            "Bare": {{ "UITextureResizer": {{ "widgetToWatch": "Watched", "minWidth": {}, "maxWidth": {} }} }})",
                                                            watchedWidth, minWidth, maxWidth, minWidth, maxWidth));
        Step();
        const auto picture = canvas.GetTransform().Find("Picture")->GetComponent<Image>();
        EXPECT_FLOAT_EQ(picture->UvRect().width, share) << watchedWidth << " in " << minWidth << ".." << maxWidth;
        EXPECT_TRUE(canvas.GetTransform().Find("Bare")->GetComponent<UITextureResizer>()->IsActiveAndEnabled());
    }
}

// The path is blended without a clamp, so an ease that overshoots carries the object past its goal and back; at the
// end it hangs from the goal where the goal is, scaled to the end scale.
TEST_F(Helpers, TransformPositionOvershootsWithItsEaseAndHangsFromTheGoalAtTheEnd) {
    ShowWidgets(R"("Goal": {}, "Mover": { "TweenTransformPosition": { "to": "Goal", "scaleFrom": 1, "scaleTo": 3,
        "parentWhenFinished": true, "ease": "OutBack", "duration": 1, "enabled": false } })");
    Transform& goal = Part<Transform>("Goal");
    Transform& mover = Part<Transform>("Mover");
    mover.SetPosition({0, 0, 0});
    goal.SetPosition({100, 0, 0});
    auto& tween = Part<TweenTransformPosition>("Mover");
    tween.Sample(0.7F);
    EXPECT_GT(mover.Position().x, 100);
    EXPECT_GT(mover.LocalScale().x, 3);
    EXPECT_EQ(mover.LocalScale().x, mover.LocalScale().z);
    EXPECT_NE(mover.Parent(), &goal);

    tween.Replay();
    StepSeconds(1.1F);
    EXPECT_EQ(mover.Parent(), &goal);
    EXPECT_NEAR(mover.Position().x, 100, 0.01F);
}

// A tween of 1 s with a pause of 2 s is played again every 3 s from the moment the looper is switched on, on that
// beat even when frames are long (0.32 s here: due at 3 and 6, seen at the frames of 3.22 and 6.10, where waiting 3 s
// after each run would start the third at 6.42); switched off,
// it lets the run under way finish and starts no other. A looping style in content is made a single run.
TEST_F(Helpers, PositionLooperReplaysItsTweenOnAFixedBeatUntilSwitchedOff) {
    ShowWidgets(R"("Hint": { "Rect": {}, "TweenPosition": { "from": [0, 0, 0], "to": [100, 0, 0], "duration": 1,
        "style": "Loop" }, "TweenPositionLooper": { "_loopInterval": 2 } })");
    auto& tween = Part<TweenPosition>("Hint");
    float elapsed = TestEngine::FrameSeconds;  // the frame that showed it
    std::vector<float> starts;
    bool playing = tween.Enabled();
    if (playing) starts.push_back(elapsed);
    const auto stepUntil = [&](float end) {
        while (elapsed < end) {
            Step(0.32F);
            elapsed += 0.32F;
            if (tween.Enabled() && !playing) starts.push_back(elapsed);
            playing = tween.Enabled();
        }
    };
    stepUntil(6.2F);
    ASSERT_EQ(starts.size(), 3U) << ::testing::PrintToString(starts);
    EXPECT_NEAR(starts[0], 0.02F, 0.01F);
    EXPECT_NEAR(starts[1], 3.22F, 0.01F);
    EXPECT_NEAR(starts[2], 6.10F, 0.01F);

    EXPECT_TRUE(tween.Enabled());
    Part<TweenPositionLooper>("Hint").SetEnabled(false);
    stepUntil(12);
    EXPECT_EQ(starts.size(), 3U);
    EXPECT_FLOAT_EQ(Part<RectTransform>("Hint").AnchoredPosition().x, 100);
}

TEST_F(Helpers, DistributorPadsOnlyBetweenCells) {
    ShowWidgets(
        R"("Cells": { "Rect": { "size": [300, 200] }, "UIDistribute": { "_maxColumns": 3, "_padding": [10, 10] },
        "children": { "A": { "Widget": {} }, "B": { "Widget": {} }, "C": { "Widget": {} }, "D": { "Widget": {} } } })");
    EXPECT_EQ(RectOf("B"), (Rect{595, 365, 90, 95}));
    EXPECT_EQ(RectOf("D"), (Rect{490, 260, 95, 95}));
    auto& cells = Part<UIDistribute>("Cells");
    cells.SetMaxColumns(0);
    cells.RepositionNow();
    EXPECT_EQ(RectOf("B"), (Rect{570, 260, 65, 200}));
}

// The shares come from the container (a third of it each) and are laid over the reference's rectangle, here half as
// wide; an inactive child keeps its cell when asked to, and ignored children keep their own places.
TEST_F(Helpers, DistributorCanKeepCellsForInactiveChildrenAndLayThemOverAnotherRectangle) {
    ShowWidgets(R"("Cells": { "Rect": { "size": [300, 100] },
        "UIDistribute": { "_hideInactive": false, "_ignoreChildren": ["Note", "Half"], "_referenceAnchor": "Half" },
        "children": { "A": { "Widget": {} }, "B": { "active": false, "Rect": {}, "Widget": {} }, "C": { "Widget": {} },
            "Note": { "Rect": { "size": [10, 10] }, "Widget": {} },
            "Half": { "Rect": { "anchor": "bottom-left", "size": [150, 80] } } } })");
    std::vector<std::string> laidOut;
    for (const Ref<RectTransform>& child : Part<UIDistribute>("Cells").Children()) laidOut.push_back(child->Name());
    EXPECT_EQ(laidOut, (std::vector<std::string>{"A", "B", "C"}));
    const Rect half = RectOf("Half");
    EXPECT_EQ(RectOf("A"), (Rect{half.x, half.y, 50, 80}));
    EXPECT_EQ(RectOf("C"), (Rect{half.x + 100, half.y, 50, 80}));
    EXPECT_EQ(RectOf("Note").Size(), (Vector2{10, 10}));
    // Anchored to its sides, the cells follow the reference when it moves.
    Part<RectTransform>("Half").SetAnchoredPosition({20, 0});
    Step();
    EXPECT_EQ(RectOf("A"), (Rect{half.x + 20, half.y, 50, 80}));
}

// Seven cells in at most three columns of a 300 x 400 grid with a gap of 10: the left and right paddings (10 + 30)
// come off the height, (400 - 40 - 20) / 3 = 113.3, and the top and bottom ones (20 + 40) off the width,
// (300 - 60 - 20) / 3 = 73.3.
TEST_F(Helpers, GridScalerTakesTheSidePaddingsOffTheHeight) {
    const std::string cells = R"("A": { "Rect": {} }, "B": { "Rect": {} }, "C": { "Rect": {} }, "D": { "Rect": {} },
        "E": { "Rect": {} }, "F": { "Rect": {} }, "G": { "Rect": {} })";
    for (const auto& [name, padding, cell] :
         {std::tuple{"Unpadded", "0", Vector2{93, 127}}, {"Padded", "[10, 20, 30, 40]", Vector2{73, 113}}}) {
        ShowWidgets(fmt::format(R"("{}": {{ "Rect": {{ "size": [300, 400] }}, "Grid": {{ "padding": {} }},
            "GridScaler": {{ "axis": "Vertical", "maxLinesInAxis": 3, "spacing": 10 }}, "children": {{ {} }} }})",
                                name, padding, cells));
        Step();
        EXPECT_EQ(Part<Grid>(name).CellSize(), cell) << name;
    }
}

// The cells are laid out again only when a child is shown or hidden or the grid's size changes: a cell size set in
// between stays. Horizontally, two lines of five children are three columns, filled row by row.
TEST_F(Helpers, GridScalerLaysTheCellsOutAgainOnlyWhenTheChildrenOrTheSizeChange) {
    ShowWidgets(R"("Cells": { "Rect": { "size": [300, 200] }, "Grid": {},
        "GridScaler": { "axis": "Horizontal", "maxLinesInAxis": 2, "spacing": 10 },
        "children": { "A": { "Rect": {} }, "B": { "Rect": {} }, "C": { "Rect": {} }, "D": { "Rect": {} },
                      "E": { "Rect": {} } } })");
    Step();
    auto& grid = Part<Grid>("Cells");
    EXPECT_EQ(grid.CellSize(), (Vector2{93, 95}));
    EXPECT_LT(RectOf("B").x, RectOf("C").x);
    EXPECT_EQ(RectOf("D").y, RectOf("E").y);

    grid.SetCellSize({40, 40});
    Step();
    EXPECT_EQ(grid.CellSize(), (Vector2{40, 40}));

    SceneObject::Find("E")->SetActive(false);
    Step();
    EXPECT_EQ(grid.CellSize(), (Vector2{145, 95}));
    Part<RectTransform>("Cells").SetSize(Vector2{300, 100});
    Step();
    EXPECT_EQ(grid.CellSize(), (Vector2{145, 45}));
}

// The sides follow another object at distances taken as they stand, so a positive top lies outside it, and keep
// following it when it moves; fitting to the parent fits a widget that hangs from a rectangle and leaves any other.
TEST_F(Helpers, AnchoredSidesFollowTheirObjectAtTheGivenDistances) {
    ShowWidgets(R"("Box": { "Rect": { "anchor": "bottom-left", "size": [200, 100], "offset": [100, 100] } },
        "Holder": { "Rect": { "anchor": "top-right", "size": [50, 50] }, "children": { "Follower": { "Rect": {} } } })");
    auto& follower = Part<RectTransform>("Follower");
    UIRectExtensions::SetAnchorsWithPadding(follower, Part<RectTransform>("Box").GetTransform(),
                                            {.Left = 10, .Right = -20, .Bottom = 5, .Top = 30});
    Step();
    EXPECT_EQ(RectOf("Follower"), (Rect{110, 105, 170, 125}));
    Part<RectTransform>("Box").SetAnchoredPosition({300, 200});
    Step();
    EXPECT_EQ(RectOf("Follower"), (Rect{310, 205, 170, 125}));

    UIRectExtensions::SetAnchorsToFitParentSize(follower);
    Step();
    EXPECT_EQ(RectOf("Follower"), RectOf("Holder"));
    SceneObject& loose = SceneObject::Create("Loose");
    auto& looseRect = loose.AddComponent<RectTransform>();
    looseRect.SetSize(Vector2{40, 30});
    UIRectExtensions::SetAnchorsToFitParentSize(looseRect);
    EXPECT_EQ(looseRect.Size(), (Vector2{40, 30}));
}

// A horizontal cut through the frame meets its left and right sides, so both emitters stand there unturned; a cut
// above or below it meets nothing, and both hide.
TEST_F(Helpers, FrameParticlesStandWhereTheMasksLowerEdgeCrossesTheFrame) {
    ShowWidgets(R"("Sparks": { "Rect": {},
        "FrameParticleAnimator": { "particleUp": "Up", "particleDown": "Down", "panelMask": "Mask", "frame": "Frame" },
        "children": { "Frame": { "Rect": { "anchor": "bottom-left", "size": [100, 100], "offset": [100, 100] }, "Image": {} },
                      "Mask": { "Rect": { "anchor": "bottom-left", "size": [300, 300], "offset": [50, 150] },
                                "Panel": { "clip": true } },
                      "Up": { "Rect": {} }, "Down": { "Rect": {} } } })");
    auto& mask = Part<RectTransform>("Mask");
    SceneObject& up = Part<RectTransform>("Up").GetSceneObject();
    SceneObject& down = Part<RectTransform>("Down").GetSceneObject();
    const auto emitters = [&] {
        Step();
        const auto shown = [](const SceneObject& emitter) -> std::optional<Vector2> {
            if (!emitter.ActiveSelf()) return std::nullopt;
            return emitter.GetTransform().Position().XY();
        };
        return std::pair(shown(up), shown(down));
    };
    const Vector2 frame = RectOf("Frame").Min();
    const Vector2 cut = mask.ScreenRect().Min();
    EXPECT_EQ(emitters(),
              std::pair(std::optional(Vector2{frame.x + 100, cut.y}), std::optional(Vector2{frame.x, cut.y})));
    EXPECT_EQ(up.GetTransform().LocalEulerAngles().z, 0);
    for (const float above : {200.0F, -200.0F}) {
        mask.SetAnchoredPosition(mask.AnchoredPosition() + Vector2{0, above});
        EXPECT_EQ(emitters(), std::pair(std::optional<Vector2>(), std::optional<Vector2>())) << above;
        mask.SetAnchoredPosition(mask.AnchoredPosition() - Vector2{0, above});
    }
}

// Each child's meshes are centred on the centralizer along its chosen axes, in its own space wherever it stands and
// however it is turned, every frame and for a child added later; a child without meshes stays where it was put.
TEST_F(Helpers, ACentralizedChildHasItsMeshesMiddleAtTheCentralizerAlongTheChosenAxes) {
    for (const Vector3 axes : {Vector3{0, 1, 0}, Vector3::One}) {
        SceneObject& holder = Spawn(fmt::format(
            R"({{ "position": [40, -160, 7], "rotation": [0, -90, 0],
                  "ChildCentralizer": {{ "displaceableAxes": [{}, {}, {}] }} }})",
            axes.x, axes.y, axes.z));
        SceneObject& model = SceneObject::Create("Model");
        model.GetTransform().SetParent(holder.GetTransform(), false);
        MeshRenderer& barrel = MeshRenderer::Create(Shape::Box, &model.GetTransform());
        barrel.GetTransform().SetLocalPosition({0.5F, 0.2F, 1});
        SceneObject& empty = SceneObject::Create("Empty");
        empty.GetTransform().SetParent(holder.GetTransform(), false);
        model.GetTransform().SetLocalEulerAngles({0, 30, 0});
        Step();
        const Vector3 middle = holder.GetTransform().InverseTransformPoint(barrel.WorldBounds().center);
        const Vector3 left = Vector3::Scale(middle, axes);
        EXPECT_LT(left.Length(), 0.001) << "axes " << axes.x << axes.z;
        EXPECT_NEAR(Vector3::Distance(middle, left),
                    Vector3::Distance({0.5F, 0, 1}, Vector3::Scale({0.5F, 0, 1}, axes)), 0.001);
        EXPECT_EQ(model.GetTransform().LocalRotation(), Quaternion::Identity);
        EXPECT_EQ(empty.GetTransform().LocalPosition(), Vector3::Zero);

        SceneObject& later = SceneObject::Create("Later");
        later.GetTransform().SetParent(holder.GetTransform(), false);
        MeshRenderer& stock = MeshRenderer::Create(Shape::Box, &later.GetTransform());
        stock.GetTransform().SetLocalPosition({0, 3, 0});
        Step();
        EXPECT_NEAR(holder.GetTransform().InverseTransformPoint(stock.WorldBounds().center).y, 0, 0.001);
        Destroy(holder);
        Step();
    }
}

// The background, held under its camera and turned to face it, lies at the far end of the camera's view and fills it
// exactly, and is fitted again as the camera moves or widens its view. A camera that only turns does not fit it again:
// one that the background is not held under leaves it where it was.
TEST_F(Helpers, AFullScreenBackgroundFillsItsCamerasViewAndFollowsIt) {
    SceneObject& eye = SceneObject::Create("Eye");
    eye.GetTransform().SetPositionAndRotation({3, -160, -2}, Quaternion::Euler(10, 20, 0));
    auto& camera = eye.AddComponent<Camera>();
    camera.farClipPlane = 8;
    camera.fieldOfView = 30;
    MeshRenderer& plane = MeshRenderer::Create(Shape::Plane);
    plane.GetTransform().SetParent(eye.GetTransform(), false);
    plane.GetTransform().SetLocalRotation(Quaternion::Euler(-90, 0, 0));
    auto& background = plane.GetSceneObject().AddComponent<FullScreen3dBackgroundSetter>();
    background.SetCam(&camera);
    const auto fills = [&](const std::string& when) {
        // The plane's corners are at +-0.5 on its x and z axes.
        for (const Vector2 corner :
             {Vector2{-0.5F, -0.5F}, Vector2{0.5F, -0.5F}, Vector2{-0.5F, 0.5F}, Vector2{0.5F, 0.5F}}) {
            const Vector3 seen =
                camera.WorldToViewportPoint(plane.GetTransform().TransformPoint({corner.x, 0, corner.y}));
            EXPECT_NEAR(std::abs(seen.x - 0.5F), 0.5F, 0.001) << when;
            EXPECT_NEAR(std::abs(seen.y - 0.5F), 0.5F, 0.001) << when;
            EXPECT_NEAR(seen.z, camera.farClipPlane - 0.01F, 0.001) << when;
        }
        EXPECT_GT(Vector3::Dot(plane.GetTransform().Up(), -eye.GetTransform().Forward()), 0.999) << when;
    };
    background.SetAspect();
    fills("placed");
    eye.GetTransform().SetPositionAndRotation({-4, -150, 1}, Quaternion::Euler(-5, -40, 0));
    camera.fieldOfView = 12;
    Step();
    fills("moved");
    camera.fieldOfView = 20;
    Step();
    fills("widened");

    plane.GetTransform().SetParent({}, true);
    const Vector3 placed = plane.GetTransform().Position();
    const Vector3 scale = plane.GetTransform().LocalScale();
    eye.GetTransform().SetRotation(Quaternion::Euler(30, 60, 0));
    Step();
    EXPECT_EQ(plane.GetTransform().Position(), placed) << "a turn alone";
    EXPECT_EQ(plane.GetTransform().LocalScale(), scale);
}

// An orthographic camera 10 units high over a 1920 x 1080 screen sees 17.78 units across; the quad takes that size
// once, when it starts, and writes the screen's size to the log.
TEST_F(Helpers, AQuadTakesTheSizeOfItsOrthographicCamerasView) {
    Screen::SetSize(1920, 1080);
    std::vector<std::string> lines;
    const LogListener listener([&](LogLevel, std::string_view message) { lines.emplace_back(message); });
    ShowWidgets(R"("Eye": { "Camera": { "orthographic": true, "orthographicSize": 5 } },
        "Quad": { "QuadScreenResizer": { "targetCamera": "Eye" } })");
    Step();
    const Vector3 scale = SceneObject::Find("Quad")->GetTransform().LocalScale();
    EXPECT_NEAR(scale.x, 17.778F, 0.001F);
    EXPECT_FLOAT_EQ(scale.y, 10);
    EXPECT_FLOAT_EQ(scale.z, 1);
    EXPECT_EQ(std::ranges::count(lines, "Screen W:1920"), 1);
    EXPECT_EQ(std::ranges::count(lines, "Screen H:1080"), 1);
    Screen::SetSize(1080, 1920);
    Step();
    EXPECT_NEAR(SceneObject::Find("Quad")->GetTransform().LocalScale().x, 17.778F, 0.001F) << "sized once";
}

// A widget over a point of the world stands on that point's place on the screen, moved by its offset, and stays there
// once its camera is gone.
TEST_F(Helpers, AFollowingWidgetStandsOverItsTargetAndKeepsItsLastPlaceWithoutACamera) {
    SceneObject& cameraObject = SceneObject::Create("Eye");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Camera>();
    SceneObject& target = SceneObject::Create("Target");
    target.GetTransform().SetPosition({1, 2, 0});
    ShowWidgets(R"("Marker": { "Rect": { "size": 20 }, "UIFollowTransform": { "Offset": [0, 30] } })");
    auto& follow = Part<UIFollowTransform>("Marker");
    follow.SetCamera(&camera);
    follow.SetTarget(&target.GetTransform());
    Step();
    const Vector2 onScreen = camera.WorldToScreenPoint(target.GetTransform().Position()).XY();
    EXPECT_NEAR(RectOf("Marker").Center().x, onScreen.x, 0.01);
    EXPECT_NEAR(RectOf("Marker").Center().y, onScreen.y + 30, 0.01);
    follow.SetCamera({});
    target.GetTransform().SetPosition({-3, 0, 0});
    Step();
    EXPECT_NEAR(RectOf("Marker").Center().x, onScreen.x, 0.01);

    // One outside any canvas stays where it is.
    SceneObject& loose = SceneObject::Create("Loose");
    auto& looseFollow = loose.AddComponent<UIFollowTransform>();
    looseFollow.SetCamera(&camera);
    looseFollow.SetTarget(&target.GetTransform());
    Step();
    EXPECT_EQ(loose.GetTransform().Position(), Vector3());
}

// A rectangle sized from another takes the other's size times its shares; a share of 0 or below keeps the one it had,
// and it follows the other as that one changes.
TEST_F(Helpers, ASizeCopiedFromAnotherRectangleKeepsTheSharesNotGiven) {
    ShowWidgets(R"("Room": { "Rect": { "anchor": "bottom-left", "size": [400, 300] } },
        "Panel": { "Rect": { "anchor": "top-left" }, "SetSizeFromObjectAnchor": { "widthPercentage": 0.25 } })");
    auto& sizer = Part<SetSizeFromObjectAnchor>("Panel");
    sizer.UpdateAnchor(&Part<RectTransform>("Room"), 0, 0.5F);
    EXPECT_EQ(Part<RectTransform>("Panel").Size(), (Vector2{100, 150}));
    sizer.UpdateAnchor(&Part<RectTransform>("Room"), -1, -1);
    EXPECT_EQ(Part<RectTransform>("Panel").Size(), (Vector2{100, 150}));
    Part<RectTransform>("Room").SetSize(Vector2{800, 300});
    Step();
    EXPECT_EQ(Part<RectTransform>("Panel").Size(), (Vector2{200, 150}));
}

TEST_F(Helpers, BandedGradientDrawsOnlyBetweenItsOuterKeys) {
    auto& gradient = Add<CustomRotatedGradient>();
    gradient.SetGradient({{{0.2F, Color::Red}, {0.5F, Color::Green}, {0.8F, Color::Blue}}});
    // A single quad is cut along the widget's own rectangle; a mesh of several triangles along its own extent.
    const Rect area = gradient.GetRect().LocalRect();
    WidgetMesh quad;
    quad.AddQuad(area, {0, 0, 1, 1}, Color::Black);
    WidgetMesh text;
    text.AddQuad({0, 0, 50, 10}, {0, 0, 1, 1}, Color::Black);
    text.AddQuad({50, 0, 50, 10}, {0, 0, 1, 1}, Color::Black);
    const std::vector<std::tuple<WidgetMesh*, float, float>> cases{{&quad, area.x, area.width}, {&text, 0, 100}};
    for (const auto& [mesh, from, width] : cases) {
        gradient.ModifyMesh(*mesh);
        const auto [left, right] =
            std::ranges::minmax(mesh->TriangleStream(), {}, [](const auto& each) { return each.position.x; });
        EXPECT_NEAR(left.position.x, from + 0.2F * width, 0.01);
        EXPECT_NEAR(right.position.x, from + 0.8F * width, 0.01);
        EXPECT_EQ(left.color, Color32::From(Color::Red));
        EXPECT_EQ(right.color, Color32::From(Color::Blue));
        // Two bands, each a quad fanned into two triangles from a first corner, or two triangles cut each.
        EXPECT_EQ(mesh->indices.size() % 3, 0U);
    }
}

// The leftmost is sought name by name, so of two at the same x the one of the earlier name gives the place.
TEST_F(Helpers, AlignedParticipantsMeetWhereTheLeftmostOfTheFirstNamesStands) {
    ShowWidgets(R"("Row": { "Rect": { "size": [400, 100] },
        "AlignToTheOneMoreAtLeft": { "reference": ".", "participantNames": ["B", "A"] }, "children": {
        "A": { "Rect": { "size": [20, 20], "offset": [-5, 0] }, "Image": { "color": "#ffffff40" } },
        "B": { "Rect": { "size": [20, 20], "offset": [-5, 30] }, "Image": { "color": "#ffffff40" } },
        "Other": { "Rect": { "size": [20, 20], "offset": [-50, -40] } } } })");
    Step();
    const Vector3 target = Part<RectTransform>("B").GetTransform().LocalPosition();
    Part<AlignToTheOneMoreAtLeft>("Row").AlignParticipants();
    Step();
    for (const std::string_view name : {"A", "B"}) {
        const Vector3 place = Part<RectTransform>(name).GetTransform().LocalPosition();
        EXPECT_EQ((Vector2{place.x, place.y}), (Vector2{target.x, target.y})) << name;
        EXPECT_EQ(Part<Image>(name).GetColor().a, 1) << name;
    }
    EXPECT_EQ(Part<RectTransform>("Other").GetTransform().LocalPosition().x, -50);
}

// Three children over a length of 10 + 20 × 2: steps of 25 from the start offset, each drawn above the one before,
// and a background as long as the list and its border.
TEST_F(Helpers, ListPlacesItsChildrenAtEqualStepsAndDrawsEachAboveTheLast) {
    ShowWidgets(R"("List": { "Rect": { "size": [10, 10] }, "Image": {},
        "UIList": { "_minSize": 10, "_sizeScale": 20, "_baseOffset": 5, "_customOffset": [1, 2],
                    "_background": ".", "_backgroundBorder": 4.5 },
        "children": { "A": { "Image": {} }, "B": { "Image": {} }, "C": { "Image": {} } } })");
    Part<UIList>("List").Reposition();
    int depth = 0;
    for (const auto& [name, x] : {std::pair{"A", 5.0F}, std::pair{"B", 30.0F}, std::pair{"C", 55.0F}}) {
        EXPECT_EQ(Part<RectTransform>(name).GetTransform().LocalPosition().x, x) << name;
        EXPECT_EQ(Part<Image>(name).Depth(), depth++) << name;
    }
    EXPECT_EQ(Part<RectTransform>("List").Width(), 54);
}

// On a canvas the exponent grows by 0.0018 a child: three children over 10 + 20 × 2^1.0054 = 50.15, in steps of
// 25.075, drawn in their own order; the background takes 50.15 + 4.5 whole, and the group around it that length less
// the least background and plus its base: 54 - 0 + 6.
TEST_F(Helpers, ACanvasListGrowsFasterAndSizesTheGroupAroundItsBackground) {
    ShowWidgets(R"("Group": { "Rect": { "size": [10, 30] }, "children": {
        "Background": { "Rect": { "size": [10, 10] }, "Image": {} },
        "List": { "Rect": { "size": [10, 10] },
            "UIList": { "_uiFramework": "Canvas", "_minSize": 10, "_sizeScale": 20, "_baseOffset": 5,
                        "_backgroundCanvas": "../Background", "_backgroundBorder": 4.5, "_groupRoot": "..",
                        "_baseBGSize": 6 },
            "children": { "A": { "Image": {} }, "B": { "Image": {} }, "C": { "Image": {} } } } } })");
    auto& list = Part<UIList>("List");
    EXPECT_NEAR(list.SizePowOffset(), 0.0054, 1e-6);
    EXPECT_NEAR(list.Size(), 50.15, 0.001);
    list.Reposition();
    for (const auto& [name, x] : {std::pair{"A", 5.0}, std::pair{"B", 30.075}, std::pair{"C", 55.15}})
        EXPECT_NEAR(Part<RectTransform>(name).GetTransform().LocalPosition().x, x, 0.001) << name;
    EXPECT_EQ(Part<Image>("A").Depth(), Part<Image>("C").Depth()) << "a canvas keeps its children's own order";
    EXPECT_EQ(Part<RectTransform>("Background").Width(), 54);
    EXPECT_EQ(Part<RectTransform>("Group").Width(), 60);
    EXPECT_EQ(Part<RectTransform>("Group").Height(), 30);
}

TEST_F(Helpers, MultiImageButtonFadesItsImagesToTheColourOfItsState) {
    ShowWidgets(R"("Buy": {
        "Rect": { "anchor": "center", "size": [240, 80] },
        "MultiImageButton": { "pressedColor": "#808080", "disabledColor": "#ff0000", "fadeDuration": 0.2 },
        "MultiImageTargetGraphics": { "targetImages": ["Plate", "Coin"] },
        "children": {
            "Plate": { "Image": { "color": "accent" } },
            "Coin": { "Rect": { "anchor": "left", "size": 40 }, "Image": { "icon": "gold" } },
            "Label": { "Label": { "text": "Buy" } }
        }
    })");
    Step();
    auto& button = Part<MultiImageButton>("Buy");
    const auto tints = [] { return std::tuple(Part<Image>("Plate").Tint(), Part<Image>("Coin").Tint()); };
    EXPECT_EQ(tints(), std::tuple(Color::White, Color::White));

    InputFeed::TouchDown(0, RectOf("Buy").Center());
    StepFrames(20);
    const Color pressed{0.5F, 0.5F, 0.5F};
    EXPECT_NEAR(Part<Image>("Plate").Tint().r, pressed.r, 0.01F);
    EXPECT_NEAR(Part<Image>("Coin").Tint().g, pressed.g, 0.01F);
    // The images carry the state's colour; the rest of the button is drawn as it is.
    EXPECT_EQ(button.Look().tint, Color::White);
    EXPECT_EQ(Part<Label>("Label").Tint(), Color::White);
    InputFeed::TouchUp(0, RectOf("Buy").Center());
    StepFrames(20);
    EXPECT_EQ(tints(), std::tuple(Color::White, Color::White));

    // The fade takes its time on the wall, even while the game's time stands still.
    Time::SetTimeScale(0);
    button.SetInteractable(false);
    Step(0.1F);
    const Color halfway = Part<Image>("Plate").Tint();
    EXPECT_GT(halfway.g, 0.1F);
    EXPECT_LT(halfway.g, 0.9F);
    StepFrames(10);
    EXPECT_EQ(tints(), std::tuple(Color::Red, Color::Red));
    EXPECT_EQ(button.GetTargetColor(ControlState::Disabled), Color::Red);
    Time::SetTimeScale(1);

    // Switched off, it shows its state at once.
    button.SetInteractable(true);
    button.SetEnabled(false);
    EXPECT_EQ(tints(), std::tuple(Color::Red, Color::Red));
    button.SetEnabled(true);
    EXPECT_EQ(tints(), std::tuple(Color::White, Color::White));
}

TEST_F(Helpers, MultiImageButtonWithoutItsImagesTintsNothing) {
    ShowWidgets(R"("Buy": { "Rect": { "anchor": "center", "size": [240, 80] }, "MultiImageButton": {},
        "children": { "Plate": { "Image": {} } } })");
    Step();
    Part<MultiImageButton>("Buy").SetInteractable(false);
    StepFrames(20);
    EXPECT_EQ(Part<Image>("Plate").Tint(), Color::White);
}

// A touch is over the canvas when the topmost widget under it lies below the root it names; without a root nothing
// is, even a touch on one of its widgets.
TEST_F(Helpers, CanvasHitTestAnswersForTheWidgetsBelowItsRootOnly) {
    ShowWidgets(R"("Canvas": { "Rect": { "anchor": "left", "size": [300, 300] },
            "children": { "Button": { "Rect": { "anchor": "center", "size": [100, 60] }, "Image": {}, "Button": {} } } },
        "Other": { "Rect": { "anchor": "right", "size": [300, 300] }, "Image": {} },
        "Raycaster": { "CanvasRaycaster": { "rootCanvas": "../Canvas" } },
        "Unset": { "CanvasRaycaster": {} })");
    Step();
    const auto& raycaster = Part<CanvasRaycaster>("Raycaster");
    EXPECT_TRUE(raycaster.IsOverCanvas(RectOf("Button").Center()));
    EXPECT_FALSE(raycaster.IsOverCanvas(RectOf("Other").Center()));
    EXPECT_FALSE(raycaster.IsOverCanvas({RectOf("Other").Center().x, 5}));
    EXPECT_FALSE(Part<CanvasRaycaster>("Unset").IsOverCanvas(RectOf("Button").Center()));

    // Without a point, where the widgets were last touched.
    InputFeed::TouchDown(0, RectOf("Button").Center());
    Step();
    EXPECT_TRUE(raycaster.IsOverCanvas());
    InputFeed::TouchUp(0, RectOf("Button").Center());
    Step();
}

TEST_F(Helpers, ValidationFailureCarriesItsMessageAndTheErrorBehindIt) {
    EXPECT_STREQ(ValidationFailedException().what(), "Validation failed.");
    EXPECT_FALSE(ValidationFailedException("No name").InnerError());
    try {
        try {
            throw ArgumentError("The name is empty");
        } catch (const ArgumentError&) {
            throw ValidationFailedException("No name", std::current_exception());
        }
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "No name");
        const auto& inner = dynamic_cast<const ValidationFailedException&>(error).InnerError();
        ASSERT_TRUE(inner);
        EXPECT_THROW(std::rethrow_exception(inner), ArgumentError);
    }
}

// Closing plays the box back with its catch-all area already off and leaves its object on, its closed look being the
// clip's start; a second tap while it plays turns it round from where it stands. `Show` is that same toggle, and asks
// for the press sound that a tap gets from its button.
TEST_F(Helpers, InfoButtonPlaysItsBoxOpenAndBackAndATapMidwayTurnsItRound) {
    int presses = 0;
    AnimatedInfoButtonView::SetPressSound([&presses] { ++presses; });
    ShowWidgets(
        R"("Info": { "Rect": {}, "AnimatedInfoButtonView": { "InfoFoxAnimation": "Box", "closeClickArea": "Area" },
        "children": { "Box": { "active": false, "Rect": {}, "TweenScale": { "to": [2, 2, 2], "duration": 1,
            "enabled": false } }, "Area": { "active": false, "Rect": {} } } })");
    auto& info = Part<AnimatedInfoButtonView>("Info");
    const auto& box = *info.GetTransform().Find("Box")->GetComponent<TweenScale>();
    const SceneObject& area = info.GetTransform().Find("Area")->GetSceneObject();
    info.Show();
    EXPECT_TRUE(info.IsInfoBoxOpen());
    EXPECT_TRUE(box.GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(area.ActiveSelf());
    StepSeconds(0.5F);
    info.Show();
    EXPECT_FALSE(info.IsInfoBoxOpen());
    EXPECT_FALSE(area.ActiveSelf());
    const float turnedAt = box.Factor();
    EXPECT_NEAR(turnedAt, 0.5F, 0.05F);
    StepSeconds(0.2F);
    EXPECT_LT(box.Factor(), turnedAt);
    StepSeconds(0.5F);
    EXPECT_FALSE(box.Enabled());
    EXPECT_FLOAT_EQ(box.GetTransform().LocalScale().x, 1);
    EXPECT_TRUE(box.GetSceneObject().ActiveInHierarchy());
    info.OnClickToggleInfoBox();
    EXPECT_TRUE(info.IsInfoBoxOpen());
    EXPECT_EQ(presses, 2);
    AnimatedInfoButtonView::SetPressSound({});
}

// The opacity of a frame is the one before that frame's time is added; the fade ends on the frame that reaches its
// length, and takes its object with it.
TEST_F(Helpers, FadeWritesItsOpacityBeforeCountingTheFrameAndSwitchesOffAtTheEnd) {
    ShowWidgets(R"("Shade": { "Rect": {}, "Image": {}, "Fade": { "fadeStart": 1, "fadeEnd": 0, "seconds": 1 } })");
    const auto& image = Part<Image>("Shade");
    const auto& fade = Part<Fade>("Shade");
    std::vector<float> alphas{image.GetColor().a};
    while (fade.Enabled() && alphas.size() < 100) {
        Step(0.02F);
        alphas.push_back(image.GetColor().a);
    }
    ASSERT_GE(alphas.size(), 49U);
    EXPECT_FLOAT_EQ(alphas.front(), 1);
    EXPECT_NEAR(alphas[1], 0.98F, 1e-4);
    EXPECT_LE(alphas.size(), 51U);
    EXPECT_GT(alphas.back(), 0);
    EXPECT_FALSE(image.GetSceneObject().ActiveSelf());
}

// The sum of a drag restarts after each trigger and whenever the finger stops moving or lifts.
TEST_F(Helpers, DragNotifierFiresEachTimeTheFingerHasMovedFarEnoughInOneDrag) {
    ShowWidgets(
        R"("Drag": { "CallCounter": {}, "TouchDragNotifier": { "amountToTrigger": 25, "moveTrigger": "Count" } })");
    const auto& counter = Part<CallCounter>("Drag");
    InputFeed::TouchDown(0, {100, 100});
    Step();
    InputFeed::TouchMove(0, {130, 100});
    Step();
    EXPECT_EQ(counter.calls, 1);
    InputFeed::TouchMove(0, {150, 100});
    Step();
    EXPECT_EQ(counter.calls, 1);
    Step();
    InputFeed::TouchMove(0, {170, 100});
    Step();
    EXPECT_EQ(counter.calls, 1);
    InputFeed::TouchUp(0, {170, 100});
    Step();
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(Helpers, ColourMultiplierAlwaysStartsFromItsColour) {
    const ColorMultiplier multiplier(Color{0.2F, 0.4F, 0.6F, 0.8F});
    const auto expectColor = [](Color got, Color wanted) {
        EXPECT_NEAR(got.r, wanted.r, 1e-5);
        EXPECT_NEAR(got.g, wanted.g, 1e-5);
        EXPECT_NEAR(got.b, wanted.b, 1e-5);
        EXPECT_NEAR(got.a, wanted.a, 1e-5);
    };
    expectColor(multiplier.Brighten(0.5F), {0.6F, 0.7F, 0.8F, 0.8F});
    expectColor(multiplier.Darken(0.5F), {0.1F, 0.2F, 0.3F, 0.8F});
    expectColor(multiplier.Brighten(2), {1, 1, 1, 0.8F});
    expectColor(multiplier.Darken(-1), {0.2F, 0.4F, 0.6F, 0.8F});
}

// What code builds of the interface lies on the interface's layer: a canvas, a half-dark panel and a text under it.
TEST_F(Helpers, CanvasUtilityBuildsItsElementsOnTheInterfaceLayer) {
    RectTransform& canvas = CanvasUtility::CreateNewCanvas("Overlay");
    RectTransform& panel = CanvasUtility::CreateNewPanel(canvas.GetTransform(), "Panel");
    Label& text = CanvasUtility::CreateNewText(panel.GetTransform(), "Line", "12 ms", 18);
    const int ui = Layers::NameToLayer("UI");
    ASSERT_GE(ui, 0);
    for (const SceneObject* object : {&canvas.GetSceneObject(), &panel.GetSceneObject(), &text.GetSceneObject()}) {
        EXPECT_EQ(object->Layer(), ui) << object->Name();
    }
    EXPECT_FLOAT_EQ(panel.GetComponent<Image>()->GetColor().a, 0.5F);
    EXPECT_EQ(text.Text(), "12 ms");
    EXPECT_EQ(text.GetTransform().ParentPointer(), &panel.GetTransform());
}

}  // namespace

}  // namespace karvex::ui
