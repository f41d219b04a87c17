#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/content/content_cache.h"
#include "engine/scene/reference_field.h"

namespace karvex {

class Component;
class SceneObject;

/// Makes the template, scene or data asset that the JSON stands for, and leaves the reading of its fields in
/// `file.fill`. JSON that is none of these makes nothing.
void MakeFromJson(ContentFile& file, const JsonValue& json);

/// The node itself, its transform or its first component, whichever the filter accepts first.
Object* NodeAs(SceneObject& node, ContentCache::Filter accepts);

/// A component as content names it: "BoxCollider", or "BoxCollider#2" for a node's second.
struct ComponentKey {
    /// Throws when no component, or more than one, has the name.
    explicit ComponentKey(std::string_view key);

    Component* FindOn(const SceneObject& node) const;

    const std::type_info* type = nullptr;
    int number = 1;
};

/// The nodes of one template, for finding them by name.
class NodeIndex {
public:
    explicit NodeIndex(SceneObject& root);

    /// What a reference written on `from` means; null when no node matches. Throws when two match equally well.
    Object* Resolve(SceneObject& from, std::string_view reference, ContentCache::Filter accepts) const;

private:
    Object* Nearest(SceneObject& from, std::string_view path, FunctionRef<Object*(SceneObject&)> pick) const;

    std::multimap<std::string, SceneObject*, std::less<>> _nodes;
};

/// Reads the fields of a file's components and assets: resolves their references and reports what is wrong.
class ContentReader : public ReferenceContext {
public:
    struct Options {
        /// Whether required fields that the JSON lacks are faults, rather than inherited or left to heirs.
        bool isComplete = true;
        /// Set for a component.
        SceneObject* node = nullptr;
        const NodeIndex* nodes = nullptr;
    };

    ContentReader(ContentFile& file, std::string place, Options options);

    void Read(Object& target, const JsonValue& json);
    /// Binds the required references that are empty to the node's own components, and reports those that stay empty.
    void BindRequired(Object& target, bool reportsUnbound);

    Tracked* Resolve(const JsonValue& json, const ReferenceFieldType& type) override;
    void Report(FieldIssue::Kind kind, std::string message) override;

private:
    Object* ResolveName(std::string_view name, const ReferenceFieldType& type);
    Object* ReadInlineAsset(const JsonValue& json, const ReferenceFieldType& type);

    ContentFile& _file;
    std::string _place;
    Options _options;
    const Fields* _fields = nullptr;
};

/// Makes a template or a scene (template_builder.cpp).
void MakeTemplate(ContentFile& file, const JsonValue& json);
bool IsNodeKey(std::string_view key);

}  // namespace karvex
