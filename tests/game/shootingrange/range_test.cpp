/*
 * Plays the shooting range challenge in a running game against a simulated server, and checks both
 * what the screen shows and what the server's record of the run holds. The ShootingRange fixture
 * takes a player from boot over the map's pin to a round of standing targets. Its helpers fix the
 * coming prizes with Draw, hit targets by aimed shots or by direct OnReceiveShot calls, and use
 * TargetsStand as the signal that the next round may be shot at. Other tests build the popup
 * showers, flows, pins or the cost applier themselves and drive them without a level.
 * PracticeRange extends the fixture to the practice level, whose targets are told apart by their
 * place on the ground. Draws have to be set before the hit that uses them, and helpers that reach
 * for the server's player need a booted game.
 */
#include "backend/backend.h"
#include "engine/audio/audio_source.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/text/widget_utils.h"
#include "game/ads/ads_wrapper.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/shootingrange/appliers.h"
#include "game/challenges/shootingrange/broadcast.h"
#include "game/challenges/shootingrange/client.h"
#include "game/challenges/shootingrange/client_flow.h"
#include "game/challenges/shootingrange/config.h"
#include "game/challenges/shootingrange/flows.h"
#include "game/challenges/shootingrange/level.h"
#include "game/challenges/shootingrange/menus_view.h"
#include "game/challenges/shootingrange/practice_range.h"
#include "game/graphics/effects/fireworks_and_confetti_vfx.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/level/controller/level_controller.h"
#include "game/level/screens/camera_viewport.h"
#include "game/menus/menus_screen.h"
#include "game/menus/onboarding/map_pin_onboarding.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/metagame/guard/connection_required_manager.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/player/character_shooter.h"
#include "game/store/multipliers.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::shootingrange {

// A missing path and a hidden object both give false, so a caller can't tell the two apart here.
// The fixture has a member of the same name, which hides this one inside its tests; that is why
// some tests write the call fully qualified and pass the driver themselves.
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
    /// `closeByBackKey`: the presentation's dialog goes by the back key rather than its button.
    void BootIntoMissions(Progress progress = Unlocked, int gems = 200, bool closeByBackKey = false) {
        // The order counts: the player must exist before SetGems can write a balance for it, and
        // the balance is in place before the map opens. With the defaults the tests start with
        // seven primary missions and 200 diamonds.
        Boot(progress);
        menus::SkipMenuTutorials();
        SetGems(gems);
        // Polled with a limit of 20 seconds, as the switch need not be on right after boot. The
        // ASSERT macros return from the function they stand in, which is why this helper returns
        // void; a failure here ends the helper and is recorded, while the calling test runs on.
        ASSERT_TRUE(Game().RunUntil([] { return ShootingRangeChallengeConfig::Get().Enabled; }, 20));
        Open(MenusScreen::Missions);
        ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("ShootingRangePin/Pin")); }, 10));
        // A player who never played is shown the range once, on the device's first visit of the map.
        Game().Wait("DialogPopup/Buttons/Ok", 10);
        Settle();
        EXPECT_TRUE(Game().ShowsText("Feeling lucky?"));
        // Both branches meet in the same wait below: whichever way the dialog goes, the pin's
        // header has to appear afterwards. That makes the back key's path a check of the
        // presentation and not just another way to get past it.
        if (closeByBackKey) {
            Game().PressKey(Key::Escape);
        } else {
            Game().Tap("DialogPopup/Buttons/Ok");
        }
        // The header is the second half of the first-visit presentation. Waiting for it here gives
        // each caller the same start: the dialog gone, the header up and the pin ready to be
        // tapped.
        ASSERT_TRUE(Game().RunUntil([this] { return Shown("ShootingRangePin/Header"); }, 10));
        Settle();
        Game().Screenshot("/tmp/range_first_presentation.png");
    }

    // The same test as the free function above, bound to the fixture's own game so that the tests
    // can pass a path alone. Code outside the fixture's scope, or with another driver, uses the
    // free one.
    bool Shown(const std::string& path) {
        const Ref<SceneObject> found = Game().Find(path);
        return found && found->ActiveInHierarchy();
    }

    /// Declines, as they come, what the menus' entry shows after a relaunch (the start-up banner, the reminders): the
    /// range waits for the entry to end.
    void DeclineTheEntrysPopups() {
        // May come back null, when the menus have no such object. The loop below then treats the
        // entry as not running and ends after its two seconds of grace.
        const Ref<menus::TutorialPopups> entry = FindObjectOfType<menus::TutorialPopups>(true);
        // Two seconds for the entry to begin, then until it has ended.
        for (int step = 0; step < 80; ++step) {
            // Read anew at each step, as the entry can begin late and can show several popups one
            // after another. The loop is bounded: 80 steps of 0.25 seconds make 20 seconds, after
            // which it gives up without failing the test.
            const bool isRunning = entry && entry->IsShowingPopup();
            // Quiet before step 8 may mean that the entry has not begun, so it is no reason to
            // stop: 8 steps of 0.25 seconds are the two seconds of grace. From then on the first
            // quiet step means that the entry is over.
            if (!isRunning && step >= 8) break;
            // The key is sent only while a popup is up to take it. Between two popups of the entry
            // the stack can be empty, and the key would then go to the menus' screen itself.
            if (isRunning && Shell().PopupStack().IsShowingPopup()) Game().PressKey(Key::Escape);
            Game().Seconds(0.25);
        }
    }

    /// The same on the device and on the server.
    void SetGems(int gems) {
        App::User().SetHardCurrency(gems);
        // Writes to the first player of the server's world, so there has to be one: this works
        // after the boot and not before it. Both balances must agree, because the tests compare
        // the device's figure after a price that the server charged.
        Game().Server().WithWorld([&](backend::World& world) { world.players.begin()->second.info.gems = gems; });
    }

    /// What the stand-in keeps of the player's run.
    JsonValue ServerState() {
        // Reads the record at the moment of the call, so a test that waits for progress calls this
        // inside the polled condition instead of keeping an earlier result. Like the other helpers
        // it takes the world's first player and needs a booted game.
        JsonValue state;
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features["shootingRange"]; });
        return state;
    }

    // Fixes the outcomes of the coming hits, in order, for the world's first player. After
    // Draw({"gold", "loss"}) the next hit wins gold and the one after it is a bomb. The whole list
    // under the player's key is replaced, so a second call doesn't add to the first.
    void Draw(std::vector<std::string> types) {
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue list = JsonValue::Array();
            for (const std::string& type : types) list.Append(type);
            world.records["shootingRangeDraws"][world.players.begin()->first] = list;
        });
    }

    // Null both when no level runs and when the running level is of another kind, since the cast
    // of a null pointer is null too. The tests therefore use it as a question as well:
    // bool(Level()) means that the range has started, !Level() that it has been left.
    static Ref<ShootingRangeChallengeLevelController> Level() {
        return dynamic_cast<ShootingRangeChallengeLevelController*>(level::LevelController::Instance().Get());
    }

    // Without a gameplay view the list is empty, so an index such as Targets()[1] is valid only
    // while the range's view is up. The view is looked up at each call; tests inside polled
    // conditions rely on that to see the present state of a target.
    static std::vector<Ref<ShootingRangeChallengeTarget>> Targets() {
        const Ref<ShootingRangeChallengeGameplayView> view = FindObjectOfType<ShootingRangeChallengeGameplayView>();
        return view ? view->Targets() : std::vector<Ref<ShootingRangeChallengeTarget>>();
    }

    // The signal between rounds. A target must both accept a shot and be in the state In, because
    // a hit or a pause between rounds can end the one before the other. It is static so that its
    // address can be handed to RunUntil as a plain function.
    static bool TargetsStand() {
        const auto targets = Targets();
        // The check for an empty list is needed: all_of is true for no elements, and without it a
        // level whose view has not come up yet would count as a standing round.
        return !targets.empty() && std::all_of(targets.begin(), targets.end(), [](const auto& target) {
            return target->TargetData().CanReceiveShot &&
                   target->TargetData().CurrentState == ShootingRangeChallengeTarget::State::In;
        });
    }

    /// From the pin to the first round's standing targets.
    void StartRun() {
        // Expects the state that BootIntoMissions leaves, with the pin's presentation still
        // showing, and a player who has not run the range before: such a player gets the tap
        // button on the main popup and is then led through the rules. The paid start test, which
        // gives the player an earlier run, takes another way.
        Game().Tap("ShootingRangePin/Pin");
        EXPECT_FALSE(Shown("ShootingRangePin/Header")) << "the press ends the presentation";
        Game().Wait("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
        Settle();
        Game().Screenshot("/tmp/range_main_first.png");
        Game().Tap("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
        Game().Wait("ShootingRangeChallengeInfoPopup/Buttons/Start");
        Settle();
        Game().Screenshot("/tmp/range_info.png");
        // A ladder of 8 rounds ends on its super jackpot.
        Game().ExpectText("The last round of the ladder is a super jackpot");
        // One text gives the first two rules, one a label.
        EXPECT_EQ(Game().Find("ShootingRangeChallengeInfoPopup/Body/Rule1")->GetComponent<Label>()->Text(),
                  "Every round, four targets stand up. Shoot one: it turns and shows what you won.");
        EXPECT_EQ(Game().Find("ShootingRangeChallengeInfoPopup/Body/Rule2")->GetComponent<Label>()->Text(),
                  "Hit a bomb and the prizes of the run are lost, unless you continue.");
        Game().Tap("ShootingRangeChallengeInfoPopup/Buttons/Start");
        // Checked straight after the tap and before the level is waited for, so the tutorial step
        // must be set by the press itself and not by the level once it has loaded.
        EXPECT_EQ(analytics::Analytics::FTUE().CurrentAdvancedTutorialStep(),
                  analytics::FTUEAnalytics::AdvancedTutorialStep::FirstShootingRange)
            << "the rules' start is the range's tutorial step";
        // The range's scene comes in a bundle that may not be on the device yet, so this wait
        // covers a download as well as the loading of the level.
        ASSERT_TRUE(Game().RunUntil([] { return bool(Level()); }, 30));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        // The range has neither zoom nor reload, and its briefing names neither key.
        Game().ExpectText("Drag to aim. Hold Space to steady, release to shoot.");
        // Its briefing is a mission's: the level's camera leaves the side bar to it, and draws whole to shoot.
        const Ref<level::CameraViewport> viewport = FindObjectOfType<level::CameraViewport>();
        ASSERT_TRUE(viewport);
        const Camera& camera = *viewport->GetComponent<Camera>();
        // The viewport's width is a share of the whole, so it is compared with one minus the side
        // bar's share. The next read of this camera, after the briefing, goes through the same
        // reference, which shows that this very camera was widened and not replaced by another.
        EXPECT_FLOAT_EQ(camera.viewport.width, 1 - Level()->SideBarProportion());
        Game().Tap("Briefing/Start");
        // The briefing's start does not raise the targets at once. Callers may shoot as soon as
        // this helper has returned, so it ends with a standing round.
        ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
        EXPECT_EQ(camera.viewport.width, 1);
        Game().Seconds(1);
    }
};

// One run in three parts: a hit that wins gold, a hit on a bomb, and a continue paid in diamonds.
// The two outcomes are fixed by Draw, so the server has to be in round 2 after the first hit and
// to have onLose set after the second. The device's balance, the server's record and the logged
// event must then tell the same price.
TEST_F(ShootingRange, APinOpensTheRangeWhoseShotsWinPrizesUntilABombAndAContinueForDiamonds) {
    BootIntoMissions();
    Game().Screenshot("/tmp/range_pin.png");
    // The range's level never becomes the map's selected mission.
    profile::RegionList& regions = App::User().Regions();
    const Ref<campaign::LevelData> selected = regions.SelectedLevel();
    // The range's level belongs to the region's detached levels. Selecting it must leave the
    // selection as it was, so the earlier level is remembered first and compared afterwards.
    regions.SetSelectedLevel(regions[0].DetachedLevelsData().front());
    EXPECT_EQ(regions.SelectedLevel(), selected);
    // A wait of its own for the prepared level, made before there is one, takes the range's level once it comes;
    // one made afterwards runs at once.
    NotifyLevelControllerPrepared early;
    std::vector<ShootingRangeChallengeLevelController*> prepared;
    const auto note = [&](ShootingRangeChallengeLevelController& level) { prepared.push_back(&level); };
    early.ExecuteWhenPrepared(note);
    // The same callback is registered a second time and both registrations count: once the level
    // is prepared, the list has to hold the level twice.
    early.ExecuteWhenPrepared(note);
    EXPECT_FALSE(early.IsPrepared());
    StartRun();
    ASSERT_TRUE(Level());
    EXPECT_EQ(prepared, (std::vector<ShootingRangeChallengeLevelController*>{Level().Get(), Level().Get()}));
    NotifyLevelControllerPrepared late;
    // Made after the level was prepared, so there is nothing to wait for: the callback runs inside
    // this call and the list grows from two entries to three with no frame in between.
    late.ExecuteWhenPrepared(note);
    EXPECT_TRUE(late.IsPrepared());
    EXPECT_EQ(prepared.size(), 3u);
    EXPECT_EQ(Targets().size(), 4u);
    EXPECT_TRUE(ServerState()["onChallenge"].AsBool());
    Game().Screenshot("/tmp/range_round.png");
    // The range's front light reaches the shaders as their extra direction light, and the engine lights with it no
    // more.
    EXPECT_TRUE(Shader::Globals().IsKeywordEnabled("ADDITIONAL_DIR_LIGHT"));
    EXPECT_FALSE(Game().Find("WeaponLight")->GetComponent<Light>()->Enabled());
    EXPECT_GT(Shader::Globals().GetVector("_AdditionalLightColor").x, 0.3F);

    // The range has no zoom: the player's rifle fires from the hip view at the board in the reticle.
    Draw({"gold", "loss"});
    EXPECT_FALSE(Shown("HUD/Zoom"));
    // Aim finds its mark by name, and the four targets share the same figure with the same child
    // names. Giving this board a name of its own makes the aim unambiguous.
    Targets()[1]->GetTransform().Find("Figure/Board")->GetSceneObject().SetName("Aimed");
    Game().Aim("Aimed");
    Game().Hold("Fire");
    // The shot leaves when the button is released, as the briefing tells the player. The two
    // frames in between let the game see the button held before it sees it let go.
    Game().Frames(2);
    Game().Release();
    ASSERT_TRUE(Game().RunUntil([] { return !Targets()[1]->TargetData().CanReceiveShot; }, 2)) << "the shot hit it";
    // A second hit in the same round, sent straight to the target without aiming. It must have no
    // effect: further down this target is expected to show no prize, although the first one does.
    Targets()[2]->OnReceiveShot();
    ASSERT_TRUE(Game().RunUntil([] { return Targets()[1]->PrizeIsActive(); }, 10));
    EXPECT_FALSE(Targets()[2]->PrizeIsActive()) << "one hit a round";
    EXPECT_EQ(Targets()[1]->TargetData().CurrentPrizeIcon, ShootingRangeChallengeTarget::PrizeIcon::Gold);
    // The prize builds up from its foot: its dissolve starts as it is shown, a little after the board has turned.
    const Ref<Renderer> coin = Targets()[1]->GetTransform().Find("Figure/Prize/Gold")->GetComponent<Renderer>();
    // The prize counts as active before its renderer is switched on, so the renderer gets a wait
    // of its own. Reading the dissolve's start time any earlier could find it not yet set.
    ASSERT_TRUE(Game().RunUntil([&] { return coin->Enabled(); }, 2));
    EXPECT_GT(coin->Properties().GetFloat("_DissolveStartTime"), 0);
    Game().Seconds(1.2);
    Game().Screenshot("/tmp/range_prize.png");
    const std::int64_t gold = ServerState()["accumulated"]["gold"].AsInt64();
    EXPECT_GT(gold, 0);
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20)) << "the next round stands up";
    // The run begins in round 1 and one hit has been scored, so the server now has to be in round
    // 2.
    EXPECT_EQ(ServerState()["round"].AsInt(), 2);
    // The gold counter is the panel's first, and the coins that grew it flew to that counter's icon.
    const Ref<ShootingRangeChallengeAccumulatedPrizes> panel =
        FindObjectOfType<ShootingRangeChallengeAccumulatedPrizes>();
    ASSERT_TRUE(panel);
    const auto items = panel->GetComponentsInChildren<ShootingRangeChallengeAccumulatedPrizeItem>(true);
    ASSERT_FALSE(items.empty());
    const ShootingRangeChallengeAccumulatedPrizes::Data& prizes = panel->AccumulatedPrizesData();
    // Gold is the only kind won so far, so the panel's record has to hold exactly one entry, and
    // index 0 below is that entry.
    ASSERT_EQ(prizes.PrizeItemDatas.size(), 1u);
    EXPECT_EQ(prizes.PrizeItemDatas[0].SpriteName, "CoinIcon");
    EXPECT_TRUE(prizes.PlayParticlesGold);
    EXPECT_EQ(prizes.ParticleGoldSinkPoint, items.front()->SpriteTransform());

    // Read after the prize and before the bomb, so that the difference further down is the
    // continue's price and nothing else.
    const int gems = App::User().HardCurrency();
    // The board's upper half is a hit zone of its own.
    Targets()[0]->GetTransform().Find("Figure/Upper")->GetSceneObject().SetName("AimedHigh");
    Game().Aim("AimedHigh");
    Game().Hold("Fire");
    Game().Frames(2);
    Game().Release();
    Game().Wait("ShootingRangeChallengeLosePrizesPopup/Buttons/Continue");
    Settle();
    Game().Screenshot("/tmp/range_lose.png");
    EXPECT_TRUE(ServerState()["onLose"].AsBool());
    // The server decides the price; this is the figure that the test expects of it. From the
    // fixture's 200 diamonds the continue should leave 185, on the device and in the event's
    // header alike.
    const int cost = 15;
    Game().Tap("ShootingRangeChallengeLosePrizesPopup/Buttons/Continue");
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
    EXPECT_EQ(App::User().HardCurrency(), gems - cost) << "the continue's price, as the server charged it";
    EXPECT_FALSE(ServerState()["onLose"].AsBool());
    // The continue's transaction is told once, with the balance that its price left.
    int transactions = 0;
    for (const JsonValue& event : analytics::LoggedEvents("catalog.games.karvex.EconomyTransaction")) {
        // Other features can log transactions under the same event name, so the ones that belong
        // to the paid continue are picked out by feature before they are counted.
        if (event["parameters"]["feature_name"].AsString() != "ShootingRangeChallenge.PayToContinue") continue;
        ++transactions;
        // The header carries the balance as text, hence the conversion. It has to be the balance
        // after the charge: with 200 diamonds before, "185" and not "200".
        EXPECT_EQ(event["headers"]["currency_balance.Hard"].AsString(), std::to_string(gems - cost));
    }
    EXPECT_EQ(transactions, 1);
}

}  // namespace
}  // namespace karvex::shootingrange

