#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/leaderboards/inbox/mailbox.h"

namespace karvex {
class Label;
class SceneObject;
}  // namespace karvex

namespace karvex::leaderboards {

/// What an inbox screen reads of the messages.
class IInboxNewsGetter {
public:
    virtual ~IInboxNewsGetter() = default;
    /// The newest of the category, at most `MaxMessages`; the same list until the next answer.
    virtual const NewsList& GetNews(InboxNewsCategory category) = 0;
    virtual const NewsList& GetNews() = 0;
    virtual std::shared_ptr<NewsData> GetNews(const std::string& id) = 0;
    virtual void GetMessageImage(const std::string& imageUri, IInboxHandler::ImageCallback onSuccess,
                                 std::function<void()> onFail) = 0;
    virtual bool AreThereAnyMessageInCategory(InboxNewsCategory category) = 0;
};

/// The messages of one inbox screen: fetched once, then handed out by category.
/// Its fetch is reported as any server fetch is, so the screen's loading logic can wait on it.
class InboxCommunicator final : public IInboxNewsGetter, public app::IDataFetchStatusReport, public Tracked {
public:
    explicit InboxCommunicator(IInboxHandler& mailboxServiceHandler);

    void Fetch();
    bool IsDataFetched() const override { return _hasReceivedData; }
    bool AreThereAnyMessages() const { return _news && !_news->empty(); }

    const NewsList& GetNews(InboxNewsCategory category) override;
    const NewsList& GetNews() override;
    std::shared_ptr<NewsData> GetNews(const std::string& id) override;
    void GetMessageImage(const std::string& imageUri, IInboxHandler::ImageCallback onSuccess,
                         std::function<void()> onFail) override;
    bool AreThereAnyMessageInCategory(InboxNewsCategory category) override;

private:
    void OnSuccess(const GetInboxMessagesResponse& response);
    void OnFailure();

    std::optional<NewsList> _news;
    IInboxHandler& _mailboxServiceHandler;
    IInboxReadingState& _inboxReadingState;
    std::map<InboxNewsCategory, NewsList> _newsFiltered;
    bool _hasReceivedData = false;
    /// The empty list that the getters answer by reference before the first answer.
    NewsList _none;
};

/// The unread-inbox counter: a dot and a number, "99+" past its digits.
class InboxNotificationCounterView : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup() { UpdateLabel(0); }
    void UpdateLabel(int count);

protected:
    void OnCreate() override;

private:
    Ref<Label> _label;
    Ref<SceneObject> _dotNotificationObject;
    int _maxDigits = 2;
    std::string _labelToMaxDigits;
};

/// Shows on a counter how many messages of the mailbox the player has not read, each time it is presented.
class InboxNewMessageNotificationPresenter : public Tracked {
public:
    InboxNewMessageNotificationPresenter(IInboxHandler& mailboxServiceHandler,
                                         InboxNotificationCounterView& inboxNotificationCounterView,
                                         IInboxReadingState& inboxReadingState);

    void Present();

private:
    IInboxHandler& _mailboxServiceHandler;
    Ref<InboxNotificationCounterView> _inboxNotificationCounterView;
    IInboxReadingState& _inboxReadingState;
};

}  // namespace karvex::leaderboards
