/*
 * Turns the server's section into the configuration in use and decides whether the feature is on
 * for this player. The payload's optional list of cards becomes a present one on conversion, and
 * its presence later tells a received configuration from the defaults.
 */
#include "game/weapons/model/special_bullets_config.h"

#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"

namespace karvex::weapons {

void SpecialBulletsConfig::CardConfigs::Describe(Fields& fields) {
    fields("id", id);
    fields("bulletInfos", bulletInfos);
    fields("cost", cost);
    fields("overrideDescription", overrideDescription);
    fields("overrideTitle", overrideTitle);
    fields("overridePack", overridePack);
    fields("overrideImage", overrideImage);
}

void SpecialBulletsConfig::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("inventoryEnabled", inventoryEnabled);
    fields("unlockTopRegion", UnlockTopRegion);
    fields("storeCards", StoreCards);
}

void SpecialBulletsPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("inventoryEnabled", inventoryEnabled);
    fields("unlockTopRegion", unlockTopRegion);
    fields("storeCards", storeCards);
}

SpecialBulletsConfig SpecialBulletsPayload::Convert() const {
    SpecialBulletsConfig config;
    config.enabled = enabled;
    config.inventoryEnabled = inventoryEnabled;
    config.UnlockTopRegion = unlockTopRegion;
    // Never left empty: a section without cards would otherwise keep Enabled() false for good.
    config.StoreCards = storeCards.value_or(std::vector<SpecialBulletsConfig::CardConfigs>());
    return config;
}

bool SpecialBulletsConfig::Enabled() const {
    // The application is tested before its user is read. The region bound is inclusive: with
    // UnlockTopRegion 3, a top region of 3 passes and 2 does not.
    return enabled && App::IsValid() && App::User().Regions().Top()->Number() >= UnlockTopRegion &&
           StoreCards.has_value();
}

}  // namespace karvex::weapons
