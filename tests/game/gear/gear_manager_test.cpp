#include "game/gear/gear_manager.h"

#include <algorithm>
#include <ranges>

#include "base/format.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/temporary_boost_analytics.h"
#include "game/app/save_tag.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_global_config_data.h"
#include "game/gear/gear_merge_manager.h"
#include "game/gear/geared_character_builder.h"
#include "game/gear/temporary_boost_applier.h"
#include "game/gear/temporary_boost_data.h"
#include "game/gear/temporary_boost_manager.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/pvp_config.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::gear {
namespace {

class Gear : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }
    // The cap is looked up by id on each call and not kept, so after a relaunch a test gets the
    // item of the app that is now running.
    static Ref<GearData> Cap() { return App::GearManager().GetGearFromId("6ea20010"); }
};

TEST_F(Gear, OnlyWhatIsOwnedIsPutOnAndItStaysOnAfterARelaunch) {
    App::GearManager().EquipGear(Cap());
    EXPECT_FALSE(App::GearManager().IsEquipped(*Cap()));
    // The default items of a new character count as owned one by one, yet OwnsAny is still false
    // here, so it does not take them into account.
    EXPECT_FALSE(App::GearManager().OwnsAny());

    App::GearManager().AddOwnedGear(*Cap());
    App::GearManager().EquipGear(Cap());
    // After the relaunch the outfit can come only from what was stored, so the next check covers
    // both the saving and the loading of a worn item.
    Relaunch();
    EXPECT_TRUE(App::GearManager().IsEquipped(*Cap()));
    App::GearManager().UnequipGear(*Cap());
    EXPECT_FALSE(App::GearManager().IsEquipped(*Cap()));
}

TEST_F(Gear, ASavedOutfitIsMendedWithTheDefaultsAndABoostThatRanOutWhileClosedIsNotPutBackOn) {
    GearManager& gears = App::GearManager();
    gears.AddOwnedGear(*Cap());
    gears.EquipGear(Cap());
    // The pattern is taken from the game's own catalogue because the relaunched app must be able
    // to find it again by the id in the save. One unit is given first, since equipping uses one
    // up.
    const Ref<PatternData> pattern = gears.AllPatterns().front();
    pattern->SetAmount(1);
    gears.EquipPattern(pattern);
    const std::string patternId = pattern->UniqueId();
    // The duration, like the ids of the shoes and the other helmet, is kept as a plain value
    // because it is needed after the app that owns these objects has quit.
    const double patternSeconds = pattern->Duration().TotalSeconds();
    const Ref<GearData> shoes = gears.GetDefaultGearPerSlot().ValueOr(GearSlot::Shoes);
    ASSERT_TRUE(shoes && gears.IsEquipped(*shoes));
    const std::string shoesId = shoes->UniqueId();
    // The replacement must be a head item that is neither the cap nor owned. The ownership test
    // also rules out the default helmet, which a new player owns and which the loader is expected
    // to fall back to.
    const std::string otherHelmetId = (*std::ranges::find_if(gears.AllGearList(), [&](const Ref<GearData>& gear) {
                                          return gear->Slot() == GearSlot::HeadTop && gear != Cap() && !gear->Owned();
                                      }))->UniqueId();

    // The shoes are left out of the saved outfit and the cap's place is given to a helmet that the player lacks.
    core::SaveDocument document = App::CreateGameSaveDocument();
    core::SaveObject section = document.Root()[app::SaveTag::GearManager].AsObject();
    core::SaveArray equipped;
    // The list is rebuilt entry by entry: the shoes are dropped, the cap's id is swapped for the
    // other helmet's, and the rest keep their order. The cap itself remains owned, so only the
    // outfit is damaged and not the inventory.
    for (const core::SaveValue& id : section["EquippedGear"].AsArray()) {
        if (id.AsString() == shoesId) continue;
        equipped.Add(id.AsString() == Cap()->UniqueId() ? otherHelmetId : id.AsString());
    }
    section.Set("EquippedGear", equipped);
    ASSERT_TRUE(section["BoostData"].AsObject().Has(patternId));
    // The boost's own record keeps its end under "ExpiresAt" and its id, which saves already hold.
    EXPECT_TRUE(section["BoostData"].AsObject()[patternId].AsObject().Has("ExpiresAt" + patternId));
    // The edited section is set on the root again before the document is written, so that the file
    // holds the changed outfit.
    document.Root().Set(app::SaveTag::GearManager, section);
    document.Save(App::SaveFilePath(), App::SaveGameKey());
    App::QuitApplication();
    // The clock moves between quitting and relaunching, so the boost runs out while no app is
    // running to notice it. The extra 60 seconds put the time clearly past the end and not exactly
    // on it.
    Game().Clock().Advance(patternSeconds + 60);
    Relaunch();

    const GearManager& loaded = App::GearManager();
    EXPECT_TRUE(loaded.IsEquipped(*loaded.GetGearFromId(shoesId)));
    EXPECT_FALSE(loaded.IsEquipped(*loaded.GetGearFromId(otherHelmetId)))
        << "an item that the player lacks is not put on";
    // Both kinds of damage end the same way: a slot missing from the saved outfit and a slot
    // holding an item that is not owned each get their default.
    EXPECT_TRUE(loaded.IsEquipped(*loaded.GetDefaultGearPerSlot().ValueOr(GearSlot::HeadTop)));
    EXPECT_FALSE(App::GearManager().CurrentAppliedPattern());
    // An expired boost is also dropped from the data. A save made right after loading has no boost
    // record left, so the next launch has nothing to judge again.
    EXPECT_EQ(
        App::CreateGameSaveDocument().Root()[app::SaveTag::GearManager].AsObject()["BoostData"].AsObject().Count(), 0);
}

