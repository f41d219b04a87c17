#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "base/strings.h"
#include "engine/input/input.h"
#include "engine/math/scalar.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/items/item_data.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/random/photo_shooter.h"
#include "game/campaign/random/random_attachment.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/campaign/random/spot_managers.h"
#include "game/level/hud/hud.h"
#include "game/pvp/arena/enemy_indicator.h"
#include "game/shooting/camera/sight_control.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/weapon.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/people/person.h"
#include "support/game/game_test.h"

namespace karvex::campaign {
namespace {

using app::App;

/// What a generated mission drew from its seed.
struct Placement {
    float wind = 0;
    Vector3 player;
    Vector3 target;
    std::string look;
    std::string attachment;
    Color colour;
    std::string briefing;
    float photoAngle = 0;

    bool operator==(const Placement&) const = default;
};

void PrintTo(const Placement& placement, std::ostream* out) {
    *out << placement.briefing << " wind " << placement.wind << " player " << placement.player.x << ","
         << placement.player.z << " target " << placement.target.x << "," << placement.target.z << " " << placement.look
         << " " << placement.attachment;
}

/// How far to one side of straight in front of the target the photo camera's rig turned.
float PhotoAngle(const PhotoShooter& shooter, const SceneObject& target) {
    return DeltaAngle(target.GetTransform().EulerAngles().y + 180, shooter.GetTransform().EulerAngles().y);
}

std::vector<std::string> SplitWords(const std::string& text) {
    return Split(ToLower(text), ' ');
}

class GeneratedMission : public GameTest {
protected:
    static RepetitionLevelData& Wanted() {
        return *App::User().Regions()[0].FindUniqueIdLevel("GreywaterWanted").As<RepetitionLevelData>();
    }

    Placement Open() {
        Play(Wanted());
        Game().Wait("Briefing/Start");
        const Ref level = RandomLevelController::Instance();
        const Ref<SceneObject> target = level->TargetList().at(0);
        const auto* chosen = level->GetComponent<RandomAttachment>()->SelectedAttachment();
        return {.wind = level->Wind(),
                .player = level->Player()->GetTransform().Position(),
                .target = target->GetTransform().Position(),
                .look = target->Name(),
                .attachment = chosen->AttachmentTemplate->Name(),
                .colour = chosen->SelectedColor->Color,
                .briefing = level->GetMissionBriefingInformation().ShortBriefing,
                .photoAngle = PhotoAngle(*FindObjectOfType<PhotoShooter>(true), *target)};
    }

    /// Into the folder that KARVEX_SHOTS names, when it is set.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }

