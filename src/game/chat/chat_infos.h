#pragma once

#include <functional>
#include <string>

#include "base/tracked.h"
#include "game/chat/chat_analytics.h"
#include "game/chat/chat_config.h"

namespace karvex::pvp {
enum class PvpLeague;
}

namespace karvex::clans {
class ClanPlayerDataFull;
enum class ClanMemberShipActions;
}  // namespace karvex::clans

namespace karvex::chat {

class Chat;
struct ChatMessage;

/// A room of one audience, with the id by which the screens pick it.
class IChatInfo {
public:
    virtual ~IChatInfo() = default;
    /// Null for no room.
    virtual chat::Chat* Chat() const = 0;
    /// A holder left without a room (given none) names and subscribes nothing.
    virtual void SetChat(chat::Chat* chat) = 0;
    virtual ChatsData::ChatId Id() const = 0;
};

/// Everybody's room: "global".
class GlobalChatInfo : public IChatInfo {
public:
    GlobalChatInfo(chat::Chat& chat, ChatsData::ChatId id);
    chat::Chat* Chat() const override { return _chat; }
    void SetChat(chat::Chat* chat) override { _chat = chat; }
    ChatsData::ChatId Id() const override { return _id; }

private:
    chat::Chat* _chat;
    ChatsData::ChatId _id;
};

/// The room of the player's country: "region-" and the country code of the player's flag, taken once.
class RegionChatInfo : public IChatInfo {
public:
    /// The code of the player's flag, or of the device's region while the game server has none for him; empty for a
    /// player without a country, whose room is then "region-" alone, shared with every other such player.
    static std::string CountryCode();

    RegionChatInfo(chat::Chat& chat, ChatsData::ChatId id);
    chat::Chat* Chat() const override { return _chat; }
    void SetChat(chat::Chat* chat) override { _chat = chat; }
    ChatsData::ChatId Id() const override { return _id; }

private:
    chat::Chat* _chat;
    ChatsData::ChatId _id;
};

/// The room of the player's PvP league: "league-" and the league's number, as the league service tells it once the
/// game server is connected; whenever the league service sees the player's league change, he moves to its room.
class LeagueChatInfo : public Tracked, public IChatInfo {
public:
    LeagueChatInfo(chat::Chat& chat, ChatsData::ChatId type, ChatLogger leagueLogger);
    ~LeagueChatInfo() override;
    chat::Chat* Chat() const override { return _chat; }
    void SetChat(chat::Chat* chat) override { _chat = chat; }
    ChatsData::ChatId Id() const override { return _id; }

    /// Names the room; neither subscribes nor unsubscribes.
    void SetLeagueTopic(int pvpLeague);

private:
    void SetupLeagueEvents();
    /// Leaves the old league's room for the new one's.
    void OnLeagueChanged(pvp::PvpLeague oldLeague, pvp::PvpLeague newLeague);

    chat::Chat* _chat;
    ChatsData::ChatId _id;
    ChatLogger _leagueLogger;
    bool _setUp = false;
};

/// The room of the player's clan, named by the clan's id; empty while the player has none.
class ClanChatInfo : public Tracked, public IChatInfo {
public:
    ClanChatInfo(chat::Chat& chat, ChatsData::ChatId id);
    ~ClanChatInfo() override;
    chat::Chat* Chat() const override { return _chat; }
    /// The room's messages are watched for the player's leaving: the watch moves with the room.
    void SetChat(chat::Chat* chat) override;
    ChatsData::ChatId Id() const override { return _id; }

    /// The clans service's record of the local player; null without the service.
    static const clans::ClanPlayerDataFull* PlayerClanInfo();
    /// The player's clan id; empty without one.
    static std::string ClanId();
    static bool HasClan() { return !ClanId().empty(); }

    /// Answer a request to join the player's clan. The callback hears true after an approval, false when the request
    /// had been answered already, and nothing on any other failure.
    void AcceptRequest(const std::string& publicId, std::function<void(bool)> callback);
    void DenyRequest(const std::string& publicId, std::function<void(bool)> callback);
    /// Enters the clan room again under the current clan id.
    void RefreshChat();
    void Dispose();

private:
    void SetupClan();
    void Subscribe();
    void HasPlayerLeftClan(const ChatMessage& message);
    void ResolveRequest(const std::string& publicId, clans::ClanMemberShipActions action,
                        std::function<void(bool)> callback);

    chat::Chat* _chat = nullptr;
    ChatsData::ChatId _id;
    bool _listening = false;
};

/// The squad war's room, named by the war screen while it shows its chat.
class SquadWarsLiveEventChat : public Tracked {
public:
    explicit SquadWarsLiveEventChat(chat::Chat& chat);
    chat::Chat* Chat() const { return _chat; }
    void SetChat(chat::Chat* chat) { _chat = chat; }

    void SetChatRoomName(const std::string& chatRoomName);
    void ClearChatRoomName();

private:
    void SetupListeners();
    void Clear();

    chat::Chat* _chat;
};

/// Stands for a room that there is not.
class NullChatInfo : public IChatInfo {
public:
    chat::Chat* Chat() const override { return _chat; }
    void SetChat(chat::Chat* chat) override { _chat = chat; }
    ChatsData::ChatId Id() const override { return ChatsData::ChatId::None; }

private:
    chat::Chat* _chat = nullptr;
};

struct ChatLocalizationHelper {
    /// A room's title; empty for the ids without one.
    static std::string GetLocalizedChatName(ChatsData::ChatId id);
};

}  // namespace karvex::chat
