/*
 * Ties the chat settings and the tab list to their key names, with one shared description for all
 * five rooms, and picks between the remote settings and a set with chat and every room off.
 */
#include "game/chat/chat_config.h"

#include "framework/core/app/runtime_info.h"

namespace karvex::chat {

void ChatConfig::Chat::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
    fields("MessageCooldownInSeconds", MessageCooldownInSeconds);
    fields("MessageCharacterLimit", MessageCharacterLimit);
    fields("NumberOfMessagesDisplayed", NumberOfMessagesDisplayed);
}

void ChatConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
    fields("IsPreviewEnabled", IsPreviewEnabled);
    fields("ShowChatNotification", ShowChatNotification);
    fields("Global", Global);
    fields("Region", Region);
    fields("League", League);
    fields("Clan", Clan);
    fields("War", War);
}

ChatConfig ChatConfig::Get() {
    if (core::RuntimeInfo::IsChineseCompliant()) return GetChinaChatConfig();
    return TypedConfig::Get();
}

ChatConfig ChatConfig::GetChinaChatConfig() {
    ChatConfig off;
    off.IsEnabled = false;
    // Clan and War are enabled by default, so turning off the chat as a whole would still leave
    // those two rooms marked as enabled. The other three are set as well, so that a changed
    // default cannot open them here.
    for (Chat* room : {&off.Global, &off.Region, &off.League, &off.Clan, &off.War}) room->IsEnabled = false;
    return off;
}

void ChatsData::ChatData::Describe(Fields& fields) {
    fields("type", type);
    fields("id", id);
    fields("chatButtonLabelKey", chatButtonLabelKey);
    fields("chatNameKey", chatNameKey);
    fields("mainBlockingSprite", mainBlockingSprite);
}

void ChatsData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("chats", chats);
}

KARVEX_ASSET(ChatsData);

}  // namespace karvex::chat
