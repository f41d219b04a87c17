#pragma once

#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/widgets/image.h"

namespace karvex {

/// A camera shown on screen through a picture: the camera draws into a texture of the picture's size in pixels (one at
/// least each way), which the picture shows. The texture is made again only when that size has changed, and the one
/// it replaces is destroyed; the caller owns the last one and destroys it with the view.
void FitCameraPicture(Image& picture, Camera& camera, Ref<RenderTexture>& texture);

}  // namespace karvex
