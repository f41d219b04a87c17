#pragma once

#include <string>
#include <vector>

#include "base/enum.h"
#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::chat {

/// The remote configuration "Chat": the chat as a whole, the home preview, the badge, and one block for each room.
struct ChatConfig : remoteconfig::ClientConfig<ChatConfig, "Chat"> {
    /// One room's settings.
    struct Chat {
        bool IsEnabled = true;
        /// Between two messages sent from the room's screen; 0 for none.
        int MessageCooldownInSeconds = 0;
        int MessageCharacterLimit = 280;
        /// How many messages of history a subscription asks for.
        int NumberOfMessagesDisplayed = 50;

        void Describe(Fields& fields);
        bool operator==(const Chat&) const = default;
    };

    bool IsEnabled = true;
    bool IsPreviewEnabled = false;
    bool ShowChatNotification = true;
    Chat Global{.IsEnabled = false};
    Chat Region{.IsEnabled = false};
    Chat League{.IsEnabled = false};
    Chat Clan;
    Chat War;

    void Describe(Fields& fields);
    bool operator==(const ChatConfig&) const = default;

    /// The configuration, or everything off in a build that must keep chat off.
    static ChatConfig Get();
    /// The China-compliant edition's: no chat and no room.
    static ChatConfig GetChinaChatConfig();
};

/// The rooms that the chats window offers, in the order of its tabs ("Chat/ChatsData").
class ChatsData : public Asset {
public:
    KARVEX_ENUM(ChatType, Normal, Clan);
    /// Which room: the four that the chats window offers, and the squad war's.
    KARVEX_ENUM(ChatId, None, Global, Region, League, Clan, War, SquadWarsLiveEvent);

    struct ChatData {
        ChatType type = ChatType::Normal;
        ChatId id = ChatId::None;
        std::string chatButtonLabelKey;
        std::string chatNameKey;
        /// None keeps the screen's own picture.
        Sprite mainBlockingSprite;

        void Describe(Fields& fields);
    };

    /// The content's folder is named "chat", in lower case like every feature folder; resource paths are looked up
    /// without regard to case, so the asset's own path finds it there.
    static constexpr std::string_view Path = "Chat/ChatsData";

    std::vector<ChatData> chats;

    void Describe(Fields& fields) override;
};

}  // namespace karvex::chat
