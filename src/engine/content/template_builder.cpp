/*
 * Turns the JSON of a template or scene into a tree of nodes, in two phases. `MakeTemplate` builds
 * at once: bases are copied, nodes and components created and node properties applied, while
 * component fields are only queued. The `fill` function that it leaves in the file later copies
 * the field values of the bases, reads the queued fields over them and binds required references.
 * One builder carries the queues from the first phase to the second. The split lets a field refer
 * to a node that comes later in the JSON.
 */
#include <algorithm>
#include <array>
#include <cctype>

#include "base/errors.h"
#include "engine/content/json_content.h"
#include "engine/scene/layers.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {

void ChangeLayer(SceneObject& root, int layer) {
    // Read before the loop, because the loop changes the root too. Nodes on another layer than the
    // root's keep theirs: with a root on 0 and children on 0 and 8, a change to 5 gives 5, 5 and
    // 8.
    const int oldLayer = root.Layer();
    for (SceneObject* node : SceneRuntime::Subtree(root)) {
        if (node->Layer() == oldLayer) node->SetLayer(layer);
    }
}

template <class T>
T ReadOrThrow(const JsonValue& json) {
    T value{};
    if (!ReadJson(json, value)) throw FormatError(json.Dump() + " is not a " + TypeName<T>());
    return value;
}

/// Builds a template in two steps: its nodes and components, and later, when whatever they refer to exists, their
/// fields.
class TemplateBuilder {
public:
    explicit TemplateBuilder(ContentFile& file) : _file(file) {}

    SceneObject& Build(const JsonValue& json) {
        _isAbstract = json["abstract"].AsBool();
        // Not wrapped in `Attempt`: a root whose base can't be found ends the whole build, while
        // the same fault in a child costs only that child.
        _root = &CreateNode(_file.BareName(), json, nullptr);
        return *_root;
    }

    void Fill() {
        // A base must have its own fields before they are copied, and the copy must come before
        // this file's fields are read, or inherited values would overwrite the written ones.
        for (const Base& base : _bases) {
            ContentCache::Get().Fill(*base.file);
            SceneRuntime::CopyFields(base.copy);
        }
        // Made only now that the tree has its final shape, so one index serves all the queued
        // fields.
        const NodeIndex nodes(*_root);
        for (const WrittenComponent& written : _written) {
            // Empty when a later key removed the component, or the node it was on, after its
            // fields were queued.
            if (!written.component) continue;
            Component& component = *written.component;
            // Missing required fields count as faults only on a component that this file adds, and
            // not in an abstract template, which leaves them to its heirs.
            const ContentReader::Options options{written.isNew && !_isAbstract, &component.GetSceneObject(), &nodes};
            ContentReader(_file, PlaceOf(component), options).Read(component, written.fields);
        }
        // Goes over inherited components as well as written ones, and after all the reading, so
        // that only references still empty by then are bound.
        for (SceneObject* node : SceneRuntime::Subtree(*_root)) {
            for (const auto& component : SceneRuntime::ComponentsOf(*node)) {
                ContentReader(_file, PlaceOf(*component), {.node = node}).BindRequired(*component, !_isAbstract);
            }
        }
    }

private:
    struct Base {
        ContentFile* file;
        TreeCopy copy;
    };

    struct WrittenComponent {
        Ref<Component> component;
        JsonValue fields;
        bool isNew;
    };

    static std::string PlaceOf(const Component& component) {
        return component.GetTransform().Path() + ":" + component.ClassName();
    }

    /// A fault is reported, and the rest of the file is still built.
    void Attempt(const SceneObject& node, std::string_view key, FunctionRef<void()> step) {
        try {
            step();
        } catch (const Error& error) {
            ContentCache::Get().ReportProblem(_file, node.GetTransform().Path() + ":" + std::string(key), error.what());
        }
    }

