#include "game/store/popups/weapon_comparison.h"
#include "engine/content/resources.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::store {
namespace {

using weapons::Param;

/// The one-time offer's comparison of the offered weapon with the player's own.
class WeaponComparison : public GameTest {};

TEST_F(WeaponComparison, TheOfferListsOnlyWhatItImprovesLargestGainFirst) {
    Boot(Veteran);
    weapons::WeaponData& offered = *Resources::Load<weapons::WeaponData>("weapons/Goshawk");
    const weapons::WeaponData& current = *App::User().SelectedWeapon();
    const std::vector<Param> order = weapons::WeaponData::MostDifferentParams(current, offered);
    const weapons::Params difference = current.BaseParams().DifferenceTo(offered.BaseParams());

    const Ref<OneTimeOfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<OneTimeOfferPopup>();
    popup->SetInfo(offered);
    popup->Show();
    Game().Seconds(2);
    Game().Screenshot(testing::TempDir() + "one_time_offer_comparison.png");
    const std::vector<Ref<AttributeImprovement>> rows = popup->GetComponentsInChildren<AttributeImprovement>(true);
    ASSERT_EQ(rows.size(), 4U);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(rows[row]->GetSceneObject().ActiveSelf(), difference.GetParamValue(order[row]).value_or(0) > 0)
            << EnumName(order[row]);
    }
    EXPECT_TRUE(rows.front()->GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace karvex::store