    void Start() {
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
    }
};

TEST_F(GeneratedMission, IsPlacedFromItsSpotsAndShowsTheTargetsPhoto) {
    Boot({.primaryMissions = 9});
    const Placement placement = Open();
    const Ref level = RandomLevelController::Instance();
    EXPECT_EQ(level->TargetCount(), 1);
    // The suspect wears the drawn item, and the photo was taken from within its angle.
    const Ref<world::Person> suspect = level->TargetList().at(0)->GetComponent<world::Person>();
    EXPECT_THAT(suspect->GetTransform().FindDescendant("Crown").Get(), testing::NotNull());
    EXPECT_LE(std::abs(placement.photoAngle), 35.0F);
    // Drawn from the two the mission offers.
    const auto& attachments = level->GetComponent<RandomAttachment>()->AllAttachments();
    ASSERT_EQ(attachments.size(), 2U);
    EXPECT_THAT(placement.attachment,
                testing::AnyOf(attachments[0].AttachmentTemplate->Name(), attachments[1].AttachmentTemplate->Name()));
    EXPECT_THAT(placement.briefing, testing::StartsWith("FIND THE "));
    EXPECT_THAT(level->GetMissionBriefingInformation().Briefing, testing::HasSubstr("Wanted for: "));
    // Spots are gone once used; the people they placed stay.
    EXPECT_FALSE(SceneObject::Find("PlayerSpots/Roof") || SceneObject::Find("PlayerSpots/DepotRoof"));
    EXPECT_GE(level->PersonList().size(), 5U);

    Start();
    EXPECT_TRUE(level->HUD()->GetTransform().FindDescendant("Photo")->GetSceneObject().ActiveSelf());
    ASSERT_NE(FindObjectOfType<PhotoShooter>(true)->Photo(), nullptr);
    // The HUD shows the picture of the photo's material, which is the photo taken.
    EXPECT_EQ(level->HUD()->GetTransform().FindDescendant("Portrait")->GetComponent<Image>()->GetTexture().Get(),
              static_cast<Texture*>(FindObjectOfType<PhotoShooter>(true)->Photo()));
    // The photo was taken headless; it is developed once there is a device to draw with.
    Graphics::OpenOffscreen();
    const Bitmap photo = FindObjectOfType<PhotoShooter>(true)->Photo()->ReadPixels();
    EXPECT_EQ(photo.At(photo.width / 2, photo.height / 2).a, 255);

    // A fail without a reason of its own tells what the briefing drew.
    level->Fail("", false);
    Game().Seconds(3);
    Game().ExpectText("The " + SplitWords(placement.briefing).at(2) + " got away");
}

// The breakout draws from volumes: the player's place along the roof's edge, the shoppers anywhere in the squares,
// the barrels about the stalls; its convicts come from two of four corners, and its briefing from its counter.
TEST_F(GeneratedMission, TheBreakoutPlacesFromVolumesAndCornersAndBriefsFromItsCounter) {
    Boot({.region = 1, .primaryMissions = 1});
    auto& breakout = *App::User().Regions()[1].FindUniqueIdLevel("PortSorrelBreakout").As<RepetitionLevelData>();
    Play(breakout);
    Game().Wait("Briefing/Start");
    const Ref level = RandomLevelController::Instance();
    ASSERT_TRUE(level);
    EXPECT_TRUE(breakout.IsCurrent());
    // It plays in the city's shared scenery; the shooting range brings its own.
    EXPECT_FALSE(breakout.IncludeInSharedBundles());
    EXPECT_TRUE(App::User().Regions()[0].FindUniqueIdLevel("ShootingRangeChallenge")->IncludeInSharedBundles());
    // The convicts' manager names the two corners it chose; the shoppers come from the crowd's template.
    const Ref<SpotManager> corners = SceneObject::Find("ConvictSpots")->GetComponent<SpotManager>();
    ASSERT_EQ(corners->ChosenSpotNames().size(), 2U);
    for (const std::string& name : corners->ChosenSpotNames()) {
        EXPECT_THAT(name, testing::AnyOf("Stalls", "Fountain", "Awning", "Crates"));
    }
    const Ref<GenericSpotManager> crowd = SceneObject::Find("CrowdSpots")->GetComponent<GenericSpotManager>();
    ASSERT_EQ(crowd->SceneObjectList().size(), 1U);
    EXPECT_EQ(crowd->SceneObjectList()[0]->Name(), "Bystander");
    EXPECT_FALSE(crowd->ApplyRandomAttach());
    EXPECT_EQ(level->GetMissionBriefingInformation().ShortBriefing, "STOP 2 CONVICTS IN 95 SECONDS");
    EXPECT_THAT(level->GetMissionBriefingInformation().Briefing, testing::StartsWith("2 convicts broke out"));
    Shot("breakout_briefing");

    // On the roof's edge, facing the market, wherever along it the draw put the player.
    const Vector3 player = level->Player()->GetTransform().Position();
    EXPECT_NEAR(player.y, 16.1F + 1.7F, 0.01F);
    EXPECT_LE(std::abs(player.x), 3.0F);
    // Both convicts stand in two different corners, and nobody else is a target.
    const std::vector<Ref<SceneObject>> convicts = level->TargetList();
    ASSERT_EQ(convicts.size(), 2U);
    EXPECT_NE(convicts[0]->GetTransform().Position(), convicts[1]->GetTransform().Position());
    for (const Ref<SceneObject>& convict : convicts) {
        const Vector3 at = convict->GetTransform().Position();
        const bool inACorner =
            std::ranges::any_of(std::vector<Vector3>{{-12, 0, -9}, {4, 0, -3}, {13, 0, 6}, {-8, 0, 12}},
                                [&](const Vector3& corner) { return (corner - at).Length() < 0.01F; });
        EXPECT_TRUE(inACorner) << at.x << "," << at.z;
    }
    // Three or four shoppers, and one or two barrels, each within its own volume.
    std::size_t shoppers = 0;
    for (const Ref<world::Person>& person : level->PersonList()) {
        if (std::ranges::find(convicts, Ref(&person->GetSceneObject())) == convicts.end()) ++shoppers;
    }
    EXPECT_GE(shoppers, 3U);
    const auto within = [](const Vector3& at, const Vector3& centre, float halfX, float halfZ) {
        return std::abs(at.x - centre.x) <= halfX + 0.01F && std::abs(at.z - centre.z) <= halfZ + 0.01F;
    };
    std::size_t barrels = 0;
    for (const Ref<shooting::HitableTarget>& hitable : FindObjectsOfType<shooting::HitableTarget>()) {
        const Vector3 at = hitable->GetTransform().Position();
        if (within(at, {-10, 0, -7}, 1.5F, 1) || within(at, {11, 0, 5}, 1, 1.5F)) ++barrels;
    }
    EXPECT_GE(barrels, 1U);
    EXPECT_LE(barrels, 2U);

    Start();
    Shot("breakout_started");
    // The counter's clock runs out: the convicts got away.
    Game().Seconds(100);
    Game().ExpectText("Time");
}

TEST_F(GeneratedMission, TheBreakoutIsWonWhenBothConvictsFallInTime) {
    Boot({.region = 1, .primaryMissions = 3});
    auto* rifle = App::User().Inventory().FindUniqueId("Peregrine").As<weapons::WeaponData>();
    rifle->SetAmount(1);
    App::User().SetSelectedWeapon(rifle);
    Play(*App::User().Regions()[1].FindUniqueIdLevel("PortSorrelBreakout"));
    Game().Wait("Briefing/Start");
    // The two come from one template; told apart here so that each can be aimed at by name.
    const std::vector<Ref<SceneObject>> convicts = RandomLevelController::Instance()->TargetList();
    ASSERT_EQ(convicts.size(), 2U);
    convicts[0]->SetName("ConvictA");
    convicts[1]->SetName("ConvictB");
    const Ref<SceneObject> sonarObject = SceneObject::Find("Sonar");
    ASSERT_TRUE(sonarObject);
    const Ref<SceneObject> sonarBar = &sonarObject->GetTransform().Find("Proximity")->GetSceneObject();
    EXPECT_FALSE(sonarBar->ActiveSelf()) << "nothing to ping before the mission starts";
    Start();
    Game().Drag("ZoomArea", {0, 260});
    // Through the scope the sonar pings the convict nearest the aim, every three seconds.
    Game().Aim("ConvictA/Head");
    Game().Seconds(3.5F);
    const Ref sonar = sonarObject->GetComponent<pvp::EnemyIndicator>();
    EXPECT_TRUE(sonarBar->ActiveSelf());
    EXPECT_GE(sonar->ProximityValue(), 0.9F);
    EXPECT_THAT(sonarObject->GetTransform().Find("Distance")->GetComponent<Label>()->Text(),
                testing::StartsWith("Target "));
    Shot("breakout_sonar");
    for (const char* name : {"ConvictA/Head", "ConvictB/Head"}) {
        Game().Seconds(1.6F);
        Game().Aim(name);
        const Ref sight = FindObjectOfType<shooting::SightControl>();
        for (int correction = 0; correction < 2 && sight->GetShootOffset() != Vector2(); ++correction) {
            Game().Aim(name, sight->GetShootOffset());
        }
        Game().PressKey(Key::Space);
    }
    EXPECT_TRUE(Game().RunUntil(
        [] {
            return level::LevelController::Instance()->MissionResult() ==
                   level::LevelController::MissionResultState::Win;
        },
        15));
    EXPECT_TRUE(Game().RunUntil([&] { return bool(Game().Find("WinChooser")); }, 15));
    // Its won screen stands over the market without the rifle.
    const Ref level = RandomLevelController::Instance();
    ASSERT_TRUE(level->HideWeaponDuringMenus());
    EXPECT_FALSE(level->Player()->Weapon()->GetSceneObject().ActiveSelf());
}

TEST_F(GeneratedMission, APatrolCarStandsByWhicheverOfThePlazaAndTheDepotThePlayerWatches) {
    Boot({.primaryMissions = 9});
    std::set<std::string> seen;
    for (int round = 0; round < 8 && seen.size() < 2; ++round) {
        const Placement placement = Open();
        const Ref<SceneObject> patrol = SceneObject::Find("PatrolCar");
        ASSERT_TRUE(patrol);
        const std::vector<Ref<Transform>> left = patrol->GetTransform().Children();
        ASSERT_EQ(left.size(), 1U);
        const std::string kept = left[0]->Name();
        // The one kept is the nearer: the plaza's from the plaza's roof, the depot's from the depot's.
        EXPECT_EQ(kept, placement.player.x < 27 ? "Plaza" : "Depot") << testing::PrintToString(placement);
        seen.insert(kept);
        if (seen.size() == 2 || round == 0) Shot("generated_mission_patrol_" + kept);
        Wanted().Win();
    }
    EXPECT_EQ(seen.size(), 2U) << "both roofs come up within eight posters";
}

TEST_F(GeneratedMission, AFailReplaysTheSameSceneEvenAfterARelaunchAndAWinMovesOn) {
    Boot({.primaryMissions = 9});
    const Placement first = Open();
    Start();
    RandomLevelController::Instance()->Fail("TargetEscaped", false);
    Game().Seconds(3);
    Game().ExpectText("The target escaped");
    EXPECT_EQ(Wanted().NumberOfFails(), 1);

    EXPECT_EQ(Open(), first);
    Game().Pause();
    Relaunch();
    EXPECT_EQ(Open(), first);

    Wanted().Win();
    const Placement next = Open();
    EXPECT_NE(next, first);
    EXPECT_EQ(Wanted().RepetitionSeed(), 4002);
}

TEST_F(GeneratedMission, AFailedMissionIsSkippedWithAHeldSkipOrOneBoughtInCoinsThroughTheSkipButton) {
    Boot({.primaryMissions = 9});
    core::LongItemData& skips = *App::User().SkipData().Items().at(0).Item();
    const auto failAndSkip = [&] {
        Open();
        Start();
        RandomLevelController::Instance()->Fail("", false);
        Game().Seconds(3);
        Game().ExpectText("500");
        Shot("generated_mission_lost");
        Game().Tap("Skip");
        Game().Seconds(0.5);
    };

    // A player short of coins is sent to buy them, and nothing is spent or skipped.
    App::User().SetSoftCurrency(100);
    skips.SetLongAmount(0);
    failAndSkip();
    Game().ExpectText("Not enough coins");
    Shot("generated_mission_skip_short");
    EXPECT_EQ(Wanted().RepetitionSeed(), 4001);
    EXPECT_EQ(App::User().SoftCurrency(), 100);

    // With the coins, the skip is confirmed, bought, spent at once, and the next mission of the poster starts.
    App::User().SetSoftCurrency(1000);
    failAndSkip();
    Game().Tap("ConfirmSoft");
    Game().Wait("Briefing/Start", 60);
    EXPECT_EQ(App::User().SoftCurrency(), 500);
    EXPECT_EQ(skips.LongAmount(), 0);
    EXPECT_EQ(Wanted().RepetitionSeed(), 4002);

    // A skip already held is spent without a purchase.
    skips.SetLongAmount(1);
    failAndSkip();
    Game().Wait("Briefing/Start", 60);
    EXPECT_EQ(App::User().SoftCurrency(), 500);
    EXPECT_EQ(skips.LongAmount(), 0);
    EXPECT_EQ(Wanted().RepetitionSeed(), 4003);
}

}  // namespace
}  // namespace karvex::campaign
