#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"

namespace karvex::analytics::modules {
class IAnalytics;
}

namespace karvex::core {
class ILogger;
}

namespace karvex::remoteconfig {

struct AnalyticsSettings;

/// How often each remote action ran on each recent day and in each recent session, kept in two files of the
/// module's folder. Event counters are kept as their file holds them.
class CounterStorage {
public:
    std::filesystem::path ActionsFilePath() const { return _filePath / "ra_counterstorage_actions_v2.bin"; }
    std::filesystem::path EventsFilePath() const { return _filePath / "ra_counterstorage_events_v2.bin"; }

    static constexpr std::size_t MaxDayCounters = 30;
    static constexpr std::size_t MaxSessionCounters = 10;
    /// A counter file longer than this is damaged.
    static constexpr std::uintmax_t MaxFileBytes = 4 << 20;

    struct Counter {
        std::int64_t timeFrameValue = 0;
        std::int64_t countValue = 0;

        bool operator==(const Counter&) const = default;
    };
    /// Newest first.
    struct CounterHolder {
        std::vector<Counter> sessions;
        std::vector<Counter> days;

        bool operator==(const CounterHolder&) const = default;
    };
    using Holders = OrderedMap<std::string, CounterHolder>;

    CounterStorage(int currSessionCount, std::int64_t today, std::string playerId, const core::ILogger& logger,
                   const AnalyticsSettings& analyticsSettings, std::filesystem::path filePath,
                   analytics::modules::IAnalytics& analytics);

    /// An unreadable file starts empty; the next save replaces it.
    void Load();
    void Save();
    void StoreAction(const std::string& actionId);

    std::int64_t CountActionsOverDays(std::string_view actionId, std::int64_t days) const;
    std::int64_t CountActionsOverSessions(std::string_view actionId, std::int64_t sessions) const;
    std::int64_t CountEventsOverDays(std::string_view eventName, std::int64_t days) const;
    std::int64_t CountEventsOverSessions(std::string_view eventName, std::int64_t sessions) const;

    const Holders& GetActionCounterHolders() const { return _actionHolders; }
    const Holders& GetEventCounterHolders() const { return _eventHolders; }

    /// The bytes of a counter file; throws FormatError for a file that ends too soon. Public so that the tests and
    /// the fuzzer can write and read files straight, damaged ones included, without a module around them.
    static std::string Encode(const Holders& holders);
    static Holders Decode(std::string_view bytes);

private:
    // The marker bytes of a counter file.
    static constexpr char LIST_START = '\x25';
    static constexpr char DAY_ITEM = '\x3E';
    static constexpr char DAY_END = '\x4D';
    static constexpr char SESSION_ITEM = '\x92';
    static constexpr char SESSION_END = '\xC9';
    static constexpr char FILE_END = '\x8B';

    std::int64_t CountOverDays(const Holders& holders, std::string_view key, std::int64_t days) const;
    std::int64_t CountOverSessions(const Holders& holders, std::string_view key, std::int64_t sessions) const;
    Holders LoadFile(const std::filesystem::path& path) const;
    void SaveFile(const std::filesystem::path& path, const Holders& holders) const;

    Holders _actionHolders;
    Holders _eventHolders;
    int _currSessionCount;
    std::int64_t _today;
    const core::ILogger* _logger;
    analytics::modules::IAnalytics* _analytics;
    const AnalyticsSettings* _analyticsSettings;
    std::string _playerId;
    std::filesystem::path _filePath;
};

/// The counters of one module's life, with their debug lines.
class CounterManager {
public:
    CounterManager(int sessionCount, std::string playerId, const core::ILogger& logger,
                   const AnalyticsSettings& analyticsSettings, std::filesystem::path filePath,
                   analytics::modules::IAnalytics& analytics);

    /// Whole days since 1970-01-01 UTC.
    static std::int64_t GetDaysSinceEpoch();

    void CountAction(const std::string& actionId) { _storage.StoreAction(actionId); }
    std::int64_t GetActionCountForDays(std::string_view actionId, std::int64_t days) const;
    std::int64_t GetActionCountForSessions(std::string_view actionId, std::int64_t sessions) const;
    std::int64_t GetEventCountForDays(std::string_view eventName, std::int64_t days) const;
    std::int64_t GetEventCountForSessions(std::string_view eventName, std::int64_t sessions) const;
    void Save() { _storage.Save(); }
    /// Saves both files, as the module's end.
    void Dispose() { _storage.Save(); }

private:
    CounterStorage _storage;
    const core::ILogger* _logger;
    analytics::modules::IAnalytics* _analytics;
};

/// The count of the module's starts, in "ra_session_counter_file.bin".
struct SessionCounterFile {
    std::int32_t SessionCount = 0;

    /// The record in the binary serialization format of .NET remoting; Decode throws FormatError.
    std::string Encode() const;
    static SessionCounterFile Decode(std::string_view bytes);
};

/// Reads and writes one record, in its own encoding, in a file of the module's folder.
template <class Record>
class FileManager {
public:
    FileManager(const core::ILogger& logger, std::filesystem::path fileName)
        : _logger(&logger), _fileName(std::move(fileName)) {}

    /// Empty when the file is missing or does not read; the failure is logged at debug level.
    std::optional<Record> LoadFile() const;
    /// A failure is logged, never thrown: a start must not fail because of it.
    void SaveFile(const Record& record) const;

private:
    const core::ILogger* _logger;
    std::filesystem::path _fileName;
};

extern template class FileManager<SessionCounterFile>;

}  // namespace karvex::remoteconfig
