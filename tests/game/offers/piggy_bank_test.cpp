/*
 * Plays the piggy bank from the won mission that hands it out to the purchase that breaks it, and
 * checks the bank's state, the screens, the logged events and the server's record against each
 * other. Win brings a bank into being through the real level flow, GotoMenus then gives the popup
 * a place to open, and PressOpen starts the purchase. The tests set fills, break counts and popup
 * flags directly on the one bank that the screens also read, so these must be set before the popup
 * is shown. Amounts in code are a tenth of what the screens print: 10 reads as 100, and 150 as
 * 1,500.
 */
#include <optional>

#include "backend/backend.h"
#include "backend/script.h"
#include "backend/world.h"
#include "engine/animation/animation_clip.h"
#include "framework/core/save/save_document.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/event_manager.h"
#include "game/menus/menus_screen.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_popup.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/piggybank/piggy_bank_syncer.h"
#include "game/offers/piggybank/piggy_skeleton_animation.h"
#include "game/profile/profile.h"
#include "game/store/popups/buy_thanks.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::offers {
namespace {

/// The piggy bank, filled by won missions and opened through the store's sandbox against the stand-in.
class PiggyBank : public GameTest {
protected:
    // This is the app's own bank and not a copy, so a value set through it is what the screens and
    // the purchase see next. The app must exist before the first call.
    static NewPiggyBankInteractor& Bank() { return App::NewPiggyBankInteractor(); }

    // Starts the level through its briefing, then throws the win event instead of playing the
    // mission out. It returns about two seconds into the won screen, which may still be opening
    // the new bank's popup; tests that need that popup gone wait for its Ok button and tap it.
    void Win(std::string_view uniqueId) {
        Play(*App::User().Regions().FindUniqueIdLevel(uniqueId));
        Game().Wait("Briefing/Start");
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
        level::EventManager::ThrowEvent(level::EventType::WinMission);
        Game().Wait("WinChooser", 10);
        Game().Seconds(2);
    }

    /// Opens the popup in the menus and presses its Open button.
    void PressOpen(const std::string& screenshot = {}) {
        // The popup comes from the factory in the menus, so the game must already be on a menus
        // screen when this runs.
        const auto popups = FindObjectOfType<ui::PopupFactory>();
        popups->Get<NewPiggyBankPopup>()->Show();
        // The wait ends as soon as the button can be found; the extra half second lets the popup
        // run on before the picture and the tap.
        Game().Wait("NewPiggyBankPopup/Frame/Buttons/Open");
        Game().Seconds(0.5);
        if (!screenshot.empty()) Game().Screenshot(testing::TempDir() + screenshot);
        Game().Tap("NewPiggyBankPopup/Frame/Buttons/Open");
    }

    // Reads the first player in the server's world, so a player must already be there. The number
    // is copied out inside the callback, and nothing of the world is kept after it returns.
    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }
};

