/*
 * Forwards translation and culture queries to callbacks held in two globals, with a fixed fallback
 * while a callback is empty.
 */
#include "framework/core/app/game_language.h"

#include "engine/scene/global.h"

namespace karvex::core {

namespace {

Global<GameLanguage::Translator> currentTranslator;
Global<GameLanguage::CultureSource> currentCultureSource;

}  // namespace

std::string GameLanguage::Translate(std::string_view key) {
    // Calling an empty std::function throws, so it is tested first; setting an empty one brings
    // the fallback back.
    return *currentTranslator ? (*currentTranslator)(key) : std::string(key);
}

const Culture& GameLanguage::CurrentCulture() {
    return *currentCultureSource ? (*currentCultureSource)() : Culture::Get("en-US");
}

void GameLanguage::SetTranslator(Translator translator) {
    *currentTranslator = std::move(translator);
}

void GameLanguage::SetCultureSource(CultureSource source) {
    *currentCultureSource = std::move(source);
}

}  // namespace karvex::core
