// The live-ops popup service: the popups that rules show, and their pictures. The popups are the world's records
// "popups", seeded from content/backend/popups/popups.json the first time they are asked for; a record's
// "configVersionZeroId" is its version, and "endsAt" the end of its countdown, fixed when it was seeded.
#include <fmt/core.h>

#include <string>

#include "backend/routes.h"
#include "base/date_time.h"
#include "base/files.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr const char* Kind = "popups";

OrderedMap<std::string, JsonValue>& Popups(World& world) {
    OrderedMap<std::string, JsonValue>& popups = world.records[Kind];
    if (popups.empty()) {
        for (auto [id, sample] : world.Content("backend/popups/popups.json").Members()) {
            JsonValue record = sample;
            if (sample.Contains("endsInSeconds")) {
                const DateTime end = DateTime::FromUnixSeconds(world.UnixNow() + sample["endsInSeconds"].AsInt());
                record.Set("endsAt", end.ToString("O"));
            }
            popups.insert_or_assign(std::string(id), record);
        }
    }
    return popups;
}

std::string FileNameOf(const std::string& key) {
    return ReplaceAll(key, "resources/", "");
}

JsonValue Served(const std::string& id, const JsonValue& record, const std::string& host) {
    JsonValue images = JsonValue::Array();
    for (const JsonValue& image : record["images"].Items()) {
        const std::string key = image["key"].AsString();
        images.Append(JsonValue::Object({{"key", key},
                                         {"url", fmt::format("http://{}/popups/images/{}", host, FileNameOf(key))},
                                         {"templateKey", image["templateKey"]}}));
    }
    return JsonValue::Object({
        {"id", id},
        {"category", record["category"]},
        {"html", ReplaceAll(record["html"].AsString(), "$ENDS_AT$", record["endsAt"].AsString())},
        {"image", images.Items().empty() ? JsonValue::Object() : images.Items().front()},
        {"images", images},
        {"offers", JsonValue::Array()},
        {"backgroundImages", JsonValue::Array()},
        {"playerState", ""},
        {"metadata", ""},
        {"configVersionZeroId", record["configVersionZeroId"]},
    });
}

/// Each id asked for that the world holds; an unknown one is left out.
WebAnswer GetPopups(const WebCall& call) {
    const std::string host = call.request.headers["host"].AsString();
    OrderedMap<std::string, JsonValue>& popups = Popups(call.world);
    JsonValue served = JsonValue::Array();
    for (const std::string& id : Split(call.request.query["ids"].AsString(), ',')) {
        if (const auto found = popups.find(id); found != popups.end()) served.Append(Served(id, found->second, host));
    }
    return WebAnswer::Json(JsonValue::Object({{"popups", served}}));
}

WebAnswer GetImage(const WebCall& call) {
    const std::string& name = call.matches.at(0);
    const std::optional<std::string> bytes =
        IsSafeFileName(name) ? TryReadFile(call.world.RootFolder() / "content/backend/popups" / name) : std::nullopt;
    if (!bytes) return WebAnswer::Json(JsonValue::Object({{"error", "not found"}}), 404);
    const std::string type = name.ends_with(".gif") ? "image/gif" : name.ends_with(".png") ? "image/png" : "image/jpeg";
    return WebAnswer{200, *bytes, type};
}

KARVEX_WEB_ROUTE("GET /api/v1/games/([0-9]+)/popups", GetPopups);
KARVEX_WEB_ROUTE("GET /popups/images/([^/?]+)", GetImage);

}  // namespace
}  // namespace karvex::backend
