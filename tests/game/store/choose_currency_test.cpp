#include <cstdlib>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/store/chooser/choose_currency.h"
#include "game/store/packstore/pack_store_types.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// The currency chooser, which the older store's top bar opens before the pack store.
class ChooseCurrency : public menus::MenusTest {
protected:
    void BootToChooser() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
        Shell().ViewPresenter().PresentScreenViewController(MenusScreen::ChooseCurrency);
        Settle();
        Game().Seconds(1);
    }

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
    EXPECT_TRUE(Shows("ChooseCurrencyView/Body/Cards/Content/Packages"));
    EXPECT_TRUE(Shows("ChooseCurrencyView/Body/Cards/Content/Coins"));
    EXPECT_TRUE(Shows("ChooseCurrencyView/Body/Cards/Content/Diamonds"));
    EXPECT_EQ(Shows("ChooseCurrencyView/Body/Cards/Content/Tokens"), App::BattleTokensInteractor().ShouldShow());

    Tap("ChooseCurrencyView/Body/Cards/Content/Diamonds");
    Game().Seconds(1.5);
    EXPECT_EQ(Current(), MenusScreen::PacksStore);
    Back();
    EXPECT_EQ(Current(), MenusScreen::ChooseCurrency);
}

}  // namespace
}  // namespace karvex::store
