#include "game/clans/flag_picture.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"

namespace karvex::clans {

void ShowFlagPicture(const Ref<Image>& image, const FlagData& flag) {
    if (!image) return;
    const Sprite picture = flag.Shown().Sprite;
    image->GetSceneObject().SetActive(static_cast<bool>(picture));
    if (picture) image->SetSprite(picture);
}

}  // namespace karvex::clans