TEST_F(Gear, GearIsShownOnlyWhileThePvpArenaIsOnAndThenWhereTheArenaOrZivazAruIsOpen) {
    GearManager& gears = App::GearManager();
    gears.AddOwnedGear(*Cap());
    gears.EquipGear(Cap());
    const int rating = gears.GearRating();
    ASSERT_FALSE(App::PvpManager().CanShow()) << "a new player has not reached the arena";

    // The current config is copied, changed and installed as the factory's override, so the fields
    // not named here keep their usual values. The arena's config is handled the same way below.
    challenges::TournamentConfig open = challenges::TournamentConfig::Get();
    open.UnlockRegion = 0;
    open.Enabled = true;
    challenges::TournamentConfig::DefaultFactory().Override = open;
    EXPECT_TRUE(gears.ShouldShow()) << "zivaz aru is open";
    EXPECT_EQ(gears.EquippedGear().ValueOr(GearSlot::HeadTop), Cap());

    pvp::PvpConfig off = pvp::PvpConfig::Get();
    off.ForceDisable = true;
    pvp::PvpConfig::DefaultFactory().Override = off;
    // Both answers are read while the two overrides are in force and checked after they are
    // lifted. Moving these reads below the resets would test the ordinary configs instead.
    const bool shownWithoutTheArena = gears.ShouldShow();
    const Ref<GearData> shownHelmet = gears.EquippedGear().ValueOr(GearSlot::HeadTop);
    challenges::TournamentConfig::DefaultFactory().Override.reset();
    pvp::PvpConfig::DefaultFactory().Override.reset();

    EXPECT_FALSE(shownWithoutTheArena) << "zivaz aru alone does not show the gear while the arena is off";
    EXPECT_NE(shownHelmet, Cap()) << "the defaults are shown meanwhile";
    EXPECT_EQ(gears.GearRating(), rating) << "the rating still counts what is worn";
}

TEST_F(Gear, AnItemAndItsUpgradeSavedUnderTheirOldIdsLoadIntoTheItemThatReplacedThem) {
    // The first catalogue's cowboy hat, whose place a tier-1 head item of today's took.
    const std::string oldId = "4510c625";
    const std::string newId = GearMergeManager::Instance().TranslateId(oldId);
    // If the id translated to itself, the rest of the test would pass through the ordinary loading
    // path and prove nothing about old ids.
    ASSERT_NE(newId, oldId);
    const Ref<GearData> replacement = App::GearManager().GetGearFromId(newId);
    // The replacement must not be owned beforehand, or the ownership found after the relaunch
    // could not be put down to the old record.
    ASSERT_TRUE(replacement && !replacement->Owned());

    core::SaveDocument document = App::CreateGameSaveDocument();
    core::SaveObject section = document.Root()[app::SaveTag::GearManager].AsObject();
    core::SaveObject record;
    record.Set("LongAmount", "1");
    record.Set("Amount", 1);
    // The upgrade level sits two keys deep. The outer key carries the item's old id and has to be
    // translated on loading, while the inner key already carries the id of the replacement's
    // upgrade. The level 3 is read back below to show that the nested record was found.
    record.Set("GearUpgrade" + oldId,
               core::SaveObject().Set("GearLevelUpgrade" + replacement->Upgrade().UniqueId(), 3));
    core::SaveObject owned = section["OwnedGear"].AsObject();
    owned.Set(oldId, record);
    section.Set("OwnedGear", owned);
    document.Root().Set(app::SaveTag::GearManager, section);
    document.Save(App::SaveFilePath(), App::SaveGameKey());
    App::QuitApplication();
    Relaunch();

    const Ref<GearData> loaded = App::GearManager().GetGearFromId(newId);
    EXPECT_TRUE(loaded->Owned());
    EXPECT_EQ(loaded->Upgrade().CurrentLevel(), 3);
    // Saved again, both go under today's ids.
    const core::SaveObject saved =
        App::CreateGameSaveDocument().Root()[app::SaveTag::GearManager].AsObject()["OwnedGear"].AsObject();
    // The key must exist before the record under it is opened, so a failure here stops the test
    // instead of going on to read an absent entry.
    ASSERT_TRUE(saved.Has(newId));
    EXPECT_TRUE(saved[newId].AsObject().Has("GearUpgrade" + newId));
}

