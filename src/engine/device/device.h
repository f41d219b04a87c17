#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/enum.h"

namespace karvex {

// Content and analytics use both these names and these numbers.
// clang-format off
KARVEX_ENUM(SystemLanguage,
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
    Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified = 40, ChineseTraditional, Unknown);
// clang-format on

KARVEX_ENUM(Reachability, NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork);

/// Facts about the machine. The "device" settings can replace the locale, time zone, reachability and memory.
class Device {
public:
    /// What the game tells its servers it runs on: "android".
    static std::string Platform();

    /// Such as "en-US" or "zh-Hans-CN".
    static std::string Locale();
    static SystemLanguage Language();
    /// Such as "en".
    static std::string LanguageCode();
    /// Such as "US"; empty when the locale names no region.
    static std::string RegionCode();
    /// Such as "Europe/Paris".
    static std::string TimeZone();

    static std::string Name();
    static std::string Model();
    static std::string OperatingSystem();
    /// 32 hexadecimal digits, made at random on first use and kept in the preferences.
    static std::string UniqueId();
    static std::string ProcessorName();
    static int ProcessorCount();
    /// The first processor's clock in MHz, whole; 0 when the system does not tell.
    static int ProcessorFrequency();
    static int MemoryMegabytes();
    /// What this process holds in memory now.
    static double ResidentMegabytes();
    /// The process's heap, in bytes: what is allocated, what is reserved from the system (allocated or free), and the
    /// part of the allocations that the heap keeps in its own pools rather than in blocks mapped one by one.
    struct HeapUse {
        std::uint64_t allocated = 0;
        std::uint64_t reserved = 0;
        std::uint64_t pooled = 0;
    };
    /// Reads the allocator's counters; it allocates nothing and sweeps nothing.
    static HeapUse Heap();
    /// Received and sent over every network interface since it came up, in bytes. The kernel's counters of an
    /// interface do not tell one version of IP from the other, so this is all of its traffic. It keeps off the heap.
    static std::uint64_t NetworkBytes();
    /// From 0 to 1; -1 without a battery.
    static float BatteryLevel();
    static Reachability NetworkReachability();
    /// Whether the machine measures which way it is held, as a phone does. A desktop has no such sensor; the "device"
    /// setting `tiltSensor` can say otherwise.
    static bool HasTiltSensor();

    static std::string Clipboard();
    static void SetClipboard(std::string_view text);
    /// Shows an http or https address in the player's browser; answers whether it was handed over.
    static bool OpenUrl(std::string_view url);
};

/// The parts of the desktop that the game can reach.
struct Desktop {
    std::function<std::string()> readClipboard;
    std::function<void(const std::string&)> writeClipboard;
    std::function<bool(const std::string&)> openUrl;

    /// The session's own clipboard and browser, for a game that has a window.
    static Desktop OfSession();
    /// Until one is attached, the clipboard is private to the engine and no address is opened.
    static void Attach(Desktop desktop);
};

}  // namespace karvex
