#pragma once

#include "game/store/packstore/pack_store_types.h"

namespace karvex::store {

/// What other screens ask of the pack store's screen, whichever form it takes.
class IPackStoreScreenViewController {
public:
    virtual ~IPackStoreScreenViewController() = default;
    /// Shows a category's panels; before the store is built, once it is.
    virtual void SelectSubCategory(Category category) = 0;
    /// Whether the store button goes through the currency chooser first.
    virtual bool HasChooseCurrencyScreenBefore() const = 0;
};

}  // namespace karvex::store
