/*
 * Turns a currency into a sprite name; a value without a case of its own gets the star.
 */
#include "game/offers/progressive/pack_pictures.h"

namespace karvex::offers {

std::string CurrencyIconOf(store::Currency currency) {
    switch (currency) {
        case store::Currency::Soft: return "gold";
        case store::Currency::Hard: return "diamond";
        case store::Currency::PVP: return "token";
        default: return "star";
    }
}

}  // namespace karvex::offers
