/*
 * Runs tiny made-up scenes under the driver and checks what scripts and direct calls do to them.
 * AddContent supplies the scenes in memory, In wraps it in options whose prepare hook runs at
 * every launch, and Play turns a script into its output or its failure message. The components
 * leave their traces in the preferences, in labels or in their transform, where the tests read
 * them back. Counts in the preferences outlive a relaunch, while a new offline driver starts from
 * zero, and the expected numbers depend on both.
 */
#include "drive/driver.h"
#include "drive/object_names.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/files.h"
#include "base/json.h"
#include "drive/script.h"
#include "drive/watchdog.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/background_work.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/sdk/deep_links.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/platform/core/platform_threading.h"
#include "support/base/scratch_folder.h"

namespace karvex::drive {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// Counts taps in the preferences and shows the count; its other handlers misbehave.
class DrivenView : public Component {
public:
    // The templates refer to these names: "_label" is given the object Total, and a button's
    // "onClick" names one of the three methods. A renamed entry has to be renamed in the JSON too.
    void Describe(Fields& fields) override {
        fields.Required("_label", _label);
        fields.Method("Count", &DrivenView::Count);
        fields.Method("Throw", &DrivenView::Throw);
        fields.Method("ShowKey", &DrivenView::ShowKey);
    }

private:
    // The count comes from the preferences and not from a field, so after a relaunch the label
    // shows the taps made before it.
    void OnStart() override { _label->SetText("Taps: " + std::to_string(Preferences::GetInt("taps"))); }

    // Gives scripts a way to end the game from inside: after "key escape" the next command has to
    // report that the game has quit.
    void OnUpdate() override {
        if (Input::KeyDown(Key::Escape)) Application::Quit();
    }

    // Stores the new count first and then runs OnStart again, which reads it back, so the label
    // cannot differ from what is stored.
    void Count() {
        Preferences::SetInt("taps", Preferences::GetInt("taps") + 1);
        OnStart();
    }

    // The word "jammed" has to turn up in the script's failure, which shows that a handler's
    // exception reaches the line that tapped.
    void Throw() { throw InvalidOperationError("jammed"); }
    void ShowKey() { _label->SetText(localization::Localization::Get("NoSuchText")); }

    Ref<Label> _label;
};

/// Turns like a scope: slowly, with its vertical axis inverted, and lagging behind the finger.
class DrivenScope : public Component {
    void OnUpdate() override {
        // The axes are swapped: vertical movement turns about x and horizontal about y. A drag of
        // 100 pixels adds 2 to the wanted angle.
        for (const Touch& touch : Input::Touches()) _wanted += Vector3{touch.delta.y, touch.delta.x, 0} * 0.02F;
        // A fifth of the remaining gap is closed per frame. From 0 towards 2 the angle goes 0.4,
        // 0.72, 0.976, so the view still moves after the finger has stopped.
        _angles = Vector3::Lerp(_angles, _wanted, 0.2F);
        GetTransform().SetEulerAngles(_angles);
    }

    Vector3 _wanted, _angles;
};

/// Turns as the game's scope does: by the drag's share of the window's height, and faster than in proportion to it.
class DrivenShareScope : public Component {
    void OnUpdate() override {
        for (const Touch& touch : Input::Touches()) {
            const Vector2 share = touch.delta / static_cast<float>(Screen::Height());
            // The square root makes the turn grow faster than the drag. In a 720-high window 7.2
            // pixels are a share of 0.01 and turn 0.01 * 60 * 1 = 0.6, while 28.8 pixels are 0.04
            // and turn 0.04 * 60 * 2 = 4.8, eight times as much for four times the drag.
            _angles += Vector3{share.y, share.x, 0} * 60.0F * std::sqrt(share.Length() * 100);
        }
        GetTransform().SetEulerAngles(_angles);
    }

