#pragma once

#include <string>
#include <string_view>

#include "engine/device/device.h"
#include "engine/scene/component.h"

namespace karvex::localization {

/// Chooses the language: the device's if the game has it, else English. The player is not asked. A component type
/// of statics only: it keeps no state, and no scene places it.
class LocalizationManager : public Component {
public:
    /// The device languages that the game shows; any other gets English.
    static constexpr karvex::SystemLanguage localizationLanguages[] = {karvex::SystemLanguage::Arabic,
                                                                       karvex::SystemLanguage::Chinese,
                                                                       karvex::SystemLanguage::ChineseSimplified,
                                                                       karvex::SystemLanguage::ChineseTraditional,
                                                                       karvex::SystemLanguage::French,
                                                                       karvex::SystemLanguage::German,
                                                                       karvex::SystemLanguage::Italian,
                                                                       karvex::SystemLanguage::Japanese,
                                                                       karvex::SystemLanguage::Korean,
                                                                       karvex::SystemLanguage::Portuguese,
                                                                       karvex::SystemLanguage::Spanish,
                                                                       karvex::SystemLanguage::Russian,
                                                                       karvex::SystemLanguage::Turkish};

    static constexpr std::string_view ChineseSoftName = "ChineseSoft";
    static constexpr std::string_view ChineseSimplifiedName = "ChineseSimplified";
    /// A language for trying the texts out by hand; nothing selects it.
    static constexpr karvex::SystemLanguage debugLanguage = karvex::SystemLanguage::English;

    /// One of `Localization`'s names.
    static std::string MainLanguage();
    /// For the application to call when it is created and each time it resumes.
    static void ApplyMainLanguage();
    /// The device's, or simplified Chinese in the edition for China.
    static karvex::SystemLanguage SystemLanguage();
};

}  // namespace karvex::localization
