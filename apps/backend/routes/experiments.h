#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// The client configuration as one device is served it: the device is placed in a group of each experiment of
/// `World::experiments` whose groups change the client configuration ("config") the first time (kept under records
/// "experimentGroups" / the device id), those tests are listed under "VornABTests" and their groups' records laid over
/// `config`. A device without an id is in none. A test that the download's query reports with a negative version
/// ("abt[name]=-3") is one the game has withdrawn the player from: from then on the device is served neither its test
/// nor its group, by either configuration (kept under records "experimentWithdrawals" / the device id).
JsonValue ConfigurationForDevice(World& world, const std::string& deviceId, JsonValue config, const JsonValue& query);

/// Likewise the game server's sections for the device that its game named on authenticating: the experiments whose
/// groups change the sections ("sections") are listed in the section "VornABTests" and their groups' sections laid
/// over `sections`. A device keeps one group of a test whichever configuration placed it.
JsonValue SectionsForDevice(World& world, const std::string& deviceId, JsonValue sections);

/// Puts a device, or every device placed in the test so far when `deviceId` is empty, in the group; answers how many.
/// Throws `ArgumentError` for an unknown test or group.
int SetExperimentGroup(World& world, const std::string& test, const std::string& group, const std::string& deviceId);

}  // namespace karvex::backend
