/*
 * Keeps counts of actions and events by day and by session, answers how many fall in a recent
 * window, and stores them in two binary files. CounterManager fixes the day and session number
 * when it builds its CounterStorage, loads the files at once and then passes queries on. Each
 * counter list runs from newest to oldest, which both the adding and the summing rely on.
 * Separately, FileManager loads and saves the session count as a SessionCounterFile record. A file
 * that does not decode is logged and treated as absent, and a failed save is logged rather than
 * thrown.
 */
#include "framework/remoteconfig/actions/counters.h"

#include <cstring>
#include <limits>

#include "base/date_time.h"
#include "base/errors.h"
#include "base/files.h"
#include "base/json.h"
#include "engine/scene/time.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/logging/logger.h"
#include "framework/remoteconfig/actions/rules.h"

namespace karvex::remoteconfig {
namespace {

// The session file is one record in the binary serialization format of .NET remoting ([MS-NRBF]): the header, the
// record's library, the record with its one member and its type, and the end.
constexpr std::string_view SessionLibrary = "Vorn.RemoteActions, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// Decode compares this name and the member's name with those in the file, so changing either makes
// existing session files unreadable.
constexpr std::string_view SessionClass = "Vorn.Modules.SessionCounterFile";
constexpr std::string_view SessionMember = "SessionCount";
// The marks that open each part of the session file. Two of them share the value 0 and are told
// apart by their position alone.
constexpr char SerializedStreamHeader = 0x00;
constexpr char ClassWithMembersAndTypes = 0x05;
constexpr char MessageEnd = 0x0B;
constexpr char BinaryLibrary = 0x0C;
constexpr char PrimitiveType = 0x00;
constexpr char PrimitiveInt32 = 0x08;
// These ids are only written. Decode takes the ids from the file and checks that they agree with
// each other.
constexpr std::int32_t SessionObjectId = 1;
constexpr std::int32_t SessionLibraryId = 2;

// Writes the lowest byte first: 1 becomes 01 00 00 00. The cast to unsigned gives -1 as four bytes
// FF.
void PutInt32(std::string& bytes, std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((static_cast<std::uint32_t>(value) >> shift) & 0xFF));
}

/// A length of 7 bits a byte, lowest first, then the UTF-8 bytes.
void PutString(std::string& bytes, std::string_view text) {
    // The high bit says that another length byte follows. Example: 200 is written as C8 01, its
    // low seven bits with the high bit set and then the remaining 1. An empty text is a single
    // zero byte.
    for (std::uint64_t length = text.size();; length >>= 7) {
        if (length < 0x80) {
            bytes.push_back(static_cast<char>(length));
            break;
        }
        bytes.push_back(static_cast<char>((length & 0x7F) | 0x80));
    }
    bytes += text;
}

// The mask keeps eight bits at a time, so the sign bits that a negative value shifts in do no
// harm.
void PutInt64(std::string& bytes, std::int64_t value) {
    for (int shift = 0; shift < 64; shift += 8) bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A forward cursor over bytes it does not own, so they must outlive it. Reads that would pass the
// end throw FormatError before the position moves.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    bool AtEnd() const { return _at >= _bytes.size(); }
    // The comma runs the check before the byte is touched.
    char Peek() const { return Need(1), _bytes[_at]; }
    char Next() { return Need(1), _bytes[_at++]; }
    std::int64_t Int64() {
        // Checks all eight bytes at once, then builds the value from the lowest byte up. The step
        // through unsigned char matters where char is signed: a byte of 0x80 or more would
        // otherwise fill the higher bits with ones.
        Need(8);
        std::uint64_t value = 0;
        for (int index = 0; index < 8; ++index)
            value |= static_cast<std::uint64_t>(static_cast<unsigned char>(_bytes[_at + index])) << (8 * index);
        _at += 8;
        return static_cast<std::int64_t>(value);
    }
    std::int32_t Int32() {
        Need(4);
        std::uint32_t value = 0;
        for (int index = 0; index < 4; ++index)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(_bytes[_at + index])) << (8 * index);
        _at += 4;
        return static_cast<std::int32_t>(value);
    }
    /// A length-prefixed text, as the keys of the counter files and the names of a serialized record are written.
    std::string Key() {
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Allows ten length bytes, at shifts 0 to 63. Without the limit a run of bytes with
            // the high bit set would shift by more than the value's width, which is undefined.
            if (shift > 63) throw FormatError("The key's length is too long.");
            const auto byte = static_cast<unsigned char>(Next());
            length |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) break;
        }
        // The length comes from the file, so it is checked against what is left before anything is
        // copied.
        Need(length);
        std::string key(_bytes.substr(_at, length));
        _at += length;
        return key;
    }

