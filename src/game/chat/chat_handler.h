#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "engine/content/asset.h"
#include "framework/core/save/saveable.h"
#include "game/chat/chat_analytics.h"
#include "game/metagame/core/handler.h"

namespace karvex::chat {

/// Where the chat broker and the history service are, as the game server names them.
struct ChatHostInfo {
    /// The broker's host, a colon and its port.
    std::string chatURL;
    std::string historyURL;
    bool useSSL = false;

    void Describe(Fields& fields);

    /// The text before the first colon, or the whole text.
    std::string ChatHost() const;
    /// The number after the last colon; 0 without a colon or a number.
    int ChatPort() const;
    bool IsValid() const { return !chatURL.empty(); }
};

/// The game server's word on a room: whether the player may be in it, and how moderation stands.
struct SubscriptionAuthenticationResult {
    enum class ResponseType { Fail = 0, Success = 1, FailChatDisconnected = 2 };

    ResponseType result = ResponseType::Fail;
    bool Authenticated = false;
    bool Muted = false;
    DateTime MutedEndDate;
    bool Banned = false;
    DateTime BanEndDate;
    bool PermanentBanned = false;
};

/// The players whose messages the local player has silenced, until when; kept in the save document.
class ChatSilencedPlayersClient : public core::ISaveable {
public:
    KARVEX_ENUM(SaveTag, SilencedPlayersIds);

    /// Replaces an earlier silence of the same player.
    void SilencePlayer(const std::string& id, int nHours);
    /// Ended silences too, until the next load drops them.
    std::vector<std::string> GetSilencedPlayers() const;

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    std::map<std::string, DateTime> _silencedPlayersIds;
};

/// The report reasons and silencing durations that the report popups offer.
class BanMuteData : public Asset {
public:
    struct BanInfo {
        KARVEX_ENUM(Reason, Cheating, ChildSexualExploitationOrGrooming, Harassment, HateSpeech, InappropriateUsername,
                    SexualContent, Spam, SuicideOrSelfInjury);
        std::string LabelKey;
        Reason ReasonType = Reason::Cheating;
        void Describe(Fields& fields);
    };
    struct MuteInfo {
        std::string LabelKey;
        int NHours = 0;
        void Describe(Fields& fields);
    };

    static constexpr std::string_view Path = "chat/BanMuteData";

    void Describe(Fields& fields) override;
    const std::vector<BanInfo>& BanInfos() const { return _banInfos; }
    const std::vector<MuteInfo>& MuteInfos() const { return _muteInfos; }

private:
    std::vector<BanInfo> _banInfos;
    std::vector<MuteInfo> _muteInfos;
};

/// Everything of the chat outside the broker: the game server's routes and what stays on the device. A callback may
/// be left empty by a caller that needs no answer; it is then not called.
class IChatHandler {
public:
    virtual ~IChatHandler() = default;
    virtual void GetHostInfo(std::function<void(bool, const ChatHostInfo&)> callback) = 0;
    virtual void RegisterPlayer(std::function<void(bool)> callback) = 0;
    virtual void AuthorizePlayerInRoom(const std::string& roomName,
                                       std::function<void(const SubscriptionAuthenticationResult&)> callback) = 0;
    virtual void UnauthorizePlayerInRoom(const std::string& roomName, std::function<void(bool)> callback) = 0;
    virtual void ReportPlayer(const std::string& reportedPlayerPublicId, const std::string& messageBeingReported,
                              const std::string& room, const std::string& reportReason,
                              const std::string& reportMotivation, std::function<void(bool)> callback) = 0;
    virtual void SilencePlayer(const std::string& id, int nHours, std::function<void(bool)> callback) = 0;
    virtual void GetSilencedPlayers(std::function<void(bool, const std::vector<std::string>&)> callback) = 0;
    virtual void UpdateLastReadDate(const std::string& roomName, std::function<void(bool, DateTime)> callback) = 0;
    virtual void GetLastReadDate(const std::string& roomName, std::function<void(bool, DateTime)> callback) = 0;
    virtual void SanitizeMessage(const std::string& message, std::function<void(const std::string&)> callback) = 0;
};

/// The game server's "chatHandler". The communication and the route builder are the handler base's own two fields;
/// each instance builds its routes from the same `HandlerName`, so that every one names the same routes.
class ChatMetagameHandler {
public:
    static constexpr std::string_view HandlerName = "chatHandler";

    ChatMetagameHandler(metagame::IMetagameCommunication& communication, const ChatLogger& logger);

    void GetHostInfo(std::function<void(bool, const ChatHostInfo&)> callback) const;
    void RegisterPlayer(std::function<void(bool)> callback) const;
    void AuthorizePlayerInRoom(const std::string& roomName,
                               std::function<void(const SubscriptionAuthenticationResult&)> callback) const;
    void UnauthorizePlayerInRoom(const std::string& roomName, std::function<void(bool)> callback) const;
    void ReportPlayer(const std::string& reportedPlayerPublicId, const std::string& message, const std::string& room,
                      const std::string& reason, const std::string& reportMotivation,
                      std::function<void(bool)> callback) const;

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    const ChatLogger& _logger;
    /// Shared by every instance.
    static constexpr net::RouteBuilder routesBuilder{metagame::ServerNames::Metagame, HandlerName};
};

/// The game's chat handler: the server's routes, the shared store of silenced players, and the read marks in the
/// preferences.
class ChatHandler : public IChatHandler {
public:
    ChatHandler(ChatMetagameHandler& chatMetagameHandler, ChatSilencedPlayersClient& chatSilencedPlayersClient,
                const ChatLogger& logger);

    void GetHostInfo(std::function<void(bool, const ChatHostInfo&)> callback) override;
    void RegisterPlayer(std::function<void(bool)> callback) override;
    void AuthorizePlayerInRoom(const std::string& roomName,
                               std::function<void(const SubscriptionAuthenticationResult&)> callback) override;
    void UnauthorizePlayerInRoom(const std::string& roomName, std::function<void(bool)> callback) override;
    void ReportPlayer(const std::string& reportedPlayerPublicId, const std::string& messageBeingReported,
                      const std::string& room, const std::string& reportReason, const std::string& reportMotivation,
                      std::function<void(bool)> callback) override;
    void SilencePlayer(const std::string& id, int nHours, std::function<void(bool)> callback) override;
    void GetSilencedPlayers(std::function<void(bool, const std::vector<std::string>&)> callback) override;
    void UpdateLastReadDate(const std::string& roomName, std::function<void(bool, DateTime)> callback) override;
    void GetLastReadDate(const std::string& roomName, std::function<void(bool, DateTime)> callback) override;
    void SanitizeMessage(const std::string& message, std::function<void(const std::string&)> callback) override;

    /// The preference that keeps a room's read mark.
    static std::string LastReadKey(const std::string& roomName) { return "last_msg_time_" + roomName; }

private:
    ChatMetagameHandler& _chatMetagameHandler;
    ChatSilencedPlayersClient& _chatSilencedPlayersClient;
    const ChatLogger& _logger;
};

}  // namespace karvex::chat
