#pragma once

#include "framework/localization/locale_plugin.h"

namespace karvex::compliance {

/// Decides whether the edition, or the country that the player seems to be in, forbids blood.
class BloodDisabler {
public:
    explicit BloodDisabler(localization::UserLocationGetter location = {}) : _location(location) {}

    bool ShouldDisable() const;

private:
    localization::UserLocationGetter _location;
};

}  // namespace karvex::compliance