TEST_F(PiggyBank, AWonMissionHandsOutABankAndTheWonScreenCountsItsGemsIn) {
    Boot({.primaryMissions = 9});
    // Checked before the win, so that the bank found afterwards can only have come from that win.
    EXPECT_FALSE(Bank().HasPiggyBank);
    Win("RushHour");
    EXPECT_TRUE(Bank().HasPiggyBank);
    EXPECT_EQ(Bank().CurrentAmount(), 10);
    EXPECT_EQ(Bank().MaxAmount(), 150);
    // The event's parameters are compared as text, hence "True" and "10" instead of a boolean and
    // a number.
    const std::vector<JsonValue> won = analytics::LoggedEvents("NewPiggyBankLevelWon");
    ASSERT_EQ(won.size(), 1U);
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{{"GotNewPiggyBank", "True"},
                                                                                     {"JustBecameFull", "False"},
                                                                                     {"CurrentFill", "10"},
                                                                                     {"MaxFill", "150"},
                                                                                     {"TimesBroken", "0"}}) {
        EXPECT_EQ(won[0]["parameters"][key].AsString(), value) << key;
    }
    Game().Wait("NewPiggyBankMiniCardWon");
    // Diamonds fly into the new piggy and its count goes up to 100, ten times as large; then, the bank being new, its
    // popup opens over the screen.
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Ok", 10);
    Game().ExpectText("A new piggy bank");
    EXPECT_FALSE(Game().Find("NewPiggyBankMiniCardWon/Card/Blocker"));
    Game().ExpectText("100");
    Game().Screenshot(testing::TempDir() + "piggy_won.png");

    // Once full, a win is turned away and the bank keeps what it had, with a day before its last chance.
    Bank().SetCurrentAmount(145);
    // The fill stands at 145 of 150 and a win is worth 10, so the sum of 155 is cut to 150. This
    // deposit only fills the bank; the next one is the first to find it full.
    Bank().DepositPiggyBank();
    EXPECT_TRUE(Bank().IsFull());
    int lost = 0;
    // Subscribed after the filling deposit, so only the refused one can set the count. The handler
    // writes to a local variable.
    Bank().DepositAlreadyFull.Subscribe(&Bank(), [&](int amount) { lost = amount; });
    Bank().DepositPiggyBank();
    EXPECT_EQ(lost, 10);
    EXPECT_EQ(Bank().CurrentAmount(), 150);
    EXPECT_FALSE(Bank().IsExpired());
    // The bank may outlive this test's local variable, so the handler that refers to it must be
    // removed before the function ends.
    Bank().DepositAlreadyFull.UnsubscribeAll(&Bank());
}

TEST_F(PiggyBank, AFullPiggyOnTheWonScreenThrowsTheWinsGemsBack) {
    Boot({.primaryMissions = 9});
    Win("RushHour");
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Ok", 10);
    Game().Tap("NewPiggyBankPopup/Frame/Buttons/Ok");
    // The first win's popup has been closed by now. A full bank with both later popups marked as
    // shown leaves the won screen to the small card, which is what this test looks at.
    Bank().SetCurrentAmount(Bank().MaxAmount());
    Bank().HasShownFullPopup = true;
    Bank().HasShownMiddlePopup = true;

    // These are the steps of Win without its closing waits. The label with the lost gems is on
    // screen only briefly, and two more seconds on the won screen could let it pass before the
    // test looks for it.
    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    Game().Wait("Briefing/Start");
    Game().Seconds(1);
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
    level::EventManager::ThrowEvent(level::EventType::WinMission);
    Game().Wait("NewPiggyBankMiniCardWon/Card/Lost", 10);
    // The win's 10 units in the tenfold display.
    Game().ExpectText("-100");
    EXPECT_EQ(Bank().CurrentAmount(), 150);
    EXPECT_TRUE(Game().Find("NewPiggyBankMiniCardWon/Card/Tints/Full"));
    Game().Screenshot(testing::TempDir() + "piggy_won_full.png");
    // The lost gems fade out with the full piggy's hop, then go.
    Game().Seconds(2);
    EXPECT_FALSE(Game().Find("NewPiggyBankMiniCardWon/Card/Lost"));
    Game().ExpectText("1,500");
}

