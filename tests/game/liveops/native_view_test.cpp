/*
 * Loads popup pages into the native view and follows them from parsing through fonts and pictures
 * to showing, hiding and disposal. The fixtures write pages and pictures into a popup folder and
 * gather the view's events in one list, which the cases wait on and compare. One fixture runs
 * without a server; the other has one, for fetched pictures and video frames. Smaller cases cover
 * the countdown's text and ticking, and the offer number taken from a button's name. The event
 * list has to be cleared before a second load is awaited, and the screen's rotation, which a load
 * locks, comes back only on disposal.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/script.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/logging/logger.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/html/dom_parser.h"
#include "game/liveops/native_popup_renderer.h"
#include "game/liveops/native_view_controller.h"
#include "game/liveops/popup_records.h"
#include "game/remoteconfig/eligibility_tool.h"
#include "popup_fakes.h"
#include "support/game/game_test.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

/// The native view alone over pages of the test's own, in a game without a server.
class NativePopups : public GameTest {
protected:
    explicit NativePopups(bool offline = true) : _offline(offline) {}

    // The rotation is saved first, then set to a mix of three allowed and one forbidden direction.
    // That mix differs from the all-false lock of a loaded popup, so the cases can tell locked
    // from restored.
    void SetUp() override {
        CreateApp({.offline = _offline});
        _rotation = Screen::GetAutoRotation();
        Screen::SetAutoRotation({true, true, true, false});
        // The views are given the parent of this folder as their root, and the folder's own name,
        // native, turns up in their log lines.
        folder = Game().DataPath() / "_popupTool" / "native";
        fs::create_directories(folder);
        // The bitmap needs one colour per pixel: 8 by 4 makes 32.
        Bitmap picture{8, 4, std::vector<Color32>(32, Color32{200, 40, 40, 255})};
        WriteFileAtomically(folder / "pic.png", picture.EncodePng());
    }

    // The log flag and the rotation are global and outlive the test, so they are put back here,
    // where a failed assertion in the test body cannot skip them.
    void TearDown() override {
        FeatureFlags::EnableNativeRenderLogs = false;
        Screen::SetAutoRotation(_rotation);
    }

    /// The popup's page, with a style that the popup's fonts can draw.
    std::string Page(const std::string& body) const {
        return "<html><head><style>body { font-family: roboto; } img { position: absolute; left: 10%; top: 10%; "
               "width: 20%; height: 20%; }</style></head><body>" +
               body + "</body></html>";
    }

    // Each call overwrites the same index.html, so only the page written last can be loaded from
    // the returned address.
    std::string Write(const std::string& body) const {
        WriteFileAtomically(folder / "index.html", Page(body));
        return "file://" + (folder / "index.html").string();
    }

    /// What the view reported, in order.
    void Listen(NativeViewController& view) {
        // Loads and back presses add a fixed word and a failure adds its reason, so one comparison
        // of the list shows both what happened and that nothing else did.
        view.OnPageLoaded().Subscribe(&owner, [this] { heard.push_back("loaded"); });
        view.OnPageFailedToLoad().Subscribe(&owner, [this](const std::string& reason) { heard.push_back(reason); });
        view.OnExternalCloseCalled().Subscribe(&owner, [this] { heard.push_back("back"); });
    }

    // True as soon as the list holds something. Without a clear before the next load, the old
    // entry would end the wait at once.
    bool Settled() {
        return Game().RunUntil([this] { return !heard.empty(); });
    }

    fs::path folder;
    Tracked owner;
    std::vector<std::string> heard;

private:
    bool _offline;
    Screen::AutoRotation _rotation;
};

/// The same against the stand-in, whose video sites answer the pages' video frames.
class VideoFrames : public NativePopups {
protected:
    // Passing false creates the app with its server, which the video sites and picture addresses
    // need.
    VideoFrames() : NativePopups(false) {}

    /// How often the stand-in's site was asked for the video, or -1 for a video it does not hold.
    int Asked(const std::string& video) {
        int asked = -1;
        Game().Server().WithWorld([&](backend::World& world) {
            // Both lookups can come back null, so a world with no video records at all gives -1 as
            // well.
            const auto* videos = world.records.Find("videos");
            const JsonValue* record = videos ? videos->Find(video) : nullptr;
            if (record) asked = (*record)["asked"].AsInt();
        });
        return asked;
    }
};

// Fractions of a second are dropped, so 59.99 gives 59s, and the seconds are written even when
// they are 0. 90061 is 86400 + 3600 + 60 + 1, one of each unit. 400 days come out as 35d.
TEST(PopupTimer, WritesDaysHoursMinutesAndSecondsLeavingOutZeroDaysHoursAndMinutes) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {0, "0s"},
        {9.5f, "9s"},
        {59.99f, "59s"},
        {3599.5f, "59m 59s"},
        {3600, "1h 0s"},
        {86400, "1d 0s"},
        {90061, "1d 1h 1m 1s"},
        {86400 + 3600 + 5, "1d 1h 5s"},
        {400 * 86400.0f, "35d 0s"},
    };
    for (const auto& test : cases) EXPECT_EQ(Timer::Format(test.seconds), test.text) << test.seconds;
}

/// A game clock an hour ahead of the device's.
class AheadClock : public core::NaiveAppDateTime {
public:
    DateTime UtcNow() const override { return core::DeviceUtcNow().AddSeconds(3600); }
};

/// The label shows one second less than was left at each tick, the first at once, down to "0s" twice; a deadline
/// already gone shows "0s".
TEST(PopupOfferButtons, TakeTheOfferNumberOfTheirNameWhateverItsLength) {
    // The marker counts only where no letter runs into it from the left, and its digits only where
    // no letter or underscore follows them. A place that fails is passed over and the search goes
    // on, so 5a is skipped and 6 is taken. Case matters.
    const struct {
        std::string name;
        std::optional<std::string> offer;
    } cases[] = {
        {"trigger-offer-2", "2"},
        {"buy trigger-offer-12 now", "12"},
        {"x.trigger-offer-3-big", "3"},
        {"xtrigger-offer-1 trigger-offer-4", "4"},
        {"trigger-offer-5a trigger-offer-6", "6"},
        {"trigger-offer-7_", std::nullopt},
        {"trigger-offer-", std::nullopt},
        {"trigger-offer-x", std::nullopt},
        {"trigger-offer-trigger-offer-8", "8"},
        {"Trigger-offer-9", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& test : cases) EXPECT_EQ(NativePopupRenderer::OfferNumber(test.name), test.offer) << test.name;
    // A downloaded page's ids may be as long as the page.
    const std::string digits(200'000, '1');
    // The number comes back as text, so 200,000 digits survive whole where an integer would
    // overflow.
    EXPECT_EQ(NativePopupRenderer::OfferNumber("trigger-offer-" + digits), digits);
    EXPECT_EQ(NativePopupRenderer::OfferNumber("trigger-offer-" + digits + "x"), std::nullopt);
    // The marker is still found behind 200,000 letters, because a space parts it from them.
    EXPECT_EQ(NativePopupRenderer::OfferNumber(std::string(200'000, 'a') + " trigger-offer-1"), "1");
}

TEST_F(NativePopups, AButtonWithAnIdAsLongAsThePageIsBuilt) {
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    // The page is handed over as a string here, so no file is written or read for it.
    view.LoadHTMLString(Page("<a id=\"trigger-offer-" + std::string(200'000, '2') + "\">Buy</a>"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    view.Dispose();
}

TEST_F(NativePopups, ATimerCountsDownOnceASecondFromTheDevicesTimeAndStopsAtZero) {
    AheadClock ahead;
    // The clock is asked for only if one is set; otherwise the reference stays empty and is put
    // back that way at the end.
    const Ref<core::IAppDateTimeKarvex> previous = core::TrustedClock::IsSet() ? &core::TrustedClock::Get() : nullptr;
    // With this clock an end 10.5 seconds away would already lie almost an hour in the past, and
    // the label would read 0s at once. The 9s below therefore shows that the timer goes by the
    // device's time.
    core::TrustedClock::Set(&ahead);
    const auto start = [](double secondsLeft) -> std::pair<Ref<Label>, Ref<Timer>> {
        SceneObject& object = SceneObject::Create("timer");
        object.GetOrAddComponent<RectTransform>();
        Label& label = object.AddComponent<Label>();
        Timer& timer = object.AddComponent<Timer>().Initialize(core::DeviceUtcNow().AddSeconds(secondsLeft));
        timer.SetTimeText(&label);
        return {&label, &timer};
    };
    const auto [label, timer] = start(10.5);
    const auto [lateLabel, lateTimer] = start(-30);
    // Stopping half a second in puts this check, and those of the loop, midway between two ticks.
    // The first tick has taken one second from 10.5, and 9.5 is written as 9s.
    Game().Seconds(0.5);
    EXPECT_EQ(label->Text(), "9s");
    EXPECT_EQ(lateLabel->Text(), "0s");
    EXPECT_FLOAT_EQ(lateTimer->TimeLeft(), 0);
    for (int left = 8; left >= 0; --left) {
        Game().Seconds(1);
        EXPECT_EQ(label->Text(), fmt::format("{}s", left));
    }
    // The time left moves in whole steps: one second at the first tick and nine in the loop leave
    // 0.5 of 10.5. The next tick would take it below zero, so it stops at 0 and the label reads 0s
    // a second time.
    EXPECT_NEAR(timer->TimeLeft(), 0.5f, 0.1f);
    Game().Seconds(1);
    EXPECT_EQ(label->Text(), "0s");
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 0);
    Game().Seconds(3);
    EXPECT_FLOAT_EQ(timer->TimeLeft(), 0);
    // The local clock dies with this test, so the global pointer must be set back. The checks
    // above are all EXPECT, which do not return early, so this line is reached when one fails.
    core::TrustedClock::Set(previous);
}

/// Only an end that reads as a moment after the smallest date gets a countdown; what the page says otherwise is left
/// without one, and the popup shows the rest.
TEST_F(NativePopups, OnlyATimerWhoseEndReadsAsADateCountsDown) {
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    std::string timers;
    // Only the first of the seven gives a timer. The fourth is the smallest date itself, not a
    // moment after it, and the others are no date or have parts out of range.
    for (const char* end : {"2030-01-01T00:00:00Z", "soon", "", "0001-01-01T00:00:00", "99999-99-99T99:99:99",
                            "2030-13-45T25:61:00", "-2030-01-01"}) {
        timers += fmt::format("<span class=\"timer\" enddatetime=\"{}\">x</span>", end);
    }
    view.LoadHTMLString(Page(timers + "<p>The rest</p>"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    view.Show();
    Game().Frames(2);
    Game().ExpectText("The rest");
    ASSERT_TRUE(view.Root());
    // The count is taken over the whole built tree, so a timer made for a rejected end would show
    // up here.
    EXPECT_EQ(view.Root()->GetComponentsInChildren<Timer>().size(), 1u);
    view.Dispose();
}

/// Without a "default" font, the first family of a label that the game lacks fails the page; with one, none can.
TEST_F(NativePopups, ALabelsFontThatTheGameLacksFailsThePageUnlessThereIsADefault) {
    // Two families are lacking, comic and papyrus, and the failure names only comic, the first in
    // the page.
    const std::string page =
        "<html><body><p style=\"font-family: roboto\">Known</p><p style=\"font-family: comic\">A</p>"
        "<p style=\"font-family: papyrus\">B</p></body></html>";
    std::map<std::string, std::string> fonts = EligibilityToolManager::PopupFonts();
    // The first half of the test rests on this: with a default in the map, the page could not
    // fail.
    ASSERT_FALSE(fonts.contains("default"));
    {
        // With the flag off no line would be written anyway, and the search for a font line below
        // would prove nothing.
        FeatureFlags::EnableNativeRenderLogs = true;
        const auto logger = std::make_shared<RecordingLogger>();
        NativeViewController view(logger, fonts, 900, folder.parent_path());
        Listen(view);
        view.LoadHTMLString(page);
        ASSERT_TRUE(Settled());
        EXPECT_EQ(heard, std::vector<std::string>{"missing-font-comic"});
        EXPECT_FALSE(view.Root()) << "nothing is built";
        for (const std::string& line : logger->Lines())
            EXPECT_EQ(line.find("missing-font"), std::string::npos) << "the font check logs nothing: " << line;
        FeatureFlags::EnableNativeRenderLogs = false;
    }
    heard.clear();
    // One default entry stands in for both missing families, so the same page now loads.
    fonts["default"] = "Roboto";
    NativeViewController view(nullptr, fonts, 900, folder.parent_path());
    Listen(view);
    view.LoadHTMLString(page);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    view.Dispose();
}

/// The view keeps the tree of the popup it loaded last, with the font families of its labels and the one video
/// configuration that its video sources share, until the next load replaces them.
TEST_F(NativePopups, KeepsTheTreeFontsAndVideoOfThePopupLoadedLastUntilTheNextLoad) {
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    view.LoadHTMLString(
        Page("<div><p>Hello</p><source type=\"video/mp4\" src=\"a.mp4\">"
             "<source type=\"video/mp4\" src=\"b.mp4\"></div>"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    // Holding the first tree keeps it alive through the next load. The later comparison of
    // pointers can then not be fooled by a new tree placed at the same address.
    const std::shared_ptr<PopupConfig> first = view.PopupConfiguration();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->Objects.size(), 1u);
    EXPECT_EQ(view.RequiredFonts(), std::vector<std::string>{"roboto"});
    std::vector<const VideoConfig*> videos;
    // A lambda cannot call itself by name, so the recursion goes through std::function. The raw
    // pointers it gathers stay valid as long as the first tree is held.
    const std::function<void(const ObjectConfig&)> gather = [&](const ObjectConfig& object) {
        for (const auto& component : object.Components) {
            if (const auto* video = dynamic_cast<const VideoConfig*>(component.get())) videos.push_back(video);
        }
        for (const ObjectConfig& child : object.Objects) gather(child);
    };
    gather(first->Objects[0]);
    ASSERT_EQ(videos.size(), 2u);
    // Both sources point to the same object, and the later source has overwritten its address,
    // which leaves b.mp4.
    EXPECT_EQ(videos[0], videos[1]);
    EXPECT_EQ(videos[0]->url, "b.mp4");
    view.Dispose();

    heard.clear();
    view.LoadHTMLString(Page("<div></div><div></div>"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    ASSERT_TRUE(view.PopupConfiguration());
    EXPECT_NE(view.PopupConfiguration(), first);
    // Two empty blocks make two top objects, and with no label among them no font is required.
    EXPECT_EQ(view.PopupConfiguration()->Objects.size(), 2u);
    EXPECT_TRUE(view.RequiredFonts().empty());
    view.Dispose();
}

TEST_F(NativePopups, AHiddenPopupStaysBuiltWithItsTexturesUntilDisposeDestroysThem) {
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    std::vector<std::string> hooks;
    // Each hook notes the visibility at the moment of its call. The show hook runs before the
    // popup becomes visible, and the hide hook while it still is.
    view.OnShow = [&] { hooks.push_back(view.IsVisible() ? "show while visible" : "show while hidden"); };
    view.OnHide = [&] { hooks.push_back(view.IsVisible() ? "hide while visible" : "hide while hidden"); };
    view.OnWebViewDisposed = [&] { hooks.push_back("disposed"); };
    std::thread::id loadedOn;
    // This handler runs on the loading thread. An id that is still the default afterwards would
    // mean that it was never called.
    view.ResourcesLoaded.Subscribe([&] { loadedOn = std::this_thread::get_id(); });

    view.Load(Write("<img src=\"pic.png\"><p>Built once</p>"), nullptr);
    // Load returns before the popup is ready; the wait that follows sees it finish.
    EXPECT_TRUE(view.IsLoading());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    EXPECT_NE(loadedOn, std::thread::id());
    EXPECT_NE(loadedOn, std::this_thread::get_id()) << "the pictures are in on the loading thread";
    EXPECT_FALSE(view.ThreadStopWatch().IsRunning());
    EXPECT_FALSE(view.MainThreadStopWatch().IsRunning());
    EXPECT_GE(view.ThreadStopWatch().Milliseconds(), 0);
    EXPECT_TRUE(view.IsInitialized());
    EXPECT_FALSE(view.IsVisible()) << "built hidden, until shown";
    ASSERT_EQ(view.CachedTextures().size(), 1u);
    // The reference only watches the texture: it turns false once the texture is destroyed, which
    // the checks after Dispose use.
    const Ref<Texture> texture = view.CachedTextures().begin()->second;

    Game().PressKey(Key::Escape);
    EXPECT_EQ(heard.size(), 1u) << "the back key means nothing while the popup is hidden";
    view.Show();
    EXPECT_TRUE(view.IsVisible());
    Game().ExpectText("Built once");
    Game().PressKey(Key::Escape);
    EXPECT_EQ(heard.back(), "back");

    view.Hide();
    Game().Frames(2);
    EXPECT_FALSE(view.IsVisible());
    EXPECT_TRUE(view.IsInitialized()) << "hidden, not destroyed";
    EXPECT_TRUE(view.Root());
    EXPECT_TRUE(texture) << "its textures are kept while it is hidden";
    Game().PressKey(Key::Escape);
    // The one press that counted was made while the popup was shown; the count stays at 1 after
    // this press on the hidden popup.
    EXPECT_EQ(std::ranges::count(heard, "back"), 1);
    view.Show();
    Game().ExpectText("Built once");
    // Hiding and showing again leaves the screen locked. Only Dispose gives back the rotation
    // found before the load.
    EXPECT_EQ(Screen::GetAutoRotation(), (Screen::AutoRotation{false, false, false, false}));

    view.Dispose();
    // The frames let the destruction take effect before the canvas and texture are looked for.
    Game().Frames(2);
    EXPECT_FALSE(view.IsInitialized());
    EXPECT_FALSE(Game().Find("Popup canvas"));
    EXPECT_FALSE(texture) << "destroyed with the popup";
    EXPECT_TRUE(view.CachedTextures().empty());
    EXPECT_EQ(Screen::GetAutoRotation(), (Screen::AutoRotation{true, true, true, false}));
    // Disposing a popup that is still shown calls the disposed hook but no hide hook, so the list
    // ends with disposed right after the second show.
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"show while hidden", "hide while visible", "show while hidden", "disposed"}));
}

TEST_F(NativePopups, AnotherPageReplacesTheBuiltOneAndTheScreenStaysLocked) {
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    int disposed = 0;
    view.OnWebViewDisposed = [&] { ++disposed; };
    view.Load(Write("<img src=\"pic.png\"><p>First</p>"), nullptr);
    ASSERT_TRUE(Settled());
    // These two references watch the first popup's objects without keeping them, and turn false
    // when the second load destroys them.
    const Ref<SceneObject> first = view.Root();
    const Ref<Texture> texture = view.CachedTextures().begin()->second;

    heard.clear();
    view.LoadHTMLString(Page("<p>Second</p>"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    Game().Frames(2);
    EXPECT_FALSE(first);
    EXPECT_FALSE(texture) << "the first popup's picture went with it";
    // The second load disposed the first popup by itself, once, without a call from the test.
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(Screen::GetAutoRotation(), (Screen::AutoRotation{false, false, false, false}))
        << "the second popup is built on a locked screen too";
    view.Show();
    Game().ExpectText("Second");
    view.Dispose();
    // The second page was loaded on a screen that the first had locked. Had that lock been taken
    // as the state to restore, four times false would come back here.
    EXPECT_EQ(Screen::GetAutoRotation(), (Screen::AutoRotation{true, true, true, false}));
}

TEST_F(NativePopups, APageIsMeasuredByTheScreenAndAnEmptyBodyBuildsNothing) {
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    int disposed = 0;
    view.OnWebViewDisposed = [&] { ++disposed; };

    const int width = Screen::Width();
    const int height = Screen::Height();
    // The size is changed only around the call. The orientation and canvas are measured while
    // LoadHTMLString runs, so they keep 720 by 1280 although the screen is set back before the
    // load settles.
    Screen::SetSize(720, 1280);
    view.LoadHTMLString(Page("<p>Upright</p>"));
    Screen::SetSize(width, height);
    EXPECT_EQ(view.Orientation(), NativeViewController::NativePopupOrientation::Portrait);
    EXPECT_EQ(view.Canvas(), (Rect{0, 0, 720, 1280}));
    ASSERT_TRUE(Settled());
    view.Dispose();

    heard.clear();
    view.LoadHTMLString(Page(""));
    EXPECT_EQ(view.Orientation(), NativeViewController::NativePopupOrientation::Landscape);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"}) << "a page with nothing to build still loads";
    EXPECT_FALSE(view.IsInitialized());
    // The screen is locked even when nothing is built, so a page with an empty body needs its
    // Dispose too.
    EXPECT_EQ(Screen::GetAutoRotation(), (Screen::AutoRotation{false, false, false, false}));
    view.Dispose();
    EXPECT_EQ(Screen::GetAutoRotation(), (Screen::AutoRotation{true, true, true, false}));
    EXPECT_EQ(disposed, 2) << "disposing tells the host, built or not";
}

TEST_F(NativePopups, APictureOfThePopupsOwnThatIsNotThereFailsTheLoad) {
    // The reason quotes the source just as the page wrote it, so a picture with no source gives a
    // reason that ends after the colon.
    const struct {
        std::string picture;
        std::string reason;
    } cases[] = {
        {"<img src=\"gone.png\">", "the picture could not be read: gone.png"},
        {"<img>", "the picture could not be read: "},
        {"<img src=\"..\">", "the picture could not be read: .."},
        {"<img src=\"../../native/pic.png/\">", "the picture could not be read: ../../native/pic.png/"},
    };
    for (const auto& test : cases) {
        NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
        Listen(view);
        view.Load(Write(test.picture + "<p>Never</p>"), nullptr);
        ASSERT_TRUE(Settled()) << test.picture;
        EXPECT_EQ(heard, std::vector<std::string>{test.reason}) << test.picture;
        EXPECT_FALSE(view.IsInitialized()) << test.picture;
        EXPECT_FALSE(view.IsLoading()) << test.picture;
        // The list belongs to the fixture and lives on between cases; a reason left in it would
        // settle the next load at once.
        heard.clear();
    }
}

// Beginning with the letters http does not make a source an address. This name has no scheme, so
// it is looked up beside the page.
TEST_F(NativePopups, APictureOfThePopupsOwnWhoseNameBeginsWithHttpIsReadFromItsFolder) {
    Bitmap picture{8, 4, std::vector<Color32>(32, Color32{40, 200, 40, 255})};
    WriteFileAtomically(folder / "http-banner.png", picture.EncodePng());
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    view.Load(Write("<img src=\"http-banner.png\"><p>Shown</p>"), nullptr);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(view.IsInitialized());
}

/// The view's renderer logs through the logger that the view is given, and never into the engine's log.
TEST_F(NativePopups, ItsRendererLogsThroughTheLoggerItIsGiven) {
    std::vector<std::string> engineLines;
    // The listener hears the whole engine log, so it keeps only lines with the renderer's message;
    // other lines logged meanwhile do not matter.
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line.find("unknown text alignment") != std::string_view::npos) engineLines.emplace_back(line);
    });
    const std::string page = Write("<p style=\"vertical-align: sub\">Hello</p>");
    const auto logger = std::make_shared<RecordingLogger>();
    NativeViewController view(logger, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    view.Load(page, nullptr);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(logger->Has("[PopupTool] unknown text alignment sub left"));
    // The streamed message is evaluated only when the check fails, and then the list has a first
    // line, so front is never called on an empty one.
    EXPECT_TRUE(engineLines.empty()) << engineLines.front();
}

TEST_F(NativePopups, ItsLinesAreWrittenOnlyWithItsLogsOnAndNeverAnAddresssQuery) {
    // One picture lies in the folder, and the other is at a local address where the connection
    // fails, so one load passes through both the local and the remote path.
    const std::string page = Write("<img src=\"pic.png\"><img src=\"http://127.0.0.1:1/promo/a.png?token=s3cret\">");
    const auto logger = std::make_shared<RecordingLogger>();
    {
        NativeViewController quiet(logger, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
        Listen(quiet);
        quiet.Load(page, nullptr);
        ASSERT_TRUE(Settled());
        // This load fails as well, and with the switch off not even the failure is logged.
        EXPECT_TRUE(logger->Lines().empty()) << "the build's switch is off";
    }

    FeatureFlags::EnableNativeRenderLogs = true;
    heard.clear();
    NativeViewController view(logger, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    view.Load(page, nullptr);
    ASSERT_TRUE(Settled());
    // The load fails with the fetch's own message, which names no address.
    ASSERT_EQ(heard, std::vector<std::string>{"Couldn't connect to server"});
    // The fetched picture's name is made from the path of its address, with the slash turned into
    // a dash: promo/a.png becomes promo-a.png. The address is logged without what follows the
    // question mark.
    for (const char* line : {
             "[PopupTool] NativeViewController:Load",
             "[PopupTool] NativeViewController:LoadHTMLString",
             "[PopupTool] NativeViewController:LoadResources - Loading resources from: native",
             "[PopupTool] NativeViewController:GetResourcesToLoad - objectConfigComponents: 1",
             "[PopupTool] NativeViewController:FilterImagesToDownload - Download image from Remote name: promo-a.png "
             "URL:http://127.0.0.1:1/promo/a.png",
             "[PopupTool] NativeViewController:LoadLocalResources - Load image from: ",
             "[PopupTool] NativeViewController:LoadResources - remote images count: 1",
             "[PopupTool] NativeViewController:DownloadImages - Images to download: 1",
             "[PopupTool] NativeViewController: the popup did not load: Couldn't connect to server",
         })
        EXPECT_TRUE(logger->Has(line)) << line;
    // The list above asks only for certain lines, so this loop goes through the whole log for the
    // query's value.
    for (const std::string& line : logger->Lines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST_F(VideoFrames, APictureFetchedFromAnAddressIsKeptApartFromThePopupsOwnFiles) {
    const std::string host = Game().Server().Url();
    std::string body;
    // These are names that files in the popup's own folder carry too, so a picture saved straight
    // into that folder would overwrite one of them.
    for (const char* name : {"index.html", "native.metadata", "done.bin"}) {
        Game().Server().Script(std::string("GET /") + name, backend::Reply::Answer("not a picture"));
        body += fmt::format("<img src=\"{}{}\">", host, name);
    }
    const std::string page = Write(body);
    const std::string pageText = ReadFile(folder / "index.html");
    WriteFileAtomically(folder / "native.metadata", "{}");
    // The length is given because a string built from a literal stops at the zero byte and would
    // be empty.
    WriteFileAtomically(folder / "done.bin", std::string(1, '\0'));

    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    view.Load(page, nullptr);
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(view.IsInitialized()) << "no picture decodes";
    EXPECT_EQ(ReadFile(folder / "index.html"), pageText);
    EXPECT_EQ(ReadFile(folder / "native.metadata"), "{}");
    EXPECT_EQ(ReadFile(folder / "done.bin"), std::string(1, '\0'));
    // The fetched file of the same name lies in the pictures folder below, which is why the
    // popup's own file kept its single byte.
    EXPECT_EQ(ReadFile(folder / "pictures" / "done.bin"), "not a picture");
}

TEST_F(VideoFrames, APictureThatNeverComesFailsTheLoadAndTheNextPageLoads) {
    // Only one request is dropped, so the fetch gets no answer and has to end by its own time
    // limit.
    Game().Server().Script("GET /silent.png", backend::Reply::Drop().Times(1));
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    view.Load(Write(fmt::format("<img src=\"{}silent.png\"><p>Never</p>", Game().Server().Url())), nullptr);
    // One second before the limit the view must still be loading with nothing reported; the
    // failure then has to come within the next five.
    Game().Seconds(NativeViewController::FetchTimeoutSeconds - 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(view.IsLoading());
    ASSERT_TRUE(Game().RunUntil([this] { return !heard.empty(); }, 5));
    EXPECT_EQ(heard, std::vector<std::string>{"Request timeout"}) << "the fetch's own message";
    EXPECT_FALSE(view.IsLoading());

    // A picture the server refuses fails the load with the refusal's status.
    heard.clear();
    Game().Server().Script("GET /refused.png", backend::Reply::Answer("gone", 404));
    view.Load(Write(fmt::format("<img src=\"{}refused.png\"><p>Refused</p>", Game().Server().Url())), nullptr);
    ASSERT_TRUE(Game().RunUntil([this] { return !heard.empty(); }, 10));
    // The reason is the status line; the body sent with it, gone, is not used.
    EXPECT_EQ(heard, std::vector<std::string>{"HTTP/1.1 404"});
    EXPECT_FALSE(view.IsInitialized());

    heard.clear();
    // The same view is used for a third time, so neither failure may leave it in a loading state.
    view.Load(Write("<img src=\"pic.png\"><p>Shown</p>"), nullptr);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(view.IsInitialized());
    view.Dispose();
}

TEST_F(VideoFrames, APopupsVideoFramesAskTheirSitesOnceEachAndNoOtherFrameAsksAnything) {
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, folder.parent_path());
    Listen(view);
    view.LoadHTMLString(
        Page("<p>Watch</p><iframe src=\"https://www.youtube.com/embed/kvxSpringOps\"></iframe>"
             "<iframe src=\"https://player.vimeo.com/video/417001\"></iframe>"
             "<iframe src=\"https://videos.example/embed/kvxRangeTips\"></iframe>"
             "<iframe src=\"https://www.youtube.com/watch?v=kvxRangeTips\"></iframe>"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(heard, std::vector<std::string>{"loaded"}) << "frames make no object, and fail nothing";
    ASSERT_TRUE(Game().RunUntil([&] { return Asked("youtube/kvxSpringOps") == 1 && Asked("vimeo/417001") == 1; }));
    // The wait above ends at the first request to each site. These further frames give a repeated
    // request time to show up before the counts are checked.
    Game().Frames(30);
    EXPECT_EQ(Asked("youtube/kvxSpringOps"), 1);
    // 0 differs from -1 here: the site holds this video, so a request for it would have been
    // counted.
    EXPECT_EQ(Asked("youtube/kvxRangeTips"), 0) << "another host, or an address without the id in its path";
    view.Dispose();
}

TEST_F(VideoFrames, AFrameTakesInItsSitesTitleThumbnailAndPageOrItsNotFound) {
    // The tree is parsed directly, without a view, so the frames can be read as the parser made
    // them.
    const ui::html::CssData defaults =
        ui::html::CssData::Parse(nullptr, ui::html::DefaultStyleSheet(), {1280, 720}, false);
    const ui::html::DomParser parser(ui::html::CssParser(nullptr, {1280, 720}), ui::html::VideoSources::FromSettings());
    const auto root = parser.GenerateCssTree(
        "<iframe src='https://www.youtube.com/embed/kvxSpringOps'></iframe>"
        "<iframe src='https://vimeo.com/video/417002'></iframe>"
        "<iframe src='https://vimeo.com/video/999'></iframe>",
        defaults, "landscape");
    std::vector<ui::html::CssBoxFrame*> frames;
    // The cast gives null for a box of another kind, so the frames are used below on the condition
    // that these boxes are all frames.
    for (const auto& box : root->Boxes()) frames.push_back(dynamic_cast<ui::html::CssBoxFrame*>(box.get()));
    ASSERT_EQ(frames.size(), 3U);
    // The frames take their answers in by themselves, on a pool thread, under the tree's lock.
    ASSERT_TRUE(Game().RunUntil([&] {
        // The lock is taken afresh for each poll and released when the poll returns. Held across
        // the wait, it would keep the pool thread from storing the answers.
        const auto lock = root->LockTree();
        // A frame is done when it has a title and either a thumbnail address or a finished image
        // load. The video that is not found gets no thumbnail and ends by the second way.
        return std::ranges::all_of(
                   frames, [](auto* frame) { return frame->ImageLoadingComplete() || frame->VideoImageUrl(); }) &&
               std::ranges::all_of(frames, [](auto* frame) { return frame->VideoTitle().has_value(); });
    }));

    // From here the lock is held to the end of the test, so the frames cannot change while they
    // are read.
    const auto lock = root->LockTree();
    const std::string host = Game().Server().Url();
    EXPECT_EQ(frames[0]->VideoTitle(), "Spring operations: the \"Harbour\" trailer");
    EXPECT_EQ(frames[0]->VideoImageUrl(), host + "videos/thumbnails/kvxSpringOps/hqdefault.jpg");
    EXPECT_EQ(frames[0]->HrefLink(), host + "videos/youtube/watch/kvxSpringOps");
    EXPECT_EQ(frames[1]->VideoTitle(), "Weekend event recap");
    EXPECT_EQ(frames[1]->VideoImageUrl(), host + "videos/thumbnails/417002/thumbnail_small.jpg");
    // No site knows video 999, so the title becomes the message, and the link stays the address
    // that the page gave.
    EXPECT_EQ(frames[2]->VideoTitle(), "The video is not found, possibly removed by the user.");
    EXPECT_TRUE(frames[2]->ImageLoadingComplete());
    EXPECT_EQ(frames[2]->BorderRightColor(), "#E3E3E3");
    EXPECT_EQ(frames[2]->HrefLink(), "https://vimeo.com/video/999");
}

}  // namespace
}  // namespace karvex::liveops
