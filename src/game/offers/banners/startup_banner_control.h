#pragma once

#include <map>
#include <string>

#include "base/enum.h"
#include "engine/scene/component.h"

namespace karvex::offers {

/// Decides whether a start-up banner is due when the player enters the menus, and which one.
// TODO(offers): the daily rotation, the decline counts and their save section; until then no banner is due.
class StartupBannerControl : public Component {
public:
    KARVEX_ENUM(BannerType, Currency, Weapon, Region, Monthly, ZivazAru, Event, BlastFromThePast);
    using Parameters = std::map<std::string, std::string>;

    bool CanShowBanner() const { return false; }
    BannerType BannerTypeToShow() const { return BannerType::Currency; }
    bool HasPendingMapPopups() const { return false; }

    void BannerShown(BannerType, const Parameters&) {}
    void AcceptBanner(BannerType, const Parameters&) {}
    void DeclineBanner(BannerType, const Parameters&) {}
    void ConsumeBanner(BannerType) {}
};

}  // namespace karvex::offers
