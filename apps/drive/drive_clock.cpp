/*
 * Keeps a manual clock that moves only when told and saves its two readings, UTC ticks and seconds
 * since boot, to a JSON file in the data folder. The constructor resumes from that file, running
 * writes times ahead of the present, and the destructor writes the exact time.
 */
#include "drive/drive_clock.h"

#include <chrono>

#include "base/date_time.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"

namespace karvex::drive {
namespace {

constexpr double TicksPerSecond = 1e7;
/// While running, the file is kept up to this far ahead, so that even a killed run is not followed by an earlier time.
constexpr double Lead = 60;

}  // namespace

DriveClock::DriveClock(const std::filesystem::path& dataFolder, std::optional<std::int64_t> startUtcTicks)
    : _file(dataFolder / "drive_clock.json"),
      _source(std::make_shared<ManualClock>(startUtcTicks.value_or(ManualClock::DefaultUtcTicks))) {
    // A missing or unreadable file leaves the clock at its start, while a stored time wins over
    // the start asked for.
    const JsonValue stored = JsonValue::TryParse(TryReadFile(_file).value_or("")).value_or(JsonValue());
    _source->SetUtcTicks(stored["utcTicks"].AsInt64(_source->UtcTicks()));
    _source->SetSecondsSinceBoot(stored["secondsSinceBoot"].AsDouble(_source->SecondsSinceBoot()));
}

DriveClock::~DriveClock() {
    Log::Catching([this] { Store(0); });
}

void DriveClock::Advance(double seconds) {
    _source->Advance(seconds);
    // After a store at 10 s the file says 70 s, so the next write waits until the clock passes 70.
    if (_source->SecondsSinceBoot() > _storedSecondsSinceBoot) Store(Lead);
}

void DriveClock::CatchUpWithTheWall() {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch());
    const std::int64_t wall = DateTime::UnixEpochTicks + sinceEpoch.count() * 10;
    if (wall > _source->UtcTicks()) _source->SetUtcTicks(wall);
    // Advance compares only seconds since boot and would not notice this jump, so it is stored at
    // once.
    Store(Lead);
}

void DriveClock::Store(double secondsAhead) {
    _storedSecondsSinceBoot = _source->SecondsSinceBoot() + secondsAhead;
    const std::int64_t utcTicks = _source->UtcTicks() + static_cast<std::int64_t>(secondsAhead * TicksPerSecond);
    const JsonValue stored = JsonValue::Object({{"utcTicks", utcTicks}, {"secondsSinceBoot", _storedSecondsSinceBoot}});
    WriteFileAtomically(_file, stored.Dump(), {.durable = false});
}

}  // namespace karvex::drive
