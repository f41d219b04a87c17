/*
 * Drives a running app through its player profile and checks what the profile changes, what it
 * announces, and what comes back after a save. Each test starts from an app created in SetUp, acts
 * through User(), App::Store() or the region list, and compares the resulting state with the
 * events its subscribers recorded. Persistence is checked in two ways: through Relaunch, after
 * which objects are fetched again from the app, and through direct calls to Save and Load with
 * sections edited by hand. Order matters in many tests, since subscribing after the setup calls
 * keeps their own changes out of the record, and SkipTo has to bring the tutorial to the right
 * mission before weapons can be chosen or announced.
 */
#include <gmock/gmock.h>

#include <cstdlib>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/cloud/cloud_save_reminder_scheduler.h"
#include "game/profile/custom_prefs.h"
#include "game/profile/inventory.h"
#include "game/profile/tutorial.h"
#include "game/profile/xp_level_data.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_energy_pack_data.h"
#include "game/store/store.h"
#include "game/weapons/materials/materials_model.h"
#include "game/weapons/model/weapon_data.h"
#include "support/base/zone_for_test.h"
#include "support/game/game_test.h"

namespace karvex::profile {
namespace {

using testing::ElementsAre;

// Fixture shared by the tests. The framework builds a new instance for each test, so the app and
// the record of events start afresh every time.
class PlayerProfile : public GameTest {
protected:
    void SetUp() override { CreateApp(); }
    // Asks the app on each call instead of keeping a reference, so the same expression still
    // reaches the current profile after a relaunch.
    static Profile& User() { return App::User(); }

