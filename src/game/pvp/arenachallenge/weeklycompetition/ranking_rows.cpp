/*
 * Small helpers for the ranking lists: emptying a list, writing a place as text and setting an
 * optional picture.
 */
#include "game/pvp/arenachallenge/weeklycompetition/ranking_rows.h"

#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "framework/localization/numbers.h"

namespace karvex::pvp {

void ClearRows(const Ref<SceneObject>& root) {
    for (const Ref<Transform>& child : root->GetTransform().Children()) {
        // Hidden first, so the row is out of sight even if its destruction takes effect later.
        child->GetSceneObject().SetActive(false);
        Destroy(child->GetSceneObject());
    }
}

std::string PositionText(int position) {
    // Grouped ("1,234"), as the game writes every quantity on screen.
    return position < 1 ? "-" : localization::Number(position);
}

void SetRowImage(const Ref<Image>& image, const std::optional<Sprite>& sprite) {
    image->GetSceneObject().SetActive(sprite.has_value());
    // Without a sprite the image keeps its previous one, unseen.
    if (sprite) image->SetSprite(*sprite);
}

}  // namespace karvex::pvp