private:
    // Compares with the bytes left rather than adding `count` to the position, since that sum
    // could wrap for a huge length. The position never passes the size, so the subtraction cannot
    // wrap either.
    void Need(std::uint64_t count) const {
        if (count > _bytes.size() - _at) throw FormatError("Unable to read beyond the end of the stream.");
    }

    std::string_view _bytes;
    std::size_t _at = 0;
};

// Reads counters for as long as the mark matches. The byte that ends the loop is consumed too,
// which leaves the reader at the start of whatever follows the list.
std::vector<CounterStorage::Counter> ReadItems(Reader& reader, char item) {
    std::vector<CounterStorage::Counter> counters;
    while (reader.Next() == item) {
        const std::int64_t frame = reader.Int64();
        counters.push_back({frame, reader.Int64()});
    }
    return counters;
}

// A damaged or altered file may hold any numbers: a frame so far back that its distance overflows is outside every
// window, and a sum that would overflow stays at the largest count, so that reading such a file cannot go wrong.
bool Within(std::int64_t now, std::int64_t frame, std::int64_t window, bool strictly) {
    std::int64_t distance = 0;
    if (__builtin_sub_overflow(now, frame, &distance)) return false;
    // With now 10 and window 3, frames 7 to 10 are inside, or 8 to 10 when strict. A frame later
    // than now has a negative distance and passes as well.
    return strictly ? distance < window : distance <= window;
}

std::int64_t SaturatingAdd(std::int64_t sum, std::int64_t count) {
    std::int64_t total = 0;
    if (!__builtin_add_overflow(sum, count, &total)) return total;
    // A sum overflows only when both numbers have the same sign, so the sign of `count` tells
    // which limit was passed.
    return count > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

// Adds one to the newest entry if it has this frame, else puts a new entry in front and drops the
// oldest beyond the limit. Example with limit 2, entries as frame and count: (5,1) (4,2) becomes
// (5,2) (4,2) at frame 5, then (6,1) (5,2) at frame 6.
void AddOne(std::vector<CounterStorage::Counter>& counters, std::int64_t frame, std::size_t limit) {
    if (!counters.empty() && counters.front().timeFrameValue == frame) {
        counters.front().countValue = SaturatingAdd(counters.front().countValue, 1);
        return;
    }
    counters.insert(counters.begin(), {frame, 1});
    if (counters.size() > limit) counters.pop_back();
}

// Used for the debug event of Save; the counter files themselves are binary.
JsonValue HoldersJson(const CounterStorage::Holders& holders) {
    const auto list = [](const std::vector<CounterStorage::Counter>& counters) {
        JsonValue items = JsonValue::Array();
        for (const auto& counter : counters)
            items.Append(
                JsonValue::Object({{"timeFrameValue", counter.timeFrameValue}, {"countValue", counter.countValue}}));
        return items;
    };
    JsonValue json = JsonValue::Object();
    for (const auto& [key, holder] : holders)
        json.Set(key, JsonValue::Object({{"sessions", list(holder.sessions)}, {"days", list(holder.days)}}));
    return json;
}

}  // namespace

// The logger, settings and analytics are held by address and must outlive this object. Nothing is
// read from disk until Load.
CounterStorage::CounterStorage(int currSessionCount, std::int64_t today, std::string playerId,
                               const core::ILogger& logger, const AnalyticsSettings& analyticsSettings,
                               std::filesystem::path filePath, analytics::modules::IAnalytics& analytics)
    : _currSessionCount(currSessionCount),
      _today(today),
      _logger(&logger),
      _analytics(&analytics),
      _analyticsSettings(&analyticsSettings),
      _playerId(std::move(playerId)),
      _filePath(std::move(filePath)) {}

