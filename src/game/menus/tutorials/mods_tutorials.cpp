// The mods' introduction on the tournament screen, and the guided tour of the mod store.

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_reward_view.h"
#include "game/menus/popups/loading_popups.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/menu_hints.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/mods/effects/level_mods.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/mods/views/mod_info_popup.h"
#include "game/mods/views/mod_store.h"
#include "game/mods/views/mod_tiles.h"
#include "game/profile/profile.h"

namespace karvex::menus {
namespace {

template <class T>
bool IsOpen() {
    const Ref<T> view = FindObjectOfType<T>();
    return view && view->GetSceneObject().ActiveInHierarchy();
}

void PointAtOwned(bool shown) {
    if (const Ref<mods::ModStore> store = FindObjectOfType<mods::ModStore>()) {
        for (const Ref<mods::ModOwnedUI>& tile : store->OwnedModUiList()) {
            if (tile) tile->SetArrowPointerState(shown);
        }
    }
}

/// The tour's hint to equip: the owned mods are pointed at, and the one tapped opens in the tour's mode.
void HintForceEquip(bool shown) {
    PointAtOwned(shown);
    if (const Ref<mods::ModStore> store = FindObjectOfType<mods::ModStore>()) store->SetForceEquipHint(shown);
}

void PointAtSlots(bool shown) {
    if (const Ref<mods::ModStore> store = FindObjectOfType<mods::ModStore>()) {
        for (const Ref<mods::ModEquippedUI>& tile : store->EquippedModUiList()) {
            if (tile) tile->SetArrowPointerState(shown);
        }
    }
}

/// A prize, or a loading popup of either kind, is shown over the tournament's screen.
bool TournamentIsCovered() {
    return IsOpen<challenges::TournamentRewardView>() || IsOpen<LoadingPopup>() || IsOpen<ui::LoadingPopupRevamped>();
}

}  // namespace

Routine TutorialPopups::TutorialModsTournamentScreen() {
    co_await Seconds(0.5);
    if (_control->CurrentScreenType() != MenusScreen::Tournament) co_return;
    while (TournamentIsCovered()) co_await NextFrame();
    co_await UntilClosed(ShowDialog("ModTutorialIntro"));
    // The hint points at the mod store's button until the screen is left.
    MenuHints::Get().Show(Hint::ModsStore, true);
    while (_control->CurrentScreenType() == MenusScreen::Tournament) co_await NextFrame();
    MenuHints::Get().Show(Hint::ModsStore, false);
}

Routine TutorialPopups::TutorialModsModStore() {
    // Back skips the tour; it is added once, however often the tour starts.
    _control->CanGoBack.Remove(this);
    _control->CanGoBack.Add(this, [this] { return SkipModsTutorial(); });
    co_await UntilClosed(ShowDialog("ModTutorialStoreIntro"));
    co_await UntilClosed(ShowDialog("ModTutorialFirstMod"));
    while (!IsOpen<mods::ModStoreBuyThanks>() && !IsOpen<mods::ModPackStoreBuyThanks>()) co_await NextFrame();
    while (IsOpen<mods::ModStoreBuyThanks>() || IsOpen<mods::ModPackStoreBuyThanks>()) co_await NextFrame();
    PointAtOwned(true);
    co_await Seconds(3);
    PointAtOwned(false);
    co_await UntilClosed(ShowDialog("ModTutorialModTypes1"));
    co_await UntilClosed(ShowDialog("ModTutorialModTypes2"));
    co_await UntilClosed(ShowDialog("ModTutorialEquipMod"));
    HintForceEquip(true);
    while (!IsOpen<mods::ModInfoPopup>() && _control->CurrentScreenType() == MenusScreen::ModStore)
        co_await NextFrame();
    while (IsOpen<mods::ModInfoPopup>()) co_await NextFrame();
    HintForceEquip(false);
    PointAtSlots(true);
    co_await Seconds(3);
    PointAtSlots(false);
    ShowDialog("ModTutorialEnd");
    EndModsTutorial();
}

bool TutorialPopups::SkipModsTutorial() {
    mods::ModManager& manager = App::ModManager();
    if (manager.OwnedMods().empty()) {
        // The free mod is the tournament's body-blow mod; without one in the catalogue, nothing is given.
        for (const Ref<mods::ModData>& mod : manager.AllModInfos()) {
            if (!dynamic_cast<const mods::BodyBlowMod*>(mod.Get())) continue;
            manager.AddOwnedMod(*mod, 1, 0);
            break;
        }
    }
    StopRoutine(_modTutorialRoutine);
    HintForceEquip(false);
    EndModsTutorial();
    return true;
}

void TutorialPopups::EndModsTutorial() {
    App::User().HasSeenModsTutorial = true;
    _control->CanGoBack.Remove(this);
    _modTutorialRoutine = {};
}

}  // namespace karvex::menus