TEST_F(Gear, ANewCharacterWearsTheDefaultOfEverySlot) {
    const GearSet outfit = App::GearManager().GetDefaultGearPerSlot();
    // Comparing the sizes catches a slot that has no default, which the loop below would miss
    // because it visits just the slots that are present.
    EXPECT_EQ(outfit.size(), EnumValues<GearSlot>().size());
    for (const auto& [slot, gear] : outfit) {
        EXPECT_EQ(gear->Tier(), 0) << gear->UniqueId();
        EXPECT_TRUE(gear->Owned()) << gear->UniqueId();
        EXPECT_TRUE(App::GearManager().IsEquipped(*gear)) << gear->UniqueId();
    }
}

TEST_F(Gear, TheDevelopersFixedOutfitTakesTheFirstListedItemOfEachSlot) {
    std::vector<Ref<GearData>> helmets;
    Ref<GearData> face;
    for (const Ref<GearData>& gear : App::GearManager().AllGearList()) {
        if (gear->Slot() == GearSlot::HeadTop) helmets.push_back(gear);
        if (gear->Slot() == GearSlot::Face && !face) face = gear;
    }
    ASSERT_GE(helmets.size(), 2U);
    ASSERT_TRUE(face);
    // The second helmet is passed first and the first one last. The result must hold helmets[1],
    // which shows that the order of the given list decides and not the order of the catalogue, and
    // that a later item for a filled slot is ignored. Three items therefore give two slots.
    const GearedCharacterBuilder::TemplateBySlot outfit =
        GearedCharacterBuilderTest::ToTemplateBySlot({helmets[1], face, helmets[0]}, PvpCharacter::Woman);
    ASSERT_EQ(outfit.size(), 2U);
    EXPECT_EQ(outfit.at(GearSlot::HeadTop).second, helmets[1]);
    // Each slot maps to a pair, the template and the gear it came from, and the template is the
    // one for the character asked for.
    EXPECT_EQ(outfit.at(GearSlot::HeadTop).first, helmets[1]->GetTemplate(GearEthnicity::None, PvpCharacter::Woman));
    EXPECT_EQ(outfit.at(GearSlot::Face).second, face);
}

TEST_F(Gear, AnOutfitSurvivesEncodingAndBadEntriesAreIgnored) {
    const GearSet outfit = App::GearManager().GetDefaultGearPerSlot();
    const GearManager::EncodedGear encoded = GearManager::EncodeGear(outfit);
    GearManager::EncodedGear damaged = encoded;
    // The bad entry pairs an unusable slot key with the id of a real item, so it is the key that
    // must get it rejected. Decoding drops it without losing its neighbours, and encoding the
    // result gives the undamaged form again.
    damaged.insert_or_assign("zz", "6ea20010");
    EXPECT_FALSE(encoded.empty());
    EXPECT_EQ(GearManager::EncodeGear(App::GearManager().DecodeGear(damaged)), encoded);
}

/// One tier, with a base of 2 and a factor of 1 a level.
Ref<GearGlobalConfigData> OneTier() {
    const Ref<GearGlobalConfigData> config = CreateAsset<GearGlobalConfigData>();
    ReadJson(JsonValue::Parse(R"({"_globalTierCostMult": [1], "_globalDeliveryMult": [1], "_globalLevelFactor": [1],
                                  "_globalBaseRawUpgrade": [2], "tierRequirements": [{}]})"),
             *config);
    return config;
}

TEST_F(Gear, RatingPriceAndDeliveryFollowTheGlobalTables) {
    const GearGlobalConfigData& config = *OneTier();
    // 2 + 3 + 4: each level adds the base and one more factor than the last.
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 0, 1), 0);
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 1, 1), 2);
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 3, 1), 9);
    // 2.5 and 3.5 go to the even neighbour.
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 1, 1.25F), 2);
    // The last argument multiplies the rating: 2 times 1.25 is 2.5 and 2 times 1.75 is 3.5. Both
    // cases are needed, since rounding halves up would give 3 and 4, and cutting off the fraction
    // would give 2 and 3.
    EXPECT_EQ(config.GetUpgradeRatingForLevel(0, 1, 1.75F), 4);
    EXPECT_EQ(config.GetGearUpgradeCost(1, 0), 4140);
    EXPECT_EQ(config.GetGearUpgradeCost(2, 0), 6690);
    // A level beyond the priced ones yields a cost of 0 and not an error, so a caller cannot take
    // 0 as a sign that the upgrade is available.
    EXPECT_EQ(config.GetGearUpgradeCost(41, 0), 0);
    EXPECT_EQ(config.GetGearUpgradeDeliveryTime(3, 0), 3600);
}

