#pragma once

#include <string_view>
#include <vector>

#include "base/enum.h"
#include "engine/scene/component.h"

namespace karvex {
class Renderer;
}
namespace karvex::graphics {
class RenderSettingsAdditive;
}

namespace karvex::level {

/// `None` is the empty set: an object shown under no lighting, as the field stands before a scene sets it.
KARVEX_FLAGS(DayTime, None = 0, Daylight = 1, Nightlight = 2, Overcast = 4, Sunset = 8);

/// Shows its object only under some of the city's lightings, or draws it only through the scope.
class FilterByGameState : public Component {
public:
    void Describe(Fields& fields) override;
    /// `name` is that of the scene's lighting object.
    bool CheckIfShouldEnable(std::string_view name) const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void Filter();

    bool _scopeCamOnly = false;
    DayTime _dayTime = DayTime::None;
    bool _usingScope = false;
    /// The scope's state at the last change; it starts as in use, so that the first frame without it hides the
    /// renderers.
    bool _oldUsingScope = true;
    bool _shouldEnable = false;
    std::vector<Ref<Renderer>> _renderers;
    /// The scene's lighting object, whose name names the lighting.
    Ref<graphics::RenderSettingsAdditive> _renderSettingsAdditive;
};

}  // namespace karvex::level
