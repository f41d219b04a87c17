// The hub screen's loadout panel and its drawer of special bullets: the panel only shows and tells, and every change of
// the loadout is made here, through the special-bullet loadout and the gear manager.
#include <algorithm>

#include "base/errors.h"
#include "base/guard.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/gear/store/boost_store.h"
#include "game/menus/menus_screen.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/views/special_bullet_info_popup.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/hub/screens/pvp_arena_screen.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/leagues/loadout/pvp_loadout_view.h"
#include "game/pvp/leagues/loadout/special_bullets_inventory_view.h"
#include "game/store/packstore/screens/pack_store_screen.h"
#include "game/weapons/model/special_bullets_config.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::pvp {

void PvpScreenViewController::BuildLoadout() {
    _hubReady = false;
    // Only the panel in use shows.
    for (const bool withSpecialBullets : {false, true}) {
        if (const Ref<PvpLoadoutView> panel = _pvpViewFactory->GetPvpLoadoutView(withSpecialBullets))
            panel->GetSceneObject().SetActive(false);
    }
    if (const Ref<PvpLoadoutSpecialBulletsInventoryView>& drawer = _pvpViewFactory->GetSpecialBulletsInventoryView())
        drawer->GetSceneObject().SetActive(false);
    if (!_isPvpLoadoutEnabled) return;
    _pvpLoadoutView = _pvpViewFactory->GetPvpLoadoutView(_isSpecialBulletsEnabled);
    // A hub view whose template places no such panel has no loadout to wire.
    if (!_pvpLoadoutView) return;
    SetupLoadout();
    // The drawer equips into the panel's bullet slots: beside the plain panel it would have nowhere to put a bullet.
    if (_isSpecialBulletsInventoryEnabled && LoadoutWithSpecialBullets()) {
        _specialBulletsInventoryView = _pvpViewFactory->GetSpecialBulletsInventoryView();
        if (_specialBulletsInventoryView) SetupInventory();
    }
}

PvpLoadoutWithSpecialBulletsView* PvpScreenViewController::LoadoutWithSpecialBullets() const {
    if (!_isSpecialBulletsEnabled || !_pvpLoadoutView) return nullptr;
    return dynamic_cast<PvpLoadoutWithSpecialBulletsView*>(_pvpLoadoutView.Get());
}

void PvpScreenViewController::SetupLoadout() {
    PvpLoadoutView& panel = *_pvpLoadoutView;
    panel.GoToGearsClicked.Subscribe(this, &PvpScreenViewController::OnGoToGears);
    panel.GoToPatternClicked.Subscribe(this, [this] { OnGoToBoostTab(true); });
    panel.GoToDecalClicked.Subscribe(this, [this] { OnGoToBoostTab(false); });
    panel.GoToArsenalClicked.Subscribe(this, &PvpScreenViewController::OnGoToArsenal);
    if (PvpLoadoutWithSpecialBulletsView* withBullets = LoadoutWithSpecialBullets()) {
        withBullets->SpecialBulletSlotClicked.Subscribe(this, &PvpScreenViewController::OnSpecialBulletSlotClicked);
        // With the inventory a tap on the row opens the drawer; without it each slot tells its own bullet.
        if (_isSpecialBulletsInventoryEnabled) {
            withBullets->EnableSpecialBulletSlotClickableArea();
        } else {
            withBullets->DisableSpecialBulletSlotClickableArea();
        }
    }
    panel.GetSceneObject().SetActive(true);
    panel.Show();
}

void PvpScreenViewController::SetupInventory() {
    PvpLoadoutSpecialBulletsInventoryView& drawer = *_specialBulletsInventoryView;
    drawer.Setup();
    drawer.OnGetMoreBullet.Subscribe(this, [this](const Ref<mods::SpecialBulletData>&) { GoToSpecialBulletsStore(); });
    drawer.OnInfoClicked.Subscribe(this, &PvpScreenViewController::ShowBulletInfo);
    drawer.OnEquipClicked.Subscribe(this, &PvpScreenViewController::OnEquipClicked);
    drawer.OnUnequipClicked.Subscribe(this, &PvpScreenViewController::OnUnequipClicked);
    drawer.OnGetMore.Subscribe(this, &PvpScreenViewController::GoToSpecialBulletsStore);
    drawer.OnClosing.Subscribe(this, &PvpScreenViewController::OnInventoryClosing);
    drawer.OnClosed.Subscribe(this, &PvpScreenViewController::OnInventoryClosed);
    drawer.OnOpenWithDrawerButtonClicked.Subscribe(this, [this] { OnSpecialBulletSlotClicked(0); });
    if (PvpLoadoutWithSpecialBulletsView* withBullets = LoadoutWithSpecialBullets())
        withBullets->FadedSlotClicked.Subscribe(this, [this] { _specialBulletsInventoryView->Close(); });
    // It shows once the hub is ready.
    drawer.HideDrawer();
}