namespace karvex::shootingrange {
namespace {

/// Puts the range's card first on the home screen, so that no scrolling is needed to reach it.

void RangeCardFirst(drive::Driver& game) {
    // A whole home layout, not just a change to one: the containers name their slots in order, and
    // each slot named there has its view asset in slotAssetData. The range's slot stands first in
    // the first container, which is what puts its card first on the screen.
    const JsonValue layout = JsonValue::Parse(R"({"homeScreenRemoteConfig": {
        "slotContainersData": [{"slotContainer": "small-med-container", "slotIDs": ["shooting-range-slot", "daily-deal-slot"]},
                               {"slotContainer": "big-container", "slotIDs": ["campaign-slot"]}],
        "slotVisualData": [{"slotID": "shooting-range-slot", "cardMainImages": ["shooting-range-image"], "selectedMainImageIndex": 0}],
        "slotAssetData": [{"slotID": "shooting-range-slot", "viewAssets": ["ShootingRangeSlot"], "selectedViewAssetIndex": 0},
                          {"slotID": "daily-deal-slot", "viewAssets": ["DailyDealSlot"], "selectedViewAssetIndex": 0},
                          {"slotID": "campaign-slot", "viewAssets": ["CampaignSlot"], "selectedViewAssetIndex": 0}],
        "backgroundData": {"backgrounds": ["Home Background"], "selectedBackgroundIndex": 0}}})");
    // The layout is handed over twice, in two shapes. The server's config is keyed by section, so
    // it gets the inner object, while PublishBackendSections gets the whole object with the
    // section's name still in it. The home screen has to be opened after this for the new order to
    // be seen.
    game.Server().WithWorld([&](backend::World& world) {
        world.backendConfig.Set("homeScreenRemoteConfig", layout["homeScreenRemoteConfig"]);
    });
    PublishBackendSections(layout);
}

// Replaces what the device reports about its network by an override in the settings, with the
// state given by its enum name. The override stays until another one is set, so a test that goes
// offline has to call this again to come back online.
void SetReachability(Reachability reachability) {
    Settings::OverrideWith("device", JsonValue::Object({{"reachability", std::string(EnumName(reachability))}}));
}

