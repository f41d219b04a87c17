#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::localization {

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
