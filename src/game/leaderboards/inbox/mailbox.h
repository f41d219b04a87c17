#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/json.h"
#include "base/tracked.h"
#include "framework/net/rest/name_values.h"
#include "game/leaderboards/inbox/inbox_news.h"

namespace karvex::leaderboards {

/// The texts and images of a news entry.
struct MailBoxServiceValues {
    std::string body_text;
    std::string image_upload;
    std::string thumbnail_upload;
    std::string title;
    // Sent, and read, but shown nowhere.
    std::string url;
    std::string description;
    std::string subtitle;

    void Describe(Fields& fields);
};

/// What a personal message's link does.
struct MailBoxServiceResourcesMetadata {
    std::optional<std::string> action;
    std::optional<std::string> value;

    void Describe(Fields& fields);
};

/// A personal message's content, which comes as a text holding its JSON.
struct MailBoxServiceResourcesPayload {
    std::optional<std::string> title;
    std::optional<std::string> body;
    std::optional<MailBoxServiceResourcesMetadata> metadata;

    void Describe(Fields& fields);
};

/// The resources of a personal message: its payload, as the text of a JSON object.
struct MailBoxServiceResources {
    std::optional<std::string> payload;

    void Describe(Fields& fields);
};

/// One entry of the mailbox's answer, as it comes.
struct MailboxServiceNews {
    std::string id;
    std::string type;
    std::string title;
    std::string releaseDate;
    /// The texts and images of a news entry; none when absent.
    std::optional<MailBoxServiceValues> values;
    /// An object, or a text holding one; held untyped and read as an object of texts.
    JsonValue metadata;
    JsonValue resources;
};

class IMailboxServiceNewsToNewsDataConverter {
public:
    virtual ~IMailboxServiceNewsToNewsDataConverter() = default;
    /// None drops the entry; throws when the entry cannot be converted.
    virtual std::shared_ptr<NewsData> Convert(const MailboxServiceNews& entry) = 0;
};

class MainNewsConverter final : public IMailboxServiceNewsToNewsDataConverter {
public:
    std::shared_ptr<NewsData> Convert(const MailboxServiceNews& entry) override;
};

class ClaimMessageConverter final : public IMailboxServiceNewsToNewsDataConverter {
public:
    std::shared_ptr<NewsData> Convert(const MailboxServiceNews& entry) override;
};

class IMailboxServiceNewsConverter {
public:
    virtual ~IMailboxServiceNewsConverter() = default;
    virtual NewsList Convert(const std::vector<std::optional<MailboxServiceNews>>& entries) = 0;
};

/// Converts the entries it has a converter for, by "type", in order.
class MailboxServiceNewsConverter final : public IMailboxServiceNewsConverter {
public:
    MailboxServiceNewsConverter();
    NewsList Convert(const std::vector<std::optional<MailboxServiceNews>>& entries) override;

private:
    std::map<std::string, std::unique_ptr<IMailboxServiceNewsToNewsDataConverter>, std::less<>> _converters;
};

class IInboxHandler {
public:
    using MessagesCallback = std::function<void(const GetInboxMessagesResponse&)>;
    using ImageCallback = std::function<void(const std::string& bytes)>;

    virtual ~IInboxHandler() = default;
    /// Either callback may be empty. Within 300 s of the last good answer, unless forced, that answer serves.
    virtual void GetInboxMessages(MessagesCallback successCallback, std::function<void()> failCallback, bool force) = 0;
    virtual void GetMessageImage(const std::string& imageUri, ImageCallback successCallback,
                                 std::function<void()> failCallback) = 0;
};

/// The news mailbox over plain HTTP: its messages at most once every 300 s, and the images they point to.
class MailboxServiceHandler final : public IInboxHandler, public Tracked {
public:
    static constexpr int requestCacheSeconds = 300;
    static constexpr std::string_view platform = "android";
    static constexpr std::string_view newsPath = "public/karvex/news";

    static MailboxServiceHandler& Instance();

    void GetInboxMessages(MessagesCallback successCallback, std::function<void()> failCallback, bool force) override;
    /// Fetches the address as it is given, and only an http or https one.
    void GetMessageImage(const std::string& imageUri, ImageCallback successCallback,
                         std::function<void()> failCallback) override;

    /// The query of the messages request. Throws as `GetValidatedUserID` does.
    static net::NameValueCollection GetParams();
    /// The platform player id, trimmed. Throws ArgumentError when it is empty or no GUID.
    static std::string GetValidatedUserID();
    /// The base address of the mailbox, from the settings "inbox", ending in "/".
    static std::string MailboxUrl();

private:
    void OnAnswer(const std::string& body, const MessagesCallback& successCallback,
                  const std::function<void()>& failCallback);

    DateTime _lastUpdated = DateTime::MinValue();
    std::optional<NewsList> _newsData;
    MailboxServiceNewsConverter _converter;
};

}  // namespace karvex::leaderboards
