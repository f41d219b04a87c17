/*
 * Tests the energy of the game's modes, from the bare counters up to the popups that refill them.
 * The first group drives recharge, free refills and config alone, mostly against a clock that the
 * test moves by hand. The second opens the app, hands an energy type to the popup controller and
 * checks the energy, the diamonds and at times the server's own count. The last reaches the popups
 * from inside the menus. Config overrides, stored preferences and the out-of-energy counter belong
 * to the whole app, so a test sets those it depends on before it shows a popup.
 */
#include "base/log.h"
#include "economy_fixture.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "game/ads/ads_wrapper.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/analytics/analytics.h"
#include "game/economy/energy/energy_service.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/economy/energy/popups/energy_buy_popup.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/economy/energy/watch_ad_video_for_energy.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/metagame/records/energy_info.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/store/store.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/offer_views.h"
#include "game/subscriptions/subscription_interactors.h"
#include "shots.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::economy {
namespace {

/// A trusted clock that the test sets.
struct SetClock : core::NaiveAppDateTime {
    // Half past midnight, which is 30 minutes before a renewal that is offset by 3600 s.
    DateTime now{2025, 3, 10, 0, 30, 0, DateTimeKind::Utc};

    // The clock is registered by address. The tests that use it declare it first, so it outlives
    // the objects that read the time from it.
    SetClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return now; }
};

using EnergyClock = EngineTest;
/// The energy popups, with what each greyed video card says.
class EnergyPopup : public EconomyTest {
protected:
    // Opens the popup of four energy types in turn, compares the note on its video card and closes
    // it again. Needs an opened app; without a prefix no pictures are taken.
    void ExpectNoVideoNotes(const char* note, const char* shotPrefix = nullptr) {
        struct Case {
            const char* energyType;
            const char* card;
        };
        const Case popups[] = {{"singlePlayer", "BuyEnergy/VideoCard"},
                               {"zivazAru", "TournamentBuyEnergy/VideoCard"},
                               {"arena", "MultiplayerBuyEnergy/VideoCard"},
                               {"halloween", "EnergyBuyPopup/VideoCard"}};
        for (const Case& c : popups) {
            SCOPED_TRACE(c.energyType);
            EnergyBuyPopupController controller(Popups());
            controller.Setup(c.energyType, false);
            controller.Show();
            Game().Seconds(0.6);
            const Ref<SceneObject> shown = Game().Find(std::string(c.card) + "/NoVideo");
            // A failed ASSERT leaves this helper alone: the remaining types are skipped, while the
            // calling test goes on.
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->GetComponent<Label>()->Text(), note);
            if (shotPrefix) Shot(Game(), std::string(shotPrefix) + c.energyType + ".png");
            controller.DismissPopups();
            // Whichever classic popup is still open is closed by name as well, so that the next
            // type starts on an empty screen.
            for (const char* popup : {"BuyEnergy", "TournamentBuyEnergy", "MultiplayerBuyEnergy"}) {
                if (const Ref<SceneObject> open = Game().Find(popup))
                    open->GetComponent<ui::PopupView>()->Dismiss(true);
            }
            Game().Seconds(0.6);
        }
    }
};
using EnergyPopupInMenus = menus::MenusTest;

TEST_F(EnergyClock, RechargesWholeUnitsAndRestartsFromFull) {
    SetClock clock;
    EnergyServiceStatus status;
    Tracked listener;
    TimeSpan remaining;
    // The variable holds what the event last sent, so the checks on it also prove that the event
    // was raised.
    status.EnergyRechargeTimeChanged().Subscribe(&listener, [&](TimeSpan left) { remaining = left; });
    // 100 s at 60 s a unit give one whole unit, 3 + 1 = 4. The 40 s left over count towards the
    // next one, which is 20 s away.
    status.Sync({.startDate = clock.now.ToUnixSeconds() - 100, .energy = 3, .maxEnergy = 5, .rechargeInterval = 60});
    EXPECT_EQ(status.Energy(), 4);
    EXPECT_EQ(remaining, TimeSpan::FromSeconds(20));
    // More than there is gets refused outright.
    EXPECT_FALSE(status.SubtractEnergy(5));

    // 4 + 9 is cut to the maximum of 5.
    status.AddEnergy(9);
    EXPECT_EQ(status.Energy(), 5);
    // The hour spent at full must not count as recharge time: the unit taken after it needs the
    // whole 60 s, not a part of them.
    clock.now = clock.now.AddHours(1);
    EXPECT_TRUE(status.SubtractEnergy(1));
    EXPECT_EQ(remaining, TimeSpan::FromSeconds(60));
    clock.now = clock.now.AddSeconds(60);
    // Elapsed time is turned into energy by this call; the 60 s bring back the one unit spent.
    status.UpdateEnergy(0);
    EXPECT_TRUE(status.IsFull());
}

