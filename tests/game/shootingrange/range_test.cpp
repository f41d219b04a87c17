#include "backend/backend.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "framework/remoteconfig/backend_sections.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/profile.h"
#include "game/shootingrange/config.h"
#include "game/shootingrange/level.h"
#include "game/shootingrange/menus_view.h"
#include "game/store/multipliers.h"
#include "support/game/menus_test.h"

namespace karvex::shootingrange {

bool Shown(drive::Driver& game, const std::string& path) {
    const Ref<SceneObject> found = game.Find(path);
    return found && found->ActiveInHierarchy();
}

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
        // A player who never played is shown the range once, on the device's first visit of the map.
        Game().Wait("DialogPopup/Buttons/Ok", 10);
        Settle();
        EXPECT_TRUE(Game().ShowsText("Feeling lucky?"));
        Game().Tap("DialogPopup/Buttons/Ok");
        ASSERT_TRUE(Game().RunUntil([this] { return Shown("ShootingRangePin/Header"); }, 10));
        Settle();
        Game().Screenshot("/tmp/range_first_presentation.png");
    }

    bool Shown(const std::string& path) {
        const Ref<SceneObject> found = Game().Find(path);
        return found && found->ActiveInHierarchy();
    }

    /// Declines, as they come, what the menus' entry shows after a relaunch (the start-up banner, the reminders): the
    /// range waits for the entry to end.
    void DeclineTheEntrysPopups() {
        const Ref<menus::TutorialPopups> entry = FindObjectOfType<menus::TutorialPopups>(true);
        // Two seconds for the entry to begin, then until it has ended.
        for (int step = 0; step < 80; ++step) {
            const bool isRunning = entry && entry->IsShowingPopup();
            if (!isRunning && step >= 8) break;
            if (isRunning && Shell().PopupStack().IsShowingPopup()) Game().PressKey(Key::Escape);
            Game().Seconds(0.25);
        }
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
        EXPECT_FALSE(Shown("ShootingRangePin/Header")) << "the press ends the presentation";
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

namespace karvex::shootingrange {
namespace {

/// Puts the range's card first on the home screen, so that no scrolling is needed to reach it.

void RangeCardFirst(drive::Driver& game) {
    const JsonValue layout = JsonValue::Parse(R"({"homeScreenRemoteConfig": {
        "slotContainersData": [{"slotContainer": "small-med-container", "slotIDs": ["shooting-range-slot", "daily-deal-slot"]},
                               {"slotContainer": "big-container", "slotIDs": ["campaign-slot"]}],
        "slotVisualData": [{"slotID": "shooting-range-slot", "cardMainImages": ["shooting-range-image"], "selectedMainImageIndex": 0}],
        "slotAssetData": [{"slotID": "shooting-range-slot", "viewAssets": ["ShootingRangeSlot"], "selectedViewAssetIndex": 0},
                          {"slotID": "daily-deal-slot", "viewAssets": ["DailyDealSlot"], "selectedViewAssetIndex": 0},
                          {"slotID": "campaign-slot", "viewAssets": ["CampaignSlot"], "selectedViewAssetIndex": 0}],
        "backgroundData": {"backgrounds": ["Home Background"], "selectedBackgroundIndex": 0}}})");
    game.Server().WithWorld([&](backend::World& world) {
        world.backendConfig.Set("homeScreenRemoteConfig", layout["homeScreenRemoteConfig"]);
    });
    remoteconfig::BackendSections::Publish(layout);
}

void SetReachability(Reachability reachability) {
    Settings::OverrideWith("device", JsonValue::Object({{"reachability", std::string(EnumName(reachability))}}));
}

TEST_F(ShootingRange, ThePinDownloadsTheRangesSceneAndBothPopupsShowHowThatDownloadStands) {
    BootIntoMissions();
    campaign::LevelData& range = *App::User().Regions()[0].DetachedLevelsData().front();
    ASSERT_FALSE(range.IsCached()) << "the range comes in a bundle of its own";
    const auto downloadOf = [this](const std::string& popup) {
        const Ref<SceneObject> view = Game().Find(popup + "/Body/Download");
        return view ? view->GetComponent<bundles::BundleDownloadStatusView>() : nullptr;
    };

    // Without a network the download fails at once, and the popups say why.
    SetReachability(Reachability::NotReachable);
    Game().Tap("ShootingRangePin/Pin");
    Game().Wait("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
    Settle();
    ASSERT_TRUE(downloadOf("ShootingRangeChallengeMainPopup"));
    const bundles::IBundleDownloader* downloader =
        downloadOf("ShootingRangeChallengeMainPopup")->SelectedBundle().Get();
    ASSERT_TRUE(downloader);
    EXPECT_TRUE(downloadOf("ShootingRangeChallengeMainPopup")->ErrorShowing());
    EXPECT_TRUE(Game().ShowsText("No connection. Go online to download this."));
    Game().Screenshot("/tmp/range_main_download.png");
    Game().Tap("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
    Game().Wait("ShootingRangeChallengeInfoPopup/Buttons/Start");
    Settle();
    EXPECT_EQ(downloadOf("ShootingRangeChallengeInfoPopup")->SelectedBundle().Get(), downloader);
    EXPECT_TRUE(downloadOf("ShootingRangeChallengeInfoPopup")->ErrorShowing());
    Game().Screenshot("/tmp/range_info_download.png");

    // Back online, the start fetches it again and plays the range from its own bundle.
    SetReachability(Reachability::ReachableViaLocalAreaNetwork);
    Game().Clock().Advance(bundles::BundleState::RetryInterval);
    Game().Tap("ShootingRangeChallengeInfoPopup/Buttons/Start");
    ASSERT_TRUE(Game().RunUntil([] { return bool(Level()); }, 30));
    EXPECT_TRUE(range.IsCached());
    EXPECT_TRUE(downloader->IsCached());
    EXPECT_EQ(Scenes::Active().Name(), "ShootingRangeChallenge");
}

TEST_F(ShootingRange, TheHomeCardIsLockedUntilTheSeventhMissionAndThenOpensTheRange) {
    Boot({.primaryMissions = 6});
    menus::SkipMenuTutorials();
    RangeCardFirst(Game());
    GotoMenus(MenusScreen::Home);
    Game().Wait("ShootingRangeSlot", 30);
    Game().Seconds(2);
    EXPECT_TRUE(::karvex::shootingrange::Shown(Game(), "ShootingRangeSlot/Art/Lock"));
    EXPECT_TRUE(Game().ShowsText("Mission 7")) << "the requirement of the first city's seventh mission";
    Game().Screenshot("/tmp/range_home_locked.png");
    Game().Tap("ShootingRangeSlot");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ShootingRangeChallengeMainPopup")) << "a locked card only shakes its padlock";

    SkipTo(Unlocked);
    GotoMenus(MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil(
        [this] { return ::karvex::shootingrange::Shown(Game(), "ShootingRangeSlot/Art/FreeRound"); }, 30))
        << "unlocked, with its first round free";
    EXPECT_FALSE(::karvex::shootingrange::Shown(Game(), "ShootingRangeSlot/Art/Lock"));
    Game().Screenshot("/tmp/range_home.png");
    Game().Tap("ShootingRangeSlot");
    Game().Wait("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap", 20);
}

TEST_F(ShootingRange, TheAutomaticShotAimsAndFiresAndWinningTheLadderCelebratesAndPaysOnce) {
    BootIntoMissions();
    StartRun();
    Draw({"gold", "gems", "gold", "gems", "weapon", "tokens", "gold", "gems"});
    const auto fired = [] {
        return Targets()[0]->TargetData().CurrentState != ShootingRangeChallengeTarget::State::In ||
               Targets()[1]->TargetData().CurrentState != ShootingRangeChallengeTarget::State::In ||
               Targets()[2]->TargetData().CurrentState != ShootingRangeChallengeTarget::State::In ||
               Targets()[3]->TargetData().CurrentState != ShootingRangeChallengeTarget::State::In;
    };
    Game().Tap("AutoShot");
    ASSERT_TRUE(Game().RunUntil(fired, 10)) << "the camera turns to a target and the rifle hits it";
    ASSERT_TRUE(Game().RunUntil([this] { return ServerState()["round"].AsInt() == 2; }, 10));
    Game().Tap("AutoShot");
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));

    const std::int64_t gold = App::User().SoftCurrency();
    for (int round = 2; round <= 8; ++round) {
        ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20)) << "round " << round;
        if (round == 5) Game().Screenshot("/tmp/range_jackpot.png");
        Targets()[round % 4]->OnReceiveShot();
        ASSERT_TRUE(Game().RunUntil([&] { return ServerState()["round"].AsInt() == round + 1; }, 10));
    }
    Game().Wait("ShootingRangeChallengeCongratulationsPopup/Buttons/Ok", 20);
    Settle();
    Game().Screenshot("/tmp/range_won.png");
    EXPECT_TRUE(ServerState()["won"].AsBool());
    const std::int64_t prize = ServerState()["collect"]["gold"].AsInt64();
    Game().Tap("ShootingRangeChallengeCongratulationsPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([this] { return ServerState()["collect"]["collected"].AsBool(); }, 20));
    Game().Seconds(2);
    EXPECT_EQ(
        App::User().SoftCurrency(),
        gold + static_cast<std::int64_t>(static_cast<float>(prize) * App::IapSoftCurrencyMultiplier().GetMultiplier()));
    for (int i = 0; i < 8; ++i) {
        for (const char* button : {"CollectRewardsPopup/Continue", "CollectRewardsPopup/GetIt"}) {
            if (::karvex::shootingrange::Shown(Game(), button)) {
                Game().Tap(button);
                break;
            }
        }
        Game().Seconds(1.5);
    }
    ASSERT_TRUE(Game().RunUntil([] { return !Level(); }, 30)) << "back to the menus";
    EXPECT_FALSE(ServerState()["onCollect"].AsBool());
}

