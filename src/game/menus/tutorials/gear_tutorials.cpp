// The dialogs that introduce the gear store.

#include "engine/routines/waits.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_main.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/tutorial_popups.h"

namespace karvex::menus {

using Steps = gear::GearTutorialSteps;

void TutorialPopups::ShowGearsIntroTutorial(const Ref<gear::GearStoreMain>& gearStoreMain) {
    // The store asks at each of its showings; one introduction at a time.
    if (_gearsIntro.IsRunning()) return;
    _gearsIntro = StartRoutine(GearsIntroTutorial(gearStoreMain));
}

void TutorialPopups::ShowGearsOnBuyTutorial() {
    // The equip screen asks at each of its showings until the step is finished; one explanation at a time.
    if (_gearsOnBuyShown) return;
    _gearsOnBuyShown = true;
    StartRoutine(GearsOnBuyTutorial());
}

// The step moves on once the dialog has gone, however it went: the back key closes it without its button, and a step
// that waited for the button would bring the same dialog back at every opening of the store.
Routine TutorialPopups::GearsIntroTutorial(Ref<gear::GearStoreMain> gearStore) {
    co_await Seconds(0.5F);
    const Ref<MenusUiControl> menus = MenusUiControl::Find();
    if (!menus || menus->CurrentScreenType() != MenusScreen::GearStoreMain) co_return;
    gear::GearManager& gears = App::GearManager();
    // A step that moved during the wait (the tutorials skipped, a purchase from another screen) has no introduction.
    if (gears.CurrentTutorialStep() != Steps::gearScreenPopUp) co_return;
    analytics::Analytics::FTUE().AdvancedTutorialStepEvent(
        analytics::FTUEAnalytics::AdvancedTutorialStep::FirstTimeOpenGearsScreen);
    const Ref<DialogPopup> dialog = Popups().Get<DialogPopup>();
    dialog->SetInfo("GearsFirstIntroTitle", "GearsFirstIntroContentDefensePoints").Show();
    co_await UntilClosed(dialog);
    // From the introduction's own step only: a step moved meanwhile is not moved again.
    if (gears.CurrentTutorialStep() != Steps::gearScreenPopUp) co_return;
    gears.SetCurrentTutorialStep(Steps::gearTypeSelect);
    // The store's screen may have been left while the dialog was up; the step is kept for its next showing.
    if (gearStore) gearStore->UpdateTutorialSteps();
}

Routine TutorialPopups::GearsOnBuyTutorial() {
    co_await Seconds(0.5F);
    const Ref<DialogPopup> dialog = Popups().Get<DialogPopup>();
    dialog->SetInfo("GearsOnBuyTitle", "GearsOnBuyContent").Show();
    co_await UntilClosed(dialog);
    App::GearManager().SetCurrentTutorialStep(Steps::finished);
    _gearsOnBuyShown = false;
}

}  // namespace karvex::menus
