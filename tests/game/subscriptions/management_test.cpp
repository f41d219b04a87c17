/*
 * Buys a subscription through the real menus and checks what the options then offer for managing
 * it, and separately checks how a product id is read as a billing period. The menu test is one
 * continuous path: the entry is looked for before the purchase, the monthly pack is bought, and
 * the popup is then opened, closed and reopened. A handler attached on the way records the
 * addresses it is asked to open, so that closing and following the store link can be told apart.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/device/device.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/menus/options/menu_options.h"
#include "game/store/store.h"
#include "game/subscriptions/purchase/management_popup.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/game/menus_test.h"

namespace karvex::subscriptions {
namespace {

using menus::MenusScreen;

class Management : public menus::MenusTest {
protected:
    // Does nothing unless KARVEX_SHOTS is set; its value is the folder that receives the picture.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }
};

TEST_F(Management, ASubscribersOptionsTellThePeriodPriceAndRenewalAndOpenTheStorePage) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    GotoMenus(MenusScreen::Home);
    Game().Seconds(2);
    const Ref<menus::MenuOptions> options = Popup<menus::MenuOptions>();
    options->Show();
    Settle();
    // Before the purchase the entry may be missing or merely inactive. Both count as hidden, so
    // the reference is tested before it is followed.
    const Ref<SceneObject> hidden = Game().Find("ManageSubscription");
    EXPECT_FALSE(hidden && hidden->ActiveInHierarchy());
    options->Dismiss();
    Settle();

    bool bought = false;
    App::Store().Buy(
        Resources::Load<SubscriptionStoreItemPackData>("packs/subscriptions/PremiumMonthly").Get(),
        [&bought](store::BuyResult result) { bought = store::IsSuccess(result); }, store::Currency::Iap);
    Game().RunUntil([&] { return bought; });
    Game().Seconds(1);
    Game().PressKey(Key::Escape);  // the thanks
    Settle();

    options->Show();
    Settle();
    Tap("ManageSubscription");
    ASSERT_TRUE(Popup<SubscriptionManagementPopup>()->IsShowing());
    Game().ExpectText("Monthly subscription, $12.99 per month");
    Game().ExpectText("Google Play");
    Shot("subscription_management.png");
    std::vector<std::string> opened;
    // The comma expression records the address and then answers true. It is attached before the
    // first close, so a page opened by closing would be caught.
    Desktop::Attach({.openUrl = [&](const std::string& url) { return opened.emplace_back(url), true; }});
    Tap("SubscriptionManagementPopup/Close");
    EXPECT_FALSE(Popup<SubscriptionManagementPopup>()->IsShowing());
    EXPECT_TRUE(opened.empty()) << "closing opens no page";

    // Each showing attaches the store link for itself alone: after three, one press opens the page once.
    for (int showing = 0; showing < 2; ++showing) {
        Tap("ManageSubscription");
        Tap("SubscriptionManagementPopup/Close");
    }
    Tap("ManageSubscription");
    Tap("SubscriptionManagementPopup/StoreLink");
    EXPECT_EQ(opened, std::vector<std::string>{"https://play.google.com/store/account/subscriptions"});
    // The handler refers to the local list, so it is replaced before that list goes out of scope.
    Desktop::Attach({});
}

TEST(SubscriptionPeriods, ComeFromTheProductIdAndAnIdWithoutOneIsRefused) {
    using enum SubscriptionIapPeriod::IapPeriod;
    EXPECT_EQ(SubscriptionIapPeriod::GetIapPeriod("com.brisvale.karvex.monthlypremium.bundle.high"), Monthly);
    // An id that names two periods is not refused: weekly wins over yearly here.
    EXPECT_EQ(SubscriptionIapPeriod::GetIapPeriod("weekly.and.yearly"), Weekly);
    EXPECT_EQ(SubscriptionIapPeriod::GetIapPeriod("x.yearlypremium"), Annually);
    EXPECT_THROW(SubscriptionIapPeriod::GetIapPeriod("com.brisvale.karvex.softcurrencypack1"), OutOfRangeError);
}

}  // namespace
}  // namespace karvex::subscriptions
