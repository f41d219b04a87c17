#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

#include "base/errors.h"

// What the standard algorithms lack, over any container. Each answers a new vector in the source's order, made at once:
// there is no lazy sequence to hand it out element by element. Lists are values that are never missing, an optional
// value is a std::optional (or `Maybe<T>(value)`, containers.h) and a test of an element's type is a dynamic cast, so
// none of these needs a helper here.
// Nor do a test that no element matches (std::ranges::none_of, or empty()) and a list with one element added at its end
// (a copy and a push_back), which the standard library already says plainly.

namespace karvex::core::LinqExtensions {

template <class Range>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const Range&>()))>;

namespace detail {

template <class Range, class Value>
bool Contains(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

template <class Range, class Predicate>
std::vector<ElementOf<Range>> Where(const Range& range, Predicate keep) {
    std::vector<ElementOf<Range>> kept;
    for (const auto& element : range) {
        if (std::invoke(keep, element)) kept.push_back(element);
    }
    return kept;
}

}  // namespace detail

/// Whether an element of `range` is in `other`. It stops at the first one found rather than visiting every element of
/// `range`: the answer is the same, and the ranges given here are containers, whose walk does nothing else.
template <class Range, class OtherRange>
bool ContainsAny(const Range& range, const OtherRange& otherList) {
    return std::find_first_of(std::begin(range), std::end(range), std::begin(otherList), std::end(otherList)) !=
           std::end(range);
}

/// `make(0)`, `make(1)` and so on. Throws ArgumentError for a negative count.
template <class Make>
auto CreateList(Make make, int count) {
    if (count < 0) throw ArgumentError("A list cannot have fewer than no elements.");
    std::vector<decltype(make(0))> list;
    for (int index = 0; index < count; ++index) list.push_back(make(index));
    return list;
}

/// The elements that the predicate does not name.
template <class Range, class Predicate>
std::vector<ElementOf<Range>> Filter(const Range& range, Predicate drop) {
    return detail::Where(range, std::not_fn(drop));
}

/// Without empty pointers, empty optionals and references to destroyed objects. A reference to a destroyed object
/// tests as empty here, so the plain test is already the test of a live engine object, and one compaction serves both.
template <class Range>
std::vector<ElementOf<Range>> Compact(const Range& range) {
    return detail::Where(range, [](const auto& element) { return static_cast<bool>(element); });
}

template <class Range>
ElementOf<Range> FirstNotNull(const Range& range) {
    for (const auto& element : range) {
        if (element) return element;
    }
    return {};
}

template <class Range>
std::vector<ElementOf<Range>> TakeLast(const Range& range, int count) {
    const auto size = static_cast<int>(std::size(range));
    return std::vector<ElementOf<Range>>(std::next(std::begin(range), size - std::clamp(count, 0, size)),
                                         std::end(range));
}

/// The first element for each distinct key.
template <class Range, class KeyOf = std::identity>
std::vector<ElementOf<Range>> Uniq(const Range& range, KeyOf keyOf = {}) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<KeyOf&, const ElementOf<Range>&>>> seen;
    return detail::Where(range, [&](const auto& element) {
        auto key = std::invoke(keyOf, element);
        if (detail::Contains(seen, key)) return false;
        seen.push_back(std::move(key));
        return true;
    });
}

/// The distinct elements other than that one.
template <class Range>
std::vector<ElementOf<Range>> Except(const Range& range, const ElementOf<Range>& excluded) {
    return Filter(Uniq(range), [&](const auto& element) { return element == excluded; });
}

/// As long as the shorter of the two.
template <class First, class Second, class ResultSelector>
auto Zip(const First& first, const Second& second, ResultSelector resultSelector) {
    std::vector<decltype(resultSelector(*std::begin(first), *std::begin(second)))> results;
    auto right = std::begin(second);
    for (auto left = std::begin(first); left != std::end(first) && right != std::end(second); ++left, ++right) {
        results.push_back(resultSelector(*left, *right));
    }
    return results;
}

/// The array extension of the save helpers' family, for any sized range; a range held by value cannot be absent.
template <class Range>
bool IsOutOfBounds(const Range& range, int index) {
    return index < 0 || index >= std::ssize(range);
}

}  // namespace karvex::core::LinqExtensions
