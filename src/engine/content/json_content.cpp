/*
 * Turns parsed JSON into data assets or templates and binds the references in their fields.
 * `MakeFromJson` decides which kind a file is; a data asset is created at once, but its fields are
 * read later through the file's `fill`, so that files can refer to one another. `ContentReader`
 * reads the fields and looks for a reference among the nodes first, if it has any, and then in the
 * libraries, or makes the asset that is written in place. Faults in references are reported and
 * reading goes on, whereas an unknown class or base throws while the asset is made.
 */
#include "engine/content/json_content.h"

#include <algorithm>

#include "base/errors.h"
#include "engine/content/asset_store.h"
#include "engine/content/loader.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {

/// A data asset, in a file of its own or written in place, between its making and the reading of its fields.
class DataAsset {
public:
    // The class comes from "type" if given, else from the base, else from the default, which is
    // null for a file of its own. Thus {"base": "Rifle"} makes an asset of the class that "Rifle"
    // has. The asset exists after this, but with none of its fields read.
    DataAsset(ContentFile& file, JsonValue json, const std::type_info* defaultType)
        : _file(file), _json(std::move(json)) {
        const std::type_info* type = defaultType;
        if (_json.Contains("base")) {
            const auto base = ContentCache::Get().FindFrom(*file.library, _json["base"].AsString(), &IsDataAsset);
            if (!base.object) throw KeyNotFoundError("there is no asset " + _json["base"].Dump() + " to start from");
            _base = static_cast<Asset*>(base.object);
            _baseFile = base.file;
            type = &typeid(*base.object);
        }
        if (_json.Contains("type")) type = AssetTypes().FindType(_json["type"].AsString());
        if (!type) throw KeyNotFoundError("there is no asset class " + _json["type"].Dump());
        _asset = &AssetStore::Get().Create(*type);
        _asset->SetName(file.BareName());
    }

    static bool IsDataAsset(Object& object) { return AssetTypes().Find(typeid(object)) != nullptr; }

    const Ref<Asset>& Get() const { return _asset; }

    void Fill(std::string place) const {
        // The base must have its own fields before they are copied, and the copy must come before
        // reading, so that this asset's values replace the inherited ones.
        if (_base) {
            ContentCache::Get().Fill(*_baseFile);
            AssetStore::Copy(*_asset, *_base);
        }
        const bool isAbstract = _json["abstract"].AsBool();
        JsonValue fields = _json;
        for (const char* key : {"type", "base", "abstract"}) fields.Remove(key);
        // With a base, a field that is left out has its inherited value, and an abstract asset may
        // leave gaps for those that build on it. In neither case is a missing field reported.
        ContentReader reader(_file, std::move(place), {.isComplete = !_base && !isAbstract});
        reader.Read(*_asset, fields);
        reader.BindRequired(*_asset, !isAbstract);
    }

private:
    // The file's own `fill` holds a copy of this object, so the reference must stay valid until
    // then. It does because the index keeps each file at a fixed address.
    ContentFile& _file;
    JsonValue _json;
    Ref<Asset> _asset;
    Ref<Asset> _base;
    ContentFile* _baseFile = nullptr;
};

bool IsComponentName(std::string_view key) {
    // The number after "#" is cut off, so "Button#2" is looked up as "Button".
    return ComponentTypes().Knows(key.substr(0, key.find('#')));
}

bool StartsFromAsset(ContentFile& file, const JsonValue& json) {
    if (!json.Contains("base")) return false;
    for (const JsonMember& member : json.Members()) {
        // Any of these keys marks a template, which saves looking up the base at all.
        if (member.key == "children" || member.key == "override" || IsComponentName(member.key)) return false;
    }
    const auto base = ContentCache::Get().FindFrom(*file.library, json["base"].AsString(), ObjectType());
    return base.object && DataAsset::IsDataAsset(*base.object);
}

/// Tells a template, even one whose only component is misspelt, from a table that some feature parses itself.
bool LooksLikeNode(const JsonValue& json) {
    const std::vector<JsonMember> members = json.Members();
    const auto isKnown = [](const JsonMember& member) {
        return (IsNodeKey(member.key) && member.key != "name") || IsComponentName(member.key);
    };
    const auto couldBeComponent = [](const JsonMember& member) {
        return member.value.IsObject() && !member.key.empty() && std::isupper(member.key.front()) != 0;
    };
    const auto isNameOrComponent = [&](const JsonMember& member) {
        return member.key == "name" || couldBeComponent(member);
    };
    // One known key other than "name" is enough. Failing that, every member must be "name" or an
    // object under a capitalised key: {"name": "A", "Buton": {}} passes, {"prices": {}} does not.
    // An empty object passes too, as `all_of` holds for no members.
    return std::ranges::any_of(members, isKnown) || std::ranges::all_of(members, isNameOrComponent);
}

// Compared by `up` first and by `down` only when that is equal, so {1, 5} is nearer than {2, 0}.
struct Distance {
    int up = 0;
    int down = 0;

    auto operator<=>(const Distance&) const = default;
};

