/*
 * When the component is created, it sets its label's line limit once, from the entry for the
 * current language or else from the default settings.
 */
#include "framework/localization/language_labels.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"

namespace karvex::localization {

KARVEX_COMPONENT(LabelSettingsPerLanguage);

void LabelSettingsPerLanguage::LabelSettings::Describe(Fields& fields) {
    fields("language", language);
    fields("maxLines", maxLines);
}

void LabelSettingsPerLanguage::Describe(Fields& fields) {
    fields.Required("label", _label);
    fields("defaultSettings", _defaultSettings);
    fields("languageSettings", _languageSettings);
}

void LabelSettingsPerLanguage::OnCreate() {
    // The first matching entry wins, whatever its letter case. Until a first language selection
    // completes, the current language is empty, so named entries do not match.
    const auto current = std::ranges::find_if(_languageSettings, [](const LabelSettings& settings) {
        return EqualsIgnoreCase(settings.language, Localization::Language());
    });
    _label->SetMaxLines((current == _languageSettings.end() ? _defaultSettings : *current).maxLines);
}

}  // namespace karvex::localization
