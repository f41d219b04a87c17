// Components that only content names.

#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::app {

/// Leaves only errors in the printed log. The log's listeners still hear every level: the game's own, the crash
/// handlers, act on errors and exceptions alone, so filtering them as well would change nothing that the game does.
class EngineLogDisabler : public Component {
    void OnCreate() override { Log::SetConsoleLevel(LogLevel::Error); }
};

/// Shows its object only from a quality tier up.
class QualityEnabler : public Component {
public:
    void Describe(Fields& fields) override { fields("_qualityEnableTreshold", _qualityEnableTreshold); }

private:
    void OnEnable() override {
        // The settings in force rather than App's: the start-up loading screen shows such objects before App exists.
        GetSceneObject().SetActive(graphics::KarvexQualitySettings::InForce().CurrentBaseQuality() >=
                                   _qualityEnableTreshold);
    }

    graphics::KarvexBaseQuality _qualityEnableTreshold = graphics::KarvexBaseQuality::Low;
};

KARVEX_COMPONENT(EngineLogDisabler);
KARVEX_COMPONENT(QualityEnabler);

}  // namespace karvex::app