// Climbs from `from` to the first node that has `to` below it, then counts the steps from `to` up
// to that node. Two siblings are {1, 1} apart. Both must be in one tree, or the climb runs out of
// parents.
Distance Between(const Transform& from, const Transform& to) {
    Distance distance;
    const Transform* common = &from;
    for (; !to.IsChildOf(*common); common = common->ParentPointer()) ++distance.up;
    for (const Transform* step = &to; step != common; step = step->ParentPointer()) ++distance.down;
    return distance;
}

// Walks step by step, so "../Panel/Icon" goes to the parent, to its "Panel" and to the "Icon" in
// that. An empty path gives the start itself; a missing child or a step above the root gives null.
SceneObject* Follow(SceneObject& from, std::string_view path) {
    Transform* node = path.starts_with('/') ? &from.GetTransform().Root() : &from.GetTransform();
    while (node && !path.empty()) {
        const std::string_view step = path.substr(0, path.find('/'));
        // The last step has no slash after it, and the minimum keeps the cut within the path.
        path.remove_prefix(std::min(step.size() + 1, path.size()));
        if (step == "..") {
            node = node->ParentPointer();
        } else if (!step.empty() && step != ".") {
            node = node->Find(step);
        }
    }
    return node ? &node->GetSceneObject() : nullptr;
}

}  // namespace

// A scene becomes a template even if it has a "type". JSON that is neither asset nor template
// leaves `main` empty and is no error here.
void MakeFromJson(ContentFile& file, const JsonValue& json) {
    if (!json.IsObject()) return;
    if (!file.IsScene() && (json["type"].IsString() || StartsFromAsset(file, json))) {
        const DataAsset asset(file, json, nullptr);
        file.main = asset.Get();
        file.fill = [asset] { asset.Fill({}); };
    } else if (file.IsScene() || LooksLikeNode(json)) {
        MakeTemplate(file, json);
    }
}

// The order decides when several fit: the node, then its components in their order, and the
// transform last. A filter for any component therefore gets a real one before the transform.
Object* NodeAs(SceneObject& node, ContentCache::Filter accepts) {
    if (accepts(node)) return &node;
    for (const auto& component : SceneRuntime::ComponentsOf(node)) {
        if (accepts(*component)) return component.get();
    }
    return accepts(node.GetTransform()) ? &node.GetTransform() : nullptr;
}

ComponentKey::ComponentKey(std::string_view key) {
    const std::size_t hash = key.find('#');
    type = ComponentTypes().FindType(key.substr(0, hash));
    if (hash != std::string_view::npos) number = std::atoi(std::string(key.substr(hash + 1)).c_str());
    // `atoi` gives 0 for text that is no number, so "Button#x" is refused just like "Button#0".
    if (!type || number < 1) throw KeyNotFoundError("there is no component " + std::string(key));
}

Component* ComponentKey::FindOn(const SceneObject& node) const {
    int seen = 0;
    for (const auto& owned : SceneRuntime::ComponentsOf(node)) {
        Component& component = *owned;
        // Compares the exact class, so a derived component is not counted. Numbers start at 1:
        // with 2, the first match is passed over and the second returned.
        if (typeid(component) == *type && ++seen == number) return &component;
    }
    return nullptr;
}

// Names are taken once, here. A node that is added or renamed later is not found under its new
// name.
NodeIndex::NodeIndex(SceneObject& root) {
    for (SceneObject* node : SceneRuntime::Subtree(root)) _nodes.emplace(node->Name(), node);
}

Object* NodeIndex::Resolve(SceneObject& from, std::string_view reference, ContentCache::Filter accepts) const {
    std::string_view path = reference;
    std::optional<ComponentKey> key;
    // The colon separates only when a known component follows; otherwise it belongs to the node's
    // name. "Panel/Ok:Button#2" becomes the path "Panel/Ok" and the second "Button" on that node.
    if (const std::size_t colon = reference.find(':');
        colon != std::string_view::npos && IsComponentName(reference.substr(colon + 1))) {
        path = reference.substr(0, colon);
        key.emplace(reference.substr(colon + 1));
    }
    const auto pick = [&](SceneObject& node) -> Object* {
        if (!key) return NodeAs(node, accepts);
        Component* component = key->FindOn(node);
        return component && accepts(*component) ? component : nullptr;
    };

    // A plain name is searched for in the whole tree. An empty path, as in ":Button", or one that
    // starts with "." or "/" is followed exactly from the node.
    if (!path.empty() && !path.starts_with('.') && !path.starts_with('/')) return Nearest(from, path, pick);
    SceneObject* node = Follow(from, path);
    return node ? pick(*node) : nullptr;
}

