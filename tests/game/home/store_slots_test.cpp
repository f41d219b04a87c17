/*
 * Boots the game to the home screen and walks between it and the store by tapping, to check the
 * store's two cards there: the tab that each opens, the badge with the number of free deals, and
 * the picture chosen by remote config. The helpers look up screens, controllers and widgets afresh
 * at each call, so nothing is held across a visit to the store. A visit follows a fixed order:
 * BootToHome once, ShowStoreCards before a card is tapped, then Settle and some seconds for the
 * screen to fill.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/home/home_screen.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "game/home/slots/store_slots.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/pack_store_views.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/game/menus_test.h"

namespace karvex::home {
namespace {

using menus::MenusScreen;
using store::Category;

/// A connected veteran on the home screen, whose row holds the store's two cards.
class StoreSlots : public menus::MenusTest {
protected:
    // The tutorials are skipped before the home screen is opened, so that none of them takes the
    // taps meant for the cards.
    void BootToHome(drive::DriverOptions options = {}) {
        Boot(Veteran, std::move(options));
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
    }

    /// Scrolls the row until the store's cards are on the screen.
    void ShowStoreCards() {
        // The row is longer than a screen, and keeps where it was left: bring the packs' card to its middle.
        const Ref<SceneObject> packs = Game().Find("PacksSlot");
        const Ref<SceneObject> row = Game().Find("Cards/Scroll");
        // A failed assertion in a helper leaves the helper alone: the test is marked as failed but
        // goes on in the caller.
        ASSERT_TRUE(packs && row);
        row->GetComponent<ScrollView>()->CenterOn(*packs->GetComponent<RectTransform>(), true);
        Game().Seconds(1.5);
    }

    // Takes a picture when KARVEX_SHOTS names a folder and does nothing otherwise. The pictures
    // are for looking at; no check depends on them.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    static std::shared_ptr<NewHomeScreenViewController> Home() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            if (auto home = std::dynamic_pointer_cast<NewHomeScreenViewController>(screen)) return home;
        }
        return nullptr;
    }

    // Finds a card by the type of its controller, or gives null when the home screen is not open
    // or its row has no such card. The pointer is borrowed from the slot container, so use it at
    // once and ask again after leaving the screen.
    template <class Controller>
    static Controller* Card() {
        if (const auto home = Home()) {
            for (const auto& slot : home->SlotContainer().SlotControllers()) {
                if (auto* card = dynamic_cast<Controller*>(slot.get())) return card;
            }
        }
        return nullptr;
    }

    static std::shared_ptr<store::PackStoreWithTabsViewController> Store() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            if (auto store = std::dynamic_pointer_cast<store::PackStoreWithTabsViewController>(screen)) return store;
        }
        return nullptr;
    }

    // Views that are not active are passed over, so this is the tab of the store on the screen, or
    // nothing when no store is showing.
    static std::optional<Category> StoreTab() {
        for (const Ref<store::PackStoreWithTabsView>& view : FindObjectsOfType<store::PackStoreWithTabsView>()) {
            if (view->GetSceneObject().ActiveInHierarchy()) return view->CurrentCategory();
        }
        return std::nullopt;
    }

    /// The badge's number, or nothing while it is hidden.
    std::optional<std::string> Badge() {
        const Ref<SceneObject> icon = Game().Find("DailyDealSlot/Pip/Icon");
        // Hidden and empty are kept apart: a hidden icon gives nothing, while a visible one
        // without its count gives an empty string, which matches no number.
        if (!icon || !icon->ActiveInHierarchy()) return std::nullopt;
        const Ref<SceneObject> count = Game().Find("DailyDealSlot/Pip/Icon/Count");
        return count ? count->GetComponent<Label>()->Text() : std::string();
    }

    /// The daily deals the store shows, free and not taken yet.
    static int FreeDealsInTheStore() {
        int free = 0;
        for (const Ref<store::CardView>& card : FindObjectsOfType<store::CardView>()) {
            // Cards that are inactive or belong to another category are left out before the type
            // is looked at, so a free reward elsewhere in the store does not raise the count.
            if (!card->GetSceneObject().ActiveInHierarchy() || card->Info().Category != Category::DailyDeals) continue;
            if (card->Info().Type == store::CardType::FreeReward && card->Info().Item &&
                !card->Info().Item->AlreadyPurchased)
                ++free;
        }
        return free;
    }
};

TEST_F(StoreSlots, TheStandInsRowShowsBothCardsAndEachOpensItsTab) {
    BootToHome();
    ASSERT_TRUE(Card<PacksSlotController>());
    ASSERT_TRUE(Card<DailyDealSlotController>());
    ShowStoreCards();
    Shot("home_store_slots.png");
    Game().ExpectText("Packs");
    Game().ExpectText("Daily deals");

    // Both cards open the same screen, so the tab is what tells a right tap from a wrong one.
    const struct {
        const char* card;
        Category tab;
    } cases[] = {{"PacksSlot", Category::Packages}, {"DailyDealSlot", Category::DailyDeals}};
    for (const auto& entry : cases) {
        ShowStoreCards();
        Tap(entry.card);
        Settle();
        Game().Seconds(1.5);
        EXPECT_TRUE(Stack().ends_with("PacksStore")) << entry.card << ": " << Stack();
        ASSERT_TRUE(Store()) << entry.card;
        EXPECT_EQ(StoreTab(), entry.tab) << entry.card;
        Back();
        Settle();
        EXPECT_EQ(Stack(), "Home") << entry.card;
    }
}

TEST_F(StoreSlots, TheBadgeCountsTodaysFreeDealsUntilTheyAreTaken) {
    BootToHome();
    Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
    // A player who may still subscribe sees a subscription's card in place of the last deal.
    const DateTime inAWeek = core::TrustedClock::UtcNow() + TimeSpan::FromDays(7);
    App::SinglePlayerSubscriptionInteractor().Item()->SetExpiresAt(inAWeek);
    App::MultiplayerSubscriptionInteractor().Item()->SetExpiresAt(inAWeek);
    // Waits for the view as well as the controller, since the tap and the badge need the card's
    // objects in the scene.
    Game().RunUntil([] { return Card<DailyDealSlotController>() && Card<DailyDealSlotController>()->HasView(); });
    Game().Seconds(2);
    ShowStoreCards();
    Tap("DailyDealSlot");
    Settle();
    Game().Seconds(1.5);
    // The expected number is read from the store and not written down here, so the test holds for
    // whatever deals the day brings. It needs at least one: with none the badge would be hidden
    // and there would be nothing to take.
    const int free = FreeDealsInTheStore();
    ASSERT_GT(free, 0) << "the stand-in's day has a free deal";
    Back();
    Settle();
    Game().Seconds(2);
    // Two checks on one number: the text drawn on the card, and the count its controller reports.
    EXPECT_EQ(Badge(), std::to_string(free));
    EXPECT_EQ(Card<DailyDealSlotController>()->PipNotificationCount(), free);

    // Taking one lowers the count at the next visit.
    ShowStoreCards();
    Tap("DailyDealSlot");
    Settle();
    Game().Seconds(1.5);
    // Nothing has been taken yet, so the first active free card will do. The loop stops after one
    // tap, because the checks below expect the count to fall by exactly one.
    for (const Ref<store::CardView>& card : FindObjectsOfType<store::CardView>()) {
        if (card->GetSceneObject().ActiveInHierarchy() && card->Info().Type == store::CardType::FreeReward) {
            Tap(card->GetSceneObject().Name());
            break;
        }
    }
    // Clicks through the reward popup, whose buttons appear in their own time. Each of the six
    // rounds waits 1.5 seconds, 9 in all, and presses Continue if it is active, or else GetIt; a
    // round that finds neither does nothing.
    for (int i = 0; i < 6; ++i) {
        Game().Seconds(1.5);
        if (Game().Find("CollectRewardsPopup/Continue") &&
            Game().Find("CollectRewardsPopup/Continue")->ActiveInHierarchy()) {
            Tap("CollectRewardsPopup/Continue");
        } else if (Game().Find("CollectRewardsPopup/GetIt") &&
                   Game().Find("CollectRewardsPopup/GetIt")->ActiveInHierarchy()) {
            Tap("CollectRewardsPopup/GetIt");
        }
    }
    Game().Seconds(1);
    // A taken deal may still have its card in the store; it drops out of the count because its
    // item is then marked as purchased.
    EXPECT_EQ(FreeDealsInTheStore(), free - 1);
    Back();
    Settle();
    Game().Seconds(2);
    EXPECT_EQ(Card<DailyDealSlotController>()->PipNotificationCount(), free - 1);
    // With one deal to begin with, the count is now 0 and the badge has to be hidden, not show a
    // "0".
    if (free - 1 > 0) {
        EXPECT_EQ(Badge(), std::to_string(free - 1));
    } else {
        EXPECT_EQ(Badge(), std::nullopt);
    }
}

/// Each card shows the picture that its visual data selects from its bundle, and none when the bundle holds no picture
/// of that name.
TEST_F(StoreSlots, EachCardShowsThePictureItsVisualDataSelectsOrNone) {
    BootToHome();
    // The packs' card selects "nowhere", a name its bundle does not have. The daily deal's card
    // selects index 1 of two, "coin-deal", so a card that ignored the index and took the first
    // name would be caught.
    const JsonValue parsed = JsonValue::Parse(R"({"homeScreenRemoteConfig": {
        "slotContainersData": [{"slotContainer": "big-container", "slotIDs": ["campaign-slot"]},
                               {"slotContainer": "small-med-container", "slotIDs": ["packs-slot", "daily-deal-slot"]}],
        "slotVisualData": [{"slotID": "packs-slot", "cardMainImages": ["nowhere"], "selectedMainImageIndex": 0},
                           {"slotID": "daily-deal-slot", "cardMainImages": ["token-deal", "coin-deal"],
                            "selectedMainImageIndex": 1}],
        "slotAssetData": [{"slotID": "campaign-slot", "viewAssets": ["CampaignSlot"], "selectedViewAssetIndex": 0},
                          {"slotID": "packs-slot", "viewAssets": ["PacksSlot"], "selectedViewAssetIndex": 0},
                          {"slotID": "daily-deal-slot", "viewAssets": ["DailyDealSlot"], "selectedViewAssetIndex": 0}],
        "backgroundData": {"backgrounds": [], "selectedBackgroundIndex": 0}}})");
    // The section goes into the server's world as well as to the app, so both hold the same
    // configuration.
    Game().Server().WithWorld([&](backend::World& world) {
        world.backendConfig.Set("homeScreenRemoteConfig", parsed["homeScreenRemoteConfig"]);
    });
    PublishBackendSections(parsed);
    // Leaves the home screen and comes back, so that it opens with the new configuration already
    // in place.
    Open(MenusScreen::Missions);
    Back();
    // A card without the picture object yields a sprite named "missing" in place of a null
    // dereference, and the check on the packs' card prints that name when it fails.
    const auto picture = [this](const std::string& card) {
        const Ref<SceneObject> image = Game().Find(card + "/Art/Picture");
        return image ? image->GetComponent<Image>()->GetSprite() : Sprite("missing");
    };
    // Loaded once the spinner is gone and the button answers.
    const auto loaded = [this](const std::string& card) {
        const Ref<SceneObject> button = Game().Find(card);
        return button && !Game().Find(card + "/Art/Loading") && button->GetComponent<Button>()->Interactable();
    };
    // This has to hold before the pictures are read: a card that is still loading has no picture
    // either, and the check for none would pass too early.
    ASSERT_TRUE(Game().RunUntil([&] { return loaded("PacksSlot") && loaded("DailyDealSlot"); }, 30));
    EXPECT_FALSE(picture("PacksSlot")) << picture("PacksSlot").Name();
    // The texture is loaded straight from the card's bundle by the selected name, which gives the
    // comparison a source other than the card itself.
    const Ref<Texture> coins = core::WeakReferenceController::LoadAssetSync<Texture>(
        "daily-deal-slot-images", core::ReferenceType::Bundle, "coin-deal");
    ASSERT_TRUE(coins);
    EXPECT_TRUE(picture("DailyDealSlot") == Sprite(coins));
}

}  // namespace
}  // namespace karvex::home
