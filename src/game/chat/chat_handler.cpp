/*
 * Asks the game server about chat and keeps two things on the device: the silenced players and
 * each room's read mark. ChatHandler is the front. Its host, registration, room and report calls
 * go on to ChatMetagameHandler, which sends a request and answers through the callback, while
 * silences and read marks are settled locally and call back before the method returns. Silences
 * live in the map of ChatSilencedPlayersClient and outlast the session only through Save and Load;
 * read marks go straight to the preferences. Silences run on the device's clock, read marks on the
 * trusted one.
 */
#include "game/chat/chat_handler.h"

#include <charconv>

#include "base/format.h"
#include "engine/device/preferences.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/preference_utils.h"
#include "game/metagame/core/payloads.h"

namespace karvex::chat {
namespace {

struct HostInfoResponse : metagame::BasePayloadResponse {
    ChatHostInfo chatHostInfo;

    void Describe(Fields& fields) {
        // The base describes its own part of the answer; without this call those fields would be
        // left out of the reading and of the logged text.
        BasePayloadResponse::Describe(fields);
        fields("chatHostInfo", chatHostInfo);
    }
};

struct AuthorizeResponse : metagame::BasePayloadResponse {
    bool auth = false;
    bool muted = false;
    bool banned = false;
    // Both end dates are Unix seconds. A 0 turns into the start of 1970, so the muted and banned
    // flags, not the dates, say whether a measure applies.
    std::int64_t mutedEndDate = 0;
    std::int64_t banEndDate = 0;
    bool permanentBanned = false;

    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("auth", auth);
        fields("muted", muted);
        fields("banned", banned);
        fields("mutedEndDate", mutedEndDate);
        fields("banEndDate", banEndDate);
        fields("permanentBanned", permanentBanned);
    }
};

// The same body serves authorising and unauthorising; only the route tells the two apart.
struct RoomRequest : metagame::BasePayloadRequest<RoomRequest> {
    explicit RoomRequest(std::string name) : roomName(std::move(name)) {}

    std::string roomName;

    void Describe(Fields& fields) { fields("roomName", roomName); }
};

struct ReportPlayerRequest : metagame::BasePayloadRequest<ReportPlayerRequest> {
    std::string reportedPlayerPublicID;
    std::string message;
    std::string room;
    std::string reason;
    std::string reportMotivation;

    void Describe(Fields& fields) {
        fields("reportedPlayerPublicID", reportedPlayerPublicID);
        fields("message", message);
        fields("room", room);
        fields("reason", reason);
        fields("reportMotivation", reportMotivation);
    }
};

}  // namespace

void ChatHostInfo::Describe(Fields& fields) {
    fields("chatURL", chatURL);
    fields("historyURL", historyURL);
    fields("useSSL", useSSL);
}

std::string ChatHostInfo::ChatHost() const {
    // Without a colon, find gives npos and substr takes the whole text. "host:1883" gives "host".
    return chatURL.substr(0, chatURL.find(':'));
}

int ChatHostInfo::ChatPort() const {
    const std::size_t colon = chatURL.rfind(':');
    if (colon == std::string::npos) return 0;
    int port = 0;
    const char* begin = chatURL.data() + colon + 1;
    const char* end = chatURL.data() + chatURL.size();
    const auto [last, error] = std::from_chars(begin, end, port);
    // The whole rest of the text must be the number. "host:1883" gives 1883; "host:18a" reads 18
    // but stops before the "a", so it gives 0, as do "host:" and a number too large for an int.
    return error == std::errc() && last == end && begin != end ? port : 0;
}

void ChatSilencedPlayersClient::SilencePlayer(const std::string& id, int nHours) {
    // The end is counted from now and not added to a silence still running: a player silenced for
    // 24 hours and then again for 1 is silenced for 1 hour from the second call. It is held in
    // universal time, so a change of time zone does not move it.
    _silencedPlayersIds.insert_or_assign(id, core::DeviceLocalNow().AddHours(nHours).ToUniversalTime());
}

std::vector<std::string> ChatSilencedPlayersClient::GetSilencedPlayers() const {
    std::vector<std::string> ids;
    for (const auto& [id, end] : _silencedPlayersIds) ids.push_back(id);
    return ids;
}

core::SaveValue ChatSilencedPlayersClient::Save(const core::SaveDocument&) {
    core::SaveObject players;
    // Each player is one entry, the id as key and the end as value, in an object of their own
    // under the tag. Ended silences are written too; Load sorts them out.
    for (const auto& [id, end] : _silencedPlayersIds) players.Set(id, core::SaveUtils::SaveDateTime(end));
    core::SaveObject save;
    save.Set(EnumName(SaveTag::SilencedPlayersIds), std::move(players));
    return save;
}