TEST_F(EnergyClock, FreeRefillsReturnTogetherAtTheirTimeOfDay) {
    SetClock clock;
    EnergyFreeRefills refills;
    // The pool renews every day at 3600 s past midnight, 01:00, and it is now 00:30.
    refills.Sync({.refills = 1,
                  .refillStartDate = clock.now.ToUnixSeconds(),
                  .maxRefills = 3,
                  .refillRenewalInterval = 1,
                  .refillIntervalOffset = 3600});
    EXPECT_EQ(refills.NextRenewal(), TimeSpan::FromMinutes(30));
    EXPECT_TRUE(refills.Decrement());
    clock.now = clock.now.AddMinutes(29);
    // 00:59, with the single refill already used, is still a minute too early.
    EXPECT_FALSE(refills.Decrement());
    clock.now = clock.now.AddMinutes(1);
    refills.UpdateRefill(0);
    // At 01:00 the pool is back at its maximum of three at once, not one refill at a time.
    EXPECT_EQ(refills.FreeRefills(), 3);
    EXPECT_EQ(refills.NextRenewal(), TimeSpan::FromDays(1));
}

TEST_F(EnergyClock, ARefillTakenFromAFullPoolStartsItsPeriodAndTheDayRenewsIt) {
    SetClock clock;
    // Mid-afternoon, with a renewal at midnight: the offset below is 0.
    clock.now = DateTime{2025, 3, 10, 14, 0, 0, DateTimeKind::Utc};
    EnergyFreeRefills refills;
    refills.Sync({.refills = 3,
                  .refillStartDate = clock.now.AddDays(-2).ToUnixSeconds(),
                  .maxRefills = 3,
                  .refillRenewalInterval = 1,
                  .refillIntervalOffset = 0});
    EXPECT_TRUE(refills.IsFull());
    // A full pool has nothing to wait for, even though its start date lies two days back.
    EXPECT_EQ(refills.FreeRefillRenewalRemainingTimeSpan(), TimeSpan::Zero());

    EXPECT_TRUE(refills.Decrement());
    EXPECT_EQ(refills.FreeRefills(), 2);
    // The wait runs from 14:00 to midnight, 10 hours, and not a whole day from the moment the
    // refill was taken. The old start date no longer counts either, or the refill would be renewed
    // at once.
    EXPECT_EQ(refills.NextRenewal(), TimeSpan::FromHours(10));
    EXPECT_EQ(refills.FreeRefillRenewalRemainingTimeSpan(), TimeSpan::FromHours(10));
    EXPECT_TRUE(refills.Decrement());
    EXPECT_TRUE(refills.Decrement());
    // Three refills were taken from a pool of three, so the fourth is refused and the count stays
    // at 0.
    EXPECT_FALSE(refills.Decrement());
    EXPECT_EQ(refills.FreeRefills(), 0);

    // 23:59 changes nothing; the minute after it reaches midnight and returns all three.
    clock.now = clock.now.AddHours(9).AddMinutes(59);
    refills.UpdateRefill(0);
    EXPECT_EQ(refills.FreeRefills(), 0);
    clock.now = clock.now.AddMinutes(1);
    refills.UpdateRefill(0);
    EXPECT_EQ(refills.FreeRefills(), 3);
}

TEST_F(EnergyClock, AnEnergyWithoutAPoolHasNoFreeRefillWhateverTheServerCounts) {
    SetClock clock;
    EnergyFreeRefills refills;
    // A negative count from the server is raised to 0, as the pool holds none.
    refills.Sync({.refills = -1,
                  .refillStartDate = clock.now.ToUnixSeconds(),
                  .maxRefills = 0,
                  .refillRenewalInterval = 1,
                  .refillIntervalOffset = 0});
    EXPECT_EQ(refills.FreeRefills(), 0);
    // None out of none counts as full, so being full does not mean that a refill can be taken:
    // Decrement still refuses.
    EXPECT_TRUE(refills.IsFull());
    EXPECT_FALSE(refills.Decrement());
    EXPECT_EQ(refills.FreeRefills(), 0);
}

TEST_F(EnergyClock, TheServersConfigKeepsEveryPlanItNamesAndDropsOtherTexts) {
    using enum subscriptions::SubscriptionType;
    struct Case {
        std::vector<std::string> plans;
        EnergyServiceConfig::Plans kept;
        subscriptions::SubscriptionType plan;
    };
    // "gold" names no plan and is dropped. When both plans are named, the single plan reported is
    // PremiumPlus. "none" leaves an empty list, which reports None.
    const Case cases[] = {{{"premium", "gold"}, {Premium}, Premium},
                          {{"premium", "premiumPlus"}, {Premium, PremiumPlus}, PremiumPlus},
                          {{"none"}, {}, None}};
    for (const Case& c : cases) {
        // The config starts with Premium, so the last case shows that the server's list replaces
        // the old one and is not added to it.
        EnergyServiceConfig config({1, 1, 1}, {Premium});
        config.Sync({.colorHex = "not a colour", .refillCost = {.gems = 7}, .subscriptionPlans = c.plans});
        EXPECT_EQ(config.SubscriptionPlans(), c.kept);
        EXPECT_EQ(config.SubscriptionPlan(), c.plan);
        EXPECT_EQ(config.HasSubscriptionPlan(), c.plan != None);
        // A text that cannot be read as a colour ends up as black and does not stop the other
        // fields from being taken over.
        EXPECT_EQ(config.Color(), Color::Black);
        EXPECT_EQ(config.RefillCost().gems, 7);
    }
}

