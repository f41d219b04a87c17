/*
 * Finds a label's character by its place among the visible ones and carries its box from the
 * label's own space to the screen; a caller must count characters by the same rule, or it gets a
 * neighbour's box.
 */
#include "game/leaderboards/inbox/inbox_text_link.h"

#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::leaderboards {

std::optional<Rect> VisibleCharacterScreenRect(Label& label, int visibleIndex) {
    int seen = 0;
    for (const Label::CharacterBox& character : label.CharacterBoxes()) {
        const char32_t code = character.code;
        const bool whiteSpace = code == U' ' || code == U'\t' || code == U'\n' || code == U'\v' || code == U'\f';
        if (whiteSpace) continue;
        if (seen++ != visibleIndex) continue;
        if (code == U'\r') return std::nullopt;
        const RectTransform& transform = label.GetRect();
        const Rect local = transform.LocalRect();
        const Rect screen = transform.ScreenRect();
        // A label not laid out yet has no size to carry its boxes to the screen by.
        if (local.width <= 0 || local.height <= 0) return std::nullopt;
        const Vector2 scale{screen.width / local.width, screen.height / local.height};
        const Rect& box = character.box;
        // With local x -100 and width 200 shown at screen x 50 and width 400, a box at x -50 lands
        // at 50 + 50 * 2 = 150.
        return Rect{screen.x + (box.x - local.x) * scale.x, screen.y + (box.y - local.y) * scale.y, box.width * scale.x,
                    box.height * scale.y};
    }
    return std::nullopt;
}

}  // namespace karvex::leaderboards
