/*
 * Takes over the id, name and title key at creation, and looks the title's text up again on every
 * call instead of keeping it.
 */
#include "game/store/items/simple_buyable.h"

#include "framework/localization/localization.h"

namespace karvex::store {

SimpleBuyable::SimpleBuyable(std::string uniqueId, std::string name, std::string titleLocalizationKey)
    : _uniqueId(std::move(uniqueId)), _name(std::move(name)), _titleLocalizationKey(std::move(titleLocalizationKey)) {}

std::string SimpleBuyable::Title() const {
    return localization::Localization::Get(_titleLocalizationKey);
}

}  // namespace karvex::store
