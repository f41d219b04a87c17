#include "game/gear/gear_manager.h"
#include "game/gear/gear_data.h"

#include "support/game/game_test.h"

namespace karvex::gear {
namespace {

class Gear : public GameTest {
protected:
    void SetUp() override { CreateApp({.offline = true}); }
    static Ref<GearData> Cap() { return App::GearManager().GetGearFromId("6ea20010"); }
};

TEST_F(Gear, OnlyWhatIsOwnedIsPutOnAndItStaysOnAfterARelaunch) {
    App::GearManager().EquipGear(Cap());
    EXPECT_FALSE(App::GearManager().IsEquipped(*Cap()));
    EXPECT_FALSE(App::GearManager().OwnsAny());

    App::GearManager().AddOwnedGear(*Cap());
    App::GearManager().EquipGear(Cap());
    Relaunch();
    EXPECT_TRUE(App::GearManager().IsEquipped(*Cap()));
    App::GearManager().UnequipGear(*Cap());
    EXPECT_FALSE(App::GearManager().IsEquipped(*Cap()));
}

TEST_F(Gear, ANewCharacterWearsTheDefaultOfEverySlot) {
    const GearSet outfit = App::GearManager().GetDefaultGearPerSlot();
    EXPECT_EQ(outfit.size(), EnumValues<GearSlot>().size());
    for (const auto& [slot, gear] : outfit) {
        EXPECT_EQ(gear->Tier(), 0) << gear->UniqueId();
        EXPECT_TRUE(gear->Owned()) << gear->UniqueId();
        EXPECT_TRUE(App::GearManager().IsEquipped(*gear)) << gear->UniqueId();
    }
}

TEST_F(Gear, AnOutfitSurvivesEncodingAndBadEntriesAreIgnored) {
    const GearSet outfit = App::GearManager().GetDefaultGearPerSlot();
    const GearManager::EncodedGear encoded = GearManager::EncodeGear(outfit);
    GearManager::EncodedGear damaged = encoded;
    damaged.insert_or_assign("zz", "6ea20010");
    EXPECT_FALSE(encoded.empty());
    EXPECT_EQ(GearManager::EncodeGear(App::GearManager().DecodeGear(damaged)), encoded);
}

}  // namespace
}  // namespace karvex::gear
