#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "framework/core/utils/containers.h"

// What the standard algorithms lack, over any container. A lazy result is a view that works element by element as the
// caller walks it, and starts over when it is walked again; it keeps a container that it is handed as a temporary, and
// otherwise views the caller's, which must then outlive it. The others answer at once, a new vector in the source's
// order where they answer a sequence. A sequence is a reference here and cannot be missing, so no operation refuses a
// missing one.

namespace karvex::core::LinqExtensions {

template <class Range>
using ElementOf = std::remove_cvref_t<decltype(*std::begin(std::declval<const Range&>()))>;

namespace detail {

template <class Range, class Value>
bool Contains(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

/// The pairing behind Zip: as long as the shorter of the two, and `second` is not advanced once `first` has ended.
template <class First, class Second, class Selector>
class ZipView : public std::ranges::view_interface<ZipView<First, Second, Selector>> {
public:
    ZipView() = default;
    ZipView(First first, Second second, Selector selector)
        : _first(std::move(first)),
          _second(std::move(second)),
          _selector(std::make_shared<Selector>(std::move(selector))) {}

    class Iterator {
    public:
        using FirstIterator = std::ranges::iterator_t<First>;
        using SecondIterator = std::ranges::iterator_t<Second>;
        using value_type = std::remove_cvref_t<std::invoke_result_t<Selector&, std::ranges::range_reference_t<First>,
                                                                    std::ranges::range_reference_t<Second>>>;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        Iterator(ZipView& view)
            : _first(std::ranges::begin(view._first)),
              _firstEnd(std::ranges::end(view._first)),
              _second(std::ranges::begin(view._second)),
              _secondEnd(std::ranges::end(view._second)),
              _selector(view._selector.get()) {}

        value_type operator*() const { return std::invoke(*_selector, *_first, *_second); }
        Iterator& operator++() {
            ++_first;
            if (_first != _firstEnd) ++_second;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return _first == _firstEnd || _second == _secondEnd; }

    private:
        FirstIterator _first{};
        std::ranges::sentinel_t<First> _firstEnd{};
        SecondIterator _second{};
        std::ranges::sentinel_t<Second> _secondEnd{};
        Selector* _selector = nullptr;
    };

    Iterator begin() { return Iterator(*this); }
    std::default_sentinel_t end() const { return {}; }

private:
    First _first;
    Second _second;
    // Shared, so that the view stays assignable whatever the selector captures.
    std::shared_ptr<Selector> _selector;
};

}  // namespace detail

/// The value in the optional-value holder.
template <class T>
Maybe<T> Return(T value) {
    return Maybe<T>(std::move(value));
}

/// `predicate(0)`, `predicate(1)` and so on. Throws ArgumentError for a negative count.
template <class Make>
auto CreateList(Make predicate, int count) {
    if (count < 0) throw ArgumentError("A list cannot have fewer than no elements.");
    std::vector<decltype(predicate(0))> list;
    for (int index = 0; index < count; ++index) list.push_back(predicate(index));
    return list;
}

/// Lazily, the last `count` elements: the source is counted now, and its first elements are skipped as it is walked.
template <std::ranges::sized_range Range>
auto TakeLast(Range&& source, int count) {
    const auto size = static_cast<int>(std::ranges::size(source));
    return std::views::drop(std::forward<Range>(source), size - std::clamp(count, 0, size));
}

/// Lazily, the elements that the predicate does not name.
template <class Range, class Predicate>
auto Filter(Range&& source, Predicate predicate) {
    return std::views::filter(std::forward<Range>(source), std::not_fn(std::move(predicate)));
}

/// Whether it has no element; only the first is looked at.
template <class Range>
bool None(const Range& list) {
    return std::ranges::empty(list);
}

/// Whether no element satisfies the predicate; the walk stops at the first that does.
template <class Range, class Predicate>
bool None(const Range& list, Predicate predicate) {
    return std::ranges::none_of(list, std::move(predicate));
}

/// Whether an element of `list` is in `otherList`. Every element of `list` is visited, and `otherList` is searched only
/// up to its first hit for each.
template <class Range, class OtherRange>
bool ContainsAny(const Range& list, const OtherRange& otherList) {
    bool found = false;
    for (const auto& element : list) found = detail::Contains(otherList, element) || found;
    return found;
}

/// Lazily, without empty pointers, empty optionals and references to destroyed objects. A reference to a destroyed
/// object tests as empty in this engine, so the plain test already leaves it out, as CompactEngineObjects does.
template <class Range>
auto Compact(Range&& list) {
    return std::views::filter(std::forward<Range>(list),
                              [](const auto& element) { return static_cast<bool>(element); });
}

/// The first element for each distinct key, in the order in which the keys first occur.
template <class Range, class KeyOf = std::identity>
std::vector<ElementOf<Range>> Uniq(const Range& list, KeyOf func = {}) {
    std::vector<std::remove_cvref_t<std::invoke_result_t<KeyOf&, const ElementOf<Range>&>>> seen;
    std::vector<ElementOf<Range>> kept;
    for (const auto& element : list) {
        auto key = std::invoke(func, element);
        if (detail::Contains(seen, key)) continue;
        seen.push_back(std::move(key));
        kept.push_back(element);
    }
    return kept;
}

/// Lazily, the elements, then the one added.
template <std::ranges::random_access_range Range>
auto Concat(Range&& list, ElementOf<Range> element) {
    // Shared, so that the view can be copied whether it keeps the list or only views it.
    const auto elements = std::make_shared<std::views::all_t<Range>>(std::views::all(std::forward<Range>(list)));
    const auto size = static_cast<std::ptrdiff_t>(std::ranges::size(*elements));
    return std::views::iota(std::ptrdiff_t{0}, size + 1) |
           std::views::transform([elements, element = std::move(element), size](std::ptrdiff_t index) {
               return index < size ? ElementOf<Range>((*elements)[index]) : element;
           });
}

/// Lazily, the distinct elements other than that one. The first occurrences are found when the operation is called.
template <class Range>
auto Except(const Range& list, const ElementOf<Range>& element) {
    return std::views::filter(Uniq(list), [element](const auto& each) { return !(each == element); });
}

/// Lazily, `resultSelector` of the elements at the same place in the two, as long as the shorter.
template <class First, class Second, class ResultSelector>
auto Zip(First&& first, Second&& second, ResultSelector resultSelector) {
    using FirstView = std::views::all_t<First>;
    using SecondView = std::views::all_t<Second>;
    return detail::ZipView<FirstView, SecondView, ResultSelector>(std::views::all(std::forward<First>(first)),
                                                                  std::views::all(std::forward<Second>(second)),
                                                                  std::move(resultSelector));
}

/// `func` of the item when it is a `U`, or else `V`'s default, without calling it; also for no item.
template <class U, class V, class Item, class Func>
V GetFromCast(const Item* item, Func func) {
    const U* cast = dynamic_cast<const U*>(item);
    return cast ? V(func(*cast)) : V();
}

template <class Range>
ElementOf<Range> FirstNotNull(const Range& source) {
    for (const auto& element : source) {
        if (element) return element;
    }
    return {};
}

/// The array extension of the save helpers' family, for any sized range; a range held by value cannot be absent.
template <class Range>
bool IsOutOfBounds(const Range& range, int index) {
    return index < 0 || index >= std::ssize(range);
}

}  // namespace karvex::core::LinqExtensions

namespace karvex::core::ObjectExtensions {

/// The object extension of the save helpers' family: whether a reference of any kind (a pointer, a `Ref`, a shared or
/// optional one) holds nothing.
template <class Reference>
bool IsNull(const Reference& object) {
    return !object;
}

}  // namespace karvex::core::ObjectExtensions

namespace karvex::core::Utilities::List {

/// The list, or a new empty one when there is none; the caller stores what it is given.
template <class T>
std::vector<T> InitIfNull(const std::optional<std::vector<T>>& list) {
    return list ? *list : std::vector<T>();
}

}  // namespace karvex::core::Utilities::List
