#pragma once

#include "base/fields.h"
#include "base/json.h"
#include "game/campaign/model/level_data.h"

namespace karvex::campaign {

/// Changes a mission's authored data as its designer would, by the names that its fields have in the content; the
/// other fields keep their values.
inline void Reauthor(MissionInfo& mission, const JsonValue& members) {
    JsonValue authored = ToJson(mission);
    for (const JsonMember& member : members.Members()) authored.Set(member.key, member.value);
    ReadJson(authored, mission);
}

}  // namespace karvex::campaign
