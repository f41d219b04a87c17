#include "backend/backend.h"
#include "engine/scene/scene_object.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/shootingrange/config.h"
#include "game/shootingrange/level.h"
#include "game/shootingrange/menus_view.h"
#include "support/game/menus_test.h"

namespace karvex::shootingrange {
namespace {

using menus::MenusScreen;

/// The seventh primary mission of the first city opens the range.
constexpr Progress Unlocked{.primaryMissions = 7};

/// Plays the shooting range from the map's pin against the stand-in.
class ShootingRange : public menus::MenusTest {
protected:
    void BootIntoMissions(Progress progress = Unlocked, int gems = 200) {
        Boot(progress);
        menus::SkipMenuTutorials();
        SetGems(gems);
        ASSERT_TRUE(Game().RunUntil([] { return ShootingRangeChallengeConfig::Get().Enabled; }, 20));
        Open(MenusScreen::Missions);
        ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("ShootingRangePin/Pin")); }, 10));
    }

    /// The same on the device and on the server.
    void SetGems(int gems) {
        App::User().SetHardCurrency(gems);
        Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }

    /// What the stand-in keeps of the player's run.
    JsonValue ServerState() {
        JsonValue state;
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features["shootingRange"]; });
        return state;
    }

    void Draw(std::vector<std::string> types) {
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue list = JsonValue::Array();
            for (const std::string& type : types) list.Append(type);
            world.records["shootingRangeDraws"][world.players.begin()->first] = list;
        });
    }

    static Ref<ShootingRangeChallengeLevelController> Level() {
        return dynamic_cast<ShootingRangeChallengeLevelController*>(level::LevelController::Instance().Get());
    }

    static std::vector<Ref<ShootingRangeChallengeTarget>> Targets() {
        const Ref<ShootingRangeChallengeGameplayView> view = FindObjectOfType<ShootingRangeChallengeGameplayView>();
        return view ? view->Targets() : std::vector<Ref<ShootingRangeChallengeTarget>>();
    }

    static bool TargetsStand() {
        const auto targets = Targets();
        return !targets.empty() && std::all_of(targets.begin(), targets.end(), [](const auto& target) {
            return target->TargetData().CanReceiveShot &&
                   target->TargetData().CurrentState == ShootingRangeChallengeTarget::State::In;
        });
    }

    /// From the pin to the first round's standing targets.
    void StartRun() {
        Game().Tap("ShootingRangePin/Pin");
        Game().Wait("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
        Settle();
        Game().Screenshot("/tmp/range_main_first.png");
        Game().Tap("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
        Game().Wait("ShootingRangeChallengeInfoPopup/Buttons/Start");
        Settle();
        Game().Screenshot("/tmp/range_info.png");
        Game().Tap("ShootingRangeChallengeInfoPopup/Buttons/Start");
        ASSERT_TRUE(Game().RunUntil([] { return bool(Level()); }, 30));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
        Game().Seconds(1);
    }
};

TEST_F(ShootingRange, APinOpensTheRangeWhoseShotsWinPrizesUntilABombAndAContinueForDiamonds) {
    BootIntoMissions();
    Game().Screenshot("/tmp/range_pin.png");
    StartRun();
    EXPECT_EQ(Targets().size(), 4u);
    EXPECT_TRUE(ServerState()["onChallenge"].AsBool());
    Game().Screenshot("/tmp/range_round.png");

    Draw({"gold", "loss"});
    Targets()[1]->OnReceiveShot();
    Targets()[2]->OnReceiveShot();
    ASSERT_TRUE(Game().RunUntil([] { return Targets()[1]->PrizeIsActive(); }, 10));
    EXPECT_FALSE(Targets()[2]->PrizeIsActive()) << "one hit a round";
    EXPECT_EQ(Targets()[1]->TargetData().CurrentPrizeIcon, ShootingRangeChallengeTarget::PrizeIcon::Gold);
    Game().Seconds(1.2);
    Game().Screenshot("/tmp/range_prize.png");
    const std::int64_t gold = ServerState()["accumulated"]["gold"].AsInt64();
    EXPECT_GT(gold, 0);
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20)) << "the next round stands up";
    EXPECT_EQ(ServerState()["round"].AsInt(), 2);

    const int gems = App::User().HardCurrency();
    Targets()[0]->OnReceiveShot();
    Game().Wait("ShootingRangeChallengeLosePrizesPopup/Buttons/Continue");
    Settle();
    Game().Screenshot("/tmp/range_lose.png");
    EXPECT_TRUE(ServerState()["onLose"].AsBool());
    const int cost = 15;
    Game().Tap("ShootingRangeChallengeLosePrizesPopup/Buttons/Continue");
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
    EXPECT_EQ(App::User().HardCurrency(), gems - cost) << "the continue's price, as the server charged it";
    EXPECT_FALSE(ServerState()["onLose"].AsBool());
}

}  // namespace
}  // namespace karvex::shootingrange
