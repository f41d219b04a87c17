/*
 * Exercises the mod system end to end: owned entries, the slot row, timed expiry, packs,
 * analytics, saving, server sync and pictures. The tests act through the app's single ModManager:
 * they add an entry, equip it into a slot, move the game clock on and then read the collection and
 * the slots back. Collection and slots are meant to share one entry object, so many checks compare
 * pointers and not just ids. Time passes by advancing the clock and then running frames, and
 * server state enters either as a rebuilt profile or through a connected backend world.
 */
#include "game/mods/model/mod_manager.h"

#include "framework/localization/localization.h"

#include "backend/backend.h"
#include "backend/world.h"
#include "base/errors.h"
#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/mod_analytics.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/metagame/profile/metagame_player.h"
#include "game/metagame/records/player_profile.h"
#include "game/mods/effects/stat_mods.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/sync_scheduler.h"

namespace karvex::mods {
namespace {

// The first of these is upgradable, so a further copy raises its level; the other two are timed,
// so further copies of one level are counted and each runs for a limited time once equipped.
constexpr const char* MoreBullets = "mod_morebullets";
constexpr const char* EvenMoreBullets = "mod_evenmorebullets";
constexpr const char* RapidFire = "mod_rapidfire";

class Mods : public GameTest {
protected:
    // The app is created offline, so the mod tests built on this fixture run without a backend;
    // the online fixture below replaces this method instead of extending it.
    void SetUp() override {
        CreateApp({.offline = true});
        App::User().SetHasSeenModsTutorial(true);
    }

    static ModManager& Manager() { return App::ModManager(); }
    // Dereferences the lookup directly, so the id must be one the catalogue knows. The reference
    // is to the catalogue's own object: whatever a test writes through it stays changed until it
    // is written back.
    static ModData& Mod(const char* id) { return *Manager().GetModFromId(id); }
    // Gives the first entry with that id, whatever its level. When a timed mod is owned at two
    // levels, only the earlier entry can be reached this way. Null means that nothing with the id
    // is owned, which the tests use to show that an entry is gone.
    static ModItemPtr Owned(const char* id) {
        for (const ModItemPtr& mod : Manager().OwnedMods()) {
            if (mod->ModInfo()->UniqueId() == id) return mod;
        }
        return nullptr;
    }
    // GetSlot clamps its index, so an index past the end reads the last slot instead of failing.
    // Null means that the slot holds no entry, which is true of an empty slot and of a locked one.
    static ModItemPtr Slot(int index) { return Manager().ModSlotListContainer().GetSlot(index).ModItem(); }
    // Minutes by level, the same line as DefaultDurationCurve: level 1 gives 30 + 30 = 60 minutes
    // and level 2 gives 90.
    static TimeSpan FullDuration(int level) { return TimeSpan(0, 30 + 30 * level, 0); }
    // Moving the clock alone changes nothing in the slots: the frames that follow let the running
    // routines see the new time and act on it. The whole span is one jump, so nothing runs at the
    // moments in between.
    void Pass(TimeSpan span) {
        Game().Clock().Advance(static_cast<double>(span.Ticks()) / TimeSpan::TicksPerSecond);
        Game().Frames(2);
    }