    Vector3 _angles;
};

class DrivenWalker : public Component {
    // Moves 1.4 units per second of game time along its own x axis, so an aim has to follow a
    // target that does not stand still.
    void OnUpdate() override { GetTransform().Translate({1.4F * Time::DeltaTime(), 0, 0}); }
};

/// Fades its group in over two seconds.
class DrivenFader : public Component {
    void OnUpdate() override {
        CanvasGroup& group = *GetComponent<CanvasGroup>();
        // The cap makes the last value exactly 1, which a test compares for equality. The group
        // must be on the same object, since the pointer is used unchecked.
        group.SetAlpha(std::min(1.0F, group.Alpha() + Time::DeltaTime() / 2));
    }
};

/// Counts the taps on its own object in the preferences, under the object's name.
class DrivenTally : public Component {
public:
    void Describe(Fields& fields) override { fields.Method("Tally", &DrivenTally::Tally); }

private:
    // The object's name is the key, so the four copies of one template in Four count apart as A,
    // B, C and D. Two objects of the same name would share a count.
    void Tally() {
        const std::string& name = GetSceneObject().Name();
        Preferences::SetInt(name, Preferences::GetInt(name) + 1);
    }
};

// The JSON below refers to these classes by name, as in "DrivenTally": {}, so a component used
// there has to be registered here.
KARVEX_COMPONENT(DrivenView);
KARVEX_COMPONENT(DrivenTally);
KARVEX_COMPONENT(DrivenFader);
KARVEX_COMPONENT(DrivenScope);
KARVEX_COMPONENT(DrivenShareScope);
KARVEX_COMPONENT(DrivenWalker);

// Runs once per launch as the prepare hook. Templates and scenes are asked for without their
// folder and ending: "Counter" stands for Counter.json, and the scene "Counting" for
// scenes/Counting.json.
void AddContent() {
    // Several tests depend on the sizes here. The buttons of Four are 200 wide and 300 apart, so
    // they do not overlap. In Range the walker starts 60 to the side at a depth of 100, about 31
    // degrees off the z axis, while the eye sees only 10 degrees.
    ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::map<std::string, std::string>{
        {"Counter.json", R"({"Rect": {"anchor": "fill"}, "DrivenView": {"_label": "Total"}, "children": {
            "Total": {"Rect": {"anchor": "center", "size": [300, 50], "offset": [0, 200]}, "Label": {}},
            "Add": {"Rect": {"anchor": "center", "size": [200, 80]}, "Button": {"onClick": "Count"}}}})"},
        {"Faulty.json", R"({"base": "Counter", "children": {
            "Off": {"Rect": {"anchor": "center", "size": [200, 80], "offset": [-300, 0]}, "Button": {"interactable": false}},
            "Throw": {"Rect": {"anchor": "center", "size": [200, 80], "offset": [300, 0]}, "Button": {"onClick": "Throw"}},
            "Key": {"Rect": {"anchor": "center", "size": [200, 80], "offset": [0, -200]}, "Button": {"onClick": "ShowKey"}}}})"},
        {"Tally.json", R"({"Rect": {"size": [200, 80]}, "DrivenTally": {}, "Button": {"onClick": "Tally"}})"},
        {"Four.json", R"({"Rect": {"anchor": "fill"}, "children": {
            "A": {"base": "Tally", "Rect": {"anchor": "center", "offset": [-450, 0]}},
            "B": {"base": "Tally", "Rect": {"anchor": "center", "offset": [-150, 0]}},
            "C": {"base": "Tally", "Rect": {"anchor": "center", "offset": [150, 0]}},
            "D": {"base": "Tally", "Rect": {"anchor": "center", "offset": [450, 0]}}}})"},
        {"Shelf.json",
         R"({"Rect": {"anchor": "fill-bottom", "height": 100}, "ScrollView": {"direction": "Horizontal"}, "children": {
            "Content": {"Rect": {"anchor": "fill-left"}, "Row": {}, "children": {
                "Wide": {"Rect": {"size": [5000, 80]}},
                "Far": {"base": "Tally"}}}}})"},
        {"Cover.json", R"({"Rect": {"anchor": "fill"}, "Button": {}})"},
        {"Veil.json", R"({"Rect": {"anchor": "fill"}, "CanvasGroup": {"alpha": 0.5, "touch": false}, "Image": {}})"},
        {"Fading.json", R"({"Rect": {"anchor": "fill"}, "CanvasGroup": {"alpha": 0}, "DrivenFader": {}, "children": {
            "Late": {"Rect": {"anchor": "center", "size": [200, 80], "offset": [0, -200]}, "Button": {}}}})"},
        {"Keyed.json", R"({"Rect": {"anchor": "center", "size": [300, 50]}, "Label": {"key": "NoSuchLabel"}})"},
        {"Bare.json", R"({"Rect": {"anchor": "center", "size": [300, 50]}, "Label": {"text": "+1500 coins"}})"},
        {"Dated.json", R"({"Rect": {"anchor": "fill"}, "children": {
            "Price": {"Rect": {"anchor": "center", "size": [300, 50]}, "Label": {"text": "+1,500 coins"}},
            "Player": {"Rect": {"anchor": "center", "size": [300, 50], "offset": [0, 100]}, "Label": {"text": "Sniper8179"}},
            "Year": {"Rect": {"anchor": "center", "size": [300, 50], "offset": [0, -100]}, "children": {
                "Value": {"Rect": {"anchor": "fill"}, "Label": {"text": "1943"}}}},
            "Id": {"Rect": {"anchor": "center", "size": [300, 50], "offset": [0, 200]}, "Label": {"text": "54744441"}}}})"},
        {"scenes/Counting.json", R"({"children": {"Ui": {"Canvas": {}, "children": {"View": {"base": "Counter"}}}}})"},
        {"scenes/Tallying.json", R"({"children": {"Ui": {"Canvas": {}, "children": {"View": {"base": "Four"}}}}})"},
        {"scenes/Shelving.json", R"({"children": {"Ui": {"Canvas": {}, "children": {"View": {"base": "Shelf"}}}}})"},
        {"scenes/Range.json", R"({"children": {
            "Eye": {"tag": "MainCamera", "Camera": {"fieldOfView": 10}, "DrivenScope": {}},
            "Walker": {"position": [-60, -10, 100], "DrivenWalker": {}, "children": {"Neck": {"children": {"Head": {}}}}}}})"},
        {"scenes/ShareRange.json", R"({"children": {
            "Eye": {"tag": "MainCamera", "Camera": {"fieldOfView": 10}, "DrivenShareScope": {}},
            "Walker": {"position": [-60, -10, 100], "DrivenWalker": {}, "children": {"Neck": {"children": {"Head": {}}}}}}})"},
    }));
}

