#pragma once

#include <string>
#include <string_view>

namespace karvex::localization {

/// The texts of real-name registration and of the limits for minors, which are Chinese in every language.
class ChinaAntiAddictionLocalizationTable {
public:
    static bool HasKey(std::string_view key);
    /// Empty for a key that the table lacks.
    static std::string GetLocalization(std::string_view key);
};

}  // namespace karvex::localization
