/*
 * Drives the menus to the currency chooser and checks what its cards show and where tapping them
 * leads. Both tests start from BootToChooser, then look up scene objects by path through Shows and
 * ask for the current screen through Current. The first goes to the pack store and back; the
 * second moves the subscription's expiry while the chooser is open and watches the mark on its
 * card. Game time is run after each tap or expiry change, before the result is checked.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/windows/window_view.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/store/chooser/choose_currency.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// The currency chooser, which the older store's top bar opens before the pack store.
class ChooseCurrency : public menus::MenusTest {
protected:
    // Home is reached and settled first, so the chooser is presented over a finished screen. It is
    // presented straight through the view presenter, which keeps these tests independent of the
    // button that normally leads here.
    void BootToChooser() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
        Shell().ViewPresenter().PresentScreenViewController(MenusScreen::ChooseCurrency);
        Settle();
        Game().Seconds(1);
    }

    // False means either that no object has this path or that it, or a parent, is inactive. A
    // mistyped path therefore satisfies an EXPECT_FALSE, so prove that the object exists before
    // relying on one.
    bool Shows(const std::string& name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }

    MenusScreen Current() { return Shell().ViewPresenter().GetCurrentScreenViewController()->Type(); }
};

TEST_F(ChooseCurrency, ACategoryOpensThePackStoreAndOnlyCardsThatCanBeUsedAreShown) {
    BootToChooser();
    ASSERT_EQ(Current(), MenusScreen::ChooseCurrency);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/choose_currency.png");
    Game().ExpectText("Diamonds");
    // The chooser stands on the store's shared background window, which lies behind every other window.
    const std::vector<Ref<ui::WindowView>> windows = Shell().CurrentScreen()->Windows();
    // Fatal, because the lines below index windows[1].
    ASSERT_GE(windows.size(), 2u);
    // rfind with position 0 can match only at the start, so this is a prefix test and lets the
    // name carry a suffix.
    EXPECT_EQ(windows[1]->GetSceneObject().Name().rfind("ScreenBackgroundView", 0), 0u);
    EXPECT_TRUE(windows[1]->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(windows[1]->GetTransform().SiblingIndex(), 0);
    EXPECT_TRUE(Shows("ChooseCurrencyView/Body/Cards/Content/Packages"));
    EXPECT_TRUE(Shows("ChooseCurrencyView/Body/Cards/Content/Coins"));
    EXPECT_TRUE(Shows("ChooseCurrencyView/Body/Cards/Content/Diamonds"));
    // Compared with the interactor's own answer instead of a fixed value, so the check holds
    // whether or not tokens are offered.
    EXPECT_EQ(Shows("ChooseCurrencyView/Body/Cards/Content/Tokens"), App::BattleTokensInteractor().ShouldShow());

    Tap("ChooseCurrencyView/Body/Cards/Content/Diamonds");
    Game().Seconds(1.5);
    EXPECT_EQ(Current(), MenusScreen::PacksStore);
    Back();
    EXPECT_EQ(Current(), MenusScreen::ChooseCurrency);
}

TEST_F(ChooseCurrency, ThePremiumCardIsMarkedActiveOnlyWhileThePlayerHoldsPremium) {
    BootToChooser();
    const std::string mark = "ChooseCurrencyView/Body/Cards/Content/Subscription/Active";
    const Ref<SceneObject> card = Game().Find("ChooseCurrencyView/Body/Cards/Content/Subscription");
    ASSERT_TRUE(card);
    // Looked up from the card itself, because Shows gives false for a missing mark as well as for
    // a hidden one.
    ASSERT_TRUE(card->GetTransform().Find("Active")) << "the card carries its mark";
    EXPECT_FALSE(Shows(mark)) << "a player without Premium sees the card as it was";

    // The card follows the subscription while it is on screen.
    store::TemporaryItemData& premium = *App::SinglePlayerSubscriptionInteractor().Item();
    premium.SetExpiresAtHard(core::TrustedClock::UtcNow() + TimeSpan::FromDays(7));
    Game().Seconds(0.5);
    // Confirms that the new expiry made the player a subscriber, so a failure on the next line
    // points to the card and not to the subscription data.
    ASSERT_TRUE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    EXPECT_TRUE(Shows(mark));
    Game().ExpectText("Active");
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/choose_currency_premium_active.png");
    // The card still opens the store's Premium section.
    Tap("ChooseCurrencyView/Body/Cards/Content/Subscription");
    Game().Seconds(1.5);
    EXPECT_EQ(Current(), MenusScreen::PacksStore);
    Back();

    // Set only after Back, since the mark has to be looked for with the chooser on screen again.
    premium.SetExpiresAtHard(core::TrustedClock::UtcNow() - TimeSpan::FromMinutes(1));
    Game().Seconds(0.5);
    ASSERT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
    EXPECT_FALSE(Shows(mark)) << "an expired subscription takes the mark away";
}

}  // namespace
}  // namespace karvex::store