// Each holder is a start mark, its key, the day list and the session list, and one end mark closes
// the file. Decode reads in this same order. Example: key "a" with one day counter and no sessions
// takes 23 bytes, of which 17 are the counter's mark and two numbers.
std::string CounterStorage::Encode(const Holders& holders) {
    std::string bytes;
    // No holders give no bytes at all, not even the end mark; Decode accepts that as empty.
    if (holders.empty()) return bytes;
    for (const auto& [key, holder] : holders) {
        bytes.push_back(LIST_START);
        // The same length encoding as PutString, which Reader::Key reads back.
        for (std::uint64_t length = key.size();; length >>= 7) {
            const auto group = static_cast<unsigned char>(length & 0x7F);
            if (length < 0x80) {
                bytes.push_back(static_cast<char>(group));
                break;
            }
            bytes.push_back(static_cast<char>(group | 0x80));
        }
        bytes += key;
        for (const Counter& counter : holder.days) {
            bytes.push_back(DAY_ITEM);
            PutInt64(bytes, counter.timeFrameValue);
            PutInt64(bytes, counter.countValue);
        }
        bytes.push_back(DAY_END);
        for (const Counter& counter : holder.sessions) {
            bytes.push_back(SESSION_ITEM);
            PutInt64(bytes, counter.timeFrameValue);
            PutInt64(bytes, counter.countValue);
        }
        bytes.push_back(SESSION_END);
    }
    bytes.push_back(FILE_END);
    return bytes;
}

CounterStorage::Holders CounterStorage::Decode(std::string_view bytes) {
    Holders holders;
    if (bytes.empty()) return holders;
    Reader reader(bytes);
    // Peeks, so that the mark is consumed only when a holder follows. A file cut off before its
    // end mark fails here or in a read below, as the reader throws at the end of the bytes.
    while (reader.Peek() == LIST_START) {
        reader.Next();
        std::string key = reader.Key();
        CounterHolder holder;
        holder.days = ReadItems(reader, DAY_ITEM);
        holder.sessions = ReadItems(reader, SESSION_ITEM);
        // If a key occurs twice, the later holder wins.
        holders.insert_or_assign(key, std::move(holder));
    }
    return holders;
}

CounterStorage::Holders CounterStorage::LoadFile(const std::filesystem::path& path) const {
    // A counter file stays small, well under a kilobyte a holder; one far larger is damaged, and reading it whole at
    // each start would stall the game or exhaust its memory. It starts empty like any damaged file.
    std::error_code sizeError;
    // When the size cannot be had, as for a file that does not exist, the check is passed over and
    // the read below decides.
    if (const std::uintmax_t size = std::filesystem::file_size(path, sizeError); !sizeError && size > MaxFileBytes) {
        _logger->LogError("Error to load counter file: the file holds " + std::to_string(size) +
                          " bytes, more than counters take");
        return {};
    }
    const std::optional<std::string> bytes = TryReadFile(path);
    if (!bytes) return {};
    try {
        // Decoding is all or nothing: one bad holder discards the whole file, not just itself.
        return Decode(*bytes);
    } catch (const FormatError& error) {
        _logger->LogError(std::string("Error to load counter file: ") + error.what());
        return {};
    }
}

// Exceptions end here, so a failure with the actions file does not keep Save from trying the
// events file.
void CounterStorage::SaveFile(const std::filesystem::path& path, const Holders& holders) const {
    try {
        WriteFileAtomically(path, Encode(holders), {.durable = false});
    } catch (const std::exception& error) {
        _logger->LogError(std::string("Error to save counter file: ") + error.what());
    }
}

// Both files are read before either member changes, so an exception from the second read leaves
// the current counters as they were.
void CounterStorage::Load() {
    Holders actions = LoadFile(ActionsFilePath());
    Holders events = LoadFile(EventsFilePath());
    _actionHolders = std::move(actions);
    _eventHolders = std::move(events);
}

void CounterStorage::Save() {
    SaveFile(ActionsFilePath(), _actionHolders);
    SaveFile(EventsFilePath(), _eventHolders);
    // The files are written whatever the settings say; only the event below needs both flags.
    if (!_analyticsSettings->enableDebug || !_analyticsSettings->sendSaveCountersEvents) return;
    analytics::TextParameters parameters{{"player_public_id", _playerId}};
    if (_analyticsSettings->sendCounterInfo) {
        parameters.insert_or_assign("action_counters", HoldersJson(_actionHolders).Dump());
        parameters.insert_or_assign("event_counters", HoldersJson(_eventHolders).Dump());
    }
    _analytics->SendEvent("ra:counter-save", parameters);
}

