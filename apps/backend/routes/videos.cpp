// The two video sites' metadata services, which a live-ops popup's video frame asks for its video's title, thumbnail
// and page. The videos are the world's records "videos", by site and id ("youtube/kvxSpringOps"), seeded from
// content/backend/videos.json the first time they are asked for; each counts in "asked" how often it was asked for.
// An id the world does not hold is not found. Addresses in the answers are the stand-in's own.
#include <fmt/core.h>

#include <string>

#include "backend/routes.h"

namespace karvex::backend {
namespace {

constexpr const char* Kind = "videos";

OrderedMap<std::string, JsonValue>& Videos(World& world) {
    OrderedMap<std::string, JsonValue>& videos = world.records[Kind];
    if (videos.empty()) {
        for (const auto& [site, known] : world.Content("backend/videos.json").Members()) {
            for (auto [id, video] : known.Members()) {
                JsonValue record = video;
                record.Set("asked", 0);
                videos.insert_or_assign(fmt::format("{}/{}", site, id), record);
            }
        }
    }
    return videos;
}

/// The video's record, counted as asked for once more; none for an unknown one.
JsonValue* Asked(const WebCall& call, std::string_view site) {
    OrderedMap<std::string, JsonValue>& videos = Videos(call.world);
    const auto found = videos.find(fmt::format("{}/{}", site, call.matches.at(0)));
    if (found == videos.end()) return nullptr;
    found->second.Set("asked", found->second["asked"].AsInt() + 1);
    return &found->second;
}

std::string Address(const WebCall& call, std::string_view path) {
    const std::string host = call.request.headers["host"].AsString();
    return fmt::format("http://{}/videos/{}", host.empty() ? std::string("127.0.0.1") : host, path);
}

WebAnswer NotFound() {
    return WebAnswer::Json(JsonValue::Object({{"error", "Video not found"}}), 404);
}

/// The first site's feed entry: the title under "media$title", a thumbnail a size class, the page under "link".
WebAnswer GetYoutubeVideo(const WebCall& call) {
    const JsonValue* video = Asked(call, "youtube");
    if (!video) return NotFound();
    const std::string& id = call.matches.at(0);
    JsonValue thumbnails = JsonValue::Array();
    for (const JsonValue& size : (*video)["thumbnails"].Items()) {
        const std::string name = size.AsString();
        thumbnails.Append(JsonValue::Object(
            {{"url", Address(call, fmt::format("thumbnails/{}/{}.jpg", id, name))}, {"yt$name", name}}));
    }
    const JsonValue entry = JsonValue::Object({
        {"id", JsonValue::Object({{"$t", id}})},
        {"link", JsonValue::Array({JsonValue::Object(
                     {{"rel", "alternate"}, {"href", Address(call, fmt::format("youtube/watch/{}", id))}})})},
        {"media$group", JsonValue::Object({{"media$title", JsonValue::Object({{"$t", (*video)["title"]}})},
                                           {"media$thumbnail", thumbnails}})},
    });
    return WebAnswer::Json(JsonValue::Object({{"version", "1.0"}, {"entry", entry}}));
}

/// The second site's list of one video: its title, page and a thumbnail of each size it has.
WebAnswer GetVimeoVideo(const WebCall& call) {
    const JsonValue* video = Asked(call, "vimeo");
    if (!video) return NotFound();
    const std::string& id = call.matches.at(0);
    JsonValue entry = JsonValue::Object({
        {"id", id},
        {"title", (*video)["title"]},
        {"url", Address(call, fmt::format("vimeo/{}", id))},
    });
    for (const JsonValue& size : (*video)["thumbnails"].Items())
        entry.Set(size.AsString(), Address(call, fmt::format("thumbnails/{}/{}.jpg", id, size.AsString())));
    return WebAnswer::Json(JsonValue::Array({entry}));
}

KARVEX_WEB_ROUTE("GET /feeds/api/videos/([^/?]+)/?", GetYoutubeVideo);
KARVEX_WEB_ROUTE("GET /api/v2/video/([^/?]+)\\.json", GetVimeoVideo);

}  // namespace
}  // namespace karvex::backend
