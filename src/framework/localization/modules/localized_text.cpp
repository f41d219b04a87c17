/*
 * Shows the text of a key on the label of the same object and refreshes it when strings are loaded
 * or the language changes. Both events end in UpdateTextContent, which asks the manager for the
 * formatted text and passes it to UpdateText, where Arabic is shaped before the label gets it.
 */
#include "framework/localization/modules/localized_text.h"

#include "base/strings.h"
#include "engine/content/content_check.h"
#include "engine/widgets/label.h"
#include "framework/localization/arabic_shaper.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/modules/localization_manager.h"

namespace karvex::localization::modules {

KARVEX_COMPONENT(LocalizedText);

void LocalizedText::Describe(Fields& fields) {
    fields("key", _key);
    fields("preprocess", _preprocess);
    fields("parameters", _parameters);
    fields("_previewLanguage", _previewLanguage);
    fields.Method("OnLocalizationManagerStringsLoaded", &LocalizedText::OnLocalizationManagerStringsLoaded);
    fields.Method("OnLocalizationManagerLanguageChanged", &LocalizedText::OnLocalizationManagerLanguageChanged);
}

void LocalizedText::CheckContent(ContentReport& report) {
    report.RequireText(_key);
}

// The new values follow the stored ones: with "a" stored, passing "b" gives "a", "b", so "b"
// becomes argument 1.
void LocalizedText::SetParameters(const std::vector<std::string>& parameters) {
    _parameters.insert(_parameters.end(), parameters.begin(), parameters.end());
    UpdateTextContent();
}

void LocalizedText::UpdateTextContent() {
    // A blank key leaves the label's present text alone, whereas a missing manager below clears
    // it.
    if (IsBlank(_key)) return;
    const Ref<LocalizationManager> manager = LocalizationManager::Instance();
    // The manager takes its arguments as a span, so this vector has to live until the call
    // returns.
    const std::vector<FormatArgument> arguments(_parameters.begin(), _parameters.end());
    UpdateText(manager ? manager->GetLocalizedStringWithPreprocessing(_key, _preprocess, arguments) : "");
}

void LocalizedText::UpdateText(const std::string& value) {
    // Shaped piece by piece around its markup and placeholders, as the facade's texts are: shaped whole, a tag or a
    // colour code would be mirrored with the words and shown as text. A text without Arabic letters is left as it is.
    const auto shape = [](std::string_view piece) { return ShapeArabic(piece, Digits::EasternArabic); };
    if (const Ref<Label> label = GetComponent<Label>()) {
        label->SetText(ContainsArabic(value)
                           ? localization::LocalizationSupport::ProcessWithSpecialCharacters(value, shape)
                           : value);
    }
}

void LocalizedText::OnLocalizationManagerStringsLoaded() {
    // Enabling and starting come through here too. While no language is recorded, the language
    // handler records it and updates the text; if there is no manager yet, the field stays empty
    // and the next call tries again.
    if (_previewLanguage.empty()) return OnLocalizationManagerLanguageChanged();
    UpdateTextContent();
}

void LocalizedText::OnLocalizationManagerLanguageChanged() {
    if (const auto manager = LocalizationManager::Instance()) _previewLanguage = manager->SelectedLanguage();
    UpdateTextContent();
}

}  // namespace karvex::localization::modules
