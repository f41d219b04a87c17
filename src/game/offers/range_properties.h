#pragma once

#include <vector>

#include "base/fields.h"
#include "engine/content/asset.h"

namespace karvex::offers {

/// The amounts from `RangeFrom` up to, but not including, `RangeTo`.
struct SerializedIntRange {
    int RangeFrom = 0;
    int RangeTo = 0;

    void Describe(Fields& fields) {
        fields("RangeFrom", RangeFrom);
        fields("RangeTo", RangeTo);
    }
    bool Contains(int value) const { return RangeFrom <= value && value < RangeTo; }
};

/// An authored list of ranges, each with what it picks: the first that holds a value decides.
template <class Entry>
class RangeProperties : public Asset {
public:
    void Describe(Fields& fields) override { fields("rangeProps", _rangeProps); }

    /// Null when no range holds the value.
    const Entry* FindMatchingRange(int value) const {
        for (const Entry& range : _rangeProps) {
            if (range.Contains(value)) return &range;
        }
        return nullptr;
    }

protected:
    std::vector<Entry> _rangeProps;
};

}  // namespace karvex::offers
