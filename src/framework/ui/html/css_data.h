#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "framework/ui/html/css_property.h"
#include "framework/ui/html/value_types.h"

namespace karvex::ui::html {

class RAdapter;

/// Argument checks of the style data. A text here cannot be absent, only empty; and what the checks for an absent
/// object guard (a block to merge, a property map) is passed by reference or by value, which cannot be absent either.
struct ArgChecker {
    static void AssertArgNotNullOrEmpty(std::string_view arg, std::string_view argName) {
        if (arg.empty()) throw ArgumentError("Value cannot be null or empty: " + std::string(argName));
    }
};

/// A property's text. It is shared by the rule and every box that takes or inherits it, since it may hold a whole
/// image. It is one pointer wide, as boxes hold many; rules may be shared between threads.
class CssText {
public:
    CssText() = default;
    explicit CssText(std::string text) : _shared(new Shared{{1}, std::move(text)}) {}
    CssText(const CssText& other) noexcept : _shared(other._shared) {
        if (_shared) _shared->references.fetch_add(1, std::memory_order_relaxed);
    }
    CssText(CssText&& other) noexcept : _shared(std::exchange(other._shared, nullptr)) {}
    CssText& operator=(CssText other) noexcept {
        std::swap(_shared, other._shared);
        return *this;
    }
    ~CssText() {
        if (_shared && _shared->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete _shared;
    }

    explicit operator bool() const { return _shared != nullptr; }
    const std::string& operator*() const { return _shared->text; }
    const std::string* operator->() const { return &_shared->text; }
    /// Whether both are the same text, not merely equal ones.
    bool operator==(const CssText& other) const { return _shared == other._shared; }

private:
    struct Shared {
        std::atomic<uint32_t> references;
        std::string text;
    };

    Shared* _shared = nullptr;
};

/// Declarations in the order of their first appearance. Those of a box's properties, which the cascade sets, are
/// iterated as (property, text); the rest are kept under their names beside them (`Others`), as a rule holds every
/// declaration it was given, and are set on no box.
class CssDeclarations {
public:
    struct Entry {
        CssProperty property;
        CssText value;
    };
    /// A declaration whose name is no property of a box.
    struct Other {
        std::string name;
        CssText value;
    };

    void Set(std::string_view name, std::string_view value);
    void Set(CssProperty property, CssText value);
    void Set(std::string_view name, CssText value);
    /// Writes every declaration of `other` over these; new names are added at the end, in `other`'s order.
    void Merge(const CssDeclarations& other);

    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }
    const std::vector<Other>& Others() const { return _others; }
    /// All the declarations, box properties and others alike.
    size_t Count() const { return _order.size(); }
    /// The text of a declaration by its name; none for a name not declared.
    std::optional<std::string_view> Find(std::string_view name) const;
    /// "name=value; " for each declaration, in the order of first appearance.
    std::string ToString() const;

private:
    std::vector<Entry> _entries;
    std::vector<Other> _others;
    /// The order of first appearance: an index into `_entries`, or, from `OtherMark` on, into `_others`.
    std::vector<uint32_t> _order;
    static constexpr uint32_t OtherMark = 1U << 31;
};

/// One ancestor step of a selector.
class CssBlockSelectorItem {
public:
    CssBlockSelectorItem(std::string className, bool directParent)
        : _class(std::move(className)), _directParent(directParent), _nameHash(HashName(_class)) {
        ArgChecker::AssertArgNotNullOrEmpty(_class, "@class");
    }

    /// A hash of a step's name, by which the cascade rules out a step before it looks for its name.
    static uint32_t HashName(std::string_view name) {
        uint32_t hash = 2166136261U;
        for (const char byte : name) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619U;
        return hash;
    }

    const std::string& Class() const { return _class; }
    /// The step must be the immediate parent of the element that the step before it matched.
    bool DirectParent() const { return _directParent; }
    uint32_t NameHash() const { return _nameHash; }

    auto operator<=>(const CssBlockSelectorItem&) const = default;

    /// For diagnostics: "div > " for a direct parent, else "div".
    std::string ToString() const { return _directParent ? _class + " > " : _class; }

private:
    std::string _class;
    bool _directParent = false;
    uint32_t _nameHash = 0;
};

/// One rule for one selector. Copying it is its deep clone. Two blocks have the same selector when their hover flags
/// and their ancestor steps (names and direct-parent marks) are equal; the style data keeps that pair as the key of
/// each block, so it finds the block to merge into by looking the key up rather than by comparing blocks one by one,
/// which a page with many rules for one subject would make slow.
class CssBlock {
public:
    CssBlock(std::string className, CssDeclarations properties, std::vector<CssBlockSelectorItem> selectors, bool hover)
        : _class(std::move(className)),
          _properties(std::move(properties)),
          _selectors(std::move(selectors)),
          _hover(hover) {
        ArgChecker::AssertArgNotNullOrEmpty(_class, "@class");
    }

    /// The selector's subject in lower case: "*", "tag", ".class", "tag.class" or "#id".
    const std::string& Class() const { return _class; }
    const CssDeclarations& Properties() const { return _properties; }
    /// Nearest ancestor first.
    const std::vector<CssBlockSelectorItem>& Selectors() const { return _selectors; }
    bool Hover() const { return _hover; }

    /// Takes every property of `other`, over its own of the same name.
    void Merge(const CssBlock& other);
    /// The same hover flag and the same ancestor steps, names and direct-parent marks alike.
    bool EqualsSelector(const CssBlock& other) const;
    /// The same subject, the same properties with the same values, and the same selector.
    bool operator==(const CssBlock& other) const;
    /// The subject's hash times 397, exclusive-or the identity of the property map.
    size_t GetHashCode() const;
    /// For diagnostics: "p { color=red; margin-left=1px;  }".
    std::string ToString() const;

private:
    std::string _class;
    CssDeclarations _properties;
    std::vector<CssBlockSelectorItem> _selectors;
    bool _hover = false;
};

/// A style sheet's rules by medium and by subject. There is no specificity: their order here decides. Copies are deep.
class CssData {
public:
    /// The sheet's rules as new style data, read under "all", through a parser of this adapter (which may be none) and
    /// canvas. With `combineWithDefault` the data starts as a copy of the adapter's default style data.
    static CssData Parse(RAdapter* adapter, std::string_view stylesheet, CssCanvas canvas, bool combineWithDefault);
    /// The blocks without ancestors, then the others in order of appearance. Falls back on the medium "all".
    const std::deque<CssBlock>& GetCssBlock(std::string_view className, std::string_view media) const;
    /// Merges the block into an earlier one with the same selector, if there is one.
    void AddCssBlock(std::string_view media, const CssBlock& block);
    /// A deep copy: new maps, new lists, each block copied.
    CssData Clone() const { return *this; }

private:
    struct BlockList {
        std::deque<CssBlock> blocks;
        /// Where each selector's block is, counted from the first block that has ancestors.
        std::map<std::pair<bool, std::vector<CssBlockSelectorItem>>, ptrdiff_t> places;
        ptrdiff_t plainCount = 0;
    };

    /// Looks up a view without making a string of it.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    using Subjects = std::unordered_map<std::string, BlockList, TextHash, std::equal_to<>>;

    std::map<std::string, Subjects, std::less<>> _mediaBlocks;
};

}  // namespace karvex::ui::html