TEST_F(Gear, AnAuthoredOverrideTableTakesTheAuthoredTablesPlaceOnlyWhileItsFlagIsSet) {
    const Ref<GearGlobalConfigData> config = CreateAsset<GearGlobalConfigData>();
    ReadJson(JsonValue::Parse(R"({"_globalTierCostMult": [1], "_globalDeliveryMult": [1], "_globalLevelFactor": [1],
                                  "_globalBaseRawUpgrade": [2],
                                  "isOverridingGlobalTierCostMult": true, "overrideGlobalTierCostMult": [2],
                                  "isOverridingGlobalDeliveryMult": false, "overrideGlobalDeliveryMult": [5],
                                  "tierRequirements": [{"upgradeLevelRequirements": [
                                      {"upgradeLevel": 2, "requiredPatent": "SilverRaven"}]}]})"),
             *config);
    // The tier cost override is flagged, so the price is 4140 times 2. The delivery override of 5
    // is present but not flagged, so the time stays at 3600 seconds.
    EXPECT_EQ(config->GetGearUpgradeCost(1, 0), 8280);
    EXPECT_EQ(config->GetGearUpgradeDeliveryTime(3, 0), 3600);
    const Ref<GearData> basicGear = CreateAsset<GearData>();
    EXPECT_EQ(config->GetPatentRequiredForUpgradeSpecificLevel(*basicGear, 2), pvp::Patent::SilverRaven);
    // Level 2 has an authored requirement. Level 3 has none and falls back to CopperRaven.
    EXPECT_EQ(config->GetPatentRequiredForUpgradeSpecificLevel(*basicGear, 3), pvp::Patent::CopperRaven);

    // Passing no table turns the override off and the authored factor of 1 applies again. Passing
    // a table both stores it and turns it on, which takes the delivery time from 3600 to 3600
    // times 5, or 18000.
    config->SetOverrideGlobalTierCostMult(std::nullopt);
    config->SetOverrideGlobalDeliveryMult(std::vector<float>{5});
    EXPECT_EQ(config->GetGearUpgradeCost(1, 0), 4140);
    EXPECT_EQ(config->GetGearUpgradeDeliveryTime(3, 0), 18000);

    // Setting a table replaces the authored one, which an override in force still hides.
    config->SetGlobalTierCostMult({3});
    config->SetGlobalBaseRawUpgrade({4});
    config->SetGlobalDeliveryMult({7});
    // With its override gone, the new authored factor shows at once: 4140 times 3 is 12420. The
    // delivery factor of 7 stays hidden behind the override of 5, so the time is still 18000 and
    // not 25200.
    EXPECT_EQ(config->GetGearUpgradeCost(1, 0), 12420);
    EXPECT_EQ(config->GetUpgradeRatingForLevel(0, 1, 1), 4);
    EXPECT_EQ(config->GetGearUpgradeDeliveryTime(3, 0), 18000);
    EXPECT_EQ(config->GlobalBaseRawUpgrade(), std::vector<float>{4});
    EXPECT_EQ(config->CostMultByUpgradeLevel().front(), 12420);
    EXPECT_EQ(config->DeliveryTimeMultByUpgradeLevel().back(), 1375626);
    EXPECT_FLOAT_EQ(config->ReferenceToDeziveRation(), 1);
}

// The multiplier does not grow evenly with the time left. The rows at 3599 and 3600 seconds pin a
// step at the hour, where one second more brings it down from about 12 to 6. No app is needed for
// this, so the test does without the fixture.
TEST(GearSkipping, CostsLessAsTheDeliveryNearsItsEnd) {
    const struct {
        double seconds;
        double cost;
    } table[] = {{60, 1}, {3599, 11.997}, {3600, 6.0}, {86400, 225}, {172800, 1728}, {691200, 4627.06}, {2e6, 5095.79}};
    for (const auto& row : table) {
        EXPECT_NEAR(PvpSkipDeliveryCalculator::GetSkipCostMultiplier(row.seconds), row.cost, 0.01) << row.seconds;
    }
}

Ref<PatternData> Pattern(const char* json) {
    const Ref<PatternData> pattern = CreateAsset<PatternData>();
    // The JSON is read over a newly created asset, so a test has to name only the fields it
    // depends on.
    ReadJson(JsonValue::Parse(json), *pattern);
    return pattern;
}