    SceneObject& CopyBase(const std::string& name, bool isRoot) {
        ContentCache& cache = ContentCache::Get();
        const ObjectType isNode = ObjectType::Of<SceneObject>();
        ContentCache::Found base;
        // Only the root of a scene looks among scenes first; a nested node, or a root that finds
        // no such scene, takes the ordinary lookup.
        if (isRoot && _file.IsScene()) base = cache.FindFrom(*_file.library, name, isNode, ContentCache::Among::Scenes);
        if (!base.object) base = cache.FindFrom(*_file.library, name, isNode);
        if (!base.object) throw KeyNotFoundError("the base \"" + name + "\" is missing, broken or built on this file");
        // `Fill` needs the pairing of base and copy, as only the structure is copied here.
        _bases.push_back({base.file, SceneRuntime::Get().CopyStructure(static_cast<SceneObject&>(*base.object))});
        return *_bases.back().copy.root;
    }

    SceneObject& CreateNode(const std::string& name, const JsonValue& json, SceneObject* parent) {
        SceneRuntime& runtime = SceneRuntime::Get();
        SceneObject& node = json.Contains("base") ? CopyBase(json["base"].AsString(), !parent) : runtime.NewObject({});
        node.SetName(name);
        if (parent) {
            runtime.Link(node, &parent->GetTransform(), nullptr);
            // Comes before `Apply`, so that a "layer" in the node's own JSON still wins over the
            // parent's. A copied base that has a layer of its own keeps it.
            if (node.Layer() == Layers::Default) ChangeLayer(node, parent->Layer());
        }
        Apply(node, json);
        return node;
    }

    void Apply(SceneObject& node, const JsonValue& json) {
        // The node's own keys are applied before its children are made, so that a layer set here
        // is the one that new children take over.
        for (const JsonMember& member : json.Members()) {
            Attempt(node, member.key, [&] {
                if (IsNodeKey(member.key)) {
                    ApplyProperty(node, member.key, member.value);
                } else {
                    ApplyComponent(node, member.key, member.value);
                }
            });
        }
        // Overrides first, so that they mean what the base has rather than what is appended.
        for (const JsonMember& member : json["override"].Members()) {
            Attempt(node, member.key, [&] { Change(Descendant(node, member.key), member.value); });
        }
        ApplyChildren(node, json["children"]);
    }

    static void ApplyProperty(SceneObject& node, std::string_view key, const JsonValue& value) {
        Transform& transform = node.GetTransform();
        if (key == "name") {
            node.SetName(ReadOrThrow<std::string>(value));
        } else if (key == "position") {
            transform.SetLocalPosition(ReadOrThrow<Vector3>(value));
        } else if (key == "rotation") {
            transform.SetLocalRotation(ReadOrThrow<Quaternion>(value));
        } else if (key == "scale") {
            // A single number scales evenly: 2 becomes (2, 2, 2).
            transform.SetLocalScale(value.IsNumber() ? Vector3::One * value.AsFloat() : ReadOrThrow<Vector3>(value));
        } else if (key == "active") {
            node.SetActive(ReadOrThrow<bool>(value));
        } else if (key == "static") {
            node.SetStatic(ReadOrThrow<bool>(value));
        } else if (key == "tag") {
            node.SetTag(ReadOrThrow<std::string>(value));
        } else if (key == "index") {
            transform.SetSiblingIndex(ReadOrThrow<int>(value));
        } else if (key == "layer") {
            const int layer = value.IsNumber() ? value.AsInt() : Layers::NameToLayer(value.AsString());
            // Covers both an unknown name and a negative number.
            if (layer < 0) throw KeyNotFoundError("there is no layer " + value.Dump());
            ChangeLayer(node, layer);
        }
    }

    void ApplyComponent(SceneObject& node, std::string_view keyText, JsonValue fields) {
        const ComponentKey key(keyText);
        Component* component = key.FindOn(node);
        // Null removes an inherited component, so null for one that the node lacks is a fault.
        if (fields.IsNull()) {
            if (!component) throw KeyNotFoundError("there is no such component to remove");
            return DestroyImmediate(*component);
        }
        if (!fields.IsObject()) throw FormatError("a component's fields are written as an object");

        const bool isNew = !component;
        if (isNew) component = &SceneRuntime::Get().NewComponent(node, ComponentTypes().Find(*key.type)->factory);
        // The switch belongs to every component and is set at once. The key stays among the fields
        // only if the class declares a field of that name itself.
        if (fields.Contains("enabled")) {
            component->SetEnabled(ReadOrThrow<bool>(fields["enabled"]));
            if (!Fields::Of(*component).Find("enabled")) fields.Remove("enabled");
        }
        // `isNew` is kept because `Fill` can't tell any more whether the component was inherited
        // or added here.
        _written.push_back({component, std::move(fields), isNew});
    }

