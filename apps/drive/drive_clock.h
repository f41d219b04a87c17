#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/scene/time.h"

namespace karvex::drive {

/// Stepped time that starts at a fixed date in a new data folder, 2025-01-15 12:00 UTC unless told, and never runs
/// backwards for that folder.
class DriveClock {
public:
    explicit DriveClock(const std::filesystem::path& dataFolder, std::optional<std::int64_t> startUtcTicks = {});
    ~DriveClock();

    void Advance(double seconds);
    /// Moves the time on to the machine's, when it is behind: a game playing against a stand-in of its own process
    /// shares the stand-in's clock, but a `karvex-backend` keeps the wall's, as the phone of a player would.
    void CatchUpWithTheWall();
    const std::shared_ptr<ManualClock>& Source() const { return _source; }

private:
    void Store(double secondsAhead);

    std::filesystem::path _file;
    std::shared_ptr<ManualClock> _source;
    double _storedSecondsSinceBoot = 0;
};

}  // namespace karvex::drive
