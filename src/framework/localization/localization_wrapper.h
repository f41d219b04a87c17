#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/format.h"

namespace karvex::localization {

/// Stands between `Localization` and the module: creates it when first needed, and shapes the Arabic that it answers.
class LocalizationWrapper {
public:
    /// Makes the module start in that language, unless it is already initialised.
    static void Initialize(std::string_view languageId);
    static bool Initialized();
    static bool StringsLoaded();

    static const std::string& SelectedLanguageId();
    static void SetLanguageAsync(std::string_view languageId, std::function<void()> onComplete);

    static bool Exists(std::string_view key);
    static std::string GetLocalizedString(std::string_view key);
    static std::string GetFormattedLocalizedString(std::string_view key, std::span<const FormatArgument> arguments);
};

}  // namespace karvex::localization