TEST_F(Gear, EquippingABoostUsesOneUnitAndStartsItsTimeOnce) {
    const Ref<PatternData> pattern = Pattern(R"({"_uniqueId": "tiger", "_duration": "02:00:00",
                                                "_skinParams": {"damageBonusMult": 1.15}})");
    pattern->SetAmount(2);
    int equipped = 0;
    const Tracked listener;
    App::GearManager().PatternEquipped().Subscribe(&listener, [&](IPattern&) { ++equipped; });
    // The time is taken before equipping and later compared exactly, which requires that the clock
    // does not move in between.
    const DateTime now = core::TrustedClock::UtcNow();

    App::GearManager().EquipPattern(pattern);
    // Equipping the boost that is already on does nothing: no second unit is used, the end is not
    // pushed back and no second event is raised. One of the two units therefore remains.
    App::GearManager().EquipPattern(pattern);
    EXPECT_EQ(pattern->Amount(), 1);
    EXPECT_EQ(equipped, 1);
    EXPECT_EQ(pattern->ExpiresAt(), now + TimeSpan::FromHours(2));
    EXPECT_TRUE(pattern->IsEquipped());
    EXPECT_EQ(pattern->ToJson()["expire_date"].AsDouble(),
              static_cast<double>((now + TimeSpan::FromHours(2)).ToUnixMilliseconds()));
    EXPECT_FLOAT_EQ(pattern->GetBonusDamage(200), 30);

    // It stays applied once it has run out, but adds nothing more.
    Game().Clock().Advance(3 * 3600);
    EXPECT_TRUE(pattern->IsEquipped());
    // While the boost was running, the same multiplier gave 30 on a base of 200. Being equipped is
    // thus not enough for a bonus, and the end time counts as well.
    EXPECT_EQ(GetBoostBonus({pattern.Get()}, &PvpBonusParams::damageBonusMult, 200), 0);
}

/// A pattern of some other kind than the game's own.
class ForeignPattern final : public Tracked, public IPattern {};

TEST_F(Gear, AnAppliedBoostIsReadThroughItsInterfaceAndOneOfAnotherKindIsStoredAsNone) {
    GearManager& gears = App::GearManager();
    const Ref<PatternData> pattern = Pattern(R"({"_uniqueId": "tiger", "_duration": "00:10:00"})");
    const Ref<DecalData> decal = CreateAsset<DecalData>();
    std::vector<std::pair<bool, bool>> announced;
    const Tracked listener;
    gears.OnBoostChanged.Subscribe(&listener, [&](Ref<PatternData> shownPattern, Ref<DecalData> shownDecal) {
        announced.emplace_back(shownPattern == pattern, shownDecal == decal);
    });

    // Each announcement carries both boosts as they stand, not just the one that changed. Setting
    // the decal first therefore reports no pattern with the decal, and setting the pattern then
    // reports the two together.
    gears.SetCurrentAppliedDecalInterface(decal);
    gears.SetCurrentAppliedPatternInterface(pattern);
    EXPECT_EQ(gears.CurrentAppliedPatternInterface(), pattern);
    EXPECT_EQ(gears.CurrentAppliedPattern(), pattern);
    EXPECT_EQ(gears.CurrentAppliedDecal(), decal);

    ForeignPattern foreign;
    // A pattern of another kind does not leave the earlier one in place but clears it, and
    // listeners hear of the change. The decal is untouched, hence the last pair of false and true.
    gears.SetCurrentAppliedPatternInterface(&foreign);
    EXPECT_FALSE(gears.CurrentAppliedPatternInterface());
    EXPECT_FALSE(gears.CurrentAppliedPattern());
    EXPECT_EQ(announced, (std::vector<std::pair<bool, bool>>{{false, true}, {true, true}, {false, true}}));
}

/// Records what the boost manager asks of the gear manager, in order.
class RecordingGearManager final : public IGearManager {
public:
    std::vector<std::string> calls;
    Ref<PatternData> pattern;
    Ref<DecalData> decal;

    const std::vector<Ref<GearData>>& AllGearList() const override { return _none; }
    GearSet EquippedGear() const override { return {}; }
    void AwardGear(const Ref<GearData>&) override {}
    void EquipGear(const Ref<GearData>&) override {}
    void TriggerGearRatingChanged() override { calls.push_back("rating"); }
    Ref<IPattern> CurrentAppliedPatternInterface() const override { return pattern; }
    void SetCurrentAppliedPatternInterface(const Ref<IPattern>& applied) override {
        // The interface setters go through the typed ones, so the log reads the same whichever of
        // the two the boost manager calls.
        SetCurrentAppliedPattern(applied.As<PatternData>());
    }
    Ref<IDecal> CurrentAppliedDecalInterface() const override { return decal; }
    void SetCurrentAppliedDecalInterface(const Ref<IDecal>& applied) override {
        SetCurrentAppliedDecal(applied.As<DecalData>());
    }
    Ref<PatternData> CurrentAppliedPattern() const override { return pattern; }
    void SetCurrentAppliedPattern(const Ref<PatternData>& applied) override {
        // The amount is read at the moment of the call, so the entry also proves the order: "1
        // left" out of 2 means that the unit was used before the boost was applied.
        calls.push_back(Format("pattern with {0} left", applied->Amount()));
        pattern = applied;
    }
    Ref<DecalData> CurrentAppliedDecal() const override { return decal; }
    void SetCurrentAppliedDecal(const Ref<DecalData>& applied) override {
        calls.push_back("decal");
        decal = applied;
    }

private:
    // AllGearList returns a reference, so the empty list has to live as long as the object.
    std::vector<Ref<GearData>> _none;
};

