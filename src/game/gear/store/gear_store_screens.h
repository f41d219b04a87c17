#pragma once

#include "game/gear/gear_types.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::gear {

class GearStoreEquipScreen;
class GearStoreMain;

/// The gear store's first screen: its window over the figure, with the player's gear panel.
class GearStoreMainScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit GearStoreMainScreenViewController(const ui::ScreenViewControllerInput& input);

    /// Opens the slot, with the item selected, once the screen is ready.
    void ShowGearSlot(GearSlot slot, const Ref<GearData>& data);

private:
    void OnPresent() override;
    void OnDismiss() override;

    Ref<GearStoreMain> _main;
};

/// The items of one slot.
class GearStoreEquipScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit GearStoreEquipScreenViewController(const ui::ScreenViewControllerInput& input);

private:
    /// The arena's currency is in the top bar before the mini cards are laid out, and gone before the windows go.
    void OnPresentBeforeMiniCards() override;
    void OnDismissAfterMiniCards() override;
};

/// Opens the power-score page, where this build has one.
void PresentPowerScorePage(const ui::ScreenViewControllerInput& input);

}  // namespace karvex::gear
