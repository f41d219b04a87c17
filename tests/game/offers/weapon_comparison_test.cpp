/*
 * Shows the one-time offer popup for one weapon to a veteran player and checks what appears on it
 * against values worked out from the weapon models. Each test boots the game, hands the weapon to
 * the popup before showing it, and lets two seconds of game time pass before looking at the scene.
 * The first two tests use the model's parameter order and signed differences to predict which rows
 * are active and what their labels say. The last one follows the glow components from the parts of
 * the model until the popup is dismissed.
 */
#include "game/store/popups/weapon_comparison.h"
#include "engine/content/resources.h"
#include "engine/render/camera.h"
#include "engine/widgets/label.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/graphics/effects/glow.h"
#include "game/profile/profile.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/weapons/model/param_describers.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_store.h"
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
    // Rows are matched to this order by index, so row 0 must belong to order[0]. The difference
    // runs from the current weapon to the offered one, and a positive value is a gain for the
    // player.
    const std::vector<Param> order = weapons::WeaponData::MostDifferentParams(current, offered);
    const weapons::Params difference = current.BaseParams().DifferenceTo(offered.BaseParams());

    const Ref<OneTimeOfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<OneTimeOfferPopup>();
    popup->SetInfo(offered);
    popup->Show();
    Game().Seconds(2);
    Game().Screenshot(testing::TempDir() + "one_time_offer_comparison.png");
    // The argument true asks for inactive rows as well. Without it the hidden rows would be
    // missing, the count of four would fail and the indexes would no longer line up with the
    // order.
    const std::vector<Ref<AttributeImprovement>> rows = popup->GetComponentsInChildren<AttributeImprovement>(true);
    ASSERT_EQ(rows.size(), 4U);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // A parameter that the difference does not hold counts as 0 and so as no gain: its row
        // must be hidden, just like one for a loss or a tie.
        EXPECT_EQ(rows[row]->GetSceneObject().ActiveSelf(), difference.GetParamValue(order[row]).value_or(0) > 0)
            << EnumName(order[row]);
    }
    // The loop above would also accept an offer that improves nothing, with its four rows hidden.
    // The label check below needs a first row that is really shown.
    EXPECT_TRUE(rows.front()->GetSceneObject().ActiveSelf());
    // The describer is built over the difference, not over either weapon, so its formatted value
    // is the gain itself.
    const std::unique_ptr<weapons::IParamDescriber> largest =
        App::ParamDescriberFactory().CreateParamDescriber(order.front(), difference);
    ASSERT_TRUE(largest);
    const Ref<Label> value = rows.front()->GetTransform().Find("Value")->GetSceneObject().GetComponent<Label>();
    EXPECT_EQ(value->Text(), "+" + largest->FormattedValue()) << "the gain with a plus sign, in every language";
}

/// The player's own weapon beside the offer: its picture, and its own values in the parameters that the offer improves.
TEST_F(WeaponComparison, TheCurrentWeaponShowsItsOwnValuesWhereTheOfferIsBetter) {
    Boot(Veteran);
    weapons::WeaponData& offered = *Resources::Load<weapons::WeaponData>("weapons/Goshawk");
    const Ref<weapons::WeaponData> current = App::User().SelectedWeapon();
    // The picture checked further down belongs to this weapon, so a selected weapon without a
    // thumbnail stops the test here and not at the picture.
    ASSERT_TRUE(current && current->HasThumbnail());
    const std::vector<Param> order = weapons::WeaponData::MostDifferentParams(*current, offered);
    const weapons::Params difference = current->BaseParams().DifferenceTo(offered.BaseParams());

    const Ref<OneTimeOfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<OneTimeOfferPopup>();
    popup->SetInfo(offered);
    popup->Show();
    Game().Seconds(2);
    const Ref<OneTimeCurrentWeaponDescription> description =
        popup->GetComponentInChildren<OneTimeCurrentWeaponDescription>(true);
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->GetSceneObject().ActiveSelf());
    const Ref<bundles::BundleTextureSetter> picture =
        description->GetComponentInChildren<bundles::BundleTextureSetter>(true);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->GetSceneObject().ActiveSelf()) << "the weapon's picture comes from its bundle";
    const char* rows[] = {"Values/First", "Values/Second", "Values/Third", "Values/Fourth"};
    // The position in the order picks the path, so the order may hold at most the four parameters
    // that have a label.
    for (std::size_t row = 0; row < order.size(); ++row) {
        SCOPED_TRACE(EnumName(order[row]));
        const Ref<Label> label = description->GetTransform().Find(rows[row])->GetSceneObject().GetComponent<Label>();
        const bool better = difference.GetParamValue(order[row]).value_or(0) > 0;
        EXPECT_EQ(label->GetSceneObject().ActiveSelf(), better);
        const std::unique_ptr<weapons::IParamDescriber> own =
            App::ParamDescriberFactory().CreateParamDescriber(order[row], current->BaseParams());
        // This describer reads the current weapon's own parameters, so the text is a plain value
        // and a name, with no plus sign. The text of a hidden label is not checked.
        if (better) EXPECT_EQ(label->Text(), "[b]" + own->FormattedValue() + "[/b] " + own->Name());
    }
}

// The offer's template asks for the glowing border: every part of the model glows, and the borrowed camera of the
// picture gives the halo back with the world when the offer goes.
TEST_F(WeaponComparison, TheGlowingBorderLightsEveryPartAndLeavesNothingBehind) {
    Boot(Veteran);
    weapons::WeaponData& offered = *Resources::Load<weapons::WeaponData>("weapons/Goshawk");
    const Ref<OneTimeOfferPopup> popup = FindObjectOfType<ui::PopupFactory>()->Get<OneTimeOfferPopup>();
    popup->SetInfo(offered);
    popup->Show();
    Game().Seconds(2);

    const Ref<weapons::WeaponStore> model = FindObjectOfType<weapons::WeaponStore>();
    ASSERT_TRUE(model);
    // The walk includes parts that are not shown: they too must carry a glow component, though its
    // fade is not checked for them.
    for (const Ref<SceneObject>& part : model->AllObjects()) {
        const Ref<graphics::GlowObject> glow = part->GetComponent<graphics::GlowObject>();
        ASSERT_TRUE(glow) << part->Name();
        // A spare clip that is not shown never fades.
        if (part->ActiveInHierarchy()) EXPECT_FALSE(glow->Enabled()) << part->Name() << " has not finished fading in";
    }
    ASSERT_EQ(FindObjectsOfType<graphics::GlowComposite>().size(), 1U);
    const Ref<graphics::GlowPrePass> prePass = FindObjectOfType<graphics::GlowPrePass>();
    ASSERT_TRUE(prePass);
    // Of the picture's size, not the screen's, so that the halo lies where the model is.
    const Ref<Camera> prePassCamera = prePass->GetComponent<Camera>();
    // A square target stands for the picture's size here, which tells it from a screen that is
    // wider than high or higher than wide.
    EXPECT_EQ(prePassCamera->targetTexture->Width(), prePassCamera->targetTexture->Height());

    // The glow objects may outlive the call itself, so two frames pass before the search. That
    // search includes inactive objects, and a pass that was merely switched off would still fail
    // it.
    popup->Dismiss(true);
    Game().Frames(2);
    EXPECT_TRUE(FindObjectsOfType<graphics::GlowComposite>(true).empty());
    EXPECT_TRUE(FindObjectsOfType<graphics::GlowPrePass>(true).empty());
}

}  // namespace
}  // namespace karvex::store
