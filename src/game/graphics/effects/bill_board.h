#pragma once

#include "engine/scene/component.h"

namespace karvex {
class Renderer;
}

namespace karvex::graphics {

/// Faces each camera that draws it, and can step through a sheet of frames.
class BillBoardSprite : public Component {
public:
    void Describe(Fields& fields) override;

    int FrameCount() const { return _tilesX * _tilesY; }
    int CurrentFrame() const { return _currentFrame; }
    /// Both take effect in the next update.
    void SetCurrentFrame(int frame) { _time = static_cast<float>(frame); }
    void SetRandomFrame();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Face(Camera& camera);

    bool _animated = false;
    int _tilesX = 1;
    int _tilesY = 1;
    /// Frames a second.
    float _animationSpeed = 0;
    /// Stays upright, turning only about its up axis.
    bool _lockUp = false;
    int _currentFrame = 0;
    float _time = 0;
    Ref<Renderer> _rend;
};

/// Takes the main camera's rotation.
class BillBoard : public Component {
private:
    void OnUpdate() override;
};

}  // namespace karvex::graphics
