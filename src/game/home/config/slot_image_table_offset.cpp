/*
 * Looks up a card picture's vertical offset by first reducing the card's height to one of three
 * sizes, then searching the table for that picture and size.
 */
#include "game/home/config/slot_image_table_offset.h"

#include <cmath>

namespace karvex::home {

KARVEX_ASSET(SlotImageTableOffset);

void SlotImageTableOffset::SizeData::Describe(Fields& fields) {
    fields("offset", offset);
    fields("sizeType", sizeType);
}

void SlotImageTableOffset::OffsetInfo::Describe(Fields& fields) {
    fields("imageName", imageName);
    fields("sizesData", sizesData);
}

void SlotImageTableOffset::Describe(Fields& fields) {
    fields("offsetTable", offsetTable);
}

SlotImageTableOffset::SizeType SlotImageTableOffset::HeightToSizeType(float height) {
    const float small = std::abs(height - smallSlotSize);
    const float med = std::abs(height - medSlotSize);
    const float big = std::abs(height - bigSlotSize);
    // The borders lie halfway between sizes: 210 is 70 from both 140 and 280 and counts as small,
    // 360 still counts as med, and 361 is big.
    if (small <= med && small <= big) return SizeType::small;
    return med <= big ? SizeType::med : SizeType::big;
}

float SlotImageTableOffset::GetVerticalOffset(std::string_view imageName, float height) const {
    const SizeType sizeType = HeightToSizeType(height);
    for (const OffsetInfo& row : offsetTable) {
        // A row with the right name but without the size doesn't end the search, so a later row of
        // the same name can still supply it.
        if (row.imageName != imageName) continue;
        for (const SizeData& size : row.sizesData) {
            if (size.sizeType == sizeType) return size.offset;
        }
    }
    return 0;
}

}  // namespace karvex::home
