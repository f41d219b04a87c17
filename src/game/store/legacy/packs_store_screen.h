#pragma once

#include <any>

#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/store/packstore/screens/pack_store_screen.h"

namespace karvex::store {
class PacksStore;
}

namespace karvex::menus {

/// The menus' older packs store screen, which serves the store when the pack store's configuration switches it off.
class PackStoreScreenViewController final : public MenuScreenViewController,
                                            public store::IPackStoreScreenViewController {
public:
    explicit PackStoreScreenViewController(const ui::ScreenViewControllerInput& input);

    void SelectSubCategory(store::Category category) override;
    /// The same for a pack-store category held as an untyped object; an object of any other type is ignored. For a
    /// layout binding that opens a category from an object: none of ours does, our buttons open categories by name.
    void SelectSubCategoryFromObject(const std::any& object);
    /// The store button goes through the currency chooser.
    bool HasChooseCurrencyScreenBefore() const override { return true; }

private:
    Ref<store::PacksStore> _packsStore;
};

}  // namespace karvex::menus
