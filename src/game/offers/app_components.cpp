// The offers' components of the application object.

#include "game/offers/banners/startup_banner_control.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/special/special_offer_dependencies_holder.h"

namespace karvex::offers {

KARVEX_COMPONENT(StartupBannerControl);
KARVEX_COMPONENT(FirstIapDoubleClient);
KARVEX_COMPONENT(SpecialOfferDependenciesHolder);

}  // namespace karvex::offers
