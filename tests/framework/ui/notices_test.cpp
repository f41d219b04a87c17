/*
 * Checks the pieces that tell the player something, from toasts, stacked notices, countdowns and
 * the loading popup to formatted times and numbers, and the helpers that move tabs and scroll
 * lists. A test usually builds its widgets from a JSON fragment, fetches them by object name and
 * acts on them. Simulated time moves only when the test steps or settles, so a check made straight
 * after a call sees what that call did by itself, while one made after a step also sees routines
 * and animations. The chosen language is shared by the formatters, so tests that switch it step
 * once before reading any text.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/device/screen.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/scroll_helpers.h"
#include "framework/ui/controls/tabs.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/toasts/toast_view.h"
#include "framework/ui/toasts/toaster.h"
#include "framework/ui/views/time_displays.h"
#include "framework/ui/views/widget_download_status.h"
#include "support/framework/ui_fixture.h"

namespace karvex::ui {

namespace {

using localization::Localization;
using Views = UiTest;

// Twelve toasts against a limit of ten: the newest is kept, and toast 2, among the two oldest, has
// given way.
TEST_F(Views, TenToastsShowAtMostAndAllFade) {
    ToastService service;
    const ToastViewController controller(Windows().GetOrCreateToastsRoot(), service);
    for (int number = 1; number <= 12; ++number) service.Toast("Toast " + std::to_string(number) + ".");
    Settle();
    EXPECT_EQ(FindObjectsOfType<ToastView>().size(), 10);
    EXPECT_TRUE(ShowsText("Toast 12."));
    EXPECT_FALSE(ShowsText("Toast 2."));
    // Texts this short last 2 + 1.05 = 3.05 seconds in full, and settling has already used up part
    // of that.
    StepSeconds(2.6F);
    EXPECT_TRUE(FindObjectsOfType<ToastView>().empty());
}

TEST_F(Views, ToastsRaisedAfterTheControllerIsDisposedReachNoView) {
    ToastService service;
    ToastViewController controller(Windows().GetOrCreateToastsRoot(), service);
    service.Toast("Before.");
    Settle();
    EXPECT_TRUE(ShowsText("Before."));
    // Disposing must cut off both kinds of toast, the plain and the placed, so one of each is
    // raised afterwards.
    controller.Dispose();
    service.Toast("After.");
    service.PositionedToast("Placed after.", {300, 200});
    Settle();
    EXPECT_FALSE(ShowsText("After."));
    EXPECT_FALSE(ShowsText("Placed after."));
    // The argument true counts inactive views as well, so a view made for either late toast would
    // show up here even if it were hidden.
    EXPECT_EQ(FindObjectsOfType<ToastView>(true).size(), 1) << "the view already made stays";
}

TEST_F(Views, ToastStaysByItsLengthAndAPlainOneAfterAPlacedOneIsBackInItsOwnPlace) {
    // The values fit 0.05 seconds for each unit of length, held between 2 and 7 seconds: 40 gives
    // 2, 100 gives 5, and 1000 would give 50 but stops at 7. The full time adds a fixed 1.05
    // seconds.
    for (const auto [length, seconds] : {std::pair{0, 2.0F}, {40, 2.0F}, {100, 5.0F}, {1000, 7.0F}}) {
        EXPECT_FLOAT_EQ(ToastView::CalculateTimeInScreen(length), seconds) << length;
        EXPECT_FLOAT_EQ(ToastView::CalculateFullTimeToast(length), seconds + 1.05F) << length;
    }
    ToastService service;
    const ToastViewController controller(Windows().GetOrCreateToastsRoot(), service);
    const auto centre = [] {
        // Takes the first active toast view, so it may be called only while a toast is showing;
        // front() on an empty list is undefined.
        return FindObjectsOfType<ToastView>().front()->GetComponent<RectTransform>()->ScreenRect().Center();
    };
    service.Toast("First.");
    Settle();
    // The plain toast's own place, noted before any toast has been placed elsewhere, to compare
    // with once the view has been moved.
    const Vector2 own = centre();
    StepSeconds(3);
    EXPECT_TRUE(FindObjectsOfType<ToastView>().empty());

    service.PositionedToast("Here.", {300, 200});
    Settle();
    EXPECT_NEAR(centre().x, 300, 0.5F);
    EXPECT_NEAR(centre().y, 200, 0.5F);
    StepSeconds(3);
    // The view that has just been placed at 300, 200 is used again here, so its position must be
    // put back and not merely left alone.
    service.Toast("Plain.");
    Settle();
    EXPECT_NEAR(centre().x, own.x, 0.5F);
    EXPECT_NEAR(centre().y, own.y, 0.5F);
    EXPECT_TRUE(ShowsText("Plain."));
    EXPECT_EQ(FindObjectsOfType<ToastView>(true).size(), 1) << "a view whose toast has gone is used again";
}

TEST_F(Views, NoticesStackAndWaitForTheirScreens) {
    // AutoHide is off in the entry below, so a notice leaves only when the test dismisses it and
    // the counts further down do not depend on time.
    AddResource("Notice", R"({ "Rect": { "size": [300, 100] }, "BaseToasterEntry": {} })");
    ShowWidgets(R"("Toaster": { "Rect": {}, "UiControl": {}, "ToasterView": { "Config": { "ScreenBorderoffset": [0, 20],
        "Spacing": 10, "ToasterEntries": [{ "Template": "Notice", "EntryData": { "AutoHide": false } }] } } })");
    auto& toaster = Part<ToasterView>("Toaster");
    // The notice is made while the argument is evaluated, and settling then lets it come to rest
    // before its position is read.
    const auto restingY = [&](const Ref<BaseToasterEntry>& notice) {
        Settle();
        return notice->GetComponent<RectTransform>()->AnchoredPosition().y;
    };
    const auto first = toaster.Show<BaseToasterEntry>();
    // The first notice rests 20 below the border. The second comes after its height and the
    // spacing: 20 + 100 + 10 = 130, downwards and so negative.
    EXPECT_FLOAT_EQ(restingY(toaster.Show<BaseToasterEntry>()), -130);
    first->Dismiss();
    Settle();
    // The new notice takes the place at -20 that the dismissed one left, while the second notice
    // is still up. Two are therefore showing when the scheduling starts.
    EXPECT_FLOAT_EQ(restingY(toaster.Show<BaseToasterEntry>()), -20);

    toaster.ScheduledShow<BaseToasterEntry>({ToasterBehaviour::ScreenWhitelist, {MenusScreen{5}}, {}});
    toaster.ScheduledShow<BaseToasterEntry>({});
    // Each screen change releases at most one notice here, the oldest first. On screen 0 the
    // whitelisted one does not fit and the one without a rule waits behind it, so 2 remain; screen
    // 5 lets the first out, and the next change lets out the second.
    for (const auto [screen, shown] : {std::pair{0, 2U}, {5, 3U}, {0, 4U}}) {
        Part<UiControl>("Toaster").ScreenChanged(MenusScreen{screen});
        EXPECT_EQ(FindObjectsOfType<BaseToasterEntry>().size(), shown);
    }

    // A rule of a behaviour the game does not know, as remote data may carry, lets the younger notice be tried, whose
    // black list then holds it back from screen 5 only; the unknown one stays scheduled.
    toaster.ScheduledShow<BaseToasterEntry>({static_cast<ToasterBehaviour>(7), {}, {}});
    toaster.ScheduledShow<BaseToasterEntry>({ToasterBehaviour::ScreenBlacklist, {}, {MenusScreen{5}}});
    for (const auto [screen, shown] : {std::pair{5, 4U}, {0, 5U}, {0, 5U}}) {
        Part<UiControl>("Toaster").ScreenChanged(MenusScreen{screen});
        EXPECT_EQ(FindObjectsOfType<BaseToasterEntry>().size(), shown) << screen;
    }
    // The predicate accepts whatever is scheduled, so the result of 1 shows that only the notice
    // with the unknown behaviour was still waiting.
    EXPECT_EQ(toaster.ScheduledRemove([](const IToasterService::ScreenScheduledToaster&) { return true; }), 1);
}

// A type of its own lets Show pick the second template, whose entry has a different start point.
class SideNotice : public BaseToasterEntry {};
KARVEX_COMPONENT(SideNotice);

// Each start point stacks on its own: the end of the toasts at one point frees no slot at another, and a stack takes
// slot 0 again only once all of its own toasts have gone.
TEST_F(Views, EachStartPointStacksItsOwnToasts) {
    AddResource("Notice", R"({ "Rect": { "size": [300, 100] }, "BaseToasterEntry": {} })");
    AddResource("Side", R"({ "Rect": { "size": [300, 100] }, "SideNotice": {} })");
    ShowWidgets(R"("Toaster": { "Rect": {}, "ToasterView": { "Config": { "ScreenBorderoffset": [0, 20], "Spacing": 10,
        "ToasterEntries": [{ "Template": "Notice", "EntryData": { "AutoHide": false } },
            { "Template": "Side", "EntryData": { "StartPoint": "MiddleLeft", "AutoHide": false } }] } } })");
    auto& toaster = Part<ToasterView>("Toaster");
    const auto restingX = [&](const Ref<SideNotice>& notice) {
        Settle();
        return notice->GetComponent<RectTransform>()->AnchoredPosition().x;
    };
    // At the middle left the stack grows sideways, in steps of a notice's width and the spacing:
    // 300 + 10 = 310. These two take 0 and 310.
    std::vector<Ref<SideNotice>> sides{toaster.Show<SideNotice>(), toaster.Show<SideNotice>()};
    const auto top = toaster.Show<BaseToasterEntry>();
    top->Dismiss();
    Settle();
    // The reference turns false once the notice is destroyed, so the top toast has really ended
    // before the next side notice is asked for.
    ASSERT_FALSE(top);
    sides.push_back(toaster.Show<SideNotice>());
    // The third slot, 2 × 310 = 620. Had the end of the top toast been counted against this stack,
    // the notice would have landed on one already there.
    EXPECT_FLOAT_EQ(restingX(sides.back()), 620);
    for (const Ref<SideNotice>& side : sides) side->Dismiss();
    Settle();
    EXPECT_FLOAT_EQ(restingX(toaster.Show<SideNotice>()), 0);
}

TEST_F(Views, CountdownFollowsTheTrustedClockWithOneRoutine) {
    ShowWidgets(R"("Timer": { "active": false, "Label": {}, "CountdownTimerView": {} })");
    int ticks = 0;
    const auto view = FindObjectOfType<CountdownTimerView>(true);
    CountdownTimerViewController controller(view, core::TrustedClock::UtcNow() + TimeSpan(1, 0, 0), [&](TimeSpan left) {
        ++ticks;
        return WidgetUtils::FormatTimeSpanByBiggestUnit(left);
    });
    controller.Present();
    // Moves the clock by 1810 seconds without running frames. The countdown must read the clock
    // afresh instead of adding up frame time.
    Clock().Advance(1810);
    // Drops the calls made so far, so that only the refreshes of the next 2.5 seconds count: two
    // at one a second, where a second routine would double them.
    ticks = 0;
    StepSeconds(2.5F);
    EXPECT_EQ(ticks, 2);
    // 3600 - 1810 leaves 1790 seconds, and 2.5 more have passed, so a little under 29m 48s
    // remains; the biggest unit is rounded up to 30m.
    EXPECT_TRUE(ShowsText("30m"));
}

TEST_F(Views, CountdownPastItsFinishShowsTheUpperCasedZeroFormAndKeepsRefreshing) {
    ShowWidgets(R"("Timer": { "active": false, "Label": {}, "CountdownTimerView": {} })");
    const auto view = FindObjectOfType<CountdownTimerView>(true);
    // Without a formatter of its own the controller uses the default one and puts its text in
    // upper case. The finish lies five seconds back, yet zero is shown and not a negative time.
    CountdownTimerViewController controller(view, core::TrustedClock::UtcNow() - TimeSpan(0, 0, 5));
    controller.Present();
    Step();
    EXPECT_TRUE(ShowsText("0S"));
    // Needs no new Present: the routine goes on after reaching zero and picks up the moved finish
    // time.
    controller.SetFinishTime(core::TrustedClock::UtcNow() + TimeSpan(0, 2, 0));
    StepSeconds(1.1F);
    // The latest refresh ran less than a second after the change, with more than 119 seconds left.
    // A started second counts as whole, so it reads as 120 seconds, and the space after the
    // minutes stays.
    EXPECT_TRUE(ShowsText("2M "));
    controller.Dismiss();
    Settle();
    controller.SetFinishTime(core::TrustedClock::UtcNow() + TimeSpan(0, 0, 9));
    // The object is switched on directly, not through Present, so the view has to start refreshing
    // again by itself, with the finish time that was set while it was hidden.
    view->GetSceneObject().SetActive(true);
    Step();
    EXPECT_TRUE(ShowsText("9S"));
}

TEST_F(Views, TimeControlsStepOnceASecondAndARestartBeginsFromTheNewDurations) {
    ShowWidgets(R"("Fill": { "Image": {} }, "Left": { "Label": {} })");
    auto& image = Part<Image>("Fill");
    auto& label = Part<Label>("Left");
    ViewTimeFillControl fill;
    // The total comes first, then what is left: 3 of 10 seconds fill 0.3 of the image.
    fill.SetupAndStart({&image, &image, TimeSpan::FromSeconds(10), TimeSpan::FromSeconds(3)});
    ViewTimeTextControl text;
    // The text rounds up, so 2.5 seconds read as 3s at first, then 1.5 as 2s and 0.5 as 1s.
    text.SetupAndStart({&label, &label, TimeSpan::FromSeconds(2.5)});
    // Read half-way through each second.
    std::vector<float> fills;
    std::vector<std::string> texts;
    // The half second puts each reading between two steps, where a frame more or less cannot
    // change it.
    StepSeconds(0.5F);
    for (int second = 0; second < 4; ++second) {
        fills.push_back(image.FillAmount());
        texts.push_back(label.Text());
        StepSeconds(1);
    }
    const std::vector<float> expected{0.3F, 0.2F, 0.1F, 0};
    for (std::size_t at = 0; at < fills.size(); ++at) EXPECT_NEAR(fills[at], expected[at], 1e-6) << at;
    EXPECT_EQ(texts, (std::vector<std::string>{"3s", "2s", "1s", "0s"}));

    fill.SetupAndStart({&image, &image, TimeSpan::FromSeconds(10), TimeSpan::FromSeconds(5)});
    StepSeconds(1.5F);
    // Comes in the middle of a second of the earlier run. The new values must show from the next
    // frame, 2 / 4 = 0.5, and the following step a second later gives 1 / 4.
    fill.UpdateDurationAndReset({TimeSpan::FromSeconds(4), TimeSpan::FromSeconds(2)});
    Step();
    EXPECT_NEAR(image.FillAmount(), 0.5F, 1e-6);
    StepSeconds(1);
    EXPECT_NEAR(image.FillAmount(), 0.25F, 1e-6);
    StepSeconds(1);
    EXPECT_EQ(image.FillAmount(), 0);
}

TEST_F(Views, ProgressBarFillAnimatesOnlyTheLastStepAndJumpsBack) {
    ShowWidgets(R"("Bar": { "ProgressBar": {}, "ProgressBarFill": { "slider": ".", "numberOfLevels": 6 } })");
    auto& bar = Part<ProgressBarFill>("Bar");
    auto& slider = Part<ProgressBar>("Bar");
    bar.Step();
    StepSeconds(0.5F);
    // Half-way through the animation the value must lie clearly between the start, 0, and the
    // first of six levels, about 0.167; the margins of 0.02 rule out a jump to either end.
    EXPECT_GT(slider.Value(), 0.02F);
    EXPECT_LT(slider.Value(), 1 / 6.0F - 0.02F);
    StepSeconds(0.6F);
    EXPECT_NEAR(slider.Value(), 1 / 6.0F, 1e-5);

    bar.Reset();
    EXPECT_EQ(slider.Value(), 0);
    // Three steps in one frame: the first two are taken at once, to 2 / 6, and only the third is
    // animated, so a frame later the bar stands just past 1 / 3.
    bar.Step();
    bar.Step();
    bar.Step();
    Step();
    EXPECT_NEAR(slider.Value(), 1 / 3.0F, 0.01);
    StepSeconds(1.1F);
    EXPECT_NEAR(slider.Value(), 0.5F, 1e-5);
    // Moving back from level 3 to level 1 takes effect at once, as the missing step before the
    // check shows.
    bar.MoveToStep(1);
    EXPECT_NEAR(slider.Value(), 1 / 6.0F, 1e-5);
}

TEST_F(Views, FormatsTimesOrdinalsAndBytes) {
    // 59.5 seconds round up to 60, a full minute. The seconds, now zero, are left out, but the
    // space after the minutes remains.
    EXPECT_EQ(WidgetUtils::FormatTimeSpan(TimeSpan::FromSeconds(59.5)), "1m ");
    EXPECT_EQ(WidgetUtils::FormatTimeSpan(TimeSpan(1, 0, 2, 3)), "1d 2m 3s");
    EXPECT_EQ(WidgetUtils::FormatTimeSpanShorter(TimeSpan(1, 0, 30)), "1h");
    // The flag asks for minutes instead of hours: 65 minutes and 20 seconds round up to 66.
    EXPECT_EQ(WidgetUtils::FormatTimeSpanByBiggestUnit(TimeSpan(1, 5, 20), true), "66m");
    EXPECT_EQ(WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(TimeSpan(3, 5, 0)), "3h05m");
    EXPECT_EQ(ToOrdinal(22) + ToOrdinal(111), "22nd111th");
    // The total picks the unit for both numbers, changing over at half of the next one: 600 KB is
    // already 0.59 MB. The share loaded gets two decimals, the total only one.
    EXPECT_EQ(ByteDownloadFormatter::FormatBytes(300 * 1024, 600 * 1024), "0.29 / 0.6 MB");

    // The boundaries: a started second, the rounding up by the next unit, and the units of the byte counts.
    const std::vector<std::pair<std::string, std::string>> cases{
        {WidgetUtils::FormatTimeSpan(TimeSpan::Zero()), "0s"},
        {WidgetUtils::FormatTimeSpan(TimeSpan(1, 0, 0, 0)), "1d "},
        {WidgetUtils::FormatTimeSpan(TimeSpan::FromSeconds(90)), "1m 30s"},
        {WidgetUtils::FormatTimeSpan(TimeSpan(1, 2, 0, 0), ":", false, true, true, false), "02h:00m"},
        {WidgetUtils::FormatTimeSpanByBiggestUnit(TimeSpan(2, 0, 30, 0)), "2d"},
        {WidgetUtils::FormatTimeSpanByBiggestUnit(TimeSpan(2, 1, 0, 0)), "3d"},
        {WidgetUtils::FormatTimeSpanByBiggestUnit(TimeSpan::FromMilliseconds(45200)), "46s"},
        {WidgetUtils::FormatTimeSpanByBiggestUnit(TimeSpan::FromSeconds(30), true), "30s"},
        {WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(TimeSpan(1, 0, 40, 0)), "1d"},
        {WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(TimeSpan(0, 5, 7)), "5m07s"},
        {WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(TimeSpan(0, 0, 7)), "07s"},
        {ByteDownloadFormatter::FormatBytes(100, 511), "100 / 511 B"},
        {ByteDownloadFormatter::FormatBytes(100, 512), "0.10 / 0.5 KB"},
        {ByteDownloadFormatter::FormatBytes(-1, 10), ""},
    };
    // Rounding by the biggest unit looks only at the next unit down: 2 days and 30 minutes have no
    // whole hour and stay 2d, while 2 days and 1 hour become 3d. The two-unit form cuts instead,
    // so 1 day and 40 minutes read 1d. For bytes, a total of 511 still counts in B while 512 turns
    // to KB, and a negative amount gives an empty text.
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
    std::string ordinals;
    // The last digit decides the ending, except for 11, 12 and 13, also at the end of a larger
    // number: 101 takes st, 111 takes th.
    for (const int value : {1, 2, 3, 4, 11, 12, 13, 21, 22, 101, 111}) ordinals += ToOrdinal(value) + " ";
    EXPECT_EQ(ordinals, "1st 2nd 3rd 4th 11th 12th 13th 21st 22nd 101st 111th ");
}

TEST_F(Views, ArabicTimesPutEachUnitLeftOfItsCountAndTheLargestPartRightmost) {
    // Arabic comes shaped in display order and is read from the right, so "1d 2m 3s" must show as "s3 m2 d1".
    AddResource("Localization/ar", R"({"DaysAbbreviation": "ي", "HoursAbbreviation": "س", "MinutesAbbreviation": "د",
        "SecondsAbbreviation": "ث"})");
    Localization::SetLanguage(Localization::Arabic);
    Step();
    // The expected units are read back through the localization and not taken from the resource,
    // because the shaped letters differ from those written there.
    const std::string d = Localization::Get("DaysAbbreviation"), h = Localization::Get("HoursAbbreviation"),
                      m = Localization::Get("MinutesAbbreviation"), s = Localization::Get("SecondsAbbreviation");
    // Stops here if the units are still English, since the checks below would then say nothing
    // about Arabic.
    ASSERT_NE(d, "d");
    EXPECT_EQ(WidgetUtils::FormatTimeSpan(TimeSpan(1, 0, 2, 3)), s + "3 " + m + "2 " + d + "1");
    // A single unit carries no space here, unlike the English "1d ".
    EXPECT_EQ(WidgetUtils::FormatTimeSpan(TimeSpan(1, 0, 0, 0)), d + "1");
    // With a separator and padding the parts are mirrored as well: seconds, minutes, hours from
    // left to right, each unit still left of its count.
    EXPECT_EQ(WidgetUtils::FormatTimeSpan(TimeSpan(0, 1, 2, 3), ":", false, true, true, true),
              s + "03:" + m + "02:" + h + "01");
    EXPECT_EQ(WidgetUtils::FormatTimeSpanShorter(TimeSpan(23, 59, 59)), m + "59 " + h + "23");
    EXPECT_EQ(WidgetUtils::FormatTimeSpanShorter(TimeSpan(0, 5, 0)), m + "5");
    EXPECT_EQ(WidgetUtils::FormatTimeSpanByBiggestUnit(TimeSpan(1, 5, 20), true), m + "66");
    EXPECT_EQ(WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(TimeSpan(3, 5, 0)), m + "05" + h + "3");
    // Switching back shows that the order is decided at each call from the current language and
    // not kept from the first use.
    Localization::SetLanguage(Localization::English);
    Step();
    EXPECT_EQ(WidgetUtils::FormatTimeSpan(TimeSpan(1, 0, 2, 3)), "1d 2m 3s");
}

TEST_F(Views, NumbersOrdinalsAndMarksAreWrittenTheLanguagesWay) {
    // French groups digits with a no-break space and spaces its colons, exclamation marks and percent signs; only the
    // first takes "er". A download's progress is written alike in every language. Arabic texts come in the order they
    // are drawn, left to right, so a mark read after a word stands before it.
    struct Case {
        std::string_view language;
        const char* tokens;
        const char* big;
        const char* ordinals;
        const char* colon;
        const char* free;
        const char* percents;
    };
    const Case cases[] = {
        {localization::Localization::English, "[icon=token] 12,234", "1.235M", "1st 2nd 11th 21st", "Score: 7", "Free!",
         "12% +5% 12.50% -25%"},
        {localization::Localization::French, "[icon=token] 12\u00A0234", "1,235M", "1er 2e 11e 21e", "Score\u00A0: 7",
         "Free\u00A0!", "12\u00A0% +5\u00A0% 12.50% -25\u00A0%"},
        {localization::Localization::ChineseSimplified, "[icon=token] 12,234", "1.235M", "第1 第2 第11 第21",
         "Score：7", "Free！", "12% +5% 12.50% -25%"},
        {localization::Localization::Arabic, "[icon=token] 12,234", "1.235M",
         "1\u0640\uFEDF\uFE8D 2\u0640\uFEDF\uFE8D 11\u0640\uFEDF\uFE8D 21\u0640\uFEDF\uFE8D", "7 :Score", "!Free",
         "12% +5% 12.50% -25%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        localization::Localization::SetLanguage(c.language);
        Step();
        EXPECT_EQ(localization::Localization::Format("PvPCurrency", 12234), c.tokens);
        // 1,234,567 is 1.234567 million, rounded to three decimals; only the decimal mark depends
        // on the language.
        EXPECT_EQ(core::FormattedString(1234567), c.big);
        EXPECT_EQ(fmt::format("{} {} {} {}", ToOrdinal(1), ToOrdinal(2), ToOrdinal(11), ToOrdinal(21)), c.ordinals);
        EXPECT_EQ(localization::Localization::Format("TextWithColonAndValue", "Score", "7"), c.colon);
        EXPECT_EQ(localization::Localization::Format("TextWithExclamation", "Free"), c.free);
        // Four percentages from different places: a plain number, a signed text, a download's
        // progress of 1 / 8 = 12.50%, and a discount of 0.25 that its message turns into -25%. In
        // French only the third goes without the space.
        EXPECT_EQ(
            fmt::format("{} {} {} {}", ToPercent(12), ToPercent("+5"), WidgetDownloadStatus::FormatProgressText(1, 8),
                        localization::Localization::Format("WeaponDiscount", 0.25F)),
            c.percents);
    }
}

// The controller drives what shows: the bar and its percentage while the content comes, the message once it fails,
// nothing once it is ready; the widget only reports its frames and its taps.
TEST_F(Views, DownloadStatusShowsProgressThenTheFailureAndHidesOnceReady) {
    ShowWidgets(R"("Status": { "Rect": {}, "Button": { "onClick": "Click" }, "WidgetDownloadStatus": { "root": ".",
        "progressRoot": "Progress", "progressBar": "Bar", "progressLabel": "Percentage", "errorRoot": "Error",
        "errorDownloadLabel": "Error" }, "children": { "Progress": { "Rect": {}, "children": {
            "Percentage": { "Rect": {}, "Label": {} }, "Bar": { "Rect": {}, "ProgressBar": {} } } },
            "Error": { "active": false, "Rect": {}, "Label": { "text": "Failed" } } } })");
    auto& status = Part<WidgetDownloadStatus>("Status");
    int frames = 0;
    int clicks = 0;
    status.Updated().Subscribe(&status, [&] { ++frames; });
    status.OnClick().Subscribe(&status, [&] { ++clicks; });
    status.Activate();
    status.ShowProgress(512, 1024);
    Step();
    EXPECT_NEAR(Part<ProgressBar>("Bar").Value(), 0.5F, 1e-6);
    EXPECT_TRUE(ShowsText("50.00%"));
    EXPECT_FALSE(ShowsText("Failed"));
    // A negative amount is no progress at all, so the label is emptied and does not keep its
    // earlier 50.00%.
    status.ShowProgress(-1, 1024);
    EXPECT_EQ(Part<Label>("Percentage").Text(), "");
    status.ShowFailed();
    Step();
    EXPECT_TRUE(ShowsText("Failed"));
    EXPECT_FALSE(Part<Transform>("Status").GetTransform().Find("Progress")->GetSceneObject().ActiveSelf());
    // The tap must also be reported while the failure shows, when the progress part is switched
    // off.
    Tap("Status");
    EXPECT_EQ(clicks, 1);
    // New progress has to undo the failure: the message goes and the bar returns. 1 / 20 is 5%,
    // written with two digits before the point.
    status.ShowProgress(1, 20);
    Step();
    EXPECT_TRUE(ShowsText("05.00%"));
    EXPECT_FALSE(ShowsText("Failed"));
    // Three single steps have run since the subscription, and each gives at least one update while
    // the widget is active.
    EXPECT_GE(frames, 3);
    // A download of nothing has not begun: an empty bar and no share, rather than a ratio that is not a number.
    status.ShowProgress(0, 0);
    EXPECT_EQ(Part<ProgressBar>("Bar").Value(), 0);
    EXPECT_EQ(Part<Label>("Percentage").Text(), "00.00%");
    // Switches off the widget's own object, not just the parts below it, and needs no step to do
    // so.
    status.DisableView();
    EXPECT_FALSE(status.GetSceneObject().ActiveSelf());
    EXPECT_EQ(WidgetDownloadStatus::FormatProgressText(1, 1), "100.00%");
}

TEST_F(Views, CountdownsChangeUnitOnlyAtTheWholeHourAndDay) {
    // Any started second counts as a whole one, so a fraction past 59:59 already reads as the hour.
    struct Case {
        TimeSpan left;
        const char* full;
        const char* shorter;
    };
    const std::vector<Case> cases = {
        {TimeSpan(0, 59, 59), "59m 59s", "59m 59s"},
        {TimeSpan(0, 59, 59) + TimeSpan::FromMilliseconds(400), "1h ", "1h"},
        {TimeSpan(1, 0, 0), "1h ", "1h"},
        {TimeSpan(23, 59, 59), "23h 59m 59s", "23h 59m"},
        {TimeSpan(1, 0, 0, 0), "1d ", "1d"},
    };
    for (const Case& c : cases) {
        // Both forms first round up to a whole second, so 59:59.4 becomes 3600 seconds and reads
        // as an hour. The shorter form then drops what comes after its second unit without
        // rounding: 23:59:59 gives 23h 59m, not 1d.
        EXPECT_EQ(WidgetUtils::FormatTimeSpan(c.left), c.full) << c.left.TotalSeconds();
        EXPECT_EQ(WidgetUtils::FormatTimeSpanShorter(c.left), c.shorter) << c.left.TotalSeconds();
    }
}

TEST_F(Views, LoadingPopupTurnsIntoAnErrorThatCloses) {
    const auto popup = Popups().Get<LoadingPopupRevamped>();
    popup->ShowLoading(false);
    Settle();
    // The error replaces the loading state of the same popup, and its Cancel button must then
    // close it.
    popup->ShowError("E-17");
    Settle();
    EXPECT_TRUE(ShowsText("E-17"));
    Tap("Cancel");
    Settle();
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(Views, LoadingPopupTurnsToAnErrorInPlaceAndAnErrorWhileLeavingBringsItBack) {
    const auto popup = Popups().Get<LoadingPopupRevamped>();
    popup->ShowLoading(false);
    Settle();
    const Transform& frame = Part<Transform>("Frame");
    popup->ShowError("E-17");
    // A single frame and no settling: an opening animation started by the error would still leave
    // the frame away from its full scale of 1.
    Step();
    EXPECT_FLOAT_EQ(frame.LocalScale().x, 1) << "the showing popup changes without opening again";
    EXPECT_TRUE(ShowsText("E-17"));

    int closed = 0;
    popup->OnClose.Subscribe(popup.Get(), [&] { ++closed; });
    popup->Dismiss(false);
    // Checked before any step, so the close is reported when the dismissal begins, not when its
    // animation ends.
    EXPECT_EQ(closed, 1);
    // Arrives while the popup is still leaving. The dismissal must not finish afterwards and hide
    // the error, and the frame has to return to its full scale.
    popup->ShowError("E-18");
    Settle();
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_TRUE(ShowsText("E-18"));
    EXPECT_FLOAT_EQ(frame.LocalScale().x, 1);
}

/// Each second is shown for a second, zero never is, and a cancel switched off does not outlive the request.
TEST_F(Views, LoadingPopupCountsDownToGetReadyAndAnErrorAfterACancelledCountdownCloses) {
    const auto popup = Popups().Get<LoadingPopupRevamped>();
    // Both are hidden until they are needed.
    const auto find = [&popup]<class T>(std::string_view name, T*) -> T& {
        for (const Ref<T>& each : popup->GetComponentsInChildren<T>(true)) {
            if (each->Name() == name) return *each;
        }
        throw std::runtime_error(std::string(name));
    };
    popup->ShowLoading(false);
    const Label& countdown = find("Countdown", static_cast<Label*>(nullptr));
    const Button& cancel = find("Cancel", static_cast<Button*>(nullptr));
    // A timeout of zero starts no countdown, and the label stays hidden.
    popup->SetTimeout(0);
    Settle();
    EXPECT_FALSE(countdown.GetSceneObject().ActiveSelf());

    popup->SetTimeout(3);
    std::vector<std::pair<std::string, int>> shown;
    for (int frame = 0; frame < 300; ++frame) {
        // Groups equal texts in a row: a new entry starts when the text changes, and its number
        // counts the frames it stayed. Reading before stepping catches the first text in the very
        // frame it is set.
        if (shown.empty() || shown.back().first != countdown.Text()) shown.emplace_back(countdown.Text(), 0);
        ++shown.back().second;
        StepFrames(1);
    }
    // Three seconds and the final message make four entries; a zero shown for even one frame would
    // add a fifth.
    ASSERT_EQ(shown.size(), 4U);
    EXPECT_EQ((std::vector<std::string>{shown[0].first, shown[1].first, shown[2].first, shown[3].first}),
              (std::vector<std::string>{"3s", "2s", "1s", "Get Ready"}));
    // Only the seconds are timed. The last message stays until the loop ends, so its count means
    // nothing.
    for (int index = 0; index < 3; ++index) EXPECT_NEAR(shown[index].second * FrameSeconds, 1, 0.05) << index;

    // Switches off the very button that the error needs in order to close, so ShowError has to
    // switch it on again.
    popup->DisableCancel();
    EXPECT_FALSE(cancel.Interactable());
    popup->ShowError("E-19");
    Settle();
    Tap("Cancel");
    Settle();
    EXPECT_FALSE(popup->IsShowing()) << "an error must close";
}

TEST_F(Views, TabChangesOnlyWhenTheListenerSaysSo) {
    ShowWidgets(R"("Bar": { "base": "ui/TabBar", "UITabController": {}, "children": {
        "One": { "base": "ui/ButtonTab", "Button": null, "UITab": { "isDefault": true } },
        "Two": { "base": "ui/ButtonTab", "Button": null, "UITab": {} } } })");
    auto& bar = Part<UITabController>("Bar");
    Tap("Two");
    // The selected tab is the one that cannot be tapped. With no listener the tap on Two changes
    // nothing, and the default tab remains selected.
    EXPECT_FALSE(Part<UITab>("One").Interactable());
    // The bar only reports the tapped tab and its index; the selection moves because this listener
    // sets it.
    bar.OnSelectedTabChanged.Subscribe([&](UITab&, int index) { bar.SetCurrentSelectedTab(bar.Tabs()[index]); });
    Tap("Two");
    EXPECT_TRUE(Part<UITab>("One").Interactable());
    EXPECT_FALSE(Part<UITab>("Two").Interactable());
}

// The tabs are gathered once: one added to the bar afterwards is none of its tabs, and its taps report no index.
TEST_F(Views, TabsAreGatheredOnceAndAStrangerReportsNoIndex) {
    ShowWidgets(R"("Bar": { "base": "ui/TabBar", "UITabController": {} })");
    auto& bar = Part<UITabController>("Bar");
    ASSERT_TRUE(bar.Tabs().empty());
    auto& late = SceneObject::Create("Late", bar.GetTransform()).AddComponent<UITab>();
    // Gives the bar a frame in which it could pick up the new child.
    Step();
    EXPECT_TRUE(bar.Tabs().empty());
    // Starts at 0, a valid index, so that -1 can only have come from the report.
    int reported = 0;
    bar.OnSelectedTabChanged.Subscribe([&](UITab&, int index) { reported = index; });
    bar.OnTabSelected(late);
    EXPECT_EQ(reported, -1);
}

TEST_F(Views, DragSnapsToTheNearestItemAndVisibilityWaitEndsOnceReached) {
    ShowWidgets(R"("List": { "base": "ui/ScrollRow", "Rect": { "size": [300, 300] }, "SnapScrollView": {},
        "override": { "Content": { "children": {
            "One": { "base": "ui/Card" }, "Two": { "base": "ui/Card" }, "Three": { "base": "ui/Card" } } } } })");
    // Starts the wait as a routine on the list itself and hands back its handle, so a test can ask
    // whether the wait is still going on.
    const auto waitFor = [&](std::string_view name) {
        return Part<ScrollView>("List").StartRoutine(RectVisibilityTracker::WaitForVisibility(
            &Part<RectTransform>("List"), &Part<RectTransform>(name), RectVisibilityTracker::Visibility::Visible));
    };
    // One is in view from the start, so its wait ends within StartRoutine, before any frame has
    // passed.
    EXPECT_FALSE(waitFor("One").IsRunning());
    const RoutineHandle third = waitFor("Three");
    EXPECT_TRUE(third.IsRunning());
    // Lets go of the list between two items; the snap then has to bring Two, the nearest, exactly
    // to the middle.
    Drag({700, 360}, {-170, 0});
    StepSeconds(2);
    EXPECT_NEAR(RectOf("Two").Center().x, 640, 1);
    // The same movement has brought Three into view, which ends the wait started before the drag.
    EXPECT_FALSE(third.IsRunning());
}

// In the advanced mode a list shorter than its view always brings its first item to the top mark; near the end of a
// long one, or once its last item is in view, the last item goes to the bottom mark, so that no room is left after it;
// elsewhere the item asked for goes to the top mark.
TEST_F(Views, AnAdvancedSnapLeavesNoRoomAfterTheLastItemAndKeepsAShortListOnItsFirst) {
    // Builds a row of items, each 100 wide with no gaps or padding, in a view 300 wide. The marks
    // stand 50 in from either edge, half an item's width, so an item centred on a mark lies along
    // that edge.
    const auto show = [&](int count) -> SceneObject& {
        std::string items;
        for (int index = 0; index < count; ++index) {
            items += fmt::format(R"({}"Item{}": {{ "Rect": {{ "size": [100, 100] }}, "Widget": {{}} }})",
                                 index ? ", " : "", index);
        }
        return ShowWidgets(fmt::format(R"("List": {{ "base": "ui/ScrollRow", "Rect": {{ "size": [300, 200] }},
            "SnapScrollView": {{ "_useSimpleSnap": false, "_snapTargetTop": "Top", "_snapTargetBot": "Bot" }},
            "children": {{ "Top": {{ "Rect": {{ "anchor": "left", "size": 2, "offset": [50, 0] }} }},
                           "Bot": {{ "Rect": {{ "anchor": "right", "size": 2, "offset": [-50, 0] }} }} }},
            "override": {{ "Content": {{ "Row": {{ "gap": 0, "padding": 0 }}, "children": {{ {} }} }} }} }})",
                                       items));
    };
    const auto snapTo = [&](std::string_view item) {
        Part<SnapScrollView>("List").Snap(Part<RectTransform>(item).GetTransform());
        StepSeconds(2);
    };
    SceneObject& longList = show(8);
    // Eight items are 800 long, and far from the end the item asked for goes to the top mark.
    snapTo("Item1");
    EXPECT_NEAR(RectOf("Item1").Center().x, RectOf("Top").Center().x, 1);
    snapTo("Item5");
    EXPECT_NEAR(RectOf("Item7").Center().x, RectOf("Bot").Center().x, 1);
    // With the last item in view, any snap keeps it there.
    snapTo("Item2");
    EXPECT_NEAR(RectOf("Item7").Center().x, RectOf("Bot").Center().x, 1);
    // Item7 lies two items of 100 after Item5. The distance is given on both axes, although the
    // row runs only along x.
    EXPECT_EQ(Part<SnapScrollView>("List").GetDistToLast(Part<RectTransform>("Item5").GetTransform()),
              (Vector2{200, 200}));
    // Destroyed at once because the next list uses the same item names, and a lookup by name must
    // not find the old ones.
    DestroyImmediate(Ref<Object>(&longList));
    SceneObject& shortList = show(2);
    // Two items of 100 fit into the 300, so the snap ignores the item asked for and keeps the
    // first at the top mark.
    snapTo("Item1");
    EXPECT_NEAR(RectOf("Item0").Center().x, RectOf("Top").Center().x, 1);
    DestroyImmediate(Ref<Object>(&shortList));

    // On a larger screen a list longer than its view still does not fit: its sizes are in units, not pixels.
    Screen::SetSize(1920, 1080);
    show(4);
    // Four items are 400 long against a view of 300, both in units. Comparing the items with the
    // view's larger size in pixels could take the list for a short one and bring Item0 to the top
    // mark instead.
    snapTo("Item2");
    EXPECT_NEAR(RectOf("Item3").Center().x, RectOf("Bot").Center().x, 1.5F);
}

// Snapping along an axis the scroll view does not move on reports the snap and leaves the list where it is.
TEST_F(Views, ASnapAlongAnAxisTheListCannotMoveOnIsReportedWithoutAMove) {
    // The list scrolls vertically but snaps along x, and the margin moves Two sideways so that
    // there is a distance on that axis which a snap might try to close.
    ShowWidgets(R"("List": { "base": "ui/ScrollList", "Rect": { "size": [300, 300] },
        "SnapScrollView": { "_snapType": "SnapX" },
        "override": { "Content": { "children": {
            "One": { "base": "ui/Card" }, "Two": { "base": "ui/Card", "Rect": { "margin": [80, 0, 0, 0] } } } } } })");
    auto& snap = Part<SnapScrollView>("List");
    std::vector<std::string> reports;
    snap.SnapStarted.Subscribe([&](Transform& item) { reports.push_back("started " + item.Name()); });
    snap.SnapFinished.Subscribe([&](Transform& item) { reports.push_back("finished " + item.Name()); });
    const Vector2 before = Part<ScrollView>("List").Position();
    snap.Snap(Part<RectTransform>("Two").GetTransform());
    StepSeconds(1);
    // Both reports must come, so that a listener waiting for the end of the snap is not left
    // waiting.
    EXPECT_EQ(reports, (std::vector<std::string>{"started Two", "finished Two"}));
    EXPECT_EQ(Part<ScrollView>("List").Position(), before);
}

// Only the spring of a snap reports its end: a glide that another caller starts in its place ends the snap without a
// report. The item snapped last stays known after its report.
TEST_F(Views, ASnapReportsItsEndOnlyForItsOwnSpring) {
    ShowWidgets(R"("List": { "base": "ui/ScrollRow", "Rect": { "size": [300, 300] }, "SnapScrollView": {},
        "override": { "Content": { "children": {
            "One": { "base": "ui/Card" }, "Two": { "base": "ui/Card" }, "Three": { "base": "ui/Card" } } } } })");
    auto& snap = Part<SnapScrollView>("List");
    auto& list = Part<ScrollView>("List");
    std::vector<std::string> reports;
    snap.SnapStarted.Subscribe([&](Transform& item) { reports.push_back("started " + item.Name()); });
    snap.SnapFinished.Subscribe([&](Transform& item) { reports.push_back("finished " + item.Name()); });
    snap.Snap(Part<RectTransform>("Two").GetTransform());
    // A glide to where the list already is: it moves nothing but takes the place of the snap's
    // spring before that has run a frame.
    list.SpringTo(list.Position());
    StepSeconds(2);
    EXPECT_EQ(reports, std::vector<std::string>{"started Two"});
    snap.Snap(Part<RectTransform>("Three").GetTransform());
    StepSeconds(2);
    EXPECT_EQ(reports, (std::vector<std::string>{"started Two", "started Three", "finished Three"}));
    // No snap is under way now, so the end of this glide must not repeat the last report.
    list.SpringTo(list.Position());
    StepSeconds(1);
    EXPECT_EQ(reports.size(), 3U);
    // Called directly, this reports the item snapped last although no spring is running.
    snap.TriggerSnapFinished();
    EXPECT_EQ(reports.back(), "finished Three");
}

// The spring closes its share of the way millisecond by millisecond: a frame under half a millisecond moves nothing,
// a long one counts as a second, and a strength of 1000 or more arrives at once.
TEST_F(Views, TheSpringFactorStepsByTheWholeMillisecond) {
    // A strength of 8 closes 8 / 1000 of what is left in each millisecond, so 0.992 of it remains.
    // A frame of 0.0166 seconds rounds to 17 milliseconds: 1 - 0.992^17 is about 0.128. Three
    // seconds are held to 1000 steps, and a negative strength gives 0, not a movement away from
    // the target.
    const struct {
        float strength;
        float seconds;
        float expected;
    } cases[] = {
        {8, 0.0166F, 1 - std::pow(0.992F, 17.0F)}, {8, 0.0004F, 0},    {8, 0, 0},
        {8, 3, 1 - std::pow(0.992F, 1000.0F)},     {2000, 0.0166F, 1}, {-4, 0.1F, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Math::SpringTforLerp(c.strength, c.seconds), c.expected, 1e-4F) << c.strength << " " << c.seconds;
    }
}

// A glide closes the spring's share of the way in each frame and ends exactly on the middle; it stops where the
// list's ends allow, and the player's drag takes the list over.
TEST_F(Views, CentringGlidesAChildToTheMiddleAsFarAsTheListsEndsAllow) {
    std::string items;
    for (int index = 0; index < 8; ++index) {
        items += fmt::format(R"({}"Item{}": {{ "Rect": {{ "size": [100, 100] }}, "Widget": {{}} }})", index ? ", " : "",
                             index);
    }
    ShowWidgets(fmt::format(R"("List": {{ "base": "ui/ScrollRow", "Rect": {{ "size": [300, 200] }},
        "CenterChildOnParent": {{}},
        "override": {{ "Content": {{ "Row": {{ "gap": 0, "padding": 0 }}, "children": {{ {} }} }} }} }})",
                            items));
    auto& center = Part<CenterChildOnParent>("List");
    auto& scroll = Part<ScrollView>("List");
    center.Begin(scroll, Part<RectTransform>("Item3"));
    EXPECT_TRUE(center.HasToAdvance());
    const float start = scroll.Position().x;
    const float target = center.GlideTarget().x;
    // Item3 spans 300 to 400, so its middle is at 350 while that of the view is at 150: the
    // content has to move 200 to the left.
    EXPECT_NEAR(target, start - 200, 0.01F);
    Step();
    // One frame closes exactly the spring's share of the distance, measured from where the glide
    // began.
    EXPECT_NEAR(scroll.Position().x, start + (target - start) * Math::SpringTforLerp(8, FrameSeconds), 0.01F);
    StepSeconds(3);
    EXPECT_FALSE(center.HasToAdvance());
    // Compared without a tolerance: the glide has to land on its target and not just come close to
    // it.
    EXPECT_EQ(scroll.Position().x, target);
    EXPECT_NEAR(RectOf("Item3").Center().x, RectOf("List").Center().x, 0.01F);

    // The last item comes no further than the list's right end, and the glide still ends there.
    center.Begin(scroll, Part<RectTransform>("Item7"));
    StepSeconds(3);
    EXPECT_FALSE(center.HasToAdvance());
    EXPECT_NEAR(RectOf("Item7").Right(), RectOf("List").Right(), 0.01F);

    // Needs no step: the item is already in the middle when the call returns.
    center.CenterImmediately(scroll, Part<RectTransform>("Item2"));
    EXPECT_NEAR(RectOf("Item2").Center().x, RectOf("List").Center().x, 0.01F);
    // The glide has run for a single frame when the drag pulls the list the other way. Had it gone
    // on, Item6 would end up in the middle; it must still be more than 200 to the right.
    center.Begin(scroll, Part<RectTransform>("Item6"));
    Step();
    Drag(RectOf("List").Center(), {120, 0});
    EXPECT_FALSE(center.HasToAdvance());
    EXPECT_GT(RectOf("Item6").Center().x, RectOf("List").Center().x + 200);
}

// Without a scroll view any rectangle is the content; on an axis it does not centre, the content goes back to the
// viewport's own shift.
TEST_F(Views, CentringAlongOneAxisPutsTheOtherBackWhereTheViewportIs) {
    ShowWidgets(R"("View": { "Rect": { "size": [300, 200] }, "CenterChildOnParent": { "yAxis": false },
        "children": { "Content": { "Rect": { "anchor": "fill" }, "children": {
            "Far": { "Rect": { "anchor": "bottom-left", "size": 50, "offset": [400, 10] } } } } } })");
    auto& center = Part<CenterChildOnParent>("View");
    auto& content = Part<RectTransform>("Content");
    // Moved off by hand, so the check at the end can tell an axis that is put back from one that
    // is left alone.
    content.SetShift({0, 35});
    // Takes the viewport, the content and the child in place of a scroll view. Far starts outside
    // the view, which is 300 wide, and with no list ends to stop it the content can shift until
    // Far is in the middle.
    center.Begin(Part<RectTransform>("View"), content, Part<RectTransform>("Far"));
    StepSeconds(3);
    EXPECT_FALSE(center.HasToAdvance());
    // The viewport itself has no shift, so the content's 35 must return to exactly 0 although
    // yAxis is off.
    EXPECT_EQ(content.Shift().y, 0);
    EXPECT_NEAR(RectOf("Far").Center().x, RectOf("View").Center().x, 0.01F);
}

}  // namespace

}  // namespace karvex::ui