Object* NodeIndex::Nearest(SceneObject& from, std::string_view path, FunctionRef<Object*(SceneObject&)> pick) const {
    Object* nearest = nullptr;
    Distance shortest;
    bool isTied = false;
    // The index knows only single names, so the last step picks the entries and `HasPathEnding`
    // then tests the folders of the path. Nodes without a fitting object drop out before distances
    // are compared and cause no tie.
    for (auto [entry, last] = _nodes.equal_range(path.substr(path.rfind('/') + 1)); entry != last; ++entry) {
        const Transform& node = entry->second->GetTransform();
        // A root is named after its file, so its name means a resource: a model, a data asset, the template itself.
        Object* candidate = node.ParentPointer() && node.HasPathEnding(path) ? pick(*entry->second) : nullptr;
        if (!candidate) continue;
        const Distance distance = Between(from.GetTransform(), node);
        if (nearest && distance > shortest) continue;
        // A nearer node clears an earlier tie. With distances {2, 1}, {2, 1} and {1, 1} the second
        // ties and the third wins, which is why the error waits until the loop is over.
        isTied = nearest && distance == shortest;
        nearest = candidate;
        shortest = distance;
    }
    if (isTied) throw ArgumentError("several nodes are named \"" + std::string(path) + "\"; write more of the path");
    return nearest;
}

ContentReader::ContentReader(ContentFile& file, std::string place, Options options)
    : _file(file), _place(std::move(place)), _options(options) {}

void ContentReader::Read(Object& target, const JsonValue& json) {
    const Fields fields = Fields::Of(target);
    // `Report` uses this table while the fields are read. It is local, so the pointer is cleared
    // again before the table dies.
    _fields = &fields;
    fields.Read(json, *this);
    _fields = nullptr;
}

void ContentReader::BindRequired(Object& target, bool reportsUnbound) {
    const Fields fields = Fields::Of(target);
    for (const Field& field : fields.All()) {
        const auto* type = field.required ? dynamic_cast<const ReferenceFieldType*>(field.type) : nullptr;
        // Only required references that are still empty are bound, so this must run after `Read`
        // or it would not see what the JSON gives.
        if (!type || type->get(field.address)) continue;

        // Every node is an object and has a transform, so binding those would only hide a forgotten field.
        const auto isOwnComponent = [&](Object& object) {
            return &object != &target && typeid(object) != typeid(SceneObject) && typeid(object) != typeid(Transform) &&
                   type->accepts(object);
        };
        Object* own = _options.node ? NodeAs(*_options.node, isOwnComponent) : nullptr;
        type->set(field.address, own);
        if (own || !reportsUnbound) continue;
        const Step step(*this, field.name);
        Report(FieldIssue::Kind::Other, "is required");
    }
}

// Faults stop here, so one bad reference does not end the reading of the others. A name that leads
// nowhere gives the placeholder for the type, other content errors give null, and both are
// reported.
Tracked* ContentReader::Resolve(const JsonValue& json, const ReferenceFieldType& type) {
    try {
        return json.IsObject() ? ReadInlineAsset(json, type) : ResolveName(json.AsString(), type);
    } catch (const KeyNotFoundError& error) {
        // A missing picture, shader or model shows as a placeholder rather than as nothing.
        Report(FieldIssue::Kind::Other, error.what());
        return detail::PlaceholderFor(*type.target);
    } catch (const Error& error) {
        Report(FieldIssue::Kind::Other, error.what());
        return nullptr;
    }
}

Object* ContentReader::ResolveName(std::string_view name, const ReferenceFieldType& type) {
    const auto accepts = [&type](Object& object) { return type.accepts(object); };
    // "@Icon" skips the nodes and goes straight to the libraries, for when a node of the same name
    // would hide the asset. Without "@" a fitting node wins.
    if (name.starts_with('@')) {
        name.remove_prefix(1);
    } else if (Object* local = _options.nodes ? _options.nodes->Resolve(*_options.node, name, accepts) : nullptr) {
        return local;
    }
    const ContentCache::Found found = ContentCache::Get().FindFrom(*_file.library, name, accepts);
    if (!found.object) throw KeyNotFoundError("\"" + std::string(name) + "\" names no " + TypeName(*type.target));
    found.file->isReferredTo = true;
    return found.object;
}

Object* ContentReader::ReadInlineAsset(const JsonValue& json, const ReferenceFieldType& type) {
    const DataAsset asset(_file, json, type.target);
    // Listed before the steps that may throw, so that the file knows each asset it made, even a
    // refused one.
    _file.inlineAssets.push_back(asset.Get());
    if (!type.accepts(*asset.Get())) throw InvalidCastError("is not a " + TypeName(*type.target));
    // Filled at once, as the fields around it are being read already. The place carries the outer
    // path on: a fault in "size" of an asset at "icon" shows as "icon.size".
    asset.Fill(_place.empty() ? Path() : _place + "." + Path());
    return asset.Get();
}

void ContentReader::Report(FieldIssue::Kind kind, std::string message) {
    const std::string path = Path();
    if (kind == FieldIssue::Kind::MissingRequired) {
        // The object's own references are left to BindRequired. A list's records are never inherited.
        const Field* field = _fields ? _fields->Find(path) : nullptr;
        if (field && dynamic_cast<const ReferenceFieldType*>(field->type)) return;
        // A gap is passed over where values may be inherited, but not inside a list: with a base,
        // a missing "damage" is silent while "waves[2].count" is reported.
        if (!_options.isComplete && path.find('[') == std::string::npos) return;
    }
    ContentCache::Get().ReportProblem(_file, _place.empty() ? path : _place + "." + path, message);
}

}  // namespace karvex