// The network is taken away before the pin is pressed, so the first attempt at the download has to
// fail, and the failure has to be visible in both popups. The same downloader must then succeed
// after the network has returned, which shows that the start tries again and doesn't merely keep
// the old error.
TEST_F(ShootingRange, ThePinDownloadsTheRangesSceneAndBothPopupsShowHowThatDownloadStands) {
    BootIntoMissions();
    campaign::LevelData& range = *App::User().Regions()[0].DetachedLevelsData().front();
    // The precondition of the whole test: with the range already on the device there would be no
    // download to fail.
    ASSERT_FALSE(range.IsCached()) << "the range comes in a bundle of its own";
    // Gives null when the popup or its download view isn't found, so the caller can assert on the
    // result before using it. The path differs only in the popup's name, as both popups have their
    // view in the same place.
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
    // Held, as the popups are: once the range is cached and the popups have gone, the downloader is let go.
    const bundles::DownloaderHandle downloader = downloadOf("ShootingRangeChallengeMainPopup")->SelectedBundle();
    ASSERT_TRUE(downloader);
    EXPECT_TRUE(downloadOf("ShootingRangeChallengeMainPopup")->ErrorShowing());
    EXPECT_TRUE(Game().ShowsText("No connection. Go online to download this."));
    Game().Screenshot("/tmp/range_main_download.png");
    Game().Tap("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
    Game().Wait("ShootingRangeChallengeInfoPopup/Buttons/Start");
    Settle();
    // Both popups have to follow one and the same downloader. Comparing the pointers rules out
    // that the second popup began a download of its own and happens to show the same error.
    EXPECT_EQ(downloadOf("ShootingRangeChallengeInfoPopup")->SelectedBundle().Get(), downloader.Get());
    EXPECT_TRUE(downloadOf("ShootingRangeChallengeInfoPopup")->ErrorShowing());
    Game().Screenshot("/tmp/range_info_download.png");

    // Back online, the start fetches it again and plays the range from its own bundle.
    SetReachability(Reachability::ReachableViaLocalAreaNetwork);
    // Moves the game's clock on by the retry interval, so that the failed download is due again
    // when the start is pressed. The network is restored first; otherwise the new attempt would
    // fail like the one before.
    Game().Clock().Advance(bundles::Bundles::RetryInterval);
    Game().Tap("ShootingRangeChallengeInfoPopup/Buttons/Start");
    ASSERT_TRUE(Game().RunUntil([] { return bool(Level()); }, 30));
    EXPECT_TRUE(range.IsCached());
    EXPECT_TRUE(downloader->IsCached());
    // The level is up at this point; the name of the active scene shows that it plays the range's
    // own scene.
    EXPECT_EQ(Scenes::Active().Name(), "ShootingRangeChallenge");
}

// Follows two instances of one popup: the one on screen when a notifier is made, and the fresh one
// that the factory hands out meanwhile. Presses are raised on both, and the notifier has to relay
// them in order. At the end the notifier is destroyed, and its subscription on the popup has to go
// with it.
TEST_F(ShootingRange, AStartNotifierMadeWhileThePopupIsOpenRelaysTheInstanceThatShowsNext) {
    BootIntoMissions();
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    Game().Tap("ShootingRangePin/Pin");
    Game().Wait("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
    const Ref<ShootingRangeChallengeMainPopup> open =
        Game().Find("ShootingRangeChallengeMainPopup")->GetComponent<ShootingRangeChallengeMainPopup>();
    ASSERT_TRUE(open && open->IsShowing());

    // The menus start again while the popup is open: their new notifier must reach it once it shows again, not
    // only a fresh instance that the factory would hand out now.
    std::vector<bool> asked;
    // Held by pointer so that the test can destroy it in the middle of its run. The drop in the
    // subscriber count at the end depends on that moment.
    auto restarted = std::make_unique<PopupStartChallengeNotifier>(factory);
    restarted->StartChallengePressed.Subscribe([&](bool useAds) { asked.push_back(useAds); });
    const Ref<ShootingRangeChallengeMainPopup> fresh =
        factory.Get<ShootingRangeChallengeMainPopup>("ShootingRangeChallenge/ShootingRangeChallengeMainPopup");
    ASSERT_TRUE(fresh && fresh != open) << "an instance made while the first one shows";
    // Raises an event through the popup's record without touching a button, because the fresh
    // instance is never shown and can't be tapped. The trailing pack is empty for the close and
    // the continue, and holds the video flag for the start.
    const auto press = [](const Ref<ShootingRangeChallengeMainPopup>& window, auto notify, auto... useAds) {
        MainPopup& popup = window->MainPopup();
        (popup.MainPopupData().*notify)(popup, useAds...);
    };
    press(fresh, &MainPopup::Data::NotifyButtonStartChallengePressed, true);
    EXPECT_EQ(asked, (std::vector<bool>{true}));

    // The close has to be finished before the factory is asked again: the instance is handed out a
    // second time only once it no longer shows.
    press(open, &MainPopup::Data::NotifyButtonClosePressed);
    Settle();
    ASSERT_FALSE(open->IsShowing());
    EXPECT_EQ(factory.Get<ShootingRangeChallengeMainPopup>("ShootingRangeChallenge/ShootingRangeChallengeMainPopup"),
              open)
        << "the factory hands out the earliest closed instance again";
    press(open, &MainPopup::Data::NotifyButtonContinueChallengePressed);
    press(open, &MainPopup::Data::NotifyButtonStartChallengePressed, true);
    // The three entries in order: the start on the fresh instance gave true, the continue on the
    // first instance false, and its start true again.
    EXPECT_EQ(asked, (std::vector<bool>{true, false, true})) << "the continue never asks for a video";

    // Gone with the menus' run: the popup keeps only the running menus' relays.
    const auto starters = [&] {
        return open->MainPopup().MainPopupData().ButtonStartChallengePressed.SubscriberCount();
    };
    // Compared by difference, not by a fixed number, since the running menus have a relay on the
    // same event. Destroying the test's notifier must take away one subscriber and leave theirs in
    // place.
    const std::size_t withBoth = starters();
    restarted.reset();
    EXPECT_EQ(starters(), withBoth - 1);
}

// Runs the same two closings on both variants of the alert. The alert is shown twice in a row each
// time, but may be up once and end once, so the count of dismissals rises by one per closing.
TEST_F(ShootingRange, TheConnectionAlertEndsHoweverItsDialogIsClosedAndCanComeAgain) {
    // The presentation's dialog closed by the back key still leads on to the pin's header.
    BootIntoMissions(Unlocked, 200, true);
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    // Both variants: the level's own words, and the maintenance texts of the menus.
    for (const bool onGameplay : {true, false}) {
        SCOPED_TRACE(onGameplay ? "in the level" : "in the menus");
        ChallengePopups popups(factory, factory, onGameplay);
        INoServerConnectionPopupShower& shower = popups.CreateNoServerConnectionPopupShower();
        int ended = 0;
        shower.Dismissed.Subscribe([&] { ++ended; });
        // The text is given for both variants but looked for on screen in the level's variant
        // only; for the menus' variant the test rests on the showing and the ending of the alert.
        const std::string content = onGameplay ? "The shooting range lost its connection. Your prizes are safe on "
                                                 "the server."
                                               : "ErrorMaintenanceContent";
        // Closed by its button, then by the back key: each time the alert ends once.
        const std::vector<std::function<void()>> closings = {
            [&] { Game().Tap("DialogPopup/Buttons/Ok"); },
            [&] { Game().PressKey(Key::Escape); },
        };
        for (std::size_t round = 0; round < closings.size(); ++round) {
            SCOPED_TRACE(round);
            shower.Show();
            // A second error while the alert is up or on its way. It must be swallowed; if it were
            // queued, a second dialog would follow the first closing, and the checks after the
            // wait would notice it.
            shower.Show();
            EXPECT_TRUE(shower.IsShowing());
            Game().Wait("DialogPopup/Buttons/Ok", 10);
            Settle();
            if (onGameplay) EXPECT_TRUE(Game().ShowsText(content));
            closings[round]();
            // The counter isn't reset between the rounds: it has to be 1 after the first closing
            // and 2 after the second.
            ASSERT_TRUE(Game().RunUntil([&] { return ended == static_cast<int>(round) + 1; }, 10));
            Settle();
            EXPECT_FALSE(shower.IsShowing()) << "the next error may show the alert again";
            // Repeated after the menus have settled. The wait above ends as soon as the count is
            // right, so a surplus dismissal that arrives later would otherwise go unseen.
            EXPECT_EQ(ended, static_cast<int>(round) + 1);
        }
    }
}

// Two kinds of popup are set against the alert. One that lives in a window of its own doesn't hold
// it back, so the alert appears over it within two frames. A message on the dialog that the alert
// itself uses does hold it back, until that message has been closed.
TEST_F(ShootingRange, TheConnectionAlertShowsOverOtherPopupsAndWaitsOnlyForAnotherMessageOnTheDialog) {
    BootIntoMissions();
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    ChallengePopups popups(factory, factory, true);
    INoServerConnectionPopupShower& shower = popups.CreateNoServerConnectionPopupShower();
    const std::string content = "The shooting range lost its connection. Your prizes are safe on the server.";
    // A popup that only its own buttons close, as the lose-prizes popup is, does not hold the alert back.
    const Ref<menus::ConfirmPopup> question = factory.Get<menus::ConfirmPopup>();
    question->Show("A question", "Yes or no?", {});
    Settle();
    shower.Show();
    Game().Frames(2);
    EXPECT_TRUE(Game().ShowsText(content)) << "at once, over the other popup";
    Settle();
    Game().Screenshot("/tmp/range_alert_over_popup.png");
    Game().Tap("DialogPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([&] { return !shower.IsShowing(); }, 10));
    // The question was under the alert all the time and is still open. It is taken away here so
    // that the second half begins with a clear popup layer.
    question->Cancel();
    Settle();

    // Another message on the dialog: the alert waits for it and comes as soon as it has closed.
    factory.GetPreloaded<menus::DialogPopup>()->SetInfo("Another message", "From some other feature").Show();
    Settle();
    shower.Show();
    Game().Frames(3);
    // IsShowing is already true while the alert waits for the dialog, although its words aren't on
    // screen yet. The flag therefore means that the alert is pending or visible; to learn which,
    // the test has to look for the text.
    EXPECT_TRUE(shower.IsShowing()) << "a second error meanwhile opens no second alert";
    EXPECT_TRUE(Game().ShowsText("From some other feature"));
    EXPECT_FALSE(Game().ShowsText(content));
    Game().Tap("DialogPopup/Buttons/Ok");
    // No second Show is called for this: the alert asked for above must come up by itself once the
    // other message has gone.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText(content); }, 5));
    EXPECT_TRUE(shower.IsShowing());
}

// The congratulations are asked for while another feature's dialog is open, and asked for twice.
// The test counts the copies of the fireworks and the windows under the factory to show that the
// second call added nothing, then tries the two ways of closing: the back key must fail and the
// button must work.
TEST_F(ShootingRange, TheCongratulationsShowAtOnceOverAnotherPopupAsOneWindowThatOnlyItsButtonCloses) {
    BootIntoMissions();
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    // Some other feature's message is up when the ladder is won.
    const Ref<menus::DialogPopup> dialog = factory.Get<menus::DialogPopup>("menus/DialogPopup");
    dialog->SetInfo("Offer", "Something else on the popup layer.");
    dialog->Show();
    Settle();
    ASSERT_TRUE(dialog->IsShowing());

    ChallengePopups popups(factory, factory, false);
    IWonChallengePopupShower& won = popups.CreateWonChallengePopupShower();
    int dismissed = 0;
    won.Dismissed.Subscribe([&] { ++dismissed; });
    won.Show();
    won.Show();
    Settle();
    EXPECT_TRUE(won.IsShowing());
    // Both are up together: the new popup has to lie over the dialog without closing it.
    EXPECT_TRUE(dialog->IsShowing());
    EXPECT_TRUE(Shown("ShootingRangeChallengeCongratulationsPopup/Buttons/Ok")) << "without waiting for the message";
    const Ref<SceneObject> fireworks = Game().Find("ShootingRangeChallengeCongratulationsPopup/Frame/Body/Fireworks");
    ASSERT_TRUE(fireworks);
    // Counts the direct children that carry the fireworks' component. The popup copies them from a
    // template, so more than one would mean that the copying had run again.
    std::vector<const SceneObject*> copies;
    for (const Transform* child : fireworks->GetTransform().ChildPointers()) {
        if (child->GetSceneObject().GetComponent<graphics::FireworksAndConfettiVFX>())
            copies.push_back(&child->GetSceneObject());
    }
    ASSERT_EQ(copies.size(), 1U) << "one copy of the fireworks, made at the popup's first start";
    EXPECT_TRUE(copies[0]->ActiveInHierarchy()) << "the copy shows as its template is authored";
    int windows = 0;
    // The factory's transform is the parent of the popups it makes, so every window of this kind,
    // shown or not, would be found among its children.
    for (const Transform* child : factory.GetTransform().ChildPointers()) {
        if (child->GetSceneObject().GetComponent<ShootingRangeChallengeCongratulationsPopup>()) ++windows;
    }
    EXPECT_EQ(windows, 1) << "a second show while it is open makes no second window";

    Game().PressKey(Key::Escape);
    Settle();
    EXPECT_TRUE(won.IsShowing()) << "the back key leaves it";
    Game().Tap("ShootingRangeChallengeCongratulationsPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([&] { return dismissed == 1; }, 10));
    EXPECT_FALSE(won.IsShowing());
}

// Starts with no diamonds and sends refusals over a bus of the test's own, so the number and the
// timing of the refusals are under its control. The flow joins the bus to the shower; the store's
// event tells how often the offers were asked for and with which amounts.
TEST_F(ShootingRange, ABurstOfRefusedStartsOpensTheStoresOffersOnceAndTheirClosingEndsTheShower) {
    BootIntoMissions(Unlocked, 0);
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    ChallengePopups popups(factory, factory, false);
    INotEnoughCurrencyPopupShower& shower = popups.CreateNotEnoughCurrencyPopupShower();
    BroadcastMain bus;
    FlowNotEnoughCurrency flow(bus, shower);
    // The refusals reach the shower through this flow, so it has to be running before the first is
    // sent. Its counterpart, Finish, closes the test.
    flow.Run();
    int ended = 0;
    shower.Dismissed.Subscribe([&] { ++ended; });
    // The key under which the test listens to the store. The store lives longer than the test's
    // locals, and the callback writes into one of them, so the subscription is taken off by this
    // key before the end.
    Tracked listener;
    std::vector<store::ShowNotEnoughCurrencyInfo> asked;
    App::Store().NotEnoughCurrency.Subscribe(
        &listener, [&](const store::ShowNotEnoughCurrencyInfo& info) { asked.push_back(info); });
    const auto challenge = std::make_shared<ShootingRangeChallenge>();
    challenge->StartChallengeCost = 25;
    challenge->ContinueCost = 15;
    // Closed by its close button, then by the back key: each time the shower ends once and may show again.
    const std::vector<std::function<void()>> closings = {
        [&] { Game().Tap("NotEnoughCurrencyPopup/Close"); },
        [&] { Game().PressKey(Key::Escape); },
    };
    for (std::size_t round = 0; round < closings.size(); ++round) {
        SCOPED_TRACE(round);
        // The challenge's state picks price and reason. In round 0 the player hasn't lost, so the
        // start's 25 diamonds are asked for; in round 1 the player has, so it is the continue's
        // 15.
        challenge->IsOnLoseChallenge = round == 1;
        // Three refusals in one frame, and one more while the offers are on screen.
        for (int refusal = 0; refusal < 3; ++refusal) bus.NotifyNotEnoughHardCurrency(challenge);
        EXPECT_TRUE(shower.IsShowing());
        Game().Wait("NotEnoughCurrencyPopup/Frame", 10);
        Settle();
        // A fourth refusal, sent while the offers are already visible. The count of requests has
        // to stay at one per round all the same: 1 in the first and 2 in the second.
        bus.NotifyNotEnoughHardCurrency(challenge);
        ASSERT_EQ(asked.size(), round + 1) << "one popup for the burst";
        EXPECT_EQ(asked.back().Currency, store::Currency::Hard);
        EXPECT_EQ(asked.back().AmountNeeded, round == 0 ? 25 : 15);
        EXPECT_EQ(asked.back().Trigged,
                  round == 0 ? "ShootingRangeChallengePayToStart" : "ShootingRangeChallengePayToContinue");
        // Up to here nothing has been closed in this round, so the count still stands at that of
        // the rounds before. Checking it first makes the rise after the closing meaningful.
        EXPECT_EQ(ended, static_cast<int>(round));
        closings[round]();
        ASSERT_TRUE(Game().RunUntil([&] { return ended == static_cast<int>(round) + 1; }, 10));
        Settle();
        EXPECT_FALSE(shower.IsShowing());
        EXPECT_EQ(ended, static_cast<int>(round) + 1);
    }
    App::Store().NotEnoughCurrency.UnsubscribeAll(&listener);
    flow.Finish();
}

// Pins down two conditions in turn: the dialog's delay of a second, then its wait for a clear
// popup layer. For the first the popup layer is left empty, so that the delay alone can hold the
// dialog back; for the second another popup is put up just before the delay runs out.
TEST_F(ShootingRange, TheFeelingLuckyDialogComesASecondAfterItIsAskedForAndOnlyOnceThePopupLayerIsClear) {
    Boot(Unlocked);
    menus::SkipMenuTutorials();
    ASSERT_TRUE(Game().RunUntil([] { return ShootingRangeChallengeConfig::Get().Enabled; }, 20));
    // The pin's header says "Feeling lucky?" too: the dialog is known by its message.
    const std::string message = "A shooting range has opened in the city. Find its pin on the map!";
    // Not through `Open`, whose settling would run past the moment of the ask.
    Shell().ShowScreen(MenusScreen::Missions);
    // The presentation marks the device as presented in the frame that it asks for the dialog.
    ASSERT_TRUE(Game().RunUntil([] { return FirstPlayPresentationFlowStoredData().AlreadyShowed(); }, 10));
    // Six frames short of a second after the ask. The text must still be missing here, and the few
    // frames left are enough to bring up the other popup before the dialog's time comes.
    Game().Frames(drive::Driver::FramesPerSecond - 6);
    EXPECT_FALSE(Game().ShowsText(message)) << "not within its first second, with nothing else up";

    // Another feature's question comes up just before the second is over: the dialog waits for it to go.
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    const Ref<menus::ConfirmPopup> question = factory.Get<menus::ConfirmPopup>();
    question->Show("A question", "Yes or no?", {});
    // Much longer than what is left of the delay, so if the dialog is still missing afterwards, it
    // is the question that holds it back.
    Game().Seconds(3);
    EXPECT_FALSE(Game().ShowsText(message)) << "not while another popup is up";
    question->Cancel();
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText(message); }, 5));
    EXPECT_TRUE(Game().ShowsText("Feeling lucky?"));
    Game().Tap("DialogPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([this] { return Shown("ShootingRangePin/Header"); }, 10));
}

// Drives the rules popup through its shower in both variants. After each showing the test checks
// what the shower relayed, and at the end that its subscriptions have gone from the popup's record
// while the start notifier's has stayed. The counter of dismissals runs through the whole test.
TEST_F(ShootingRange, TheRulesShowTheirRecordAndTheShowerRelaysTheirButtonsAndTellsWhenTheyHaveGone) {
    BootIntoMissions(Unlocked, 0);
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    // The shower is handed its root's client flow, as the menus hand it theirs.
    MetagameExecuteOnConnect gate(App::MetagameStatus());
    BroadcastMain bus;
    const std::unique_ptr<ShootingRangeChallengeClient> client = ClientCreator::CreateShootingRangeChallengeClient();
    // Built from the bottom up out of the client, the bus and the gate. Locals are destroyed in
    // the reverse order, so those three outlive the flow that was made from them.
    ClientFlow clientFlow(*client, bus, gate);
    ChallengePopups popups(factory, factory, false);
    IInfoPopupShower& shower = popups.CreateInfoPopupShower(clientFlow);
    int closes = 0;
    int dismissals = 0;
    std::vector<bool> starts;
    shower.ClosePressed.Subscribe([&] { ++closes; });
    shower.Dismissed.Subscribe([&] { ++dismissals; });
    shower.StartChallengePressed.Subscribe([&](bool useAds) { starts.push_back(useAds); });
    const auto challenge = std::make_shared<ShootingRangeChallenge>();
    const auto shown = [&](const std::string& path) { return Shown("ShootingRangeChallengeInfoPopup/" + path); };
    const auto button = [&](const std::string& path) {
        return Game().Find("ShootingRangeChallengeInfoPopup/" + path)->GetComponent<Button>();
    };
    // Compares the label's key and not its words, so the check does not depend on the language or
    // on the wording of the text.
    const auto rule = [&] {
        return Game().Find("ShootingRangeChallengeInfoPopup/Body/Rule3")->GetComponent<Label>()->Key();
    };

    // Shown by default: the close button only, and the explanation that the ladder's length picks.
    struct Case {
        // The cases sit on the edges of the choice between the two explanations. Ladders of 1 and
        // of 50 rounds get the one text; 51 rounds, and a challenge whose count is still 0, get
        // the other.
        int rounds;
        const char* key;
    };
    for (const Case& c :
         {Case{0, InfoPopup::EveryTwentyFiveExplanation}, Case{1, InfoPopup::AtTwentyFiveExplanation},
          Case{50, InfoPopup::AtTwentyFiveExplanation}, Case{51, InfoPopup::EveryTwentyFiveExplanation}}) {
        SCOPED_TRACE(c.rounds);
        challenge->RoundCount = c.rounds;
        shower.ShowDefault(challenge);
        Game().Wait("ShootingRangeChallengeInfoPopup/Header/Close");
        Settle();
        EXPECT_TRUE(shown("Header/Close"));
        EXPECT_FALSE(shown("Buttons/Start"));
        EXPECT_EQ(rule(), c.key);
        // The click is only passed on; the popup stays until Dismiss is called, as the flow behind
        // it would do. The counter is set back for the next case, so that each case expects
        // exactly one close.
        button("Header/Close")->Click();
        EXPECT_EQ(closes, 1) << "the close relays, and the flow behind it dismisses";
        closes = 0;
        shower.Dismiss();
        ASSERT_TRUE(Game().RunUntil([&] { return !shower.IsShowing(); }, 10));
        Settle();
    }
    // One for each of the four cases. The count goes on from here: the closing of the first view
    // below makes it five.
    EXPECT_EQ(dismissals, 4);

    // At the first view the start is there too, and always asks for the free start.
    shower.ShowAtFirstView(challenge);
    Game().Wait("ShootingRangeChallengeInfoPopup/Buttons/Start");
    Settle();
    Game().Screenshot("range_info_first_view.png");
    const Ref<ShootingRangeChallengeInfoPopup> window =
        Game().Find("ShootingRangeChallengeInfoPopup")->GetComponent<ShootingRangeChallengeInfoPopup>();
    ASSERT_TRUE(window);
    EXPECT_TRUE(shown("Header/Close"));
    EXPECT_EQ(window->InfoPopup().InfoPopupData().CloseButtonPressed.SubscriberCount(), 1U) << "the shower's relay";
    button("Buttons/Start")->Click();
    EXPECT_EQ(starts, std::vector<bool>{true});
    EXPECT_EQ(analytics::Analytics::FTUE().CurrentAdvancedTutorialStep(),
              analytics::FTUEAnalytics::AdvancedTutorialStep::FirstShootingRange);

    // Its going takes the shower's relays off the record, and is told once.
    Game().PressKey(Key::Escape);
    // The popup goes by the back key this time, without Dismiss being called, and the shower still
    // has to notice and tell it.
    ASSERT_TRUE(Game().RunUntil([&] { return dismissals == 5; }, 10));
    Settle();
    EXPECT_FALSE(shower.IsShowing());
    EXPECT_EQ(dismissals, 5);
    EXPECT_EQ(window->InfoPopup().InfoPopupData().CloseButtonPressed.SubscriberCount(), 0U);
    EXPECT_EQ(window->InfoPopup().InfoPopupData().StartChallengeButtonPressed.SubscriberCount(), 1U)
        << "only the start notifier's relay stays";
}

// Edits the popup's record and sets it again, so that one open window passes through all the
// variants of the start buttons. The clicks raise the record's own event, and the test listens
// there to learn which button asks for a free start and which for a paid one.
TEST_F(ShootingRange, TheMainPopupShowsItsRecordAndItsButtonsRaiseTheRecordsEvents) {
    BootIntoMissions();
    Game().Tap("ShootingRangePin/Pin");
    Game().Wait("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
    Settle();
    const Ref<ShootingRangeChallengeMainPopup> window =
        Game().Find("ShootingRangeChallengeMainPopup")->GetComponent<ShootingRangeChallengeMainPopup>();
    ASSERT_TRUE(window);
    MainPopup& popup = window->MainPopup();
    const auto shown = [&](const std::string& path) { return Shown("ShootingRangeChallengeMainPopup/" + path); };
    const auto button = [&](const std::string& path) {
        return Game().Find("ShootingRangeChallengeMainPopup/" + path)->GetComponent<Button>();
    };

    // The first view: no info button, only the tap group and the close button.
    EXPECT_FALSE(shown("Header/Info"));
    EXPECT_TRUE(shown("Header/Close"));
    EXPECT_TRUE(shown("Buttons/TapGroup"));
    EXPECT_FALSE(shown("Buttons/StartGroup"));
    EXPECT_FALSE(shown("Buttons/ContinueGroup"));
    EXPECT_EQ(popup.MainPopupData().ButtonInfoPressed.SubscriberCount(), 1U) << "the shower's relay";
    ASSERT_TRUE(App::Ads().Initialized()) << "the test group's flag alone decides on the video start";

    struct Case {
        const char* name;
        // The first two fields are what goes in: whether the video start is offered and whether a
        // free run is available now. The other three are what has to come out: a visible price, a
        // visible timer, and whether the paid button asks for the free run.
        bool videoOffered;
        bool hasFreeRun;
        bool costShown;
        bool timerShown;
        bool paidAsksForFreeRun;
    };
    const Case cases[] = {
        {"no video, paid", false, false, true, false, false},
        {"no video, free run on the paid button", false, true, false, false, true},
        {"video waiting for its time", true, false, true, true, false},
        {"video free now", true, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the popup's present record, so the subscriptions that it already has stay in
        // place and only the fields of the case change.
        MainPopup::Data data = popup.MainPopupData();
        data.ShowedButtonType = MainPopup::ButtonType::StartChallenge;
        data.ShowButtonInfo = true;
        data.HasFreeRun = c.hasFreeRun;
        data.StartChallengeCost = "150";
        // A day and more ahead shows only its hours and minutes.
        data.AdsAvailableTimer = TimeSpan::FromHours(25) + TimeSpan::FromMinutes(5);
        data.showStartWithAdButton = c.videoOffered;
        std::vector<bool> asked;
        // The listener is added before the record is handed to SetInfo, so the popup's buttons
        // raise the event with the listener on it. After the case it is taken off and the record
        // set once more, which keeps its reference to this case's list from being used later.
        const Subscription relay = data.ButtonStartChallengePressed.Subscribe([&](MainPopup& from, bool useAds) {
            EXPECT_EQ(&from, &popup);
            asked.push_back(useAds);
        });
        popup.SetInfo(data);
        EXPECT_TRUE(shown("Header/Info"));
        EXPECT_TRUE(shown("Buttons/StartGroup"));
        EXPECT_FALSE(shown("Buttons/TapGroup"));
        EXPECT_EQ(shown("Buttons/StartGroup/Video"), c.videoOffered);
        EXPECT_EQ(shown("Buttons/StartGroup/Paid/Label"), c.costShown);
        EXPECT_EQ(shown("Buttons/StartGroup/Paid/Currency"), c.costShown);
        if (c.videoOffered) {
            EXPECT_EQ(shown("Body/AdTimer"), c.timerShown);
            EXPECT_EQ(button("Buttons/StartGroup/Video")->Interactable(), c.hasFreeRun);
        }
        if (c.timerShown) {
            // The span is 25 hours and 5 minutes, which is a day, one hour and five minutes. The
            // text must hold 01 and 05 and no 25: the hours are those beyond the whole day, not
            // the total.
            const std::string timer =
                Game().Find("ShootingRangeChallengeMainPopup/Body/AdTimer")->GetComponent<Label>()->Text();
            EXPECT_NE(timer.find("01"), std::string::npos) << timer;
            EXPECT_NE(timer.find("05"), std::string::npos) << timer;
            EXPECT_EQ(timer.find("25"), std::string::npos) << timer;
        }
        button("Buttons/StartGroup/Paid")->Click();
        if (c.videoOffered && c.hasFreeRun) button("Buttons/StartGroup/Video")->Click();
        // With a free video start both buttons are clicked: the paid one gives false and the video
        // one true, in that order. Otherwise only the paid button is clicked. It gives true just
        // in the second case, where no video is offered and the free run sits on the paid button.
        const std::vector<bool> expected =
            c.videoOffered && c.hasFreeRun ? std::vector<bool>{false, true} : std::vector<bool>{c.paidAsksForFreeRun};
        EXPECT_EQ(asked, expected);
        data.ButtonStartChallengePressed.Unsubscribe(relay);
        popup.SetInfo(data);
    }

    // A started second counts once: 1 h 4 min 58.5 s is still four minutes past the hour.
    {
        MainPopup::Data data = popup.MainPopupData();
        data.HasFreeRun = false;
        data.showStartWithAdButton = true;
        // The 58.5 seconds are rounded up to 59, so the expected text is built from 64 minutes and
        // 59 seconds. Had the span been rounded up once more to whole minutes it would show 05,
        // which the last check rules out.
        data.AdsAvailableTimer = TimeSpan::FromHours(1) + TimeSpan::FromMinutes(4) + TimeSpan::FromMilliseconds(58'500);
        popup.SetInfo(data);
        const std::string timer =
            Game().Find("ShootingRangeChallengeMainPopup/Body/AdTimer")->GetComponent<Label>()->Text();
        EXPECT_EQ(timer, localization::Localization::Format(
                             MainPopup::keyAvailableInTimer,
                             ui::WidgetUtils::FormatTimeSpan(TimeSpan::FromMinutes(64) + TimeSpan::FromSeconds(59), " ",
                                                             false, true, true, false)));
        EXPECT_NE(timer.find("04"), std::string::npos) << timer;
        EXPECT_EQ(timer.find("05"), std::string::npos) << timer;
    }

    // Closing takes the shower's relays off the record; the start notifier's stay for the next show.
    button("Header/Close")->Click();
    Settle();
    ASSERT_FALSE(window->IsShowing());
    EXPECT_EQ(popup.MainPopupData().ButtonInfoPressed.SubscriberCount(), 0U);
    EXPECT_EQ(popup.MainPopupData().ButtonClosePressed.SubscriberCount(), 0U);
    EXPECT_EQ(popup.MainPopupData().ButtonTapToContinuePressed.SubscriberCount(), 0U);
    // The number of start notifiers isn't this test's concern, so it asks for at least one. They
    // have to outlive the closing, because the popup's next show uses the same record.
    EXPECT_GE(popup.MainPopupData().ButtonStartChallengePressed.SubscriberCount(), 1U);
}

// The popup is asked for while a question is open. It has to wait without showing any part of
// itself, then come up with the variant that was asked for and not with the one authored or used
// last.
TEST_F(ShootingRange, TheMainPopupAskedForWhileAnotherPopupIsUpWaitsUnshownThenShowsItsVariant) {
    BootIntoMissions();
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    ChallengePopups popups(factory, factory, false);
    IMainPopupShower& shower = popups.CreateMainPopupShower();
    const Ref<menus::ConfirmPopup> question = factory.Get<menus::ConfirmPopup>();
    question->Show("A question", "Yes or no?", {});
    Settle();
    const auto challenge = std::make_shared<ShootingRangeChallenge>();
    challenge->RoundCount = 12;
    shower.ShowAtStartChallenge(challenge);
    Game().Frames(3);
    // While it waits, this shower says that it isn't showing, unlike the connection alert's
    // shower, which already counts its waiting as showing.
    EXPECT_FALSE(shower.IsShowing());
    EXPECT_FALSE(Shown("ShootingRangeChallengeMainPopup/Buttons/StartGroup"));
    question->Cancel();
    ASSERT_TRUE(Game().RunUntil([&] { return shower.IsShowing(); }, 5));
    Settle();
    EXPECT_TRUE(Shown("ShootingRangeChallengeMainPopup/Buttons/StartGroup"));
    EXPECT_TRUE(Shown("ShootingRangeChallengeMainPopup/Header/Info"));
    EXPECT_EQ(Game()
                  .Find("ShootingRangeChallengeMainPopup")
                  ->GetComponent<ShootingRangeChallengeMainPopup>()
                  ->MainPopup()
                  .MainPopupData()
                  .LastRoundNumber,
              12);
}

TEST_F(ShootingRange, TheLosePrizesPopupWritesTheTokensAtStakeWithGroupedDigits) {
    BootIntoMissions();
    ui::PopupFactory& factory = Shell().ViewPresenter().PopupFactory();
    ChallengePopups popups(factory, factory, false);
    const auto challenge = std::make_shared<ShootingRangeChallenge>();
    challenge->IsOnLoseChallenge = true;
    // Seven digits give two separators: 1234567 has to become "1,234,567". The text is read from
    // the card's record, so the grouping is done before the label gets it.
    challenge->AccumulatedPrizes.PvpTokens = 1234567;
    popups.CreateLosePrizesPopupShower().Show(challenge);
    ASSERT_TRUE(Game().RunUntil([&] { return Shown("ShootingRangeChallengeLosePrizesPopup"); }, 5));
    EXPECT_EQ(Game()
                  .Find("ShootingRangeChallengeLosePrizesPopup")
                  ->GetComponent<ShootingRangeChallengeLosePrizesPopup>()
                  ->LosePrizesPopupData()
                  .PvpTokenPrizeCardData.Amount,
              "1,234,567");
}

// The switch is turned off and on through the local config while the menus stay open. The test
// keeps the view in a reference of its own, so it can tell that the same view is registered again
// and not a new one. The tap on the pin at the end shows that the restarted range answers presses.
TEST_F(ShootingRange, TheRemoteSwitchStopsTheMenusRangeAndStartsItAnewWhileTheMenusAreOpen) {
    // The first-visit presentation still waits to show when the switch goes off and on again.
    Boot(Unlocked);
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    ASSERT_TRUE(Game().RunUntil([] { return bool(ShootingRangeChallengeMenusUiView::Instance()); }, 30));
    const Ref<ShootingRangeChallengeMenusUiView> view = ShootingRangeChallengeMenusUiView::Instance();

    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ShootingRangeChallengeConfig": {"Enabled": false}})");
    // No frame passes between the change of the config and this check, so the range has to stop
    // within the call itself. The same holds for its return after the switch is on again.
    EXPECT_FALSE(ShootingRangeChallengeMenusUiView::Instance()) << "switched off, the menus' range stops";

    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ShootingRangeChallengeConfig": {"Enabled": true}})");
    EXPECT_EQ(ShootingRangeChallengeMenusUiView::Instance(), view) << "switched on again, it runs anew";
    Game().Seconds(1);
    Game().Tap("ShootingRangePin/Pin");
    Game().Wait("ShootingRangeChallengeMainPopup", 20);
}

// Charges through the cost applier in three cases and watches the top bar. The timing is
// bracketed: 2.8 seconds after the charge the caller hasn't been told, and 0.4 seconds later, at
// 3.2, it has been told once.
TEST_F(ShootingRange, AChargeInTheLevelHoldsTheTopBarForThreeSecondsBeforeItsCallerIsTold) {
    Boot(Unlocked);
    menus::SkipMenuTutorials();
    Open(MenusScreen::Missions);
    const ui::LazyViewReference<home::TopBarView> topBar = TopBarReference();
    ASSERT_TRUE(topBar.Value());
    // The bar is sent away first. Were it still up from the menus, the check that a charge shows
    // it would pass without the charge doing anything.
    topBar.Value()->Dismiss(true);
    Game().Seconds(0.5);
    SetGems(30);

    struct Case {
        bool hideTopBarAtEnd;
        int cost;
    };
    // The three cases cost 20 of the 30 diamonds in all, so none can fail for want of money. The
    // case that keeps the bar stands last, because it leaves the bar up, and a case after it could
    // no longer see the bar appear.
    for (const Case c : {Case{true, 0}, Case{true, 10}, Case{false, 10}}) {
        CostApplyer costs(*App::Instance(), TopBarReference(), c.hideTopBarAtEnd);
        const int before = App::User().HardCurrency();
        int finished = 0;
        costs.Apply({c.cost}, [&] { ++finished; });
        // Checked without a frame in between: the price leaves the balance within Apply, while the
        // news to the caller may come three seconds later.
        EXPECT_EQ(App::User().HardCurrency(), before - c.cost);
        EXPECT_TRUE(topBar.Value()->IsShowing()) << "a charge of " << c.cost << " still shows the bar";
        if (!c.hideTopBarAtEnd) {
            EXPECT_EQ(finished, 1) << "the menus tell their caller at once and keep the bar";
            continue;
        }
        Game().Seconds(2.8);
        EXPECT_EQ(finished, 0);
        EXPECT_TRUE(topBar.Value()->IsShowing());
        Game().Seconds(0.4);
        EXPECT_EQ(finished, 1) << "told once, after three seconds";
        Game().Seconds(1);
        EXPECT_FALSE(topBar.Value()->IsShowing()) << "and the bar has gone";
    }
}

// Begins one mission short of the seven that open the range and then moves the same player on. The
// home screen is opened anew after the change, and the same card has to lose its lock and lead to
// the main popup.
TEST_F(ShootingRange, TheHomeCardIsLockedUntilTheSeventhMissionAndThenOpensTheRange) {
    Boot({.primaryMissions = 6});
    menus::SkipMenuTutorials();
    RangeCardFirst(Game());
    GotoMenus(MenusScreen::Home);
    Game().Wait("ShootingRangeSlot", 30);
    Game().Seconds(2);
    // The fixture's member of the same name hides the free function here, so the call names it in
    // full.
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

// Plays a whole ladder of eight rounds: the first by the automatic shot, the other seven by direct
// hits. Eight draws without a bomb are fixed beforehand, so the run can't be lost. Afterwards it
// checks the celebration, the payment and the return to the menus.
TEST_F(ShootingRange, TheAutomaticShotAimsAndFiresAndWinningTheLadderCelebratesAndPaysOnce) {
    BootIntoMissions();
    StartRun();
    Draw({"gold", "gems", "gold", "gems", "weapon", "tokens", "gold", "gems"});
    // True as soon as one of the four targets has left the state In. The automatic shot chooses
    // its target itself, so the test can't know beforehand which one will move.
    const auto fired = [] {
        return Targets()[0]->TargetData().CurrentState != ShootingRangeChallengeTarget::State::In ||
               Targets()[1]->TargetData().CurrentState != ShootingRangeChallengeTarget::State::In ||
               Targets()[2]->TargetData().CurrentState != ShootingRangeChallengeTarget::State::In ||
               Targets()[3]->TargetData().CurrentState != ShootingRangeChallengeTarget::State::In;
    };
    EXPECT_TRUE(Shown("AutoShot/Arrow"));
    Game().Tap("AutoShot");
    EXPECT_TRUE(Shown("AutoShot/Pause") && !Shown("AutoShot/Arrow")) << "one press, one toggle";
    Game().Seconds(0.15);
    const Ref<shooting::CameraMovement> camera = Level()->Player()->CameraMovement();
    EXPECT_FALSE(camera->IsAiming()) << "it aims from the hip view, as the player does";
    ASSERT_TRUE(Game().RunUntil(fired, 10)) << "the camera turns to a target and the rifle hits it";
    EXPECT_FALSE(camera->IsAiming());
    ASSERT_TRUE(Game().RunUntil([this] { return ServerState()["round"].AsInt() == 2; }, 10));
    // Switched off again before the loop below, whose hits are the test's own. Left on, it would
    // go on firing and the rounds would advance out of step with the loop.
    Game().Tap("AutoShot");
    EXPECT_TRUE(Shown("AutoShot/Arrow") && !Shown("AutoShot/Pause"));
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));

    // Taken before the ladder is finished, so the later difference is the payment alone. Prizes
    // won on the way stay with the server's record until they are collected.
    const std::int64_t gold = App::User().SoftCurrency();
    for (int round = 2; round <= 8; ++round) {
        ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20)) << "round " << round;
        // The fifth round is a jackpot, and the alert's record names 8 as the ladder's last round.
        if (round == 5) {
            Game().Seconds(0.6);
            Game().Screenshot("/tmp/range_jackpot.png");
            const ShootingRangeChallengeJackpotAlert::Data& alert =
                FindObjectOfType<ShootingRangeChallengeJackpotAlert>()->JackpotAlertData();
            EXPECT_TRUE(alert.IsOnJackpot);
            EXPECT_EQ(alert.LastRound, 8);
            // The jackpot's gold light pulses along the scene's curve, at most at its full 3.
            const Ref<Light> sun = Level()->DirectionalLight();
            EXPECT_NEAR(sun->color.r, 216 / 255.0F, 1e-3);
            EXPECT_NEAR(sun->color.g, 142 / 255.0F, 1e-3);
            // Starts at the full strength and keeps the lowest value of 80 frames. The light must
            // stay at or below 3, give or take a rounding error, and must drop below 2.6 at some
            // time; a steady light would pass the first check but fail the second.
            float least = 3;
            for (int frame = 0; frame < 80; ++frame) {
                EXPECT_LE(sun->intensity, 3.0F + 1e-4F);
                least = std::min(least, sun->intensity);
                Game().Frames(1);
            }
            EXPECT_LT(least, 2.6F);
        }
        if (round == 6) EXPECT_LT(Level()->DirectionalLight()->intensity, 2.0F) << "a normal round's light";
        // Walks over the four targets as the rounds go on: rounds 2 to 8 hit the targets 2, 3, 0,
        // 1, 2, 3 and 0. After the eighth hit the server's round is expected to be 9, one past the
        // ladder's end.
        Targets()[round % 4]->OnReceiveShot();
        ASSERT_TRUE(Game().RunUntil([&] { return ServerState()["round"].AsInt() == round + 1; }, 10));
    }
    Game().Wait("ShootingRangeChallengeCongratulationsPopup/Buttons/Ok", 20);
    Settle();
    Game().Screenshot("/tmp/range_won.png");
    Game().PressKey(Key::Escape);
    Settle();
    EXPECT_TRUE(Shown("ShootingRangeChallengeCongratulationsPopup/Buttons/Ok")) << "only its own button closes it";
    const Ref<SceneObject> fireworks = Game().Find("Fireworks/ShootingRangeChallengeFireworks");
    ASSERT_TRUE(fireworks);
    int bursting = 0;
    for (const auto& rocket : fireworks->GetComponentsInChildren<ParticleSystem>())
        bursting += rocket->IsAlive() ? 1 : 0;
    EXPECT_EQ(bursting, 3);
    // Each burst is heard: the rocket going up, then its bang.
    EXPECT_TRUE(Game().RunUntil([&] { return fireworks->GetComponent<AudioSource>()->IsPlaying(); }, 3));
    EXPECT_TRUE(ServerState()["won"].AsBool());
    // The amount to be paid is read from the server before the button starts the collection, and
    // it is the base amount, without the device's multiplier.
    const std::int64_t prize = ServerState()["collect"]["gold"].AsInt64();
    Game().Tap("ShootingRangeChallengeCongratulationsPopup/Buttons/Ok");
    ASSERT_TRUE(Game().RunUntil([this] { return ServerState()["collect"]["collected"].AsBool(); }, 20));
    Game().Seconds(2);
    // The expected sum repeats the device's arithmetic: the prize goes through a float
    // multiplication and the cast cuts off any fraction. Computed another way it could differ by
    // one.
    EXPECT_EQ(
        App::User().SoftCurrency(),
        gold + static_cast<std::int64_t>(static_cast<float>(prize) * App::IapSoftCurrencyMultiplier().GetMultiplier()));
    // The rewards can come as several popups, whose number the test doesn't fix. Each of the eight
    // passes taps the first of the two buttons that is shown, then waits 1.5 seconds for the next
    // popup; passes that find neither do nothing but wait.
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
    // Cleared on the server only when the collection has been confirmed, so the run is closed
    // there as well and not just on the screen.
    EXPECT_FALSE(ServerState()["onCollect"].AsBool());
}