TEST_F(PiggyBank, OpeningItInTheSandboxAddsItsGemsOnceAndTheNextBankIsLarger) {
    Boot({.primaryMissions = 9});
    Win("RushHour");
    GotoMenus(menus::MenusScreen::Hub);
    // 80 of 150 is below full: a bank can be opened before it has filled up.
    Bank().SetCurrentAmount(80);
    const int gems = App::User().HardCurrency();
    // Both sides must start from the same balance, or the comparisons after the purchase would not
    // show who granted what.
    ASSERT_EQ(ServerGems(), gems);

    PressOpen("piggy_popup.png");
    Game().ExpectText("Your piggy bank");
    Game().Wait("NewPiggyBankPopup/Opening");
    // The piggy bursts once the purchase's thanks are over, or after five seconds without them; then the prize.
    EXPECT_FALSE(Game().Find("NewPiggyBankPopup/Opening/Prize"));
    // The limit of eight seconds leaves room for the five-second fallback and the burst that comes
    // before the prize.
    Game().Wait("NewPiggyBankPopup/Opening/Prize", 8);
    Game().ExpectText("+800 DIAMONDS");
    Game().Screenshot(testing::TempDir() + "piggy_opened.png");
    // The balance grows by the bank's 80 units, while the prize above reads +800. The server's
    // balance must grow by the same 80, which rules out a grant made on one side only.
    EXPECT_EQ(App::User().HardCurrency(), gems + 80);
    EXPECT_EQ(ServerGems(), gems + 80);
    EXPECT_EQ(Bank().TimesBroken, 1);
    EXPECT_FALSE(Bank().HasPiggyBank);
    EXPECT_EQ(Bank().MaxAmount(), 300);
    const std::vector<JsonValue> opened = analytics::LoggedEvents("NewPiggyBankOpened");
    ASSERT_EQ(opened.size(), 1U);
    // The event mixes two moments: its maximum is the 150 of the bank just opened, not the 300 of
    // the next one, while its break count already includes this opening.
    EXPECT_EQ(opened[0]["parameters"]["RewardedAwarded"].AsString(), "80");
    EXPECT_EQ(opened[0]["parameters"]["MaxFill"].AsString(), "150");
    EXPECT_EQ(opened[0]["parameters"]["TimesBroken"].AsString(), "1");
    Game().Tap("NewPiggyBankPopup/Opening");
    Game().Seconds(2);
    EXPECT_FALSE(Game().Find("NewPiggyBankPopup/Opening"));

    // The server has the bank as emptied: another purchase of it grants nothing.
    Bank().HasPiggyBank = true;
    // The game now believes in a full bank of 150, while the server's record is set to a fill of
    // zero.
    Bank().SetCurrentAmount(150);
    Game().Server().WithWorld(
        [](backend::World& world) { world.players.begin()->second.features["piggyBank"].Set("fillAmount", 0.0); });
    // With the sync answered by an empty object, the game's claim of 150 goes through as told, yet
    // the record of zero stays for the purchase to be judged by.
    Game().Server().Script("metagame.piggyBankHandler.syncPiggyBank", backend::Reply::Answer(JsonValue::Object()));
    PressOpen();
    Game().Seconds(3);
    // The balance is still the one after the first opening, and the break count has not moved, so
    // a purchase that pays nothing does not break the bank either.
    EXPECT_EQ(App::User().HardCurrency(), gems + 80);
    EXPECT_EQ(Bank().TimesBroken, 1);
}

TEST_F(PiggyBank, TheOpeningBurstsOnlyOnceThePurchasesThanksHaveLeft) {
    Boot({.primaryMissions = 9});
    Win("RushHour");
    GotoMenus(menus::MenusScreen::Hub);
    const auto popups = FindObjectOfType<ui::PopupFactory>();
    const Ref<store::BuyThanks> thanks = popups->GetPreloaded<store::BuyThanks>();
    // Starts the opening directly, without a purchase, so that the test alone decides when the
    // thanks appear and leave.
    popups->Get<NewPiggyBankPopup>()->ShowPopupAndOpenAnimation(80);
    Game().Seconds(0.5);
    // Shown half a second into the opening, well within the five seconds after which the piggy
    // would burst without waiting.
    thanks->Show("Piggy bank", "");
    Game().Seconds(1);
    const Ref<SceneObject> stage = Game().Find("NewPiggyBankPopup/Opening/Stage/Pig");
    ASSERT_TRUE(stage);
    const Ref<PiggySkeletonAnimation> pig = stage->GetComponent<PiggySkeletonAnimation>();
    ASSERT_TRUE(pig);
    // There may be no current animation, so the pointer is tested before its name is read.
    const auto bursting = [&] { return pig->CurrentAnimation() && pig->CurrentAnimation()->Name() == "PiggyOpen"; };
    EXPECT_FALSE(bursting()) << "the thanks are up";

    thanks->Dismiss();
    Game().Frames(2);
    // Guards the check below it: if the thanks had already gone by this frame, a piggy that had
    // not burst would prove nothing about waiting.
    ASSERT_TRUE(thanks->GetSceneObject().ActiveInHierarchy()) << "the thanks are still leaving";
    EXPECT_FALSE(bursting()) << "the piggy waits for the thanks' whole dismissal";
    ASSERT_TRUE(Game().RunUntil([&] { return !thanks->GetSceneObject().ActiveInHierarchy(); }, 3));
    // The thanks going inactive and the piggy's reaction need not fall in the same frame, so two
    // frames pass before the check.
    Game().Frames(2);
    EXPECT_TRUE(bursting());
    Game().Wait("NewPiggyBankPopup/Opening/Prize", 3);
}

