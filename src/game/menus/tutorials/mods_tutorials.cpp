// The mods' introduction on the tournament screen, and the guided tour of the mod store.

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_view_stack.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_reward_view.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/loading_popups.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/mods/effects/level_mods.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/mods/views/mod_hints.h"
#include "game/mods/views/mod_info_popup.h"
#include "game/profile/profile.h"

namespace karvex::menus {
namespace {

template <class T>
bool IsOpen() {
    const Ref<T> view = FindObjectOfType<T>();
    return view && view->GetSceneObject().ActiveInHierarchy();
}

/// The hint of that kind in the menus, shown or not.
template <class T>
Ref<T> ModHint() {
    return FindObjectOfType<T>(true);
}

template <class T>
void ShowModHint() {
    if (const Ref<T> hint = ModHint<T>()) hint->ShowHint();
}

template <class T>
void DismissModHint() {
    if (const Ref<T> hint = ModHint<T>()) hint->DismissHint();
}

/// True while the hint is up; an absent hint never is.
template <class T>
bool IsUp() {
    const Ref<T> hint = ModHint<T>();
    return hint && hint->GetSceneObject().ActiveInHierarchy();
}

/// A prize, or a loading popup of either kind, is shown over the tournament's screen. The newer loading popup is looked
/// up rather than kept as a lazy reference from the popup factory: the factory hands out only a copy that is not
/// showing, so a reference first read while the window's wait is up would name a second, hidden copy, and the
/// introduction would open over the wait.
bool TournamentIsCovered() {
    return IsOpen<challenges::TournamentRewardView>() || IsOpen<LoadingPopup>() || IsOpen<ui::LoadingPopupRevamped>();
}

}  // namespace

Routine TutorialPopups::TutorialModsTournamentScreen() {
    co_await Seconds(0.5);
    if (_control->CurrentScreenType() != MenusScreen::Tournament) co_return;
    while (TournamentIsCovered()) co_await NextFrame();
    co_await UntilClosed(ShowModDialog("ModTutorialIntro"));
    // The hint points at the mod store's button until the next screen change dismisses it.
    ShowModHint<mods::HintModStoreButton>();
    while (IsUp<mods::HintModStoreButton>()) co_await NextFrame();
}

Routine TutorialPopups::TutorialModsModStore() {
    // Back skips the tour; it is added once, however often the tour starts.
    _control->CanGoBack.Remove(this);
    _control->CanGoBack.Add(this, [this] { return SkipTutorial(); });
    co_await UntilClosed(ShowModDialog("ModTutorialStoreIntro"));
    co_await UntilInTheModStore();
    co_await UntilClosed(ShowModDialog("ModTutorialFirstMod"));
    // The buy button dismisses its hint; the box's thanks then come and go.
    co_await UntilInTheModStore();
    ShowModHint<mods::HintBuyModsButton>();
    while (IsUp<mods::HintBuyModsButton>()) co_await NextFrame();
    // A box of several mods thanks through its own popup; either thanks counts as the purchase.
    while (!IsOpen<mods::ModStoreBuyThanks>() && !IsOpen<mods::ModPackStoreBuyThanks>()) co_await NextFrame();
    while (IsOpen<mods::ModStoreBuyThanks>() || IsOpen<mods::ModPackStoreBuyThanks>()) co_await NextFrame();
    co_await UntilInTheModStore();
    ShowModHint<mods::HintOwnedMods>();
    co_await Seconds(3);
    DismissModHint<mods::HintOwnedMods>();
    for (const char* key : {"ModTutorialModTypes1", "ModTutorialModTypes2", "ModTutorialEquipMod"}) {
        co_await UntilInTheModStore();
        co_await UntilClosed(ShowModDialog(key));
    }
    // Its copy of the first owned mod opens that mod in the tour's mode and takes the hint away.
    co_await UntilInTheModStore();
    ShowModHint<mods::HintModForceEquip>();
    while (IsUp<mods::HintModForceEquip>()) co_await NextFrame();
    while (IsOpen<mods::ModInfoPopup>()) co_await NextFrame();
    co_await UntilInTheModStore();
    ShowModHint<mods::HintEquippedMods>();
    co_await Seconds(3);
    DismissModHint<mods::HintEquippedMods>();
    // Everything has been shown: the last word is said only where it belongs.
    if (_control->CurrentScreenType() == MenusScreen::ModStore) ShowModDialog("ModTutorialEnd");
    EndModsTutorial();
}

Ref<ui::PopupView> TutorialPopups::ShowModDialog(const std::string& contentKey) const {
    const Ref<DialogPopup> dialog = Popups().Get<DialogPopup>();
    dialog->SetInfo("ModTutorialTitle", contentKey).Show();
    return dialog;
}

// Before each step the tour waits for the mod store to be the screen again: the player may have opened a mod's screen
// or the packs over it, and a dialog or hint shown there would point at something that is not on screen.
Routine TutorialPopups::UntilInTheModStore() {
    while (_control->CurrentScreenType() != MenusScreen::ModStore) co_await NextFrame();
}

void TutorialPopups::HoldPopupsForTheModTour(bool hold) {
    if (!hold) {
        _modTourHold.reset();
    } else if (!_modTourHold) {
        _modTourHold = _control->PopupStack().HoldQueue();
    }
}

bool TutorialPopups::SkipTutorial() {
    mods::ModManager& manager = App::ModManager();
    if (manager.OwnedMods().empty()) {
        // The free mod is the tournament's body-blow mod; without one in the catalogue, nothing is given.
        for (const Ref<mods::ModData>& mod : manager.AllModInfos()) {
            if (!dynamic_cast<const mods::BodyBlowMod*>(mod.Get())) continue;
            manager.AddOwnedMod(*mod, 1, 0);
            break;
        }
    }
    App::User().SetHasSeenModsTutorial(true);
    StopRoutine(_modTutorialRoutine);
    _modTutorialRoutine = {};
    // Whatever hint of the stopped tour is up goes with it, also when the same press only closes a popup over the
    // store and the screen stays.
    DismissModHints();
    HoldPopupsForTheModTour(false);
    _control->CanGoBack.Remove(this);
    return true;
}

void TutorialPopups::DismissModHints() {
    DismissModHint<mods::HintBuyModsButton>();
    DismissModHint<mods::HintOwnedMods>();
    DismissModHint<mods::HintModForceEquip>();
    DismissModHint<mods::HintEquippedMods>();
    DismissModHint<mods::HintModStoreButton>();
}

void TutorialPopups::EndModsTutorial() {
    App::User().SetHasSeenModsTutorial(true);
    HoldPopupsForTheModTour(false);
    _control->CanGoBack.Remove(this);
    _modTutorialRoutine = {};
}

}  // namespace karvex::menus
