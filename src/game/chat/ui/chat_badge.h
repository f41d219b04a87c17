#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
class SceneObject;
}  // namespace karvex

namespace karvex::chat {

class Chat;

/// A dot with the count of unread messages.
class ChatNotificationCounterView : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateLabel(int count);
    static int CountDigits(int number);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<SceneObject> _dotNotificationObject;
    /// The engine has one kind of text label, so the badge has one optional label where a toolkit with two kinds
    /// would carry one of each.
    Ref<Label> _label;
    int _maxDigits = 2;
    std::string _labelToMaxDigits;

public:
    Signal<> Dismissed;
};

/// Shows on one badge the sum of the unread messages of the rooms it watches.
class ChatNotificationCounterViewController : public Tracked {
public:
    explicit ChatNotificationCounterViewController(ChatNotificationCounterView& view);

    /// A room added already, or none, is ignored.
    void AddChat(Chat* chat);
    /// Listens to the rooms and shows their count.
    void Show();
    /// Stops listening; the rooms stay added.
    void ClearChats();
    int NotificationCount() const;

private:
    void OnNotificationStatusChange();
    void OnViewDismissed();

    /// The badge may be destroyed before its controller (it raises `Dismissed` as it goes): then, and from then on,
    /// there is nothing to update.
    Ref<ChatNotificationCounterView> _view;
    /// Weak: the rooms go with the chat service, which a restart of the game replaces while a badge may still be
    /// held; a room that is gone counts nothing.
    std::vector<Ref<Chat>> _chats;
};

}  // namespace karvex::chat