TEST_F(PiggyBank, AFullBankShowsItsAnimationOnceThenItsPopupWhoseSecondCloseDismissesIt) {
    Boot({.primaryMissions = 9});
    Win("RushHour");
    GotoMenus(menus::MenusScreen::Hub);
    // This flag makes the first close show the second page. Without it the first tap on Later
    // would not lead to the NoThanks body checked below.
    Bank().ShouldShowSecondPopup = true;
    Bank().SetCurrentAmount(150);
    ASSERT_TRUE(Bank().IsFull());
    // The won screen's popup made its own.
    const std::size_t impressionsBefore = analytics::LoggedEvents("OfferImpression").size();
    const Ref<NewPiggyBankPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<NewPiggyBankPopup>();
    popup->Show();
    Game().Wait("NewPiggyBankPopup/FullAnimation/PiggyBankFullAnimation");
    EXPECT_FALSE(Game().Find("NewPiggyBankPopup/Frame"));
    // Three seconds take in the jumps at 0.4, 1.6 and 2.8 seconds, and the next is due only at
    // 4.0, so a frame more or less does not change the count.
    Game().Seconds(3);
    const Ref<NewPiggyBankPopupAnimation> party = FindObjectOfType<NewPiggyBankPopupAnimation>();
    ASSERT_TRUE(party);
    // Jumps after 0.4 s and then every 1.2 s.
    EXPECT_EQ(party->PiggyJumpingCounter(), 3);
    Game().ExpectText("Your piggy bank is full");
    Game().Screenshot(testing::TempDir() + "piggy_full_animation.png");

    Game().Tap("NewPiggyBankPopup/FullAnimation");
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Open");
    Game().Seconds(0.5);
    EXPECT_FALSE(Game().Find("NewPiggyBankPopup/FullAnimation"));
    EXPECT_TRUE(Game().Find("NewPiggyBankPopup/Frame/Body/Regular/Info/OpenNow"));
    EXPECT_TRUE(Game().Find("NewPiggyBankPopup/Frame/Body/Regular/Piggy/Glow"));
    const Ref<PiggySkeletonAnimation> pig =
        Game().Find("NewPiggyBankPopup/Frame/Body/Regular/Piggy/Pig")->GetComponent<PiggySkeletonAnimation>();
    ASSERT_TRUE(pig && pig->CurrentAnimation());
    EXPECT_EQ(pig->CurrentAnimation()->Name(), "PiggyFull");
    const std::vector<JsonValue> impressions = analytics::LoggedEvents("OfferImpression");
    // Counted against the number from before the showing: the animation and the popup behind it
    // together make one impression, not two.
    ASSERT_EQ(impressions.size(), impressionsBefore + 1);
    EXPECT_EQ(impressions.back()["parameters"]["offer_name"].AsString(), "Piggy Bank");
    EXPECT_EQ(impressions.back()["parameters"]["trigger"].AsString(), "screenshow");
    Game().Screenshot(testing::TempDir() + "piggy_popup_full.png");

    // The first close of a full bank after a break shows what it costs to wait; the next one closes.
    Game().Tap("NewPiggyBankPopup/Frame/Buttons/Later");
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().Find("NewPiggyBankPopup/Frame/Body/NoThanks"));
    Game().ExpectText("1,500");
    Game().Screenshot(testing::TempDir() + "piggy_popup_no_thanks.png");
    Game().Tap("NewPiggyBankPopup/Frame/Buttons/Later");
    Game().Seconds(1);
    EXPECT_FALSE(popup->IsShowing());

    // The flag for the animation belongs to the bank, so a new showing of the same full bank goes
    // straight to the frame.
    popup->Show();
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Open");
    EXPECT_FALSE(Game().Find("NewPiggyBankPopup/FullAnimation")) << "once a bank";
}

