/*
 * Tests the gear info panel by running its view and controller inside the test game and reading
 * back what is on screen. Present builds the panel for a given source screen, which decides the
 * sections it shows. A click on a mod slot opens a popup if the slot is locked and otherwise leads
 * to the mod store. OnDismiss ends the controller's work and unhooks it from the view, so each
 * test calls it once it is done with the panel.
 */
#include "game/gear/playerinfo/gear_player_info.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/gear/gear_manager.h"
#include "game/gear/playerinfo/mod_gear_rating_popup.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/model/mod_slots.h"
#include "mods_fixture.h"

namespace karvex::gear {
namespace {

class GearPlayerInfo : public mods::ModsMenusTest {
protected:
    /// The panel as a gear store screen presents it.
    std::shared_ptr<GearPlayerInfoViewController> Present(SourceScreen source) {
        _view = Game().Show("gear/GearPlayerInfoView")->GetComponent<GearPlayerInfoView>();
        ui::ScreenViewPresenter& presenter = Shell().ViewPresenter();
        auto controller = std::make_shared<GearPlayerInfoViewController>(
            ui::ScreenViewControllerInput(presenter, {presenter.PopupFactory(), presenter.WindowFactory()},
                                          presenter.SceneObjectsReferences()),
            _view, source);
        controller->OnPresent();
        // Gives the game time to carry out the presentation before a test looks at the result.
        Game().Seconds(1.2);
        return controller;
    }
    // An object that can't be found counts as not shown, so false covers a missing object as well
    // as one that is inactive itself or under an inactive parent.
    bool IsShown(std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }
    // Writes a picture only when KARVEX_SHOTS is set, so no check may depend on it.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }

