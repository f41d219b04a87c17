/*
 * Shows the number of unread chat messages as a dot with an optional label. The controller sums
 * the unread messages of its rooms and hands the total to the view whenever a room reports a
 * change. Rooms are added first, then Show subscribes to them, and the view's Dismissed signal
 * ends the subscriptions.
 */
#include "game/chat/ui/chat_badge.h"

#include <cstdlib>

#include "engine/scene/registration.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/chat/chat.h"

namespace karvex::chat {

KARVEX_COMPONENT(ChatNotificationCounterView);

void ChatNotificationCounterView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("dotNotificationObject", _dotNotificationObject);
    fields("label", _label);
    fields("maxDigits", _maxDigits);
    fields("labelToMaxDigits", _labelToMaxDigits);
}

void ChatNotificationCounterView::OnCreate() {
    // A negative count of digits from a layout appends no nines, as none would be shown.
    _labelToMaxDigits += std::string(static_cast<std::size_t>(std::max(_maxDigits, 0)), '9') + "+";
    UpdateLabel(0);
}

void ChatNotificationCounterView::OnDestroy() {
    Dismissed();
}

// The sign is not counted: -123 goes to -12 and then -1, giving 3. Zero has one digit.
int ChatNotificationCounterView::CountDigits(int number) {
    int digits = 1;
    while (number > 9 || number < -9) {
        number /= 10;
        ++digits;
    }
    return digits;
}

void ChatNotificationCounterView::UpdateLabel(int count) {
    if (!_dotNotificationObject) return;
    _dotNotificationObject->SetActive(count != 0);
    // A _maxDigits of 0 leaves the label untouched, so only the dot tells of unread messages.
    if (_maxDigits == 0 || !_label) return;
    // With _maxDigits 2, 99 is shown as it is, while 100 has three digits and gets the capped
    // text.
    _label->SetText(CountDigits(count) > _maxDigits ? _labelToMaxDigits : std::to_string(count));
}

ChatNotificationCounterViewController::ChatNotificationCounterViewController(ChatNotificationCounterView& view)
    : _view(&view) {
    view.Dismissed.Subscribe(this, &ChatNotificationCounterViewController::OnViewDismissed);
}

void ChatNotificationCounterViewController::AddChat(Chat* chat) {
    if (!chat || std::ranges::find(_chats, Ref<Chat>(chat)) != _chats.end()) return;
    _chats.emplace_back(chat);
}

void ChatNotificationCounterViewController::Show() {
    for (const Ref<Chat>& chat : _chats) {
        if (chat)
            chat->NotificationStatusChange.Subscribe(
                this, &ChatNotificationCounterViewController::OnNotificationStatusChange);
    }
    // Draws the present count at once, since the signals only tell of later changes. A room added
    // after Show is counted but not subscribed to.
    OnNotificationStatusChange();
}

// Only the subscriptions end; the rooms stay in _chats.
void ChatNotificationCounterViewController::ClearChats() {
    for (const Ref<Chat>& chat : _chats) {
        if (chat)
            chat->NotificationStatusChange.Unsubscribe(
                this, &ChatNotificationCounterViewController::OnNotificationStatusChange);
    }
}

int ChatNotificationCounterViewController::NotificationCount() const {
    int count = 0;
    for (const Ref<Chat>& chat : _chats) count += chat ? chat->UnreadMessages() : 0;
    return count;
}

void ChatNotificationCounterViewController::OnNotificationStatusChange() {
    if (_view) _view->UpdateLabel(NotificationCount());
}

void ChatNotificationCounterViewController::OnViewDismissed() {
    if (_view) _view->Dismissed.Unsubscribe(this, &ChatNotificationCounterViewController::OnViewDismissed);
    ClearChats();
}

}  // namespace karvex::chat
