#pragma once

#include <optional>

#include "base/enum.h"
#include "engine/widgets/drawing/shape.h"
#include "engine/widgets/layout/insets.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget.h"

namespace karvex {

/// Which way a partly filled image grows; `Radial` is clockwise from the top.
KARVEX_ENUM(FillDirection, Right, Left, Up, Down, Radial, RadialReverse);
/// How a texture meets a rectangle of other proportions.
KARVEX_ENUM(ImageFit, Contain, Cover, Stretch);

/// Draws an icon, a texture, or else a shape; sliced or partly filled if asked.
class Image : public Widget, public LayoutElement {
public:
    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    const Sprite& GetSprite() const { return _sprite; }
    /// Takes a name ("gold", "lock") or a texture. Once an image has had one, an empty sprite draws nothing.
    void SetSprite(const Sprite& sprite);
    Ref<Texture> GetTexture() const;
    void SetTexture(const Ref<Texture>& texture) { SetSprite(texture); }
    /// The part of the texture that is shown.
    const Rect& UvRect() const { return _uv; }
    void SetUvRect(const Rect& uv);
    void SetFit(ImageFit fit);
    /// Gives the rectangle the texture's size.
    void SetNativeSize();

    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    void SetFillDirection(FillDirection direction);

    const FlatShape& GetShape() const { return _shape; }
    void SetShape(const FlatShape& shape);
    /// The colour at the far end; nothing for an even colour. A gradient that content gave follows `SetColor`.
    void SetGradient(std::optional<Color> farColor);
    void SetBorder(float width, Color color);
    void SetBorderColor(Color color);
    float BorderWidth() const { return _border; }
    Color BorderColor() const { return _borderColor; }

    float PreferredWidth() override;
    float PreferredHeight(float width) override;
    int LayoutPriority() const override { return -1; }
    Ref<Texture> DrawnTexture() const override { return GetTexture(); }

protected:
    void OnCloned(const Component& original) override;
    void BuildMesh(WidgetMesh& mesh, const Rect& area, float pixel) override;
    Color DefaultColor() const override { return Picture().color; }
    bool StopsTouchesByDefault() const override;

private:
    const SpritePicture& Picture() const;
    /// What is left of the alpha that content gave; the border and the gradient fade with it.
    float Fade() const;
    std::optional<Color> FarColor() const;
    void AddIcon(WidgetMesh& mesh, const Rect& area, float pixel) const;
    void AddTexture(WidgetMesh& mesh, Rect area, float pixel) const;
    void AddSlices(WidgetMesh& mesh, const Rect& area, Vector2 textureSize) const;
    void AddPlainShape(WidgetMesh& mesh, const Rect& area, float pixel) const;
    Rect FilledPart(const Rect& area) const;
    void CutToFill(WidgetMesh& mesh, const Rect& area) const;

    Sprite _sprite;
    Ref<Texture> _texture;
    bool _isPicture = false;
    Rect _uv{0, 0, 1, 1};
    ImageFit _fit = ImageFit::Contain;
    Insets _slice;
    FlatShape _shape;
    std::optional<Color> _gradient;
    bool _isGradientFromCode = false;
    GradientDirection _direction = GradientDirection::Down;
    float _border = 0;
    Color _borderColor = Color::White;
    float _shadow = 0;
    float _glow = 0;
    std::optional<Color> _glowColor;
    float _fillAmount = 1;
    FillDirection _fillDirection = FillDirection::Right;

    mutable std::optional<SpritePicture> _picture;
};

}  // namespace karvex
