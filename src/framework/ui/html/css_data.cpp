#include "framework/ui/html/css_data.h"

#include <algorithm>
#include <array>

#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/css_parser.h"

namespace karvex::ui::html {

using CommonUtils::Lower;

std::optional<CssProperty> FindCssProperty(std::string_view name) {
    using Entry = std::pair<std::string_view, CssProperty>;
    static constexpr auto byName = [] {
        std::array<Entry, std::size(CssProperties)> entries{};
        for (size_t index = 0; index < entries.size(); ++index) {
            entries[index] = {CssProperties[index].name, static_cast<CssProperty>(index)};
        }
        std::ranges::sort(entries, {}, &Entry::first);
        return entries;
    }();
    static_assert(std::ranges::adjacent_find(byName, {}, &Entry::first) == byName.end(), "names are unique");
    const auto* found = std::ranges::lower_bound(byName, name, {}, &Entry::first);
    if (found == byName.end() || found->first != name) return std::nullopt;
    return found->second;
}

void CssDeclarations::Set(std::string_view name, std::string_view value) {
    Set(name, CssText(std::string(value)));
}

void CssDeclarations::Set(std::string_view name, CssText value) {
    if (const auto property = FindCssProperty(name)) return Set(*property, std::move(value));
    const auto found = std::ranges::find(_others, name, &Other::name);
    if (found != _others.end()) {
        found->value = std::move(value);
        return;
    }
    _order.push_back(OtherMark | static_cast<uint32_t>(_others.size()));
    _others.push_back({std::string(name), std::move(value)});
}

void CssDeclarations::Set(CssProperty property, CssText value) {
    const auto found = std::ranges::find(_entries, property, &Entry::property);
    if (found == _entries.end()) {
        // A shorthand sets four at once.
        if (_entries.empty()) _entries.reserve(4);
        _order.push_back(static_cast<uint32_t>(_entries.size()));
        _entries.push_back({property, std::move(value)});
    } else {
        found->value = std::move(value);
    }
}

void CssDeclarations::Merge(const CssDeclarations& other) {
    for (const uint32_t place : other._order) {
        if (place & OtherMark) {
            const Other& declaration = other._others[place & ~OtherMark];
            Set(declaration.name, declaration.value);
        } else {
            const Entry& declaration = other._entries[place];
            Set(declaration.property, declaration.value);
        }
    }
}

std::optional<std::string_view> CssDeclarations::Find(std::string_view name) const {
    if (const auto property = FindCssProperty(name)) {
        const auto found = std::ranges::find(_entries, *property, &Entry::property);
        if (found != _entries.end()) return std::string_view(*found->value);
        return std::nullopt;
    }
    const auto found = std::ranges::find(_others, name, &Other::name);
    if (found != _others.end()) return std::string_view(*found->value);
    return std::nullopt;
}

std::string CssDeclarations::ToString() const {
    std::string text;
    for (const uint32_t place : _order) {
        if (place & OtherMark) {
            const Other& declaration = _others[place & ~OtherMark];
            text.append(declaration.name).append("=").append(*declaration.value).append("; ");
        } else {
            const Entry& declaration = _entries[place];
            text.append(CssProperties[static_cast<size_t>(declaration.property)].name)
                .append("=")
                .append(*declaration.value)
                .append("; ");
        }
    }
    return text;
}

void CssBlock::Merge(const CssBlock& other) {
    _properties.Merge(other._properties);
}

bool CssBlock::EqualsSelector(const CssBlock& other) const {
    if (this == &other) return true;
    return _hover == other._hover && std::ranges::equal(_selectors, other._selectors, [](const auto& a, const auto& b) {
               return a.Class() == b.Class() && a.DirectParent() == b.DirectParent();
           });
}

bool CssBlock::operator==(const CssBlock& other) const {
    if (this == &other) return true;
    if (_class != other._class) return false;
    if (_properties.Count() != other._properties.Count()) return false;
    for (const auto& [property, value] : _properties) {
        const auto found = other._properties.Find(CssProperties[static_cast<size_t>(property)].name);
        if (!found || *found != *value) return false;
    }
    for (const auto& [name, value] : _properties.Others()) {
        const auto found = other._properties.Find(name);
        if (!found || *found != *value) return false;
    }
    return EqualsSelector(other);
}

size_t CssBlock::GetHashCode() const {
    return (std::hash<std::string>()(_class) * 397) ^ std::hash<const void*>()(&_properties);
}

std::string CssBlock::ToString() const {
    return _class + " { " + _properties.ToString() + " }";
}

CssData CssData::Parse(RAdapter* adapter, std::string_view stylesheet, CssCanvas canvas, bool combineWithDefault) {
    return CssParser(adapter, canvas).ParseStyleSheet(stylesheet, combineWithDefault);
}

const std::deque<CssBlock>& CssData::GetCssBlock(std::string_view className, std::string_view media) const {
    static const std::deque<CssBlock> emptyArray;
    const auto lower = [](std::string_view text, std::string& storage) -> std::string_view {
        return CommonUtils::HasUpper(text) ? storage = Lower(text) : text;
    };
    std::string mediaStorage;
    std::string nameStorage;
    if (const auto lists = _mediaBlocks.find(lower(media, mediaStorage)); lists != _mediaBlocks.end()) {
        if (const auto list = lists->second.find(lower(className, nameStorage)); list != lists->second.end()) {
            return list->second.blocks;
        }
    }
    return media == "all" ? emptyArray : GetCssBlock(className, "all");
}

void CssData::AddCssBlock(std::string_view media, const CssBlock& block) {
    auto& [blocks, places, plainCount] = _mediaBlocks[Lower(media)][Lower(block.Class())];
    const auto [place, isNew] = places.try_emplace({block.Hover(), block.Selectors()});
    if (!isNew) {
        blocks[place->second + plainCount].Merge(block);
    } else if (block.Selectors().empty()) {
        place->second = -++plainCount;
        blocks.push_front(block);
    } else {
        place->second = std::ssize(blocks) - plainCount;
        blocks.push_back(block);
    }
}

}  // namespace karvex::ui::html