TEST_F(ShootingRange, GivingUpCollectsThePrizesOnceEvenWhenTheGameEndsBeforeTheConfirmation) {
    BootIntoMissions();
    StartRun();
    Draw({"gold"});
    Targets()[3]->OnReceiveShot();
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
    const std::int64_t prize = ServerState()["accumulated"]["gold"].AsInt64();
    ASSERT_GT(prize, 0);

    Game().Tap("Prizes/Quit");
    Game().Wait("ShootingRangeChallengeGiveUpPopup/Buttons/Collect");
    Settle();
    Game().Screenshot("/tmp/range_give_up.png");
    const std::int64_t gold = App::User().SoftCurrency();
    // The server's collection is answered; the game ends while the prizes are shown, before they are confirmed.
    Game().Tap("ShootingRangeChallengeGiveUpPopup/Buttons/Collect");
    ASSERT_TRUE(Game().RunUntil([this] { return ServerState()["collect"]["collected"].AsBool(); }, 20));
    Game().Seconds(1);
    Game().Screenshot("/tmp/range_rewards.png");
    EXPECT_EQ(App::User().SoftCurrency(), gold + prize) << "granted once on the device";
    App::ForceSaveGame();
    Relaunch();
    menus::SkipMenuTutorials();
    DeclineTheEntrysPopups();
    Open(MenusScreen::Missions);
    ASSERT_TRUE(Game().RunUntil([this] { return !ServerState()["onCollect"].AsBool(); }, 30))
        << "the menus confirm the pending collection";
    Game().Seconds(2);
    EXPECT_FALSE(Game().Find("CollectRewardsPopup")) << "nothing is granted again";
    EXPECT_EQ(App::User().SoftCurrency(), gold + prize);
}

}  // namespace
}  // namespace karvex::shootingrange