    // Events in the order they arrived, written as text so that one ElementsAre checks content,
    // order and count together.
    std::vector<std::string> heard;
};

// The shipped table: 100, 150 and 220 points to leave the first levels, which pay 100, 150 and 200 cash.
TEST_F(PlayerProfile, ARewardAcrossThresholdsLevelsUpAndSurvivesARelaunch) {
    // Cash starts at zero and energy at 2, so the totals at the end can be traced to the reward
    // alone. The 90 points stay below the first threshold of 100 and are given before anyone
    // subscribes.
    User().SetSoftCurrency(0);
    User().SetEnergy(2);
    User().ApplyReward({.xp = 90});
    User().XPLevelChanged.Subscribe([&](int from, int to, const economy::RewardInfo& paid) {
        heard.push_back(fmt::format("level {}>{} pays {}", from, to, paid.softCurrency));
    });
    User().XPChanged.Subscribe([&](int from, int to) { heard.push_back(fmt::format("xp {}>{}", from, to)); });

    // 90 + 180 = 270 points: 100 leave level 1, 150 leave level 2, and 20 remain in level 3. The
    // points are announced once, after both levels, with the value before the reward and the final
    // remainder.
    User().ApplyReward({.softCurrency = 5, .xp = 180});
    EXPECT_THAT(heard, ElementsAre("level 1>2 pays 100", "level 2>3 pays 150", "xp 90>20"));

    Relaunch();
    EXPECT_EQ(User().XPLevel(), 3);
    EXPECT_EQ(User().XP(), 20);
    // 5 from the reward itself plus 100 and 150 for the two levels makes 255. The reward names no
    // energy, yet the energy that stood at 2 is full.
    EXPECT_EQ(User().SoftCurrency(), 255);
    EXPECT_TRUE(User().IsEnergyFull());
}

// Load corrects values outside the range instead of refusing the section: level 0 becomes 1,
// negative points become 0, and a level above the top becomes 200.
TEST_F(PlayerProfile, ALoadedLevelIsBroughtIntoRangeAndStopsAtTheTop) {
    core::SaveObject section = User().Save({}).AsObject();
    // Set changes the section in place, so the edits add up over the loads below. The gift of
    // 5'000'000'000 does not fit in 32 bits and would come back altered if any step narrowed it.
    User().Load(section.Set("XPLevel", 0).Set("PendingSCGift", std::int64_t{5'000'000'000}), {});
    EXPECT_EQ(User().XPLevel(), 1);
    EXPECT_EQ(User().PendingSCGift(), 5'000'000'000);

    User().Load(section.Set("XPLevel", 7).Set("XP", -50), {});
    EXPECT_EQ(User().XP(), 0);

    User().Load(section.Set("XPLevel", 9999).Set("XP", 999'999), {});
    // Subscribed after the load, so the failure handler judges the reward alone. At the top level
    // with its points already at the cap of 159'999, another 500 must change nothing and announce
    // nothing.
    User().XPChanged.Subscribe([] { ADD_FAILURE(); });
    User().ApplyReward({.xp = 500});
    EXPECT_EQ(User().XPLevel(), 200);
    EXPECT_EQ(User().XP(), 159'999);
}

// One point of energy takes 10 minutes. Time spent away is credited when the clock has been
// validated, not at launch, so the energy has to be read both before and after validation.
TEST_F(PlayerProfile, EnergyForTheTimeAwayArrivesOnceTheClockIsValidated) {
    const auto validate = [&] {
        Connect();
        // ASSERT_TRUE returns from this lambda only; the test body goes on after a failure here.
        ASSERT_TRUE(Game().RunUntil([] { return App::DateTime().Validated(); }));
        // One more frame lets the game react to the validated clock before the energy is read.
        Game().Frames(1);
    };
    validate();
    User().SetEnergy(5);
    // From 5 to 7 is two points at 10 minutes each, so 20 minutes.
    EXPECT_EQ(User().GetTimeToRechargeEnergy(7), TimeSpan::FromMinutes(20));
    // The full recharge is given as a point in time, so the present is subtracted from it. The
    // tolerance of 0.2 minutes, 12 seconds, absorbs the time that passes while the test runs.
    EXPECT_NEAR((User().FullRechargeEnergyTime() - core::TrustedClock::UtcNow()).TotalMinutes(),
                10.0 * (User().MaxEnergy() - 5), 0.2);

    // The game is finished before the clock moves, so the 25 minutes pass while it is closed and
    // cannot be credited frame by frame.
    Game().Finish();
    Game().Clock().Advance(25 * 60);
    Relaunch();
    // The clock of the new launch is not validated yet, so the saved 5 still stands although 25
    // minutes have gone by.
    EXPECT_EQ(User().Energy(), 5);
    validate();
    // 25 minutes hold two whole points, which lifts 5 to 7. The 5 minutes left over count towards
    // the next point, so 5 of its 10 minutes remain.
    EXPECT_EQ(User().Energy(), 7);
    EXPECT_NEAR(User().TimeToNextEnergy().TotalMinutes(), 5, 0.2);
}

// A pack or a reward may lift the energy past its maximum; a new remote configuration leaves it there, unheard.
TEST_F(PlayerProfile, AnEnergyAboveItsMaximumOutlastsAChangeOfTheRemoteConfiguration) {
    User().SetEnergy(User().MaxEnergy() + 3);
    // Subscribed after the energy was raised, so any call of the handler comes from the
    // configuration change.
    User().EnergyChanged.Subscribe([] { ADD_FAILURE(); });
    // The first pair of parentheses fetches the event and the second raises it, as if a new
    // configuration had arrived.
    remoteconfig::RemoteConfig::Changed()();
    EXPECT_EQ(User().Energy(), User().MaxEnergy() + 3);
}

// The first rank gives the player a starting patent without an event. Of the four ranks after it,
// three bring an announcement, and the drop to 400 shows that a loss is told as well as a gain.
TEST_F(PlayerProfile, PatentsAreAnnouncedBothWaysExceptTheFirst) {
    User().PatentChanged.Subscribe([&](pvp::Patent, pvp::Patent patent) { heard.emplace_back(EnumName(patent)); });
    for (const int rank : {750, 1000, 1001, 400, 2'000'000'000}) User().SetRank(rank);
    EXPECT_THAT(heard, ElementsAre("GoldenRaven", "CopperRaven", "GoldenSkull"));
    // A rank of two billion is close to the largest 32-bit int, yet the lower bound of its step is
    // still a plain positive number.
    EXPECT_EQ(User().RankToNextLevel().previousRank, 32'768'000);
}

// The order is what counts here: a listener to the win must already find the mission's cash and
// the headshot bonus in the balance.
TEST_F(PlayerProfile, AWinPaysTheMissionAndItsHeadshotsBeforeItIsAnnounced) {
    campaign::LevelData& level = User().Regions()[0].NormalLevels()[0];
    User().SetSoftCurrency(0);
    level.Start();
    level.Fail();
    EXPECT_EQ(User().NumberOfConsecutiveLosses(), 1);

    std::int64_t cashWhenWon = 0;
    // The balance is copied inside the handler, because reading it after Win returns would not
    // show whether the payment came before or after the announcement.
    User().Regions().RegionLevelWon.Subscribe([&] { cashWhenWon = User().SoftCurrency(); });
    level.Start();
    level.SetRecentHeadshots(2);
    // Read before the win, so that nothing Win changes can shift the expected figure.
    const std::int64_t reward = level.MissionReward().softCurrency;
    level.Win();
    // Two headshots add 20, which is 10 each, on top of the mission's own reward.
    EXPECT_EQ(cashWhenWon, reward + 20);
    EXPECT_EQ(User().NumberOfConsecutiveLosses(), 0);
}

// Selecting a weapon is refused after two primary missions and allowed after three. The hub stays
// blocked at that point until the tutorial test is burnt.
TEST_F(PlayerProfile, TheTutorialOpensWeaponsThenTheHub) {
    weapons::WeaponData& weapon = User().FirstWeapon();
    // The weapon is owned from the start, so the refusal below can come from the mission count and
    // not from a missing weapon.
    weapon.SetAmount(1);
    SkipTo({.primaryMissions = 2});
    EXPECT_THROW(User().SetSelectedWeapon(&weapon), ArgumentError);

    SkipTo({.primaryMissions = 3});
    User().SetSelectedWeapon(&weapon);
    EXPECT_TRUE(App::Tutorial().IsBlockingHubAccess());
    TutorialConfig::Get().BurnTest();
    EXPECT_FALSE(App::Tutorial().IsBlockingHubAccess());

    Relaunch();
    // The first weapon is fetched again, since the reference taken above belongs to the app before
    // the relaunch.
    EXPECT_EQ(User().SelectedWeapon(), &User().FirstWeapon());
}

TEST_F(PlayerProfile, TheServersCurrenciesReplaceTheLocalOnesUnheardWithOnlyTheHardOneUnclamped) {
    int changes = 0;
    User().SoftCurrencyChanged.Subscribe([&changes] { ++changes; });
    User().HardCurrencyChanged.Subscribe([&changes] { ++changes; });
    User().PVPCurrencyChanged.Subscribe([&changes] { ++changes; });

    // Cash of -5 and PVP currency of -3 are raised to 0, while the hard currency keeps its -7.
    User().SetCurrenciesSilently(-5, -7, -3);
    EXPECT_EQ(User().SoftCurrency(), 0);
    EXPECT_EQ(User().HardCurrency(), -7);
    EXPECT_EQ(User().PVPCurrency(), 0);
    // 10^18 still fits in 64 bits but is one above the cash limit of 999'999'999'999'999'999, so
    // it is cut down by exactly one.
    User().SetCurrenciesSilently(1'000'000'000'000'000'000, 12, 34);
    EXPECT_EQ(User().SoftCurrency(), 999'999'999'999'999'999);
    EXPECT_EQ(User().HardCurrency(), 12);
    EXPECT_EQ(User().PVPCurrency(), 34);
    EXPECT_EQ(changes, 0);
}

// A purchase is handled in three ways, by progress and ownership: ignored during the tutorial,
// announced after it, and used to repair the selection when the weapon is not owned.
TEST_F(PlayerProfile, AWeaponBoughtInTheTutorialIsNeitherAnnouncedNorSelectedAndALostOneGivesWayToTheFirst) {
    weapons::WeaponData& first = User().FirstWeapon();
    const auto other = std::ranges::find_if(User().AllWeapons(), [&](const auto& weapon) { return weapon != &first; });
    ASSERT_NE(other, User().AllWeapons().end());
    weapons::WeaponData& weapon = **other;
    int announced = 0;
    User().WeaponBought.Subscribe([&announced] { ++announced; });
    // Raises the store's event alone. The tests set the amount themselves, which makes it possible
    // to report a purchase of a weapon that is not in the inventory.
    const auto buy = [](weapons::WeaponData& bought) { App::Store().ItemBought(bought, 1, store::Currency::Soft); };

    first.SetAmount(1);
    SkipTo({.primaryMissions = 2});
    // Kept for comparison instead of expecting a certain weapon, because the point is that the
    // purchase leaves the selection as it was, whatever it was.
    const Ref<weapons::WeaponData> before = User().SelectedWeapon();
    weapon.SetAmount(1);
    buy(weapon);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(User().SelectedWeapon(), before);

    SkipTo({.primaryMissions = 3});
    buy(weapon);
    EXPECT_EQ(announced, 1);
    User().SetSelectedWeapon(&weapon);
    // The selected weapon is taken away and its purchase reported again. The selection moves to
    // the first selectable weapon, and the count stays at 1 because an unowned weapon is not
    // announced.
    weapon.SetAmount(0);
    buy(weapon);
    EXPECT_EQ(User().SelectedWeapon(), User().FirstSelectableWeapon());
    EXPECT_NE(User().SelectedWeapon(), &weapon);
    EXPECT_EQ(announced, 1);
}

// Past the opening missions, where any owned weapon could be chosen, a load chooses none in the place of a player who
// had not chosen, nor for a saved weapon that this version does not know; a saved weapon that is no longer owned
// gives way to the first selectable one.
TEST_F(PlayerProfile, ALoadReplacesASavedWeaponThatIsNotOwnedButChoosesNoneForAPlayerWhoHadNot) {
    weapons::WeaponData& first = User().FirstWeapon();
    first.SetAmount(1);
    SkipTo({.primaryMissions = 3});
    ASSERT_EQ(User().SelectedWeapon(), nullptr);
    ASSERT_EQ(User().FirstSelectableWeapon(), &first);
    // Kept const so that each load below edits its own copy. An edit made for one case cannot leak
    // into the next.
    const core::SaveObject section = User().Save({}).AsObject();
    ASSERT_FALSE(section.Has("SelectedWeapon"));

    User().Load(section, {});
    EXPECT_EQ(User().SelectedWeapon(), nullptr);
    // A weapon is selected first, so the null after the next load shows that the load cleared the
    // selection.
    User().SetSelectedWeapon(&first);
    User().Load(core::SaveObject(section).Set("SelectedWeapon", "no such weapon"), {});
    EXPECT_EQ(User().SelectedWeapon(), nullptr);

    const auto other = std::ranges::find_if(User().AllWeapons(), [&](const auto& weapon) { return weapon != &first; });
    ASSERT_NE(other, User().AllWeapons().end());
    (*other)->SetAmount(0);
    User().Load(core::SaveObject(section).Set("SelectedWeapon", (*other)->UniqueId()), {});
    EXPECT_EQ(User().SelectedWeapon(), &first);
}

// The shipped prices: the Kestrel costs 500 cash, the Goshawk 30 gems; the Shrike and the Kite are special rifles,
// the Kite the stronger, and the Hornet an assault rifle.
TEST_F(PlayerProfile, APriceIsJudgedByItsFirstCurrencyAndTheBestWeaponsByDamage) {
    // Looks a weapon up by its display name. A missing name throws instead of dereferencing the
    // end iterator, so a change in the shipped data fails with a clear message.
    const auto named = [](std::string_view name) {
        const auto found = std::ranges::find(User().AllWeapons(), name, &weapons::WeaponData::Name);
        if (found == User().AllWeapons().end()) throw std::runtime_error(fmt::format("no weapon {}", name));
        return *found;
    };
    const Ref<weapons::WeaponData> kestrel = named("Kestrel");
    const Ref<weapons::WeaponData> goshawk = named("Goshawk");
    // Plenty of gems must not help with a weapon priced in cash, so the Kestrel is judged by its
    // 500 cash alone. The Goshawk is then refused at 29 gems although 500 cash are at hand.
    User().SetHardCurrency(1'000);
    User().SetSoftCurrency(499);
    EXPECT_EQ(User().CanAffordWeaponPurchase(*kestrel), false);
    User().SetSoftCurrency(500);
    EXPECT_EQ(User().CanAffordWeaponPurchase(*kestrel), true);
    User().SetHardCurrency(29);
    EXPECT_EQ(User().CanAffordWeaponPurchase(*goshawk), false);
    User().SetHardCurrency(30);
    EXPECT_EQ(User().CanAffordWeaponPurchase(*goshawk), true);

    // Every weapon is removed first, so the best ones are chosen from exactly the three granted
    // next.
    for (const auto& weapon : User().AllWeapons()) weapon->SetAmount(0);
    for (const char* name : {"Hornet", "Shrike", "Kite"}) named(name)->SetAmount(1);
    EXPECT_EQ(User().BestWeaponOwned(), named("Kite"));
    EXPECT_EQ(User().BestRifleOwned(), named("Kite"));
    // None of the three rifles counts for this category, so the answer is null until the Kestrel
    // is owned.
    EXPECT_EQ(User().BestDeziveOwned(), nullptr);
    kestrel->SetAmount(1);
    EXPECT_EQ(User().BestDeziveOwned(), kestrel);
    EXPECT_EQ(User().GetGearFromId(kestrel->UniqueId()), kestrel);
    // The lookup covers gear alone: the id of the cash item is a valid item id, yet it finds
    // nothing.
    EXPECT_EQ(User().GetGearFromId(User().SoftCurrencyData().UniqueId()), nullptr);
}

// Money for a mission must exceed what its upgrades cost: a weapon already good enough still needs some cash. The
// weapon's upgrades are as they were afterwards.
TEST_F(PlayerProfile, TheMoneyForAMissionMustExceedTheUpgradesItNeeds) {
    SkipTo({.primaryMissions = 4});
    // Dereferenced without a check, so the test relies on a weapon being selected after four
    // missions. After three, the load test above still finds the selection null.
    weapons::WeaponData& weapon = *User().SelectedWeapon();
    campaign::LevelData& easy = User().Regions()[0].NormalLevels()[0];
    ASSERT_EQ(User().UpgradesCountForlevel(easy), 0);
    User().SetSoftCurrency(100);
    EXPECT_TRUE(User().HasMoneyForLevel(easy));
    // The comparison is strict: with no upgrades needed the cost is 0, and 0 cash does not exceed
    // it.
    User().SetSoftCurrency(0);
    EXPECT_FALSE(User().HasMoneyForLevel(easy));

    const auto& levels = User().Regions().AllLevels();
    // Looks for a mission that needs some upgrades. Those answered with the largest int are passed
    // over, so that a large enough balance can satisfy the one that is found.
    const auto hard = std::ranges::find_if(levels, [](const auto& level) {
        const int count = User().UpgradesCountForlevel(*level);
        return count > 0 && count < std::numeric_limits<int>::max();
    });
    ASSERT_NE(hard, levels.end());
    // Remembered because working out the cost must not leave any upgrade behind on the player's
    // weapon.
    const int upgrades = weapon.TotalUpgrades();
    User().SetSoftCurrency(1);
    EXPECT_FALSE(User().HasMoneyForLevel(**hard));
    // The shift is done on a 64-bit value, as shifting a 32-bit int by 50 is undefined. The
    // result, about 1.1 * 10^15, stays below the cash limit.
    User().SetSoftCurrency(std::int64_t{1} << 50);
    EXPECT_TRUE(User().HasMoneyForLevel(**hard));
    EXPECT_EQ(weapon.TotalUpgrades(), upgrades);
}

// An energy pack counts as a refill; an assembly stands for its weapon, announced as assembled, not bought.
TEST_F(PlayerProfile, AStorePurchaseCountsEnergyPacksAndAnnouncesAnAssembledWeapon) {
    const Ref<store::StoreEnergyPackData> pack = Resources::Load<store::StoreEnergyPackData>("packs/EnergyPack");
    ASSERT_NE(pack, nullptr);
    App::Store().ItemBought(*pack, 1, store::Currency::Hard);
    EXPECT_EQ(User().NumberOfEnergyRefills(), 1);

    // Four missions take the player past the stage where purchases go unannounced, so the missing
    // "bought" entry below is due to the assembly and not to the tutorial.
    SkipTo({.primaryMissions = 4});
    weapons::WeaponData& first = User().FirstWeapon();
    const auto other = std::ranges::find_if(User().AllWeapons(), [&](const auto& weapon) { return weapon != &first; });
    ASSERT_NE(other, User().AllWeapons().end());
    (*other)->SetAmount(1);
    User().WeaponBought.Subscribe(
        [&](weapons::WeaponData& weapon, store::Currency) { heard.push_back("bought " + weapon.UniqueId()); });
    User().WeaponAssembled.Subscribe([&](const std::string& id) { heard.push_back("assembled " + id); });
    // The store is handed the assembly, not the weapon, and the handler has to find the weapon
    // behind it. The announcement therefore carries the weapon's id and not "assembly".
    weapons::WeaponAssemblyBuyable assembly("assembly", *other, {});
    App::Store().ItemBought(assembly, 1, store::Currency::Soft);
    EXPECT_THAT(heard, ElementsAre("assembled " + (*other)->UniqueId()));
    EXPECT_EQ(User().SelectedWeapon(), &first);
    EXPECT_EQ(User().NumberOfEnergyRefills(), 1);
}

TEST_F(PlayerProfile, TheTutorialGroupIsAForANewPlayerAndCForOneWhoHadStartedWithoutIt) {
    EXPECT_TRUE(TutorialConfig::Get().SkipHomeScreen());
    EXPECT_EQ(Preferences::GetString("NewTutorialGroupTest"), "A");

    // Without a kept group, a player who has started the first mission (an installation from before the test) is in
    // "C", one who has not in "A"; a kept "A" stays whatever the missions.
    const auto launchWithout = [&](const char* storedGroup) {
        Game().Finish();
        // The new app uses the same data folder, so the saved game carries over while the stored
        // group is replaced during preparation.
        CreateApp({.dataFolder = Game().DataPath(),
                   .prepare = [storedGroup] { Preferences::SetString("NewTutorialGroupTest", storedGroup); }});
        return TutorialConfig::Get().TutorialGroup();
    };
    EXPECT_EQ(launchWithout(""), "A");
    User().Regions()[0].NormalLevels()[0].Start();
    // Writes the started mission to the save, where the next launch has to find it to choose the
    // group.
    App::ForceSaveGame();
    EXPECT_EQ(launchWithout(""), "C");
    EXPECT_FALSE(TutorialConfig::Get().SkipHomeScreen());
    EXPECT_EQ(Preferences::GetString("NewTutorialGroupTest"), "C");
    // The mission is still started, so "A" here shows that a kept group outweighs the progress.
    EXPECT_EQ(launchWithout("A"), "A");
}

TEST_F(PlayerProfile, TheLastSpecOpUnlocksAndSelectsTheNextRegion) {
    RegionList& regions = User().Regions();
    campaign::LevelList& specOps = regions[0].SpecialLevels();
    // All spec ops but the last count as done, so the single win below completes the region.
    SkipTo({.primaryMissions = 99, .specOpsMissions = specOps.Count() - 1});
    specOps[specOps.Count() - 1].Win();

    EXPECT_EQ(regions.Selected(), &regions[1]);
    EXPECT_EQ(User().RegionUnlockNotify(), &regions[1]);
    Relaunch();
    // Tiers count from 1, so tier 2 stands for the second region.
    EXPECT_EQ(User().CurrentProgressTier(), 2);
    EXPECT_EQ(User().RegionUnlockNotify(), &User().Regions()[1]);
}

// The reminder is tied to the first completion of the first spec op. Repeating the mission must
// not move it, a relaunch must keep it, and receiving the gems removes it.
TEST_F(PlayerProfile, TheCloudSaveReminderFallsFiveDaysAfterTheFirstCitysFirstSpecOpUnlessTheGemsCame) {
    const auto reminders = [] { return App::CloudSaveReminderScheduler().Notifications(); };
    SkipTo({.primaryMissions = 99});
    EXPECT_TRUE(reminders().empty());
    // Saved as the smallest date, "not yet" stays so.
    Relaunch();
    EXPECT_TRUE(reminders().empty());

    campaign::LevelData& firstSpecOp = User().Regions()[0].SpecialLevels()[0];
    const DateTime won = core::TrustedClock::UtcNow();
    firstSpecOp.Start();
    firstSpecOp.Win();
    // The second win comes 60 seconds later, about 7 * 10^-4 days. The tolerance of 10^-4 days,
    // under 9 seconds, is tight enough to fail if that win replaced the first.
    Game().Clock().Advance(60);
    firstSpecOp.Start();
    firstSpecOp.Win();
    const auto expectReminder = [&] {
        const auto notifications = reminders();
        ASSERT_EQ(notifications.size(), 1U);
        EXPECT_NEAR((notifications[0].FireTime - won).TotalDays(), 5, 1e-4);
        EXPECT_EQ(notifications[0].Message, "Don't lose your progress! Link an account to keep it safe in the cloud. ");
        EXPECT_EQ(notifications[0].AnalyticsId, "CloudSaveReminder");
    };
    expectReminder();
    Relaunch();
    expectReminder();

    User().SetHasReceivedFacebookGems(true);
    EXPECT_TRUE(reminders().empty());
}

TEST_F(PlayerProfile, TheCloudSaveRemindersTimeIsReadInTheRoundTripFormOnlyAndNotYetStaysSoWestOfUtc) {
    // This zone lies five hours behind UTC, four in July. A reading that mixed up local time and
    // UTC would miss the exact comparisons below by hours.
    const ZoneForTest zone("EST5EDT,M3.2.0,M11.1.0");
    CloudSaveReminderScheduler& scheduler = App::CloudSaveReminderScheduler();
    const auto load = [&](const std::string& text) {
        scheduler.Load(core::SaveObject().Set("FirstSpecOpsCompletedTime", text), {});
    };
    load(DateTime::MinValue().ToString("O"));
    EXPECT_TRUE(scheduler.Notifications().empty());
    // A valid time, but without the seven fractional digits of the round-trip form, so it is not
    // accepted and no reminder appears.
    load("2026-07-01T12:00:00Z");
    EXPECT_TRUE(scheduler.Notifications().empty());

    const DateTime won(2026, 7, 1, 12, 0, 0, DateTimeKind::Utc);
    load(won.ToString("O"));
    const auto notifications = scheduler.Notifications();
    ASSERT_EQ(notifications.size(), 1U);
    // Compared exactly, with no tolerance: 1 July at 12:00 UTC plus five days is 6 July at 12:00
    // UTC.
    EXPECT_EQ(notifications[0].FireTime, won + TimeSpan::FromDays(5));
    EXPECT_EQ(scheduler.Save({}).AsObject()["FirstSpecOpsCompletedTime"].AsString(), "2026-07-01T12:00:00.0000000Z");

    // A save that holds "not yet" clears it; one without the time leaves it.
    load("");
    EXPECT_EQ(scheduler.Notifications().size(), 1U);
    load(DateTime::MinValue().ToString("O"));
    EXPECT_TRUE(scheduler.Notifications().empty());
}

// Reading the table accepts the duplicate; the error comes at lookup, and for the repeated level
// alone. Level 3 still answers with 30, while level 2 throws instead of picking 10 or 20.
TEST_F(PlayerProfile, AnExperienceLevelListedTwiceCannotBeLookedUp) {
    XPLevelData table;
    ReadJson(JsonValue::Parse(R"({"maxXPLevel": 4, "xpLevels": [{"level": 2, "xpToNextLevel": 10},
                                 {"level": 3, "xpToNextLevel": 30}, {"level": 2, "xpToNextLevel": 20}]})"),
             table);
    EXPECT_EQ(table.GetXPLevelInfo(3).xpToNextLevel, 30);
    EXPECT_THROW(table.GetXPLevelInfo(2), InvalidOperationError);
}

TEST_F(PlayerProfile, TheRegionListRefusesTwoRegionsOfOneIdAndAListWithoutAValidRegion) {
    RegionList& regions = User().Regions();
    EXPECT_EQ(regions[regions[1].UniqueId()], &regions[1]);
    // An unknown id gives null, whereas an id held twice throws. Callers need a null check for the
    // first case.
    EXPECT_EQ(regions[std::string_view("no-such-region")], nullptr);
    EXPECT_FALSE(regions.LastRegion()->IsEmpty());

    // Building the list with a repeated region succeeds; the lookup by id is what refuses it.
    const RegionList twice({&regions[1], &regions[1]});
    EXPECT_THROW(twice[regions[1].UniqueId()], InvalidOperationError);
    EXPECT_THROW(RegionList({}).LastRegion(), InvalidOperationError);
}

TEST_F(PlayerProfile, EveryMarkAndTimeSurvivesARelaunch) {
    // Pairs a getter with its setter as member pointers, so a new counter is covered by adding one
    // row to the table below.
    struct Number {
        int (Profile::*get)() const;
        void (Profile::*set)(int);
    };
    struct Flag {
        bool (Profile::*get)() const;
        void (Profile::*set)(bool);
    };
    const std::vector<Number> numbers = {
        {&Profile::NumberOfOutOfEnergy, &Profile::SetNumberOfOutOfEnergy},
        {&Profile::NumberOfEnergyRefills, &Profile::SetNumberOfEnergyRefills},
        {&Profile::NumberOfGiftedPowerUps, &Profile::SetNumberOfGiftedPowerUps},
        {&Profile::NumberOfGiftedSC, &Profile::SetNumberOfGiftedSC},
        {&Profile::NumberOfConsecutiveLosses, &Profile::SetNumberOfConsecutiveLosses},
    };
    const std::vector<Flag> flags = {
        {&Profile::PendingFrustrationGift, &Profile::SetPendingFrustrationGift},
        {&Profile::PengingUpgradeGift, &Profile::SetPengingUpgradeGift},
        {&Profile::BetterWeaponNeededNotify, &Profile::SetBetterWeaponNeededNotify},
        {&Profile::ArsenalNotify, &Profile::SetArsenalNotify},
        {&Profile::StarterPackNotify, &Profile::SetStarterPackNotify},
        {&Profile::MultiKillNotify, &Profile::SetMultiKillNotify},
        {&Profile::DailyNotify, &Profile::SetDailyNotify},
        {&Profile::SpecOpsNotify, &Profile::SetSpecOpsNotify},
        {&Profile::HasReceivedFacebookGems, &Profile::SetHasReceivedFacebookGems},
        {&Profile::HasSeenWantedTutorialPopup, &Profile::SetHasSeenWantedTutorialPopup},
        {&Profile::HasSeenSilencerTutorial, &Profile::SetHasSeenSilencerTutorial},
        {&Profile::HasSeenSilencerReminder, &Profile::SetHasSeenSilencerReminder},
        {&Profile::HasSeenSilencerReminder2, &Profile::SetHasSeenSilencerReminder2},
        {&Profile::HasSeenModsTutorial, &Profile::SetHasSeenModsTutorial},
        {&Profile::HasSeenPvPLockedDialog, &Profile::SetHasSeenPvPLockedDialog},
        {&Profile::HasSeenDezivesNestTutorial, &Profile::SetHasSeenDezivesNestTutorial},
    };
    // The counters receive 2, 3, 4, 5 and 6. As no two are equal, a pair saved under each other's
    // key would show.
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        (User().*numbers[index].set)(static_cast<int>(index) + 2);
    }
    for (const Flag& flag : flags) (User().*flag.set)(true);
    // Too large for 32 bits, so a narrowing on the way to the file or back would show.
    User().SetPendingSCGift(6'000'000'000);
    // Moved nine years back, so the value read later cannot be a default worked out anew at
    // launch.
    const DateTime gifts = User().TimeToReceiveGifts().AddYears(-9);
    User().SetTimeToReceiveGifts(gifts);
    User().RegisterHeadShot();
    const DateTime created = User().CreationDateTime();
    // A few frames must pass, or the playing time would still be zero and its survival would prove
    // nothing.
    Game().Frames(3);
    const TimeSpan played = User().TotalPlayingTime();
    ASSERT_GT(played, TimeSpan::Zero());

    Relaunch();
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        EXPECT_EQ((User().*numbers[index].get)(), static_cast<int>(index) + 2) << index;
    }
    for (std::size_t index = 0; index < flags.size(); ++index) EXPECT_TRUE((User().*flags[index].get)()) << index;
    EXPECT_EQ(User().PendingSCGift(), 6'000'000'000);
    // Dates are saved to the millisecond.
    EXPECT_NEAR((User().TimeToReceiveGifts() - gifts).TotalMilliseconds(), 0, 1);
    EXPECT_EQ(User().TotalHeadShots(), 1);
    EXPECT_NEAR((User().CreationDateTime() - created).TotalMilliseconds(), 0, 1);
    // At least as much, not equal, since the relaunched game may already have added time of its
    // own.
    EXPECT_GE(User().TotalPlayingTime(), played);
}

// Compares the keys as a sequence, so a member that is added, dropped, renamed or moved fails the
// test.
TEST_F(PlayerProfile, TheSectionWritesItsMembersInTheFormatsOrder) {
    const core::SaveValue section = User().Save({});
    std::vector<std::string> keys;
    for (const auto& [key, value] : section.AsObject()) keys.push_back(key);
    // Some keys differ from their accessors: DailyNotify is saved as "DailyMissionNotify",
    // HasSeenPvPLockedDialog as "HasSeenPvPLockedTutorial" and TotalHeadShots as
    // "NumberOfHeadshots". Renaming an accessor must leave its key alone. A selected weapon would
    // add a key, but a new player has none.
    const std::vector<std::string> expected = {"Regions",
                                               "Inventory",
                                               "TimeToReceiveGifts",
                                               "TotalPlayingTime",
                                               "XPLevel",
                                               "XP",
                                               "CreationDateTime",
                                               "NumberOfOutOfEnergy",
                                               "NumberOfEnergyRefills",
                                               "NumberOfGiftedSC",
                                               "NumberOfGiftedPowerUps",
                                               "PendingSCGift",
                                               "PendingUpgradeGift",
                                               "PendingFrustrationGift",
                                               "BetterWeaponNeededNotify",
                                               "ArsenalNotify",
                                               "StarterPackNotify",
                                               "MultiKillNotify",
                                               "DailyMissionNotify",
                                               "SpecOpsNotify",
                                               "NumberOfHeadshots",
                                               "HasReceivedFacebookGems",
                                               "HasSeenWantedTutorialPopup",
                                               "HasSeenSilencerTutorial",
                                               "HasSeenSilencerReminder",
                                               "HasSeenSilencerReminder2",
                                               "NumberOfConsecutiveLosses",
                                               "HasSeenModsTutorial",
                                               "HasSeenPvPLockedTutorial",
                                               "HasSeenDezivesNestTutorial"};
    EXPECT_EQ(keys, expected);
}

TEST_F(PlayerProfile, TheInventorySavesOwnedWeaponsWithEveryOtherItemAndLoadsOnlyWhatItKnows) {
    weapons::WeaponData& weapon = User().FirstWeapon();
    // With an amount of 0 the weapon counts as not owned and is left out of the section, while the
    // cash item is written.
    weapon.SetAmount(0);
    User().SetSoftCurrency(70);
    const core::SaveValue section = User().Inventory().Save({});
    const core::SaveObject& items = section.AsObject()["Items"].AsObject();
    EXPECT_FALSE(items.Has(weapon.UniqueId()));
    ASSERT_TRUE(items.Has(User().SoftCurrencyData().UniqueId()));

    std::vector<std::string> changed;
    User().Inventory().ItemAmountChanged.Subscribe([&](core::ItemData& item, int, int amount) {
        changed.push_back(fmt::format("{} {}", item.UniqueId(), amount));
    });
    // The weapon is gained after the section was saved, so the section does not mention it. The
    // list is then cleared, because setting the amount raises the event too.
    weapon.SetAmount(1);
    changed.clear();
    core::SaveObject withStranger = items;
    // An entry with a well-formed value but an unknown id, so it can be skipped for its id alone.
    withStranger.Set("no-such-item", items[User().SoftCurrencyData().UniqueId()]);
    User().Inventory().Load(core::SaveObject().Set("Items", withStranger), {});
    // Nothing is announced: the cash is 70 on both sides, the unknown id is passed over, and the
    // weapon missing from the section keeps its amount of 1.
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(weapon.Amount(), 1);

    User().SetSoftCurrency(5);
    changed.clear();
    User().Inventory().Load(section, {});
    // Cash goes from 5 back to 70, the one amount that differs, so exactly one change is heard.
    EXPECT_THAT(changed, ElementsAre(User().SoftCurrencyData().UniqueId() + " 70"));
}

/// An item kind with an activation step of its own, which counts its runs.
class ActivatedItem : public core::GenericItemData {
public:
    void OnLoaded() override { ++activations; }
    int activations = 0;
};
KARVEX_ASSET(ActivatedItem);

// Building an inventory takes every item through its activation step, whatever its kind, after giving it the first of
// its starting amounts, and hears its changes from then on.
TEST_F(PlayerProfile, TheInventoryActivatesEveryItemItHolds) {
    const Ref<ActivatedItem> item = CreateAsset<ActivatedItem>();
    // Counted as a difference, since creating the asset may already have run the step.
    const int before = item->activations;
    Inventory::InventoryData data;
    data.items = {item};
    // The same item is listed twice. The first entry wins, giving 4 and not 9 or the sum of 13.
    data.initialItems = {{item, 4}, {item, 9}};
    Inventory inventory(data, App::Store());
    EXPECT_EQ(item->activations, before + 1);
    EXPECT_EQ(item->Amount(), 4);
    std::vector<int> amounts;
    inventory.ItemAmountChanged.Subscribe([&](core::ItemData&, int, int amount) { amounts.push_back(amount); });
    item->SetAmount(6);
    EXPECT_THAT(amounts, ElementsAre(6));
}

TEST_F(PlayerProfile, TheRegionListUnlocksEachRegionOnceAndAnswersForTiersWithinItsEnds) {
    RegionList& regions = User().Regions();
    const int last = regions.Count() - 1;
    // Tier n stands for the region at index n - 1. Tiers outside the list are held to its ends, so
    // 0 gives the first region and last + 5 the last.
    EXPECT_EQ(regions.RegionForTier(0), &regions[0]);
    EXPECT_EQ(regions.RegionForTier(1), &regions[0]);
    EXPECT_EQ(regions.RegionForTier(last + 5), &regions[last]);
    EXPECT_EQ(regions.NextToUnlock(), &regions[1]);

    std::vector<std::string> heard;
    regions.RegionUnlocked.Subscribe([&](campaign::RegionData& region) { heard.push_back(region.UniqueId()); });
    regions.SelectedRegionChanged.Subscribe([&] { heard.emplace_back("selected"); });
    // The first call unlocks the second region and selects it, in that order. The repeated call
    // and the one for the last region, which has no successor, do nothing.
    regions.UnlockNextRegion(regions[0]);
    regions.UnlockNextRegion(regions[0]);
    regions.UnlockNextRegion(regions[last]);
    EXPECT_THAT(heard, ElementsAre(regions[1].UniqueId(), "selected"));
    EXPECT_EQ(regions.Selected(), &regions[1]);
    EXPECT_EQ(regions.RegionForTier(User().CurrentProgressTier()), regions.Top());
}

TEST_F(PlayerProfile, SelectedMissionsCanBeRetraced) {
    RegionList& regions = User().Regions();
    campaign::LevelList& levels = regions[0].NormalLevels();
    // Leaves a trail of missions 0, 1 and 2, with 2 as the current one.
    for (const int index : {0, 1, 2}) regions.SetSelectedLevel(&levels[index]);
    EXPECT_EQ(App::SelectedLevel(), &levels[2]);
    // Each call with true steps one mission further back: first 1, then 0. With the trail used up,
    // the third call falls back to the region's default mission.
    EXPECT_EQ(regions.PreviousSelectedLevel(true), &levels[1]);
    EXPECT_EQ(regions.PreviousSelectedLevel(true), &levels[0]);
    const Ref<campaign::LevelData> fallback = regions.Selected()->GetRegionDefaultLevel();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(regions.PreviousSelectedLevel(true), fallback);
}

// A region that has chosen no mission yet when the list is set up leaves nothing to go back to, so going back finds its
// default mission, not an empty entry.
TEST_F(PlayerProfile, GoingBackBeforeAnyMissionWasChosenFindsTheDefaultMission) {
    RegionList& regions = User().Regions();
    regions.SetupAfterLoad();
    const Ref<campaign::LevelData> fallback = regions.Selected()->GetRegionDefaultLevel();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(regions.PreviousSelectedLevel(false), fallback);
}

// A region of another list is refused even when its number is that of the selection.
TEST_F(PlayerProfile, TheRegionListRefusesARegionOfAnotherListWhoseNumberIsTheSelections) {
    RegionList& regions = User().Regions();
    // Putting the second region into a list of its own gives it the number 0, the same as the
    // first region has in the full list. The two asserts confirm this clash before the refusal is
    // tried.
    RegionList second({&regions[1]});
    ASSERT_EQ(regions[0].Number(), 0);
    ASSERT_EQ(regions[1].Number(), 0);
    // The number alone would match the current selection, so the list has to compare the region
    // itself. The refused call leaves the selection as it was.
    EXPECT_THROW(second.SetSelected(&regions[0]), ArgumentError);
    EXPECT_EQ(second.Selected(), &regions[1]);
}

// Loading adds to what is in memory: a key the section lacks keeps its value, and one it holds is
// overwritten.
TEST_F(PlayerProfile, CustomPreferencesMergeOverThoseInMemory) {
    CustomPrefs::SetInt("kept", 5);
    CustomPrefs::SetInt("replaced", 1);
    CustomPrefs::Load(core::SaveObject().Set("Ints", core::SaveObject().Set("replaced", -1)));
    // A bool is read from the stored int: 5 counts as true and -1 as false. The default of true
    // for "replaced" shows that the stored value, not the default, gave the answer.
    EXPECT_TRUE(CustomPrefs::GetBool("kept"));
    EXPECT_FALSE(CustomPrefs::GetBool("replaced", true));
    // This key was set neither here nor in the section; loading an object adds it.
    EXPECT_TRUE(CustomPrefs::HasKey("ShowedControlsPopup"));

    // Saved in the order they were first set.
    const core::SaveValue section = CustomPrefs::Save();
    std::vector<std::string> saved;
    for (const auto& [key, value] : section.AsObject()["Ints"].AsObject()) saved.push_back(key);
    const auto kept = std::ranges::find(saved, "kept");
    // Overwriting "replaced" through the load keeps its place, so it stays between "kept" and the
    // key the load added last.
    EXPECT_LT(kept, std::ranges::find(saved, "replaced"));
    EXPECT_LT(std::ranges::find(saved, "replaced"), std::ranges::find(saved, "ShowedControlsPopup"));
}

TEST_F(PlayerProfile, CustomPreferencesWriteEveryMemberAndIgnoreASectionThatIsNoObject) {
    // Empty maps still write their members.
    const core::SaveValue saved = CustomPrefs::Save();
    const core::SaveObject& empty = saved.AsObject();
    for (const char* member : {"Ints", "Strings", "Floats"}) {
        EXPECT_TRUE(empty[member].IsObject()) << member;
    }

    // No section at all, or one that is no object: nothing is merged, and the migration does not run.
    CustomPrefs::Load(core::SaveValue());
    CustomPrefs::Load(core::SaveValue(3));
    EXPECT_FALSE(CustomPrefs::HasKey("ShowedControlsPopup"));

    // A section without floats still merges the rest, and migrates.
    CustomPrefs::Load(core::SaveObject().Set("Strings", core::SaveObject().Set("name", "Ada")));
    EXPECT_EQ(CustomPrefs::GetString("name"), "Ada");
    // The default of -1 tells a stored 0 from a missing key, so the migration did write the value.
    EXPECT_EQ(CustomPrefs::GetInt("ShowedControlsPopup", -1), 0);

    CustomPrefs::SetFloat("only a float", 0.5f);
    // HasKey finds a key of any of the kinds, but GetInt does not read a float. It returns its
    // default of 7, so HasKey is no promise that a typed read will succeed.
    EXPECT_TRUE(CustomPrefs::HasKey("only a float"));
    EXPECT_EQ(CustomPrefs::GetInt("only a float", 7), 7);
}

// Members are merged one after the other and nothing is rolled back. The ints are already in
// memory when the strings turn out to be a number and FormatError is thrown, so a caller that
// catches it is left with a partial load.
TEST_F(PlayerProfile, CustomPreferencesStopLoadingAtAMemberThatIsNoObject) {
    const core::SaveObject section =
        core::SaveObject().Set("Ints", core::SaveObject().Set("merged", 2)).Set("Strings", 4);
    EXPECT_THROW(CustomPrefs::Load(section), FormatError);
    EXPECT_EQ(CustomPrefs::GetInt("merged"), 2);
}

}  // namespace
}  // namespace karvex::profile
