#pragma once

#include "base/fields.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::campaign {

struct MissionsConfig : remoteconfig::ClientConfig<MissionsConfig, "Missions"> {
    /// Mission texts prefer their keys with "New" appended.
    bool NewStoryline = false;

    void Describe(Fields& fields) { fields("NewStoryline", NewStoryline); }
};

}  // namespace karvex::campaign