TEST_F(EnergyPopup, RefillsForFreeWhileThePoolLastsAndThenForDiamonds) {
    Open(20);
    EnergyBuyPopupController controller(Popups());
    App::User().SetEnergy(0);
    controller.Setup("singlePlayer", true);
    controller.Show();
    // The first time out of energy an explanation comes before the refill popup and has to be
    // confirmed.
    See("on the house");
    Press("DialogPopup/Ok");
    See("Free refills: 1");
    EXPECT_TRUE(Popups().GetPreloaded<BuyEnergy>()->ShouldAutoStartMission());
    // The same button serves free and paid refills. While the pool lasts, confirming fills the
    // energy to 10 and leaves the 20 diamonds alone.
    Press("BuyEnergy/BuyHard");
    See("Energy refill");
    Press("ConfirmHard");
    EXPECT_EQ(App::User().Energy(), 10);
    EXPECT_EQ(App::User().HardCurrency(), 20);
    EXPECT_FALSE(Popups().GetPreloaded<BuyEnergy>()->IsShowing());

    App::User().SetEnergy(0);
    // The explanation has been read, so the refill popup now opens directly.
    controller.Show();
    See("Free refills: 0");
    Press("BuyEnergy/BuyHard");
    Press("ConfirmHard");
    EXPECT_EQ(App::User().Energy(), 10);
    // With the pool empty the refill costs 15: 20 - 15 = 5, in the game and on the server alike.
    EXPECT_EQ(App::User().HardCurrency(), 5);
    EXPECT_EQ(ServerGems(), 5);

    // The used refill must stay used after a restart, or restarting would bring free energy.
    Relaunch();
    Connect();
    Game().Seconds(1);
    EXPECT_TRUE(App::ServicesProvider().GetEnergyService().GetEnergy("singlePlayer")->FreeRefills().IsEmpty());
}

TEST_F(EnergyPopup, TheServersAnswerKeepsTheModesInStepAndAddsTheEnergiesItAlone) {
    Open();
    EnergyService& service = App::ServicesProvider().GetEnergyService();
    App::User().SetEnergy(3);
    // Only the server's world is changed, so a difference seen afterwards must have come with the
    // answer.
    Game().Server().WithWorld([](backend::World& world) {
        backend::Player& player = world.players.begin()->second;
        player.energies["singlePlayer"].refills = 0;
        player.energies["arena"].energy = 2;
        // Starting now means that no recharge time has passed, so the count arrives as exactly 2.
        player.energies["arena"].startDate = world.UnixNow();
    });
    // Every call is recorded, so a callback made twice would fail the check as well.
    std::vector<bool> heard;
    service.FetchEnergies([&](bool success) { heard.push_back(success); });
    Game().Seconds(1);
    EXPECT_EQ(heard, std::vector<bool>{true});

    // The campaign's count stays the game's own; its refills follow the server, as the other modes' counts do.
    IEnergy& campaign = *service.GetEnergy("singlePlayer");
    EXPECT_EQ(campaign.Status().Energy(), 3);
    EXPECT_TRUE(campaign.FreeRefills().IsEmpty());
    EXPECT_EQ(campaign.Config().SubscriptionPlan(), subscriptions::SubscriptionType::Premium);
    EXPECT_EQ(service.GetEnergy("arena")->Status().Energy(), 2);

    // The game creates this energy from the answer: the count, the maximum, the refills and the
    // price are the server's.
    IEnergy* christmas = service.GetEnergy("christmas");
    ASSERT_NE(christmas, nullptr);
    EXPECT_EQ(christmas->Status().Energy(), 5);
    EXPECT_EQ(christmas->Status().MaxEnergy(), 5);
    EXPECT_EQ(christmas->FreeRefills().FreeRefills(), 2);
    EXPECT_EQ(christmas->Config().RefillCost().gems, 10);
    EXPECT_FALSE(christmas->Config().HasSubscriptionPlan());
    // The new energy is also registered in the store, and as the same object, not a copy.
    EXPECT_EQ(App::Store().FindItemById("EnergyType.christmas").Get(), &christmas->StoreItem());
    // A type that neither side knows gives null, so callers have to check for it.
    EXPECT_EQ(service.GetEnergy("easter"), nullptr);
}

TEST_F(EnergyPopup, ASubscriptionChangeTellsTheEnergiesOfItsPlanAtOnceAndAgainOnceTheServerAnswers) {
    Open();
    EnergyService& service = App::ServicesProvider().GetEnergyService();
    std::vector<std::string> heard;
    Tracked listener;
    // The record holds the type followed by + for a subscriber or - for none; nobody subscribes
    // here, so each entry ends in -.
    for (const char* type : {"singlePlayer", "zivazAru", "arena", "halloween"}) {
        service.GetEnergy(type)->EnergyBoostSubscriptionChanged().Subscribe(
            &listener,
            [&heard, type](bool isSubscriber) { heard.push_back(std::string(type) + (isSubscriber ? "+" : "-")); });
    }

    // Only the campaign's energy hears of its plan before the server has answered.
    App::SinglePlayerSubscriptionInteractor().OnChanged();
    EXPECT_EQ(heard, std::vector<std::string>{"singlePlayer-"});
    Game().Seconds(1);
    // The second entry comes with the server's answer, so a listener must cope with hearing the
    // same state twice.
    EXPECT_EQ(heard, (std::vector<std::string>{"singlePlayer-", "singlePlayer-"}));

    heard.clear();
    App::MultiplayerSubscriptionInteractor().OnChanged();
    // The energies of the multiplayer plan wait for the server. The halloween energy follows
    // neither plan here and stays silent in both rounds.
    EXPECT_TRUE(heard.empty());
    Game().Seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"zivazAru-", "arena-"}));
}