    /// A rebuild from a server profile that holds the device's own state and these mods.
    void Sync(const std::vector<metagame::PlayerModInfo>& records) {
        // Built at the first call and kept for later ones, so that repeated syncs in a test go
        // through the same objects. The order matters, because the last object is constructed from
        // those before it.
        if (!_sync) {
            metagame::IMetagameCommunication& communication = App::MetagameCommunication();
            _player.emplace(App::MetagamePlayerHolder());
            _players.emplace(communication);
            _scheduler.emplace(communication, App::RoutineHelper());
            _sync.emplace(App::User(), App::Store(), App::GearManager(), App::ModManager(),
                          metagame::PlayerSyncHandler(*_scheduler), metagame::ItemSyncHandler(*_scheduler),
                          App::RoutineHelper(), *_player, *_players);
        }
        // Starting from the device's own profile keeps gear, currency and the rest equal on both
        // sides, so the rebuild differs from the local state in the mods alone.
        metagame::PlayerProfile server =
            metagame::LocalProfileBuilder(App::User(), App::Store(), App::GearManager(), App::ModManager())
                .BuildLocalPlayerProfile();
        // Replaces the whole list: a mod that is owned locally but absent from the records is
        // absent from the server's profile too.
        server.mods = records;
        _sync->RebuildLocalProfileFromServer(server);
    }

private:
    // Declared in the order in which they are built. Members are destroyed in reverse, so the sync
    // object goes before the scheduler and the players it was given.
    std::optional<metagame::MetagamePlayer> _player;
    std::optional<metagame::PlayerHandler> _players;
    std::optional<metagame::SyncScheduler> _scheduler;
    std::optional<metagame::LocalProfileSync> _sync;
};

// The curves are for the mods themselves; this one lets the test read them.
class CurveProbe : public UpgrStatModData {
public:
    using ModData::CalcStat;
    std::string GetModDescription() override { return {}; }
    weapons::Params& ApplyMod(weapons::Params& param) override { return param; }

protected:
    void CalcSpecificModStats(int /*modLevel*/) override {}
};

// Pins the numbers the stat curves give, then checks that the duration text carries seconds into
// minutes and minutes into hours, in English and in Arabic.
TEST_F(Mods, TheStatCurvesAndTheDurationTextGiveTheirWorkedValues) {
    const CurveProbe mod;
    struct Case {
        ModStatCurve curve;
        int values[5];
    };
    // Values for x from 1 to 5. XPlusOne is x + 1; TriangleBase1 is 1 + x(x-1)/2, so 5 gives 1 +
    // 10 = 11; PowerOf2 is 2^(x-1), so 5 gives 16; the duration curve is 30 + 30x, so 5 gives 180.
    for (const Case& c :
         {Case{ModStatCurve::XPlusOne, {2, 3, 4, 5, 6}}, Case{ModStatCurve::TriangleBase1, {1, 2, 4, 7, 11}},
          Case{ModStatCurve::PowerOf2, {1, 2, 4, 8, 16}},
          Case{ModStatCurve::DefaultDurationCurve, {60, 90, 120, 150, 180}}}) {
        for (int x = 1; x <= 5; ++x)
            EXPECT_EQ(mod.CalcStat(x, c.curve), c.values[x - 1]) << static_cast<int>(c.curve) << " at " << x;
    }
    // 2^-1 is a half, which rounds to the even 0; level 19 is worth 2^18.
    EXPECT_EQ(mod.CalcStat(0, ModStatCurve::PowerOf2), 0);
    EXPECT_EQ(mod.CalcStat(19, ModStatCurve::PowerOf2), 262144);
    // A curve value that the calculation has no case for must throw and not pass as some number.
    EXPECT_THROW(mod.CalcStat(1, static_cast<ModStatCurve>(7)), ArgumentError);
    // 1 + 0*3 + 2*3^2, and nothing for no coefficients.
    EXPECT_FLOAT_EQ(mod.CalcStat(3.0F, {1.0F, 0.0F, 2.0F}), 19);
    EXPECT_FLOAT_EQ(mod.CalcStat(3.0F, std::initializer_list<float>{}), 0);

    auto& timed = static_cast<TemporaryModData&>(Mod(EvenMoreBullets));
    // Kept because the setters below change the catalogue's own mod; the last lines of the test
    // write these values back.
    const int hours = timed.DurationHours(), minutes = timed.DurationMinutes(), seconds = timed.DurationSeconds();
    // Parts over 59 are carried on: 90 seconds are 1 minute 30, which makes 76 minutes, and those
    // are 1 hour 16.
    timed.SetDurationHours(0);
    timed.SetDurationMinutes(75);
    timed.SetDurationSeconds(90);
    EXPECT_EQ(timed.DurationString(), "LASTS 1 H 16 MIN 30 S");
    // Arabic is drawn right to left from a mirrored line in which the placeholders keep their order, so its text
    // names them from the last: read from the right, the hours stand by "س" and the seconds by "ث".
    using localization::Localization;
    Localization::SetLanguage(Localization::Arabic);
    // The new language does not have to be in place when SetLanguage returns, so frames run until
    // the text changes. The wait accepts any difference from the English line; the exact Arabic
    // text is checked after it.
    ASSERT_TRUE(Game().RunUntil([&] { return timed.DurationString() != "LASTS 1 H 16 MIN 30 S"; }, 10));
    EXPECT_EQ(timed.DurationString(), "\uFE99 30 \uFEA9 16 \uFEB1 1 \uFEE1\uFEED\uFEAA\uFEF3");
    Localization::SetLanguage(Localization::English);
    ASSERT_TRUE(Game().RunUntil([&] { return timed.DurationString() == "LASTS 1 H 16 MIN 30 S"; }, 10));
    timed.SetDurationHours(hours);
    timed.SetDurationMinutes(minutes);
    timed.SetDurationSeconds(seconds);
}

// Follows single entries through the limits on amount, level and experience, and through the
// events they raise. Entries made by ModItem::Create stand outside the collection; the last part
// needs an owned one, to see it leave the collection.
TEST_F(Mods, AnEntryKeepsItsLevelAndCopiesInRangeGainsOneLevelAtATimeAndGoesAtNoCopies) {
    // Asked for five copies, an upgradable entry holds one, since its copies are turned into
    // levels, while a timed entry keeps all five. The last argument is the expiry, and -1 stands
    // for none.
    EXPECT_EQ(ModItem::Create(&Mod(MoreBullets), 1, 0, 5, -1)->Amount(), 1);
    EXPECT_EQ(ModItem::Create(&Mod(EvenMoreBullets), 1, 0, 5, -1)->Amount(), 5);
    // An expiry in Unix seconds, fractions and all.
    EXPECT_EQ(ModItem::Create(&Mod(EvenMoreBullets), 1, 0, 1, 86400.5)->ExpireTime(),
              DateTime(1970, 1, 2, 0, 0, 0, DateTimeKind::Utc).AddSeconds(0.5));

    const ModItemPtr levelled = ModItem::Create(&Mod(MoreBullets), 1, 0, 1, -1);
    EXPECT_EQ(levelled->TotalDuration(), TimeSpan::MaxValue());
    // 700,000 days are over 1,900 years, so a missing expiry counts as a date near the start of
    // the calendar. A negative remaining time therefore does not by itself mean that a timed copy
    // has run out.
    EXPECT_LT(levelled->RemaningTime(), TimeSpan::FromDays(-700000)) << "no expiry is long past";
    // Never refreshed, it has no threshold yet, and the saved share of it is nought.
    const core::SaveObject saved = levelled->Save(core::SaveDocument()).AsObject();
    EXPECT_EQ(saved[ModItem::SaveTag::CurrentXpPercent].AsDouble(), 0);
    // Level 1 has a threshold of 2^0 = 1, so 5 points pay for one level and leave 4. Those 4
    // exceed level 2's threshold of 2, yet the entry stays at 2, because one call gives one level
    // at most.
    levelled->SetCurrentXp(5);
    EXPECT_EQ(levelled->CurrentLevel(), 2);
    EXPECT_EQ(levelled->CurrentXp(), 4);
    // The level is capped at 20, and the 4 points left over from before are dropped with the
    // change.
    levelled->SetCurrentLevel(25);
    EXPECT_EQ(levelled->CurrentLevel(), 20);
    EXPECT_EQ(levelled->CurrentXp(), 0);
    int xpEvents = 0;
    levelled->ModCurrentXpChanged.Subscribe([&](ModItem&, int, int) { ++xpEvents; });
    levelled->SetCurrentXp(3);
    EXPECT_EQ(levelled->CurrentXp(), 0);
    EXPECT_EQ(xpEvents, 0) << "the top level gains nothing";

    Manager().AddOwnedMod(Mod(EvenMoreBullets), 1, 0);
    const ModItemPtr timed = Owned(EvenMoreBullets);
    timed->SetAmount(Mod(EvenMoreBullets).MaxAmount() + 5);
    EXPECT_EQ(timed->Amount(), Mod(EvenMoreBullets).MaxAmount());
    std::vector<std::pair<int, int>> amounts;
    bool destroyed = false;
    timed->ModAmountChanged.Subscribe([&](ModItem&, int old, int now) { amounts.emplace_back(old, now); });
    // Becomes true only if exactly one amount change was already recorded when this runs, so the
    // flag proves the order of the two events as well as the fact of the second.
    timed->ModDestroyed.Subscribe([&](ModItem&) { destroyed = amounts.size() == 1; });
    timed->SetAmount(0);
    // One event, going from the clamped maximum straight to 0. The earlier SetAmount is not in the
    // list because it came before the subscription.
    EXPECT_EQ(amounts, (std::vector<std::pair<int, int>>{{Mod(EvenMoreBullets).MaxAmount(), 0}}));
    EXPECT_TRUE(destroyed) << "cleaned after the change is told";
    EXPECT_EQ(Owned(EvenMoreBullets), nullptr);
}

// The slot row is addressed in two ways: by index, where any number leads to some slot, and by
// entry, where the answer is a pointer that is null if no slot holds that very object.
TEST_F(Mods, TheSlotRowClampsItsIndexesAndFindsASlotByTheVeryEntryItHolds) {
    ModSlotInfoList& row = Manager().ModSlotListContainer();
    const int count = row.MaxModSlots();
    // Indexes below zero lead to the first slot and those past the end to the last, so a caller
    // gets a valid reference but must not take it as proof that the index was in range.
    EXPECT_EQ(&row.GetSlot(-3), &row.Slots().front());
    EXPECT_EQ(&row.GetSlot(count + 5), &row.Slots().back());

    Manager().AddOwnedMod(Mod(MoreBullets), 2, 0);
    Manager().EquipMod(Owned(MoreBullets), 1, true, true, false);
    EXPECT_EQ(row.EquippedModsSlotIndexes(), std::vector<int>{1});
    EXPECT_EQ(row.GetSlot(*Owned(MoreBullets)), &row.GetSlot(1));
    EXPECT_EQ(row.GetSlot(*ModItem::Create(&Mod(MoreBullets), 2, 0, 1, -1)), nullptr) << "an equal entry is not it";

    // The third slot opens only with gear: what is written into it while it is locked is let go.
    ModSlot& locked = row.GetSlot(2);
    ASSERT_EQ(locked.SlotStatus(), ModSlotStatus::Locked);
    locked.SetModItem(Owned(MoreBullets));
    EXPECT_EQ(locked.ModItem(), nullptr);
    EXPECT_EQ(locked.SlotStatus(), ModSlotStatus::Locked);
}

TEST_F(Mods, DuplicatesOfAnUpgradableModLevelItUpAtMostOneLevelAtATime) {
    struct Case {
        int ownedLevel, ownedXp, duplicateLevel, level, xp;
    };
    // From the owned level's threshold of 2^(level-1): a duplicate of a lower level is worth its own threshold, one of
    // a higher level lifts the entry to it and brings the old threshold along.
    for (const Case& c : {Case{3, 1, 3, 4, 1}, Case{3, 1, 2, 3, 3}, Case{2, 1, 5, 5, 3}, Case{1, 0, 1, 2, 0}}) {
        // Clears the entry of the case before, since adding to it would merge and not start
        // afresh. In the first round nothing is owned, and the call must accept that.
        Manager().RemoveOwnedMod(Mod(MoreBullets), true, 1);
        Manager().AddOwnedMod(Mod(MoreBullets), c.ownedLevel, 0);
        // These points lie below the owned level's threshold in each case, so setting them does
        // not itself raise the level before the duplicate arrives.
        Owned(MoreBullets)->SetCurrentXp(c.ownedXp);
        Manager().AddOwnedMod(Mod(MoreBullets), c.duplicateLevel, 0);
        const ModItemPtr mod = Owned(MoreBullets);
        EXPECT_EQ(mod->CurrentLevel(), c.level) << c.ownedLevel << " + " << c.duplicateLevel;
        EXPECT_EQ(mod->CurrentXp(), c.xp) << c.ownedLevel << " + " << c.duplicateLevel;
        EXPECT_EQ(mod->Amount(), 1);
    }
    EXPECT_EQ(Manager().OwnedMods().size(), 1U);
}

// An entry read from the save has not had its stats refreshed, yet its level is worth as much as any other's.
TEST_F(Mods, ADuplicateOfAHigherLevelBringsTheSavedEntrysOwnWorth) {
    core::SaveObject entry;
    entry.Set(ModItem::SaveTag::ModID, MoreBullets);
    entry.Set(ModItem::SaveTag::CurrentLevel, 3);
    entry.Set(ModItem::SaveTag::Amount, 1);
    entry.Set(ModItem::SaveTag::CurrentXp, 1);
    core::SaveArray owned;
    owned.Add(entry);
    core::SaveObject section;
    section.Set(ModManager::SaveTag::OwnedMods, owned);
    // Loading builds the entry straight from these tags, with no refresh of its stats. Its worth
    // must then be worked out from its level: a threshold that was still unset would add nothing
    // and leave 1 point below instead of 5.
    Manager().Load(section, core::SaveDocument());

    // Level 3 is worth 4: 1 + 4 at level 5 (threshold 16).
    Manager().AddOwnedMod(Mod(MoreBullets), 5, 0);
    EXPECT_EQ(Owned(MoreBullets)->CurrentLevel(), 5);
    EXPECT_EQ(Owned(MoreBullets)->CurrentXp(), 5);
}

// A slot may hold an entry that the collection does not (one equipped from a list of its own): the first copy owned
// takes its place, so the slot and the collection speak of one entry from then on.
TEST_F(Mods, AFirstOwnedCopyOfAnUpgradableModTakesTheSlotThatHoldsThatMod) {
    // Made with the same mod and level as the copy added later, so only the pointers can tell the
    // two apart.
    const ModItemPtr outsider = ModItem::Create(Manager().GetModFromId(MoreBullets), 2, 0, 1, -1);
    Manager().EquipMod(outsider, 0, true, true, false);
    // Equipping does not require the entry to be owned, which is how slot and collection can come
    // to hold different objects for one mod.
    ASSERT_EQ(Slot(0), outsider);

    Manager().AddOwnedMod(Mod(MoreBullets), 2, 0);
    ASSERT_NE(Owned(MoreBullets), nullptr);
    EXPECT_EQ(Slot(0), Owned(MoreBullets));
    EXPECT_NE(Slot(0), outsider);
}

// Copies merge only when mod and level both match, because the level decides how long a copy
// lasts. Two copies of level 1 and one of level 2 make two entries, in the order they were first
// added.
TEST_F(Mods, TimedModsCountCopiesOfOneLevelAndAnotherLevelIsAnotherEntry) {
    Manager().AddOwnedMod(Mod(EvenMoreBullets), 1, 0);
    Manager().AddOwnedMod(Mod(EvenMoreBullets), 1, 0);
    Manager().AddOwnedMod(Mod(EvenMoreBullets), 2, 0);
    ASSERT_EQ(Manager().OwnedMods().size(), 2U);
    EXPECT_EQ(Manager().OwnedMods()[0]->Amount(), 2);
    EXPECT_EQ(Manager().OwnedMods()[1]->Amount(), 1);
}

TEST_F(Mods, ATimedModRunsItsDurationInItsSlotAndIsUsedUpAtItsExpiry) {
    Manager().AddOwnedMod(Mod(EvenMoreBullets), 1, 0);
    Manager().AddOwnedMod(Mod(EvenMoreBullets), 1, 0);
    const ModItemPtr mod = Owned(EvenMoreBullets);
    Manager().EquipMod(mod, 0, true, true, false);
    // Exactly the full hour, as the clock has not moved between equipping and reading. The time
    // starts with equipping and not with the purchase.
    EXPECT_EQ(mod->RemaningTime(), FullDuration(1));

    // Stops at 59:59, one second short, where the entry must still be in its slot; the next two
    // seconds take it to 1:00:01 and past the expiry. One of the two copies is then charged and
    // the other stays owned but unequipped.
    Pass(FullDuration(1) - TimeSpan(0, 0, 1));
    EXPECT_EQ(Slot(0), mod);
    Pass(TimeSpan(0, 0, 2));
    EXPECT_EQ(Slot(0), nullptr);
    EXPECT_EQ(mod->Amount(), 1);

    // The next copy runs a whole duration again.
    Manager().EquipMod(mod, 0, true, true, false);
    EXPECT_EQ(mod->RemaningTime(), FullDuration(1));
    // This was the last copy, so the expiry takes the entry out of the collection as well as out
    // of the slot.
    Pass(FullDuration(1) + TimeSpan(0, 0, 1));
    EXPECT_EQ(Slot(0), nullptr);
    EXPECT_EQ(Owned(EvenMoreBullets), nullptr);
}

// Emptying its slot by the slot's index renews the time too: kept, the spent copy's time would use up the next copy
// as soon as it is equipped.
TEST_F(Mods, ReplacingOrUnequippingATimedModRenewsTheTimeOfItsNextCopy) {
    enum class Way { Replace, UnequipEntry, UnequipSlot };
    for (const Way way : {Way::Replace, Way::UnequipEntry, Way::UnequipSlot}) {
        const bool replace = way == Way::Replace;
        // Two copies, so that one is left to inspect after the running one is spent.
        Manager().AddOwnedMod(Mod(RapidFire), 1, 0);
        Manager().AddOwnedMod(Mod(RapidFire), 1, 0);
        const ModItemPtr timed = Owned(RapidFire);
        Manager().EquipMod(timed, 0, true, true, false);
        // Leaves 10 of the 60 minutes. The 15 minutes that pass later therefore cross the old
        // expiry, which is when a routine still running would charge a second copy.
        Pass(TimeSpan(0, 50, 0));
        if (replace) {
            Manager().AddOwnedMod(Mod(MoreBullets), 1, 0);
            Manager().EquipMod(Owned(MoreBullets), 0, true, true, false);
            EXPECT_EQ(Slot(0), Owned(MoreBullets));
        } else if (way == Way::UnequipEntry) {
            Manager().UnequipMod(timed, true);
            EXPECT_EQ(Slot(0), nullptr);
        } else {
            Manager().UnequipMod(0);
            EXPECT_EQ(Slot(0), nullptr);
        }
        EXPECT_EQ(timed->Amount(), 1) << static_cast<int>(way);
        // The replaced copy's routine is gone: it charges nothing when its old time runs out.
        Pass(TimeSpan(0, 15, 0));
        EXPECT_EQ(timed->Amount(), 1) << static_cast<int>(way);

        // Slot 1, because after a replacement slot 0 is still held by the other mod.
        Manager().EquipMod(timed, 1, true, true, false);
        EXPECT_EQ(timed->RemaningTime(), FullDuration(1)) << static_cast<int>(way);
        // Leaves the collection without either mod for the next way. After the two unequipping
        // ways the second call finds nothing to remove.
        Manager().RemoveOwnedMod(*timed, true);
        Manager().RemoveOwnedMod(Mod(MoreBullets), true, 1);
    }
}

TEST_F(Mods, OneEntryOfAModIsEquippedAtATimeAndALockedSlotTakesNothing) {
    Manager().AddOwnedMod(Mod(MoreBullets), 1, 0);
    Manager().EquipMod(Owned(MoreBullets), 0, true, true, false);
    // The entry already sits in slot 0, so this request is ignored: it is neither moved nor shown
    // twice.
    Manager().EquipMod(Owned(MoreBullets), 1, true, true, false);
    EXPECT_EQ(Slot(1), nullptr);

    Manager().AddOwnedMod(Mod(RapidFire), 1, 0);
    // Index 99 is clamped to the last slot, so the lock checked is that slot's, and equipping with
    // the same index must be refused for it as well.
    ASSERT_EQ(Manager().ModSlotListContainer().GetSlot(99).SlotStatus(), ModSlotStatus::Locked);
    Manager().EquipMod(Owned(RapidFire), 99, true, true, false);
    EXPECT_EQ(Slot(3), nullptr);
    // Counts the unlocked slots, not the free ones: slot 0 is in use and is still among the two.
    EXPECT_EQ(Manager().AvailableModSlotCount(), 2);
}

// The custom chances are only reported, and always between 0 and 100; the level range is the description's.
TEST_F(Mods, APacksCustomChancesAreReportedWithinNoughtToAHundred) {
    const Ref<StoreModPackData> box = Resources::Load<StoreModPackData>("mods/packs/TreasureBox");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->MinModLevel(), 1);
    EXPECT_EQ(box->MaxModLevel(), 5);
    EXPECT_FALSE(box->UseCustomChance());
    EXPECT_FLOAT_EQ(box->WeaponDropChance(), 2);
    // The switch decides which number WeaponDropChance reports: the box's own 2 while it is off,
    // the custom chance while it is on.
    box->SetUseCustomChance(true);
    // Clamped at both ends: 150 reads as 100 and -3 as 0, while 40 passes unchanged.
    for (const auto& [written, read] : {std::pair{150.0F, 100.0F}, {-3.0F, 0.0F}, {40.0F, 40.0F}}) {
        box->SetCustomWeaponChance(written);
        EXPECT_FLOAT_EQ(box->CustomWeaponChance(), read) << written;
        EXPECT_FLOAT_EQ(box->WeaponDropChance(), read) << written;
    }
    box->SetUseCustomChance(false);