DriverOptions In(std::string scene) {
    return {.offline = true, .scene = std::move(scene), .prepare = AddContent};
}

/// What the script printed, or why it failed.
std::string Play(const DriverOptions& options, const std::string& text) {
    std::istringstream script(text);
    std::ostringstream output;
    try {
        // Made inside the try block, so a DriveError from the launch is returned as text too. The
        // driver is gone before Play returns, hence two calls in a row do not overlap. Exceptions
        // of other types pass through and fail the test.
        Driver driver(options);
        RunScript(driver, script, "test", output);
        return output.str();
    } catch (const DriveError& error) {
        // What the script had printed up to the failure is dropped; the caller gets the reason
        // alone.
        return error.what();
    }
}

TEST(Driver, PlaysAScriptThroughARelaunch) {
    const std::string tree = Play(In("Counting"), R"(
        # a comment
        tap Add
        hold View/Add   # another
        release
        relaunch
        expect-text taps: 2
        tree)");
    // The button is centred in a 1280x720 window: (1280 - 200) / 2 = 540 and (720 - 80) / 2 = 320.
    // A change to the default window size changes this text.
    EXPECT_THAT(tree, HasSubstr("Add (540, 320, 200x80) [control]"));
    // One count comes from the tap and one from the hold with its release. The script's lower-case
    // "taps: 2" matches too, so expect-text ignores case.
    EXPECT_THAT(tree, HasSubstr("\"Taps: 2\""));
}

// A block repeats until the screen shows the text, and a wait for a text ends once a label shows it.
TEST(Driver, RepeatsABlockUntilATextShowsOrSomeTimesAndWaitsForATextToShow) {
    // The first block taps until the count is 3, and two more rounds make it 5. The wait of 0
    // seconds passes because its text is already on the screen. None of these commands prints, so
    // success is an empty string.
    EXPECT_EQ(Play(In("Counting"),
                   "until \"Taps: 3\"\n  tap Add\n  seconds 0.1\nend\nexpect-text taps: 3\n"
                   "wait-text \"Taps: 3\" 0\n"
                   "repeat 2\n  tap Add\n  frames 1\nend\nexpect-text \"taps: 5\""),
              "");
    // Already shown: the block does not run.
    EXPECT_EQ(Play(In("Counting"), "until \"Taps: 0\"\n  tap Nobody\nend\nexpect-text taps: 0"), "");

    // A fault of the block itself is reported at the line that opens it, a failing command inside
    // at its own line. The second case matters most: a block that lets no game time pass could
    // repeat forever without reaching its time limit.
    const std::pair<const char*, const char*> cases[] = {
        {"until Victory 1\n  seconds 0.5\nend", "test:1: until Victory 1: still not shown after 1 s"},
        {"until Victory\n  expect-text Taps\nend", "test:1: until Victory: the block lets no time pass"},
        {"until Victory\n  seconds 0.1\n  tap Nobody\nend", "test:3: tap Nobody: no active object"},
        {"until Victory\n  seconds 1", "test:1: until Victory: there is no end to the block"},
        {"until Victory\nuntil Defeat\nend", "test:2: until Defeat: a block cannot hold another"},
        {"repeat 2\n  frames 1\n  tap Nobody\nend", "test:3: tap Nobody: no active object"},
        {"repeat 0\n  tap Add\nend", "test:1: repeat 0: a block runs at least once"},
        {"repeat twice\n  tap Add\nend", "test:1: repeat twice: \"twice\" is not a usable number"},
        {"repeat 2\nrepeat 3\nend", "test:2: repeat 3: a block cannot hold another"},
        {"frames 1\nwait-text Victory 0.5", "test:2: wait-text Victory 0.5: no visible label contains \"Victory\""},
    };
    for (const auto& [script, reason] : cases) EXPECT_THAT(Play(In("Counting"), script), HasSubstr(reason)) << script;
}

// A label's text, kept, stands for what the label showed then in every later line, blocks and relaunches included.
TEST(Driver, RemembersWhatALabelShowsForLaterLines) {
    // The key taps holds the whole text "Taps: 1", not just the number. It still matches after the
    // relaunch because the label is filled from the stored count.
    EXPECT_EQ(Play(In("Counting"),
                   "tap Add\nremember Total taps\nrelaunch\nexpect-text \"{taps}\"\n"
                   "repeat 1\n  expect-text {taps}\n  frames 1\nend"),
              "");
    // In the first case the label has moved on to "Taps: 2" while the key still holds "Taps: 1",
    // and the message quotes the line with the key already replaced. Add exists but has no label,
    // so it is refused like a missing name.
    const std::pair<const char*, const char*> cases[] = {
        {"tap Add\nremember Total taps\ntap Add\nexpect-text \"{taps}\"",
         "test:4: expect-text \"Taps: 1\": no visible label contains \"Taps: 1\""},
        {"frames 1\nremember Nobody taps", "test:2: remember Nobody taps: no visible label is named \"Nobody\""},
        {"frames 1\nremember Add taps", "no visible label is named \"Add\""},
        {"frames 1\nremember Total {taps}", "a key is one word"},
    };
    for (const auto& [script, reason] : cases) EXPECT_THAT(Play(In("Counting"), script), HasSubstr(reason)) << script;
}

