/*
 * Keeps a camera's render texture at the pixel size of the picture that shows it.
 */
#include "engine/widgets/camera_picture.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/content/asset.h"
#include "engine/scene/object.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
namespace {

constexpr int DepthBits = 24;
constexpr int Samples = 4;

}  // namespace

void FitCameraPicture(Image& picture, Camera& camera, Ref<RenderTexture>& texture) {
    const Rect area = picture.GetComponent<RectTransform>()->ScreenRect();
    // A collapsed picture, say 0.3 pixels wide, rounds to 0 and is raised to 1, so the texture
    // never has an empty side.
    const int width = std::max(RoundToInt(area.width), 1);
    const int height = std::max(RoundToInt(area.height), 1);
    if (texture && texture->Width() == width && texture->Height() == height) return;
    if (texture) Destroy(texture);
    texture = CreateAsset<RenderTexture>(width, height, DepthBits, TextureFormat::Rgba, Samples);
    // Both users are moved to the new texture, since the old one is gone.
    picture.SetTexture(texture);
    camera.targetTexture = texture;
}

}  // namespace karvex