    const Ref<StoreModGearPackData> tournament = CreateAsset<StoreModGearPackData>();
    // The custom chance of 30 is present from the start but has no effect until the switch is on,
    // so the first reading is 7.
    ReadJson(JsonValue::Parse(R"({"_percentGearDropChance": 7, "_customGearChance": 30})"), *tournament);
    EXPECT_TRUE(tournament->GearGatchaList().empty());
    EXPECT_FLOAT_EQ(tournament->GearDropChance(), 7);
    EXPECT_FALSE(tournament->UseGearCustomChance());
    tournament->SetUseGearCustomChance(true);
    EXPECT_TRUE(tournament->UseGearCustomChance());
    EXPECT_FLOAT_EQ(tournament->GearDropChance(), 30);
    tournament->SetCustomGearChance(120);
    EXPECT_FLOAT_EQ(tournament->CustomGearChance(), 100);
    EXPECT_FLOAT_EQ(tournament->GearDropChance(), 100);
    // Gear and weapons have a switch each; turning on the one for gear has left this one off.
    EXPECT_FALSE(tournament->UseWeaponCustomChance());
    tournament->SetUseWeaponCustomChance(true);
    EXPECT_TRUE(tournament->UseWeaponCustomChance());
    for (const auto& [written, read] : {std::pair{150.0F, 100.0F}, {-3.0F, 0.0F}, {40.0F, 40.0F}}) {
        tournament->SetCustomWeaponChance(written);
        EXPECT_FLOAT_EQ(tournament->CustomWeaponChance(), read) << written;
        EXPECT_FLOAT_EQ(tournament->WeaponDropChance(), read) << written;
    }
}

// One box object is opened three times, so a mod or a gear award kept from an earlier opening
// would show up in the next result.
TEST_F(Mods, AModAndGearBoxReportsWhatItsLastOpeningGaveAndNothingOfTheOneBefore) {
    const Ref<StoreModGearPackData> box = CreateAsset<StoreModGearPackData>();
    ASSERT_TRUE(ReadJsonText(R"({"_modAmount": 1, "_modList": ["mods/catalogue/MoreBullets"],
        "_gearList": ["gear/FieldCap"], "_items": [{"_item": "weapons/Harrier", "_amount": 1},
        {"_item": "gear/FieldCap", "_amount": 1}]})",
                             *box));
    // Rewrites just the two chances in the box, opens it and sums up the outcome in one string.
    // With chances of 0 and 100 the kind of award is certain, so no random seed is needed.
    const auto opened = [&](float weaponChance, float gearChance) {
        ReadJson(
            JsonValue::Object({{"_percentWeaponDropChance", weaponChance}, {"_percentGearDropChance", gearChance}}),
            *box);
        box->BuyApply(1);
        std::string items;
        for (const store::PackItem& item : box->AwardedItems()) items += item.Item()->UniqueId() + " ";
        return std::to_string(box->AwardedMods().size()) + " mods, " + items;
    };
    EXPECT_EQ(opened(0, 0), "1 mods, ");
    // The id is that of the cap listed as the box's gear. The mod given by the opening before must
    // be gone from the count.
    EXPECT_EQ(opened(0, 100), "0 mods, 6ea20010 ");
    EXPECT_TRUE(box->AwardedGear());
    EXPECT_EQ(opened(100, 0), "0 mods, " + box->GatchaWeapon()->UniqueId() + " ");
    EXPECT_FALSE(box->AwardedGear());
}