TEST(Driver, FailsAtTheLineThatGoesWrong) {
    // The first line of every script brings the game into the state needed and must succeed; the
    // second is the one that fails. The loop relies on this when it asks for "test:2: ".
    const std::pair<const char*, const char*> cases[] = {
        {"frames 1\njump", "no such command"},
        {"frames 1\ndrag Add 1", "expected: drag NAME DX DY"},
        {"frames 1\nseconds soon", "not a usable number"},
        {"frames 1\nwait Nobody 0.5", "no \"Nobody\" became touchable in 0.5 s: none is active"},
        {"show Cover\nwait Add 0.5", "covered by Shown/Cover"},
        {"show Faulty\nwait Off 0.5", "Off: it is disabled"},
        {"frames 1\nexpect-gone Total 0.5", "Ui/View/Total is still shown after 0.5 s"},
        {"frames 1\nexpect-shown Nobody 0.5", "Nobody is not shown after 0.5 s"},
        {"frames 1\nexpect-text Victory", "the labels are: \"Taps: 0\""},
        {"show Cover\ntap Add", "covered by Shown/Cover"},
        {"show Faulty\ntap Off", "disabled"},
        {"show Faulty\ntap Throw", "jammed"},
        {"frames 1\nshow Keyed", "\"NoSuchLabel\" is shown untranslated"},
        {"key escape\ntap Add", "the game has quit"},
        {"pause\ntap Add", "the game is paused"},
    };
    for (const auto& [script, reason] : cases) {
        EXPECT_THAT(Play(In("Counting"), script), testing::AllOf(StartsWith("test:2: "), HasSubstr(reason)));
    }
    EXPECT_THAT(Play(In(""), "show Faulty\ntap Key\nseconds 1"), HasSubstr("\"NoSuchText\" is shown untranslated"));
}

TEST(Driver, ALabelThatShowsAnAmountOfFourDigitsOrMoreUngroupedFailsTheRun) {
    // The second value is the digits to be reported, without a sign, or nothing if the text may be
    // shown. With two such numbers the first is reported. The escapes are a narrow no-break space
    // and the Arabic thousands separator, both of which count as grouping. Digits joined to
    // letters, hyphens, colons, slashes or several dots pass.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"1500", "1500"},
        {"+1500 DIAMONDS", "1500"},
        {"Your place 1497", "1497"},
        {"12500 of 15000", "12500"},
        {"999 coins", std::nullopt},
        {"1,500", std::nullopt},
        {"5\u202f000 pi\u00e8ces", std::nullopt},
        {"1\u066c500", std::nullopt},
        {"Sniper8179", std::nullopt},
        {"KVX-4040", std::nullopt},
        {"12:30, 2026-12-31, 31/12/2026", std::nullopt},
        {"1.2.3456", std::nullopt},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(UngroupedNumber(text), number) << text;

    // Same rule, now on a label in the running game: showing the template is enough to fail, and
    // the message quotes both the number and the whole text.
    EXPECT_THAT(
        Play(In("Counting"), "frames 1\nshow Bare"),
        testing::AllOf(StartsWith("test:2: "), HasSubstr("the number 1500 is shown ungrouped in \"+1500 coins\"")));
    // Grouped, a name's digits, a year and an id that happens to be all digits pass.
    EXPECT_EQ(Play(In("Counting"), "frames 1\nshow Dated\nseconds 1"), "");
}

// A wait ends once a player could touch the object: not while a group fades it in, nor while a veil fades out over it.
TEST(Driver, WaitsForWhatCanBeTouchedForWhatIsShownAndForWhatIsGone) {
    Driver game(In("Counting"));
    game.Wait("Add");
    // The veil covers the whole screen at half opacity, but its group takes no touches and its
    // opacity does not change.
    const Ref<SceneObject> veil = game.Show("Veil");
    const int veiled = Time::FrameCount();
    game.Wait("Total");
    EXPECT_LT(Time::FrameCount() - veiled, 3) << "a steady veil that takes no touches hides nothing from a wait";

    // Removed so that the next wait is measured against the fading group alone.
    Destroy(*veil);
    const int shown = Time::FrameCount();
    const Ref<SceneObject> fading = game.Show("Fading");
    game.Wait("Late");
    // The group gains half its opacity per second, so it needs two seconds' worth of frames. A
    // smaller count would mean that the wait ended while the button was still fading in.
    EXPECT_GE(Time::FrameCount() - shown, 2 * Driver::FramesPerSecond);
    EXPECT_EQ(fading->GetComponent<CanvasGroup>()->Alpha(), 1);

    Destroy(*fading);
    // The short allowance gives the destroyed object time to leave. A name that no object bears
    // counts as gone at once, even with a limit of 0.
    game.ExpectGone("Late", 0.1);
    game.ExpectGone("Nobody", 0);
    EXPECT_THROW(game.ExpectGone("Add", 0.5), DriveError);

    // What a popup covers is shown all the same, though no player could touch it.
    game.Show("Cover");
    // ExpectShown accepts a covered object, whereas Wait on the same object must time out because
    // Cover takes the touch.
    game.ExpectShown("Add", 0);
    EXPECT_THROW(game.Wait("Add", 0.5), DriveError);
}

