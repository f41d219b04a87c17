#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/enum.h"
#include "engine/widgets/layout/insets.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/widget.h"

namespace karvex {

struct TextStyle;

/// What a label does with a text that is too large. `Shrink` makes it smaller, and only then cuts it with an ellipsis.
KARVEX_ENUM(TextOverflow, Shrink, Ellipsis, Overflow);

/// Draws a text, or the text of a key, in one of the theme's styles.
class Label : public Widget, public LayoutElement {
public:
    Label();
    ~Label() override;

    /// Raised as each label starts, for settings that apply to all of them.
    static Signal<Label&>& AnyStarted();

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    /// With its markup.
    const std::string& Text() const;
    /// Forgets the key.
    void SetText(std::string text);
    const std::string& Key() const { return _key; }
    /// Shows the key's text, also after the language changes.
    void SetKey(std::string key);

    const std::string& StyleName() const { return _style; }
    void SetStyle(std::string style);
    /// The size it is set in when there is room.
    float FontSize() const;
    void SetFontSize(float size);
    void SetMinFontSize(float size);
    /// A font pattern such as "Roboto Condensed:bold".
    const std::string& Font() const;
    void SetFont(std::string font);
    Alignment GetAlignment() const { return _align; }
    void SetAlignment(Alignment alignment);
    /// 0 for any number; 1 does not wrap.
    void SetMaxLines(int lines);
    TextOverflow Overflow() const { return _overflow; }
    void SetOverflow(TextOverflow overflow);
    void SetLineSpacing(float factor);
    /// Switch it off for texts that players wrote.
    void SetMarkup(bool enabled);
    void SetOutline(float width, Color color);

    /// Where a character of the text is set: its number among the text's characters, tags left out, and its box in
    /// the label's own space (its advance wide, its line high). In the order of the glyphs, line by line.
    struct CharacterBox {
        std::size_t character = 0;
        char32_t code = 0;
        Rect box;
    };
    std::vector<CharacterBox> CharacterBoxes();

    /// These three describe the text as it is set in the present rectangle.
    Vector2 PrintedSize();
    float FittedFontSize();
    int LineCount();

    float PreferredWidth() override;
    float PreferredHeight(float width) override;
    void OnLayout() override;

protected:
    void OnStart() override;
    void BuildMesh(WidgetMesh& mesh, const Rect& area, float pixel) override;
    Color DefaultColor() const override;
    bool StopsTouchesByDefault() const override { return false; }

private:
    struct Setting;

    const TextStyle& Style() const;
    int MaxLines() const;
    Setting& Shaped();
    Setting& Fitted(Vector2 room);
    void Reshape();

    mutable std::string _text;
    std::string _key;
    std::string _style = "body";
    std::string _font;
    std::optional<float> _size;
    std::optional<float> _minSize;
    std::optional<int> _lines;
    std::optional<bool> _upperCase;
    std::optional<bool> _shadow;
    std::optional<float> _outline;
    Color _outlineColor{0, 0, 0, 0.8F};
    Alignment _align;
    TextOverflow _overflow = TextOverflow::Shrink;
    float _lineSpacing = 1;
    bool _markup = true;

    mutable int _textVersion = 0;
    std::unique_ptr<Setting> _setting;
};

}  // namespace karvex