TEST_F(Mods, TheBoxEventsNameTheBoxItsPriceAndWhatItsOpeningGaveUnlessTheBoxIsNotReported) {
    const Ref<StoreModPackData> box = CreateAsset<StoreModPackData>();
    // The gear comes first on purpose: the weapon reported later is the second item, so the search
    // has to pass over what is not a weapon.
    ASSERT_TRUE(ReadJsonText(R"({"_items": [{"_item": "gear/FieldCap", "_amount": 1},
        {"_item": "weapons/Harrier", "_amount": 1}]})",
                             *box));
    box->SetName("MercenaryBox");
    const std::string weapon = box->Items()[1].Item()->Name();
    // Takes the parameters of the newest event with that name, or a null value if none was logged,
    // so a missing event fails at the comparison instead of reading past an empty list.
    const auto last = [](const char* event) {
        const std::vector<JsonValue> events = analytics::LoggedEvents(event);
        return events.empty() ? JsonValue() : events.back()["parameters"];
    };

    analytics::ModAnalytics::LogClickModStoreGatchaBox(*box);
    analytics::ModAnalytics::LogClickPackStoreGatchaBox(*box);
    for (const char* event : {"ClickModStoreBuyGatcha", "ClickPackStoreBuyGatcha"}) {
        const JsonValue sent = last(event);
        EXPECT_EQ(sent["ItemId"].AsString(), "MercenaryBox") << event;
        EXPECT_EQ(sent["Price"].AsString(), "none") << event << ": the box has no price in gems";
        EXPECT_TRUE(sent.Contains("TournamentId")) << event;
    }

    // The result of an opening is written in directly, without opening the box, so the event is
    // tested apart from the draw.
    box->SetGotWeapon(true);
    analytics::ModAnalytics::LogOpenGatchaBox(*box);
    EXPECT_EQ(last("TournamentOpenGatchaBox")["GatchaWeapon"].AsString(), weapon) << "the first weapon of the box";
    EXPECT_FALSE(last("TournamentOpenGatchaBox").Contains("GatchaMods"));

    box->SetGotWeapon(false);
    box->SetAwardedMods(
        {ModItem::Create(&Mod(MoreBullets), 2, 0, 1, -1), ModItem::Create(&Mod(RapidFire), 4, 0, 1, -1)});
    analytics::ModAnalytics::LogOpenGatchaBox(*box);
    // Each mod is written as its key and its level, and all parts are joined by underscores:
    // levels 2 and 4 give key_2_key_4, in the order of the awards.
    EXPECT_EQ(last("TournamentOpenGatchaBox")["GatchaMods"].AsString(),
              Mod(MoreBullets).AnalyticsKey() + "_2_" + Mod(RapidFire).AnalyticsKey() + "_4");

    // A box that is not reported sends none of its three events.
    const std::size_t before = analytics::LoggedEvents().size();
    ReadJson(JsonValue::Object({{"_logAnalytics", false}}), *box);
    analytics::ModAnalytics::LogClickModStoreGatchaBox(*box);
    analytics::ModAnalytics::LogClickPackStoreGatchaBox(*box);
    analytics::ModAnalytics::LogOpenGatchaBox(*box);
    EXPECT_EQ(analytics::LoggedEvents().size(), before);

    // Entering the mod store is told once.
    analytics::ModAnalytics::LogEnterModStoreOneTime();
    analytics::ModAnalytics::LogEnterModStoreOneTime();
    EXPECT_EQ(analytics::LoggedEvents("TournamentEnterModStore").size(), 1U);
}