TEST_F(ShootingRange, APaidStartsEconomyTransactionTellsTheBalanceThePriceLeft) {
    BootIntoMissions();
    const int gems = 100;
    SetGems(gems);
    // A player who has run the range before and whose free run is a day away.
    Game().Server().WithWorld([&](backend::World& world) {
        // Writes the player's history straight into the server's record instead of playing it: one
        // completed challenge and no run in progress. The next free start is 86400 seconds, one
        // day, ahead, so the popup has to offer the paid start. It is in place before the pin is
        // pressed.
        world.players.begin()->second.features["shootingRange"] =
            JsonValue::Object({{"challengeNumber", 1},
                               {"completed", 1},
                               {"round", 0},
                               {"onChallenge", false},
                               {"onCollect", false},
                               {"onLose", false},
                               {"won", false},
                               {"continueCount", 0},
                               {"gemsSpentOnContinuing", 0},
                               {"freeChallengeAt", world.UnixNow() + 86400},
                               {"startedFree", false},
                               {"usedAds", false},
                               {"shots", 0}});
    });
    Game().Tap("ShootingRangePin/Pin");
    Game().Wait("ShootingRangeChallengeMainPopup/Buttons/StartGroup/Paid");
    Settle();
    Game().Tap("ShootingRangeChallengeMainPopup/Buttons/StartGroup/Paid");
    ASSERT_TRUE(Game().RunUntil([] { return bool(Level()); }, 30));
    // The price that the test expects from the server. Of the 100 diamonds 75 have to be left, and
    // the logged event must carry "75".
    const int price = 25;
    EXPECT_EQ(App::User().HardCurrency(), gems - price) << "the start's price, as the server charged it";
    EXPECT_FALSE(ServerState()["startedFree"].AsBool());
    EXPECT_EQ(analytics::LoggedEvents("ShootingRangeMissionStart").size(), 1U);
    int transactions = 0;
    for (const JsonValue& event : analytics::LoggedEvents("catalog.games.karvex.EconomyTransaction")) {
        if (event["parameters"]["feature_name"].AsString() != "ShootingRangeChallenge.PayToStart") continue;
        ++transactions;
        EXPECT_EQ(event["headers"]["currency_balance.Hard"].AsString(), std::to_string(gems - price));
    }
    EXPECT_EQ(transactions, 1);
}