TEST(Driver, DeliversALinkAsTheSystemWould) {
    std::vector<std::string> opened;
    DriverOptions options = In("Counting");
    // This replaces the hook set by In, so it has to call AddContent itself. The receiver is
    // registered during the launch and is therefore in place before the first line of the script.
    options.prepare = [&opened] {
        AddContent();
        sdk::Get<sdk::DeepLinks>().SetReceiver([&opened](std::string_view uri) { opened.emplace_back(uri); });
    };
    EXPECT_EQ(Play(options, "open-link kvx17958337://promo_return_store\nopen-link \"a b\""), "");
    // The quotes keep the two words together as one link and are not passed on.
    EXPECT_THAT(opened, testing::ElementsAre("kvx17958337://promo_return_store", "a b"));
}

TEST(Driver, StepsTimeWithoutWaitingForItAndPrintsItsFiguresAsOneLine) {
    const auto started = std::chrono::steady_clock::now();
    // The drag begins on the button and ends 400 pixels to the side, off its 200-pixel width, so
    // it must not count as a tap. The 21 seconds are game time.
    const std::string printed = Play(In("Counting"), R"(
        wait Add 1
        pause
        seconds 1
        resume
        drag Add 400 0
        expect-text Taps: 0
        seconds 20
        stats 3)");
    // Twenty seconds of a game this small pass far faster than the clock on the wall.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // Only stats prints, and its output must be a single line, since the whole text is parsed as
    // one JSON value below.
    ASSERT_EQ(std::ranges::count(printed, '\n'), 1) << printed;
    const JsonValue stats = JsonValue::Parse(printed);
    EXPECT_GT(stats["draw_calls"].AsInt(), 0);
    EXPECT_GT(stats["objects"].AsInt(), 3);
    EXPECT_GT(stats["rss_mb"].AsDouble(), 1);
    // These two only have to be present as numbers; in a scene this small no lower bound is asked
    // of them.
    for (const char* figure : {"logic_ms", "draw_ms"}) EXPECT_TRUE(stats[figure].IsNumber()) << figure;
    // Drawing a picture takes the processor some time, whichever threads it ran on.
    EXPECT_GT(stats["draw_cpu_ms"].AsDouble(), 0);
}

TEST(Driver, CountsTheStandingTargetsOnlyWhenItCanAndWaitsForEnoughOfThem) {
    // Without a way to count, the figures leave the count out and a wait for targets says why it cannot.
    EXPECT_FALSE(JsonValue::Parse(Play(In("Counting"), "stats 1"))["targets"].IsNumber());
    EXPECT_THAT(Play(In("Counting"), "wait-targets 1 1"), HasSubstr("cannot count the level's targets"));

    // Here each tap stands a target up.
    DriverOptions counting = In("Counting");
    // Makes the number of targets something the script controls: one tap, one target. The first
    // script stops at one and must run out of time, the second reaches the two it waits for.
    counting.standingTargets = [] { return Preferences::GetInt("taps"); };
    EXPECT_THAT(Play(counting, "wait Add 1\ntap Add\nwait-targets 2 1"), HasSubstr("1 targets stand after 1 s, not 2"));
    const std::string printed = Play(counting, "wait Add 1\ntap Add\ntap Add\nwait-targets 2 1\nstats 1");
    EXPECT_EQ(JsonValue::Parse(printed)["targets"].AsInt(), 2) << printed;
}

TEST(Driver, TheMonkeyRepeatsItselfForASeedAndOutlivesQuitting) {
    // The relaunch brings the game back if the monkey has pressed its way out, and the label then
    // shows the stored count. Of 60 inputs, 30 to 59 must have reached the button.
    const std::string first = Play(In("Counting"), "monkey 60\nrelaunch\ntree");
    EXPECT_THAT(first, testing::ContainsRegex("Taps: [3-5][0-9]"));
    // The whole tree has to match, which needs the same choices and also a second driver that
    // starts from a count of zero.
    EXPECT_EQ(Play(In("Counting"), "monkey 60\nrelaunch\ntree"), first);
}

TEST(Driver, TheMonkeyTapsTheControlsItHasTappedLeastMost) {
    // Drawn uniformly, 60 taps over four buttons leave them several apart; weighed by the taps each has had, they
    // keep close to one another.
    Driver driver(In("Tallying"));
    driver.Monkey(80);
    std::vector<int> taps;
    for (const char* name : {"A", "B", "C", "D"}) taps.push_back(Preferences::GetInt(name));
    const auto [fewest, most] = std::ranges::minmax(taps);
    // The sum of the extremes is about twice the average, so 25 means roughly 12 or 13 taps per
    // button, about 50 of the 80 inputs. Without this bound, four buttons that were hardly tapped
    // would pass the check on the spread.
    EXPECT_GE(fewest + most, 25) << testing::PrintToString(taps);
    EXPECT_LE(most - fewest, 3) << testing::PrintToString(taps);
}