// The third slot depends on the gear rating. Putting on the cap opens it and taking the cap off
// locks it; the mod inside loses its slot but stays in the collection.
TEST_F(Mods, LoweringTheGearRatingBelowASlotsThresholdLocksItAndTakesItsModOut) {
    gear::GearManager& gear = App::GearManager();
    const Ref<gear::GearData> cap = gear.GetGearFromId("6ea20010");
    gear.AddOwnedGear(*cap);
    gear.EquipGear(cap);
    ASSERT_EQ(Manager().ModSlotListContainer().GetSlot(2).SlotStatus(), ModSlotStatus::Empty);

    Manager().AddOwnedMod(Mod(MoreBullets), 1, 0);
    Manager().EquipMod(Owned(MoreBullets), 2, true, true, false);
    EXPECT_EQ(Slot(2), Owned(MoreBullets));

    EXPECT_TRUE(Manager().ModSlotListContainer().IsSlotUnlocked(2));
    // All three open slots, including the one that now holds the mod.
    EXPECT_EQ(Manager().AvailableModSlots().size(), 3U);
    gear.UnequipGear(*cap);
    EXPECT_EQ(Manager().ModSlotListContainer().GetSlot(2).SlotStatus(), ModSlotStatus::Locked);
    EXPECT_FALSE(Manager().ModSlotListContainer().IsSlotUnlocked(2));
    // An index past the end answers for the last slot.
    EXPECT_EQ(Manager().ModSlotListContainer().IsSlotUnlocked(99),
              Manager().ModSlotListContainer().IsSlotUnlocked(Manager().MaxModSlots() - 1));
    EXPECT_EQ(Manager().AvailableModSlots().size(), 2U);
    EXPECT_EQ(Slot(2), nullptr);
    EXPECT_NE(Owned(MoreBullets), nullptr);

    gear.EquipGear(cap);
    // Reopening gives back the slot but not its former content: the mod has to be equipped again.
    EXPECT_EQ(Manager().ModSlotListContainer().GetSlot(2).SlotStatus(), ModSlotStatus::Empty);
}

