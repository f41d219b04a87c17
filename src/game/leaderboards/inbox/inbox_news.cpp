/*
 * Reads the inbox settings and remembers which messages the player has read. The ids are loaded
 * from the preferences once, at the first question, and answered from memory after that; each
 * newly read id writes the whole list back.
 */
#include "game/leaderboards/inbox/inbox_news.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"

namespace karvex::leaderboards {

void InboxRemoteConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
    fields("OldestMessageFromDays", OldestMessageFromDays);
    fields("OldestMessageFromDaysForNewAccounts", OldestMessageFromDaysForNewAccounts);
    fields("MaxMessages", MaxMessages);
    fields("MaxImagePersistenceSize", MaxImagePersistenceSize);
}

InboxReadingState& InboxReadingState::Instance() {
    static Global<InboxReadingState> instance;
    return *instance;
}

void InboxReadingState::LoadPersistedInfo() {
    if (_loaded) return;
    // Set before parsing, so that a stored text that does not parse is not tried again at every
    // call.
    _loaded = true;
    _read.clear();
    // Anything but an array of texts reads as no message read.
    const std::optional<JsonValue> stored = JsonValue::TryParse(Preferences::GetString(PreferenceKey, "[]"));
    if (!stored || !stored->IsArray()) return;
    for (const JsonValue& id : stored->Items()) {
        if (id.IsString()) _read.push_back(id.AsString());
    }
}

bool InboxReadingState::IsRead(const std::string& id) {
    LoadPersistedInfo();
    return std::find(_read.begin(), _read.end(), id) != _read.end();
}

void InboxReadingState::Read(const std::string& id) {
    // This check also loads the stored ids. Without it the write that follows would replace them
    // with the new id alone.
    if (IsRead(id)) return;
    MarkMessageAsRead(id);
}

void InboxReadingState::MarkMessageAsRead(const std::string& id) {
    // The test comes before the append, so the list settles at 51: with 50 ids nothing is erased
    // and the new one makes 51, and with 51 the oldest leaves first.
    if (_read.size() > maximumStorageAmount) _read.erase(_read.begin());
    _read.push_back(id);
    JsonValue list = JsonValue::Array();
    for (const std::string& each : _read) list.Append(each);
    Preferences::SetString(PreferenceKey, list.Dump());
    Preferences::Save();
}

int InboxReadingState::CountUnreadMessages(const NewsList& newsCollection, InboxNewsCategory category) {
    LoadPersistedInfo();
    int unread = 0;
    for (const auto& news : newsCollection) {
        if (news && !IsRead(news->Id) && Matches(news->Category, category)) ++unread;
    }
    return unread;
}

}  // namespace karvex::leaderboards
