#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex {
class Image;
}
namespace karvex::ui {
class PopupFactory;
}

namespace karvex::campaign {

class Region;

struct PinPvPLockAbTestConfig : remoteconfig::ClientConfig<PinPvPLockAbTestConfig, "PinPvPLock"> {
    bool IsEnabled = false;

    void Describe(Fields& fields) { fields("IsEnabled", IsEnabled); }
};

/// Advertises the arena on the first city's page before it opens. Selected, it covers the mission's info with its own.
class MapMissionPinPvPLocked : public Component {
public:
    static bool ShouldShowPin();

    void Describe(Fields& fields) override;
    /// Destroys the pin unless it should show.
    void Setup(SceneObject& missionInfoPanel, ui::PopupFactory& popups);
    bool IsReady() const { return static_cast<bool>(_missionInfoPanel); }
    bool SelectState() const { return _selectState; }
    void SetSelectState(bool selected);
    void OnToggle();

private:
    void OnStart() override;
    Routine ExplainAtFirstSight();

    Ref<Region> _region;
    Ref<SceneObject> _pinHint;
    Ref<Image> _progressCircleSelected;
    Ref<Image> _progressCircleUnselected;
    /// The first includes the info panel.
    std::vector<Ref<SceneObject>> _selectedLook;
    std::vector<Ref<SceneObject>> _unselectedLook;

    Ref<SceneObject> _missionInfoPanel;
    Ref<ui::PopupFactory> _popups;
    bool _selectState = false;
};

}  // namespace karvex::campaign
