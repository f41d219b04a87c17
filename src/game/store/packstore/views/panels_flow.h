#pragma once

#include <vector>

#include "engine/widgets/layout/layout_groups.h"

namespace karvex::store {

/// The panels of one store section side by side, from left to right, starting a new line when the next one would not
/// fit: a panel of one card sits beside the next instead of taking a line of its own. A panel wider than the section
/// is given the section's width, and its grid folds its cards into more lines.
class PanelsFlow : public LayoutGroup {
public:
    PanelsFlow() : LayoutGroup({0, 1}) {}

    float PreferredWidth() override;
    float PreferredHeight(float width) override;

    /// Each item's place, as the layout would give it in that width: x and y from the area's top left, and the size.
    struct Slot {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };
    std::vector<Slot> Slots(float width);

private:
    void Arrange(const Rect& area) override;
};

}  // namespace karvex::store