// Changes memory only; Save puts it on disk. An action seen for the first time gets an empty
// holder, and each call counts in both lists.
void CounterStorage::StoreAction(const std::string& actionId) {
    auto [entry, created] = _actionHolders.try_emplace(actionId);
    AddOne(entry->second.days, _today, MaxDayCounters);
    AddOne(entry->second.sessions, _currSessionCount, MaxSessionCounters);
}

// The window includes both ends: 0 days covers today, 1 day covers today and yesterday. An unknown
// key counts as 0.
std::int64_t CounterStorage::CountOverDays(const Holders& holders, std::string_view key, std::int64_t days) const {
    const CounterHolder* holder = holders.Find(key);
    std::int64_t sum = 0;
    if (!holder) return sum;
    for (const Counter& counter : holder->days) {
        // The list runs from newest to oldest, so the first entry outside the window ends the sum.
        if (!Within(_today, counter.timeFrameValue, days, false)) break;
        sum = SaturatingAdd(sum, counter.countValue);
    }
    return sum;
}

std::int64_t CounterStorage::CountOverSessions(const Holders& holders, std::string_view key,
                                               std::int64_t sessions) const {
    // Unlike the days, the window leaves out its far end: 1 session covers just the current one,
    // and 2 adds the one before.
    const CounterHolder* holder = holders.Find(key);
    std::int64_t sum = 0;
    if (!holder) return sum;
    for (const Counter& counter : holder->sessions) {
        if (!Within(_currSessionCount, counter.timeFrameValue, sessions, true)) break;
        sum = SaturatingAdd(sum, counter.countValue);
    }
    return sum;
}

std::int64_t CounterStorage::CountActionsOverDays(std::string_view actionId, std::int64_t days) const {
    return CountOverDays(_actionHolders, actionId, days);
}

std::int64_t CounterStorage::CountActionsOverSessions(std::string_view actionId, std::int64_t sessions) const {
    return CountOverSessions(_actionHolders, actionId, sessions);
}

std::int64_t CounterStorage::CountEventsOverDays(std::string_view eventName, std::int64_t days) const {
    return CountOverDays(_eventHolders, eventName, days);
}

std::int64_t CounterStorage::CountEventsOverSessions(std::string_view eventName, std::int64_t sessions) const {
    return CountOverSessions(_eventHolders, eventName, sessions);
}

CounterManager::CounterManager(int sessionCount, std::string playerId, const core::ILogger& logger,
                               const AnalyticsSettings& analyticsSettings, std::filesystem::path filePath,
                               analytics::modules::IAnalytics& analytics)
    : _storage(sessionCount, GetDaysSinceEpoch(), std::move(playerId), logger, analyticsSettings, std::move(filePath),
               analytics),
      _logger(&logger),
      _analytics(&analytics) {
    // Loaded during construction, so the first query already sees the stored counts.
    _storage.Load();
}

