#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::localization {

/// On a Japanese device, sets each label that starts in one of the three Latin fonts in the Japanese one; on any other
/// it destroys itself. Fonts are patterns, as in the theme.
class LanguageFontChooser : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void SetFont(Label& label) const;

    std::string _oswaldRegular = "Roboto";
    std::string _oswaldLight = "Roboto:light";
    std::string _oswaldBold = "Roboto Condensed:bold";
    std::string _japaneseFont = "Noto Sans CJK JP";
};

/// Gives a label the maximum number of lines that suits the language in which it is created.
class LabelSettingsPerLanguage : public Component {
public:
    struct LabelSettings {
        std::string language;
        int maxLines = 0;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    Ref<Label> _label;
    LabelSettings _defaultSettings;
    std::vector<LabelSettings> _languageSettings;
};

}  // namespace karvex::localization
