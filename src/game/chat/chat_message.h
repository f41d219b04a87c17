#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/fields.h"

namespace karvex::chat {

/// One message of a room as it travels: published by its author on the room's topic, echoed by the broker to every
/// subscriber, the author included, and kept by the history service.
struct ChatMessage {
    enum class ChatMessageType {
        Normal = 1,
        ClanOwnerLeft = 5,
        ClanOwnershipTransferred = 6,
        MembershipCreated = 7,
        MembershipApproved = 8,
        MembershipDenied = 9,
        MemberPromoted = 10,
        MemberDemoted = 11,
        MemberLeft = 12,
        Other = 99,
    };

    struct Player {
        struct Metadata {
            std::string country_code;
            int current_patent = 0;
            std::string current_weapon;
            int league = 0;

            void Describe(Fields& fields);
        };

        std::string name;
        std::string publicID;
        /// The clan role: 0 none, 1 member, 2 official, 3 owner.
        int role = 0;
        std::optional<Metadata> metadata;

        void Describe(Fields& fields);
    };

    struct Clan {
        struct Metadata {
            std::string country;
            std::string description;
            std::string emblem;
            int pvp_score = 0;
            int zivazaru_score = 0;

            void Describe(Fields& fields);
        };

        std::string publicID;
        std::string name;
        bool allowApplication = false;
        bool autoJoin = false;
        std::optional<Metadata> metadata;

        void Describe(Fields& fields);
    };

    std::string id;
    std::string gameID;
    bool blocked = false;
    std::string blockedReason;
    std::string message;
    int type = 0;
    DateTime timestamp;
    std::optional<Player> player;
    std::optional<Player> newOwner;
    std::optional<Player> previousOwner;
    std::optional<Player> requestor;
    std::optional<Clan> clan;

    void Describe(Fields& fields);

    ChatMessageType Type() const { return static_cast<ChatMessageType>(type); }
    /// The author's public id; empty for a message without one.
    std::string GetPublicIdIfPlayerExists() const { return player ? player->publicID : std::string(); }
    /// The league of the author's metadata; 0 without one.
    int League() const { return player && player->metadata ? player->metadata->league : 0; }

    /// Null for a text that is not a chat message: not a JSON object, or without an id. Every message the game and the
    /// server write has one, and the echo of a send and a room's de-duplication are matched by it, so a text without
    /// one is taken for something else on the topic.
    static std::optional<ChatMessage> Parse(std::string_view text);
    std::string ToJsonText() const;
};

/// Writes a message's time as the wire wants it: UTC with up to seven digits of fraction, "Z" at the end.
std::string FormatChatDate(DateTime time);
/// Reads the wire's forms: with or without a fraction, "Z" or an offset. Null when the text is none of them.
std::optional<DateTime> ParseChatDate(std::string_view text);

/// Fills a new outgoing message from the player's state; the room adds the text and the type.
class IChatMessageBuilder {
public:
    virtual ~IChatMessageBuilder() = default;
    virtual ChatMessage BuildMessage() = 0;
};

/// Takes contact details out of a text before it is sent: telephone numbers, ids, e-mail and web addresses.
struct ChatMessageFilter {
    /// Each match becomes one space.
    static std::string FilterText(std::string_view text);
};

}  // namespace karvex::chat