TEST_F(Gear, TheBoostManagerUsesAUnitAppliesTheBoostThenAnnouncesTheRatingAndTheEquip) {
    RecordingGearManager gears;
    TemporaryBoostManager boosts(gears);
    const Tracked listener;
    boosts.PatternEquipped.Subscribe(&listener, [&](IPattern&) { gears.calls.push_back("pattern equipped"); });
    boosts.DecalEquipped.Subscribe(&listener, [&](IDecal&) { gears.calls.push_back("decal equipped"); });
    const Ref<PatternData> pattern = Pattern(R"({"_uniqueId": "tiger", "_duration": "00:10:00"})");
    pattern->SetAmount(2);
    const Ref<DecalData> decal = CreateAsset<DecalData>();

    boosts.EquipPattern(pattern);
    boosts.EquipPattern(pattern);
    // Neither the repeated pattern nor the null one leaves a trace in the log below: no unit used,
    // no rating change, no event.
    boosts.EquipPattern(nullptr);
    boosts.EquipDecal(decal);
    EXPECT_EQ(gears.calls, (std::vector<std::string>{"pattern with 1 left", "rating", "pattern equipped", "decal",
                                                     "rating", "decal equipped"}));
    // The decal was never given a unit, yet it is applied and announced. The manager does not
    // check the stock, and the count stops at 0 instead of turning negative.
    EXPECT_EQ(decal->Amount(), 0) << "no unit goes below none";
}

TEST_F(Gear, EquippingADecalReportsThatDecalAloneWithItsPricesAndBonusesAsTexts) {
    const Ref<PatternData> pattern = Pattern(R"({"_uniqueId": "tiger", "_duration": "00:01:00"})");
    pattern->SetAmount(1);
    App::GearManager().EquipPattern(pattern);
    const Ref<DecalData> decal = CreateAsset<DecalData>();
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "skull", "_duration": "00:01:00", "_isSubscriberOnly": true,
                                 "_skinParams": {"damageBonusMult": 1.1}})"),
             *decal);
    decal->SetAmount(1);
    App::GearManager().EquipDecal(decal);

    const std::vector<JsonValue> events = analytics::LoggedEvents("TemporaryBoostEquipped");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0]["parameters"].Size(), 1U);
    EXPECT_TRUE(events[0]["parameters"].Contains("pattern_used"));
    const JsonValue sent = events[1]["parameters"];
    ASSERT_EQ(sent.Size(), 1U) << "the pattern worn already is not reported with the decal";
    // The boost is sent as a text that holds JSON, and its cost and requirements are texts holding
    // JSON again. Each level therefore needs its own parse.
    const JsonValue described = JsonValue::Parse(sent["decal_used"].AsString());
    EXPECT_EQ(described["id"].AsString(), "skull");
    EXPECT_EQ(described["boostDuration"].Dump(), "60.0");
    EXPECT_EQ(JsonValue::Parse(described["cost"].AsString())["gold"].Dump(), "null");
    EXPECT_EQ(JsonValue::Parse(described["buyRequirements"].AsString())["premium"].AsBool(), true);
    // A multiplier is written as the single-precision number it is, not as the double nearest to it.
    EXPECT_EQ(described["boosts"].AsString(),
              R"({"damageMult":1.1,"fireRateMult":1.0,"gearRatingMult":1.0,"spawnMult":1.0})");
}