// The entries are looked up again after the relaunch, since the collection is then built from the
// save. Slots are checked against those new entries, so a slot that restored a copy of its own
// would fail.
TEST_F(Mods, ARelaunchKeepsOwnedAndEquippedModsAndTheTimeOfATimedOne) {
    Manager().AddOwnedMod(Mod(MoreBullets), 3, 0);
    Manager().AddOwnedMod(Mod(EvenMoreBullets), 2, 0);
    Manager().EquipMod(Owned(MoreBullets), 0, true, true, false);
    Manager().EquipMod(Owned(EvenMoreBullets), 1, true, true, false);
    Pass(TimeSpan(0, 10, 0));
    Relaunch();
    Game().Frames(2);

    ASSERT_NE(Owned(MoreBullets), nullptr);
    EXPECT_EQ(Owned(MoreBullets)->CurrentLevel(), 3);
    EXPECT_EQ(Slot(0), Owned(MoreBullets));
    EXPECT_EQ(Slot(1), Owned(EvenMoreBullets));
    // Less only by what the relaunch itself took.
    const TimeSpan lost = FullDuration(2) - TimeSpan(0, 10, 0) - Owned(EvenMoreBullets)->RemaningTime();
    EXPECT_GE(lost, TimeSpan::Zero());
    EXPECT_LT(lost, TimeSpan(0, 0, 30));
}

// The expiry has to be watched in the same way whether the entry came from a save or from a server
// profile, so both routes run through one body, with two copies so that the charge can be counted.
TEST_F(Mods, ATimedModThatRunsOutDuringAMissionGoesAtTheNextLoadAlsoAfterARelaunchOrASync) {
    for (const bool relaunch : {true, false}) {
        Manager().AddOwnedMod(Mod(EvenMoreBullets), 1, 0);
        Manager().AddOwnedMod(Mod(EvenMoreBullets), 1, 0);
        Manager().EquipMod(Owned(EvenMoreBullets), 0, true, true, false);
        if (relaunch) {
            Relaunch();
            App::User().SetHasSeenModsTutorial(true);
        } else {
            // The server's record carries a moment and not a duration, so the full hour is added
            // to the present time to match a copy equipped just now.
            const std::int64_t expiry = (core::TrustedClock::UtcNow() + FullDuration(1)).ToUnixSeconds();
            Sync({{.modId = EvenMoreBullets, .level = 1, .equippedSlot = 0, .expireDateUnix = expiry, .quantity = 2}});
        }
        Game().Frames(2);
        // Looked up only now, because both routes rebuild the collection and an earlier pointer
        // might not be the entry in the slot.
        const ModItemPtr mod = Owned(EvenMoreBullets);
        ASSERT_EQ(Slot(0), mod) << relaunch;
        ASSERT_EQ(mod->Amount(), 2) << relaunch;

        // Its time runs out while it acts in a mission: it stays for that mission, and goes when the menus come back.
        mod->ModInfo()->ExecuteInLevel(Manager());
        Pass(FullDuration(1) + TimeSpan(0, 0, 1));
        EXPECT_EQ(Slot(0), mod) << relaunch;
        mod->Stop();
        // Raises the menus' event by hand. Stopping the mod alone does not remove it; this is the
        // step at which the overdue copy is charged and the slot emptied.
        App::MenusLoaded()();
        EXPECT_EQ(Slot(0), nullptr) << relaunch;
        EXPECT_EQ(mod->Amount(), 1) << relaunch;
        Manager().RemoveOwnedMod(*mod, true);
    }
}

TEST_F(Mods, ASavedEntryOutsideItsRangeIsBroughtBackAndAnUnknownOneIsDropped) {
    core::SaveDocument document;
    // Writes the tags as given, without limits, so the values reach Load out of range.
    const auto entry = [](const char* id, int level, int amount, int xp) {
        core::SaveObject save;
        save.Set(ModItem::SaveTag::ModID, id);
        save.Set(ModItem::SaveTag::CurrentLevel, level);
        save.Set(ModItem::SaveTag::Amount, amount);
        save.Set(ModItem::SaveTag::CurrentXp, xp);
        return core::SaveValue(save);
    };
    core::SaveArray owned;
    // Level 99 comes back as 20 and -40 points as 0; further down, level -2 becomes 1 and 100000
    // copies become the mod's maximum. The unknown id between them is skipped without stopping the
    // entries after it.
    owned.Add(entry(MoreBullets, 99, 1, -40));
    owned.Add(entry("mod_nosuchmod", 1, 1, 0));
    owned.Add(entry(EvenMoreBullets, -2, 100000, 0));
    core::SaveObject section;
    section.Set(ModManager::SaveTag::OwnedMods, owned);
    Manager().Load(section, document);

    ASSERT_EQ(Manager().OwnedMods().size(), 2U);
    EXPECT_EQ(Owned(MoreBullets)->CurrentLevel(), 20);
    EXPECT_EQ(Owned(MoreBullets)->CurrentXp(), 0);
    EXPECT_EQ(Owned(EvenMoreBullets)->CurrentLevel(), 1);
    EXPECT_EQ(Owned(EvenMoreBullets)->Amount(), Mod(EvenMoreBullets).MaxAmount());
}