// Opens the give-up popup three times, collects at the third, and ends the game between the
// server's answer and the device's confirmation. After the relaunch the menus have to finish that
// confirmation without paying a second time.
TEST_F(ShootingRange, GivingUpCollectsThePrizesOnceEvenWhenTheGameEndsBeforeTheConfirmation) {
    BootIntoMissions();
    StartRun();
    Draw({"gold"});
    Targets()[3]->OnReceiveShot();
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
    const std::int64_t prize = ServerState()["accumulated"]["gold"].AsInt64();
    ASSERT_GT(prize, 0);

    // The player keeps shooting twice; the popup shown a third time answers each of its buttons once.
    for (int shown = 0; shown < 2; ++shown) {
        Game().Tap("Prizes/Quit");
        Game().Wait("ShootingRangeChallengeGiveUpPopup/Buttons/Continue");
        Game().Tap("ShootingRangeChallengeGiveUpPopup/Buttons/Continue");
        Game().ExpectGone("ShootingRangeChallengeGiveUpPopup/Buttons/Continue");
        // Going on shooting must leave the run alone on the server. The loop also shows the popup
        // twice before it is used, so that handlers added anew at each showing would have piled up
        // by the third.
        ASSERT_TRUE(ServerState()["onChallenge"].AsBool());
    }
    Game().Tap("Prizes/Quit");
    Game().Wait("ShootingRangeChallengeGiveUpPopup/Buttons/Collect");
    Settle();
    Game().Screenshot("/tmp/range_give_up.png");
    for (const char* name :
         {"ShootingRangeChallengeGiveUpPopup/Buttons/Collect", "ShootingRangeChallengeGiveUpPopup/Buttons/Continue"}) {
        // One handler per button, in spite of three showings. With more, a single tap on Collect
        // would ask for the prizes several times.
        EXPECT_EQ(Game().Find(name)->GetComponent<Button>()->Clicked.SubscriberCount(), 1u) << name;
    }
    // The press sounds before the choice is told: a listener on the choice hears the click already playing.
    Game().Seconds(2);
    const Ref<ShootingRangeChallengeGiveUpPopup> popup = FindObjectOfType<ShootingRangeChallengeGiveUpPopup>();
    ASSERT_TRUE(popup);
    Tracked probe;
    bool clickedFirst = false;
    int told = 0;
    // The probe is subscribed on the record, and the record is then set on the popup again, so the
    // popup's own press reaches the probe besides its regular listeners.
    ShootingRangeChallengeGiveUpPopup::Data record = popup->GiveUpPopupData();
    record.CollectPrizesPressed.Subscribe(&probe, [&] {
        ++told;
        const Ref<SceneObject> sounds = SceneObject::Find("DetachedSounds");
        // Evaluated inside the callback, because the order is the point: a look after the tap
        // could not tell whether the sound had begun before or after the choice was told.
        clickedFirst = sounds && sounds->GetComponent<AudioSource>()->IsPlaying();
    });
    popup->SetGiveUpPopupData(record);
    // Read before the tap that collects, so it is the balance without this prize. The device, the
    // saved file and the relaunched game are all compared with this figure plus the prize.
    const std::int64_t gold = App::User().SoftCurrency();
    // The server's collection is answered; the game ends while the prizes are shown, before they are confirmed.
    Game().Tap("ShootingRangeChallengeGiveUpPopup/Buttons/Collect");
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(clickedFirst) << "the press sound plays before the choice is told";
    ASSERT_TRUE(Game().RunUntil([this] { return ServerState()["collect"]["collected"].AsBool(); }, 20));
    Game().Seconds(1);
    Game().Screenshot("/tmp/range_rewards.png");
    EXPECT_EQ(App::User().SoftCurrency(), gold + prize) << "granted once on the device";
    // Saved as it is collected: a kill now loses nothing.
    const JsonValue onDisk = Game().SavedState(App::SaveFilePath() + ".bin");
    EXPECT_EQ(onDisk["save"]["UserProfile"]["Inventory"]["Items"]["5f1c0a01"]["Amount"].AsInt64(-1), gold + prize);
    // The game ends here with the prizes granted on the device and collected on the server, but
    // not yet confirmed there. That is the gap that the rest of the test is about.
    Relaunch();
    menus::SkipMenuTutorials();
    DeclineTheEntrysPopups();
    Open(MenusScreen::Missions);
    // The confirmation is sent by the menus on their own after the relaunch. Once onCollect is
    // gone from the server, the balance must be the same as before the relaunch.
    ASSERT_TRUE(Game().RunUntil([this] { return !ServerState()["onCollect"].AsBool(); }, 30))
        << "the menus confirm the pending collection";
    Game().Seconds(2);
    EXPECT_FALSE(Game().Find("CollectRewardsPopup")) << "nothing is granted again";
    EXPECT_EQ(App::User().SoftCurrency(), gold + prize);
}

