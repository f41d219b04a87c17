#pragma once

#include <array>
#include <string>
#include <string_view>

namespace karvex {

/// How one language and region write numbers and dates. Cultures live for ever: keep a reference or a pointer.
struct Culture {
    /// For what is stored or sent, and the default of every function that takes a culture.
    static const Culture& Invariant();
    /// By a name such as "en-US", "pt_BR" or "zh"; null when the language is unknown.
    static const Culture* Find(std::string_view name);
    /// As Find, but an unknown name gives the invariant culture.
    static const Culture& Get(std::string_view name);
    /// The device's culture, for what the player reads: "en-US" until the engine sets it.
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);

    /// Empty for the invariant culture.
    std::string name;
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string percentSymbol = "%";
    /// The number stands in place of the "n", the symbol in place of the "%".
    std::string percentPattern = "n %";
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::array<std::string, 2> dayPeriods = {"AM", "PM"};
    std::array<std::string, 12> monthNames;
    std::array<std::string, 12> shortMonthNames;
    std::array<std::string, 7> dayNames;
    std::array<std::string, 7> shortDayNames;
};

}  // namespace karvex