// Whole days since the Unix epoch: a day and a half after it gives 1. The number changes at
// midnight UTC, not at local midnight.
std::int64_t CounterManager::GetDaysSinceEpoch() {
    // The day of the device's clock, as the rest of the game reads it.
    return (Time::UtcTicks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerDay;
}

std::int64_t CounterManager::GetActionCountForDays(std::string_view actionId, std::int64_t days) const {
    const std::int64_t count = _storage.CountActionsOverDays(actionId, days);
    _logger->LogDebug("remote-actions action counter [{0}]: {1} over {2} days", std::string(actionId), count, days);
    return count;
}

std::int64_t CounterManager::GetActionCountForSessions(std::string_view actionId, std::int64_t sessions) const {
    const std::int64_t count = _storage.CountActionsOverSessions(actionId, sessions);
    _logger->LogDebug("remote-actions action counter [{0}]: {1} over {2} sessions", std::string(actionId), count,
                      sessions);
    return count;
}

std::int64_t CounterManager::GetEventCountForDays(std::string_view eventName, std::int64_t days) const {
    const std::int64_t count = _storage.CountEventsOverDays(eventName, days);
    _logger->LogDebug("remote-actions event counter [{0}]: {1} over {2} days", std::string(eventName), count, days);
    return count;
}

std::int64_t CounterManager::GetEventCountForSessions(std::string_view eventName, std::int64_t sessions) const {
    const std::int64_t count = _storage.CountEventsOverSessions(eventName, sessions);
    _logger->LogDebug("remote-actions event counter [{0}]: {1} over {2} sessions", std::string(eventName), count,
                      sessions);
    return count;
}

// A file that cannot be read and one that does not decode both give no record, so callers cannot
// tell them apart; only the second leaves a debug line. `Record` must offer a static Decode and an
// Encode.
template <class Record>
std::optional<Record> FileManager<Record>::LoadFile() const {
    const std::optional<std::string> bytes = TryReadFile(_fileName);
    if (!bytes) return std::nullopt;
    try {
        return Record::Decode(*bytes);
    } catch (const FormatError& error) {
        _logger->LogDebug(error.what());
        return std::nullopt;
    }
}

template <class Record>
void FileManager<Record>::SaveFile(const Record& record) const {
    // Replaced in one step rather than overwritten in place, so that a write cut short leaves the last record.
    try {
        WriteFileAtomically(_fileName, record.Encode(), {.durable = false});
    } catch (const std::exception& error) {
        _logger->LogError(std::string("Error to save session counter file: ") + error.what());
    }
}

// The template's members are defined in this source file, so other files can link only to the
// instances named here. A further record type needs its own line.
template class FileManager<SessionCounterFile>;

// The order is fixed by the format and matched step by step in Decode: the class record first
// describes its member, then names its library, and only then gives the value. A count of 5 ends
// the file with 05 00 00 00 0B.
std::string SessionCounterFile::Encode() const {
    std::string bytes;
    bytes.push_back(SerializedStreamHeader);
    PutInt32(bytes, SessionObjectId);  // the root object
    PutInt32(bytes, -1);               // the header's id
    PutInt32(bytes, 1);                // the format's version: 1.0
    PutInt32(bytes, 0);
    bytes.push_back(BinaryLibrary);
    PutInt32(bytes, SessionLibraryId);
    PutString(bytes, SessionLibrary);
    bytes.push_back(ClassWithMembersAndTypes);
    PutInt32(bytes, SessionObjectId);
    PutString(bytes, SessionClass);
    PutInt32(bytes, 1);
    PutString(bytes, SessionMember);
    bytes.push_back(PrimitiveType);
    bytes.push_back(PrimitiveInt32);
    PutInt32(bytes, SessionLibraryId);
    PutInt32(bytes, SessionCount);
    bytes.push_back(MessageEnd);
    return bytes;
}

// Accepts the one layout that Encode writes, with some freedom in the ids and the library.
// Anything else throws FormatError, which FileManager::LoadFile turns into no record.
SessionCounterFile SessionCounterFile::Decode(std::string_view bytes) {
    const auto expect = [](bool holds, const char* what) {
        if (!holds) throw FormatError(std::string("The session counter file does not read: ") + what + ".");
    };
    Reader reader(bytes);
    expect(reader.Next() == SerializedStreamHeader, "no header");
    const std::int32_t root = reader.Int32();
    // The header's id is read only to step over it.
    reader.Int32();
    expect(reader.Int32() == 1 && reader.Int32() == 0, "another version of the format");
    // Stays empty when the file has no library record; the record's own library id is then
    // accepted whatever it is.
    std::optional<std::int32_t> library;
    if (reader.Peek() == BinaryLibrary) {
        reader.Next();
        library = reader.Int32();
        // The library's name is passed over without comparison, so a file that names another
        // version of it still reads.
        reader.Key();
    }
    expect(reader.Next() == ClassWithMembersAndTypes && reader.Int32() == root, "no record");
    expect(reader.Key() == SessionClass, "another record");
    const std::int32_t memberCount = reader.Int32();
    // The count is tested first, so the name is read only when there is exactly one member.
    expect(memberCount == 1 && reader.Key() == SessionMember, "other members");
    expect(reader.Next() == PrimitiveType && reader.Next() == PrimitiveInt32, "another type of count");
    const std::int32_t recordLibrary = reader.Int32();
    expect(!library || recordLibrary == *library, "another library");
    // The value comes straight after the library id, so the reads above must all have been made,
    // in this order, for it to be the count.
    SessionCounterFile file{reader.Int32()};
    expect(reader.Next() == MessageEnd, "no end");
    return file;
}

}  // namespace karvex::remoteconfig
