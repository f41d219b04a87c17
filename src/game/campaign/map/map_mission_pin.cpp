/*
 * Ties the parts of a city page's mission pins to the names the content gives them and keeps their
 * look in step with the model. The lock has no flag of its own: it is read back from the object
 * that shows it. Progress is worked out afresh from the region's data on each update, so updates
 * can be repeated in any order.
 */
#include "game/campaign/map/map_mission_pin.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/image.h"
#include "game/campaign/model/region_data.h"

namespace karvex::campaign {

KARVEX_COMPONENT(MapMissionPin);
KARVEX_COMPONENT(MapMissionPinNormal);
KARVEX_COMPONENT(MapMissionPinSpecial);

void MapMissionPin::Describe(Fields& fields) {
    fields("_levelType", _levelType);
    fields("_repetitionIndex", _repetitionIndex);
    fields.Required("_locked", _locked);
    fields.Required("_available", _available);
    fields.Required("_toggle", _toggle);
}

bool MapMissionPin::Locked() const {
    return _locked->ActiveSelf();
}

void MapMissionPin::SetLocked(bool locked) {
    // The two objects are switched as opposites, and Locked() reads just the first, so a change to
    // one alone would leave the pin's look and its answer apart.
    _locked->SetActive(locked);
    _available->SetActive(!locked);
}

void MapMissionPinNormal::Describe(Fields& fields) {
    MapMissionPin::Describe(fields);
    fields.Required("_primaryProgress", _primaryProgress);
    fields.Required("_progressDone", _progressDone);
}

void MapMissionPinNormal::UpdateProgress(const RegionData& data) {
    const bool isDone = data.NormalLevels().IsAllCompleted();
    _primaryProgress->SetFillAmount(data.PrimaryMissionsCompletionRate());
    // The ring gives way to the done object once every normal level is completed, so the two never
    // show together.
    _primaryProgress->GetSceneObject().SetActive(!isDone);
    _progressDone->SetActive(isDone);
}

void MapMissionPinSpecial::Describe(Fields& fields) {
    MapMissionPin::Describe(fields);
    fields("_specOpsProgress", _specOpsProgress);
    fields.Required("_progressDone", _progressDone);
}

void MapMissionPinSpecial::UpdateProgress(const RegionData& data) {
    const bool isDone = data.SpecialLevels().IsAllCompleted();
    const auto completed = static_cast<std::size_t>(std::ranges::distance(data.SpecialLevels().Completed()));
    // The first marks light for the missions completed, whichever they are. A page authored with more marks than its
    // city has spec ops keeps the marks beyond them dark: they stand for no mission.
    for (std::size_t mark = 0; mark < _specOpsProgress.size(); ++mark) {
        // With five marks and three missions completed, marks 0 to 2 light. At five of five they
        // all go dark, and the done object stands in for them.
        _specOpsProgress[mark]->SetActive(!isDone && mark < completed);
    }
    _progressDone->SetActive(isDone);
}

}  // namespace karvex::campaign
