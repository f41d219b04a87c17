#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/scene/time.h"

namespace karvex::drive {

/// Stepped time that starts at a fixed date in a new data folder, and never runs backwards for that folder.
class DriveClock {
public:
    explicit DriveClock(const std::filesystem::path& dataFolder);
    ~DriveClock();

    void Advance(double seconds);
    const std::shared_ptr<ManualClock>& Source() const { return _source; }

private:
    void Store(double secondsAhead);

    std::filesystem::path _file;
    std::shared_ptr<ManualClock> _source;
    double _storedSecondsSinceBoot = 0;
};

}  // namespace karvex::drive