// By default the record is of an unequipped mod with no expiry: slot -1 and expiry 0 stand for
// these in the server's format.
metagame::PlayerModInfo Record(const char* id, int level, int quantity, int slot = -1, std::int64_t expiry = 0) {
    return {.modId = id, .level = level, .xp = 0, .equippedSlot = slot, .expireDateUnix = expiry, .quantity = quantity};
}

// A sync replaces entries that may have routines running. After two in a row there must be one
// entry per mod, shared by slot and collection, and one charge when its time is up.
TEST_F(Mods, AfterEachServerSyncTheSlotsHoldTheCollectionsOwnEntriesWithTheServersExpiry) {
    const std::int64_t expiry = core::TrustedClock::UtcNow().ToUnixSeconds() + 600;
    const std::vector records = {Record(MoreBullets, 2, 1, 0), Record(RapidFire, 1, 2, 1, expiry)};
    Sync(records);
    Sync(records);  // a second online start

    const ModItemPtr timed = Owned(RapidFire);
    ASSERT_NE(timed, nullptr);
    EXPECT_EQ(Slot(0), Owned(MoreBullets));
    EXPECT_EQ(Slot(1), timed);
    EXPECT_EQ(timed->Amount(), 2);
    // A second of tolerance, because the expiry was cut to whole Unix seconds when the record was
    // made.
    EXPECT_NEAR(timed->RemaningTime().TotalSeconds(), 600, 1);

    // Its expiry charges one copy, once, though two syncs built entries for it.
    Pass(TimeSpan(0, 10, 1));
    EXPECT_EQ(Slot(1), nullptr);
    EXPECT_EQ(timed->Amount(), 1);

    // The last copy cleans itself without end.
    Manager().EquipMod(timed, 1, true, true, false);
    // 601 seconds have passed and the new expiry lies 4200 after the start, so 3599 are left. The
    // 3601 seconds that pass next are just enough to end the last copy.
    Sync({Record(MoreBullets, 2, 1, 0), Record(RapidFire, 1, 1, 1, expiry + 3600)});
    Pass(TimeSpan(1, 0, 1));
    EXPECT_EQ(Slot(1), nullptr);
    EXPECT_EQ(Owned(RapidFire), nullptr);

    // Unequipping through an equal entry, as the owned grid holds one, empties the slot.
    Manager().UnequipMod(ModItem::Create(&Mod(MoreBullets), 2, 0, 1, -1), true);
    EXPECT_EQ(Slot(0), nullptr);
}

// Of four records two survive. The one that expired a minute ago loses one of its three copies and
// its slot, the unknown id and the quantity of 0 give no entry, and level 40 is cut to 20.
TEST_F(Mods, ServerRecordsThatAreExpiredUnknownOrEmptyGiveWhatIsLeft) {
    const std::int64_t past = core::TrustedClock::UtcNow().ToUnixSeconds() - 60;
    Sync({Record(RapidFire, 1, 3, 0, past), Record("mod_nosuchmod", 1, 1), Record(EvenMoreBullets, 1, 0),
          Record(MoreBullets, 40, 1)});
    ASSERT_EQ(Manager().OwnedMods().size(), 2U);
    EXPECT_EQ(Owned(RapidFire)->Amount(), 2);
    EXPECT_EQ(Slot(0), nullptr);
    EXPECT_EQ(Owned(MoreBullets)->CurrentLevel(), 20);
}

/// Against the stand-in, which keeps the same mods in its world.
class ModsOnline : public Mods {
protected:
    void SetUp() override {
        CreateApp();
        App::User().SetHasSeenModsTutorial(true);
        Connect();
    }
    // Searches the mods of the first player in the backend's world. A null value means that the
    // server holds no record of the mod, which the tests use to show that a used-up mod is gone
    // there as well.
    JsonValue ServerRecord(const char* id) {
        JsonValue found;
        Game().Server().WithWorld([&](backend::World& world) {
            for (const JsonValue& record : world.players.begin()->second.mods.Items()) {
                if (record["modId"].AsString() == id) found = record;
            }
        });
        return found;
    }
};

// Replacing a timed mod is two steps for the server: the old one is taken out and then the new one
// put in. Their order is checked here along with the state each side ends in.
TEST_F(ModsOnline, ReplacingTheLastCopyOfATimedModTellsTheServerItIsTakenOutAndBothSidesAgree) {
    // Gives the server the same two unequipped mods that are added on the device below, so that
    // both sides start equal.
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.mods = JsonValue::Parse(R"([
            {"modId": "mod_morebullets", "level": 1, "xp": 0, "equippedSlot": -1, "expireDateUnix": 0, "quantity": 1},
            {"modId": "mod_rapidfire", "level": 1, "xp": 0, "equippedSlot": -1, "expireDateUnix": 0, "quantity": 1}])");
    });
    Manager().AddOwnedMod(Mod(MoreBullets), 1, 0);
    Manager().AddOwnedMod(Mod(RapidFire), 1, 0);
    ASSERT_TRUE(Manager().ItemHandler());
    Manager().EquipMod(Owned(RapidFire), 0, false, false, false);
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("equipMod").empty(); }, 10));
    ASSERT_EQ(ServerRecord(RapidFire)["equippedSlot"].AsInt(), 0);
    // Drops the request of the first equipping, so that the lists read below hold only what the
    // replacement sent.
    Game().Server().ForgetRequests();

    Manager().EquipMod(Owned(MoreBullets), 0, false, false, false);
    // The longer name matters: "equipMod" is also part of "unequipMod", so only with the handler's
    // prefix does the wait end at the equip request. The plain name further down is meant to match
    // both.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests("itemHandler.equipMod").size() == 1; }, 10));
    EXPECT_EQ(Slot(0), Owned(MoreBullets));
    EXPECT_EQ(Owned(RapidFire), nullptr);
    const std::vector<backend::Request> asked = Game().Server().Requests("equipMod");
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_NE(asked[0].route.find(".unequipMod"), std::string::npos);
    EXPECT_EQ(asked[0].body["modId"].AsString(), RapidFire);
    EXPECT_NE(asked[1].route.find(".equipMod"), std::string::npos);
    // The replaced copy was the last one, so its record is removed from the server and not merely
    // marked as unequipped.
    EXPECT_TRUE(ServerRecord(RapidFire).IsNull());
    EXPECT_EQ(ServerRecord(MoreBullets)["equippedSlot"].AsInt(), 0);
}

