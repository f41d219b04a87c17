#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/localization/modules/localization_language.h"

namespace karvex::localization::modules {

/// Keeps the label beside it showing a key's text, with parameters and a change of case.
class LocalizedText : public Component {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// Appends to the parameters it already has.
    void SetParameters(const std::vector<std::string>& parameters);
    void UpdateTextContent();
    void UpdateText(const std::string& value);

    void OnLocalizationManagerStringsLoaded();
    void OnLocalizationManagerLanguageChanged();

private:
    void OnEnable() override { OnLocalizationManagerStringsLoaded(); }
    void OnStart() override { OnLocalizationManagerStringsLoaded(); }

    std::string _key;
    LocalizationPreprocess _preprocess = LocalizationPreprocess::None;
    std::vector<std::string> _parameters;
    std::string _previewLanguage;
};

}  // namespace karvex::localization::modules
