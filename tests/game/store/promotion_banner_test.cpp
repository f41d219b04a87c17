/*
 * Drives the promotion banners on the arsenal's entrance screen through the menus. One test fills
 * the banners and expects a configuration change or a resume to empty and hide them again; the
 * other presses a banner's button and follows the click to its callback and to the logged
 * analytics event.
 */
#include <string>

#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/store/promotion/special_offer_home.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

class PromotionBanners : public menus::MenusTest {
protected:
    // Passing true includes inactive objects, without which hidden banners would not be found.
    static std::vector<Ref<SpecialOfferView>> Banners() { return FindObjectsOfType<SpecialOfferView>(true); }

    static void ExpectAllHiddenAndEmpty(const char* when) {
        // The count comes first because the loop below would pass on an empty list. A failed
        // assertion here leaves only this helper, and the calling test goes on.
        ASSERT_EQ(Banners().size(), 2U) << when;
        for (const Ref<SpecialOfferView>& banner : Banners()) {
            EXPECT_FALSE(banner->GetSceneObject().ActiveSelf()) << when;
            EXPECT_FALSE(banner->Promotion()) << when;
        }
    }

    static offers::WeaponSale::Promotion Sale() {
        offers::WeaponSale::Promotion promotion;
        promotion.PromotionId = "spring";
        promotion.PromotionTitle = "Spring sale";
        offers::WeaponSale::PromotionItem harrier;
        harrier.WeaponId = "Harrier";
        harrier.Discount = 40;
        promotion.Items.push_back(harrier);
        return promotion;
    }
};

TEST_F(PromotionBanners, TheArsenalsEntranceKeepsItsPromotionBannersHiddenAndEmpty) {
    Boot({.region = 2, .primaryMissions = 5});
    menus::SkipMenuTutorials();
    Open(MenusScreen::Hub);
    Open(MenusScreen::ArsenalCategories);
    ExpectAllHiddenAndEmpty("after the start");

    for (const Ref<SpecialOfferView>& banner : Banners()) {
        // Shown and filled by hand, so that the change has something to undo.
        banner->GetSceneObject().SetActive(true);
        banner->SetPromotion(Sale());
    }
    // The first call gets the event, the second raises it.
    remoteconfig::RemoteConfig::Changed()();
    ExpectAllHiddenAndEmpty("after a change of the configuration");

    for (const Ref<SpecialOfferView>& banner : Banners()) banner->SetPromotion(Sale());
    Game().Pause();
    Game().Resume();
    // Gives the resumed game time to run before the banners are checked.
    Game().Seconds(0.5);
    ExpectAllHiddenAndEmpty("after a resume");
}

TEST_F(PromotionBanners, ABannersGetItOpensTheArsenalOnItsPromotionAndReportsTheClick) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Open(MenusScreen::Hub);
    Open(MenusScreen::ArsenalCategories);
    const Ref<SpecialOfferView> banner = Banners().front();
    int pressed = 0;
    // The callback has to be set before the press, which is expected to call it exactly once.
    banner->Init([&pressed] { ++pressed; });
    banner->SetPromotion(Sale());
    banner->OnGetItPressed();
    EXPECT_EQ(pressed, 1);
    const std::vector<JsonValue> clicked = analytics::LoggedEvents("CustomPromo_Clicked");
    ASSERT_FALSE(clicked.empty());
    // The event carries the PromotionId given in Sale(), not its title; the latest event is read,
    // as earlier ones may have been logged.
    EXPECT_EQ(clicked.back()["parameters"]["promo"].AsString(), "spring");
}

}  // namespace
}  // namespace karvex::store
