/*
 * Builds the older packs store's menu screen from a background window, the store window and a top
 * bar, and passes category choices on to the store window.
 */
#include "game/store/legacy/packs_store_screen.h"

#include "game/app/app.h"
#include "game/store/legacy/packs_store.h"

namespace karvex::menus {

PackStoreScreenViewController::PackStoreScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::PacksStore, input) {
    AddWindowView(ScreenBackgroundWindow());
    _packsStore = AddWindow<store::PacksStore>();
    AddTopBar(App::CurrentGameMode());
}

void PackStoreScreenViewController::SelectSubCategory(store::Category category) {
    _packsStore->SelectSubCategory(category);
}

void PackStoreScreenViewController::SelectSubCategoryFromObject(const std::any& object) {
    // The pointer form of any_cast gives null for an empty object or another type instead of
    // throwing.
    if (const auto* category = std::any_cast<store::Category>(&object)) SelectSubCategory(*category);
}

}  // namespace karvex::menus
