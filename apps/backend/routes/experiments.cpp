// The configurations' experiments: which group of each test a device is in, and what that group is served.
#include "backend/routes/experiments.h"

#include <cstdint>
#include <string_view>

#include "base/errors.h"

namespace karvex::backend {
namespace {

constexpr const char* Groups = "experimentGroups";
constexpr const char* Withdrawals = "experimentWithdrawals";

/// A number from 0 to 99 that stays the same for a device and a test, whatever else the world holds.
int Bucket(const std::string& deviceId, const std::string& test) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char letter : deviceId + "/" + test) {
        hash ^= static_cast<unsigned char>(letter);
        hash *= 1099511628211ULL;
    }
    return static_cast<int>(hash % 100);
}

std::string DrawGroup(const JsonValue& experiment, int bucket) {
    int upTo = 0;
    for (const JsonValue& group : experiment["groups"].Items()) {
        upTo += group["share"].AsInt();
        if (bucket < upTo) return group["name"].AsString();
    }
    return {};
}

JsonValue FindGroup(const JsonValue& experiment, const std::string& name) {
    for (const JsonValue& group : experiment["groups"].Items()) {
        if (group["name"].AsString() == name) return group;
    }
    return {};
}

/// Whether some group of the experiment changes `part` ("config" or "sections") of what is served.
bool Changes(const JsonValue& experiment, std::string_view part) {
    for (const JsonValue& group : experiment["groups"].Items()) {
        if (group.Contains(part)) return true;
    }
    return false;
}

/// Notes each test that the query reports with a negative version ("abt[name]", one value per report, joined by
/// commas): the game has withdrawn the player from it.
void NoteWithdrawals(World& world, const std::string& deviceId, const JsonValue& query) {
    JsonValue withdrawn = world.records[Withdrawals].ValueOr(deviceId);
    if (!withdrawn.IsObject()) withdrawn = JsonValue::Object();
    const JsonValue before = withdrawn;
    for (const JsonMember& member : query.Members()) {
        const std::string_view name = member.key;
        if (!name.starts_with("abt[") || !name.ends_with("]")) continue;
        const std::string versions = "," + member.value.AsString();
        if (versions.find(",-") != std::string::npos) withdrawn.Set(std::string(name.substr(4, name.size() - 5)), true);
    }
    if (!(withdrawn == before)) world.records[Withdrawals][deviceId] = withdrawn;
}

/// Places the device in a group of each experiment that changes `part` and that it has not been withdrawn from, lists
/// those tests under "VornABTests" and lays each group's `part` over `served`.
JsonValue ServeToDevice(World& world, const std::string& deviceId, JsonValue served, std::string_view part) {
    if (deviceId.empty()) return served;
    JsonValue placed = world.records[Groups].ValueOr(deviceId);
    if (!placed.IsObject()) placed = JsonValue::Object();
    const JsonValue withdrawn = world.records[Withdrawals].ValueOr(deviceId);
    JsonValue tests = served["VornABTests"]["tests"].IsArray() ? served["VornABTests"]["tests"] : JsonValue::Array();
    bool listed = false;
    for (const auto& [name, experiment] : world.experiments.Members()) {
        const std::string test(name);
        if (!Changes(experiment, part) || withdrawn[test].IsBool()) continue;
        std::string chosen = placed[test].AsString();
        // A group that the experiment no longer has is drawn again.
        if (FindGroup(experiment, chosen).IsNull()) chosen = DrawGroup(experiment, Bucket(deviceId, test));
        const JsonValue group = FindGroup(experiment, chosen);
        if (group.IsNull()) continue;
        placed.Set(test, chosen);
        tests.Append(JsonValue::Object(
            {{"name", test}, {"group", chosen}, {"version", experiment["version"].AsInt()}, {"state", "running"}}));
        served.Merge(group[part]);
        listed = true;
    }
    if (!(world.records[Groups].ValueOr(deviceId) == placed)) world.records[Groups][deviceId] = placed;
    // The client configuration always lists its tests; the game server's only when it runs some.
    if (listed || part == "config") served.Set("VornABTests", JsonValue::Object({{"tests", tests}}));
    return served;
}

}  // namespace

JsonValue ConfigurationForDevice(World& world, const std::string& deviceId, JsonValue config, const JsonValue& query) {
    if (!deviceId.empty()) NoteWithdrawals(world, deviceId, query);
    return ServeToDevice(world, deviceId, std::move(config), "config");
}

JsonValue SectionsForDevice(World& world, const std::string& deviceId, JsonValue sections) {
    return ServeToDevice(world, deviceId, std::move(sections), "sections");
}

int SetExperimentGroup(World& world, const std::string& test, const std::string& group, const std::string& deviceId) {
    const JsonValue experiment = world.experiments[test];
    if (!experiment.IsObject()) throw ArgumentError("no such experiment: " + test);
    if (FindGroup(experiment, group).IsNull()) throw ArgumentError("the experiment " + test + " has no group " + group);
    auto& placed = world.records[Groups];
    if (!deviceId.empty()) {
        JsonValue groups = placed.ValueOr(deviceId);
        placed[deviceId] = groups.IsObject() ? groups.Set(test, group) : JsonValue::Object({{test, group}});
        return 1;
    }
    int moved = 0;
    for (auto& [device, groups] : placed) {
        if (!groups[test].IsString()) continue;
        groups.Set(test, group);
        ++moved;
    }
    return moved;
}

}  // namespace karvex::backend