void PvpScreenViewController::ShowLoadoutBeside(PvpViewOption option) {
    // The gears tab lays the same loadout out at length over the panel's place.
    const bool shown = option != PvpViewOption::Gears;
    if (_pvpLoadoutView && _pvpLoadoutView->GetSceneObject().ActiveSelf() != shown)
        _pvpLoadoutView->GetSceneObject().SetActive(shown);
    if (_specialBulletsInventoryView && _hubReady) {
        if (shown) {
            _specialBulletsInventoryView->ShowDrawer();
        } else {
            if (_specialBulletsInventoryView->IsOpen()) _specialBulletsInventoryView->Close();
            _specialBulletsInventoryView->HideDrawer();
        }
    }
}

void PvpScreenViewController::OnHubReady() {
    _hubReady = true;
    // Not over the gears tab, which lays the loadout out itself (see ShowLoadoutBeside).
    if (_specialBulletsInventoryView && CurrentViewOption() != PvpViewOption::Gears)
        _specialBulletsInventoryView->ShowDrawer();
    if (App::IsValid()) App::SpecialBulletManager().Loadout().SanitizeEquippedBullets();
}

void PvpScreenViewController::DisposeLoadout() {
    DisposeLoadoutPanel();
    DisposeInventory();
}

void PvpScreenViewController::DisposeLoadoutPanel() {
    if (_pvpLoadoutView) {
        PvpLoadoutView& panel = *_pvpLoadoutView;
        panel.Dismiss();
        panel.GoToGearsClicked.UnsubscribeAll(this);
        panel.GoToPatternClicked.UnsubscribeAll(this);
        panel.GoToDecalClicked.UnsubscribeAll(this);
        panel.GoToArsenalClicked.UnsubscribeAll(this);
        if (PvpLoadoutWithSpecialBulletsView* withBullets = LoadoutWithSpecialBullets()) {
            _equippingBullet = nullptr;
            withBullets->StopShakingSlots();
            withBullets->UnfocusSlots();
            withBullets->SpecialBulletSlotClicked.UnsubscribeAll(this);
        }
    }
}

void PvpScreenViewController::DisposeInventory() {
    if (_specialBulletsInventoryView) {
        PvpLoadoutSpecialBulletsInventoryView& drawer = *_specialBulletsInventoryView;
        drawer.OnGetMoreBullet.UnsubscribeAll(this);
        drawer.OnInfoClicked.UnsubscribeAll(this);
        drawer.OnEquipClicked.UnsubscribeAll(this);
        drawer.OnUnequipClicked.UnsubscribeAll(this);
        drawer.OnGetMore.UnsubscribeAll(this);
        drawer.OnClosing.UnsubscribeAll(this);
        drawer.OnClosed.UnsubscribeAll(this);
        drawer.OnOpenWithDrawerButtonClicked.UnsubscribeAll(this);
        // Closing a drawer that is not open would play its closing again.
        if (drawer.IsOpen()) drawer.Close();
        drawer.HideDrawer();
        if (PvpLoadoutWithSpecialBulletsView* withBullets = LoadoutWithSpecialBullets())
            withBullets->FadedSlotClicked.UnsubscribeAll(this);
    }
    _pvpLoadoutView = nullptr;
    _specialBulletsInventoryView = nullptr;
    _equippingBullet = nullptr;
}

// The loadout's ways out of the hub do nothing while a search runs: leaving would dispose the match starter under
// the matchmaker still running behind its loading popup, whose own cancel ends a search.

void PvpScreenViewController::OnGoToGears() {
    if (IsSearching()) return;
    Present(menus::MenusScreen::GearStoreMain);
}

void PvpScreenViewController::OnGoToBoostTab(bool pattern) {
    if (IsSearching()) return;
    ui::ScreenViewPresenter& presenter = *Input().ViewPresenter;
    // The tab is asked for before the store is presented: the store opens on the tab it holds, so asked afterwards it
    // would first show its default tab and then turn.
    const auto store = presenter.GetScreenViewController<gear::GearStorePatternsScreenViewController>(
        menus::MenusScreen::GearStorePatterns);
    if (store)
        store->SetCurrentSelectedTabFromType(pattern ? gear::TemporaryBoostType::Pattern
                                                     : gear::TemporaryBoostType::Decal);
    Present(menus::MenusScreen::GearStorePatterns);
}

