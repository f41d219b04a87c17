#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/culture.h"

namespace karvex::core {

/// What the core needs of localization, which is built on it and so fills these slots.
class GameLanguage {
public:
    using Translator = std::function<std::string(std::string_view key)>;
    using CultureSource = std::function<const Culture&()>;

    /// The key itself until a translator is set.
    static std::string Translate(std::string_view key);
    /// The culture of the game's language, which need not be the device's; "en-US" until a source is set.
    static const Culture& CurrentCulture();

    static void SetTranslator(Translator translator);
    static void SetCultureSource(CultureSource source);
};

}  // namespace karvex::core
