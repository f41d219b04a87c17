/*
 * Finds a rank insignia's pictures by its enumerator's name, so renaming an enumerator means
 * renaming its textures too.
 */
#include "game/menus/widgets/patent_util.h"

#include <array>

#include "engine/content/resources.h"
#include "engine/render/texture.h"

namespace karvex::menus::PatentUtil {

Ref<Texture> GetFromResources(pvp::Patent patent) {
    return Resources::Load<Texture>(std::string(EnumName(patent)));
}

Ref<Texture> GetPatentTexture(pvp::Patent patent) {
    return GetFromResources(patent);
}

Sprite GetPatentSprite(pvp::Patent patent) {
    return GetPatentTexture(patent);
}

// This is a separate texture, with "new" directly before the insignia's name.
Sprite GetNewPatentSprite(pvp::Patent patent) {
    return Resources::Load<Texture>("new" + std::string(EnumName(patent)));
}

Color MetalColor(pvp::Patent patent) {
    const std::array metals{Color{0.88F, 0.44F, 0.25F, 1}, Color{0.62F, 0.62F, 0.62F, 1}, Color{0.62F, 0.45F, 0, 1}};
    // The metals repeat every three values: 4 % 3 = 1 picks the second.
    return metals[static_cast<std::size_t>(patent) % metals.size()];
}

}  // namespace karvex::menus::PatentUtil