TEST_F(ShootingRange, TheBackKeyOnTheGiveUpQuestionKeepsThePlayerShooting) {
    BootIntoMissions();
    StartRun();
    Game().Tap("Prizes/Quit");
    Game().Wait("ShootingRangeChallengeGiveUpPopup/Buttons/Continue");
    Settle();
    // Asking to quit pauses the level. It is asserted first, so that the return to Sniping further
    // down is a real change and not the state that was there all along.
    ASSERT_EQ(level::LevelController::Instance()->State(), level::LevelController::LevelState::Paused);
    Game().PressKey(Key::Escape);
    Game().ExpectGone("ShootingRangeChallengeGiveUpPopup/Buttons/Continue");
    Settle();
    EXPECT_EQ(level::LevelController::Instance()->State(), level::LevelController::LevelState::Sniping)
        << "closed without a choice";
    EXPECT_TRUE(ServerState()["onChallenge"].AsBool());
    EXPECT_TRUE(Game().Find("Prizes/Quit")) << "the challenge's HUD is back";
}

// Every shot, on a board or beside it, gives its round back, so the rifle never reloads; the level pauses only while
// a round stands, not while a prize is shown or the next round comes up.
TEST_F(ShootingRange, ShotsNeverEmptyTheRifleAndThePauseWaitsForAStandingRound) {
    BootIntoMissions();
    StartRun();
    const Ref<ShootingRangeChallengeLevelController> level = Level();
    const Ref<shooting::CharacterShooter> rifle = level->Player();
    ASSERT_TRUE(rifle);
    // The loaded count before the first shot is the yardstick for the whole test. It is compared
    // after a miss, after hits and after the pause, and has to be the same each time.
    const int rounds = rifle->CurrentAmmo();
    ASSERT_GT(rounds, 0);
    Tracked probe;
    int paused = 0;
    level->Paused.Subscribe(&probe, [&] { ++paused; });

    Draw({"gold", "gold", "gold", "gold"});
    // Aims at a named object with an offset from it, fires, and waits half a second so that the
    // shot has landed and its round has been given back before the caller looks. An offset of
    // {400, 0} passes beside the board, an empty one goes for its middle.
    const auto fire = [this](const std::string& name, Vector2 mark) {
        Game().Aim(name, mark);
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        Game().Seconds(0.5);
    };
    Targets()[0]->GetTransform().Find("Figure/Board")->GetSceneObject().SetName("Beside");
    // Far off the board's side, before the round's hit: the shot finds none of the targets.
    fire("Beside", {400, 0});
    EXPECT_TRUE(TargetsStand()) << "the shot missed";
    EXPECT_EQ(rifle->CurrentAmmo(), rounds);
    Targets()[1]->GetTransform().Find("Figure/Board")->GetSceneObject().SetName("OnBoard");
    // The first of the three ends the round. The other two come while the target has already been
    // hit, and they too must not use up any ammunition.
    for (int shot = 0; shot < 3; ++shot) fire("OnBoard", {});
    EXPECT_EQ(rifle->CurrentAmmo(), rounds) << "hits give their rounds back too";
    EXPECT_FALSE(rifle->IsReloading());

    // The hit target shows its prize: the round is over, and a pause is refused until the next round stands.
    ASSERT_TRUE(Game().RunUntil([] { return Targets()[1]->PrizeIsActive(); }, 10));
    EXPECT_FALSE(level->CanPause());
    // Called although CanPause has just said no: the method itself has to refuse, leaving the
    // state and the count of pause events unchanged.
    level->Pause();
    EXPECT_EQ(level->State(), level::LevelController::LevelState::Sniping);
    EXPECT_EQ(paused, 0);
    // Nor does the lost connection's pause open the pause screen over the round that goes on.
    App::ConnectionRequiredManager().GameShouldBePaused();
    Game().Frames(2);
    EXPECT_EQ(level->State(), level::LevelController::LevelState::Sniping);
    EXPECT_FALSE(Shown("Paused/Buttons/Menu"));
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
    EXPECT_TRUE(level->CanPause());
    level->Pause();
    EXPECT_EQ(level->State(), level::LevelController::LevelState::Paused);
    // The refused attempts raised no event, so the first pause that takes effect is also the first
    // to be counted.
    EXPECT_EQ(paused, 1);
    // In the range a pause brings up the give-up question. Its Continue button is therefore the
    // way back to shooting.
    Game().Wait("ShootingRangeChallengeGiveUpPopup/Buttons/Continue");
    Settle();
    Game().Tap("ShootingRangeChallengeGiveUpPopup/Buttons/Continue");
    Game().ExpectGone("ShootingRangeChallengeGiveUpPopup/Buttons/Continue");
    EXPECT_EQ(level->State(), level::LevelController::LevelState::Sniping);
    EXPECT_EQ(rifle->CurrentAmmo(), rounds);
}

// The highlighter is called twice for one pin while a popup is open. Its copy must exist but stay
// unseen, appear a second after the popup has closed, and take the pin's place by swapping their
// alphas. Pressing the copy has to open the range as the pin does, and dismissing it gives the pin
// back its alpha.
TEST_F(ShootingRange, TheMapsOnboardingCopiesTheRangesPinAboveTheMapAndItsCopyOpensTheRange) {
    BootIntoMissions();
    const Ref<SceneObject> pin = Game().Find("Content/City1/ShootingRangePin");
    ASSERT_TRUE(pin);
    const Ref<ShootingRangeChallengePinOnboarding> onboarding =
        pin->GetComponent<ShootingRangeChallengePinOnboarding>();
    const Ref<menus::MapPinOnboardingHighlighter> highlighter = FindObjectOfType<menus::MapPinOnboardingHighlighter>();
    ASSERT_TRUE(onboarding && highlighter);

    // A popup holds the copy back; a second of game time follows its closing.
    Popup<menus::ConfirmPopup>()->Show("Title", "Message", [](bool) {});
    Settle();
    highlighter->HighlightWidget(*onboarding, 1);
    highlighter->HighlightWidget(*onboarding, 1);
    Game().Seconds(2);
    // The copy is made at once and merely kept invisible. Its existence and its being shown are
    // therefore two separate questions here.
    ASSERT_TRUE(highlighter->ClonePin());
    EXPECT_FALSE(highlighter->IsShown()) << "it waits for the popup";
    EXPECT_FLOAT_EQ(highlighter->ClonePin()->WidgetAlpha(), 0);
    Game().Tap("ConfirmPopup/Buttons/No");
    // Brackets the second that follows the popup's closing: at 0.9 seconds the copy is still
    // hidden, and at 1.3 it has to be shown.
    Game().Seconds(0.9);
    EXPECT_FALSE(highlighter->IsShown());
    Game().Seconds(0.4);
    ASSERT_TRUE(highlighter->IsShown());
    EXPECT_FLOAT_EQ(highlighter->ClonePin()->WidgetAlpha(), 1);
    EXPECT_FLOAT_EQ(onboarding->WidgetAlpha(), 0) << "the copy stands in for the pin";
    int copies = 0;
    // Counts the pins that are not the original one; the comparison adds 1 for each of them and 0
    // for the original.
    for (const auto& found : FindObjectsOfType<ShootingRangeChallengePin>())
        copies += found != pin->GetComponent<ShootingRangeChallengePin>();
    EXPECT_EQ(copies, 1) << "one copy, though asked twice";
    Game().Seconds(0.5);
    Game().ExpectText("TRY YOUR LUCK AT THE RANGE");
    Game().ExpectText("Free round!");
    Game().Screenshot("/tmp/range_pin_onboarding.png");

    // The copy's press is the pin's.
    Game().Tap("PinOnboarding/ShootingRangePin/Pin");
    Game().Wait("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
    highlighter->Dismiss();
    Game().Frames(2);
    EXPECT_FALSE(highlighter->ClonePin());
    EXPECT_FLOAT_EQ(onboarding->WidgetAlpha(), 1);
}

/// What a label of the HUD or of a popup says, by its path.
std::string TextAt(drive::Driver& game, const std::string& path) {
    const Ref<SceneObject> found = game.Find(path);
    const Ref<Label> label = found ? found->GetComponent<Label>() : nullptr;
    return label ? label->Text() : std::string("<none>");
}

// Replaces the game's trusted clock by one that moves when the test says so. The timers are first
// read 90 seconds before their end, and then the clock jumps to the very moment of the end, where
// the message has to take the place of the time.
TEST_F(ShootingRange, ThePinsCountdownShowsMinutesAndSecondsThenItsFinishMessage) {
    BootIntoMissions();
    const Ref<SceneObject> pinObject = Game().Find("Content/City1/ShootingRangePin");
    ASSERT_TRUE(pinObject);
    const Ref<ShootingRangeChallengePin> pin = pinObject->GetComponent<ShootingRangeChallengePin>();
    ASSERT_TRUE(pin);
    const std::vector<Ref<Timer>> timers = pinObject->GetComponentsInChildren<Timer>(true);
    ASSERT_FALSE(timers.empty());

    /// A clock that stands still until the test moves it.
    struct StillClock final : core::NaiveAppDateTime {
        DateTime now = DateTime::FromUnixSeconds(1'900'000'000);
        DateTime UtcNow() const override { return now; }
    };
    const Ref<core::IAppDateTimeKarvex> before = &core::TrustedClock::Get();
    StillClock clock;
    // The new clock is a local of this test while the trusted clock is shared by the whole game,
    // so the earlier one is kept and put back as the last step.
    core::TrustedClock::Set(&clock);

    ShootingRangeChallengePin::Data data = pin->PinData();
    // Ninety seconds make one minute and thirty seconds, so the text has to contain 30. A
    // countdown cut to whole minutes would not.
    data.TimerData = {.TimerFinishAt = clock.now + TimeSpan::FromSeconds(90), .TimerFinishMessage = "Go"};
    pin->SetInfo(data);
    for (const Ref<Timer>& timer : timers) {
        const Ref<Label> label = timer->GetComponentInChildren<Label>(true);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Text(), ui::WidgetUtils::FormatTimeSpan(TimeSpan::FromSeconds(90)));
        EXPECT_NE(label->Text().find("30"), std::string::npos) << "the seconds are shown: " << label->Text();
    }
    clock.now = clock.now + TimeSpan::FromSeconds(90);
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            // Timers hidden with their part of the pin aren't waited for; each one that is visible
            // has to show the message.
            for (const Ref<Timer>& timer : timers) {
                if (timer->GetSceneObject().ActiveInHierarchy() &&
                    timer->GetComponentInChildren<Label>(true)->Text() != "Go")
                    return false;
            }
            return true;
        },
        10));
    core::TrustedClock::Set(before);
}

