/*
 * Answers whether blood must be hidden: the edition is asked first, and only then the remote
 * configuration against the player's possible countries.
 */
#include "game/compliance/blood_disabler.h"

#include <algorithm>

#include "framework/core/app/runtime_info.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::compliance {

namespace {

struct BloodDisablerConfig : remoteconfig::ClientConfig<BloodDisablerConfig, "BloodDisabler"> {
    bool DisablePerCountry = false;
    std::vector<std::string> Countries;

    void Describe(Fields& fields) {
        fields("DisablePerCountry", DisablePerCountry);
        fields("Countries", Countries);
    }
};

}  // namespace

bool BloodDisabler::ShouldDisable() const {
    if (core::RuntimeInfo::IsChineseCompliant() || core::RuntimeInfo::IsKorea()) return true;
    const BloodDisablerConfig& config = BloodDisablerConfig::Get();
    // One shared code is enough: with Countries DE and FR and the possible country FR, the search
    // stops at FR. An empty list on either side matches nothing.
    return config.DisablePerCountry &&
           std::ranges::find_first_of(config.Countries, _location.PossibleCountries()) != config.Countries.end();
}

}  // namespace karvex::compliance
