#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/leaderboards/inbox/inbox_news.h"

namespace karvex::leaderboards {

class IMessageAction {
public:
    virtual ~IMessageAction() = default;
    virtual void Execute() = 0;
};

class DoNothingMessageAction final : public IMessageAction {
public:
    explicit DoNothingMessageAction(std::shared_ptr<NewsData> news) : _news(std::move(news)) {}
    void Execute() override {}

private:
    std::shared_ptr<NewsData> _news;
};

/// Opens the message's address in the device's browser, when it is an http or https one.
class GoToUrlMessageAction final : public IMessageAction {
public:
    static constexpr std::string_view PlayerIdPlaceholder = "${PLAYERID}";

    explicit GoToUrlMessageAction(std::shared_ptr<NewsData> newsData) : _newsData(std::move(newsData)) {}
    void Execute() override;

    /// The address when it is an http or https one, else none. The player id takes the place of "${PLAYERID}" only in
    /// an https address: the id is also the game server's login, and plain http would carry it in the clear, so there
    /// the placeholder is dropped.
    static std::optional<std::string> CreateHttpUri(const std::string& url);

private:
    std::shared_ptr<NewsData> _newsData;
};

class IMessageActionFactory {
public:
    virtual ~IMessageActionFactory() = default;
    virtual std::unique_ptr<IMessageAction> CreateInstance(const std::shared_ptr<NewsData>& news) = 0;
};

/// The action of a message's `NewsAction.Name`, looked up exactly; never none.
class MessageActionFactory final : public IMessageActionFactory {
public:
    std::unique_ptr<IMessageAction> CreateInstance(const std::shared_ptr<NewsData>& news) override;
};

struct MessageActionTypeResolver {
    static constexpr std::string_view inboxMessageActionsNamespace = "Game.Inbox.MessageActions.";
    static constexpr std::string_view inboxMessageActionsTypeSuffix = "MessageAction";

    using Maker = std::function<std::unique_ptr<IMessageAction>(std::shared_ptr<NewsData>)>;
    /// None without an action or for a name that no action has.
    static std::optional<Maker> GetMessageActionType(const std::shared_ptr<NewsData>& news);
};

/// Opens an address with the device; tests put a recorder in its place.
struct InboxUrlOpener {
    static std::function<void(const std::string&)>& Override();
    static void Open(const std::string& url);
};

}  // namespace karvex::leaderboards