TEST(Driver, TheMonkeyDragsAScrollViewTowardsWhatItHidesAsAPlayerWould) {
    // A strip along the bottom whose button is 3,920 pixels out of view. Drags from anywhere on the screen seldom start
    // on the strip; drags of it in any direction wander to and fro and first reach the button after 95 inputs. Drawn
    // towards what the strip has not shown yet, they reach it after 10.
    Driver driver(In("Shelving"));
    // The distance follows from the template: 5000 for the spacer plus 200 for the button, less
    // the window's 1280, is 3920.
    driver.Monkey(50);
    EXPECT_GT(Preferences::GetInt("Far"), 0);
}

TEST(Driver, AimsAtAWalkingTargetFarOutOfView) {
    Driver driver(In("Range"));
    // Head is a child of Neck, not of Walker, so a path may leave out levels in between.
    driver.Aim("Walker/Head");
    // The position serves as a direction only because the eye stands at the origin; the tests
    // below subtract the eye's position instead.
    const Vector3 toHead = driver.Find("Head")->GetTransform().Position();
    EXPECT_LT(Vector3::Angle(driver.Find("Eye")->GetTransform().Forward(), toHead), 0.06);
}

// A mark's pixels are a 720-high screen's, so that a journey's aim stands at the same angle in every window.
TEST(Driver, AnAimsMarkStandsAtTheSameAngleInAWindowOfAnySize) {
    std::vector<float> angles;
    // The sizes vary in height and in shape, so neither a scale taken from the width nor a fixed
    // pixel count would give equal angles.
    for (const auto [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {1366, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        DriverOptions options = In("Range");
        options.width = width;
        options.height = height;
        Driver driver(options);
        // The mark is an offset from the head in the pixels of a 720-high screen. In a 1080-high
        // window the same mark is 45 and -180 real pixels.
        driver.Aim("Walker/Head", {30, -120});
        const Transform& eye = driver.Find("Eye")->GetTransform();
        angles.push_back(
            Vector3::Angle(eye.Forward(), driver.Find("Head")->GetTransform().Position() - eye.Position()));
    }
    // Guards the comparison below: if the mark were ignored, the angles would all be near 0 and
    // still agree.
    EXPECT_GT(angles[0], 1);
    for (const float angle : angles) EXPECT_NEAR(angle, angles[0], 0.1);
}

// The game's view turns by the drag's share of the window's height, so the finger steers in a 720-high screen's pixels
// too: an aim takes as many frames in every window, and a journey's shot leaves at the same moment of a match.
TEST(Driver, AnAimTakesAsManyFramesInAWindowOfAnySize) {
    std::vector<int> frames;
    for (const auto [width, height] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}, {1366, 768}}) {
        SCOPED_TRACE(fmt::format("{}x{}", width, height));
        DriverOptions options = In("ShareRange");
        options.width = width;
        options.height = height;
        Driver driver(options);
        // Taken after the launch, whose own frames must not enter the count.
        const int before = Time::FrameCount();
        driver.Aim("Walker/Head", {30, -120});
        frames.push_back(Time::FrameCount() - before);
        const Transform& eye = driver.Find("Eye")->GetTransform();
        EXPECT_GT(Vector3::Angle(eye.Forward(), driver.Find("Head")->GetTransform().Position() - eye.Position()), 1);
    }
    // Exact equality is intended: a single frame's difference between two window sizes fails the
    // test.
    EXPECT_THAT(frames, testing::Each(frames[0]));
}

TEST(Driver, ANameEndingInAStarStandsForEveryNameThatStartsSo) {
    Driver driver(In("Range"));
    const Ref<SceneObject> head = driver.Find("Walker/Head");
    ASSERT_TRUE(head);
    // The star works in any part of a path and in several at once. Without it a part must be the
    // full name, which is why "Walk" finds nothing.
    EXPECT_EQ(driver.Find("Walk*/Head"), head);
    EXPECT_EQ(driver.Find("W*/N*/Head"), head);
    EXPECT_FALSE(driver.Find("Walkers*/Head"));
    EXPECT_FALSE(driver.Find("Walk"));
    // Once the walker has fallen, a starred name passes over him; his own name still finds his body.
    SetFallen([](const SceneObject& object) {
        for (const Transform* level = &object.GetTransform(); level; level = level->ParentPointer()) {
            if (level->Name() == "Walker") return true;
        }
        return false;
    });
    EXPECT_FALSE(driver.Find("Walk*/Head"));
    EXPECT_EQ(driver.Find("Walker/Head"), head);
    // The rule is set through a free function and does not belong to this driver, so it is cleared
    // here. The last check shows that the starred name works again.
    SetFallen({});
    EXPECT_EQ(driver.Find("Walk*/Head"), head);
}

