#include "game/clans/flag_picture.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"

namespace karvex::clans {

// Shared by rows and popups of several screens, not all of whose templates are known to carry the picture: without one
// nothing is shown.
void ShowFlagPicture(const Ref<Image>& image, const Ref<FlagData>& flag) {
    if (!image) return;
    const Sprite picture = flag ? flag->Sprite() : Sprite();
    image->GetSceneObject().SetActive(static_cast<bool>(picture));
    if (picture) image->SetSprite(picture);
}

std::optional<Sprite> FlagSprite(const Ref<FlagData>& flag) {
    const Sprite picture = flag ? flag->Sprite() : Sprite();
    if (!picture) return std::nullopt;
    return picture;
}

}  // namespace karvex::clans
