// The news mailbox on the web port: the news that every player gets and the player's own messages, newer than the
// "since" asked, and the images they point to. The world's records "inbox" / "news" and "inbox" / <player id> hold a
// list each when a test or a script sets them; otherwise the shipped content/backend/inbox/news.json serves.
#include <cctype>
#include <string>

#include "backend/routes.h"
#include "base/files.h"
#include "base/guid.h"

namespace karvex::backend {
namespace {

std::string BaseUrl(const WebCall& call) {
    const std::string host = call.request.headers["host"].AsString();
    return "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/";
}

/// An entry as the mailbox sends it: a release date from "daysAgo", an image path made an address, and a personal
/// message's payload as a text that holds JSON.
JsonValue Sent(const WebCall& call, JsonValue entry) {
    if (entry.Contains("daysAgo")) {
        const std::int64_t released = call.world.UnixNow() - entry["daysAgo"].AsInt64() * 86400;
        entry.Set("releaseDate", DateTime::FromUnixSeconds(released).ToString("yyyy-MM-ddTHH:mm:ss") + "Z");
        entry.Remove("daysAgo");
    }
    if (entry["values"].IsObject()) {
        JsonValue values = entry["values"];
        for (const char* image : {"image_upload", "thumbnail_upload"}) {
            const std::string path = values[image].AsString();
            if (path.starts_with("inbox/images/")) values.Set(image, BaseUrl(call) + path);
        }
        entry.Set("values", values);
    }
    if (entry["payload"].IsObject()) {
        entry.Set("resources", JsonValue::Object({{"payload", entry["payload"].Dump()}}));
        entry.Remove("payload");
    }
    return entry;
}

/// An entry without a readable date is kept whatever the "since".
bool IsSince(const JsonValue& entry, std::int64_t since) {
    const std::optional<DateTime> date = DateTime::TryParse(entry["releaseDate"].AsString());
    return !date || date->ToUnixSeconds() >= since;
}

WebAnswer GetNews(const WebCall& call) {
    const std::string player = call.request.query["player"].AsString();
    if (!Guid::TryParse(player)) return WebAnswer::Json(JsonValue::Object({{"error", "player is no GUID"}}), 400);
    const std::int64_t since = std::atoll(call.request.query["since"].AsString().c_str());
    const JsonValue shipped = call.world.Content("backend/inbox/news.json");
    const auto* records = call.world.records.Find("inbox");
    const JsonValue* news = records ? records->Find("news") : nullptr;
    const JsonValue* personal = records ? records->Find(player) : nullptr;
    JsonValue answer = JsonValue::Array();
    const JsonValue lists[] = {news ? *news : shipped["news"], personal ? *personal : shipped["personal"]};
    for (const JsonValue& list : lists) {
        for (const JsonValue& entry : list.Items()) {
            JsonValue sent = Sent(call, entry);
            if (IsSince(sent, since)) answer.Append(std::move(sent));
        }
    }
    return WebAnswer::Json(answer);
}

WebAnswer GetImage(const WebCall& call) {
    const std::string name = call.matches.at(0);
    for (const char letter : name) {
        if (!std::isalnum(static_cast<unsigned char>(letter)) && letter != '_' && letter != '-' && letter != '.')
            return {404, "no such image"};
    }
    const std::filesystem::path path = call.world.RootFolder() / "content" / "backend" / "inbox" / name;
    std::error_code missing;
    if (name.find("..") != std::string::npos || !std::filesystem::is_regular_file(path, missing))
        return {404, "no such image"};
    return {200, ReadFile(path), "image/png"};
}

KARVEX_WEB_ROUTE("GET /public/karvex/news", GetNews);
KARVEX_WEB_ROUTE("GET /inbox/images/([^/?]+)", GetImage);

}  // namespace
}  // namespace karvex::backend
