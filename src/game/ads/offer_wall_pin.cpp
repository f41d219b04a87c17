/*
 * Registers the pin, an empty subclass of the window view, as a component.
 */
#include "game/ads/offer_wall_pin.h"

namespace karvex::ads {

KARVEX_COMPONENT(OfferWallPin);

}  // namespace karvex::ads
