#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/render/pipeline/draw_list.h"
#include "engine/render/pipeline/view.h"

namespace karvex {

/// The sun's depth map, fitted anew around the near part of each camera's view.
class SunShadows {
public:
    SunShadows();

    /// Draws the map and hands it to the view's shaders, if the quality and the sun call for shadows.
    void Draw(const Camera& camera, View& view);

private:
    std::unique_ptr<RenderTexture> _map;
    Material _casterMaterial;
    View _sunView;
    DrawList _casters;
};

}  // namespace karvex
