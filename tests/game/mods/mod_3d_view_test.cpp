/*
 * Boots the game to its menus and drives the one 3D view that shows mods as models, either
 * standing in a row or carried out of an animated box. The fixture waits until the manager holds
 * the view, then gives the player three mods to display. Most tests call the view directly; the
 * last goes through the store's thanks popup and follows the box's events to the reveal. One view
 * serves every display, so the tests also check what a display leaves behind for the next.
 */
#include "game/mods/views/mod_3d_view.h"

#include "engine/animation/animator.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_box_opening.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "support/game/menus_test.h"

namespace karvex::mods {
namespace {

/// The shared view as the menus make it, once the mods bundle is on the device.
class Mod3DView : public menus::MenusTest {
protected:
    void SetUp() override {
        Boot({.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        Game().RunUntil([] { return static_cast<bool>(App::ModManager().Mod3DViewInstance()); }, 10);
        // The view starts hidden, so the search has to take in inactive objects. If the wait above
        // ran out, the assertion below stops the test.
        _view = FindObjectOfType<Mod3DModelView>(true);
        ASSERT_TRUE(_view);
        for (const char* id : {"mod_morebullets", "mod_increasezoom", "mod_rapidfire"}) {
            App::ModManager().AddOwnedMod(*App::ModManager().GetModFromId(id), 1, 0);
        }
        _mods = App::ModManager().OwnedMods();
        ASSERT_EQ(_mods.size(), 3U);
    }

    static bool Shown(const Component& component) { return component.GetSceneObject().ActiveInHierarchy(); }

    Ref<Mod3DModelView> _view;
    std::vector<ModItemPtr> _mods;
};

TEST_F(Mod3DView, IsMadeOnceOnItsLayerAndHandedToTheManager) {
    EXPECT_EQ(App::ModManager().Mod3DViewInstance(), Ref<SceneObject>(&_view->GetSceneObject()));
    EXPECT_FALSE(Shown(*_view));
    EXPECT_EQ(FindObjectsOfType<Mod3DModelView>(true).size(), 1U);
    _view->Show();
    const int layer = Layers::NameToLayer("UI3d");
    for (const Ref<Mod3DModel>& model : _view->MultipleModList()) {
        // A layer belongs to a single object, so the mesh inside the model is checked and not the
        // model's root.
        EXPECT_EQ(model->ModMeshGO()->Layer(), layer);
    }
    EXPECT_EQ(_view->GatchaBoxAnimator()->GetSceneObject().Layer(), layer);
}

TEST_F(Mod3DView, ARowShowsAsManyModelsAsModsAtTheirPlacesAndNeedsAPlaceForEach) {
    // Without a mod, nothing is shown.
    _view->SetUpSingleDisplay(nullptr, {});
    EXPECT_FALSE(Shown(*_view));

    const std::vector<Vector3> places = _view->PackStorePopupPos();
    ASSERT_EQ(_view->MultipleModList().size(), 3U);
    _view->SetUpMultipleDisplay({_mods[0], _mods[1]}, places);
    const auto& row = _view->MultipleModList();
    EXPECT_TRUE(Shown(*row[0]) && Shown(*row[1]));
    // Two mods fill models 0 and 1; the third has no mod and stays hidden.
    EXPECT_FALSE(Shown(*row[2]));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(row[i]->ModObj(), _mods[i]);
        EXPECT_EQ(row[i]->GetTransform().Position(), places[i]);
        EXPECT_TRUE(row[i]->MustRotate());
    }
    // Three mods with two places are refused with an error, so that no model is left without a
    // place.
    EXPECT_THROW(_view->SetUpMultipleDisplay(_mods, {places[0], places[1]}), ArgumentError);

    // The next display resets what the last one moved.
    _view->SetUpSingleDisplay(_mods[2], _view->ModStorePopupPos());
    EXPECT_FALSE(Shown(*row[0]));
    EXPECT_TRUE(Shown(*_view->SingleMod()));
    EXPECT_EQ(_view->SingleMod()->GetTransform().Position(), _view->ModStorePopupPos());
}

TEST_F(Mod3DView, ABoxCarriesItsModsOnItsJointsAndDeliversThemSpinningWhereItLeftThem) {
    _view->SetUpMultipleAnimate(_mods);
    ASSERT_TRUE(Shown(*_view->GatchaBoxAnimator()));
    const auto& row = _view->MultipleModList();
    for (const Ref<Mod3DModel>& model : row) {
        EXPECT_FALSE(model->GetTransform().IsChildOf(_view->MultipleModsParentGo()->GetTransform()));
        // With this local scale, the world scale above 0.5 checked after the delivery takes a
        // parent scale above 2.5, since 0.2 x 2.5 = 0.5.
        EXPECT_EQ(model->GetTransform().LocalScale(), Vector3(0.2F, 0.2F, 0.2F));
    }
    int delivered = 0;
    _view->GatchaBoxEvents()->GatchaAnimModDelivered.Subscribe([&] { ++delivered; });
    Game().RunUntil([&] { return delivered > 0; }, 5);
    // One more frame lets the work that follows the delivery finish before the models are checked.
    Game().Frames(1);
    for (const Ref<Mod3DModel>& model : row) {
        EXPECT_TRUE(model->GetTransform().IsChildOf(_view->MultipleModsParentGo()->GetTransform()));
        EXPECT_TRUE(model->MustRotate());
        // It keeps the size it had on its joint until the view is reset.
        EXPECT_GT(model->GetTransform().LossyScale().x, 0.5F);
    }
    EXPECT_TRUE(_view->MultipleModsParentGo()->ActiveInHierarchy());
    _view->ResetView();
    EXPECT_EQ(row[0]->GetTransform().LocalScale(), Vector3(1, 1, 1));

    // A skip while nothing is opening changes nothing; during an opening it puts the box away.
    _view->SetUpMultipleDisplay(_mods, _view->PackStorePopupPos());
    _view->SkipAnim();
    EXPECT_TRUE(Shown(*row[0]));
    _view->SetUpSingleAnimate(_mods[0]);
    Game().Frames(2);
    // A model does not spin by itself while the box carries it; the delivery turns that on.
    EXPECT_FALSE(_view->SingleMod()->MustRotate());
    _view->SkipAnim();
    EXPECT_FALSE(Shown(*_view->GatchaBoxAnimator()));
}

TEST_F(Mod3DView, TheOpeningReportsItsEndOnceAfterItsHold) {
    // The mod store's thanks, shown and hidden twice before its opening plays to the end.
    const Ref<ModStoreBuyThanks> thanks = FindObjectOfType<ui::PopupFactory>()->GetPreloaded<ModStoreBuyThanks>();
    ASSERT_TRUE(thanks);
    thanks->Init({_mods[0]});
    thanks->ShowModBuyThanks({});
    Game().Frames(2);
    thanks->Dismiss(true);
    thanks->Init({_mods[0]});
    thanks->ShowModBuyThanks({});
    const Ref<OpenGatchaBoxUi> opening = thanks->GetComponentInChildren<OpenGatchaBoxUi>(true);
    const Ref<NewSingleModUi> reveal = thanks->GetComponentInChildren<NewSingleModUi>(true);
    ASSERT_TRUE(opening && reveal);
    // Two showings leave one subscriber, so the dismissed one let go of the event; otherwise its
    // end would be handled twice. This has to be counted before the test adds its own subscriber
    // below.
    EXPECT_EQ(_view->GatchaBoxEvents()->GatchaAnimEnd.SubscriberCount(), 1U);
    // The box's sounds come from the mods bundle, and its start plays at once.
    ASSERT_TRUE(Game().RunUntil([] { return App::ModManager().ModAssets().GatchaAudio().WasLoaded(); }, 5));
    // The test raises the start itself once the sounds are loaded, so the check does not depend on
    // when the animation gets there.
    _view->GatchaBoxEvents()->TriggerGatchaAnimStart();
    EXPECT_TRUE(_view->GatchaAudioPlayer()->IsPlaying());
    int ends = 0;
    _view->GatchaBoxEvents()->GatchaAnimEnd.Subscribe([&] { ++ends; });
    Game().RunUntil([&] { return ends > 0; }, 5);
    // The hold is 1.2 s: the reveal comes after it, and only once.
    Game().Seconds(1.0);
    // At 1.0 s after the end, 0.2 s of the hold are left, so the box still shows.
    EXPECT_FALSE(Shown(*reveal));
    EXPECT_TRUE(Shown(*_view->GatchaBoxAnimator()));
    // This makes 1.4 s in all, 0.2 s past the hold, which leaves room for the length of a frame.
    Game().Seconds(0.4);
    EXPECT_TRUE(Shown(*reveal));
    EXPECT_FALSE(Shown(*opening));
    EXPECT_FALSE(Shown(*_view->GatchaBoxAnimator()));
}

}  // namespace
}  // namespace karvex::mods
