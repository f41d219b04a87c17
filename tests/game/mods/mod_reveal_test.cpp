/*
 * Plays the thanks popups that follow a mod purchase and checks them together with the 3D view
 * that shows the models. Each test takes owned mods and a preloaded popup, then goes through Init,
 * ShowModBuyThanks and SkipAnimation in that order before it waits for the reveal's content. The
 * popup holds the texts and buttons while the view holds the models, so closing one has to put
 * away the other. Both are looked up rather than created, and a popup shown twice can carry state
 * from its first showing into the second.
 */
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/image.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_3d_view.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/mods/views/mod_store.h"
#include "mods_fixture.h"

namespace karvex::mods {
namespace {

class ModReveal : public ModsMenusTest {};

TEST_F(ModReveal, TheFlightGoesSidewaysRestsThenDropsOntoTheTileNeverPassingItAndEndsWithoutWaitingForMutedSound) {
    const ModItemPtr mod = Own("mod_morebullets", 1);
    Open(menus::MenusScreen::ModStore);
    Game().Frames(12);
    const Ref<ModStoreBuyThanks> thanks = FindObjectOfType<ui::PopupFactory>()->GetPreloaded<ModStoreBuyThanks>();
    ASSERT_TRUE(thanks);
    thanks->Init({mod});
    thanks->ShowModBuyThanks({});
    Game().Seconds(0.2);
    thanks->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    Settle();
    // A second long, on a curve that overshoots its end halfway.
    const Ref<NewSingleModUi> reveal = thanks->GetComponentInChildren<NewSingleModUi>(true);
    // Set before the tap on Confirm, which starts the flight. Taken as it stands, the value 1.4 at
    // half time would carry the model 40% beyond its target.
    ReadJson(JsonValue::Parse(R"({"_modelMoveDuration": 1.0, "_modelMoveCurve": [[0, 0], [0.5, 1.4], [1, 1]]})"),
             *reveal);
    const Ref<Mod3DModelView> view = FindObjectOfType<Mod3DModelView>(true);
    const Ref<Transform> tile = FindObjectOfType<ModStore>()->GetOwnedModUiTransform(*mod);
    ASSERT_TRUE(view && tile);
    const Vector2 target = tile->Position().XY();
    // Projects the model through the view's own camera, so that its place can be compared with the
    // tile's on the screen.
    const auto seen = [&] {
        const Vector3 at = view->ModCamera()->WorldToScreenPoint(view->SingleMod()->GetTransform().Position());
        return Vector2{at.x, at.y};
    };
    const Vector2 start = seen();
    // With the model already near the tile, the checks on its path would pass without any flight.
    ASSERT_GT(Vector2::Distance(start, target), 50.0F);
    App::SetAudioEnabled(false);

    // The reveal's texts go as the model leaves: its own entrance plays back.
    const Ref<Tweener> entrance = reveal->GetComponent<Tweener>();
    ASSERT_TRUE(entrance);
    EXPECT_FLOAT_EQ(entrance->Factor(), 1);
    Game().Tap("Reveal/Content/Buttons/Confirm");
    // One sample per frame: seconds counted from the end of the tap, the model's place on the
    // screen, and whether its mesh was active.
    struct Seen {
        double after;
        Vector2 at;
        bool shown;
    };
    std::vector<Seen> frames;
    double after = 0;
    // The flight should end at 1.0; the limit of 1.3 stops the loop if the popup stays, and the
    // check after it then reports that.
    while (after < 1.3 && thanks->IsShowing()) {
        // Sampled before the frame advances, so the first entry is at 0 and the 40th at 39/60 =
        // 0.65, within the rest above the tile. The 20th, at 19/60 or about 0.32, is still on the
        // way sideways.
        frames.push_back({after, seen(), view->SingleMod()->ModMeshGO()->ActiveInHierarchy()});
        if (frames.size() == 40) EXPECT_FLOAT_EQ(entrance->Factor(), 0) << "faded by the pause";
        if (const char* folder = std::getenv("KARVEX_SHOTS"); folder && frames.size() == 20)
            Game().Screenshot(std::string(folder) + "/mod_reveal_flight.png");
        Game().Frames(1);
        after += 1.0 / 60;
    }
    // Comes before the checks, so that the fatal one among them cannot return with the sound still
    // off.
    App::SetAudioEnabled(true);
    const auto near = [](float a, float b) { return std::abs(a - b) < 2.0F; };
    const float sideways = std::abs(target.x - start.x);
    for (const Seen& frame : frames) {
        SCOPED_TRACE(frame.after);
        if (!frame.shown) continue;
        // Never past the tile, however far the curve overshoots.
        EXPECT_LE(std::abs(frame.at.x - start.x), sideways + 2.0F);
        // The gap from 0.58 to 0.62 leaves out the turn from moving to resting: the frames at
        // 35/60, 36/60 and 37/60 fall in it. The rest is then checked at 38/60, 39/60 and 40/60.
        if (frame.after < 0.58) {
            EXPECT_TRUE(near(frame.at.y, start.y)) << "only sideways first: " << frame.at.y;
        } else if (frame.after > 0.62 && frame.after < 0.68) {
            EXPECT_TRUE(near(frame.at.x, target.x) && near(frame.at.y, start.y)) << "resting above the tile";
        }
    }
    // The model vanishes on the tile and, with sound off, the popup goes in the same frame rather than wait for the
    // source: the last frame seen is the one before the second's end.
    ASSERT_FALSE(frames.empty());
    EXPECT_FALSE(thanks->IsShowing());
    // The last sample is due at 59/60, about 0.98; the tolerance leaves room for a frame or two.
    EXPECT_NEAR(frames.back().after, 1.0, 0.05);
    EXPECT_TRUE(near(frames.back().at.x, target.x) && near(frames.back().at.y, target.y))
        << frames.back().at.x << ", " << frames.back().at.y;
}

TEST_F(ModReveal, TheModStoresThanksOpensAndRevealsOnlyTheFirstModAndKeepsItWhenGivenNone) {
    for (const char* id : {"mod_morebullets", "mod_increasezoom"})
        App::ModManager().AddOwnedMod(*App::ModManager().GetModFromId(id), 1, 0);
    const std::vector<ModItemPtr> mods = App::ModManager().OwnedMods();
    const Ref<ModStoreBuyThanks> thanks = FindObjectOfType<ui::PopupFactory>()->GetPreloaded<ModStoreBuyThanks>();
    thanks->Init(mods);
    try {
        // Called between a good Init and the showing: the refusal must leave the earlier mods in
        // place, which the checks against the first mod below confirm.
        thanks->Init({});
        ADD_FAILURE() << "accepted";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "ModStoreBuyThanks: Tried to init with no Mod");
    }
    thanks->ShowModBuyThanks({});
    Game().Frames(2);
    const Ref<Mod3DModelView> view = FindObjectOfType<Mod3DModelView>(true);
    EXPECT_TRUE(view->GatchaBoxAnimator()->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(view->SingleMod()->ModObj(), mods[0]);
    // Two mods were given, yet the row for several models stays off, because this popup reveals a
    // single one.
    EXPECT_FALSE(view->MultipleModsParentGo()->ActiveInHierarchy());
    thanks->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    Game().ExpectText(mods[0]->ModInfo()->Title());
    EXPECT_EQ(view->SingleMod()->ModObj(), mods[0]);
    // The description stands on the store's popup picture, as in the info popup.
    const ModStoreAssets& assets = App::ModManager().ModAssets().ModStoreAssets();
    const Ref<Image> description = Game().Find("Reveal/Content/Description")->GetComponent<Image>();
    ASSERT_TRUE(description);
    // The picture may arrive later than the popup. Comparing before that could match one empty
    // texture with another and prove nothing.
    Game().RunUntil([&] { return static_cast<bool>(assets.StorePopupBg()); }, 5);
    Game().Frames(2);
    EXPECT_EQ(description->GetTexture(), assets.StorePopupBg());
}

TEST_F(ModReveal, APackThanksDismissedDirectlyTakesTheRowOfModelsWithIt) {
    for (const char* id : {"mod_morebullets", "mod_increasezoom", "mod_rapidfire"})
        App::ModManager().AddOwnedMod(*App::ModManager().GetModFromId(id), 1, 0);
    const Ref<ModPackStoreBuyThanks> pack = FindObjectOfType<ui::PopupFactory>()->GetPreloaded<ModPackStoreBuyThanks>();
    pack->Init(App::ModManager().OwnedMods());
    pack->ShowModBuyThanks({});
    Game().Seconds(0.2);
    pack->SkipAnimation();
    Game().Wait("ModPackStoreBuyThanks/Reveal/Content", 5);
    const Ref<Mod3DModelView> view = FindObjectOfType<Mod3DModelView>(true);
    EXPECT_TRUE(view->MultipleModsParentGo()->ActiveInHierarchy());
    pack->Dismiss(true);
    // Checked with no frame in between, so the row must go within the call itself. ActiveSelf
    // reads the row's own flag; hiding only a parent would not satisfy it.
    EXPECT_FALSE(view->MultipleModsParentGo()->ActiveSelf());
    EXPECT_FALSE(pack->IsShowing());

    // Its close button is that same dismissal.
    pack->ShowModBuyThanks({});
    // There is no second Init: the popup shows the mods it already has, and the row must come back
    // on for them.
    Game().Seconds(0.2);
    pack->SkipAnimation();
    Game().Wait("ModPackStoreBuyThanks/Reveal/Content", 5);
    EXPECT_TRUE(view->MultipleModsParentGo()->ActiveInHierarchy());
    Game().Tap("ModPackStoreBuyThanks/Reveal/Content/Buttons/Close");
    // The row is checked before Settle and the popup only after it, so the popup may take some
    // frames to close but the models may not.
    EXPECT_FALSE(view->MultipleModsParentGo()->ActiveSelf());
    Settle();
    EXPECT_FALSE(pack->IsShowing());
}

// A box of fewer mods than the pack reveal has lines shows no line left over from the box before.
TEST_F(ModReveal, APackRevealOfFewerModsNamesNoModOfTheBoxBefore) {
    for (const char* id : {"mod_morebullets", "mod_increasezoom", "mod_rapidfire"})
        App::ModManager().AddOwnedMod(*App::ModManager().GetModFromId(id), 1, 0);
    const std::vector<ModItemPtr> mods = App::ModManager().OwnedMods();
    const std::string third = mods[2]->ModInfo()->Title();
    const Ref<ModPackStoreBuyThanks> pack = FindObjectOfType<ui::PopupFactory>()->GetPreloaded<ModPackStoreBuyThanks>();
    // Reuses the one preloaded popup for both boxes, which is how a line of the first could
    // survive into the second.
    const auto reveal = [&](const std::vector<ModItemPtr>& box) {
        pack->Init(box);
        pack->ShowModBuyThanks({});
        Game().Seconds(0.2);
        pack->SkipAnimation();
        Game().Wait("ModPackStoreBuyThanks/Reveal/Content", 5);
    };
    reveal(mods);
    Game().ExpectText(third);
    pack->Dismiss(true);
    Game().Frames(2);
    reveal({mods[0], mods[1]});
    // Finding the second mod's title first shows that the new texts are up, so the third title is
    // not missing merely because nothing has been drawn yet.
    Game().ExpectText(mods[1]->ModInfo()->Title());
    EXPECT_FALSE(Game().ShowsText(third));
}

}  // namespace
}  // namespace karvex::mods
