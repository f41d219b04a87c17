/*
 * Puts the mod store's menu screen together once, at construction, and leaves the refreshing of
 * mod data to each presentation.
 */
#include "game/mods/views/mod_store_screen.h"

#include "game/app/app.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_store.h"
#include "game/offers/vault/dezives_vault_mini_card.h"

namespace karvex::mods {

ModStoreScreenViewController::ModStoreScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::ModStore, input) {
    AddWindow<ModStore>();
    AddWindow<offers::DezivesVaultMiniCard>();
    AddMiniCards(menus::MiniCardPosition::Top, false);
    AddTopBar(app::GameMode::ZivazAru);
}

void ModStoreScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    // Runs on every presentation, after the base class's own work, so a controller presented again
    // asks for the list again.
    app::App::ModManager().RefreshAvailableModsList();
}

}  // namespace karvex::mods
