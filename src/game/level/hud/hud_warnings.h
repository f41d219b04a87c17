#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"
#include "game/level/screens/warning_type.h"

namespace karvex::level {

/// Shows the newest of the targets' warnings. "Spotted" stays up until no warning is left.
class HUDWarnings : public Component {
public:
    using WarningType = level::WarningType;

    struct Warning {
        WarningType Type = WarningType::None;
        /// The warning id of the person or target that registered it.
        int Id = 0;
    };

    void Describe(Fields& fields) override;

    /// A known id keeps its place and changes its type.
    void AddWarning(WarningType warningType, int id);
    void RemoveWarning(int id);
    /// Shows the newest warning's type, or none.
    void UpdateWarning();
    /// Switches the banners and plays the warning's sound, unless "Spotted" is up and the warning is not none.
    void SetWarning(WarningType warning);
    /// The warning last set; the tests read it rather than the banners.
    WarningType CurrentWarning() const { return _currentWarning; }

private:
    void OnStart() override { UpdateWarning(); }
    /// The object of a warning type; none for `None`.
    Ref<SceneObject> Banner(WarningType type) const;

    // One object per warning type; any may be missing.
    Ref<SceneObject> _cautionRunning;
    Ref<SceneObject> _cautionMissed;
    Ref<SceneObject> _cautionBody;
    Ref<SceneObject> _cautionKill;
    Ref<SceneObject> _cautionDamage;
    Ref<SceneObject> _spotted;
    core::AudioClipInfo _cautionSound;
    core::AudioClipInfo _dangerSound;
    /// Newest first.
    std::vector<Warning> _warnings;
    WarningType _currentWarning = WarningType::None;
};

}  // namespace karvex::level
