#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace karvex {

/// Sets the process's time zone, and puts back the one it had, set or not, when it ends.
class ZoneForTest {
public:
    explicit ZoneForTest(const char* zone) {
        if (const char* previous = std::getenv("TZ")) _previous = previous;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneForTest() {
        if (_previous) {
            setenv("TZ", _previous->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ZoneForTest(const ZoneForTest&) = delete;
    ZoneForTest& operator=(const ZoneForTest&) = delete;

private:
    std::optional<std::string> _previous;
};

}  // namespace karvex
