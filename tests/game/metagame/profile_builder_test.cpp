/*
 * Checks the profiles that the builder makes from the state of an offline game that the fixture
 * has skipped ahead. A test first changes the game through App, and only then asks for a builder,
 * which the static helper makes anew on each call. The results are held mostly against the live
 * game objects and not against fixed numbers, so the tests follow the content.
 */
#include <gmock/gmock.h>

#include "framework/core/time/trusted_clock.h"
#include "framework/net/socket/json_adapter.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/profile/profile.h"
#include "game/store/order.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::metagame {
namespace {

class LocalProfileBuild : public GameTest {
protected:
    LocalProfileBuild() {
        CreateApp({.offline = true});
        SkipTo(Veteran);
    }

    static LocalProfileBuilder Builder() {
        return LocalProfileBuilder(App::User(), App::Store(), App::GearManager(), App::ModManager());
    }
};

// Orders are matched to a part by its own id: another weapon's part of the same name keeps no delivery.
TEST_F(LocalProfileBuild, APendingPartUpgradeGivesOnlyThatPartItsDeliveryAndTheServerOwnsTheRest) {
    const Ref<weapons::UpgradablePart> part = App::User().OwnedWeapons().front()->PartsUpgrades().front();
    // A second weapon that has a part of the same name.
    for (const auto& weapon : App::User().AllWeapons()) {
        // A part's name is not unique across weapons, so the loop gives the player the first
        // weapon not yet owned that has a part of this name. Without it, an order matched by name
        // would give the same result as one matched by id.
        if (weapon->Owned() || !weapon->GetPartUpgrade(part->PartName())) continue;
        weapon->SetAmount(1);
        break;
    }
    // Read after the second weapon is given, because the infos are compared with this list index
    // by index.
    const auto owned = App::User().OwnedWeapons();
    ASSERT_GE(owned.size(), 2U);
    const DateTime ready = core::TrustedClock::UtcNow() + TimeSpan::FromHours(3);
    App::Store().GetOrCreatePendinOrderForItem(*part)->SetReadyTime(ready);

    const std::vector<PlayerWeaponInfo> infos = Builder().GetPlayerWeaponInfos();
    ASSERT_EQ(infos.size(), owned.size());
    for (std::size_t index = 0; index < infos.size(); ++index) {
        const PlayerWeaponInfo& info = infos[index];
        SCOPED_TRACE(info.weaponId);
        EXPECT_EQ(info.weaponId, owned[index]->UniqueId());
        EXPECT_FALSE(info.isEquipped);
        EXPECT_EQ(info.powerScore, 0);
        ASSERT_EQ(info.upgrades.size(), owned[index]->PartsUpgrades().size());
        for (const auto& [name, upgrade] : info.upgrades) {
            // For a name that both weapons have, the lookup gives `part` on the first weapon
            // alone: that entry must carry the time of `ready` and the other one NoDelivery.
            const bool isOrdered = owned[index]->GetPartUpgrade(name) == part;
            EXPECT_EQ(upgrade.deliveryTimeUnix, isOrdered ? ready.ToUnixSeconds() : NoDelivery) << name;
        }
    }

    const PrivatePlayerInfo player = Builder().CreatePrivatePlayerInfo();
    EXPECT_EQ(player.userId, App::UserIdWithDashes());
    EXPECT_EQ(player.gold, App::User().SoftCurrency());
    EXPECT_EQ(player.xpLevel, App::User().XPLevel());
    EXPECT_EQ(player.id, "");
    EXPECT_EQ(player.createdAt, 0);
}

TEST_F(LocalProfileBuild, TheCreationProfileCarriesOnlyThePlayerAndTheWeapons) {
    const JsonValue creation = net::JsonObjectInterfaceAdapter::FromClass(Builder().BuildLocalPlayerCreationProfile());
    std::vector<std::string> keys;
    for (const auto& [key, value] : creation.Members()) keys.push_back(key);
    // ElementsAre wants exactly these keys in this order, so one more member in the JSON fails the
    // test.
    EXPECT_THAT(keys, testing::ElementsAre("player", "weapons"));
}

TEST_F(LocalProfileBuild, APatternWithoutADecalIsTheOneBoost) {
    gear::GearManager& gear = App::GearManager();
    ASSERT_FALSE(gear.AllPatterns().empty());
    // Both are set here, since the skipped-ahead state may bring its own decal or pattern and the
    // count below must be one.
    gear.SetCurrentDecalSilent({});
    gear.SetCurrentPatternSilent(gear.AllPatterns().front());

    const PlayerProfile profile = Builder().BuildLocalPlayerProfile();
    ASSERT_EQ(profile.temporaryBoosts.size(), 1U);
    EXPECT_EQ(profile.temporaryBoosts[0].type, "pattern");
    EXPECT_EQ(profile.temporaryBoosts[0].boostId, gear.AllPatterns().front()->UniqueId());
    EXPECT_EQ(profile.Decal(), nullptr);
    // Compared by address: Pattern() points into temporaryBoosts and is no copy, so its result
    // must not outlive the profile.
    EXPECT_EQ(profile.Pattern(), &profile.temporaryBoosts[0]);
}

}  // namespace
}  // namespace karvex::metagame
