#pragma once

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings.h"

namespace karvex::net::mqtt {

/// Values under topic filters. The wildcards "+" (one level) and "#" (one or more) count in a looked-up topic too.
template <class T>
class TopicTree {
public:
    void Add(std::string_view filter, const T& value) {
        TopicNode* node = &_root;
        for (std::string& level : Split(filter, '/')) {
            TopicNode* child = node->Child(level);
            node = child ? child : &node->children.emplace_back(std::move(level));
        }
        AddOnce(node->values, value);
    }

    /// Removes the value from exactly that filter.
    void Remove(std::string_view filter, const T& value) {
        TopicNode* node = &_root;
        for (const std::string& level : Split(filter, '/')) {
            if (node) node = node->Child(level);
        }
        if (node) std::erase(node->values, value);
    }

    void RemoveAll(const T& value) { _root.RemoveAll(value); }
    void RemoveAll() { _root = {}; }

    /// Each matching value once.
    std::vector<T> CollectMatches(std::string_view topic) const {
        std::vector<T> matches;
        _root.CollectMatches(Split(topic, '/'), matches);
        return matches;
    }

private:
    struct TopicNode {
        std::string level;
        std::vector<TopicNode> children;
        std::vector<T> values;

        TopicNode* Child(std::string_view name) {
            const auto child = std::ranges::find(children, name, &TopicNode::level);
            return child == children.end() ? nullptr : &*child;
        }

        bool Matches(std::string_view name) const {
            return name == level || level == "+" || level == "#" || name == "+" || name == "#";
        }

        // A "#" stands last in a filter, so its node takes every remaining level at once and has no children to
        // look in.
        void CollectMatches(std::span<const std::string> levels, std::vector<T>& matches) const {
            if (levels.empty() || level == "#") {
                for (const T& value : values) AddOnce(matches, value);
                return;
            }
            for (const TopicNode& child : children) {
                if (!child.Matches(levels.front())) continue;
                child.CollectMatches(levels.subspan(1), matches);
                if (levels.front() == "#") child.CollectMatches(levels, matches);
            }
        }

        void RemoveAll(const T& value) {
            std::erase(values, value);
            for (TopicNode& child : children) child.RemoveAll(value);
        }
    };

    static void AddOnce(std::vector<T>& values, const T& value) {
        if (std::ranges::find(values, value) == values.end()) values.push_back(value);
    }

    TopicNode _root;
};

}  // namespace karvex::net::mqtt
