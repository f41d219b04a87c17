#include "game/leaderboards/inbox/mailbox.h"

#include <algorithm>

#include "base/errors.h"
#include "base/fields.h"
#include "base/guard.h"
#include "base/guid.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "engine/http/url.h"
#include "engine/scene/global.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/player_profile.h"
#include "framework/core/app/region.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/net/rest/secure_networking.h"
#include "game/app/app.h"
#include "game/profile/profile.h"

namespace karvex::leaderboards {
namespace {

/// The settings "inbox": where the mailbox is. The address is a setting rather than a constant of the handler so that
/// each build, and the stand-in server, can name its own mailbox; it always ends with "/".
struct InboxSettings {
    std::string mailboxUrl;

    void Describe(Fields& fields) { fields("mailboxUrl", mailboxUrl); }
};

/// A member that is an object, or a text holding the JSON of one, read as texts by name; none otherwise. A metadata
/// or resources member that holds no such object leaves its message without an action or content rather than failing
/// the whole answer: one malformed entry would otherwise empty every player's inbox.
std::optional<JsonValue> ObjectOf(const JsonValue& value) {
    if (value.IsObject()) return value;
    if (!value.IsString()) return std::nullopt;
    const std::optional<JsonValue> parsed = JsonValue::TryParse(value.AsString());
    if (!parsed || !parsed->IsObject()) return std::nullopt;
    return parsed;
}

std::optional<std::string> TextOf(const JsonValue& object, const char* member) {
    if (!object.Contains(member) || !object[member].IsString()) return std::nullopt;
    return object[member].AsString();
}

std::optional<NewsAction> ActionOf(const std::optional<JsonValue>& metadata) {
    if (!metadata) return std::nullopt;
    const auto action = TextOf(*metadata, "action");
    const auto value = TextOf(*metadata, "value");
    if (!action || !value) return std::nullopt;
    return NewsAction{*action, *value};
}

/// A date that does not read sorts the message last, as a missing one does, rather than failing the whole answer for
/// one entry's malformed date.
DateTime ReleaseDateOf(const std::string& text) {
    if (text.empty()) return DateTime::MinValue();
    const std::optional<DateTime> date = DateTime::TryParse(text);
    return date ? DateTime(date->Ticks(), DateTimeKind::Utc) : DateTime::MinValue();
}

std::shared_ptr<NewsData> NewMessage(const MailboxServiceNews& entry, InboxNewsCategory category) {
    auto news = std::make_shared<NewsData>();
    news->Id = entry.id;
    news->Type = entry.type;
    news->Date = ReleaseDateOf(entry.releaseDate);
    news->Read = InboxReadingState::Instance().IsRead(entry.id);
    news->Category = category;
    return news;
}

MailboxServiceNews ReadEntry(const JsonValue& json) {
    if (!json.IsObject()) throw FormatError("an inbox entry is not an object");
    const auto text = [&](const char* member) { return TextOf(json, member).value_or(std::string()); };
    MailboxServiceNews entry{text("id"),   text("type"),     text("title"),    text("releaseDate"),
                             std::nullopt, json["metadata"], json["resources"]};
    if (json["values"].IsObject()) entry.values = FromJson<MailBoxServiceValues>(json["values"]);
    return entry;
}

}  // namespace

void MailBoxServiceValues::Describe(Fields& fields) {
    fields("body_text", body_text);
    fields("image_upload", image_upload);
    fields("thumbnail_upload", thumbnail_upload);
    fields("title", title);
    fields("url", url);
    fields("description", description);
    fields("subtitle", subtitle);
}

void MailBoxServiceResourcesMetadata::Describe(Fields& fields) {
    fields("action", action);
    fields("value", value);
}

void MailBoxServiceResourcesPayload::Describe(Fields& fields) {
    fields("title", title);
    fields("body", body);
    fields("metadata", metadata);
}

void MailBoxServiceResources::Describe(Fields& fields) {
    fields("payload", payload);
}

std::shared_ptr<NewsData> MainNewsConverter::Convert(const MailboxServiceNews& entry) {
    if (!entry.values) throw FormatError("a news entry has no values");
    auto news = NewMessage(entry, InboxNewsCategory::News);
    const MailBoxServiceValues& values = *entry.values;
    news->Description = values.body_text;
    news->Title = values.title;
    news->Name = entry.title;
    news->Image = values.image_upload;
    news->ThumbnailImage = values.thumbnail_upload;
    if (!entry.metadata.IsNull()) news->NewsAction = ActionOf(ObjectOf(entry.metadata));
    return news;
}

// The resources are the server's: where they, their payload or its title and body cannot be read, the message keeps
// what the entry itself carries rather than being dropped.
std::shared_ptr<NewsData> ClaimMessageConverter::Convert(const MailboxServiceNews& entry) {
    auto news = NewMessage(entry, InboxNewsCategory::Personal);
    const std::optional<JsonValue> resourcesObject = ObjectOf(entry.resources);
    if (!resourcesObject) return news;
    const auto resources = FromJson<MailBoxServiceResources>(*resourcesObject);
    // The payload is a text that holds JSON, not an object.
    if (!resources.payload) return news;
    const std::optional<JsonValue> payloadObject = JsonValue::TryParse(*resources.payload);
    if (!payloadObject || !payloadObject->IsObject()) return news;
    const auto payload = FromJson<MailBoxServiceResourcesPayload>(*payloadObject);
    if (!payload.title || !payload.body) return news;
    news->Title = *payload.title;
    news->Description = *payload.body;
    if (payload.metadata && payload.metadata->action && payload.metadata->value)
        news->NewsAction = NewsAction{*payload.metadata->action, *payload.metadata->value};
    return news;
}

MailboxServiceNewsConverter::MailboxServiceNewsConverter() {
    _converters["claim:message"] = std::make_unique<ClaimMessageConverter>();
    _converters["MainNews"] = std::make_unique<MainNewsConverter>();
}

NewsList MailboxServiceNewsConverter::Convert(const std::vector<std::optional<MailboxServiceNews>>& entries) {
    NewsList news;
    for (const auto& entry : entries) {
        // A null entry in the server's list, or one of a type with no converter, is dropped.
        if (!entry) continue;
        const auto converter = _converters.find(entry->type);
        if (converter == _converters.end()) continue;
        if (auto converted = converter->second->Convert(*entry)) news.push_back(std::move(converted));
    }
    return news;
}

MailboxServiceHandler& MailboxServiceHandler::Instance() {
    static Global<MailboxServiceHandler> instance;
    return *instance;
}

std::string MailboxServiceHandler::MailboxUrl() {
    std::string url = Settings::Read<InboxSettings>("inbox").mailboxUrl;
    if (!url.empty() && !url.ends_with('/')) url += '/';
    return url;
}

std::string MailboxServiceHandler::GetValidatedUserID() {
    const std::string id = Trim(core::PlayerProfile::PlayerId());
    if (id.empty()) throw ArgumentError("Trying to make inbox request with an empty UserID");
    if (!Guid::TryParse(id)) throw ArgumentError("Invalid GUID for player: " + id);
    return id;
}

net::NameValueCollection MailboxServiceHandler::GetParams() {
    const InboxRemoteConfig& config = InboxRemoteConfigFactory::Get();
    const DateTime now = App::DateTime().UtcNow();
    const DateTime general = now - TimeSpan::FromDays(config.OldestMessageFromDays);
    const DateTime forNewAccounts =
        App::User().CreationDateTime() - TimeSpan::FromDays(config.OldestMessageFromDaysForNewAccounts);
    const DateTime since = std::max(general, forNewAccounts);
    net::NameValueCollection query;
    query["player"] = {GetValidatedUserID()};
    query["platform"] = {std::string(platform)};
    query["region"] = {core::Region::Id()};
    query["build_number"] = {core::BuildInfo::BuildNumber()};
    query["language"] = {localization::Localization::Language()};
    query["since"] = {std::to_string(core::KarvexUtils::ToUnixSeconds(since))};
    return query;
}

void MailboxServiceHandler::GetInboxMessages(MessagesCallback successCallback, std::function<void()> failCallback,
                                             bool force) {
    if (!force && _lastUpdated + TimeSpan::FromSeconds(requestCacheSeconds) > App::DateTime().UtcNow()) {
        if (successCallback && _newsData) successCallback({*_newsData, true});
        return;
    }
    net::SecureNetworking::Call call;
    try {
        call = {.url = MailboxUrl(), .path = std::string(newsPath), .queryParameters = GetParams()};
    } catch (const Error&) {
        if (failCallback) failCallback();
        return;
    }
    net::SecureNetworking::Get(
        call, Guard(this, [this, successCallback = std::move(successCallback), failCallback = std::move(failCallback)](
                              const std::optional<net::SecureNetworking::Response>& response) {
            if (!response || !response->IsSuccess()) {
                if (failCallback) failCallback();
                return;
            }
            OnAnswer(response->Data, successCallback, failCallback);
        }));
}

void MailboxServiceHandler::OnAnswer(const std::string& body, const MessagesCallback& successCallback,
                                     const std::function<void()>& failCallback) {
    NewsList news;
    try {
        const JsonValue entries = JsonValue::Parse(body);
        if (!entries.IsArray()) throw FormatError("the answer is not an array");
        std::vector<std::optional<MailboxServiceNews>> read;
        for (const JsonValue& entry : entries.Items()) {
            read.push_back(entry.IsNull() ? std::nullopt : std::optional(ReadEntry(entry)));
        }
        news = _converter.Convert(read);
    } catch (const std::exception& error) {
        Log::Error(std::string("Failed to get inbox messages: ") + error.what());
        if (failCallback) failCallback();
        return;
    }
    std::stable_sort(news.begin(), news.end(), [](const auto& a, const auto& b) { return a->Date > b->Date; });
    _newsData = std::move(news);
    if (successCallback) successCallback({*_newsData, false});
    _lastUpdated = App::DateTime().UtcNow();
}

void MailboxServiceHandler::GetMessageImage(const std::string& imageUri, ImageCallback successCallback,
                                            std::function<void()> failCallback) {
    const std::optional<Url> address = Url::Parse(imageUri);
    if (!address || (address->scheme != "http" && address->scheme != "https")) {
        if (failCallback) failCallback();
        return;
    }
    // The whole address, port and query included: the scheme, host and path alone would fetch another picture, or none.
    // So it goes to the HTTP layer as it stands, not through the secure client, which rebuilds an address from a base,
    // a path and query pairs and would re-escape a query that is already escaped.
    http::Send({.method = "GET", .url = imageUri, .timeoutSeconds = net::SecureNetworking::DefaultTimeoutSeconds},
               [successCallback = std::move(successCallback),
                failCallback = std::move(failCallback)](const HttpResponse& response) {
                   const bool ok = response.status == 304 || (response.status >= 200 && response.status <= 299);
                   if (!ok) {
                       if (failCallback) failCallback();
                       return;
                   }
                   if (successCallback) successCallback(response.body);
               });
}

}  // namespace karvex::leaderboards