TEST_F(Gear, BoughtBoostsAreDescribedUnderTheirSlotsInTheOrderTheSlotsFirstCome) {
    const Ref<PatternData> tiger = Pattern(R"({"_uniqueId": "tiger", "_duration": "00:01:00"})");
    const Ref<PatternData> zebra = Pattern(R"({"_uniqueId": "zebra", "_duration": "00:01:00"})");
    const Ref<DecalData> decal = CreateAsset<DecalData>();
    ReadJson(JsonValue::Parse(R"({"_uniqueId": "skull", "_duration": "00:01:00"})"), *decal);

    analytics::Parameters parameters;
    const std::vector<Ref<const TemporaryBoostData>> bought{tiger, decal, zebra};
    analytics::TemporaryBoostAnalytics::AddTemporaryBoostToAnalyticsDict(parameters, &bought);
    ASSERT_EQ(parameters.size(), 2U);
    // The parameters keep the order of insertion, as sorting by name would put "decal_used" first.
    // When the zebra replaces the tiger it takes over the value but keeps the tiger's place at the
    // front.
    EXPECT_EQ(parameters.begin()->first, "pattern_used") << "the pattern came first";
    const JsonValue pattern = JsonValue::Parse(parameters.begin()->second.Text().value_or(""));
    EXPECT_EQ(pattern["id"].AsString(), "zebra") << "a later pattern replaces an earlier one";
    EXPECT_EQ(std::next(parameters.begin())->first, "decal_used");
}

TEST_F(Gear, ABoostIsDescribedByItsFirstBonus) {
    // A multiplier of 1.15 reads as +15%, while a faster respawn is shown as time saved, so 1.2
    // reads as -20%. A seasonal boost lists two bonuses joined by a slash, though its type is
    // still that of the first.
    const struct {
        const char* json;
        TemporaryBoostData::BonusType type;
        const char* description;
    } table[] = {
        {R"({"_skinParams": {"damageBonusMult": 1.15}})", TemporaryBoostData::BonusType::Damage, "+15% Damage"},
        {R"({"_skinParams": {"spawnSpeedBonusMult": 1.2}})", TemporaryBoostData::BonusType::RespawnSpeed, "-20%"},
        {R"({"_skinParams": {"reloadSpeedBonusMult": 1.3}})", TemporaryBoostData::BonusType::ReloadSpeed, ""},
        // The gear rating's text labels a value ("Defense: {0}"); after the percentage it has no colon.
        {R"({"_skinParams": {"gearRatingBonusMult": 1.1}})", TemporaryBoostData::BonusType::GearRating, "+10% Defense"},
        {R"({"_seasonal": true, "_skinParams": {"damageBonusMult": 1.1, "spawnSpeedBonusMult": 1.3}})",
         TemporaryBoostData::BonusType::Damage, "+10% Damage / -30%"},
        {R"({"_seasonal": true, "_skinParams": {"damageBonusMult": 1.1, "gearRatingBonusMult": 1.05}})",
         TemporaryBoostData::BonusType::Damage, "+10% Damage / +5% Defense"},
    };
    for (const auto& row : table) {
        const Ref<PatternData> pattern = Pattern(row.json);
        EXPECT_EQ(pattern->GetBonusType(), row.type) << row.json;
        const std::string description = pattern->GetItemDescription();
        // Only the start is compared, because more text may follow the percentage. The empty text
        // of the reload row matches anything, so that row checks just the type and the missing
        // colon.
        EXPECT_TRUE(description.starts_with(row.description)) << row.json << " " << description;
        EXPECT_EQ(description.find(':'), std::string::npos) << description;
    }
    // What each bonus adds is its share over 1 of the base, and nothing below 1.
    const Ref<PatternData> both = Pattern(R"({"_skinParams": {"damageBonusMult": 1.1, "gearRatingBonusMult": 1.05}})");
    // On a base of 200, 1.1 adds 200 times 0.1, or 20, and 1.05 adds 10. A multiplier of 0.7 would
    // come to -60 but is held at 0, so a boost cannot lower the rating.
    EXPECT_NEAR(both->GetBonusDamage(200), 20, 1e-3);
    EXPECT_NEAR(both->GetBonusGearRating(200), 10, 1e-3);
    EXPECT_FLOAT_EQ(Pattern(R"({"_skinParams": {"gearRatingBonusMult": 0.7}})")->GetBonusGearRating(200), 0);
    // The patterns and decals store names the points.
    TemporaryBoostBonusLocalizationKeys store;
    store.gearRateBonusKey = "GearStoreDefensePoints";
    EXPECT_EQ(Pattern(R"({"_skinParams": {"gearRatingBonusMult": 1.1}})")->GetItemDescription(store, false),
              "+10% Defense points");
}

