/*
 * Places items in lines from left to right and measures the room they take. Slots does the work
 * for both, counting from the top left with y growing downwards and without padding;
 * PreferredHeight reads the lowest edge from its result and Arrange turns the same result into
 * rectangles, so the two agree when given the same inner width.
 */
#include "game/store/packstore/views/panels_flow.h"

#include <algorithm>

namespace karvex::store {

KARVEX_COMPONENT(PanelsFlow);

std::vector<PanelsFlow::Slot> PanelsFlow::Slots(float width) {
    const auto& items = Items();
    std::vector<Slot> slots(items.size());
    float cursor = 0;
    float top = 0;
    float lineHeight = 0;
    bool lineEmpty = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        RectTransform& item = *items[i];
        const Vector2 margins = item.Margin().Total();
        const float room = std::max(width - margins.x, 0.0F);
        const float wanted = std::min(item.PreferredWidth(), room);
        // The first item of a line never wraps, so an item as wide as the area leaves no empty
        // line above it. With width 300 and gap 10, two 145-wide items without margins need
        // exactly 300 and fit; the 0.01 absorbs float rounding.
        if (!lineEmpty && cursor + _gap.x + wanted + margins.x > width + 0.01F) {
            top += lineHeight + _gap.y;
            cursor = 0;
            lineHeight = 0;
            lineEmpty = true;
        }
        if (!lineEmpty) cursor += _gap.x;
        const float height = item.PreferredHeight(wanted);
        slots[i] = {cursor + item.Margin().left, top + item.Margin().top, wanted, height};
        cursor += wanted + margins.x;
        lineHeight = std::max(lineHeight, height + margins.y);
        lineEmpty = false;
    }
    return slots;
}

float PanelsFlow::PreferredWidth() {
    // As wide as all its panels in one line: the parent narrows it, and it folds.
    float sum = 0;
    for (const Ref<RectTransform>& item : Items()) sum += item->PreferredWidth() + item->Margin().Total().x;
    // The check keeps the unsigned size from wrapping round at 0 - 1.
    if (!Items().empty()) sum += _gap.x * static_cast<float>(Items().size() - 1);
    return sum + _padding.Total().x;
}

float PanelsFlow::PreferredHeight(float width) {
    float bottom = 0;
    const auto& items = Items();
    const std::vector<Slot> slots = Slots(std::max(width - _padding.Total().x, 0.0F));
    for (std::size_t i = 0; i < slots.size(); ++i)
        bottom = std::max(bottom, slots[i].y + slots[i].height + items[i]->Margin().bottom);
    return bottom + _padding.Total().y;
}

void PanelsFlow::Arrange(const Rect& area) {
    const auto& items = Items();
    const std::vector<Slot> slots = Slots(area.width);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        // Slots count downwards but the rectangle starts at its lower edge: with the top at 500, y
        // 100 and height 50, it starts at 350.
        items[i]->SetSlot(Rect{area.Left() + slot.x, area.Top() - slot.y - slot.height, slot.width, slot.height});
    }
}

}  // namespace karvex::store
