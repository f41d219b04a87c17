#include "game/chat/chat_message.h"

#include <regex>

namespace karvex::chat {

void ChatMessage::Player::Metadata::Describe(Fields& fields) {
    fields("country_code", country_code);
    fields("current_patent", current_patent);
    fields("current_weapon", current_weapon);
    fields("league", league);
}

void ChatMessage::Player::Describe(Fields& fields) {
    fields("name", name);
    fields("publicID", publicID);
    fields("role", role);
    fields("metadata", metadata);
}

void ChatMessage::Clan::Metadata::Describe(Fields& fields) {
    fields("country", country);
    fields("description", description);
    fields("emblem", emblem);
    fields("pvp_score", pvp_score);
    fields("zivazaru_score", zivazaru_score);
}

void ChatMessage::Clan::Describe(Fields& fields) {
    fields("publicID", publicID);
    fields("name", name);
    fields("allowApplication", allowApplication);
    fields("autoJoin", autoJoin);
    fields("metadata", metadata);
}

void ChatMessage::Describe(Fields& fields) {
    fields("id", id);
    fields("gameID", gameID);
    fields("blocked", blocked);
    fields("blockedReason", blockedReason);
    fields("message", message);
    fields("type", type);
    fields("timestamp", timestamp);
    fields("player", player);
    fields("newOwner", newOwner);
    fields("previousOwner", previousOwner);
    fields("requestor", requestor);
    fields("clan", clan);
}

// A text from the broker or the history that is not an object with an id gives no message, and is dropped.
std::optional<ChatMessage> ChatMessage::Parse(std::string_view text) {
    const std::optional<JsonValue> json = JsonValue::TryParse(text);
    if (!json || !json->IsObject() || !(*json)["id"].IsString()) return std::nullopt;
    ChatMessage message;
    ReadJson(*json, message);
    if (message.id.empty()) return std::nullopt;
    // The field reader takes any of the dates' forms; only an unreadable one is left to this.
    message.timestamp = ParseChatDate((*json)["timestamp"].AsString()).value_or(DateTime::MinValue());
    return message;
}

// An absent record goes as null. Texts are values here, never absent: one the game leaves unset (the builder's
// `blockedReason`) goes as "", which every reader of a message, this one included, takes as it takes null.
std::string ChatMessage::ToJsonText() const {
    JsonValue json = ToJson(*this);
    json.Set("timestamp", FormatChatDate(timestamp));
    return json.Dump();
}

std::string FormatChatDate(DateTime time) {
    // A time of no kind is one that was read without a zone, and such a time on the wire is UTC already.
    const DateTime utc = time.Kind() == DateTimeKind::Unspecified ? time : time.ToUniversalTime();
    return utc.WithKind(DateTimeKind::Utc).ToIsoString();
}

std::optional<DateTime> ParseChatDate(std::string_view text) {
    const std::optional<DateTime> parsed = DateTime::TryParse(text);
    if (!parsed) return std::nullopt;
    // A text without a zone was written in UTC.
    if (parsed->Kind() == DateTimeKind::Unspecified) return parsed->WithKind(DateTimeKind::Utc);
    return parsed->ToUniversalTime();
}

std::string ChatMessageFilter::FilterText(std::string_view text) {
    // Compiled once for the whole process, in the order they run. The standard library's expressions read the text
    // as bytes: "\w", "\b" and "\s" know only ASCII letters, digits and spaces, so a letter outside ASCII ends a word
    // here where a Unicode-aware engine would run on. Digits, "@", dots and slashes, on which the four patterns turn,
    // are ASCII, and are found alike.
    static const std::regex patterns[] = {
        std::regex(R"((\+?[0-9]{1,3}[-.\s]*[(]*[0-9]{1,3}[)]*[-.\s]*)?[0-9]{3,5}[-.\s]*[0-9]{3,5})", std::regex::icase),
        std::regex(R"([0-9a-fA-F]{8}[-.\s]*[0-9a-fA-F]{4}[-.\s]*[0-9a-fA-F]{4}[-.\s]*[0-9a-fA-F]{4}[-.\s]*)"
                   R"([0-9a-fA-F]{12})",
                   std::regex::icase),
        std::regex(R"(\b[^@\s]+@[^.]+\.[^\s]+\b)", std::regex::icase),
        std::regex(R"((https?[:\/]*)?(www\.)?(\w+\.)+(\/?[^\/\s]+)+)", std::regex::icase),
    };
    std::string result(text);
    for (const std::regex& pattern : patterns) result = std::regex_replace(result, pattern, " ");
    return result;
}

}  // namespace karvex::chat
