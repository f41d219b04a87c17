#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/views/panel_views.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

/// A trusted clock that the test moves, in Unix seconds.
struct SetClock : core::NaiveAppDateTime {
    std::int64_t now = 1'700'000'000;

    SetClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return DateTime::FromUnixSeconds(now); }
};

TEST(PackStoreTimedElement, RaisesItsTimeoutOnceAtTheResetTimeAndAgainOnlyOnceMoved) {
    SetClock clock;
    TimedElementUtil::TimedElement element(DateTime::FromUnixSeconds(clock.now + 90));
    int timeouts = 0;
    EXPECT_EQ(element.UpdateClock(), TimeSpan::FromSeconds(90));

    // Nobody listens yet: the timeout stays armed for the one who subscribes later.
    clock.now += 90;
    EXPECT_EQ(element.UpdateClock(), TimeSpan());
    EXPECT_FALSE(element.HasTriggered());
    element.TimeoutAction.Subscribe([&timeouts] { ++timeouts; });

    EXPECT_EQ(element.UpdateClock(), TimeSpan());
    EXPECT_EQ(element.UpdateClock(), TimeSpan());
    clock.now += 3600;
    EXPECT_EQ(element.UpdateClock(), TimeSpan());
    EXPECT_EQ(timeouts, 1);

    element.UpdateTimer(DateTime::FromUnixSeconds(clock.now + 10));
    EXPECT_EQ(element.ResetTime(), DateTime::FromUnixSeconds(clock.now + 10));
    EXPECT_FALSE(element.HasTriggered());
    EXPECT_EQ(element.UpdateClock(), TimeSpan::FromSeconds(10));
    clock.now += 10;
    element.UpdateClock();
    EXPECT_EQ(timeouts, 2);
}

TEST(PackStoreTimedElement, TheNextDayIsTheComingUtcMidnight) {
    SetClock clock;
    const DateTime midnight = DateTime::FromUnixSeconds(1'700'006'400);  // 2023-11-15 00:00:00 UTC
    clock.now = midnight.ToUnixSeconds() - 1;
    EXPECT_EQ(TimedElementUtil::TimedElement::GetNextDayUtc(), midnight);
    clock.now = midnight.ToUnixSeconds();
    EXPECT_EQ(TimedElementUtil::TimedElement::GetNextDayUtc(), midnight.AddDays(1));
}

/// The countdown widget every card, panel and popup of the store shows.
class PackStoreTimedElementView : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }
};

TEST_F(PackStoreTimedElementView, ShowsTheTimeItsControllerCountsAndCallsTheOwnerOnceWhenItIsOver) {
    SetClock clock;
    const Ref<SceneObject> object = Instantiate(Resources::Load<SceneObject>("store/packstore/TimedElement"));
    const Ref<TimedElementView> view = object->GetComponent<TimedElementView>();
    ASSERT_TRUE(view);
    const Label& text = *object->GetTransform().Find("Label")->GetSceneObject().GetComponent<Label>();
    SceneObject& icon = object->GetTransform().Find("Icon")->GetSceneObject();
    int expired = 0;
    std::optional<TimedElementViewController> controller(std::in_place);
    controller->Init(view, DateTime::FromUnixSeconds(clock.now + 3725), [&expired] { ++expired; });

    Game().Frames(1);
    EXPECT_EQ(text.Text(), ui::WidgetUtils::FormatTimeSpan(TimeSpan::FromSeconds(3725)));
    // Every frame the view hands its format the time that the controller counts, the same second or not.
    std::vector<TimeSpan> formatted;
    view->formatTimeSpan = [&formatted](TimeSpan left) {
        formatted.push_back(left);
        return ui::WidgetUtils::FormatTimeSpan(left);
    };
    Game().Frames(3);
    EXPECT_EQ(formatted, std::vector<TimeSpan>(3, TimeSpan::FromSeconds(3725)));
    view->formatTimeSpan = nullptr;
    view->SetIconActive(false);
    EXPECT_FALSE(icon.ActiveSelf());

    clock.now += 3725;
    Game().Frames(3);
    EXPECT_EQ(expired, 1);

    // With no time left a hidden view stays hidden; a new end brings it back and arms the timeout again.
    view->DisableView();
    view->Activate();
    EXPECT_FALSE(object->ActiveSelf());
    controller->UpdateTimer(DateTime::FromUnixSeconds(clock.now + 30));
    view->Activate();
    EXPECT_TRUE(object->ActiveSelf());
    clock.now += 30;
    Game().Frames(1);
    EXPECT_EQ(expired, 2);

    // Set up again, the countdown is a new one: its own end, its own action, and the first action hears no more.
    int renewed = 0;
    controller->Init(view, DateTime::FromUnixSeconds(clock.now + 10), [&renewed] { ++renewed; });
    view->Activate();
    EXPECT_TRUE(object->ActiveSelf());
    clock.now += 10;
    Game().Frames(2);
    EXPECT_EQ(expired, 2);
    EXPECT_EQ(renewed, 1);

    // A view that outlives its controller stops asking it.
    controller.reset();
    Game().Frames(1);
    EXPECT_FALSE(view->getRemainingTime);
}

// The titles of currency packs: the amount as the interface shows it, in the currency's words, in capitals; a currency
// that has no such words gives no title.
TEST_F(PackStoreTimedElementView, CurrencyTitlesShowTheDisplayedAmountInCapitalsAndOthersNothing) {
    EXPECT_EQ(LocalizedCurrenciesTitle::Generate(1500, Currency::Hard), "15,000 DIAMONDS");
    EXPECT_EQ(LocalizedCurrenciesTitle::Generate(1500, Currency::Soft), "1,500 COINS");
    EXPECT_EQ(LocalizedCurrenciesTitle::Generate(20, Currency::PVP), "20 TOKENS");
    for (const Currency unmapped : {Currency::Iap, Currency::Generic}) {
        std::vector<std::string> errors;
        const LogListener listener([&errors](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
        EXPECT_EQ(LocalizedCurrenciesTitle::Generate(1500, unmapped), "");
        EXPECT_EQ(errors, std::vector<std::string>{"Currency type is not mapped to a Localization Key."});
    }
}

// The first remaining node wins every draw of 0 as well as its weight's, so two nodes of weight 1 keep their order;
// every element is taken once, and nodes of no weight leave nothing to draw and stay where they are.
TEST(PackStorePermutation, TakesEveryWeightedElementOnceAndTheFirstOfTwoEqualOnesFirst) {
    using Util = RandomPermutationUtil::Node<char>;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        Random::Seed(seed);
        std::vector<Util> pair = {{'a', 1}, {'b', 1}};
        EXPECT_EQ(RandomPermutationUtil::Generate(pair), (std::vector<char>{'a', 'b'}));
        EXPECT_TRUE(pair.empty());

        std::vector<Util> deals = {{'a', 25}, {'b', 25}, {'c', 15}, {'d', 15}, {'e', 10}, {'f', 10}};
        std::vector<char> drawn = RandomPermutationUtil::Generate(deals);
        std::ranges::sort(drawn);
        EXPECT_EQ(drawn, (std::vector<char>{'a', 'b', 'c', 'd', 'e', 'f'}));
    }
    std::vector<Util> none = {{'a', 0}, {'b', 0}};
    EXPECT_TRUE(RandomPermutationUtil::Generate(none).empty());
    EXPECT_EQ(none.size(), 2U);
}

}  // namespace
}  // namespace karvex::store
