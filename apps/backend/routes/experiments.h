#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// The client configuration as one device is served it: the device is placed in a group of each experiment of
/// `content/backend/experiments.json` the first time (kept under records "experimentGroups" / the device id), its
/// tests are listed under "VornABTests" and its groups' records laid over `config`. A device without an id is in none.
JsonValue ConfigurationForDevice(World& world, const std::string& deviceId, JsonValue config);

/// Puts a device, or every device placed in the test so far when `deviceId` is empty, in the group; answers how many.
/// Throws `ArgumentError` for an unknown test or group.
int SetExperimentGroup(World& world, const std::string& test, const std::string& group, const std::string& deviceId);

}  // namespace karvex::backend