// A save whose entry is not in the written shape keeps the silenced players as they are.
void ChatSilencedPlayersClient::Load(const core::SaveValue& value, const core::SaveDocument&) {
    if (!value.IsObject()) return;
    const core::SaveValue& players = value.AsObject()[EnumName(SaveTag::SilencedPlayersIds)];
    if (!players.IsObject()) return;
    // Both shape checks must come before this, or a malformed save would wipe the list. From here
    // the save replaces what is in memory and is not merged with it, so a well-formed but empty
    // entry leaves nobody silenced.
    _silencedPlayersIds.clear();
    // Read once, so that all entries are judged against the same moment, and from the device's
    // clock because SilencePlayer set the ends by it.
    const DateTime now = core::DeviceUtcNow();
    for (const auto& [id, end] : players.AsObject()) {
        const DateTime until = core::SaveUtils::LoadDateTime(end, DateTime::MinValue()).ToUniversalTime();
        // The one place where ended silences leave the store. One that ends exactly now counts as
        // ended.
        if (until > now) _silencedPlayersIds.insert_or_assign(id, until);
    }
}

void BanMuteData::BanInfo::Describe(Fields& fields) {
    fields("LabelKey", LabelKey);
    fields("ReasonType", ReasonType);
}

void BanMuteData::MuteInfo::Describe(Fields& fields) {
    fields("LabelKey", LabelKey);
    fields("NHours", NHours);
}

void BanMuteData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("banInfos", _banInfos);
    fields("muteInfos", _muteInfos);
}

KARVEX_ASSET(BanMuteData);

// The logger is held by reference and must outlive this object.
ChatMetagameHandler::ChatMetagameHandler(metagame::IMetagameCommunication& communication, const ChatLogger& logger)
    : _socketHandler(&communication), _logger(logger) {}

void ChatMetagameHandler::GetHostInfo(std::function<void(bool, const ChatHostInfo&)> callback) const {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction("getHostInfo"),
        net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
        metagame::TypedAnswer<HostInfoResponse>(
            [logger = _logger, callback = std::move(callback)](bool success, const HostInfoResponse& answer) {
                // The lambda has its own copy of the logger and does not capture the handler, so
                // it can still log an answer that arrives after the handler is gone. Failed
                // requests are logged and passed on as well, so the callback has to check success
                // before it uses the host info.
                logger.Log(ToJsonText(answer));
                if (callback) callback(success, answer.chatHostInfo);
            }));
}

void ChatMetagameHandler::RegisterPlayer(std::function<void(bool)> callback) const {
    _socketHandler->SendRequest(routesBuilder.RouteForAction("registerPlayer"),
                                net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
                                metagame::SuccessAnswer(std::move(callback)));
}

void ChatMetagameHandler::AuthorizePlayerInRoom(
    const std::string& roomName, std::function<void(const SubscriptionAuthenticationResult&)> callback) const {
    _socketHandler->SendRequest(routesBuilder.RouteForAction("authorizePlayerInRoom"),
                                net::JsonObjectInterfaceAdapter::FromClass(RoomRequest(roomName)),
                                metagame::TypedAnswer<AuthorizeResponse>(
                                    [callback = std::move(callback)](bool success, const AuthorizeResponse& answer) {
                                        // Starts as Fail with every flag false, and stays so when
                                        // the request fails. A caller must therefore look at the
                                        // result first: Muted being false after a Fail says
                                        // nothing about the player.
                                        SubscriptionAuthenticationResult result;
                                        if (success) {
                                            // Success means only that the server answered; whether
                                            // the player may enter is in Authenticated, which can
                                            // still be false. Designated initialisers have to
                                            // follow the order of the struct's fields, so
                                            // reordering those means reordering these.
                                            result = {.result = SubscriptionAuthenticationResult::ResponseType::Success,
                                                      .Authenticated = answer.auth,
                                                      .Muted = answer.muted,
                                                      .MutedEndDate = DateTime::FromUnixSeconds(answer.mutedEndDate),
                                                      .Banned = answer.banned,
                                                      .BanEndDate = DateTime::FromUnixSeconds(answer.banEndDate),
                                                      .PermanentBanned = answer.permanentBanned};
                                        }
                                        if (callback) callback(result);
                                    }));
}

void ChatMetagameHandler::UnauthorizePlayerInRoom(const std::string& roomName,
                                                  std::function<void(bool)> callback) const {
    _socketHandler->SendRequest(routesBuilder.RouteForAction("unauthorizePlayerInRoom"), RoomRequest(roomName).ToJson(),
                                metagame::SuccessAnswer(std::move(callback)));
}

