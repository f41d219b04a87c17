#pragma once

#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
class Texture;
class Tweener;
}  // namespace karvex

namespace karvex::campaign {

class SpecialLevelData;

/// A spec op's photo in the row, grey once it is completed.
class SpecOpsCard : public Component {
public:
    void Describe(Fields& fields) override;
    const Ref<SpecialLevelData>& Data() const { return _data; }
    void SetData(const Ref<SpecialLevelData>& data);

    /// Enlarges the card. The names keep the spelling that the scenes' fields have.
    bool Hightlight() const { return _hightlight; }
    void SetHightlight(bool highlight) { _hightlight = highlight; }
    /// These two widen its place in the row, the text's the more.
    bool HightlightWidth() const { return _widthHightlight; }
    void SetHightlightWidth(bool highlight) { _widthHightlight = highlight; }
    bool HightlightTextWidth() const { return _widthTextHightlight; }
    void SetHightlightTextWidth(bool highlight) { _widthTextHightlight = highlight; }
    bool Grayed() const { return _grayed; }
    void SetGrayed(bool grayed);
    /// Of its place in the row.
    float Width() const;
    bool IsPictureReady() const;

    void ShowText();
    /// Crosses it out.
    void Finish();
    void ShowNextMission();
    void FadeOut();

private:
    void OnStart() override;
    void OnUpdate() override;
    float TargetScale() const;

    float _hightlightSize = 1;
    float _normalSize = 1;
    float _finishedSize = 1;
    float _normalWidth = 0;
    float _highlightWidth = 0;
    float _highlightTextWidth = 0;
    float _finishedWidth = 0;
    float _sizeSpeed = 1;
    Ref<Image> _idlePhoto;
    Ref<Image> _grayPhoto;
    Ref<SceneObject> _crossAnim;
    Ref<SceneObject> _textBox;
    Ref<Label> _title;
    Ref<Label> _briefing;
    Ref<Tweener> _fade;
    Ref<SceneObject> _nextMission;

    Ref<SpecialLevelData> _data;
    bool _hightlight = false;
    bool _widthHightlight = false;
    bool _widthTextHightlight = false;
    bool _grayed = false;
    float _scaleSpeed = 0;
    Ref<Texture> _picture;
};

/// A city's name before its cards.
class SpecOpsDivision : public Component {
public:
    void Describe(Fields& fields) override;
    const std::string& Title() const;
    void SetTitle(std::string title);
    void FadeOut();

private:
    void OnStart() override;

    Ref<Label> _title;
    Ref<Tweener> _fade;
};

}  // namespace karvex::campaign
