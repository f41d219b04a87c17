/*
 * The constructor checks the bounds once, so that the cut View makes falls inside the text; the
 * other members work on that cut or check their arguments against its length, not the page's.
 */
#include "framework/ui/html/sub_string.h"

#include "base/errors.h"
#include "base/strings.h"

namespace karvex::ui::html {

namespace {

constexpr const char* BoundsMessage = "Must within fullString boundries";

}  // namespace

// The text is a view and cannot be absent; an empty one has no place for a view to start.
SubString::SubString(std::string_view fullString, int startIdx, int length)
    : _fullString(fullString), _startIdx(startIdx), _length(length) {
    if (startIdx < 0 || static_cast<size_t>(startIdx) >= fullString.size()) {
        throw OutOfRangeError(std::string("startIdx: ") + BoundsMessage);
    }
    // The start is known to be good here, and the sum is taken in size_t, so two large ints cannot
    // wrap. In a text of 10 bytes, start 7 allows length 3 and refuses 4.
    if (length < 0 || static_cast<size_t>(startIdx) + static_cast<size_t>(length) > fullString.size()) {
        throw OutOfRangeError(std::string("length: ") + BoundsMessage);
    }
}

char SubString::operator[](int idx) const {
    if (idx < 0 || idx >= _length) throw OutOfRangeError("idx: must be within the string range");
    return _fullString[static_cast<size_t>(_startIdx + idx)];
}

bool SubString::IsEmptyOrWhitespace() const {
    return IsBlank(View());
}

std::string SubString::Substring(int startIdx, int length) const {
    // A start equal to the length passes, unlike in operator[], and gives an empty string when the
    // length asked for is 0.
    if (startIdx < 0 || startIdx > _length) throw OutOfRangeError("startIdx: must be within the sub-string");
    if (length < 0 || startIdx + length > _length) throw OutOfRangeError("length: must be within the sub-string");
    return std::string(View().substr(static_cast<size_t>(startIdx), static_cast<size_t>(length)));
}

std::string SubString::ToString() const {
    return "Sub-string: " + std::string(View());
}

}  // namespace karvex::ui::html
