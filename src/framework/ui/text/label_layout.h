#pragma once

#include <optional>
#include <string>

#include "base/enum.h"
#include "engine/widgets/label.h"

namespace karvex {
class Image;
}

namespace karvex::ui {

/// A label as wide as its text is long, up to the width that it was given. The width follows the texts set through
/// `SetText`, a frame after they are set; a label set while hidden takes its width a frame after it is shown again.
class CustomSizeUILabel : public Label {
public:
    void Describe(Fields& fields) override;

    /// Sets the label's text, then follows it as `UpdateWidth` does. It hides the label's own setter, which changes
    /// the text alone.
    void SetText(std::string strText);
    /// Resizes a frame from now, or, while the label is hidden, once it is shown again.
    void UpdateWidth();
    /// The label's width when first asked for; the width a text of `_maxTextCharCount` characters or more gets.
    float StartWidth();

protected:
    void OnEnable() override;

private:
    Routine ExecuteResize();

    int _maxTextCharCount = 20;
    /// Below 0 until first needed.
    float _startWidth = -1;
    bool _hasPendingResize = false;
};

/// Keeps its widget right after the printed end of a label's text.
class AnchorDisplacer : public WidgetComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;
    /// The widget it moves: its own, unless another is set.
    RectTransform& ThisWidget();

    Ref<Label> _anchorTarget;
    Ref<RectTransform> _thisWidget;
    int _offset = 0;
};

/// Draws the label beside it at another font size than the one it is set in, scaled about the point its alignment
/// holds to, and tells layouts the size it is drawn at.
class TextMeshScaler : public MeshModifier, public LayoutElement {
public:
    void Describe(Fields& fields) override;

    /// The label on its object, found on first use.
    Label& Text();
    /// What the drawn text is scaled by: the target over the font size, or, for a label that shrinks to fit, over
    /// the size it shrank to, and then only when that makes it smaller.
    float Scale();

    float PreferredWidth() override;
    float PreferredHeight(float width) override;
    /// One above the label's, so that layouts ask it first.
    int LayoutPriority() const override { return 1; }
    void ModifyMesh(WidgetMesh& mesh) override;

private:
    float _targetFontSize = 0;
    float _preferredWidth = 0;
    float _preferredHeight = 0;
    Ref<Label> _text;
};

/// Keeps a label and an image side by side, a gap apart, the pair centred on what they are held to.
class WrapLabelSprite : public Component {
public:
    KARVEX_ENUM(Mode, SpriteLabel, LabelSprite);

    void Describe(Fields& fields) override;
    /// Holds the two to their places now; the component does it in every frame.
    void Wrap();

private:
    void OnCreate() override;
    void OnUpdate() override { Wrap(); }

    int _distance = 0;
    Mode _mode = Mode::LabelSprite;
    Ref<Image> _sprite;
    Ref<Label> _label;
};

}  // namespace karvex::ui
