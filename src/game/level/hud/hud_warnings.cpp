/*
 * Keeps a list of warnings, one per id, and shows one banner for it. Adding or removing an entry
 * changes the list and then runs `UpdateWarning`, which takes the type at the front, or `None` for
 * an empty list, and hands it to `SetWarning` for the banners and the sound.
 */
#include "game/level/hud/hud_warnings.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "framework/core/utils/component_extensions.h"

namespace karvex::level {

KARVEX_COMPONENT(HUDWarnings);

void HUDWarnings::Describe(Fields& fields) {
    fields("_cautionRunning", _cautionRunning);
    fields("_cautionMissed", _cautionMissed);
    fields("_cautionBody", _cautionBody);
    fields("_cautionKill", _cautionKill);
    fields("_cautionDamage", _cautionDamage);
    fields("_spotted", _spotted);
    fields("_cautionSound", _cautionSound);
    fields("_dangerSound", _dangerSound);
}

Ref<SceneObject> HUDWarnings::Banner(WarningType type) const {
    switch (type) {
        case WarningType::CautionRunning: return _cautionRunning;
        case WarningType::CautionMissed: return _cautionMissed;
        case WarningType::CautionBody: return _cautionBody;
        case WarningType::CautionKill: return _cautionKill;
        case WarningType::CautionDamage: return _cautionDamage;
        case WarningType::Spotted: return _spotted;
        case WarningType::None: break;
    }
    return {};
}

// New ids go in at the front, the place that decides what shows. A known id is changed where it
// stands, so its new type reaches the screen at once only if it is the front entry.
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
    // Runs for an unknown id too, so the front warning is applied again even when nothing was
    // erased.
    UpdateWarning();
}

void HUDWarnings::UpdateWarning() {
    SetWarning(_warnings.empty() ? WarningType::None : _warnings.front().Type);
}

void HUDWarnings::SetWarning(WarningType warning) {
    // "Spotted" gives way to `None` alone. With Spotted from id 3 and CautionBody from id 5,
    // removing 3 brings CautionBody here and returns with the banner still up; removing 5 then
    // empties the list, and `None` clears it.
    if (warning != WarningType::None && _currentWarning == WarningType::Spotted) return;
    for (const WarningType type : {WarningType::CautionRunning, WarningType::CautionMissed, WarningType::CautionBody,
                                   WarningType::CautionKill, WarningType::CautionDamage, WarningType::Spotted}) {
        // `None` matches no entry of the list, so it switches every banner off.
        core::SetActive(Banner(type), type == warning);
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
