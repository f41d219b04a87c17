#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/gear/gear_types.h"

namespace karvex::gear {

/// Translates between the ids of the first gear catalogue, which saves and servers may still name, and today's.
class GearMergeManager {
public:
    explicit GearMergeManager(const std::vector<Ref<GearData>>& catalogue);
    /// Built on first use, from the gear manager's catalogue in the language of that moment.
    static const GearMergeManager& Instance();

    /// Both answer an id that has no counterpart unchanged.
    std::string TranslateId(const std::string& id) const;
    std::string TranslateToOldId(const std::string& id) const;

private:
    std::map<std::string, std::string> _oldToNewIds;
    std::map<std::string, std::string> _newToOldIds;
};

}  // namespace karvex::gear
