#pragma once

#include <map>
#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::bundles {

class BundledFont;

/// On a Japanese device, sets each label that starts in one of the three Latin fonts in the Japanese one, once that has
/// come with its content bundle; on any other it destroys itself. The Latin fonts are patterns, as in the theme.
class LanguageFontChooser : public Component {
public:
    void Describe(Fields& fields) override;

private:
    /// What a Latin font's label asks of the Japanese one: its weight or slant, as a pattern's suffix.
    enum class FontStyle { Normal, Italic, Bold };

    void OnCreate() override;
    void OnDestroy() override;
    Routine SetUp();
    void SetFont(Label& label) const;

    std::string _oswaldRegular = "Roboto";
    std::string _oswaldLight = "Roboto:light";
    std::string _oswaldBold = "Roboto Condensed:bold";
    Ref<BundledFont> _japaneseFont;
    bool _isJapanese = false;
    std::map<std::string, FontStyle> _styles;
};

}  // namespace karvex::bundles
