#pragma once

#include <optional>
#include <string>

#include "base/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/sprite.h"

namespace karvex {
class Image;
}

namespace karvex::pvp {

// What the weekly competition's lists and the ranking screen's lists do alike with their rows.

/// Hides and destroys every row under `root`.
void ClearRows(const Ref<SceneObject>& root);

/// A shown copy of the row `original` under `root`, and its view.
template <class View>
View& SpawnRow(const Ref<SceneObject>& original, const Ref<SceneObject>& root) {
    const Ref<SceneObject> row = Instantiate(original, root->GetTransform());
    row->SetActive(true);
    return *row->GetComponent<View>();
}

/// A place as the lists write it: "-" for none.
std::string PositionText(int position);

/// The picture, shown only when there is one.
void SetRowImage(const Ref<Image>& image, const std::optional<Sprite>& sprite);

}  // namespace karvex::pvp
