#include "game/store/legacy/packs_store_screen.h"

#include "game/app/app.h"
#include "game/store/legacy/packs_store.h"

namespace karvex::menus {

PackStoreScreenViewController::PackStoreScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::PacksStore, input), _packsStore(AddWindow<store::PacksStore>()) {
    // No screen background window goes under it: the store's window draws its own full-screen backdrop, shared by
    // every window that covers the menus.
    AddTopBar(App::CurrentGameMode());
}

void PackStoreScreenViewController::SelectSubCategory(store::Category category) {
    _packsStore->SelectSubCategory(category);
}

void PackStoreScreenViewController::SelectSubCategoryFromObject(const std::any& object) {
    if (const auto* category = std::any_cast<store::Category>(&object)) SelectSubCategory(*category);
}

}  // namespace karvex::menus
