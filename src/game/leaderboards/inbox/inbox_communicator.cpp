/*
 * Keeps one screen's inbox messages and feeds the unread counter. A fetch asks the mailbox
 * service; its answer replaces the stored list and drops the lists cut from it per category, which
 * the getters build again on demand while copying the read state onto the messages. Until an
 * answer has come the getters give empty or null results. The counter's presenter uses no stored
 * list: it asks the mailbox service itself and hands the unread total to its view.
 */
#include "game/leaderboards/inbox/inbox_communicator.h"

#include "base/fields.h"
#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace karvex::leaderboards {

KARVEX_COMPONENT(InboxNotificationCounterView);

InboxCommunicator::InboxCommunicator(IInboxHandler& mailboxServiceHandler)
    : _mailboxServiceHandler(mailboxServiceHandler), _inboxReadingState(InboxReadingState::Instance()) {}

void InboxCommunicator::Fetch() {
    // Cleared before the request, so that `IsDataFetched` answers false while it is under way. The
    // messages of an earlier answer stay readable meanwhile.
    _hasReceivedData = false;
    _mailboxServiceHandler.GetInboxMessages(Guard(this, &InboxCommunicator::OnSuccess),
                                            Guard(this, &InboxCommunicator::OnFailure), false);
}

void InboxCommunicator::OnFailure() {
    _hasReceivedData = false;
    FetchFailed();
}

void InboxCommunicator::OnSuccess(const GetInboxMessagesResponse& response) {
    if (response.usedCache && _news && !_news->empty()) return;
    _news = response.news;
    // These lists were cut from the previous answer and would go on serving its messages. Clearing
    // them also ends the references that the category getter handed out, so a caller working
    // across an answer needs its own copy.
    _newsFiltered.clear();
    _hasReceivedData = true;
    FetchSucceeded();
}

const NewsList& InboxCommunicator::GetNews(InboxNewsCategory category) {
    // A list once built is returned as it stands, even an empty one, without a new look at the
    // read state. Map nodes do not move, so building another category leaves earlier references
    // valid.
    if (const auto found = _newsFiltered.find(category); found != _newsFiltered.end()) return found->second;
    if (!_news) return _none;
    const int maxMessages = InboxRemoteConfigFactory::Get().MaxMessages;
    NewsList list;
    for (const auto& news : *_news) {
        if (!Matches(news->Category, category)) continue;
        // The message object is shared, so the flag changes for every holder of it, not for this
        // list alone.
        news->Read = _inboxReadingState.IsRead(news->Id);
        list.push_back(news);
        // The bound is looked at after an append, so that even a bound below 1 gives the newest message.
        if (static_cast<int>(list.size()) >= maxMessages) break;
    }
    return _newsFiltered[category] = std::move(list);
}

const NewsList& InboxCommunicator::GetNews() {
    if (!_news) return _none;
    // The whole list has no `MaxMessages` bound, and its flags are refreshed on each call.
    for (const auto& news : *_news) news->Read = _inboxReadingState.IsRead(news->Id);
    return *_news;
}

std::shared_ptr<NewsData> InboxCommunicator::GetNews(const std::string& id) {
    if (id.empty() || !_news) return nullptr;
    for (const auto& news : *_news) {
        if (news->Id == id) return news;
    }
    return nullptr;
}

void InboxCommunicator::GetMessageImage(const std::string& imageUri, IInboxHandler::ImageCallback onSuccess,
                                        std::function<void()> onFail) {
    _mailboxServiceHandler.GetMessageImage(imageUri, std::move(onSuccess), std::move(onFail));
}

bool InboxCommunicator::AreThereAnyMessageInCategory(InboxNewsCategory category) {
    if (const auto found = _newsFiltered.find(category); found != _newsFiltered.end() && !found->second.empty())
        return true;
    if (!_news) return false;
    for (const auto& news : *_news) {
        if (news->Category == category) return true;
    }
    return false;
}

void InboxNotificationCounterView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("label", _label);
    fields("dotNotificationObject", _dotNotificationObject);
    fields("maxDigits", _maxDigits);
}

void InboxNotificationCounterView::OnCreate() {
    // A negative digit count in a template gives "+" alone rather than a string of nines too long to make.
    _labelToMaxDigits = std::string(static_cast<std::size_t>(std::max(_maxDigits, 0)), '9') + "+";
}

void InboxNotificationCounterView::UpdateLabel(int count) {
    if (!_dotNotificationObject) return;
    // A counter told a number before its creation step has run would otherwise show an empty text for a long one.
    if (_labelToMaxDigits.empty()) OnCreate();
    _dotNotificationObject->SetActive(count != 0);
    std::string text = std::to_string(count);
    // The length is compared, not the value: with 2 digits, 99 has length 2 and is shown as it is,
    // while 100 has length 3 and becomes "99+".
    if (static_cast<int>(text.size()) > _maxDigits) text = _labelToMaxDigits;
    if (_label) _label->SetText(text);
}

InboxNewMessageNotificationPresenter::InboxNewMessageNotificationPresenter(
    IInboxHandler& mailboxServiceHandler, InboxNotificationCounterView& inboxNotificationCounterView,
    IInboxReadingState& inboxReadingState)
    : _mailboxServiceHandler(mailboxServiceHandler),
      _inboxNotificationCounterView(&inboxNotificationCounterView),
      _inboxReadingState(inboxReadingState) {}

void InboxNewMessageNotificationPresenter::Present() {
    // The counter goes with its top bar or menu slot, which an answer on its way may outlive.
    if (_inboxNotificationCounterView) _inboxNotificationCounterView->UpdateLabel(0);
    // The failure callback is empty, so a failed request leaves the 0 set above on the counter.
    _mailboxServiceHandler.GetInboxMessages(
        Guard(this,
              [this](const GetInboxMessagesResponse& response) {
                  if (!_inboxNotificationCounterView) return;
                  _inboxNotificationCounterView->UpdateLabel(
                      _inboxReadingState.CountUnreadMessages(response.news, InboxNewsCategory::AllCategories));
              }),
        {}, false);
}

}  // namespace karvex::leaderboards
