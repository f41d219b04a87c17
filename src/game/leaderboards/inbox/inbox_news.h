#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::leaderboards {

/// A message's category, matched by a bitwise AND: `AllCategories` takes in both real ones.
KARVEX_ENUM(InboxNewsCategory, None = 1, News = 2, Personal = 4, AllCategories = 6);

inline bool Matches(InboxNewsCategory category, InboxNewsCategory asked) {
    return (static_cast<int>(category) & static_cast<int>(asked)) > 0;
}

/// What tapping a message's link does: its kind ("GoToUrl") and its argument.
struct NewsAction {
    std::string Name;
    std::string Content;
};

/// One inbox message, shared by the mailbox's cache and every screen that shows it.
struct NewsData {
    std::string Id;
    /// "MainNews" or "claim:message".
    std::string Type;
    std::string Name;
    /// UTC; the minimum date when the message has none.
    DateTime Date;
    std::string Title;
    /// May hold rich-text markup; the first tagged span is the link.
    std::string Description;
    bool Read = false;
    std::string Image;
    std::string ThumbnailImage;
    std::optional<NewsAction> NewsAction;
    InboxNewsCategory Category = InboxNewsCategory::News;
};

using NewsList = std::vector<std::shared_ptr<NewsData>>;

struct GetInboxMessagesResponse {
    /// Newest first.
    NewsList news;
    /// Served from the last answer, without a request.
    bool usedCache = false;
};

/// The inbox's tunables: the client configuration "Inbox".
struct InboxRemoteConfig : remoteconfig::ClientConfig<InboxRemoteConfig, "Inbox"> {
    bool IsEnabled = true;
    int OldestMessageFromDays = 30;
    int OldestMessageFromDaysForNewAccounts = 7;
    /// Messages kept of a category, and cards of a list.
    int MaxMessages = 20;
    /// Entries of the banner image cache.
    int MaxImagePersistenceSize = 4;

    void Describe(Fields& fields);
};

/// The one factory of "Inbox" is the record's own `DefaultFactory()`, which the typed-config base makes with the type;
/// `Get` answers its current record, so a change applies at the next read.
struct InboxRemoteConfigFactory {
    static const InboxRemoteConfig& Get() { return InboxRemoteConfig::Get(); }
};

class IInboxReadingState {
public:
    virtual ~IInboxReadingState() = default;
    virtual bool IsRead(const std::string& id) = 0;
    virtual void Read(const std::string& id) = 0;
    virtual int CountUnreadMessages(const NewsList& newsCollection, InboxNewsCategory category) = 0;
};

/// Which messages the player has read: the preference "InboxRead", a JSON array of ids, oldest first.
class InboxReadingState final : public IInboxReadingState {
public:
    static constexpr std::string_view PreferenceKey = "InboxRead";
    /// Beyond this many ids the oldest goes before a new one is added.
    static constexpr std::size_t maximumStorageAmount = 50;

    static InboxReadingState& Instance();

    bool IsRead(const std::string& id) override;
    /// Writes the preference at once; an id already read writes nothing.
    void Read(const std::string& id) override;
    /// Looks at the read list, not at the messages' own flags.
    int CountUnreadMessages(const NewsList& newsCollection, InboxNewsCategory category) override;

private:
    void LoadPersistedInfo();
    void MarkMessageAsRead(const std::string& id);

    std::vector<std::string> _read;
    bool _loaded = false;
};

}  // namespace karvex::leaderboards