TEST_F(ShootingRange, AWeaponAlreadyOwnedIsShownOnItsCardThenSaidToBeOwnedBeforeTheCountersMove) {
    BootIntoMissions();
    // The player owns the jackpot's rifle already, on the device and on the server.
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.GrantWeapon("Condor"); });
    auto* condor = dynamic_cast<weapons::WeaponData*>(App::User().Inventory().FindUniqueId("Condor").Get());
    ASSERT_TRUE(condor);
    // Ownership on the device is this amount; the line with GrantWeapon did the same on the
    // server. Both sides have to know of the rifle before the run begins, or the prize would be
    // taken for a new weapon.
    condor->SetAmount(1);
    StartRun();
    Draw({"gold", "tokens", "gems", "gold", "weapon"});
    // Plays the four rounds before the jackpot. The draw puts the weapon in fifth place, so the
    // next hit after this loop wins it. Each pass waits for the server first and then for the
    // standing targets.
    for (int round = 1; round <= 4; ++round) {
        Targets()[0]->OnReceiveShot();
        ASSERT_TRUE(Game().RunUntil([&] { return ServerState()["round"].AsInt() == round + 1; }, 10));
        ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20)) << "round " << round + 1;
    }
    EXPECT_TRUE(Shown("Prizes/Items/First/Label")) << "gold, then";
    // The tokens were won second and still go to the third counter: each kind of prize has its own
    // place, whatever the order of winning.
    EXPECT_EQ(TextAt(Game(), "Prizes/Items/Third/Label"), "20") << "the tokens, in the third counter";
    // Kept to be compared at the end: winning a weapon that the player already owns must leave
    // this counter as it is.
    const std::string gems = TextAt(Game(), "Prizes/Items/Second/Label");

    Targets()[2]->OnReceiveShot();
    ASSERT_TRUE(Game().RunUntil([this] { return TextAt(Game(), "ReceivedWeapon/Card/Name") == "Condor"; }, 10));
    Game().Seconds(0.6);
    Game().Screenshot("/tmp/range_weapon_card.png");
    EXPECT_GT(Game().Find("ReceivedWeapon")->GetComponent<CanvasGroup>()->Alpha(), 0.9F) << "the card has faded in";
    EXPECT_EQ(TextAt(Game(), "ReceivedWeapon/Card/Information"), "Tier " + condor->Tier());
    EXPECT_EQ(Targets()[2]->TargetData().AmountPrize, "Tier " + condor->Tier())
        << "the turned target names the tier that the card shows";
    // The server has already moved on to round 6, while the device holds its targets back until
    // the card and the notice have been shown. Server progress alone is therefore no sign that one
    // may shoot.
    EXPECT_EQ(ServerState()["round"].AsInt(), 6);
    EXPECT_FALSE(TargetsStand()) << "the round waits for the notice";

    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("You already own this weapon"); }, 5));
    Game().Seconds(0.5);
    Game().Screenshot("/tmp/range_weapon_owned.png");
    EXPECT_FALSE(TargetsStand());
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
    EXPECT_FALSE(Shown("Prizes/Items/Fourth/Label")) << "an owned weapon is no new weapon";
    EXPECT_EQ(TextAt(Game(), "Prizes/Items/Second/Label"), gems);
}

// The video's button is pressed on a device that has no video to play. The continue must go
// through all the same, use up the run's free continue on the server and cost no diamonds.
TEST_F(ShootingRange, AFreeContinueWithNoVideoToShowStillAsksTheServerOnceAndTheRunGoesOn) {
    BootIntoMissions();
    StartRun();
    Draw({"loss", "gold"});
    Targets()[0]->OnReceiveShot();
    const std::string video = "ShootingRangeChallengeLosePrizesPopup/Body/FreeContinue/Video";
    Game().Wait("ShootingRangeChallengeLosePrizesPopup/Buttons/Continue");
    Settle();
    ASSERT_FALSE(App::Ads().HasAvailableIncentivized()) << "no ad network on this machine";
    const int gems = App::User().HardCurrency();
    Game().Tap(video);
    // Looked at directly after the tap, so the button has to be locked by the press itself. A
    // second tap could otherwise ask for the same continue again.
    EXPECT_FALSE(Game().Find(video)->GetComponent<Button>()->Interactable()) << "one video a show";
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20)) << "the round stands again";
    EXPECT_FALSE(ServerState()["onLose"].AsBool());
    EXPECT_TRUE(ServerState()["usedAds"].AsBool()) << "the run's one free continue";
    EXPECT_EQ(App::User().HardCurrency(), gems) << "nothing paid";
}

// Takes the run through three prizes, a bomb, a paid continue, two more prizes and a second bomb.
// The popup then has to show all that is at stake, including the diamonds that a full ladder would
// give back. At the end the question before losing is answered in three ways: with No, with the
// back key and with Yes.
TEST_F(ShootingRange, TheLostPrizesAreShownOnCardsAndLosingThemAsksFirstNamingTheDiamondsThatComeBack) {
    BootIntoMissions();
    StartRun();
    Draw({"gold", "gems", "tokens", "loss", "gold", "weapon", "loss"});
    const auto shoot = [this](int target) {
        // The round is read before the hit and must have risen by one afterwards. This suits
        // prizes only: after a bomb no new round stands up, so the two bombs are hit without this
        // helper.
        const int round = ServerState()["round"].AsInt();
        Targets()[target]->OnReceiveShot();
        ASSERT_TRUE(Game().RunUntil([&] { return ServerState()["round"].AsInt() == round + 1; }, 10));
        ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20)) << "after round " << round;
    };
    for (int target : {0, 1, 2}) shoot(target);
    // A continue for diamonds, which a whole ladder would give back.
    Targets()[3]->OnReceiveShot();
    Game().Wait("ShootingRangeChallengeLosePrizesPopup/Buttons/Continue");
    EXPECT_EQ(TextAt(Game(), "ContinueGems/Gems/Label"), "0");
    Game().Tap("ShootingRangeChallengeLosePrizesPopup/Buttons/Continue");
    // The continue's diamonds, doubled, fly into their panel and count up there.
    const std::string doubled = core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(15 * 2));
    ASSERT_TRUE(Game().RunUntil([this] { return Shown("Bursts/ContinueGems"); }, 5));
    Game().Seconds(0.5);
    EXPECT_NE(TextAt(Game(), "ContinueGems/Gems/Label"), doubled) << "still counting";
    Game().Screenshot("/tmp/range_continue_gems.png");
    ASSERT_TRUE(Game().RunUntil([&] { return TextAt(Game(), "ContinueGems/Gems/Label") == doubled; }, 5));
    EXPECT_EQ(FindObjectOfType<ShootingRangeChallengeAccumulatedContinueGems>()->AccumulatedContinueGemsData().Gems,
              static_cast<int>(App::UiHardCurrencyMultiplier().GetDisplayValue(15 * 2)))
        << "the panel's record holds the shown amount";
    Game().ExpectText("BEAT THE 8TH ROUND TO GET THESE BACK");
    // A tap on the panel shows its explanation again.
    Game().Tap("ContinueGems");
    Game().Frames(2);
    // The explanation's fade starts over at the tap, so two frames later its alpha is still low.
    // An explanation left over from before would not be.
    EXPECT_LT(Game().Find("ContinueGems/Explanation")->GetComponent<TweenAlpha>()->Value(), 0.5F);
    ASSERT_TRUE(Game().RunUntil(&ShootingRange::TargetsStand, 20));
    shoot(0);
    shoot(1);
    Targets()[2]->OnReceiveShot();
    Game().Wait("ShootingRangeChallengeLosePrizesPopup/Buttons/Lose");
    Settle();
    Game().Screenshot("/tmp/range_lose_cards.png");

    // Read after the second bomb, so it holds the prizes of the whole run. The expected texts
    // below are built from these amounts and not from fixed numbers.
    const JsonValue accumulated = ServerState()["accumulated"];
    const std::string popup = "ShootingRangeChallengeLosePrizesPopup/Body/";
    EXPECT_EQ(TextAt(Game(), popup + "Stake/Gold/Title"), "Gold") << "the authored title stays";
    EXPECT_EQ(TextAt(Game(), popup + "Stake/Gold/Amount/Label"),
              core::FormattedString(static_cast<std::int64_t>(static_cast<float>(accumulated["gold"].AsInt64()) *
                                                              App::IapSoftCurrencyMultiplier().GetMultiplier())));
    const std::string gems =
        core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(accumulated["gems"].AsInt64()));
    const std::string cashBack =
        core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(accumulated["cashBackGems"].AsInt64()));
    // The card shows two sums side by side, the diamonds won and those that a beaten ladder would
    // give back, joined as in "5 + 30". The bubble in the next check names the won ones alone.
    EXPECT_EQ(TextAt(Game(), popup + "Stake/Gems/Amount/Label"), gems + " + " + cashBack);
    EXPECT_EQ(TextAt(Game(), popup + "GemInfo/Bubble/Row/Accumulated"), gems);
    EXPECT_EQ(accumulated["cashBackGems"].AsInt(), 30) << "the continue's 15 diamonds, doubled";
    EXPECT_EQ(TextAt(Game(), popup + "Stake/Weapons/Count"), "1 weapons");
    EXPECT_EQ(TextAt(Game(), popup + "Stake/Weapons/Cards/Name"), "Condor") << "the new weapon's card";
    EXPECT_EQ(TextAt(Game(), popup + "Explanation"), "Beat the 8th round and get your diamonds back, doubled")
        << "the ladder's last round";
    EXPECT_FALSE(Shown(popup + "FreeContinue")) << "no video after a continue";

    // Losing asks first; "no" keeps the popup and the run.
    Game().Tap("ShootingRangeChallengeLosePrizesPopup/Buttons/Lose");
    Game().Wait("ConfirmPopup/Buttons/No");
    Settle();
    Game().Screenshot("/tmp/range_lose_confirm.png");
    // The question has to name the diamonds that would come back, with the same figure as on the
    // card, so the player knows the full loss before answering.
    Game().ExpectText("and the " + cashBack + " diamonds that beating every round gives back");
    Game().Tap("ConfirmPopup/Buttons/No");
    Settle();
    EXPECT_TRUE(Shown("ShootingRangeChallengeLosePrizesPopup/Buttons/Lose"));
    EXPECT_TRUE(ServerState()["onLose"].AsBool());
    // The same key does different things in this test: on the popup with the prizes it has no
    // effect, while on the question over it, further down, it closes the question without an
    // answer.
    Game().PressKey(Key::Escape);
    Settle();
    EXPECT_TRUE(Shown("ShootingRangeChallengeLosePrizesPopup/Buttons/Lose")) << "only its own buttons close it";
    // The back key closes the question without an answer; the next press asks again.
    Game().Tap("ShootingRangeChallengeLosePrizesPopup/Buttons/Lose");
    Game().Wait("ConfirmPopup/Buttons/No");
    Settle();
    Game().PressKey(Key::Escape);
    Settle();
    EXPECT_FALSE(Shown("ConfirmPopup/Buttons/No"));
    EXPECT_TRUE(Shown("ShootingRangeChallengeLosePrizesPopup/Buttons/Lose"));
    EXPECT_TRUE(ServerState()["onLose"].AsBool());

    Game().Tap("ShootingRangeChallengeLosePrizesPopup/Buttons/Lose");
    Game().Wait("ConfirmPopup/Buttons/Yes");
    Settle();
    Game().ExpectText("Are you sure?");
    Game().Tap("ConfirmPopup/Buttons/Yes");
    // The level is left first. Both flags have to be gone from the server by then, so the run is
    // over there too and isn't offered again.
    ASSERT_TRUE(Game().RunUntil([] { return !Level(); }, 30)) << "back to the menus";
    EXPECT_FALSE(ServerState()["onLose"].AsBool());
    EXPECT_FALSE(ServerState()["onChallenge"].AsBool());
}

/// The practice range's targets that still stand, near a point of the ground.
std::vector<Ref<RangeTarget>> StandingNear(float x, float within) {
    // Looks at the x axis alone, whatever the depth, and leaves out a target exactly at the limit.
    // The tests place their ranges at 0, 200 and 400, so a narrow window separates them. The list
    // has no fixed order; callers that need one sort it.
    std::vector<Ref<RangeTarget>> standing;
    for (const Ref<RangeTarget>& target : FindObjectsOfType<RangeTarget>()) {
        if (!target->IsDisabled() && std::abs(target->GetTransform().Position().x - x) < within)
            standing.push_back(target);
    }
    return standing;
}

/// A range of the test's own, far to the side of the scene's, with its settings laid over.
RangeControl& AddRange(float x, std::string_view settings) {
    // Builds the range while the game runs: the component is added first, then describes its
    // fields, and the parsed settings are read into them. Fields that the text doesn't name are
    // left as they are. A problem with a setting is reported as a test failure, but the range is
    // returned all the same.
    SceneObject& object = SceneObject::Create("TestRange");
    object.GetTransform().SetPosition({x, 0, 0});
    RangeControl& range = object.AddComponent<RangeControl>();
    Fields fields;
    range.Describe(fields);
    FieldContext context;
    fields.Read(JsonValue::Parse(settings), context);
    for (const FieldIssue& issue : context.issues) ADD_FAILURE() << issue.message;
    return range;
}