    void ApplyChildren(SceneObject& node, const JsonValue& children) {
        for (const JsonValue& child : children.IsArray() ? children.Items() : std::vector<JsonValue>()) {
            // The name falls back to that of the base, then to "Node": {"base": "Crate"} makes a
            // child called "Crate". Array entries add nodes and never change an inherited one.
            const std::string name = child["name"].AsString(child["base"].AsString("Node"));
            Attempt(node, name, [&] { CreateNode(name, RequireNode(child), &node); });
        }
        for (const JsonMember& child : children.IsObject() ? children.Members() : std::vector<JsonMember>()) {
            Attempt(node, child.key, [&] {
                // In the object form the key decides: a child found under it is changed, otherwise
                // a new one is made. Null is therefore valid only for a child that exists.
                if (const Ref<Transform> existing = node.GetTransform().Find(child.key)) {
                    Change(existing->GetSceneObject(), child.value);
                } else {
                    CreateNode(child.key, RequireNode(child.value), &node);
                }
            });
        }
    }

    /// Lays JSON over an inherited node. Null removes it, and a base of its own replaces it.
    void Change(SceneObject& node, const JsonValue& json) {
        if (json.IsNull()) return DestroyImmediate(node);
        if (!RequireNode(json).Contains("base")) return Apply(node, json);

        const Transform& place = node.GetTransform();
        // Made before the old node goes, so that a base that can't be found throws here and leaves
        // the inherited node in place. The parent is there because callers pass only nodes below
        // another one.
        SceneObject& replacement = CreateNode(node.Name(), json, &place.Parent()->GetSceneObject());
        // The old node still holds its place at this point, so its index can be handed on, unless
        // the JSON chose one.
        if (!json.Contains("index")) replacement.GetTransform().SetSiblingIndex(place.SiblingIndex());
        DestroyImmediate(node);
    }

    static const JsonValue& RequireNode(const JsonValue& json) {
        if (!json.IsObject()) throw FormatError("a node is written as an object");
        return json;
    }

    static SceneObject& Descendant(SceneObject& node, std::string_view path) {
        const auto isBelow = [&node](Object& object) {
            const auto* other = dynamic_cast<SceneObject*>(&object);
            return other && other != &node;
        };
        // The index is made anew for each override, since an earlier one may have removed or
        // replaced nodes. The filter turns down the node itself, which an override must not remove
        // or replace.
        Object* found = NodeIndex(node).Resolve(node, path, isBelow);
        if (!found) throw KeyNotFoundError("there is no such node to override");
        return static_cast<SceneObject&>(*found);
    }

    ContentFile& _file;
    Ref<SceneObject> _root;
    std::vector<Base> _bases;
    std::vector<WrittenComponent> _written;
    bool _isAbstract = false;
};

}  // namespace

bool IsNodeKey(std::string_view key) {
    // Must stay in alphabetical order for the binary search. A key that is not listed is taken for
    // a component's name.
    static constexpr std::array<std::string_view, 13> keys{"abstract", "active", "base",     "children", "index",
                                                           "layer",    "name",   "override", "position", "rotation",
                                                           "scale",    "static", "tag"};
    return std::ranges::binary_search(keys, key);
}

void MakeTemplate(ContentFile& file, const JsonValue& json) {
    // Shared with the `fill` function, which keeps the builder and its queues alive after this
    // call returns.
    auto builder = std::make_shared<TemplateBuilder>(file);
    file.main = &builder->Build(json);
    file.fill = [builder] { builder->Fill(); };
}

}  // namespace karvex
