#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "engine/content/asset.h"

namespace karvex::home {

/// Where each card picture sits vertically, by the size of the card that shows it.
class SlotImageTableOffset : public Asset {
public:
    KARVEX_ENUM(SizeType, small = 0, med = 1, big = 2);

    /// Card heights, in canvas units.
    static constexpr float smallSlotSize = 140;
    static constexpr float medSlotSize = 280;
    static constexpr float bigSlotSize = 440;

    struct SizeData {
        float offset = 0;
        SizeType sizeType = SizeType::small;

        void Describe(Fields& fields);
    };

    struct OffsetInfo {
        std::string imageName;
        std::vector<SizeData> sizesData;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// 0 when no row names the picture at that size.
    float GetVerticalOffset(std::string_view imageName, float height) const;
    /// The nearest size; of two as near, the smaller.
    static SizeType HeightToSizeType(float height);

    std::vector<OffsetInfo> offsetTable;
};

}  // namespace karvex::home