TEST_F(EnergyPopup, ADisposedServiceHearsNeitherTheSubscriptionsNorTheOwnersItems) {
    Open();
    EnergyService& service = App::ServicesProvider().GetEnergyService();
    IEnergy& campaign = *service.GetEnergy("singlePlayer");
    std::vector<std::string> heard;
    Tracked listener;
    campaign.EnergyBoostSubscriptionChanged().Subscribe(&listener, [&heard](bool) { heard.emplace_back("boost"); });
    campaign.Status().EnergyChanged().Subscribe(&listener, [&heard](int, int) { heard.emplace_back("count"); });
    // One more than the present count is a real change. Hearing it first proves that the listeners
    // work, so that the silence after Dispose means something.
    App::User().EnergyItem().SetAmount(campaign.Status().Energy() + 1);
    ASSERT_EQ(heard, std::vector<std::string>{"count"});

    heard.clear();
    // Both sources are triggered again after this. The energy itself is still read, so disposing
    // the service must cut its subscriptions without destroying its energies.
    service.Dispose();
    App::SinglePlayerSubscriptionInteractor().OnChanged();
    App::User().EnergyItem().SetAmount(campaign.Status().Energy() + 1);
    Game().Seconds(1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(EnergyPopup, APaidRefillIsNotSoldForItsZeroGold) {
    Open(20);
    IEnergy& arena = *App::ServicesProvider().GetEnergyService().GetEnergy("arena");
    // With the free refill used and all five units spent, the next refill has to be paid for.
    ASSERT_TRUE(arena.FreeRefills().Decrement());
    ASSERT_TRUE(arena.Status().SubtractEnergy(5));
    EnergyBuyPopupController controller(Popups());
    controller.Setup("arena", true);
    controller.Show();
    // The arena's energy has its own popup, whose refill is the PvP energy pack.
    See("150");
    Press("MultiplayerBuyEnergy/BuyHard");
    Press("ConfirmHard");
    EXPECT_EQ(arena.Status().Energy(), 5);
    EXPECT_EQ(App::User().HardCurrency(), 5);
    EXPECT_EQ(ServerGems(), 5);
}

TEST_F(EnergyPopup, TheRevampedOneRefillsTheCampaignsEnergyToo) {
    Open();
    // Switched on before the controller is set up, so that the newer popup is the one shown.
    ui::PopupRevampConfig::DefaultFactory().Override.emplace().EnableRevampedEnergyRefillPopup = true;
    App::User().SetEnergy(2);
    EnergyBuyPopupController controller(Popups());
    controller.Setup("singlePlayer", false);
    controller.Show();
    See("Free");
    // A free refill in this popup is done with one press; the classic one asks for a confirmation.
    Press("Refill");
    EXPECT_EQ(App::User().Energy(), 10);
}

TEST_F(EnergyPopup, RunningOutOfTheCampaignsEnergyStartsTheWaitForTheVideoBreak) {
    Open();
    App::User().SetEnergy(1);
    // A known earlier time is stored first, so that the update on reaching zero can be told from a
    // value left untouched.
    WatchAdVideoForEnergy::SetLastEnergyEmptyTotalPlayedTime(TimeSpan::FromMinutes(1));
    Game().Seconds(2);
    App::User().SetEnergy(0);
    const TimeSpan ranOut = App::User().TotalPlayingTime();
    EXPECT_NEAR(WatchAdVideoForEnergy::LastEnergyEmptyTotalPlayedTime().TotalSeconds(), ranOut.TotalSeconds(), 1e-3);

    // Only the fall to nothing counts: a refill, or spending none, leaves the time as it was.
    Game().Seconds(2);
    // From 0 up to 4 and down to 3 passes through no fall to zero, so the stored time must stay.
    App::User().SetEnergy(4);
    App::User().SetEnergy(3);
    EXPECT_NEAR(WatchAdVideoForEnergy::LastEnergyEmptyTotalPlayedTime().TotalSeconds(), ranOut.TotalSeconds(), 1e-3);
}

/// Who is offered the video: the first flag that is set decides, and the variants that wait for a break offer it only
/// after 50 s of playing time since energy last ran out, and then for good.
TEST_F(EnergyPopup, TheVideoForEnergyIsOfferedByTheFirstFlagSetAndAfterOneBreakForGood) {
    Open();
    // The flag for players who do not pay can only take effect for such a player.
    ASSERT_FALSE(App::Ads().PayingUser());
    // The reference points into the override itself, so changing a flag below takes effect at the
    // next question without a new override.
    WatchAdVideoForEnergyAbTestConfig& config = WatchAdVideoForEnergyAbTestConfig::DefaultFactory().Override.emplace();
    struct Case {
        bool allUsers, disabled, afterOneBreak, nonPayingOneBreak, waited, offered;
    };
    // The second row sets AllUsers and Disabled together, and AllUsers wins. In the third Disabled
    // wins over both break variants, even after a wait. In the last no flag is set, and having
    // waited alone earns no offer.
    const Case cases[] = {
        {true, false, false, false, false, true}, {true, true, false, false, false, true},
        {false, true, true, true, true, false},   {false, false, true, false, false, false},
        {false, false, true, false, true, true},  {false, false, false, true, false, false},
        {false, false, false, true, true, true},  {false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.allUsers << c.disabled << c.afterOneBreak << c.nonPayingOneBreak
                                        << c.waited);
        config.AllUsers = c.allUsers;
        config.Disabled = c.disabled;
        config.AllUsersAfterOneBreak = c.afterOneBreak;
        config.NonPayingUsersOneBreak = c.nonPayingOneBreak;
        // Without a stored time the playing time cannot complete a break, so the waited flag alone
        // decides.
        Preferences::DeleteKey("LastPlayingTimeUserRanOutOfEnergy");
        WatchAdVideoForEnergy::SetUserWaitedVideoBreakOnceCache(c.waited);
        EXPECT_EQ(WatchAdVideoForEnergy::ShouldUserHaveVideoAdForEnergyOption(), c.offered);
    }

    // Ten minutes are stored in the invariant form; the break is reached 50 s of playing time later.
    config.AllUsers = config.Disabled = config.NonPayingUsersOneBreak = false;
    config.AllUsersAfterOneBreak = true;
    WatchAdVideoForEnergy::SetUserWaitedVideoBreakOnceCache(false);
    WatchAdVideoForEnergy::SetLastEnergyEmptyTotalPlayedTime(TimeSpan::FromMinutes(10));
    EXPECT_EQ(Preferences::GetString("LastPlayingTimeUserRanOutOfEnergy"), "00:10:00");
    // Taken once, so that both distances below are measured from the same moment.
    const TimeSpan played = App::User().TotalPlayingTime();
    // 49 s is one short of the break: no offer, and the refusal is stored as "false".
    WatchAdVideoForEnergy::SetLastEnergyEmptyTotalPlayedTime(played - TimeSpan::FromSeconds(49));
    EXPECT_FALSE(WatchAdVideoForEnergy::ShouldUserHaveVideoAdForEnergyOption());
    EXPECT_EQ(Preferences::GetString("PlayerHasWaitedOnceToWatchVideoAdForEnergy"), "false");
    // Exactly 50 s is enough, so the limit itself is included.
    WatchAdVideoForEnergy::SetLastEnergyEmptyTotalPlayedTime(played - TimeSpan::FromSeconds(50));
    EXPECT_TRUE(WatchAdVideoForEnergy::ShouldUserHaveVideoAdForEnergyOption());
    // The question has a lasting effect: once the break is reached it stores "true", and that
    // alone keeps the offer open afterwards.
    EXPECT_EQ(Preferences::GetString("PlayerHasWaitedOnceToWatchVideoAdForEnergy"), "true");
    // Running out again does not take the video back.
    WatchAdVideoForEnergy::OnEnergyReachedZero();
    EXPECT_TRUE(WatchAdVideoForEnergy::ShouldUserHaveVideoAdForEnergyOption());
}

TEST_F(EnergyPopup, TheRefillPopupsCountTheFreeRefillsEachInItsWay) {
    Open(20);
    // One refill is taken beforehand, so the number shown must be what is left and not the size of
    // the pool.
    ASSERT_TRUE(App::ServicesProvider().GetEnergyService().GetEnergy("halloween")->FreeRefills().Decrement());
    EnergyBuyPopupController controller(Popups());
    controller.Setup("halloween", true);
    controller.Show();
    See("Out of energy");
    See("Free refills: 1");
    Shot(Game(), "energy_refill_halloween.png");
    controller.DismissPopups();

    // The newer popup says what is left too, not a pool of three that this energy does not have.
    ui::PopupRevampConfig::DefaultFactory().Override.emplace().EnableRevampedEnergyRefillPopup = true;
    // Setup runs again after the switch, so that the same controller goes on with the newer popup.
    controller.Setup("halloween", false);
    controller.Show();
    See("Free refills: 1");
    Shot(Game(), "energy_refill_revamped.png");
}

TEST_F(EnergyPopup, AVideoPaysADiamondForTheEnergyOfAnEventAndClosesThePopup) {
    // A local ad network with videos of two seconds stands in for a real one, which lets the whole
    // video run inside the test.
    Open(20, {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 2})"); }});
    // The video takes a while to be ready; opening the popup earlier would show a greyed card.
    ASSERT_TRUE(Game().RunUntil([] { return App::RewardedVideoLimiter().CanWatch(); }));
    EnergyBuyPopupController controller(Popups());
    controller.Setup("halloween", true);
    controller.Show();
    // Shown at ten times the stored amount again: +10 is one diamond, which takes the balance from
    // 20 to 21.
    See("+10");
    EXPECT_TRUE(Game().Find("VideoCard/VideoReward"));
    EXPECT_FALSE(Game().Find("VideoCard/VideoRewardOff"));
    Shot(Game(), "energy_refill_video.png");

    Press("VideoCard/Watch");
    EXPECT_TRUE(Game().Find("VideoCard/VideoRewardOff")) << "one video at a time";
    Game().Wait("Countdown");
    // A little more than the video's two seconds, so that it can be closed as watched.
    Game().Seconds(2.2);
    Game().Tap("Close");
    Game().Seconds(0.5);
    EXPECT_EQ(App::User().HardCurrency(), 21);
    Game().Wait("GiftConfirmationPopup/Buttons/Collect");
    EXPECT_FALSE(Popups().GetPreloaded<EnergyBuyPopup>()->IsShowing());
}

TEST_F(EnergyPopup, TheCampaignsPopupOffersTheNextVideoOnceItIsReadyWithoutReopening) {
    Open(20, {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 2})"); }});
    ASSERT_TRUE(Game().RunUntil([] { return WatchAdVideoForEnergy::IsVideoAvailable(); }));
    EnergyBuyPopupController controller(Popups());
    controller.Setup("singlePlayer", false);
    controller.Show();
    Game().Seconds(0.6);
    // True only when the button exists and is visible with all its parents; a missing one counts
    // as not usable, so the closure can be polled.
    const auto usable = [&] {
        const Ref<SceneObject> watch = Game().Find("BuyEnergy/VideoCard/Watch");
        return watch && watch->ActiveInHierarchy();
    };
    ASSERT_TRUE(usable());
    const int energy = App::User().Energy();

    Press("BuyEnergy/VideoCard/Watch");
    EXPECT_FALSE(usable()) << "one video at a time";
    Game().Wait("Countdown");
    Game().Seconds(2.2);
    // The reward is due once the video is closed, not when its countdown ends, and the button
    // stays away until then.
    EXPECT_FALSE(usable()) << "not while the video still plays";
    Game().Tap("Close");
    Game().Seconds(0.5);
    EXPECT_EQ(App::User().Energy(), energy + 1);
    // Below full the popup stays up for another video, which the network readies after the last one closed.
    ASSERT_TRUE(Popups().GetPreloaded<BuyEnergy>()->IsShowing());
    // The popup has to notice the next video by itself; nothing here shows it again.
    EXPECT_TRUE(Game().RunUntil(usable, 10));
    const Ref<SceneObject> note = Game().Find("BuyEnergy/VideoCard/NoVideo");
    ASSERT_TRUE(note);
    // The label is still there but empty, as there is no longer a reason to give.
    EXPECT_EQ(note->GetComponent<Label>()->Text(), "");
}

TEST_F(EnergyPopup, AGreyedVideoCardSaysWhyNoVideoCanPlay) {
    // Without a network there is nothing to play.
    Open(20);
    ExpectNoVideoNotes("No video is ready to play right now.", "energy_no_video_");

    // With one, the server's daily limit ends them, and until then nothing is said.
    Settings::Override("ads", R"({"localNetwork": true})");
    // The note depends on whether a video can play, so the test waits until one can before it
    // expects the empty text.
    ASSERT_TRUE(Game().RunUntil([] { return App::RewardedVideoLimiter().CanWatch(); }));
    ExpectNoVideoNotes("");
    Game().Server().WithWorld(
        [](backend::World& world) { world.backendConfig.Set("ads", JsonValue::Parse(R"({"dailyLimit": 1})")); });
    // Reports one watched video, which uses up the limit of 1. The limit is set on the server
    // beforehand, and the second that follows lets its answer arrive.
    App::RewardedVideoLimiter().WatchedDefaultEnergy();
    Game().Seconds(1);
    ASSERT_FALSE(App::RewardedVideoLimiter().CanWatch());
    ExpectNoVideoNotes("No more videos today. More tomorrow.");
}

TEST_F(EnergyPopup, OfflineAGreyedVideoCardSaysThatTheServerCannotBeReached) {
    // Whether or not a video network is there, no video could be granted.
    for (const char* ads : {R"({"localNetwork": false})", R"({"localNetwork": true})"}) {
        SCOPED_TRACE(ads);
        // The app is created anew for each setting. Offline, Open neither connects nor touches the
        // server's player.
        Open(20, {.offline = true});
        Settings::Override("ads", ads);
        // The attempt is made by hand and given two seconds to fail, so that the popup can tell an
        // unreachable server from a missing video.
        App::MetagameConnection().Connect();
        Game().Seconds(2);
        ExpectNoVideoNotes("Videos need the game server, which cannot be reached.", "energy_offline_video_");
    }
}

TEST_F(EnergyPopup, ARefillPaidForInDiamondsShowsTheirIconAndClosesThePopup) {
    Open(20);
    IEnergy& halloween = *App::ServicesProvider().GetEnergyService().GetEnergy("halloween");
    // Empties the pool whatever its size; Decrement returns false once nothing is left, which ends
    // the loop.
    while (halloween.FreeRefills().Decrement()) {
    }
    ASSERT_TRUE(halloween.Status().SubtractEnergy(5));
    EnergyBuyPopupController controller(Popups());
    ui::PopupRevampConfig::DefaultFactory().Override.emplace().EnableRevampedEnergyRefillPopup = true;
    controller.Setup("halloween", false);
    controller.Show();
    See("100");  // ten stored diamonds
    // The button holds an icon for each currency, and only the one being charged may be visible.
    EXPECT_TRUE(Game().Find("EnergyBuyPopupRevamped/Refill/Currency/Hard"));
    EXPECT_FALSE(Game().Find("EnergyBuyPopupRevamped/Refill/Currency/Soft"));
    Press("EnergyBuyPopupRevamped/Refill");
    // Unlike the free refill, a paid one has to be confirmed: 20 - 10 leaves 10 diamonds.
    Press("ConfirmHard");
    EXPECT_EQ(halloween.Status().Energy(), 5);
    EXPECT_EQ(App::User().HardCurrency(), 10);
    EXPECT_FALSE(Popups().GetPreloaded<EnergyBuyPopupRevamped>()->IsShowing());
}

TEST_F(EnergyPopup, TheClassicPopupsHideTheSubscriptionCardOnceThePlayerSubscribes) {
    Open();
    struct Case {
        const char* energyType;
        const char* popup;
        subscriptions::SubscriptionInteractor& subscription;
        store::TemporaryItemData& item;
    };
    auto& premium = App::SinglePlayerSubscriptionInteractor();
    auto& premiumPlus = App::MultiplayerSubscriptionInteractor();
    // The campaign belongs to one plan and the two other modes share the second, so each card has
    // to follow the plan of its own energy.
    for (const Case& c : {Case{"singlePlayer", "BuyEnergy", premium, *premium.Item()},
                          Case{"zivazAru", "TournamentBuyEnergy", premiumPlus, *premiumPlus.Item()},
                          Case{"arena", "MultiplayerBuyEnergy", premiumPlus, *premiumPlus.Item()}}) {
        SCOPED_TRACE(c.energyType);
        EnergyBuyPopupController controller(Popups());
        controller.Setup(c.energyType, false);
        controller.Show();
        Game().Seconds(0.6);
        const std::string card = std::string(c.popup) + "/SubscriptionCard";
        ASSERT_TRUE(Game().Find(card));
        // An end date a week ahead makes the subscription active. The item is changed before
        // OnChanged, so that the listeners find the new state when they are told.
        c.item.SetExpiresAt(core::TrustedClock::UtcNow() + TimeSpan::FromDays(7));
        c.subscription.OnChanged();
        Game().Frames(1);
        EXPECT_FALSE(Game().Find(card));
        // The next case may use the same item, as zivazAru and arena do, and would find its card
        // already hidden if this were not undone.
        c.item.Clear();
        c.subscription.OnChanged();
        Game().Find(c.popup)->GetComponent<ui::PopupView>()->Dismiss(true);
        Game().Seconds(0.6);
    }
}

TEST_F(EnergyPopup, TheClassicOnesTellTheirSubscriptionCardWhereItWasOpened) {
    Open();
    using enum analytics::SubscriptionSource;
    struct Case {
        const char* energyType;
        const char* popup;
        bool notEnoughEnergy;
        analytics::SubscriptionSource source;
    };
    // One popup reports two sources, depending on whether it was opened for lack of energy or by
    // choice; the arena has its own pair.
    for (const Case& c : {Case{"singlePlayer", "BuyEnergy", true, NotEnoughEnergyPopup},
                          Case{"singlePlayer", "BuyEnergy", false, BuyEnergyPopup},
                          Case{"arena", "MultiplayerBuyEnergy", true, NotEnoughPvpEnergyPopup},
                          Case{"arena", "MultiplayerBuyEnergy", false, BuyPvpEnergyPopup}}) {
        SCOPED_TRACE(std::string(c.popup) + (c.notEnoughEnergy ? " not enough" : " buy"));
        App::User().SetNumberOfOutOfEnergy(1);  // past the first explanation
        EnergyBuyPopupController controller(Popups());
        controller.Setup(c.energyType, c.notEnoughEnergy);
        controller.Show();
        Game().Seconds(0.6);
        const Ref<SceneObject> card = Game().Find(std::string(c.popup) + "/SubscriptionCard");
        ASSERT_TRUE(card);
        // The source given reaches the events of the offer once the helper passes its context on.
        card->GetComponent<subscriptions::SubscriptionAnalyticsHelper>()->UpdateAnalyticsInfo();
        analytics::Analytics::LogSubscriptionPrint();
        const std::vector<JsonValue> printed = analytics::LoggedEvents("SubscriptionPrint");
        ASSERT_FALSE(printed.empty());
        // Events of earlier rounds may still be in the log, so the latest one is compared.
        EXPECT_EQ(printed.back()["parameters"]["SubscriptionSource"].AsString(), EnumName(c.source));
        Game().Find(c.popup)->GetComponent<ui::PopupView>()->Dismiss(true);
        Game().Seconds(0.6);
    }
}

// The not-enough popup needs its subscription card's helper; a template without it still shows and sells, and says
// what it lacks, where the buy popup may do without one.
TEST_F(EnergyPopup, TheNotEnoughPopupWithoutItsSubscriptionHelperStillShowsAndSaysSo) {
    Open();
    App::User().SetNumberOfOutOfEnergy(1);  // past the first explanation
    // The popup object is available before it is shown, which lets the test remove the helper
    // first.
    const Ref<BuyEnergy> popup = Popups().GetPreloaded<BuyEnergy>();
    Destroy(popup->GetTransform()
                .FindDescendant("SubscriptionCard")
                ->GetComponent<subscriptions::SubscriptionAnalyticsHelper>());
    // Gives the removal a frame to take effect before the popup looks for the helper.
    Game().Frames(1);
    std::vector<std::string> errors;
    const LogListener listener([&](LogLevel level, std::string_view line) {
        // Only errors with this popup's own prefix are collected, so messages from elsewhere
        // cannot upset the count.
        if (level == LogLevel::Error && line.starts_with("[BuyEnergy]")) errors.emplace_back(line);
    });
    popup->ShowBuyEnergy();
    Game().Seconds(0.6);
    EXPECT_TRUE(popup->IsShowing());
    // Opened by choice, the popup does without the helper silently; the same popup opened for lack
    // of energy reports it below.
    EXPECT_TRUE(errors.empty());
    popup->Dismiss(true);
    Game().Seconds(0.6);
    popup->ShowNotEnoughEnergy();
    Game().Seconds(0.6);
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_TRUE(popup->ShouldAutoStartMission());
    // Exactly one message is expected, so an error repeated on the same opening would fail too.
    EXPECT_THAT(errors,
                testing::ElementsAre("[BuyEnergy] The not-enough-energy popup has no subscription analytics helper"));
}

TEST_F(EnergyPopup, TheFirstTimeThatEnergyRunsOutTheClassicPopupExplainsItOnce) {
    Open();
    App::User().SetEnergy(0);
    // The counter decides whether the explanation appears, so it is put back to zero for a true
    // first time.
    App::User().SetNumberOfOutOfEnergy(0);
    // Each round makes a new controller, so what the second one remembers must come from the
    // player's counter.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EnergyBuyPopupController controller(Popups());
        controller.Setup("singlePlayer", true);
        controller.Show();
        Game().Seconds(0.6);
        const Ref<SceneObject> dialog = Game().Find("DialogPopup");
        EXPECT_EQ(static_cast<bool>(dialog), opening == 0);
        EXPECT_EQ(static_cast<bool>(Game().Find("BuyEnergy/Frame")), opening != 0)
            << "the explanation stands in its place";
        if (dialog) {
            EXPECT_EQ(App::User().NumberOfOutOfEnergy(), 0) << "counted once it is read";
            // Closing the explanation counts as having read it: the counter goes to 1 and the
            // refill popup takes its place.
            dialog->GetComponent<menus::DialogPopup>()->Dismiss(true);
            Game().Seconds(0.6);
        }
        EXPECT_TRUE(Game().Find("BuyEnergy/Frame"));
        // Still 1 after the second opening, as showing the refill popup directly does not count
        // again.
        EXPECT_EQ(App::User().NumberOfOutOfEnergy(), 1);
        Game().Find("BuyEnergy")->GetComponent<ui::PopupView>()->Dismiss(true);
        Game().Seconds(0.6);
    }
}

TEST_F(EnergyPopupInMenus, TheSubscriptionCardLeavesForTheOffersScreen) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    App::User().SetEnergy(0);
    Open(menus::MenusScreen::Missions);
    Tap("PrimaryPin");
    // With no energy the mission does not start; the refill popup opens in its place.
    Tap("StartMission");
    ASSERT_TRUE(Popup<BuyEnergy>()->IsShowing());
    Tap("BuyEnergy/SubscriptionCard/Subscribe");
    // Lets the change of screen finish before the popup is checked.
    Settle();
    EXPECT_FALSE(Popup<BuyEnergy>()->IsShowing()) << "it would cover the offer";
    Shot(Game(), "buy_energy_offer.png");
}

