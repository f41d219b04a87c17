#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings.h"

namespace karvex::net::mqtt {

inline constexpr char TOPIC_ANY_ONE = '+';
inline constexpr char TOPIC_ANY_MANY = '#';
inline constexpr char TOPIC_SEPERATOR = '/';

/// A topic or a filter split into its levels. Empty levels count: "/a" starts with one, "a//b" has one between.
class Topic {
public:
    // A text converts to a topic where a topic is asked for.
    Topic(std::string_view text) : _levels(Split(text, TOPIC_SEPERATOR)) {}  // NOLINT(google-explicit-constructor)
    Topic(const std::string& text) : Topic(std::string_view(text)) {}        // NOLINT(google-explicit-constructor)
    Topic(const char* text) : Topic(std::string_view(text)) {}               // NOLINT(google-explicit-constructor)

    const std::vector<std::string>& Levels() const { return _levels; }

private:
    std::vector<std::string> _levels;
};

/// One level of the tree, with the values stored under the filter that ends here.
template <class T>
class TopicNode {
public:
    explicit TopicNode(std::string level) : _nodevalue(std::move(level)) {}
    TopicNode(std::string level, const T& value) : _nodevalue(std::move(level)) { _values.push_back(value); }

    const std::string& Nodevalue() const { return _nodevalue; }
    const std::vector<T>& Values() const { return _values; }

    /// Whether this node stands for the level; a wildcard on either side stands for any.
    bool Matches(std::string_view levelstring) const {
        return levelstring == _nodevalue || IsWildcard(_nodevalue) || IsWildcard(levelstring);
    }

    void AddTopicValue(const Topic& topic, size_t level, const T& value) {
        if (level == topic.Levels().size()) {
            AddOnce(_values, value);
            return;
        }
        const std::string& name = topic.Levels()[level];
        TopicNode* child = Child(name);
        if (!child) child = &_children.emplace_back(name);
        child->AddTopicValue(topic, level + 1, value);
    }

    void CollectMatches(const Topic& topic, size_t level, std::vector<T>& matches) const {
        if (level >= topic.Levels().size()) {
            for (const T& value : _values) AddOnce(matches, value);
            return;
        }
        // A "#" takes one more level each time, down to the end of the topic.
        if (IsAnyMany(_nodevalue)) CollectMatches(topic, level + 1, matches);
        const std::string& name = topic.Levels()[level];
        for (const TopicNode& child : _children) {
            if (!child.Matches(name)) continue;
            child.CollectMatches(topic, level + 1, matches);
            if (IsAnyMany(name)) child.CollectMatches(topic, level, matches);
        }
    }

    /// Wildcards are plain texts here: only the node of exactly that filter loses the value.
    void Remove(const Topic& topic, size_t level, const T& value) {
        if (level >= topic.Levels().size()) {
            std::erase(_values, value);
            return;
        }
        if (TopicNode* child = Child(topic.Levels()[level])) child->Remove(topic, level + 1, value);
    }

    void RemoveAll(const T& value) {
        std::erase(_values, value);
        for (TopicNode& child : _children) child.RemoveAll(value);
    }

private:
    static bool IsAnyMany(std::string_view level) { return level.size() == 1 && level[0] == TOPIC_ANY_MANY; }
    static bool IsWildcard(std::string_view level) {
        return level.size() == 1 && (level[0] == TOPIC_ANY_ONE || level[0] == TOPIC_ANY_MANY);
    }
    static void AddOnce(std::vector<T>& list, const T& value) {
        if (std::ranges::find(list, value) == list.end()) list.push_back(value);
    }

    TopicNode* Child(std::string_view name) {
        const auto child = std::ranges::find(_children, name, &TopicNode::_nodevalue);
        return child == _children.end() ? nullptr : &*child;
    }

    std::string _nodevalue;
    // Kept in the order the children were first added: matches are collected in that order.
    std::vector<TopicNode> _children;
    std::vector<T> _values;
};

/// Values under topic filters. The wildcards "+" (one level) and "#" (one or more) count in a looked-up topic too.
template <class T>
class TopicTree {
public:
    void Add(const Topic& topic, const T& value) { _rootNode.AddTopicValue(topic, 0, value); }

    /// Removes the value from exactly that filter. Nodes stay, also when left empty.
    void Remove(const Topic& topic, const T& value) { _rootNode.Remove(topic, 0, value); }

    void RemoveAll(const T& value) { _rootNode.RemoveAll(value); }
    void RemoveAll() { _rootNode = TopicNode<T>(RootLevel); }

    /// Each matching value once.
    std::vector<T> CollectMatches(const Topic& topic) const {
        std::vector<T> matches;
        _rootNode.CollectMatches(topic, 0, matches);
        return matches;
    }

private:
    // The root is never compared with a level.
    static constexpr const char* RootLevel = ".";

    TopicNode<T> _rootNode{RootLevel};
};

}  // namespace karvex::net::mqtt