// Emptying the slot also uses up the entry, and both are occasions to tell the server; a single
// request must come of it.
TEST_F(ModsOnline, EmptyingTheSlotOfATimedModsLastCopyTellsTheServerOnce) {
    Manager().AddOwnedMod(Mod(RapidFire), 1, 0);
    Manager().EquipMod(Owned(RapidFire), 0, true, false, false);
    ASSERT_EQ(Slot(0), Owned(RapidFire));

    Manager().UnequipMod(0);
    EXPECT_EQ(Slot(0), nullptr);
    EXPECT_EQ(Owned(RapidFire), nullptr);
    ASSERT_TRUE(Game().RunUntil([&] { return !Game().Server().Requests("itemHandler.unequipMod").empty(); }, 10));
    // Gives a second request time to arrive, since the wait above ends with the first.
    Game().Frames(5);
    EXPECT_EQ(Game().Server().Requests("itemHandler.unequipMod").size(), 1U);
}

TEST_F(ModsOnline, ABoxsPriceAndTheMultiplierItReportsFollowThePlayersPatentWhenModBoxesAreListed) {
    using Multipliers = economy::CurrencyMultiplierManager;
    // Puts an override into the shared factory and keeps a reference to it, so later writes to
    // config reach the game at once. The override is global and is cleared at the end of the test.
    economy::CurrencyMultiplierRemoteConfig& config =
        economy::CurrencyMultiplierRemoteConfig::DefaultFactory().Override.emplace();
    config.Enabled = config.PatentCurrency = true;
    config.FeaturesEnabled = {{.featureName = "modBoxes"}};
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.currentPatent = 12; });
    App::CurrencyMultiplierManager().PopulateCurrencyMultiplierConfig();
    Game().Seconds(0.5);
    const float factor = App::CurrencyMultiplierManager().GetMultiplierBasedOnPatent(Multipliers::CurrencyType::Hard,
                                                                                     Multipliers::MultiplierType::Cost);
    // Everything below rests on this factor: 150 gems times 1.5 are the 225 expected.
    ASSERT_FLOAT_EQ(factor, 1.5F);

    const Ref<StoreModPackData> box = Resources::Load<StoreModPackData>("mods/packs/TreasureBox");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->HardCurrencyCost(), 225) << "150 gems";
    EXPECT_FLOAT_EQ(box->HardCostCurrencyMultiplier(), factor) << "what the purchase analytics record";
    // With no feature listed the multiplier falls back to 1. The price follows at the next
    // reading, without the configuration being populated again.
    config.FeaturesEnabled.clear();
    EXPECT_EQ(box->HardCurrencyCost(), 150);
    EXPECT_FLOAT_EQ(box->HardCostCurrencyMultiplier(), 1);
    economy::CurrencyMultiplierRemoteConfig::DefaultFactory().Override.reset();
}

// Each picture is the texture of that name in the mods bundle; a background index that names nothing, being out of the
// list or an empty entry, leaves the image as it was.
TEST_F(Mods, ModPicturesComeFromTheModsBundleOnlyForNamedBackgrounds) {
    // The pictures live in a bundle that has to be requested and loaded; the assets are read only
    // after the manager says it is ready.
    Manager().Request();
    ASSERT_TRUE(Game().RunUntil([] { return Manager().IsReady(); }, 30));
    const ModBgTextures& shipped = Manager().ModAssets().ModBgTextures();
    // A new image for each case starts without a texture, so an image left as it was can be
    // recognised by having none.
    const auto image = [] { return Ref<Image>(&SceneObject::Create("Picture").AddComponent<Image>()); };
    const struct {
        int background;
        const char* expected;
    } cases[] = {
        {static_cast<int>(AllModIconBgs::OwnedUpg), "ModBg_OwnedUpg"},
        {static_cast<int>(AllModIconBgs::Empty), "ModBg_Empty"},
        {static_cast<int>(AllModModelBgs::Temp3D), "ModBg_Temp3D"},
        {7, nullptr},  // one past the seven names
        {-1, nullptr},
    };
    for (const auto& entry : cases) {
        const Ref<Image> picture = image();
        shipped.SetModUiBg(picture, entry.background);
        Game().Frames(2);
        if (entry.expected) {
            ASSERT_TRUE(picture->GetTexture()) << entry.background;
            EXPECT_EQ(picture->GetTexture()->Name(), entry.expected);
        } else {
            EXPECT_FALSE(picture->GetTexture()) << entry.background;
        }
    }
    // Index 1 is inside this list but its name is empty, which has to be treated like an index
    // outside it.
    const auto withGap = FromJsonText<ModBgTextures>(R"({"_modIconBgNames": ["ModBg_OwnedUpg", ""]})");
    const Ref<Image> gap = image();
    withGap.SetModUiBg(gap, 1);
    Game().Frames(2);
    EXPECT_FALSE(gap->GetTexture());

    Manager().AddOwnedMod(Mod(MoreBullets), 1, 0);
    const Ref<Image> icon = image();
    shipped.SetModUiIcon(icon, *Owned(MoreBullets));
    Game().Frames(2);
    ASSERT_TRUE(icon->GetTexture());
    EXPECT_EQ(icon->GetTexture()->Name(), Mod(MoreBullets).IconName());

    ModStoreAssets& store = Manager().ModAssets().ModStoreAssets();
    // The store's textures are loaded by a call of their own, so a ready manager is not enough and
    // Loaded must be awaited before they are read.
    store.LoadTextures();
    ASSERT_TRUE(Game().RunUntil([&] { return store.Loaded(); }, 5));
    EXPECT_EQ(store.StoreBg()->Name(), "ModStoreBg");
    EXPECT_EQ(store.BottomBarBg()->Name(), "ModStoreBottomBar");
    EXPECT_EQ(store.StorePopupBg()->Name(), "ModStorePopupBg");
}

}  // namespace
}  // namespace karvex::mods
