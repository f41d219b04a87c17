/*
 * Composes each text on its first request, stores it and returns a reference to the stored string;
 * a text given by the scene is not empty and so is kept, while one composed as empty is composed
 * again next time.
 */
#include "game/level/scripting/mission_briefing.h"

#include "game/campaign/model/level_data.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {

void MissionBriefing::Describe(Fields& fields) {
    fields("_briefing", _briefing);
    fields("_briefingShort", _briefingShort);
    fields("_missionCode", _missionCode);
}

const std::string& MissionBriefing::GetBriefingShort() {
    if (_briefingShort.empty()) _briefingShort = CreateBriefingShort();
    return _briefingShort;
}

const std::string& MissionBriefing::GetBriefingFull() {
    if (_briefing.empty()) _briefing = CreateBriefingFull();
    return _briefing;
}

const std::string& MissionBriefing::MissionCode() {
    if (_missionCode.empty()) _missionCode = LevelController::Data()->MissionCode();
    return _missionCode;
}

}  // namespace karvex::level