void ChatMetagameHandler::ReportPlayer(const std::string& reportedPlayerPublicId, const std::string& message,
                                       const std::string& room, const std::string& reason,
                                       const std::string& reportMotivation, std::function<void(bool)> callback) const {
    // All the texts have the same type, so a swapped pair would compile unnoticed. Filling the
    // fields by name keeps each one visible here; the positional call in ChatHandler::ReportPlayer
    // needs the same care.
    ReportPlayerRequest request;
    request.reportedPlayerPublicID = reportedPlayerPublicId;
    request.message = message;
    request.room = room;
    request.reason = reason;
    request.reportMotivation = reportMotivation;
    _socketHandler->SendRequest(routesBuilder.RouteForAction("reportPlayer"), request.ToJson(),
                                metagame::SuccessAnswer(std::move(callback)));
}

// All three are held by reference and must outlive the handler. The store has to be the same
// object that the save document saves and loads, or silences made here would not be kept.
ChatHandler::ChatHandler(ChatMetagameHandler& chatMetagameHandler, ChatSilencedPlayersClient& chatSilencedPlayersClient,
                         const ChatLogger& logger)
    : _chatMetagameHandler(chatMetagameHandler),
      _chatSilencedPlayersClient(chatSilencedPlayersClient),
      _logger(logger) {}

void ChatHandler::GetHostInfo(std::function<void(bool, const ChatHostInfo&)> callback) {
    _chatMetagameHandler.GetHostInfo(std::move(callback));
}

void ChatHandler::RegisterPlayer(std::function<void(bool)> callback) {
    _chatMetagameHandler.RegisterPlayer(std::move(callback));
}

void ChatHandler::AuthorizePlayerInRoom(const std::string& roomName,
                                        std::function<void(const SubscriptionAuthenticationResult&)> callback) {
    _chatMetagameHandler.AuthorizePlayerInRoom(roomName, std::move(callback));
}

void ChatHandler::UnauthorizePlayerInRoom(const std::string& roomName, std::function<void(bool)> callback) {
    _chatMetagameHandler.UnauthorizePlayerInRoom(roomName, std::move(callback));
}

void ChatHandler::ReportPlayer(const std::string& reportedPlayerPublicId, const std::string& messageBeingReported,
                               const std::string& room, const std::string& reportReason,
                               const std::string& reportMotivation, std::function<void(bool)> callback) {
    _chatMetagameHandler.ReportPlayer(reportedPlayerPublicId, messageBeingReported, room, reportReason,
                                      reportMotivation, std::move(callback));
}

void ChatHandler::SilencePlayer(const std::string& id, int nHours, std::function<void(bool)> callback) {
    _logger.Log(Format("Silence player {0} for {1} hours", id, nHours));
    // The server is not told, so this cannot fail and the callback gets true before the method
    // returns. The player is listed from here on, even with 0 hours, until a load drops the ended
    // silence.
    _chatSilencedPlayersClient.SilencePlayer(id, nHours);
    if (callback) callback(true);
}

void ChatHandler::GetSilencedPlayers(std::function<void(bool, const std::vector<std::string>&)> callback) {
    _logger.Log("GetSilencedPlayers");
    // The list is a temporary that lives until the callback returns; a callback that needs it
    // longer must copy it.
    if (callback) callback(true, _chatSilencedPlayersClient.GetSilencedPlayers());
}

void ChatHandler::UpdateLastReadDate(const std::string& roomName, std::function<void(bool, DateTime)> callback) {
    // One reading serves the log, the stored mark and the callback, so the caller can use the date
    // it is given without reading the preference back.
    const DateTime now = core::TrustedClock::UtcNow();
    _logger.Log(Format("UpdateLastReadDate for room {0} to {1:G}", roomName, now));
    core::KarvexUtils::PlayerPrefsSetDate(LastReadKey(roomName), now);
    if (callback) callback(true, now);
}

void ChatHandler::GetLastReadDate(const std::string& roomName, std::function<void(bool, DateTime)> callback) {
    const std::string key = LastReadKey(roomName);
    // Checked apart from the read because both cases can yield the earliest date: a room with no
    // mark answers false, while a mark that is there but unreadable answers true with that same
    // date.
    if (!Preferences::HasKey(key)) {
        _logger.Log(Format("GetLastReadDate for room {0} [Fail]", roomName));
        if (callback) callback(false, DateTime::MinValue());
        return;
    }
    const DateTime stored = core::KarvexUtils::PlayerPrefsGetDate(key, DateTime::MinValue());
    // An unreadable mark is the earliest date, which has no earlier hour to shift to: it stays as it is.
    const DateTime date = stored == DateTime::MinValue() ? stored : stored.ToUniversalTime();
    _logger.Log(Format("GetLastReadDate for room {0} to {1:G} [Success]", roomName, date));
    if (callback) callback(true, date);
}

void ChatHandler::SanitizeMessage(const std::string& message, std::function<void(const std::string&)> callback) {
    // The callback runs before the method returns and gets a reference to the caller's own string,
    // so it must copy the text to keep it.
    if (callback) callback(message);
}

}  // namespace karvex::chat
