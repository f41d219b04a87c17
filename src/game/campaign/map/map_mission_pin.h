#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/campaign/model/level_type.h"

namespace karvex {
class Image;
class Toggle;
}  // namespace karvex

namespace karvex::campaign {

class RegionData;

/// A toggle on a city's page that stands for one kind of mission. The page drives it.
class MapMissionPin : public Component {
public:
    void Describe(Fields& fields) override;
    karvex::Toggle& Toggle() const { return *_toggle; }
    LevelType Type() const { return _levelType; }
    int RepetitionIndex() const { return _repetitionIndex; }
    bool Locked() const;
    void SetLocked(bool locked);

private:
    LevelType _levelType = LevelType::Normal;
    int _repetitionIndex = 0;
    Ref<SceneObject> _locked;
    Ref<SceneObject> _available;
    // A template that names no toggle gets the one on the pin's own object, bound when the pin is made rather than
    // looked up at first use: the content binds a required reference of a component to its own object that way.
    Ref<karvex::Toggle> _toggle;
};

/// The pin of the primary missions, in a ring that fills as they are completed.
class MapMissionPinNormal final : public MapMissionPin {
public:
    void Describe(Fields& fields) override;
    void UpdateProgress(const RegionData& data);

private:
    Ref<Image> _primaryProgress;
    Ref<SceneObject> _progressDone;
};

/// The pin of the spec ops, with a mark for each that is completed.
class MapMissionPinSpecial final : public MapMissionPin {
public:
    void Describe(Fields& fields) override;
    void UpdateProgress(const RegionData& data);

private:
    std::vector<Ref<SceneObject>> _specOpsProgress;
    Ref<SceneObject> _progressDone;
};

}  // namespace karvex::campaign
