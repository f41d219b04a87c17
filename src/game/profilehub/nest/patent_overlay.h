#pragma once

#include <array>
#include <vector>

#include "engine/math/color.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/pvp/arena_rank.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::profilehub {

KARVEX_ENUM(PatentDisplayState, First, FirstSelected, BeforeSelected, Selected, AfterSelected, Last, LastSelected);

class IPatentDisplay {
public:
    virtual ~IPatentDisplay() = default;
    virtual RectTransform& GetWidget() = 0;
    virtual Image& GetTexture() = 0;
    virtual IPatentDisplay& CreateDisplay(pvp::Patent patent, Transform& parent) = 0;
    virtual void SetState(PatentDisplayState state) = 0;
    virtual void SetOpaque(bool opaque) = 0;
};

/// One insignia of the patent strip, with the halves of the progress line beside it.
class PatentDisplay final : public Component, public IPatentDisplay {
public:
    void Describe(Fields& fields) override;

    RectTransform& GetWidget() override { return *_widget; }
    Image& GetTexture() override { return *_texture; }
    IPatentDisplay& CreateDisplay(pvp::Patent patent, Transform& parent) override;
    void SetState(PatentDisplayState state) override;
    void SetOpaque(bool opaque) override;
    void SetPatentInfo(pvp::Patent patent);
    void SetProgressionSprites(PatentDisplayState state);

private:
    void OnUpdate() override;
    void OnDisable() override { SetOpaque(false); }
    /// Each of the insignia's four anchor offsets grown by `t` of the selected ratio, cut to whole units.
    void SetTextureSize(float t);

    Ref<Image> _texture;
    Ref<RectTransform> _widget;
    Ref<Label> _patentNameUpper;
    Ref<Label> _patentNameLower;
    float _increaseRatioWhileSelected = 0.25F;
    float _opacity = 0.45F;
    Ref<Image> _flare;
    Ref<Image> _progressionSpriteBrightLeft;
    Ref<Image> _progressionSpriteTransparentLeft;
    Ref<Image> _progressionSpriteBrightRight;
    Ref<Image> _progressionSpriteTransparentRight;
    Color _cooper = Color::White;
    Color _silver = Color::White;
    Color _golden = Color::White;
    /// The insignia's left, right, top and bottom anchor offsets as first set.
    std::array<float, 4> _originalSize{};
    Color _originalColor = Color::White;
    Color _originalTextColorUpper = Color::White;
    Color _originalTextColorLower = Color::White;
    float _speedOfIncrease = 5;
    bool _selected = false;
    float _increased = 0;
};

/// The eighteen patents in a strip, centred on the player's, with the progress towards the next.
class PatentOverlayView final : public DezivesNestOverlayView {
public:
    void Describe(Fields& fields) override;

    IPatentDisplay& GetCurrentPatent() const;
    const std::vector<IPatentDisplay*>& Patents() const { return _patents; }
    /// Anchors an insignia of the strip after the one before it, or the first at the strip's start.
    static void AdjustLayout(RectTransform& patentTex, RectTransform* previousPatentTex);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void InstantiateTemplates();
    void SetInterpolate();
    void ActivateCurrentPatent();
    void SetProgressBar();
    void SetPosition();
    /// The share of the way from the current patent's points to the next one's.
    float ProgressFill() const;
    /// The horizontal scroll view that holds `patentBar`, the row of insignia; none when the strip does not scroll.
    Ref<ScrollView> StripScrollView() const;

    Ref<SceneObject> _uiProgressObject;
    Ref<Image> _uiProgressBar;
    Ref<Label> _progressLabel;
    Ref<RectTransform> _patentBar;
    Ref<PatentDisplay> _patentObject;
    Ref<RectTransform> _view;
    /// Index = patent value. The displays are children of the strip, so they go with the overlay.
    std::vector<IPatentDisplay*> _patents;
    int _newPositionBar = 0;
    bool _moveToPosition = false;
};

}  // namespace karvex::profilehub
