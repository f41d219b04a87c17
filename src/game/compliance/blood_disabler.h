#pragma once

#include "framework/localization/locale_plugin.h"

namespace karvex::compliance {

/// Decides whether the edition, or the country that the player seems to be in, forbids blood.
class BloodDisabler {
public:
    /// Keeps a copy of the getter it is handed: the getter holds nothing but its fixed table of languages, and reads
    /// the region and language afresh at each question, so the copy answers as the application's own one does.
    explicit BloodDisabler(localization::UserLocationGetter location = {}) : _location(location) {}

    bool ShouldDisable() const;

private:
    localization::UserLocationGetter _location;
};

}  // namespace karvex::compliance
