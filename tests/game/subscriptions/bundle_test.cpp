#include <cstdlib>
#include <string>
#include <utility>

#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/offers/buyable_utils.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

class Bundle : public menus::MenusTest {
protected:
    void SetUp() override {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(1);
        SubscriptionBundleConfig on;
        on.IsEnabled = true;
        SubscriptionBundleConfig::DefaultFactory().Override = on;
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    static StoreItemPackData& Pack(const std::string& name) {
        return *Resources::Load<StoreItemPackData>("packs/" + name);
    }
};

TEST_F(Bundle, AGemPackIsOfferedWithPremiumOnceADayAndTheBundleMakesASubscriber) {
    EXPECT_TRUE(SubscriptionBundlePopup::CanShowOffer(&Pack("HardCurrencyPack2")));
    EXPECT_FALSE(SubscriptionBundlePopup::CanShowOffer(&Pack("HardCurrencyPack1")));  // no bundle stands for it
    int originalBought = 0;
    const Ref<SubscriptionBundlePopup> popup = Popup<SubscriptionBundlePopup>();
    popup->ShowPopup(
        PurchaseProcessor::Default, Pack("HardCurrencyPack2"), {},
        [&originalBought](std::function<void(BuyResult)> done) {
            ++originalBought;
            if (done) done(BuyResult::Succeeded);
        },
        -1, "");
    Settle();
    EXPECT_EQ(popup->CurrentPurchaseType(), SubscriptionBundlePopup::PurchaseType::Bundle);
    Game().ExpectText("Premium bundle");
    Shot("subscription_bundle.png");
    // Shown, it rests a day.
    EXPECT_FALSE(SubscriptionBundlePopup::CanShowOffer(&Pack("HardCurrencyPack2")));

    const int gems = App::User().HardCurrency();
    Tap("Continue");
    Game().RunUntil([] { return App::SinglePlayerSubscriptionInteractor().IsSubscriber(); });
    Game().Seconds(2);
    EXPECT_EQ(originalBought, 0);
    EXPECT_EQ(App::User().HardCurrency(), gems + 100);
    EXPECT_TRUE(App::SinglePlayerSubscriptionInteractor().GotSubscriptionBundle);
    EXPECT_FALSE(popup->IsShowing());
    // Never again for a subscriber, nor after a day.
    Game().Clock().Advance(2 * 86400);
    Game().Frames(2);
    EXPECT_FALSE(SubscriptionBundlePopup::CanShowOffer(&Pack("HardCurrencyPack2")));
}

TEST_F(Bundle, TheButtonsShowTheShopsPriceOrTheBuyTextWhileTheShopKnowsNone) {
    StoreItemPackData& bundle = Pack("subscriptions/PremiumBundleHard");
    const std::string price = PriceTextOf(bundle.IapId(), 1);
    ASSERT_FALSE(price.empty());
    EXPECT_EQ(offers::BuyableUtils::GetIapPriceString(bundle, 1), price);

    auto known = std::exchange(bundle.IapId()->ProductInfoProvider, {});
    EXPECT_EQ(offers::BuyableUtils::GetIapPriceString(bundle, 1), "BUY");
    const Ref<SubscriptionBundlePopup> popup = Popup<SubscriptionBundlePopup>();
    popup->ShowPopup(PurchaseProcessor::Default, Pack("HardCurrencyPack2"), {}, {}, -1, "");
    Settle();
    Game().ExpectText("BUY per week");
    bundle.IapId()->ProductInfoProvider = std::move(known);
}

TEST_F(Bundle, TheOriginalPackIsBoughtByTheCallerOnce) {
    int originalBought = 0;
    BuyResult reported = BuyResult::FailedIap;
    const Ref<SubscriptionBundlePopup> popup = Popup<SubscriptionBundlePopup>();
    popup->ShowPopup(
        PurchaseProcessor::Default, Pack("SoftCurrencyPack2"), [&reported](BuyResult result) { reported = result; },
        [&originalBought](std::function<void(BuyResult)> done) {
            ++originalBought;
            if (done) done(BuyResult::Succeeded);
        },
        -1, "");
    Settle();
    Tap("Packs/Original");
    EXPECT_EQ(popup->CurrentPurchaseType(), SubscriptionBundlePopup::PurchaseType::Original);
    Tap("Continue");
    Settle();
    EXPECT_EQ(originalBought, 1);
    EXPECT_EQ(reported, BuyResult::Succeeded);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(App::SinglePlayerSubscriptionInteractor().IsSubscriber());
}

}  // namespace
}  // namespace karvex::store