// A thread of the game's may take longer than any number of frames, and than the wait for a silent peer: the driver
// waits for it between frames, and as the game ends for what it began, so that a run comes out the same however slow.
TEST(Driver, WaitsForWhatTheGamesThreadsMakeBeforeTheNextFrameAndTheNextLaunch) {
    // Real time, not game time: a driver that only counted frames would be far ahead of these
    // threads. Being static, it can be used in lambdas that capture nothing.
    static constexpr auto Slow = std::chrono::milliseconds(1500);
    const ScratchFolder folder("threads");
    const std::filesystem::path written = folder.Path() / "written.txt";
    int launches = 0;
    bool writtenAtRelaunch = false;
    DriverOptions options = In("Counting");
    options.prepare = [&] {
        AddContent();
        // The counter is 0 at the first launch and 1 at the relaunch, so the file is looked for
        // just as the second launch begins. The hook refers to locals declared before the driver,
        // which therefore outlive it.
        if (launches++ == 1) writtenAtRelaunch = std::filesystem::exists(written);
    };
    Driver driver(options);
    {
        platform::PlatformThreading threading;
        const platform::PlatformTask<int> dispatched = threading.Dispatch<int>(
            [] {
                std::this_thread::sleep_for(Slow);
                return 7;
            },
            platform::DispatchOptions{.ThreadType = platform::ThreadType::Background});
        bool finished = false;
        // The work hands back a second function, and finished turns true only when that one has
        // run too. Both write to or belong to this block, so the single frame must see them
        // through before the block ends.
        background_work::Run([&finished] {
            std::this_thread::sleep_for(Slow);
            return std::function<void()>([&finished] { finished = true; });
        });
        driver.Frames(1);
        EXPECT_TRUE(finished);
        EXPECT_TRUE(dispatched.IsCompleted());
        EXPECT_EQ(dispatched.Value(), std::optional<int>(7));
    }
    // The path is captured by copy, so the work does not depend on this scope. It returns an empty
    // function, meaning that nothing is left to run afterwards.
    background_work::Run([written] {
        std::this_thread::sleep_for(Slow);
        WriteFileAtomically(written, "kept");
        return std::function<void()>();
    });
    // No frame is run in between, so the file can only be there in time if ending the old game
    // waits for the work.
    driver.Relaunch();
    EXPECT_TRUE(writtenAtRelaunch) << "written by the time the next launch could read it";
}

TEST(Driver, WhilePausedDaysPassAtOnce) {
    const auto started = std::chrono::steady_clock::now();
    Driver driver(In("Counting"));
    const std::int64_t before = driver.Clock().UtcTicks();
    driver.Pause();
    // At 60 frames a second this would be more than 15 million frames, so the paused clock has to
    // jump. The expected value holds one further frame, 1/60 s, for the pausing and resuming
    // around it.
    driver.Seconds(3 * 24 * 3600 + 30);
    driver.Resume();
    EXPECT_NEAR((driver.Clock().UtcTicks() - before) / 1e7, 3 * 24 * 3600 + 30 + 1.0 / 60, 1e-3);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}

TEST(Driver, TheClockOfADataFolderGoesOnWhereItStopped) {
    DriverOptions options = In("");
    options.offline = false;
    const ScratchFolder folder("clock");
    options.dataFolder = folder.Path();
    // The temporary driver ends with this statement, so its clock is kept in the folder before the
    // next driver opens it. The expected time is the two seconds plus two frames over the two
    // launches.
    Driver(options).Seconds(2);
    EXPECT_NEAR((Driver(options).Clock().UtcTicks() - ManualClock::DefaultUtcTicks) / 1e7, 2 + 2.0 / 60, 1e-3);
}

TEST(Driver, ANewDataFoldersClockStartsAtTheDateGivenAndAFolderWithAClockKeepsIt) {
    DriverOptions options = In("");
    options.offline = false;
    // The process id keeps test processes that run at the same time out of each other's folder.
    options.dataFolder = std::filesystem::path(testing::TempDir()) / ("karvex-date-" + std::to_string(getpid()));
    options.startDate = DateTime::TryParse("2026-10-31T21:00:00Z");
    ASSERT_TRUE(options.startDate);
    const std::int64_t start = options.startDate->Ticks();
    {
        // The inner block ends this driver before a second one uses the same folder.
        Driver driver(options);
        EXPECT_NEAR((driver.Clock().UtcTicks() - start) / 1e7, 0, 1.0);
        driver.Seconds(2);
    }
    options.startDate = DateTime::TryParse("2030-01-01T00:00:00Z");
    // The later start date in the options must have no effect: the clock goes on from 2026, two
    // seconds and two frames after its start.
    EXPECT_NEAR((Driver(options).Clock().UtcTicks() - start) / 1e7, 2 + 2.0 / 60, 1e-3);
    std::filesystem::remove_all(options.dataFolder);
}

TEST(Driver, RunsWorldCommandsOnItsStandInAsTheirLineGivesThem) {
    DriverOptions options = In("");
    options.offline = false;
    {
        Driver driver(options);
        // A hash normally begins a comment and words are split at spaces, but the rest of a world
        // line has to reach the parser unchanged. The value with a hash and two spaces tests both.
        std::istringstream script(
            R"(world {"setClientConfig": {"name": "PackStore", "value": {"Note": "a # and  two spaces"}}}
            world [{"addPlayer": {"name": "Alice"}}, {"addPlayer": {"name": "Bob"}}])");
        std::ostringstream output;
        RunScript(driver, script, "test", output);
        driver.Server().WithWorld([](backend::World& world) {
            EXPECT_EQ(world.clientConfig["PackStore"]["Note"].AsString(), "a # and  two spaces");
        });
        // What each command gave, a line each: here the two players' ids.
        EXPECT_EQ(std::ranges::count(output.str(), '\n'), 2);
    }
    // Without a stand-in there is no world to change; JSON that does not parse is refused at its line.
    EXPECT_THAT(Play(In(""), "world {\"addPopulation\": 1}"), HasSubstr("no stand-in"));
    EXPECT_THAT(Play(options, "world {oops"), StartsWith("test:1: world {oops: "));
}