    Ref<GearPlayerInfoView> _view;
};

TEST_F(GearPlayerInfo, ShowsDefensePointsAndSlotsAndALockedSlotTellsWhatOpensIt) {
    const auto controller = Present(SourceScreen::GearsStore);
    mods::ModManager& mods = App::ModManager();
    const int rating = App::GearManager().BoostedGearRating();
    Game().ExpectText("DEFENSE POINTS: " + localization::Number(rating));
    Game().ExpectText("MOD SLOTS: " + std::to_string(mods.AvailableModSlotCount()));

    const mods::ModSlotInfoList& slots = mods.ModSlotListContainer();
    const auto items = _view->GetComponentsInChildren<GearPlayerInfoModItem>(true);
    ASSERT_EQ(static_cast<int>(items.size()), slots.MaxModSlots());
    // Stays -1 when no slot is locked, and the assertion after the loop stops the test before it
    // could serve as an index. Items and slots share their order, which the click on items[locked]
    // relies on.
    int locked = -1;
    for (int i = 0; i < slots.MaxModSlots(); ++i) {
        if (slots.GetSlot(i).SlotStatus() == mods::ModSlotStatus::Locked) {
            locked = i;
            break;
        }
    }
    ASSERT_GE(locked, 0) << "a fresh player has a slot to earn";
    const int threshold = slots.GetSlot(locked).UnlockThreshold();
    Game().ExpectText(localization::Number(threshold));
    Shot("gear_player_info");

    // Fetched before the click, so the checks below follow one popup instance from opening to
    // closing.
    const Ref<ModGearRatingPopup> popup = Shell().ViewPresenter().PopupFactory().GetPreloaded<ModGearRatingPopup>();
    items[locked]->OnButtonClick();
    Game().Seconds(0.6);
    ASSERT_TRUE(popup->IsShowing());
    Game().ExpectText("REACH " + localization::Number(threshold) + " DEFENSE POINTS TO UNLOCK THIS MOD SLOT.");
    Shot("mod_gear_rating_popup");

    // A second message only replaces the first; a popup that may not close stays.
    popup->Show("Another");
    Game().Frames(2);
    Game().ExpectText("ANOTHER");
    popup->SetCanDismiss(false);
    // This request is refused while closing is forbidden, so the test asks again after allowing
    // it.
    popup->DismissSelf();
    Game().Seconds(0.6);
    EXPECT_TRUE(popup->IsShowing());
    popup->SetCanDismiss(true);
    popup->DismissSelf();
    Game().Seconds(0.8);
    EXPECT_FALSE(popup->IsShowing());

    // Any other slot leads to the mod store.
    ASSERT_NE(slots.GetSlot(0).SlotStatus(), mods::ModSlotStatus::Locked);
    // Slot 0 has to be unlocked here, as a locked one would open the popup instead of the store.
    items[0]->OnButtonClick();
    Settle();
    EXPECT_EQ(Stack(), "Home ModStore");
    controller->OnDismiss();
}

TEST_F(GearPlayerInfo, ThePatternsScreenHidesDefensePointsAndModsButKeepsTheSlotCount) {
    const auto controller = Present(SourceScreen::PatternAndDecalStore);
    EXPECT_FALSE(IsShown("GearPlayerInfoView/Slide/DefensePoints"));
    EXPECT_FALSE(IsShown("GearPlayerInfoView/Slide/Mods"));
    EXPECT_TRUE(IsShown("GearPlayerInfoView/Slide/ModSlots"));
    // A dismissed controller no longer answers the slots.
    controller->OnDismiss();
    EXPECT_FALSE(_view->ShowPopup().HasSubscribers());
}

// The applied pattern's slot shows its picture, the share of its time used and the time left, and empties itself at the
// per-second update after its time runs out.
TEST_F(GearPlayerInfo, TheAppliedPatternShowsItsTimeUsedAndItsSlotEmptiesWhenItRunsOut) {
    GearManager& gears = App::GearManager();
    // The loop has no break, so the last match wins. A duration above 60 s leaves more than 30 s
    // at the halfway mark, so the pattern can't run out while the panel is being presented.
    Ref<PatternData> pattern;
    for (const Ref<PatternData>& candidate : gears.AllPatterns()) {
        if (!candidate->Seasonal() && candidate->Duration().TotalSeconds() > 60) pattern = candidate;
    }
    ASSERT_TRUE(pattern) << "a common pattern with a duration";
    pattern->SetAmount(1);
    gears.EquipPattern(pattern);
    ASSERT_EQ(gears.CurrentAppliedPattern(), pattern);
    // Half of its time gone.
    pattern->UpdateTime(core::TrustedClock::UtcNow() + TimeSpan::FromSeconds(pattern->Duration().TotalSeconds() / 2));
    const auto controller = Present(SourceScreen::GearsStore);
    EXPECT_TRUE(IsShown("GearPlayerInfoView/Slide/Boosts/Pattern/Frame/Icon"));
    EXPECT_TRUE(IsShown("GearPlayerInfoView/Slide/Boosts/Pattern/Time"));
    EXPECT_FALSE(IsShown("GearPlayerInfoView/Slide/Boosts/Decal/Frame/Icon")) << "no decal applied";
    // The fill is the share of time used: a 600 s pattern that ends in 300 s has used 300 / 600 =
    // 0.5.
    const Ref<Image> cooldown =
        Game().Find("GearPlayerInfoView/Slide/Boosts/Pattern/Frame/Cooldown")->GetComponent<Image>();
    EXPECT_NEAR(cooldown->FillAmount(), 0.5, 0.01);

    // The end now lies 1.5 s ahead. Running 2.5 s leaves a full second after it, room for one
    // per-second update to clear the slot.
    pattern->UpdateTime(core::TrustedClock::UtcNow() + TimeSpan::FromSeconds(1.5));
    Game().Seconds(2.5);
    EXPECT_FALSE(IsShown("GearPlayerInfoView/Slide/Boosts/Pattern/Frame/Icon"));
    EXPECT_FALSE(IsShown("GearPlayerInfoView/Slide/Boosts/Pattern/Frame/Cooldown"));
    EXPECT_FALSE(IsShown("GearPlayerInfoView/Slide/Boosts/Pattern/Time"));
    controller->OnDismiss();
}

}  // namespace
}  // namespace karvex::gear
