#include <gmock/gmock.h>

#include "base/strings.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "framework/core/items/item_data.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/random/photo_shooter.h"
#include "game/campaign/random/random_attachment.h"
#include "game/campaign/random/random_level_controller.h"
#include "game/level/hud/hud.h"
#include "game/shooting/player/character_shooter.h"
#include "game/store/items/store_item_pack_data.h"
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
                .photoAngle = FindObjectOfType<PhotoShooter>(true)->SidewaysAngle()};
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
    EXPECT_TRUE(level->CorrectInitialized());
    // The suspect wears the drawn item, and the photo was taken from within its angle.
    const Ref<world::Person> suspect = level->TargetList().at(0)->GetComponent<world::Person>();
    EXPECT_THAT(suspect->GetTransform().FindDescendant("Crown").Get(), testing::NotNull());
    EXPECT_LE(std::abs(placement.photoAngle), 35.0F);
    EXPECT_THAT(placement.briefing, testing::StartsWith("FIND THE "));
    EXPECT_THAT(level->GetMissionBriefingInformation().Briefing, testing::HasSubstr("Wanted for: "));
    // Spots are gone once used; the people they placed stay.
    EXPECT_FALSE(SceneObject::Find("PlayerSpots/Roof") || SceneObject::Find("PlayerSpots/DepotRoof"));
    EXPECT_GE(level->PersonList().size(), 5U);

    Start();
    EXPECT_TRUE(level->HUD()->GetTransform().FindDescendant("Photo")->GetSceneObject().ActiveSelf());
    ASSERT_NE(FindObjectOfType<PhotoShooter>(true)->Photo(), nullptr);
    // The photo was taken headless; it is developed once there is a device to draw with.
    Graphics::OpenOffscreen();
    const Bitmap photo = FindObjectOfType<PhotoShooter>(true)->Photo()->ReadPixels();
    EXPECT_EQ(photo.At(photo.width / 2, photo.height / 2).a, 255);

    // A fail without a reason of its own tells what the briefing drew.
    level->Fail("", false);
    Game().Seconds(3);
    Game().ExpectText("The " + SplitWords(placement.briefing).at(2) + " got away");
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