TEST_F(PiggyBank, ThePopupShowsTheBanksStageWithItsProgressAndTooltip) {
    Boot({.primaryMissions = 9});
    Win("RushHour");
    GotoMenus(menus::MenusScreen::Hub);
    NewPiggyBankConfig config;
    config.ShouldShowProgressBar = true;
    // The override belongs to the factory, not to this test's popup, so it is reset at the end;
    // otherwise later tests would also get the progress bar.
    NewPiggyBankConfig::DefaultFactory().Override = config;
    const Ref<NewPiggyBankPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<NewPiggyBankPopup>();
    const auto shown = [&](const std::string& path) { return bool(Game().Find("NewPiggyBankPopup/Frame/" + path)); };
    const struct {
        int timesBroken;
        int amount;
        const char* percent;  // empty: no bar
        bool bigTooltip;
    } rows[] = {
        {0, 74, "", false},      // below half of 150: no bar even when configured
        {0, 75, "50%", false},   // half
        {3, 1125, "62%", true},  // 62.5 % of 1,800 rounds to even
        {3, 1000, "56%", true},  // four digits enlarge the tooltip
        {3, 999, "56%", false},
    };
    for (const auto& row : rows) {
        // The break count comes first because it picks the capacity: 0 gives 150 and 3 gives
        // 1,800. A fill of 1,125 fits only the larger bank.
        Bank().TimesBroken = row.timesBroken;
        Bank().SetCurrentAmount(row.amount);
        popup->Show();
        Game().Wait("NewPiggyBankPopup/Frame/Buttons");
        Game().Seconds(0.5);
        // Reads the first character of the text: an empty string starts with its terminating zero,
        // which stands for a row without a bar.
        const bool bar = *row.percent != 0;
        EXPECT_EQ(shown("Body/Regular/Progress"), bar) << row.amount;
        EXPECT_EQ(shown("Body/Regular/Divisor"), !bar) << row.amount;
        EXPECT_EQ(shown("Body/Regular/Info/OpenLater"), bar) << row.amount;
        // Doubling the fill avoids dividing the capacity: 75 doubled is 150 and counts as half,
        // while 74 doubled is 148 and does not.
        EXPECT_EQ(shown("Tints/Half"), row.amount * 2 >= Bank().MaxAmount()) << row.amount;
        EXPECT_EQ(shown("Tints/Empty"), row.amount * 2 < Bank().MaxAmount()) << row.amount;
        if (bar) Game().ExpectText(row.percent);
        const Ref<SceneObject> gems = Game().Find("NewPiggyBankPopup/Frame/Body/Regular/Piggy/Gems");
        ASSERT_TRUE(gems);
        EXPECT_EQ(gems->GetTransform().LocalScale().x > 1.1F, row.bigTooltip) << row.amount;
        if (row.amount == 1125) Game().Screenshot(testing::TempDir() + "piggy_popup_progress.png");
        // The same popup is shown again for the next row, so it has to be closed first and given
        // time to go.
        popup->Dismiss(true);
        Game().Seconds(0.5);
    }
    NewPiggyBankConfig::DefaultFactory().Override.reset();
}

TEST_F(PiggyBank, AnAnswerAfterTheWatchdogHasGivenUpBuysNothing) {
    Boot({.primaryMissions = 9});
    Win("RushHour");
    GotoMenus(menus::MenusScreen::Hub);
    Bank().SetCurrentAmount(80);
    const int gems = App::User().HardCurrency();
    // Only the first sync is held back, for eight seconds.
    Game().Server().Script("metagame.piggyBankHandler.syncPiggyBank", backend::Reply::Delay(8).Times(1));

    PressOpen();
    // At 6.5 seconds the answer is still on its way, so the message can only come from the game
    // giving up by itself.
    Game().Seconds(6.5);
    Game().ExpectText("We could not reach the server");
    // This brings the time since the tap to 10.5 seconds, past the eighth, so the late answer has
    // arrived before the balance and the bank are checked.
    Game().Seconds(4);
    EXPECT_EQ(App::User().HardCurrency(), gems);
    EXPECT_TRUE(Bank().HasPiggyBank);
    EXPECT_EQ(Bank().TimesBroken, 0);
}

