/*
 * Swaps Latin fonts for a Japanese one on labels as they start. Creation checks the system
 * language and either destroys the component or fills the style map and starts a routine. That
 * routine waits for the bundle manifest, subscribes to starting labels and then sets the Japanese
 * font up. From then on each label that starts is looked up by its font pattern.
 */
#include "game/bundles/language_font_chooser.h"

#include "engine/routines/waits.h"
#include "engine/text/font.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization_manager.h"
#include "game/app/app.h"
#include "game/bundles/bundled_font.h"
#include "game/bundles/bundles.h"

namespace karvex::bundles {

KARVEX_COMPONENT(LanguageFontChooser);

void LanguageFontChooser::Describe(Fields& fields) {
    fields("_oswaldRegular", _oswaldRegular);
    fields("_oswaldLight", _oswaldLight);
    fields("_oswaldBold", _oswaldBold);
    fields.Required("_japaneseFont", _japaneseFont);
}

void LanguageFontChooser::OnCreate() {
    // The system language reads as Chinese under the Chinese compliance.
    _isJapanese = localization::LocalizationManager::SystemLanguage() == SystemLanguage::Japanese;
    if (!_isJapanese) return Destroy(*this);
    // The keys are the configured patterns; were two of them equal, the map would keep only the
    // first one's style.
    _styles = {{_oswaldRegular, FontStyle::Normal}, {_oswaldLight, FontStyle::Italic}, {_oswaldBold, FontStyle::Bold}};
    StartRoutine(SetUp());
}

Routine LanguageFontChooser::SetUp() {
    while (!App::Bundles().ManifestReady()) co_await NextFrame();
    // Labels can start before the font has loaded; SetFont then leaves them as they are, and
    // nothing here goes back to them later.
    Label::AnyStarted().Subscribe(this, &LanguageFontChooser::SetFont);
    _japaneseFont->Setup();
}

void LanguageFontChooser::OnDestroy() {
    Label::AnyStarted().UnsubscribeAll(this);
}

void LanguageFontChooser::SetFont(Label& label) const {
    if (!_isJapanese || !_japaneseFont->IsLoaded() || label.Font().empty()) return;
    // The whole pattern has to match: with the defaults, "Roboto:light" becomes the Japanese
    // family with ":italic", while "Roboto:medium" is not in the map and stays.
    const auto style = _styles.find(label.Font());
    if (style == _styles.end()) return;
    const std::string& family = _japaneseFont->Font()->Family();
    switch (style->second) {
        case FontStyle::Normal: return label.SetFont(family);
        case FontStyle::Italic: return label.SetFont(family + ":italic");
        case FontStyle::Bold: return label.SetFont(family + ":bold");
    }
}

}  // namespace karvex::bundles