void PvpScreenViewController::OnGoToArsenal() {
    if (IsSearching()) return;
    // The arsenal, with the rifles alone, whether or not materials are on: the bottom bar's weapon button is the one
    // that leads to the materials.
    std::vector<Ref<weapons::WeaponData>> rifles;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon && weapon->WeaponCategory() == weapons::Category::DeziveRifle && weapon->Available())
            rifles.push_back(weapon);
    }
    std::stable_sort(rifles.begin(), rifles.end(), [](const auto& a, const auto& b) {
        if (a->BaseParams().Damage() != b->BaseParams().Damage())
            return a->BaseParams().Damage() < b->BaseParams().Damage();
        return !a->IsSpecial() && b->IsSpecial();
    });
    _windows->Get<weapons::Arsenal>()->SetWeaponShowList(std::move(rifles));
    ui::ScreenViewPresenter& presenter = *Input().ViewPresenter;
    const auto arsenal =
        presenter.GetScreenViewController<menus::ArsenalScreenViewController>(menus::MenusScreen::Arsenal);
    arsenal->MarkShouldGoBackAfterEquipping();
    presenter.PresentScreenViewController(arsenal);
}

void PvpScreenViewController::OnSpecialBulletSlotClicked(int slot) {
    // A slot index the panel did not draw (its template may hold more slots than the loadout unlocks) names no slot.
    if (slot < 0 || slot >= mods::SpecialBulletLoadout::UNLOCKED_SLOTS_COUNT) return;
    mods::SpecialBulletManager& manager = App::SpecialBulletManager();
    mods::SpecialBulletLoadout& loadout = manager.Loadout();
    if (!_isSpecialBulletsInventoryEnabled) {
        if (const Ref<mods::SpecialBulletData> bullet = manager.GetEquippedBullet(slot)) ShowBulletInfo(bullet);
        return;
    }
    // Only the panel with bullet slots, and the drawer set up beside it, ask for a slot.
    PvpLoadoutWithSpecialBulletsView& panel = *LoadoutWithSpecialBullets();
    if (!_equippingBullet) {
        // No drawer in the hub's template: the row stays as it is rather than going unclickable for good.
        if (!_specialBulletsInventoryView) return;
        panel.DisableSpecialBulletSlotClickableArea();
        _specialBulletsInventoryView->Open();
        panel.FocusSpecialBulletsSlot();
        return;
    }
    int index = slot;
    // A bullet goes to an empty slot only after the slots filled before it.
    if (!loadout.Slots()[slot].EquippedBullet())
        index = std::max(0, std::min(index, loadout.NextSpecialBulletSlotAvailable()));
    try {
        loadout.EquipBullet(_equippingBullet, index);
    } catch (const ArgumentError&) {
        // A locked slot takes nothing; the bullet keeps waiting for another.
        return;
    }
    panel.StopShakingSlots();
    _equippingBullet = nullptr;
}

void PvpScreenViewController::OnEquipClicked(const Ref<mods::SpecialBulletData>& bullet) {
    if (PvpLoadoutWithSpecialBulletsView* panel = LoadoutWithSpecialBullets()) panel->StartShakingSlots();
    _equippingBullet = bullet;
}

void PvpScreenViewController::OnUnequipClicked(const Ref<mods::SpecialBulletData>& bullet) {
    // A drawer row names the bullet that it was filled with, and none before its first fill.
    if (!bullet) return;
    const int slot = bullet->LoadoutSlotIndex();
    if (slot >= 0) App::SpecialBulletManager().Loadout().UnequipBulletAtSlot(slot);
}

void PvpScreenViewController::ShowBulletInfo(const Ref<mods::SpecialBulletData>& bullet) {
    // As for unequipping: a drawer row before its first fill has no bullet to show.
    if (!bullet) return;
    if (!_bulletInfoPopupView) _bulletInfoPopupView = _popups->Get<mods::PvpLoadoutBulletInfoPopupView>();
    _bulletInfoPopupView->Setup(bullet, Guard(this, &PvpScreenViewController::GoToSpecialBulletsStore));
    _bulletInfoPopupView->Show();
}

void PvpScreenViewController::GoToSpecialBulletsStore() {
    if (IsSearching()) return;
    if (_bulletInfoPopupView && _bulletInfoPopupView->IsShowing()) _bulletInfoPopupView->Dismiss();
    if (_specialBulletsInventoryView && _specialBulletsInventoryView->IsOpen()) _specialBulletsInventoryView->Close();
    const auto screen = Present(menus::MenusScreen::PacksStore);
    if (auto* store = dynamic_cast<store::IPackStoreScreenViewController*>(screen.get()))
        store->SelectSubCategory(store::Category::SpecialBullets);
}

void PvpScreenViewController::OnInventoryClosing() {
    if (PvpLoadoutWithSpecialBulletsView* panel = LoadoutWithSpecialBullets()) panel->UnfocusSlots();
}

void PvpScreenViewController::OnInventoryClosed() {
    if (PvpLoadoutWithSpecialBulletsView* panel = LoadoutWithSpecialBullets()) {
        panel->EnableSpecialBulletSlotClickableArea();
        panel->StopShakingSlots();
    }
    _equippingBullet = nullptr;
}

}  // namespace karvex::pvp