TEST_F(PiggyBank, ItIsToldToTheServerAgainOnlyOnceItsFillHasChanged) {
    // The server pays out the fill it was last told, so a bank whose fill has moved on must be told again.
    Boot({.primaryMissions = 9});
    Win("RushHour");
    // Three states are needed: empty means that no answer has come yet, which is different from an
    // answer of failure.
    std::optional<bool> synced;
    const auto sync = [&] {
        // Without this the previous answer would end the wait at once. The result of the lambda
        // tells only that an answer came, and its value is in the optional.
        synced.reset();
        Bank().PiggyBankSyncer().Sync([&synced](bool success) { synced = success; });
        return Game().RunUntil([&synced] { return synced.has_value(); }, 5);
    };
    ASSERT_TRUE(sync());
    ASSERT_EQ(synced, true);

    // From here a sync that reaches the server is refused, so a success can only mean that nothing
    // was sent.
    Game().Server().Script("metagame.piggyBankHandler.syncPiggyBank", backend::Reply::Refuse("KVX-500").Times(2));
    ASSERT_TRUE(sync());
    EXPECT_EQ(synced, true) << "told already: nothing is sent";
    Bank().DepositPiggyBank();
    ASSERT_TRUE(sync());
    // An empty optional does not equal false, so this passes only if a failure was really
    // reported.
    EXPECT_EQ(synced, false) << "a deposit changes the fill, which is sent again and here refused";
}

TEST_F(PiggyBank, TheHomeCardShowsTheSavedDiamondsAndOpensThePopup) {
    Boot({.primaryMissions = 9});
    Win("RushHour");
    // The card first in the row, so that no scrolling is needed to reach it.
    const JsonValue layout = JsonValue::Parse(R"({"homeScreenRemoteConfig": {
        "slotContainersData": [{"slotContainer": "med-container", "slotIDs": ["piggybank-slot"]},
                               {"slotContainer": "big-container", "slotIDs": ["campaign-slot"]}],
        "slotVisualData": [{"slotID": "piggybank-slot", "cardMainImages": ["PorcoFinal"], "selectedMainImageIndex": 0}],
        "slotAssetData": [{"slotID": "piggybank-slot", "viewAssets": ["PiggyBankSlot"], "selectedViewAssetIndex": 0},
                          {"slotID": "campaign-slot", "viewAssets": ["CampaignSlot"], "selectedViewAssetIndex": 0}],
        "backgroundData": {"backgrounds": ["Home Background"], "selectedBackgroundIndex": 0}}})");
    // The layout goes into the server's world as well as being published, so that both hold the
    // same home screen.
    Game().Server().WithWorld([&](backend::World& world) {
        world.backendConfig.Set("homeScreenRemoteConfig", layout["homeScreenRemoteConfig"]);
    });
    PublishBackendSections(layout);
    // The won screen shows the new bank's popup; as if it had not.
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Ok", 10);
    Game().Tap("NewPiggyBankPopup/Frame/Buttons/Ok");
    Game().Seconds(1);
    // With this flag cleared, the card carries its "New" label again and the tap opens the popup
    // for a new bank, with Ok in place of Open.
    Bank().HasShownInitialPopup = false;
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("PiggyBankSlot", 30);
    Game().Seconds(2);
    Game().ExpectText("100");
    Game().ExpectText("New");
    Game().Screenshot(testing::TempDir() + "piggy_home.png");
    Game().Tap("PiggyBankSlot");
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Ok");
    Game().ExpectText("A new piggy bank");
    // The home card names itself as the impression's trigger; the popup's showing keeps the popup's own location.
    const std::vector<JsonValue> impressions = analytics::LoggedEvents("OfferImpression");
    ASSERT_FALSE(impressions.empty());
    EXPECT_EQ(impressions.back()["parameters"]["trigger"].AsString(), "HomeBanner");
    const std::vector<JsonValue> opened = analytics::LoggedEvents("NewPiggyBankPopupOpened");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back()["parameters"]["Location"].AsString(), "Menus");

    // Broken, the card goes.
    Game().Tap("NewPiggyBankPopup/Frame/Buttons/Ok");
    Game().Seconds(1);
    Bank().SetCurrentAmount(100);
    // Broken directly on the bank while the home screen stays open, so the card has to go by
    // itself, without the screen being entered again.
    Bank().BreakPiggyBank();
    Game().Seconds(1);
    Game().ExpectGone("PiggyBankSlot");
}

