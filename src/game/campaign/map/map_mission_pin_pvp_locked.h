#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex {
class Image;
}
namespace karvex::menus {
class DialogPopup;
}

namespace karvex::campaign {

class Region;

struct PinPvPLockAbTestConfig : remoteconfig::ClientConfig<PinPvPLockAbTestConfig, "PinPvPLock"> {
    bool IsEnabled = false;

    void Describe(Fields& fields) { fields("IsEnabled", IsEnabled); }
};

/// Advertises the arena on the first city's page before it opens. Selected, it covers the mission's info with its own.
/// Its fields are in the order of the pin's record, private, and so with the leading underscore of every private
/// field; the content keeps the record's names.
class MapMissionPinPvPLocked : public Component {
public:
    /// The pin is for players still in the first city who completed a spec op there; its ring fills with the five.
    static constexpr int requiredRegion = 0;
    static constexpr int requiredSpecOpsProgress = 1;
    static constexpr int numberOfSpecOpsLevels = 5;

    static bool ShouldShowPin();

    void Describe(Fields& fields) override;
    /// Destroys the pin unless it should show.
    void Setup(SceneObject& missionInfoPanel, menus::DialogPopup& dialogPopup);
    /// Set up by the map.
    bool IsReady() const { return _isReady; }
    bool SelectState() const { return _selectState; }
    void SetSelectState(bool selected);
    void OnToggle();

private:
    /// A pin that should not show goes as soon as its page is made.
    void OnCreate() override;
    void OnStart() override;
    /// Selected, the pin lights up and its panel takes the place of the mission's info.
    void OnSelectStateChanged();
    Routine ExplainAtFirstSight();

    Ref<Region> _region;
    Ref<SceneObject> _pvPInfoPanel;
    Ref<SceneObject> _pinHint;
    Ref<Image> _progressCircleSelected;
    Ref<Image> _progressCircleUnselected;
    Ref<Image> _selectedPinSprite;
    Ref<Image> _pinBackground;
    Ref<SceneObject> _iconLockedLight;
    Ref<SceneObject> _iconLockedDark;

    Ref<SceneObject> _missionInfoPanel;
    Ref<menus::DialogPopup> _dialogPopup;
    bool _isReady = false;
    bool _selectState = false;
    // The pin keeps no toggle, nor the flag that its toggle's first change, sent as it starts, has passed. The
    // engine's toggle shows its own "On" and "Off" children by its value, and those are the pin's two backgrounds,
    // which its select state drives; so the pin is a plain button, which reports only taps and sends nothing as it
    // starts: every call of `OnToggle` is a tap.
};

}  // namespace karvex::campaign