TEST_F(Gear, IdsOfTheFirstCatalogueFindTheirSuccessors) {
    const GearMergeManager& merge = GearMergeManager::Instance();
    const struct {
        const char* old;
        const char* current;
    } table[] = {
        {"e03f986b", "6ea20001"},  // the basic head, by tier and slot
        {"4dfacd4f", "6ea2000a"},  // the basic shirt
        {"f748e82d", "f748e82d"},  // elbow pads went into the torso
        {"3481aad9", "3481aad9"},  // merged into another item
        {"6ea20010", "6ea20010"},  // already a current id
    };
    // An id without a direct successor comes back unchanged, just like one that is already
    // current. Getting the same id back therefore does not show that the item still exists.
    for (const auto& row : table) EXPECT_EQ(merge.TranslateId(row.old), row.current) << row.old;
    EXPECT_EQ(merge.TranslateToOldId("6ea20001"), "e03f986b");
    EXPECT_EQ(App::GearManager().GetGearFromId("e03f986b")->UniqueId(), "6ea20001");

    // What was folded into another slot records the item it went into, and the fixed merges theirs.
    const std::vector<Ref<GearData>>& gears = App::GearManager().AllGearList();
    // The list is searched from its end, so the expected target is the last tier-1 torso item and
    // not the first.
    const auto torso = std::ranges::find_if(gears | std::views::reverse, [](const Ref<GearData>& gear) {
        return gear->Tier() == 1 && gear->Slot() == GearSlot::Torso;
    });
    ASSERT_NE(torso, (gears | std::views::reverse).end());
    const GearMergeConfig config = GearMergeManager::createGearMergeConfig(gears);
    EXPECT_EQ(config.SlotTranslation.at("10"), (std::vector<int>{10, 8, 9}));
    const auto info = [&](std::string_view id) {
        return *std::ranges::find(config.OldGearInfos, id, &OldGearInfo::Id);
    };
    EXPECT_EQ(info("f06846ca").MergeToId, (*torso)->UniqueId());
    // A folded item has a merge target but an empty new id, while a replaced one such as the basic
    // head has a new id. The two fields tell merging and replacing apart.
    EXPECT_EQ(info("f06846ca").NewId, "");
    EXPECT_EQ(info("3481aad9").MergeToId, "7432cb82");
    EXPECT_EQ(info("e03f986b").NewId, "6ea20001");
}

TEST_F(Gear, ABoostPaintsTheClothesThatTakeItButNeverSkinPadsOrHolsters) {
    GearManager& gears = App::GearManager();
    const Ref<PatternData> pattern = gears.AllPatterns().front();
    const Ref<DecalData> decal = gears.AllDecals().front();
    // The pattern belongs to the catalogue, so its blend is remembered here and restored at the
    // end of the test. The value set next is what the painted material must show.
    const float blend = pattern->Blend();
    pattern->SetBlend(0.37F);
    MeshRenderer& renderer = SceneObject::Create("Vest").AddComponent<MeshRenderer>();
    std::vector<Ref<Material>> shared;
    // Only the first name is free of the ignored keywords. The order matters, since the checks
    // below treat index 0 as the painted material and the others as untouched.
    for (const char* name : {"Vest", "Vest__holster", "Arms__body__", "Knees__kneepad", "Elbows__elbowpad"}) {
        shared.push_back(Material::Create("Lit"));
        shared.back()->SetName(name);
    }
    renderer.SetSharedMaterials(shared);
    const std::vector<Ref<Material>>& own = renderer.OwnMaterials();
    ASSERT_TRUE(own[0]->HasProperty("_PatternTex") && own[0]->HasProperty("_DecalTex"));
    // One plain material serves as the baseline for the four that must not change, because they
    // are created from the same shader and start with equal values.
    const float plainBlend = own[1]->GetFloat("_PatternBlend");
    const float plainColoured = own[1]->GetFloat("_Colored");

    // The checks come after both calls, so they also show that applying the decal leaves the
    // pattern's blend and colour in place.
    TemporaryBoostApplier::ApplyPattern(renderer, *pattern, nullptr);
    TemporaryBoostApplier::ApplyDecal(renderer, *decal);
    EXPECT_FLOAT_EQ(own[0]->GetFloat("_PatternBlend"), 0.37F);
    EXPECT_EQ(own[0]->GetColor("_GreenMaskColor"), pattern->GreenMaskColor());
    EXPECT_EQ(own[0]->GetColor("_DecalColor"), decal->Color());
    EXPECT_FLOAT_EQ(own[0]->GetFloat("_Colored"), decal->Iscolored() ? 1 : 0);
    for (std::size_t i = 1; i < own.size(); ++i) {
        EXPECT_TRUE(TemporaryBoostApplier::MaterialContainsIgnoredKeywords(*own[i])) << own[i]->Name();
        EXPECT_FLOAT_EQ(own[i]->GetFloat("_PatternBlend"), plainBlend) << own[i]->Name();
        EXPECT_FLOAT_EQ(own[i]->GetFloat("_Colored"), plainColoured) << own[i]->Name();
    }
    EXPECT_FALSE(TemporaryBoostApplier::MaterialContainsIgnoredKeywords(*own[0]));
    pattern->SetBlend(blend);
    // The test created these materials itself, so it also destroys them.
    for (const Ref<Material>& material : shared) Destroy(material);
}

}  // namespace
}  // namespace karvex::gear