TEST_F(PiggyBank, TheSideCardOpensTheMenusOnePopup) {
    Boot({.primaryMissions = 9});
    Win("RushHour");
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Ok", 10);
    // The won screen's popup is closed first, so that the popup found later is the one opened by
    // the side card.
    Game().Tap("NewPiggyBankPopup/Frame/Buttons/Ok");
    GotoMenus(menus::MenusScreen::Hub);
    Game().Wait("NewPiggyBankMiniCard/Card", 10);
    Game().Seconds(1);
    Game().Tap("NewPiggyBankMiniCard/Card");
    Game().Wait("NewPiggyBankPopup/Frame/Buttons/Ok");
    // The one the home card and the store's purchase show, so that a second showing cannot stack another over it.
    EXPECT_TRUE(FindObjectOfType<ui::PopupFactory>()->GetPreloaded<NewPiggyBankPopup>()->IsShowing());
}

TEST_F(PiggyBank, AFullBankAnimationWithoutJumpSoundsStillJumps) {
    CreateApp({.offline = true});
    SceneObject& object = SceneObject::Create("Party");
    // The object is switched off before the component is added, and the jumps are then called by
    // hand, so the count of two comes from these calls alone.
    object.SetActive(false);
    NewPiggyBankPopupAnimation& party = object.AddComponent<NewPiggyBankPopupAnimation>();
    party.PlayPiggyJumping();
    party.PlayPiggyJumping();
    EXPECT_EQ(party.PiggyJumpingCounter(), 2);
    Destroy(Ref<Object>(&object));
}

TEST_F(PiggyBank, IsHandedThePlatformReviewsModeByApp) {
    Boot();
    // Compares addresses: the bank must point at the app's own object, and an equal copy would not
    // do.
    EXPECT_EQ(Bank().AppleTest, &App::AppleTest()) << "the reduced review card reads the mode through the bank";
}

TEST_F(PiggyBank, SavesItsBankAndLoadsAnEmptyOneWithoutAnExpiry) {
    CreateApp({.offline = true});
    SkipTo({.primaryMissions = 9});
    Bank().HasPiggyBank = true;
    Bank().TimesBroken = 1;
    Bank().SetCurrentAmount(300);
    // Read after the fill is set. One break gives a capacity of 300, so the bank saved here is a
    // full one.
    const DateTime expiry = Bank().AmountExpireDate();
    const core::SaveValue saved = Bank().Save(core::SaveDocument());
    EXPECT_EQ(saved.AsObject()["PiggyBank"].AsObject()["CurrentAmount"].AsInt(), 300);

    Bank().Load(saved, core::SaveDocument());
    EXPECT_EQ(Bank().CurrentAmount(), 300);
    // Compared in whole seconds, so a finer part of the time may differ after loading.
    EXPECT_EQ(Bank().AmountExpireDate().ToUnixSeconds(), expiry.ToUnixSeconds());

    core::SaveObject empty;
    for (const auto& [key, entry] : saved.AsObject()) {
        // Copies the save without this one key, which gives a section as it would look had the
        // flag not been written.
        if (key != "ShouldShowSecondPopup") empty.Set(key, entry);
    }
    // Replaces the copied bank by one with no gems and no expiry date, so the date from the
    // earlier load must give way to the minimum.
    empty.Set("PiggyBank", core::SaveObject().Set("CurrentAmount", 0));
    empty.Set("TimesBroken", 9);
    // Set to the opposite of the expected value, so that the true found after loading must come
    // from the load.
    Bank().ShouldShowSecondPopup = false;
    Bank().Load(empty, core::SaveDocument());
    EXPECT_EQ(Bank().AmountExpireDate(), DateTime::MinValue());
    EXPECT_TRUE(Bank().ShouldShowSecondPopup) << "a save without it loads it as set";
    EXPECT_EQ(Bank().MaxAmount(), 3000) << "a tier beyond the list takes its last entry";
    EXPECT_EQ(Bank().CostTier(), 50);
}

}  // namespace
}  // namespace karvex::offers
