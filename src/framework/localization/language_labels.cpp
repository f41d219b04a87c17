#include "framework/localization/language_labels.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_manager.h"

namespace karvex::localization {

KARVEX_COMPONENT(LanguageFontChooser);
KARVEX_COMPONENT(LabelSettingsPerLanguage);

void LanguageFontChooser::Describe(Fields& fields) {
    fields("_oswaldRegular", _oswaldRegular);
    fields("_oswaldLight", _oswaldLight);
    fields("_oswaldBold", _oswaldBold);
    fields("_japaneseFont", _japaneseFont);
}

void LanguageFontChooser::OnCreate() {
    if (LocalizationManager::SystemLanguage() != SystemLanguage::Japanese) return Destroy(*this);
    Label::AnyStarted().Subscribe(this, &LanguageFontChooser::SetFont);
}

void LanguageFontChooser::SetFont(Label& label) const {
    if (label.Font() == _oswaldRegular) {
        label.SetFont(_japaneseFont);
    } else if (label.Font() == _oswaldLight) {
        label.SetFont(_japaneseFont + ":italic");
    } else if (label.Font() == _oswaldBold) {
        label.SetFont(_japaneseFont + ":bold");
    }
}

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
    const auto current = std::ranges::find_if(_languageSettings, [](const LabelSettings& settings) {
        return EqualsIgnoreCase(settings.language, Localization::Language());
    });
    _label->SetMaxLines((current == _languageSettings.end() ? _defaultSettings : *current).maxLines);
}

}  // namespace karvex::localization