TEST(Driver, AScriptsOpeningCommentsLeaveTheNamedSectionsOffAndItsStandInSwitchesOnThoseItIsGiven) {
    // The fourth case opens with a blank line, puts two names in one comment, adds stray spaces
    // and spreads the list over two comments; the names are merged into one set.
    const struct {
        std::string script;
        std::set<std::string> leftOff;
    } cases[] = {
        {"", {}},
        {"# A journey.\nwait Store\n", {}},
        {"# A journey.\n# Sections left off: loginRewards\nwait Store\n", {"loginRewards"}},
        {"\n# Sections left off: achievements,battlePass \n# Sections left off:  loginRewards\n",
         {"achievements", "battlePass", "loginRewards"}},
        // Only the comments before the first command count, and a comment that merely begins "Without" is prose.
        {"# Without the online services.\nwait Store\n# Sections left off: battlePass\n", {}},
    };
    for (const auto& [script, leftOff] : cases) {
        std::istringstream stream(script);
        EXPECT_EQ(SectionsLeftOff(stream, "test"), leftOff) << script;
    }
    // Only the case of one letter is wrong. An unknown name is an error at its line and is not
    // skipped, so a misspelling cannot leave a section on unnoticed.
    std::istringstream misspelt("# A journey.\n# Sections left off: loginRewards, battlepass\n");
    EXPECT_THAT([&] { SectionsLeftOff(misspelt, "test"); },
                testing::ThrowsMessage<DriveError>(StartsWith("test:2: there is no section \"battlepass\"")));

    DriverOptions options = In("");
    options.offline = false;
    // The named section is switched on, and the two others checked stay off.
    options.switchedOn = {"battlePass"};
    Driver(options).Server().WithWorld([](backend::World& world) {
        EXPECT_TRUE(world.backendConfig["battlePass"]["enabled"].AsBool());
        EXPECT_FALSE(world.backendConfig["loginRewards"]["enabled"].AsBool());
        EXPECT_FALSE(world.backendConfig["achievements"]["enabled"].AsBool());
    });
}

TEST(Driver, ItsStandInServesThePlayedGamesConfigurationOnlyWhenAsked) {
    DriverOptions options = In("");
    options.offline = false;
    Driver(options).Server().WithWorld([](backend::World& world) {
        EXPECT_FALSE(world.clientConfig.Contains("AppRater"));
        EXPECT_FALSE(world.clientConfig.Contains("SubscriptionBundleConfig"));
    });
    // The same options make a second driver, so this switch alone accounts for the difference
    // between the two worlds.
    options.playedConfiguration = true;
    Driver(options).Server().WithWorld([](backend::World& world) {
        EXPECT_TRUE(world.clientConfig["AppRater"]["Enabled"].AsBool());
        EXPECT_TRUE(world.clientConfig["SubscriptionBundleConfig"]["IsEnabled"].AsBool());
        EXPECT_EQ(world.clientConfig["SubscriptionBundleConfig"]["Layout"].AsString(), "Control");
    });
}

TEST(Driver, DrawsWhenAskedAndWritesScreenshotsOnlyIntoTheFolderThatKarvexShotsNames) {
    Driver driver(In("Counting"));
    const char* given = std::getenv("KARVEX_SHOTS");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is changed below.
    const std::optional<std::string> before = given ? std::optional<std::string>(given) : std::nullopt;
    unsetenv("KARVEX_SHOTS");
    driver.Screenshot(driver.DataPath() / "shot.png");
    EXPECT_FALSE(std::filesystem::exists(driver.DataPath() / "shot.png")) << "nothing is written without the folder";

    const std::filesystem::path shots = driver.DataPath() / "shots";
    setenv("KARVEX_SHOTS", shots.c_str(), 1);
    // Only the file name is kept from the path given; the folder comes from the variable.
    driver.Screenshot("/elsewhere/shot.png");
    // The environment belongs to the whole process, so the earlier value is put back, or the
    // variable removed if there was none, before the checks.
    if (before)
        setenv("KARVEX_SHOTS", before->c_str(), 1);
    else
        unsetenv("KARVEX_SHOTS");
    // The four characters are the start of the PNG signature, so the file has to be a picture and
    // not merely exist.
    EXPECT_THAT(ReadFile(shots / "shot.png"), StartsWith("\x89PNG")) << "under the file's own name";
    EXPECT_FALSE(std::filesystem::exists("/elsewhere/shot.png"));
    EXPECT_GT(driver.Stats(2).drawCalls, 0);
}

}  // namespace
}  // namespace karvex::drive
