/*
 * Answers questions about the machine from the Linux kernel's files, the C library and, where they
 * exist, overrides in `DeviceSettings`. Most calls read their source anew, so values such as
 * memory use are current. A source that can't be read yields a fallback instead of an exception:
 * zero, -1 or a more general name.
 */
#include "engine/device/device.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <malloc.h>
#include <net/if.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <fmt/core.h>

#include "engine/device/device_settings.h"
#include "engine/device/preferences.h"

namespace karvex {
namespace {

constexpr double Megabyte = 1024 * 1024;

utsname Kernel() {
    // Zeroed, so that a failed `uname` leaves empty strings.
    utsname names{};
    uname(&names);
    return names;
}

double PagesToMegabytes(long pages) {
    // With pages of 4096 bytes, 256 pages make 1 megabyte.
    return static_cast<double>(pages * sysconf(_SC_PAGESIZE)) / Megabyte;
}

bool HasRunningInterface() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return true;  // not knowing must not keep the game from trying
    bool running = false;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        // Loopback is left out because it runs without any network.
        running |= (entry->ifa_flags & IFF_RUNNING) && !(entry->ifa_flags & IFF_LOOPBACK);
    }
    freeifaddrs(interfaces);
    return running;
}

}  // namespace

std::string Device::Platform() {
    return DeviceSettings::Current().platform;
}
std::string Device::Name() {
    return Kernel().nodename;
}
std::string Device::OperatingSystem() {
    return fmt::format("{} {}", Kernel().sysname, Kernel().release);
}
int Device::ProcessorCount() {
    // The standard library gives 0 when the count is unknown.
    return static_cast<int>(std::thread::hardware_concurrency());
}

std::string Device::Model() {
    std::string model;
    std::getline(std::ifstream("/sys/class/dmi/id/product_name"), model);
    // A missing or empty file leads to the general form, such as "PC (x86_64)".
    return model.empty() ? fmt::format("PC ({})", Kernel().machine) : model;
}

std::string Device::UniqueId() {
    if (const auto configured = DeviceSettings::Current().uniqueId) return *configured;
    constexpr std::string_view Key = "Device.UniqueId";
    // Drawn once and saved at once, so that later runs find the same id. Four numbers of eight hex
    // digits make 32 characters.
    if (!Preferences::HasKey(Key)) {
        std::random_device entropy;
        Preferences::SetString(Key,
                               fmt::format("{:08x}{:08x}{:08x}{:08x}", entropy(), entropy(), entropy(), entropy()));
        Preferences::Save();
    }
    return Preferences::GetString(Key);
}

std::string Device::ProcessorName() {
    std::ifstream facts("/proc/cpuinfo");
    for (std::string line; std::getline(facts, line);) {
        const std::size_t colon = line.find(": ");
        // The value starts two characters after the colon's position, past the colon and the
        // space.
        if (line.starts_with("model name") && colon != std::string::npos) return line.substr(colon + 2);
    }
    return Kernel().machine;
}

int Device::ProcessorFrequency() {
    std::ifstream facts("/proc/cpuinfo");
    for (std::string line; std::getline(facts, line);) {
        const std::size_t colon = line.find(':');
        if (!line.starts_with("cpu MHz") || colon == std::string::npos) continue;
        double megahertz = 0;
        std::istringstream(line.substr(colon + 1)) >> megahertz;
        // Returns at the first match, so this is the first listed core's clock, without its
        // fraction: 2400.7 gives 2400.
        return static_cast<int>(megahertz);
    }
    return 0;
}

int Device::MemoryMegabytes() {
    const int installed = static_cast<int>(PagesToMegabytes(sysconf(_SC_PHYS_PAGES)));
    return DeviceSettings::Current().memoryMegabytes.value_or(installed);
}

double Device::ResidentMegabytes() {
    long totalPages = 0;
    long residentPages = 0;
    // The file counts in pages: the first number is the whole address space, the second the part
    // in memory.
    std::ifstream("/proc/self/statm") >> totalPages >> residentPages;
    return PagesToMegabytes(residentPages);
}

Device::HeapUse Device::Heap() {
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks that malloc maps on their own are counted in `hblkhd`, apart from the arenas.
    // They are added to both allocated and reserved, while `pooled` is what is in use within the
    // arenas.
    return {.allocated = heap.uordblks + heap.hblkhd, .reserved = heap.arena + heap.hblkhd, .pooled = heap.uordblks};
}

std::uint64_t Device::NetworkBytes() {
    std::array<char, 8192> table{};
    const int file = open("/proc/net/dev", O_RDONLY | O_CLOEXEC);
    if (file < 0) return 0;
    // One byte less than the array holds, so that the text always ends in a zero for the string
    // functions below.
    const bool wasRead = read(file, table.data(), table.size() - 1) > 0;
    close(file);
    std::uint64_t total = 0;
    // The table's heading has no colon, so each colon found follows an interface's name.
    for (const char* row = std::strchr(table.data(), ':'); wasRead && row; row = std::strchr(row + 1, ':')) {
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
        // The first column is bytes received and the ninth bytes sent, hence seven skipped between
        // them. A row with 1000 and 200 adds 1200.
        std::sscanf(row + 1, "%" SCNu64 " %*u %*u %*u %*u %*u %*u %*u %" SCNu64, &received, &sent);
        total += received + sent;
    }
    return total;
}

float Device::BatteryLevel() {
    // The performance monitor asks in every frame, so this keeps off the heap.
    const int file = open("/sys/class/power_supply/BAT0/capacity", O_RDONLY | O_CLOEXEC);
    if (file < 0) return -1;
    char percent[8] = {};
    const bool wasRead = read(file, percent, sizeof(percent) - 1) > 0;
    close(file);
    // "87" gives 0.87; -1 stands for no battery or no reading.
    return wasRead ? std::strtof(percent, nullptr) / 100 : -1;
}

bool Device::HasTiltSensor() {
    return DeviceSettings::Current().tiltSensor.value_or(false);
}

Reachability Device::NetworkReachability() {
    if (const auto configured = DeviceSettings::Current().reachability) return *configured;
    // Any running interface counts as a local network, wireless ones included; another kind can
    // only come from the settings.
    return HasRunningInterface() ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
}

}  // namespace karvex
