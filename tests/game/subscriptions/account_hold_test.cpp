#include "game/subscriptions/perks/account_hold.h"
#include <map>

#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "game/app/app.h"
#include "game/store/items/temporary_item_data.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/game/game_test.h"

namespace karvex::subscriptions {
namespace {

using core::TrustedClock;

class AccountHold : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        Connect();
        Game().Seconds(0.5);
    }

    void Days(double days) {
        Game().Clock().Advance(days * 86400);
        Game().Frames(2);
    }

    static store::TemporaryItemData& Premium() { return *App::SinglePlayerSubscriptionInteractor().Item(); }
};

TEST_F(AccountHold, ALapsedSubscriberIsWarnedWithGrowingPausesUntilTheWindowEnds) {
    SubscriptionAccountHold hold;
    EXPECT_EQ(hold.ShouldWarnPlayerAboutSubscription(), WarnType::NO_WARNING);  // never subscribed

    Premium().SetExpiresAt(TrustedClock::UtcNow() + TimeSpan::FromDays(1));
    EXPECT_EQ(hold.ShouldWarnPlayerAboutSubscription(), WarnType::NO_WARNING);  // a subscriber
    Days(1.1);
    ASSERT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());

    // Warned at once, then after 1, 2, 4 and 8 days: the pause after the fifth, 14 days, runs past the window.
    std::vector<int> days;
    for (int day = 0; day < 29; ++day) {
        if (hold.ShouldWarnPlayerAboutSubscription() == WarnType::SINGLE_PLAYER_SUBSCRIPTION) {
            hold.ShowedSubscriptionAccountHoldPopup();
            days.push_back(day);
        }
        Days(1);
    }
    EXPECT_EQ(days, (std::vector<int>{0, 1, 3, 7, 15}));
    // Thirty days after the end nothing more comes.
    Days(5);
    EXPECT_EQ(hold.ShouldWarnPlayerAboutSubscription(), WarnType::NO_WARNING);
}

TEST_F(AccountHold, ARenewalClearsThePausesAndTheDatesAreKeptInOneInvariantForm) {
    SubscriptionAccountHold hold;
    Premium().SetExpiresAt(TrustedClock::UtcNow() + TimeSpan::FromHours(1));
    hold.ShouldWarnPlayerAboutSubscription();
    // The window's end is kept in the one culture-invariant UTC form, and reads back as written.
    const DateTime end = Premium().ExpiresAt() + TimeSpan::FromDays(30);
    EXPECT_EQ(Preferences::GetString(SubscriptionAccountHold::ExpireDateSinglePlayerKey),
              core::KarvexUtils::Serialize(end));
    ASSERT_TRUE(SubscriptionAccountHold::ReadDate(SubscriptionAccountHold::ExpireDateSinglePlayerKey));
    EXPECT_EQ(SubscriptionAccountHold::ReadDate(SubscriptionAccountHold::ExpireDateSinglePlayerKey)->ToUnixSeconds(),
              end.ToUnixSeconds());

    Days(0.1);
    ASSERT_EQ(hold.ShouldWarnPlayerAboutSubscription(), WarnType::SINGLE_PLAYER_SUBSCRIPTION);
    hold.ShowedSubscriptionAccountHoldPopup();
    EXPECT_EQ(Preferences::GetInt(SubscriptionAccountBackOffCounter::Key), 1);
    // Subscribed again: the next check clears the pauses.
    Premium().SetExpiresAt(TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    EXPECT_EQ(hold.ShouldWarnPlayerAboutSubscription(), WarnType::NO_WARNING);
    EXPECT_EQ(Preferences::GetInt(SubscriptionAccountBackOffCounter::Key), 0);
    EXPECT_FALSE(Preferences::HasKey(SubscriptionAccountHold::NextReminderKey));

    // An end that cannot be read leaves the window open, but only for a player who once subscribed.
    Days(8);
    Preferences::SetString(SubscriptionAccountHold::ExpireDateSinglePlayerKey, "31/12/2099 23:00");
    EXPECT_EQ(hold.ShouldWarnPlayerAboutSubscription(), WarnType::SINGLE_PLAYER_SUBSCRIPTION);
    Preferences::DeleteKey(SubscriptionAccountHold::HasEverSubscribedSinglePlayerKey);
    EXPECT_EQ(hold.ShouldWarnPlayerAboutSubscription(), WarnType::NO_WARNING);
    Preferences::DeleteKey(SubscriptionAccountHold::ExpireDateSinglePlayerKey);
    EXPECT_EQ(hold.ShouldWarnPlayerAboutSubscription(), WarnType::NO_WARNING);
}

// The counter keeps its count in the store it is given; the sixth pause and every later one is the overflow value.
TEST(AccountHoldBackOff, ThePausesGrowFromTheStoredCountAndOverflowAfterTheFifth) {
    struct MapPrefs final : core::IPlayerPrefs {
        std::map<std::string, int, std::less<>> ints;
        bool HasKey(std::string_view key) const override { return ints.contains(key); }
        int GetInt(std::string_view key, int fallback) const override {
            const auto found = ints.find(key);
            return found == ints.end() ? fallback : found->second;
        }
        void SetInt(std::string_view key, int value) override { ints[std::string(key)] = value; }
        std::string GetString(std::string_view, std::string_view fallback) const override {
            return std::string(fallback);
        }
        void SetString(std::string_view, std::string) override {}
    } prefs;
    SubscriptionAccountBackOffCounter counter(prefs);
    std::vector<int> pauses;
    for (int i = 0; i < 8; ++i) pauses.push_back(counter.GetSleepTimeInDaysAndIncreaseCounter());
    EXPECT_EQ(pauses, (std::vector<int>{1, 2, 4, 8, 14, 1000, 1000, 1000}));
    EXPECT_EQ(prefs.ints.at(std::string(SubscriptionAccountBackOffCounter::Key)), 8);
    counter.ResetBackOffCounter();
    EXPECT_EQ(counter.GetDelayValueInDays(), 1);
    EXPECT_EQ(SubscriptionAccountBackOffCounter::GetBackOffValue(-3), 1);
}

}  // namespace
}  // namespace karvex::subscriptions