TEST_F(EnergyPopupInMenus, TheRefillPopupsSubscriptionCardLeavesForTheOfferOfItsPlan) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Open(menus::MenusScreen::Missions);
    // The card has an offer to lead to only if the player can still take this plan.
    ASSERT_TRUE(App::MultiplayerSubscriptionInteractor().CanSubscribe());
    // The event's energy, boosted by the multiplayer plan.
    auto& halloween = static_cast<Energy&>(*App::ServicesProvider().GetEnergyService().GetEnergy("halloween"));
    // By itself this energy has no plan, as the subscription test above shows. The config handed
    // in here gives it one, so the card has something to offer.
    halloween.Sync({.config = metagame::EnergyConfig{.colorHex = "#a33cff", .subscriptionPlans = {"premiumPlus"}}});
    // In the menus the popups come from the shell's own factory, not from an interface root made
    // by the fixture.
    EnergyBuyPopupController controller(Shell().ViewPresenter().PopupFactory());
    controller.Setup("halloween", true);
    controller.Show();
    Settle();
    ASSERT_TRUE(Popup<EnergyBuyPopup>()->IsShowing());
    Tap("EnergyBuyPopup/SubscriptionCard/Subscribe");
    Settle();
    EXPECT_FALSE(Popup<EnergyBuyPopup>()->IsShowing())
        << "the card's button leaves for the offer, which it would cover";
}

}  // namespace
}  // namespace karvex::economy
