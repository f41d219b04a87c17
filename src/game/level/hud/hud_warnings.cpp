#include "game/level/hud/hud_warnings.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "framework/core/utils/component_extensions.h"

namespace karvex::level {

KARVEX_COMPONENT(HUDWarnings);

void HUDWarnings::Describe(Fields& fields) {
    const auto banner = [&](std::string_view name, WarningType type) {
        fields(name, _banners[static_cast<std::size_t>(type)]);
    };
    banner("_cautionRunning", WarningType::CautionRunning);
    banner("_cautionMissed", WarningType::CautionMissed);
    banner("_cautionBody", WarningType::CautionBody);
    banner("_cautionKill", WarningType::CautionKill);
    banner("_cautionDamage", WarningType::CautionDamage);
    banner("_spotted", WarningType::Spotted);
    fields("_cautionSound", _cautionSound);
    fields("_dangerSound", _dangerSound);
}

void HUDWarnings::AddWarning(WarningType warningType, int id) {
    const auto known = std::ranges::find(_warnings, id, &Warning::Id);
    if (known != _warnings.end()) {
        known->Type = warningType;
    } else {
        _warnings.insert(_warnings.begin(), {warningType, id});
    }
    UpdateWarning();
}

void HUDWarnings::RemoveWarning(int id) {
    // The warnings are held by value, so the list has no missing entries to clear first. An id is registered once at
    // most (`AddWarning` changes a known one), so the first match is the only one.
    const auto registered = std::ranges::find(_warnings, id, &Warning::Id);
    if (registered != _warnings.end()) _warnings.erase(registered);
    UpdateWarning();
}

void HUDWarnings::UpdateWarning() {
    SetWarning(_warnings.empty() ? WarningType::None : _warnings.front().Type);
}

void HUDWarnings::SetWarning(WarningType warning) {
    if (warning != WarningType::None && _currentWarning == WarningType::Spotted) return;
    for (std::size_t type = 0; type < _banners.size(); ++type) {
        core::SetActive(_banners[type], type == static_cast<std::size_t>(warning));
    }

    if (const Ref<AudioSource> source = GetComponent<AudioSource>()) {
        if (warning == WarningType::None) {
            source->Stop();
        } else {
            core::AudioSourceExtensions::PlayOneShot(*source,
                                                     warning == WarningType::Spotted ? _dangerSound : _cautionSound);
        }
    }
    _currentWarning = warning;
}

}  // namespace karvex::level