class PracticeRange : public ShootingRange {
protected:
    /// From the range's rules to the practice range's briefing.
    void OpenPracticeRange() {
        // Takes the first player's way over the tap button to the rules, then the practice button
        // in place of the start. It ends at the briefing, so a test can still add ranges or note
        // balances before the first wave.
        BootIntoMissions();
        Game().Tap("ShootingRangePin/Pin");
        Game().Tap("ShootingRangeChallengeMainPopup/Buttons/TapGroup/Tap");
        Game().Wait("ShootingRangeChallengeInfoPopup/Buttons/Practice");
        Settle();
        Game().Screenshot("/tmp/practice_info.png");
        Game().Tap("ShootingRangeChallengeInfoPopup/Buttons/Practice");
        // Asks for any level at all, since the range's own Level() helper looks for the
        // challenge's controller. Which level it is, the next line checks by its id.
        ASSERT_TRUE(Game().RunUntil([] { return level::LevelController::Instance() != nullptr; }, 30));
        EXPECT_EQ(level::LevelController::Data()->UniqueId(), "PracticeRange");
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
    }

    /// Whether the shot took the target down.
    bool Fire(const Ref<RangeTarget>& target, const char* zone) {
        // Unlike in the challenge, shots use up ammunition here. An empty rifle is reloaded first,
        // and the three seconds let the reload finish before the shot.
        if (level::LevelController::Instance()->Player()->CurrentAmmo() == 0) {
            Game().PressKey(Key::R);
            Game().Seconds(3);
        }
        // A new name for each shot. Targets renamed earlier keep their names, so a name used twice
        // could lead the aim to the wrong one.
        const std::string name = "Aimed" + std::to_string(++_aimed);
        target->GetTransform().Find(std::string("Figure/") + zone)->GetSceneObject().SetName(name);
        Game().Aim(name);
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        Game().Frames(5);
        // Read five frames after the shot and before the longer wait. When the last target of a
        // wave falls, a new wave stands about half a second later, and a later look could find the
        // target up again.
        const bool down = target->IsDisabled();
        Game().Seconds(1.5);
        return down;
    }

private:
    int _aimed = 0;
};

TEST_F(PracticeRange, TheRulesLeadToEndlessWavesThatHeadAndBodyShotsTakeDown) {
    OpenPracticeRange();
    // Balances from before the start. Practice is free, so diamonds and energy must be the same
    // after a wave, and the energy again after the return to the map.
    const int gems = App::User().HardCurrency();
    const int energy = App::User().Energy();
    Game().Tap("Briefing/Start");
    ASSERT_TRUE(Game().RunUntil([] { return !StandingNear(0, 20).empty(); }, 5)) << "the first wave at the start";
    // Nearest first, so that none stands in front of the next.
    std::vector<Ref<RangeTarget>> wave = StandingNear(0, 20);
    std::sort(wave.begin(), wave.end(), [](const Ref<RangeTarget>& a, const Ref<RangeTarget>& b) {
        return a->GetTransform().Position().z < b->GetTransform().Position().z;
    });
    // The bounds of the scene's own range: a wave has three to five targets. The loop below takes
    // its length from the wave and works for any of them.
    EXPECT_GE(wave.size(), 3u);
    EXPECT_LE(wave.size(), 5u);
    Game().Seconds(1);
    Game().Screenshot("/tmp/practice_start.png");
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    Game().Screenshot("/tmp/practice_wave.png");

    EXPECT_TRUE(Fire(wave[0], "Head")) << "a head shot takes it down";
    EXPECT_EQ(level::LevelController::Instance()->Headshots(), 1);
    Game().Screenshot("/tmp/practice_hit.png");
    for (std::size_t i = 1; i < wave.size(); ++i) {
        EXPECT_TRUE(Fire(wave[i], "Chest")) << "target " << i;
    }
    // Still one, from the head shot before the loop: chest shots take targets down without
    // counting as headshots.
    EXPECT_EQ(level::LevelController::Instance()->Headshots(), 1);
    EXPECT_EQ(level::LevelController::Instance()->TargetsKilled(), static_cast<int>(wave.size()));
    ASSERT_TRUE(Game().RunUntil([] { return !StandingNear(0, 20).empty(); }, 2)) << "and the next wave comes";
    EXPECT_EQ(level::LevelController::Instance()->State(), level::LevelController::LevelState::Sniping)
        << "it never ends";
    EXPECT_EQ(App::User().HardCurrency(), gems);
    EXPECT_EQ(App::User().Energy(), energy);

    // The pause screen leads back to the map.
    Game().PressKey(Key::Escape);
    Game().Wait("Paused/Buttons/Menu");
    Game().Screenshot("/tmp/practice_paused.png");
    Game().Tap("Paused/Buttons/Menu");
    ASSERT_TRUE(Game().RunUntil([] { return !level::LevelController::Instance(); }, 30));
    Game().Wait("ShootingRangePin/Pin");
    EXPECT_EQ(App::User().Energy(), energy);
}

TEST_F(PracticeRange, WavesAreDrawnOnTheLanesAndComeBackOnlyOnceTheLastHitIsOver) {
    OpenPracticeRange();
    // One lane, five targets a wave: they stand 0, 1, 2, 3 and 3 spacings back.
    AddRange(200, R"({"_lanes": [{"Amplitude": 0, "Distance": 10, "Height": 0}], "_waveSize": {"Min": 5, "Max": 5},
                      "_targetSpacing": 2, "_targetTemplate": "shootingrange/RangeTarget", "_movingChance": 0})");
    // Two lanes, two to four a wave, every one sliding.
    AddRange(400,
             R"({"_lanes": [{"Amplitude": 6, "Distance": 0, "Height": 0}, {"Amplitude": 6, "Distance": 8, "Height": 1}],
                      "_waveSize": {"Min": 2, "Max": 5}, "_targetSpacing": 2, "_targetTemplate": "shootingrange/RangeTarget",
                      "_movingChance": 1, "_movingTargetSpeed": {"Min": 1, "Max": 1}})");
    // The two added ranges get a frame to come up before the briefing's start begins the waves, so
    // they take part from the first wave on.
    Game().Frames(1);
    Game().Tap("Briefing/Start");
    ASSERT_TRUE(Game().RunUntil([] { return !StandingNear(200, 1).empty(); }, 5));

    std::vector<Ref<RangeTarget>> lane = StandingNear(200, 1);
    ASSERT_EQ(lane.size(), 5u);
    std::vector<float> behind;
    // Turns depth back into spacings: the lane begins at 10 and the spacing is 2, so targets at
    // 10, 12, 14, 16 and 16 give 0, 1, 2, 3 and 3. The list is sorted first, as the targets are
    // found in no fixed order.
    for (const auto& target : lane) behind.push_back((target->GetTransform().Position().z - 10) / 2);
    std::sort(behind.begin(), behind.end());
    EXPECT_EQ(behind, (std::vector<float>{0, 1, 2, 3, 3}));
    EXPECT_FALSE(lane[0]->Moving());

    for (int wave = 0; wave < 6; ++wave) {
        const std::vector<Ref<RangeTarget>> sliding = StandingNear(400, 10);
        // The setting's bounds are 2 and 5, and a wave has two to four targets: the upper bound is
        // not reached. Equal bounds, as on the other range with 5 and 5, give that number itself.
        ASSERT_GE(sliding.size(), 2u) << "wave " << wave;
        ASSERT_LE(sliding.size(), 4u) << "wave " << wave;
        // They slide, and only between the ends of their lanes.
        for (int frame = 0; frame < 30; ++frame) {
            Game().Frames(1);
            for (const auto& target : sliding) {
                const float x = target->GetTransform().Position().x;
                // An amplitude of 6 around the range's centre at 400 means 3 to each side, so the
                // targets move between 397 and 403. The small allowance is for rounding.
                EXPECT_GE(x, 397 - 0.001F) << "wave " << wave;
                EXPECT_LE(x, 403 + 0.001F) << "wave " << wave;
            }
        }
        for (const auto& target : sliding) {
            EXPECT_TRUE(target->Moving());
            // A single high hit takes a target down. The whole wave falls at once here, so the
            // next one stands after half a second, and the 0.6 seconds below are enough to reach
            // it.
            target->OnBodyHitHigh();
        }
        Game().Seconds(0.6);
    }

    // Two low hits take a target down, or a low and a high one; a head hit counts a headshot, and a disabled target
    // takes no more.
    const int headshots = level::LevelController::Instance()->Headshots();
    lane[0]->OnBodyHitLow();
    EXPECT_FALSE(lane[0]->IsDisabled());
    lane[0]->OnBodyHitLow();
    EXPECT_TRUE(lane[0]->IsDisabled());
    lane[1]->OnBodyHitLow();
    lane[1]->OnBodyHitHigh();
    EXPECT_TRUE(lane[1]->IsDisabled());
    lane[2]->OnHeadHit();
    EXPECT_EQ(level::LevelController::Instance()->Headshots(), headshots + 1);
    // A second head hit on the same target, followed by one on a target that fell to body hits.
    // Both are disabled by now, so the count must stay where the first head hit left it.
    lane[2]->OnHeadHit();
    lane[0]->OnHeadHit();
    EXPECT_EQ(level::LevelController::Instance()->Headshots(), headshots + 1);
    lane[3]->OnBodyHitHigh();
    // Sets the last two hits 0.3 seconds apart, so the checks below can tell from which one the
    // pause is counted. At the first check 0.7 seconds have passed since the fourth target's hit
    // but 0.4 since the fifth's, and no wave may stand yet.
    Game().Seconds(0.3);
    lane[4]->OnBodyHitHigh();

    // The last target's hit shows for half a second before the next wave stands.
    Game().Seconds(0.4);
    // The target is disabled but its object is still active, so the player gets to see the hit. At
    // 0.6 seconds after it the full wave of five is back.
    EXPECT_TRUE(lane[4]->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(StandingNear(200, 1).empty());
    Game().Seconds(0.2);
    EXPECT_EQ(StandingNear(200, 1).size(), 5u);
}

}  // namespace
}  // namespace karvex::shootingrange

namespace karvex::shootingrange {
namespace {

// Works on three pins made from the prefab and a getter of the test's own, with no page of the map
// involved. The getter names the current pin; the notifier passes on that pin's presses, and the
// header shower writes to its record. Calls made while there is no current pin have to be kept and
// applied to the next one.
TEST_F(ShootingRange, OnlyTheCurrentPinsPressesCountAndWhatWasAskedBeforeAnyPinReachesTheFirstWithItsLastValue) {
    Boot(Unlocked);
    const auto pin = [] {
        return Instantiate(Resources::Load<SceneObject>("shootingrange/ShootingRangeChallengePin"))
            ->GetComponent<ShootingRangeChallengePin>();
    };
    ShootingRangeChallengePin& first = *pin();
    ShootingRangeChallengePin& second = *pin();
    ShootingRangeChallengePin& copy = *pin();

    // The three objects after this one are built on the same getter, so a single SetCurrentPin
    // reaches all of them. The getter is declared first and thus destroyed last.
    CurrentPinGetter getter;
    PinSetter setter(getter);
    PinPressNotifier notifier(getter);
    PinHeaderWithDarkPanelShower header(getter);
    int presses = 0;
    int changes = 0;
    notifier.PinPressed.Subscribe([&] { ++presses; });
    setter.PinChanged.Subscribe([&] { ++changes; });

    // Asked for while no page is shown: they wait, in order, for the first pin.
    header.Show();
    header.Hide();
    header.Show();
    first.NotifyPinPressed();
    EXPECT_EQ(presses, 0) << "no pin is current yet";
    // Making the pin current replays the waiting Show, Hide and Show in that order. The dark panel
    // ends up shown, and a single change of pin is reported.
    getter.SetCurrentPin(&first);
    EXPECT_TRUE(getter.CurrentPin() == &first);
    EXPECT_TRUE(first.PinData().ShowDarkPanel) << "the last of the waiting calls wins";
    EXPECT_EQ(changes, 1);
    first.NotifyPinPressed();
    EXPECT_EQ(presses, 1);

    // The onboarding's copy, given the pin's record, presses the pin it copies.
    copy.SetInfo(first.PinData());
    EXPECT_TRUE(copy.PinData().ShowDarkPanel);
    copy.NotifyPinPressed();
    // The copy never became the current pin. Its press counts because it was given the first pin's
    // record, and the record carries the listeners with it.
    EXPECT_EQ(presses, 2);

    // Another city's page: its pin is current, and the old one's presses no longer count.
    getter.SetCurrentPin(&second);
    EXPECT_EQ(changes, 2);
    first.NotifyPinPressed();
    // Unchanged from before: the old pin's press came after the second pin had taken over. The
    // next press, on the second pin, makes it three, and the notifier's own call makes it four.
    EXPECT_EQ(presses, 2);
    second.NotifyPinPressed();
    EXPECT_EQ(presses, 3);
    notifier.InvokePinPress();
    EXPECT_EQ(presses, 4);

    // Without a pin the header's hiding waits for the next one.
    getter.SetCurrentPin({});
    header.Hide();
    // With no current pin the Hide has nothing to act on, and the pin that was current earlier
    // must not be touched. It takes effect when a pin becomes current again, here the same one.
    EXPECT_TRUE(first.PinData().ShowDarkPanel);
    getter.SetCurrentPin(&first);
    EXPECT_FALSE(first.PinData().ShowDarkPanel);
}

}  // namespace
}  // namespace karvex::shootingrange
