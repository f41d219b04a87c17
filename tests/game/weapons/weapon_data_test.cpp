#include "game/weapons/model/weapon_data.h"

#include "engine/content/content_check.h"
#include "engine/content/resources.h"
#include "support/game/game_test.h"

namespace karvex::weapons {
namespace {

class Weapons : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        SkipTo(Veteran);
    }
    static WeaponData& Named(const std::string& name) { return *Resources::Load<WeaponData>("weapons/" + name); }
};

TEST_F(Weapons, UpgradesAddUpAndAreSaved) {
    UpgradablePart& muzzle = *Named("Kestrel").GetPartUpgrade("Muzzle");
    EXPECT_EQ(Named("Kestrel").GetUpgradedParamsForPart("Muzzle", 2).Damage(), 224);
    EXPECT_EQ(muzzle.SoftCurrencyCost(), 50);
    muzzle.BuyApply(1);
    EXPECT_EQ(muzzle.SoftCurrencyCost(), 100);

    Relaunch();
    EXPECT_EQ(Named("Kestrel").UpgradedParams().Damage(), 212);
    EXPECT_EQ(Named("Kestrel").BaseParams().Damage(), 200);
}

TEST_F(Weapons, APartAtItsHighestLevelHasNoPrice) {
    WeaponData& weapon = Named("Kestrel");
    weapon.MaximizeSinglePlayerUpgrades();
    EXPECT_EQ(weapon.UpgradedParams().Damage(), weapon.MaxedParams().Damage());
    EXPECT_EQ(weapon.GetPartUpgrade("Silencer")->Level(), 0);
    const UpgradablePart& muzzle = *weapon.GetPartUpgrade("Muzzle");
    EXPECT_FALSE(muzzle.CanBuyApply(1));
    EXPECT_FALSE(muzzle.SoftCurrencyCost());
    EXPECT_FALSE(muzzle.HardCurrencyCost());
}

TEST_F(Weapons, ARifleAboveThePlayersTierIsSoldOnlyForHardCurrency) {
    EXPECT_FALSE(Named("Osprey").SoftCurrencyCost());
    EXPECT_EQ(Named("Osprey").HardCurrencyCost(), 60);
    SkipTo({.region = 1});
    EXPECT_EQ(Named("Osprey").SoftCurrencyCost(), 9000);
}

TEST_F(Weapons, SavedLevelsOfUnknownPartsAreDroppedAndOthersBounded) {
    core::SaveObject save;
    save.Set("Bayonet", 3);
    save.Set("Muzzle", 99);
    save.Set("Scope", -4);
    UpgradesLevels& levels = Named("Kestrel").Upgrades();
    levels.Load(save, "Kestrel");
    EXPECT_EQ(levels.GetLevel("Muzzle"), 5);
    EXPECT_EQ(levels.Total(), 5);
}

TEST_F(Weapons, APartWithoutAnIdAndAMissingReloadTimeFailTheContentCheck) {
    ContentReport shipped;
    Named("Kestrel").CheckContent(shipped);
    EXPECT_TRUE(shipped.Problems().empty());

    ContentReport part;
    UpgradablePart().CheckContent(part);
    EXPECT_NE(::testing::PrintToString(part.Problems()).find("no id"), std::string::npos);

    ContentReport weapon;
    CreateAsset<WeaponData>()->CheckContent(weapon);
    EXPECT_NE(::testing::PrintToString(weapon.Problems()).find("no reload time"), std::string::npos);
}

}  // namespace
}  // namespace karvex::weapons
