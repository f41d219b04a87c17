/*
 * Exercises the popup feature from link to stored file. The first tests feed links, picture
 * addresses and HTML pages straight to the parsers and compare the resulting data. WebViewPopups
 * gives the controller a scripted browser view, plays the platform by calling the handlers that
 * view was given, and collects the controller's events in fields. PopupWorker builds a store over
 * a folder and the test server, queues ids and lets game time run until events arrive. Events pile
 * up across stores, so a test that calls Request again clears them first. The worker's log switch
 * is shared by all tests, so TearDown turns it off.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "game/liveops/native_view_controller.h"
#include "game/liveops/popup_api.h"
#include "game/liveops/popup_objects.h"
#include "game/liveops/popup_store.h"
#include "game/liveops/popup_view.h"
#include "game/liveops/web_view_controller.h"
#include "popup_fakes.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

// Pins the splitting rules of a web popup's link. One trailing "/" is dropped, escapes are decoded
// and "+" in a value reads as a space. A repeated key joins its values with a comma, so x=1&x=2
// gives "1,2". A key without "=" is left out, and a value ends at a second "=", so k=v=w gives
// "v". Names are case-sensitive: "Close" is a valid message but closes nothing.
TEST(PopupLinks, AreSplitIntoSchemePathAndArguments) {
    struct Case {
        const char* link;
        const char* scheme;
        const char* path;
        std::vector<std::pair<std::string, std::string>> args;
        bool valid;
        bool close;
    };
    const Case cases[] = {
        {"popuptool://buyoffer?offerIndex=2", "popuptool", "buyoffer", {{"offerIndex", "2"}}, true, false},
        {"popuptool://close/", "popuptool", "close", {}, true, true},
        {"popuptool://quit", "popuptool", "quit", {}, true, true},
        {"popuptool://Close", "popuptool", "Close", {}, true, false},
        {"kvx17958337://promo_return_store", "kvx17958337", "promo_return_store", {}, true, false},
        {"https://example.com/a%20b?x=1&x=2&y", "https", "example.com/a b", {{"x", "1,2"}}, false, false},
        {"popuptool://cta?k=v=w&sum=1%2B1+2", "popuptool", "cta", {{"k", "v"}, {"sum", "1+1 2"}}, true, false},
        {"javascript://alert", "javascript", "alert", {}, false, false},
        {"no scheme here", "", "", {}, false, false},
        {"popuptool://", "popuptool", "", {}, false, false},
    };
    for (const Case& c : cases) {
        const WebViewMessage message = WebViewMessage::FromLink(c.link);
        EXPECT_EQ(message.Scheme, c.scheme) << c.link;
        EXPECT_EQ(message.Path, c.path) << c.link;
        // Copied into a vector of pairs so that the comparison covers the order of the arguments
        // as well as their values.
        std::vector<std::pair<std::string, std::string>> args(message.Args.begin(), message.Args.end());
        EXPECT_EQ(args, c.args) << c.link;
        EXPECT_EQ(Messaging::IsValidMessage(message), c.valid) << c.link;
        EXPECT_EQ(Messaging::IsCloseMessage(message), c.close) << c.link;
    }
}

/// A native popup's link is read as an address: its path keeps a trailing "/" after the host, so "close/" is no
/// close, and the port that a web link names stays with its host.
TEST(PopupLinks, ANativePopupsLinkIsReadAsAnAddress) {
    struct Case {
        const char* link;
        const char* scheme;
        const char* path;
        std::vector<std::pair<std::string, std::string>> args;
        bool close;
    };
    // The https case expects x before t, which is the order in the link and not the alphabetical
    // one. It also shows that %26 is decoded only after the query is split: t becomes "r&s" and no
    // argument named s appears.
    const Case cases[] = {
        {"popuptool://close", "popuptool", "close", {}, true},
        {"popuptool://close/", "popuptool", "close/", {}, false},
        {"popuptool://quit", "popuptool", "quit", {}, true},
        {"popuptool://buyoffer?offerIndex=2", "popuptool", "buyoffer", {{"offerIndex", "2"}}, false},
        {"kvx17958337://promo_return_store", "kvx17958337", "promo_return_store", {}, false},
        {"https://example.com/a%20b/?x=1&x=2&y&t=r%26s",
         "https",
         "example.com/a b/",
         {{"x", "1,2"}, {"t", "r&s"}},
         false},
        {"https://example.com:8443/news", "https", "example.com:8443/news", {}, false},
        {"https://example.com/", "https", "example.com/", {}, false},
        {"no scheme here", "", "", {}, false},
        {"close", "", "", {}, false},
    };
    for (const Case& c : cases) {
        // BuildMessage is called without a controller, so these cases need no popup on screen.
        // Text without "://" comes back with scheme and path both empty, which is why a bare
        // "close" does not close a popup.
        const WebViewMessage message = NativeViewController::BuildMessage(c.link);
        EXPECT_EQ(message.Scheme, c.scheme) << c.link;
        EXPECT_EQ(message.Path, c.path) << c.link;
        std::vector<std::pair<std::string, std::string>> args(message.Args.begin(), message.Args.end());
        EXPECT_EQ(args, c.args) << c.link;
        EXPECT_EQ(Messaging::IsCloseMessage(message), c.close) << c.link;
    }
}

// The name is the address's path without its host, query and fragment, with each slash or
// backslash turned into "-". Decoding has to come before that replacement: "a%2F..%2Fsave.json"
// holds hidden slashes, and replacing first would let them through as real folder separators. An
// address that is neither http nor https, or has no path, gives an empty name.
TEST(PopupLinks, APictureNamedByAddressIsKeptUnderItsPathMadeOneName) {
    const struct {
        const char* address;
        const char* name;
    } cases[] = {
        {"https://cdn.example/promo/a/b.png", "promo-a-b.png"},
        {"https://cdn.example/promo/a/b.png?v=2", "promo-a-b.png"},
        {"http://cdn.example/promo/a/b.png#top", "promo-a-b.png"},
        {"https://cdn.example/spring%20pack.png", "spring pack.png"},
        {"https://cdn.example/a%2F..%2Fsave.json", "a-..-save.json"},
        {"https://cdn.example/a\\b.png", "a-b.png"},
        {"https://cdn.example", ""},
        {"ftp://cdn.example/a.png", ""},
        {"img/x.png", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(NativeViewController::RemoteImageName(test.address), test.name) << test.address;
    // What would leave the folder is not one file name, and is fetched but never kept.
    EXPECT_FALSE(IsStorableName(NativeViewController::RemoteImageName("https://cdn.example/..")));
}

// Converts one page that holds a case of each placement rule, then checks the objects in page
// order. Sizes and positions are strings in percent of the parent, and the styles reach the
// elements through class names in the head's style block.
TEST(PopupPageConversion, PlacesEachObjectInPercentOfItsParent) {
    PopupPageConverter converter(1280, 720, PopupPageConverter::Orientation::Landscape);
    const PopupConfig page = converter.ParseHtml(R"(<html><head><style>
        body { font-family: roboto; }
        .full { position: absolute; top: 0; left: 0; right: 0; bottom: 0; }
        .centred { position: absolute; left: 0; right: 0; top: 10%; width: 50%; }
        .right { position: absolute; right: 5%; width: 20%; }
        .wide { left: 80%; width: 50%; }
        .turned { transform: rotate(15deg); }
        </style></head><body>
        <div class="full"></div><div class="centred"></div><div class="right"></div><div class="wide"></div>
        <div class="turned"><img src="spin.gif"><img src="SPIN.GIF"></div>
        <span class="timer" enddatetime="2030-01-01T00:00:00Z"></span>
        <a href="https://example.com">Read</a></body></html>)");
    // Seven elements sit directly in the body: four plain divs, the turned div, the timer and the
    // link. The two pictures are children of the turned div and do not count here.
    ASSERT_EQ(page.Objects.size(), 7u);
    const auto& full = page.Objects[0];
    EXPECT_EQ(full.Position.X, "0%");
    EXPECT_EQ(full.Size.Width, "100%");
    EXPECT_EQ(full.Size.Height, "100%");
    // With left and right both 0 and a width of 50%, the free half is shared between the two
    // sides: (100 - 50) / 2 = 25.
    EXPECT_EQ(page.Objects[1].Position.X, "25%");
    EXPECT_EQ(page.Objects[1].Position.Y, "10%");
    // Only the right edge is given, so the left one is worked out from it: 100 - 5 - 20 = 75.
    EXPECT_EQ(page.Objects[2].Position.X, "75%");
    // The style asks for a width of 50% from a left edge at 80%, which would end at 130%. The
    // width is cut to the 20% that is left. The check goes through ParseSize and a tolerance
    // because the text of a computed percentage may carry rounding.
    EXPECT_NEAR(SizeConfig::ParseSize(page.Objects[3].Size.Width, 1280, 720).Length, 0.2f, 1e-5f)
        << "kept inside its parent";
    const auto& turned = page.Objects[4];
    // The sign flips on the way: the page's rotate(15deg) becomes -15 around Z.
    EXPECT_FLOAT_EQ(turned.Rotation.Z, -15);
    ASSERT_EQ(turned.Objects.size(), 2u);
    // The file ending decides between an animation and a still picture, and it is matched by case:
    // "spin.gif" becomes a GifConfig, while "SPIN.GIF" stays a plain image.
    EXPECT_TRUE(dynamic_cast<GifConfig*>(turned.Objects[0].Components.at(0).get()));
    const auto* still = dynamic_cast<ImageConfig*>(turned.Objects[1].Components.at(0).get());
    // Being an ImageConfig is not proof enough, since a GifConfig could pass that cast too; the
    // second cast rules it out.
    EXPECT_TRUE(still && !dynamic_cast<const GifConfig*>(still));
    const auto* timer = dynamic_cast<TimerConfig*>(page.Objects[5].Components.at(0).get());
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->Type, "timer");
    // The timer starts with a single space as its text, although its span is empty.
    EXPECT_EQ(timer->Text, " ");
    const auto& link = page.Objects[6];
    const auto* button = dynamic_cast<ButtonConfig*>(link.Components.at(0).get());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Action, "url");
    // The link's object carries the button, and its text "Read" lives in a child object with a
    // label of its own. Code that looks for the text on the button's object will not find it.
    ASSERT_EQ(link.Objects.size(), 1u);
    const auto* label = dynamic_cast<LabelConfig*>(link.Objects[0].Components.at(0).get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text, "Read");
    // The font is named once, on the body, and reaches the elements below it. The list holds the
    // family once, although the page has both a timer and a label.
    EXPECT_EQ(converter.RequiredFonts(), std::vector<std::string>{"roboto"});
}

/// A timer and a label of a style that names no font both ask for the game's default one.
TEST(PopupPageConversion, ATimerAndALabelWithoutAFontFamilyTakeTheDefault) {
    PopupPageConverter converter(1280, 720, PopupPageConverter::Orientation::Landscape);
    const PopupConfig page = converter.ParseHtml(
        "<body><span class=\"timer\" enddatetime=\"2030-01-01T00:00:00Z\"></span><p>Text</p></body>");
    ASSERT_EQ(page.Objects.size(), 2u);
    const auto* timer = dynamic_cast<const TimerConfig*>(page.Objects[0].Components.at(0).get());
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->Font.Family, "default");
    // The timer's component sits on the span's own object, but a paragraph's text sits one level
    // deeper, in a child object; hence the extra Objects.at(0).
    const auto* label = dynamic_cast<const LabelConfig*>(page.Objects[1].Objects.at(0).Components.at(0).get());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Font.Family, "default");
}

/// An element that makes no object hands its elements to the top level, also while their parent's object is still
/// taking children; a second body starts the page again.
TEST(PopupPageConversion, ReadsTheFirstRotationInDegreesOfATransformOfAnyLength) {
    // An unreadable rotation is skipped and the search goes on, so "rotate(15rad) rotate(4deg)"
    // gives 4. Letters may stand between "rotate" and "(", but a space or a hyphen may not. Blanks
    // are allowed around the number, a dot needs a digit after it, and the closing bracket may be
    // missing. No match gives an empty optional, which differs from a rotation of 0.
    const struct {
        std::string transform;
        std::optional<float> degrees;
    } cases[] = {
        {"rotate(15deg)", 15},
        {"rotateZ( -2.5 deg)", -2.5f},
        {"scale(2) rotate(+.5deg) rotate(9deg)", 0.5f},
        {"rotate(1.deg) rotate(3deg)", 3},
        {"rotate(1.2.3deg)", std::nullopt},
        {"rotate (15deg)", std::nullopt},
        {"rotate-z(15deg)", std::nullopt},
        {"rotaterotate(7\t\ndeg)", 7},
        {"rotate(15rad) rotate(4deg)", 4},
        {"rotate(12", std::nullopt},
        {"rotate(-deg) rotate(8 deg", 8},
        {"translate(10px)", std::nullopt},
    };
    for (const auto& test : cases)
        EXPECT_EQ(PopupPageConverter::RotationDegrees(test.transform), test.degrees) << test.transform;

    // A downloaded page's style may hold a transform as long as the page.
    const std::string word(200'000, 'a');
    // At this length a matcher that recurses for each character could exhaust the stack, and one
    // that starts over at each position could take far too long. The long word is still only
    // letters between "rotate" and "(", so the 5 is found.
    EXPECT_EQ(PopupPageConverter::RotationDegrees("rotate" + word + "(5deg)"), 5);
    // 200,000 leading zeros do not change the value: the number is still 7, and the missing
    // bracket is accepted here too.
    EXPECT_EQ(PopupPageConverter::RotationDegrees("rotate(" + std::string(200'000, '0') + "7deg"), 7);
    // The reader has to get through the blanks and the long word before it finds that there is no
    // number at all.
    EXPECT_EQ(PopupPageConverter::RotationDegrees(std::string(200'000, ' ') + "rotate(" + word), std::nullopt);
    PopupPageConverter converter(1280, 720, PopupPageConverter::Orientation::Landscape);
    // The same length once more, through the style block and the whole converter. With its 200,000
    // letters the page stays below the limit of 262144 bytes, so it is the rotation that is tested
    // and not the refusal of large pages.
    const PopupConfig page =
        converter.ParseHtml("<html><head><style>.turned { transform: rotate" + word +
                            "(15deg); }</style></head><body><div class=\"turned\"></div></body></html>");
    ASSERT_EQ(page.Objects.size(), 1u);
    EXPECT_FLOAT_EQ(page.Objects[0].Rotation.Z, -15);
}

// The h6 and the table parts make no objects of their own. The h6's direct text is lost, while the
// spans inside these elements still become objects, only not below the div. The div must go on
// collecting after each of them, or "inside" and "last inside" would end up elsewhere.
TEST(PopupPageConversion, ElementsOutsideTheListLandOnTheTopLevelAndTheirSiblingsStayWithTheirParent) {
    PopupPageConverter converter(1280, 720, PopupPageConverter::Orientation::Landscape);
    const PopupConfig page = converter.ParseHtml(
        "<body style=\"font-family: roboto\"><div><h6>dropped<span>top</span></h6><span>inside</span>"
        "<table><tr><td><span>also top</span></td></tr></table><span>last inside</span></div></body>");
    // Reads the label of an object's first child, where an element's text is kept. It gives an
    // empty string when the component there is of another kind, so a wrong type shows up as a
    // failed comparison.
    const auto text = [](const ObjectConfig& object) {
        const auto* label = dynamic_cast<const LabelConfig*>(object.Objects.at(0).Components.at(0).get());
        return label ? label->Text : std::string();
    };
    // The div opens first and so comes first; the two spans that moved up follow in the order in
    // which they were read.
    ASSERT_EQ(page.Objects.size(), 3u);
    EXPECT_EQ(page.Objects[0].TagName, "div");
    ASSERT_EQ(page.Objects[0].Objects.size(), 2u);
    EXPECT_EQ(text(page.Objects[0].Objects[0]), "inside");
    EXPECT_EQ(text(page.Objects[0].Objects[1]), "last inside");
    EXPECT_EQ(text(page.Objects[1]), "top");
    EXPECT_EQ(text(page.Objects[2]), "also top");

    // The same converter is used again on purpose: the three objects of the page before must not
    // leak into this result. "first" goes with the content before the nested body, and "orphan",
    // which follows that body's end, is not picked up either.
    const PopupConfig again = converter.ParseHtml(
        "<body style=\"font-family: roboto\"><div><span>first</span><body><span>second</span></body>"
        "<span>orphan</span></div></body>");
    ASSERT_EQ(again.Objects.size(), 1u) << "the second body starts the page again";
    EXPECT_EQ(text(again.Objects[0]), "second");
}

// Two kinds of page are refused as a whole: one without a body, and one that places an element in
// pixels. A fresh converter for each keeps one failure from influencing the next.
TEST(PopupPageConversion, RefusesPagesOfAnotherDialect) {
    for (const char* page :
         {"<html><div>no body</div></html>", "<body><div style=\"left: 10px\">pixels</div></body>"}) {
        PopupPageConverter converter(1280, 720, PopupPageConverter::Orientation::Landscape);
        EXPECT_THROW(converter.ParseHtml(page), Error) << page;
    }
    // The two units measure against different sides of the screen: 10vw is a tenth of the width,
    // 1080 / 10 = 108, and 10vh a tenth of the height, 1920 / 10 = 192.
    EXPECT_FLOAT_EQ(SizeConfig::ParseSize("10vw", 1080, 1920).Length, 108);
    EXPECT_FLOAT_EQ(SizeConfig::ParseSize("10vh", 1080, 1920).Length, 192);
    EXPECT_FLOAT_EQ(SizeConfig::ParseSize("auto", 1080, 1920).Length, -1);
    // -1 is the mark for no length, the same that "auto" gives. With an unknown screen, the plain
    // sum would be half of -1, or -0.5, which a caller could not tell from a real result.
    EXPECT_FLOAT_EQ(SizeConfig::ParseSize("50vw", -1, -1).Length, -1);
}

// Both limits are checked before conversion: the bytes of the page and the number of its elements,
// the body included. A caller sees a FormatError, and the log line tells both counts.
TEST(PopupPageConversion, APageFarBeyondAPopupsIsRefusedBeforeItIsRead) {
    const auto convert = [](const std::string& page) {
        PopupPageConverter converter(1280, 720, PopupPageConverter::Orientation::Landscape);
        return converter.ParseHtml(page);
    };
    std::string nested = "<body>";
    // The divs are never closed, so each lies inside the one before. Code that walks down such a
    // page by recursion would go 100,000 levels deep, which is why the count must be refused
    // first.
    for (int i = 0; i < 100'000; ++i) nested += "<div>";
    std::vector<std::string> warned;
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line.starts_with("[PopupTool] The page is refused")) warned.emplace_back(line);
    });
    // The figures in the warning follow from the text: 6 bytes for the body tag plus 100,000 times
    // 5 is 500006, and the divs plus the body are 100001 elements.
    EXPECT_THROW(convert(nested), FormatError);
    // This page has only two elements and fails on its size alone: 9 + 300,000 + 11 = 300020
    // bytes.
    EXPECT_THROW(convert("<body><p>" + std::string(300'000, 'x') + "</p></body>"), FormatError);
    EXPECT_THAT(warned, testing::ElementsAre("[PopupTool] The page is refused: 500006 bytes and 100001 elements, "
                                             "where a popup may have 262144 and 2000",
                                             "[PopupTool] The page is refused: 300020 bytes and 2 elements, where a "
                                             "popup may have 262144 and 2000"));

    // The 1,998 paragraphs and the body make 1,999 elements, one below the limit, so a page close
    // to it must still convert in full.
    std::string many = "<body>";
    for (int i = 0; i < 1'998; ++i) many += "<p>x</p>";
    EXPECT_EQ(convert(many + "</body>").Objects.size(), 1'998u);
}

TEST(PopupPageConversion, ALengthThatIsNoFiniteSizeIsInvalid) {
    const auto convert = [](const std::string& style) {
        PopupPageConverter converter(1280, 720, PopupPageConverter::Orientation::Landscape);
        return converter.ParseHtml("<body><div style=\"" + style + "\">x</div></body>").Objects.at(0);
    };
    // Dropped, as other invalid sizes are: the element keeps the size it would have without them.
    for (const char* style : {"width: 1e38%", "width: nan%", "width: 1e38vw", "height: 1e38%", "width: -1e38%"}) {
        // 1e38 fits a float, whose largest value is about 3.4e38, but 1e38% of 720 is 7.2e38 and
        // does not. The div then fills its parent in both directions, which is what a fraction of
        // 1 means.
        const ObjectConfig object = convert(style);
        const SizeData size = object.Size.GetSize(1280, 720);
        EXPECT_FLOAT_EQ(size.x.Length, 1) << style;
        EXPECT_FLOAT_EQ(size.y.Length, 1) << style;
    }
    // Refused with the page, as a position that cannot be read is.
    for (const char* style : {"left: nan%", "top: 1e38%", "position: absolute; right: 1e38%; width: 10%",
                              "position: absolute; bottom: nan%; height: 10%"}) {
        // A bad size has a fallback, but a bad position has none, so it fails the page. The right
        // and bottom cases carry a size as well, because the position is then derived from both.
        EXPECT_THROW(convert(style), FormatError) << style;
    }
    // Exponents as such are fine: 1e2% is 100%, or a position of 1. Only values that do not end in
    // a finite number are turned away.
    EXPECT_FLOAT_EQ(convert("left: 1e2%; width: 1e1%").Position.GetPosition().x, 1);
}

/// A browser view that does what the test says.
class ScriptedWebView : public IPlatformWebView {
public:
    // What the controller handed over in Setup. A test calls these to act as the platform: page
    // finished, link tapped, back pressed.
    Handlers handlers;
    std::vector<std::string> schemes;
    std::vector<std::string> loaded;
    std::vector<std::string> scripts;
    // The answer to the picture check, as the text a script result arrives in. "0" means that no
    // picture is broken.
    std::string brokenImages = "0";
    // Holds the callback of a picture check while answerAtOnce is false, so that a test can answer
    // as late as it likes.
    std::function<void(const std::string&)> pendingCheck;
    bool answerAtOnce = true;
    bool configured = false;
    bool interactionConfigured = false;
    /// A scheme registered before the view's look was set or after its interaction was.
    bool schemesOutOfTurn = false;
    bool shown = false;
    float fade = 0;
    // Points to a counter in the fixture, because the controller owns this view and may have freed
    // it by the time the test reads the count. Null means that nobody is counting.
    int* destroyed = nullptr;

    void ConfigureForPopups() override { configured = true; }
    void RegisterScheme(const std::string& scheme) override {
        schemes.push_back(scheme);
        // Remembers a wrong order instead of failing here, so the test can check it once after the
        // whole setup.
        if (!configured || interactionConfigured) schemesOutOfTurn = true;
    }
    void ConfigureInteraction() override { interactionConfigured = true; }
    void FollowRectangle(RectTransform&) override {}
    void SetFrame(const Rect&) override {}
    void ClearCache() override {}
    void Setup(Handlers given) override { handlers = std::move(given); }
    void LoadFile(const std::string& fileUrl) override { loaded.push_back(fileUrl); }
    void AddScript(const std::string& script) override { scripts.push_back(script); }
    // Ignores the script's text and treats each evaluation as the picture check. The answer may
    // come inside this call, so the controller has to cope with a callback that runs before
    // EvaluateScript returns.
    void EvaluateScript(const std::string&, std::function<void(const std::string&)> done) override {
        if (answerAtOnce) return done(brokenImages);
        pendingCheck = std::move(done);
    }
    void Show(float fadeSeconds) override {
        shown = true;
        fade = fadeSeconds;
    }
    void Hide() override { shown = false; }
    void StopLoading() override {}
    void Destroy() override {
        if (destroyed) ++*destroyed;
    }
};

// Sets up a controller whose views are all ScriptedWebView objects and turns its events into
// fields that tests can compare.
class WebViewPopups : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        host = &SceneObject::Create("PopupToolHost");
        // The controller calls this factory when it needs a view. Ownership goes to the
        // controller, and the fixture keeps only a plain pointer to the newest view.
        controller = std::make_unique<WebViewController>(host, logger, [this](SceneObject&) {
            auto made = std::make_unique<ScriptedWebView>();
            view = made.get();
            view->destroyed = &destroyed;
            ++made_;
            return made;
        });
        controller->OnPageLoaded().Subscribe(&owner, [this] { ++loaded; });
        controller->OnMessageReceived().Subscribe(&owner, [this](const WebViewMessage& m) { message = m; });
        controller->OnExternalCloseCalled().Subscribe(&owner, [this] { closed = true; });
        controller->OnPageFailedToLoad().Subscribe(&owner,
                                                   [this](const std::string& reason) { failures.push_back(reason); });
    }
    // Members are destroyed in reverse order, so without this reset the controller would outlive
    // the counters and lists declared after it, which its event handlers and the view's destroyed
    // pointer write to.
    void TearDown() override { controller.reset(); }

    Ref<SceneObject> host;
    std::shared_ptr<RecordingLogger> logger = std::make_shared<RecordingLogger>();
    std::unique_ptr<WebViewController> controller;
    // Not owned. It is null before the first load and must not be used after the controller has
    // let its view go, until another load replaces it.
    ScriptedWebView* view = nullptr;
    int made_ = 0;
    int destroyed = 0;
    int loaded = 0;
    std::optional<WebViewMessage> message;
    bool closed = false;
    std::vector<std::string> failures;
    Tracked owner;
};

// Follows one controller through its life: load, show, scripts, links, back action, a second view,
// a failed page and disposal. The steps build on each other, so the counters checked late include
// what happened early.
TEST_F(WebViewPopups, ThePageViewReportsItsPageLinksAndBackAction) {
    controller->Load("/data/_popupTool/welcome/index.html", nullptr);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->configured && view->interactionConfigured);
    EXPECT_FALSE(view->schemesOutOfTurn);
    // Three schemes are registered besides the game's own list, so adding one to GameSchemes does
    // not break this check.
    EXPECT_EQ(view->schemes.size(), 3 + std::size(Messaging::GameSchemes));
    EXPECT_EQ(view->loaded, std::vector<std::string>{"/data/_popupTool/welcome/index.html"});
    EXPECT_NE(std::ranges::find(view->schemes, "kvx17958337"), view->schemes.end());
    EXPECT_TRUE(controller->IsLoading());
    // The view answers the picture check with "0" inside this call. Loading is over at once, while
    // the loaded event waits for the timer.
    view->handlers.pageFinished(200, "/data/_popupTool/welcome/index.html");
    EXPECT_FALSE(controller->IsLoading());
    EXPECT_EQ(loaded, 0) << "ready only once the pictures have had their half second";
    Game().Seconds(0.6);
    EXPECT_EQ(loaded, 1);
    controller->Show();
    EXPECT_TRUE(view->shown && controller->IsVisible());
    EXPECT_FLOAT_EQ(view->fade, 0.4f);

    // The two calls number offers differently. InsertOfferAction(2) addresses the element
    // trigger-offer-2 directly, while EnableOffer(1, 3) counts from zero: index 1 out of 3 enables
    // trigger-offer-2 and disables 1 and 3.
    EXPECT_TRUE(controller->InsertOfferAction(2));
    EXPECT_TRUE(controller->EnableOffer(1, 3));
    EXPECT_EQ(view->scripts,
              (std::vector<std::string>{
                  "\n                document.getElementById('trigger-offer-2').addEventListener('click', "
                  "() => {\n                    let url = `popuptool://buyoffer?offerIndex=2`\n"
                  "                    location.href = url\n                })",
                  "document.getElementById('trigger-offer-1').disabled = true;",
                  "document.getElementById('trigger-offer-2').disabled = false;",
                  "document.getElementById('trigger-offer-3').disabled = true;"}));

    view->handlers.message("popuptool://buyoffer?offerIndex=1");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->Path, "buyoffer");
    EXPECT_EQ(message->Args["offerIndex"], "1");
    // Only a link without "://" cannot be read; one with an empty scheme still splits, and the controllers refuse it.
    view->handlers.message("://cta");
    EXPECT_FALSE(logger->Has("cannot be read"));
    EXPECT_EQ(message->Path, "cta");
    view->handlers.message("cta");
    EXPECT_TRUE(logger->Has("[PopupTool] a link that cannot be read: cta"));
    // An unreadable link still raises the event, with an empty message, so subscribers must be
    // ready for a message without scheme and path.
    EXPECT_TRUE(message->Scheme.empty() && message->Path.empty());

    // Returning true leaves the destruction to the platform. The controller forgets its view
    // without calling Destroy on it, and the count further down depends on that.
    EXPECT_TRUE(view->handlers.closeRequested());
    EXPECT_TRUE(closed);
    EXPECT_FALSE(controller->IsInitialized()) << "the platform destroys it; the next load sets up another";

    controller->Load("/x/index.html", nullptr);
    EXPECT_EQ(made_, 2);
    // A status of 404 fails the page at once: the reason is there without any game time passing,
    // unlike success, which waits for the pictures.
    view->handlers.pageFinished(404, "/x/index.html");
    EXPECT_EQ(failures, std::vector<std::string>{"unknown-webview-error"});
    EXPECT_TRUE(logger->Has("[PopupTool] Failed with status 404 to load /x/index.html"));

    controller->Dispose();
    // Two views were made, but Destroy was called only on the second one.
    EXPECT_EQ(destroyed, 1) << "the platform destroyed the first itself";
    EXPECT_FALSE(controller->IsVisible() || controller->IsInitialized() || controller->IsLoading());
    controller->Show();
    EXPECT_EQ(failures.back(), "unknown-webview-error") << "nothing to show";

    controller->Load("/y/index.html", nullptr);
    EXPECT_TRUE(controller->IsLoading());
    controller->Dispose();
    EXPECT_FALSE(controller->IsLoading()) << "a page whose view is gone never finishes loading";
}

// Each case gives the answer of the picture check, whether it comes at once, and the events
// expected after 0.6 seconds. Anything but "0" counts as broken, including "null", the text of a
// script that returned no number.
TEST_F(WebViewPopups, APageIsReadyHalfASecondAfterItsPictureCheckUnlessOneIsBroken) {
    const struct {
        std::string answer;
        bool atOnce;
        std::vector<std::string> failures;
        int loaded;
    } cases[] = {
        {"0", true, {}, 1},
        {"1", true, {"img-failed-to-load"}, 0},
        {"null", true, {"img-failed-to-load"}, 0},
        // An answer later than the half second fails a page already reported ready.
        {"2", false, {"img-failed-to-load"}, 1},
    };
    for (const auto& test : cases) {
        controller->Load("/p/index.html", nullptr);
        // This must stand between Load and pageFinished: Load makes the view that is being
        // scripted, and pageFinished starts the check that reads these values.
        view->brokenImages = test.answer;
        view->answerAtOnce = test.atOnce;
        loaded = 0;
        failures.clear();
        view->handlers.pageFinished(200, "/p/index.html");
        Game().Seconds(0.6);
        // The callback is taken out of the view before it runs, so the field is already empty if
        // the call leads back into the view. In the other cases nothing is pending and this line
        // does nothing.
        if (view->pendingCheck) std::exchange(view->pendingCheck, nullptr)(test.answer);
        EXPECT_EQ(failures, test.failures) << test.answer;
        EXPECT_EQ(loaded, test.loaded) << test.answer;
        // Drops the view so that the next round loads into a new one and carries over no pending
        // answer.
        controller->Dispose();
    }
}

// One controller has no host, and the other has a factory that returns no view. Both must end the
// load with a failure event, or a popup waiting for its page would wait forever.
TEST_F(WebViewPopups, WithoutAHostOrAViewTheLoadFails) {
    WebViewController hostless(nullptr, logger, [](SceneObject&) { return std::make_unique<ScriptedWebView>(); });
    WebViewController viewless(host, logger, [](SceneObject&) { return nullptr; });
    std::vector<std::string> heard;
    for (WebViewController* each : {&hostless, &viewless}) {
        each->OnPageFailedToLoad().Subscribe(&owner, [&](const std::string& reason) { heard.push_back(reason); });
        each->Load("/p/index.html", nullptr);
        EXPECT_FALSE(each->IsLoading());
    }
    // Subscribers hear the same reason in both cases. Only the logged events tell them apart: a
    // missing host is named under "error", a missing view under "exception".
    EXPECT_EQ(heard, (std::vector<std::string>{"unknown-webview-error", "unknown-webview-error"}));
    Game().Frames(2);
    const auto events = analytics::LoggedEvents("popuptool:show-popups-failed");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["parameters"]["error"].AsString(), "null-point-host-object");
    EXPECT_EQ(events[1]["parameters"]["exception"].AsString(), "null-point-webview");
}

/// The worker against the stand-in's popup service, one record at a time.
class PopupWorker : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        MakeStore();
    }

    // Kept apart from SetUp so that a test can build a second store over the same folder, as a
    // restarted game would. The folder is not emptied here.
    void MakeStore() {
        _root = Game().DataPath() / "worker";
        // The 5 is the game's number in the request path, so it has to match the "games/5" in the
        // routes that tests script.
        _api = std::make_shared<ApiClient>(Game().Server().Url(), "player", 5, std::make_shared<core::NullLogger>());
        _resources = std::make_unique<ResourceManager>(
            _logger, [] { return std::string("en"); }, _root, _api, nullptr, nullptr, false);
        // Both kinds of event go into one list as text, which keeps the order in which the worker
        // finished the ids.
        _resources->OnResourceDownloaded().Subscribe(
            &_owner, [this](const OnResourceDownloadedEventArgs& args) { _events.push_back("ready " + args.Id); });
        _resources->OnResourceErrorDownload().Subscribe(&_owner, [this](const OnResourceErrorDownloadEventArgs& args) {
            _events.push_back("error " + args.Id + ": " + args.ErrorMessage);
        });
    }

    // The store goes first, while the event list its handlers write to still exists. The switch is
    // static and would otherwise stay on for the tests that follow.
    void TearDown() override {
        _resources.reset();
        FeatureFlags::EnableWorkerLogs = false;
    }

    void Serve(const std::string& id, const JsonValue& record) {
        Game().Server().WithWorld([&](backend::World& world) {
            world.Content("backend/popups/popups.json");
            // The first call copies the sample popups in before adding the record, so that a
            // sample such as "welcome" can be requested beside a test's own popup. Later calls
            // find the table filled and leave earlier records alone.
            if (world.records["popups"].empty()) {
                for (auto [sample, value] : world.Content("backend/popups/popups.json").Members())
                    world.records["popups"].insert_or_assign(std::string(sample), value);
            }
            world.records["popups"].insert_or_assign(id, record);
        });
    }

    /// Runs until every id has ended in an event.
    void Request(const std::vector<std::string>& ids) {
        _resources->UpdatePopupsToDownload({"test", ids});
        // Counts all events recorded so far, so a second Request in one test needs the list
        // cleared first. A timeout leaves only this helper and the test goes on; tests read the
        // list with at(), which then throws instead of reading past the end.
        ASSERT_TRUE(Game().RunUntil([&] { return _events.size() >= ids.size(); }, 20)) << Events();
    }

    std::string Events() const {
        std::string all;
        for (const auto& event : _events) all += event + "\n";
        return all;
    }

    std::shared_ptr<RecordingLogger> _logger = std::make_shared<RecordingLogger>();
    fs::path _root;
    std::shared_ptr<ApiClient> _api;
    std::unique_ptr<ResourceManager> _resources;
    std::vector<std::string> _events;
    Tracked _owner;
};

// Queues seven ids at once, five of which must fail, each in its own way. The order matters: each
// event is checked by its position, and a worker that stopped at a bad record would never reach
// "good" or "ownfile".
TEST_F(PopupWorker, EveryBadRecordEndsInAnErrorAndTheQueueMovesOn) {
    const JsonValue good = JsonValue::Parse(R"({"category": "CATEGORY_ANNOUNCEMENTS", "configVersionZeroId": "1",
        "images": [{"key": "resources/panel.png", "templateKey": "panel"}], "html": "<body>{{panel}}</body>"})");
    Serve("good", good);
    Serve("noimage", JsonValue::Parse(R"({"category": "CATEGORY_ANNOUNCEMENTS", "images": [], "html": "<body/>"})"));
    Serve("unknown", JsonValue(good).Set("category", "CATEGORY_SURPRISE"));
    // The picture's key climbs out of the popup's folder, so nothing may be written where it
    // points.
    Serve("escape", JsonValue(good).Set("images", JsonValue::Parse(R"([{"key": "resources/../../save.json",
        "templateKey": "panel"}])")));
    // The picture would be stored under the name of the popup's own metadata file and overwrite
    // it.
    Serve("ownfile", JsonValue(good).Set("images", JsonValue::Parse(R"([{"key": "resources/ownfile.metadata",
        "templateKey": "panel"}])")));
    // Refuses a single request. The worker asks for one id at a time, so this hits "refused", the
    // first in the queue, and "missing" already gets the server's normal answer.
    Game().Server().Script("GET /api/v1/games/5/popups", backend::Reply::Refuse("KVX-404", {}, 404).Times(1));
    std::vector<std::string> written;
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line.find("[PopupTool]") != std::string_view::npos) written.emplace_back(line);
    });

    Request({"refused", "missing", "noimage", "unknown", "escape", "good", "ownfile"});
    EXPECT_THAT(written, testing::IsEmpty()) << "with its switch off, the worker writes none of its failures";
    EXPECT_EQ(_events.at(0), "error refused: response status code: 404. Should retry");
    EXPECT_EQ(_events.at(1), "error missing: Popups json data is empty");
    EXPECT_EQ(_events.at(2), "ready noimage") << "nothing to fetch is no failure";
    EXPECT_TRUE(_events.at(3).starts_with("error unknown")) << _events.at(3);
    EXPECT_EQ(_events.at(4), "error escape: Error while downloading resources of popup escape");
    EXPECT_EQ(_events.at(5), "ready good");
    // The done marker is what makes a stored popup count as complete, so a failed one must not
    // have it.
    EXPECT_FALSE(FileExists(_root / "escape" / "done.bin"));
    // The popup's folder lies two levels below the data path, at worker/escape, so
    // "../../save.json" seen from there is exactly this file.
    EXPECT_FALSE(FileExists(Game().DataPath() / "save.json"));
    // The marker is a single zero byte and not an empty file.
    EXPECT_EQ(ReadFile(_root / "good" / "done.bin"), std::string(1, '\0'));
    EXPECT_EQ(_events.at(6), "error ownfile: Error while downloading resources of popup ownfile");
}

/// Answers every request with an error at once, and keeps the language each was made in.
class LanguageRecorder final : public IApiClient {
public:
    void GetPopupsById(const std::vector<std::string>& ids, const std::string& language, Success,
                       Failure onError) override {
        // The worker sends one id per request, so the first id stands for the whole request. An
        // empty list must not reach this line.
        requests.push_back(ids.front() + " " + language);
        // The error is reported before this call returns, so a test needs no server and no waiting
        // for an answer.
        onError({404, "not here", {}});
    }
    void Resume() override {}

    std::vector<std::string> requests;
};

TEST_F(PopupWorker, ARequestGoesOutInTheLanguageOfTheLastRefresh) {
    std::string language = "en";
    int refreshes = 0;
    const auto api = std::make_shared<LanguageRecorder>();
    // The callback counts its calls and returns the language as it is at that moment, which lets
    // the test see when the store refreshes its copy. No logger is given.
    _resources = std::make_unique<ResourceManager>(
        nullptr, [&] { return ++refreshes, language; }, _root, api, nullptr, nullptr, false);
    _resources->OnResourceErrorDownload().Subscribe(
        &_owner, [this](const OnResourceErrorDownloadEventArgs& args) { _events.push_back("error " + args.Id); });

    // Right after a refresh, the language changes and an id is queued: the turn that takes it still knows only the
    // refreshed one; the refresh it posts brings the change for the next request.
    const int before = refreshes;
    // Waits for a fresh refresh, so that the change of language on the next line falls between two
    // of them. Without it, the refresh could come after the change and "a" would go out in French.
    ASSERT_TRUE(Game().RunUntil([&] { return refreshes > before; }, 1));
    language = "fr";
    _resources->UpdatePopupsToDownload({"test", {"a"}});
    ASSERT_TRUE(Game().RunUntil([&] { return _events.size() == 1; }, 2));
    _resources->UpdatePopupsToDownload({"test", {"b"}});
    ASSERT_TRUE(Game().RunUntil([&] { return _events.size() == 2; }, 2));
    // "a" was queued after the change and still goes out as "en", because the worker uses its copy
    // and does not ask for the language itself. "b" comes after the next refresh and gets "fr".
    EXPECT_EQ(api->requests, (std::vector<std::string>{"a en", "b fr"}));
}

TEST_F(PopupWorker, ItsFirstTurnComesAtTheNextFrame) {
    const auto api = std::make_shared<LanguageRecorder>();
    _resources = std::make_unique<ResourceManager>(
        nullptr, [] { return std::string("en"); }, _root, api, nullptr, nullptr, false);
    _resources->UpdatePopupsToDownload({"test", {"a"}});
    // Queueing an id sends nothing by itself, not even with an api that answers at once; the
    // request waits for the worker's turn.
    EXPECT_TRUE(api->requests.empty());
    Game().Frames(1);
    EXPECT_EQ(api->requests, std::vector<std::string>{"a en"});
}

/// Keeps the threads that the worker's lines come from.
class ThreadLogger final : public core::ILogger {
public:
    std::shared_ptr<ILogger> WithFields(const JsonValue&) const override { return nullptr; }
    void Write(Level, std::string_view message, const Values&, const std::exception*) const override {
        // The worker calls this from its own thread while the test may be reading the set, so both
        // sides take the lock.
        const std::scoped_lock lock(_lock);
        // Every turn of the loop starts with this line, also the turns that take an id (which log nothing else).
        if (message.find("WorkerThread - Process started") != std::string_view::npos)
            _queueThreads.insert(std::this_thread::get_id());
    }
    // Returns a copy made under the lock, so the caller can look through it while the worker goes
    // on logging.
    std::set<std::thread::id> QueueThreads() const {
        const std::scoped_lock lock(_lock);
        return _queueThreads;
    }

private:
    // Mutable because the logger interface makes Write const, and Write has to lock and record all
    // the same.
    mutable std::mutex _lock;
    mutable std::set<std::thread::id> _queueThreads;
};

TEST_F(PopupWorker, TakesItsQueueOnItsOwnThreadAndStopsWhenDisposed) {
    // The test learns the worker's thread from its log lines, so the switch must be on before the
    // store starts to run.
    FeatureFlags::EnableWorkerLogs = true;
    const auto logger = std::make_shared<ThreadLogger>();
    const auto api = std::make_shared<LanguageRecorder>();
    _resources = std::make_unique<ResourceManager>(
        logger, [] { return std::string("en"); }, _root, api, nullptr, nullptr, false);
    _resources->UpdatePopupsToDownload({"test", {"a", "b"}});
    ASSERT_TRUE(Game().RunUntil([&] { return api->requests.size() == 2; }, 2));
    const std::set<std::thread::id> threads = logger->QueueThreads();
    // Two ids were taken, yet there is one thread: the worker keeps its thread from turn to turn.
    // The next check makes sure that it is not the thread the test runs on.
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());

    _resources->Dispose();
    // Queueing after disposal is allowed and has no effect. The ten frames that follow leave room
    // for a turn that should no longer come.
    _resources->UpdatePopupsToDownload({"test", {"c"}});
    Game().Frames(10);
    EXPECT_EQ(api->requests, (std::vector<std::string>{"a en", "b en"})) << "no turn takes an id once disposed";
}

TEST_F(PopupWorker, AnInterruptedDownloadIsFetchedAgainAndAStoredOneIsNot) {
    Serve("welcome2", JsonValue::Parse(R"({"category": "CATEGORY_ANNOUNCEMENTS", "configVersionZeroId": "1",
        "images": [{"key": "resources/panel.png", "templateKey": ""}], "html": "<body>{{background-image}}</body>"})"));
    // Leaves the folder as an interrupted download would: the metadata is there but the done
    // marker is not. Such a popup must be fetched again, whatever its metadata says.
    WriteFileAtomically(_root / "welcome2" / "welcome2.metadata", "{}");
    Request({"welcome2"});
    EXPECT_EQ(_events.at(0), "ready welcome2");
    // The placeholder in the page becomes the picture's file name without the "resources/" of its
    // key, and the stored page ends with a line break.
    EXPECT_EQ(ReadFile(_root / "welcome2" / "index.html"), "<body>panel.png</body>\n");
    // Kept for the second run: the number of picture requests must stay the same if the stored
    // popup is really reused.
    const std::size_t images = Game().Server().Requests("GET /popups/images/").size();
    EXPECT_EQ(images, 1u);

    // A second run of the store finds it complete, with the background's placeholder as the download named it.
    _resources.reset();
    _events.clear();
    MakeStore();
    Request({"welcome2"});
    EXPECT_EQ(_events.at(0), "ready welcome2");
    EXPECT_EQ(Game().Server().Requests("GET /popups/images/").size(), images);
    const auto stored = _resources->GetPopupDataById("welcome2");
    ASSERT_TRUE(stored);
    // Removes the finished page, so the check below can pass only if TransformPopup writes it
    // again from what the store kept.
    fs::remove(_root / "welcome2" / "index.html");
    ASSERT_TRUE(_resources->TransformPopup(*stored, {}, 0)) << "the reused popup has its placeholder table";
    EXPECT_EQ(ReadFile(_root / "welcome2" / "index.html"), "<body>panel.png</body>\n");
    EXPECT_GT(_resources->CalculateCacheSize(), 0);
}

// The two cases go silent at different stages: first the request for the record, then the request
// for its picture. Each must end in the error of its stage, and "welcome" behind it must still be
// served.
TEST_F(PopupWorker, AServiceOrAPictureThatNeverAnswersEndsInAnErrorAndTheQueueMovesOn) {
    const struct {
        const char* route;
        std::string error;
    } cases[] = {
        {"GET /api/v1/games/5/popups", "error silent: the response is null"},
        {"GET /popups/images/panel.png", "error silent: Error while downloading resources of popup silent"},
    };
    Serve("silent", JsonValue::Parse(R"({"category": "CATEGORY_ANNOUNCEMENTS", "configVersionZeroId": "1",
        "images": [{"key": "resources/panel.png", "templateKey": "panel"}], "html": "<body>{{panel}}</body>"})"));
    for (const auto& test : cases) {
        // The store is gone before its folder is deleted. The folder has to go as well, or the
        // second round would find "welcome" stored by the first.
        _resources.reset();
        _events.clear();
        fs::remove_all(_root);
        MakeStore();
        Game().Server().Script(test.route, backend::Reply::Drop().Times(1));
        _resources->UpdatePopupsToDownload({"test", {"silent", "welcome"}});
        // Stops one second short of the timeout, when there must be no event yet. This shows that
        // the error comes from the timeout, and that the worker holds "welcome" back until
        // "silent" has ended.
        Game().Seconds(ApiClient::RequestTimeoutSeconds - 1);
        EXPECT_TRUE(_events.empty()) << test.route << ": " << Events();
        ASSERT_TRUE(Game().RunUntil([&] { return _events.size() >= 2; }, 20)) << test.route << ": " << Events();
        EXPECT_EQ(_events.at(0), test.error);
        EXPECT_EQ(_events.at(1), "ready welcome") << test.route;
    }
}

TEST_F(PopupWorker, AfterDisposeAnAnswerThatFailsRaisesNothingAndNoFurtherIdIsTaken) {
    // The service knows no such popup, and says so a second later.
    Game().Server().Script("GET /api/v1/games/5/popups", backend::Reply::Delay(1).Times(1));
    _resources->UpdatePopupsToDownload({"test", {"missing", "welcome"}});
    // Disposal must hit a request under way, so the test first waits until the server has received
    // it. The answer is then still up to a second off.
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("GET /api/v1/games/5/popups").empty(); }, 5));
    _resources->Dispose();
    // Longer than the delayed answer takes, so the failure has arrived by the checks below and was
    // dropped, not merely late.
    Game().Seconds(2);
    EXPECT_TRUE(_events.empty()) << Events();
    EXPECT_EQ(Game().Server().Requests("GET /api/v1/games/5/popups").size(), 1u) << "the second id is not asked for";
}

TEST_F(PopupWorker, WithItsSwitchOnItTellsWhyItReusesOrFetchesAPopup) {
    Serve("told", JsonValue::Parse(R"({"category": "CATEGORY_ANNOUNCEMENTS", "configVersionZeroId": "1",
        "images": [{"key": "panel.png", "templateKey": "panel"}], "html": "<body>{{panel}}</body>"})"));
    // The first run fills the folder with the switch off. It leaves the log empty and gives the
    // next run something to reuse.
    Request({"told"});
    EXPECT_TRUE(_logger->Lines().empty()) << "the build's switch is off";

    FeatureFlags::EnableWorkerLogs = true;
    // The old store goes before the new one opens the same folder. The logger belongs to the
    // fixture and stays, so its lines add up over the runs.
    _resources.reset();
    _events.clear();
    MakeStore();
    Request({"told"});
    ASSERT_EQ(_events.at(0), "ready told");
    for (const char* line : {
             "[PopupTool] DownloadPopupsWorker:EnqueuePopupsToDownload - Enqueuing the popup: told.",
             "[PopupTool] DownloadPopupsWorker:FetchPopupFromApi - Request popup to download - popupId: told",
             "[PopupTool] DownloadPopupsWorker:IsDownloadNeeded - Popup: told result: False",
             "[PopupTool] DownloadPopupsWorker:ProcessQueue - Popup loaded from cache: told",
             "[PopupTool] DownloadPopupsWorker:GetTransformation - Generating transformation popup: told",
         }) {
        // These lines follow the path of a reuse: the record is still requested, the stored copy
        // is found good enough, and no download is needed.
        EXPECT_TRUE(_logger->Has(line)) << line;
    }

    // Another version is fetched anew, and the folder written again to its done marker.
    Serve("told", JsonValue::Parse(R"({"category": "CATEGORY_ANNOUNCEMENTS", "configVersionZeroId": "2",
        "images": [{"key": "panel.png", "templateKey": "panel"}], "html": "<body>{{panel}}</body>"})"));
    // The record now differs only in configVersionZeroId, "2" instead of "1", so that value alone
    // must be enough to make the stored copy outdated.
    _resources.reset();
    _events.clear();
    MakeStore();
    Request({"told"});
    for (const char* line : {
             "[PopupTool] DownloadPopupsWorker:IsDownloadNeeded - Popup: told result: True",
             "[PopupTool] DownloadPopupsWorker:CleanCache - Deleting directory: ",
             "[PopupTool] DownloadPopupsWorker:SavePopupOnCache - Popup metadata file:",
             "[PopupTool] DownloadPopupsWorker:StartProcessPopupResources - Images downloaded from popup id: told",
             "[PopupTool] DownloadPopupsWorker:FinishPopupDownloadProcess - Saving done file: told",
         }) {
        // The log still holds the lines of the reuse run, so the lines looked for here are those
        // of a fetch: result True, the old folder deleted, then metadata, pictures and the done
        // marker.
        EXPECT_TRUE(_logger->Has(line)) << line;
    }
}

}  // namespace
}  // namespace karvex::liveops
