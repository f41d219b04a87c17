/*
 * Turns short texts from content into method calls on components near the sender. A text is split
 * into target, method and argument; then a receiver is looked for from the sender's object
 * upwards, and the first match gets the call. Running and checking share this search, so a check
 * finds the same receivers as a call from the same place in the scene.
 */
#include "engine/widgets/handlers.h"

#include "base/log.h"
#include "engine/content/content_check.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

constexpr std::string_view SetActive = "SetActive";

struct Call {
    std::string target;
    std::string method;
    std::optional<JsonValue> argument;
};

Call Parse(std::string_view text) {
    Call call;
    if (const std::size_t open = text.find('('); open != std::string_view::npos && text.ends_with(')')) {
        const std::string_view inside = text.substr(open + 1, text.size() - open - 2);
        // Empty brackets leave the argument unset. What is not JSON is kept as a string, so
        // "Open(shop)" passes "shop".
        if (!inside.empty()) call.argument = JsonValue::TryParse(inside).value_or(JsonValue(inside));
        text = text.substr(0, open);
    }
    // Looked for once the brackets are gone, so that the dot in "SetVolume(0.5)" does not count.
    // Without a dot, `npos + 1` wraps to 0 and the whole text is the method.
    const std::size_t dot = text.rfind('.');
    if (dot != std::string_view::npos) call.target = text.substr(0, dot);
    call.method = text.substr(dot + 1);
    return call;
}

/// `skipped` is the sender when the method is the one that raised the call, which it must not raise again.
Ref<Component> MethodOwner(const Transform& object, const std::string& method, const Component* skipped) {
    for (const Ref<Component>& component : object.GetComponents<Component>()) {
        // This call acts on the object, so whichever component comes first will do to reach it.
        if (method == SetActive) return component;
        if (component.Get() != skipped && component->HasMethod(method)) return component;
    }
    return {};
}

Ref<Component> FindReceiver(const Component& sender, const Call& call, std::string_view raisedBy) {
    const Component* skipped = !raisedBy.empty() && call.method == raisedBy ? &sender : nullptr;
    for (Transform* scope = &sender.GetTransform(); scope; scope = scope->ParentPointer()) {
        const bool isScope = call.target.empty() || scope->Name() == call.target;
        // An object of that name without the method does not end the search; it goes on from the
        // next ancestor.
        const Ref<Transform> object = isScope ? Ref<Transform>(scope) : scope->FindDescendant(call.target);
        if (Ref<Component> owner = object ? MethodOwner(*object, call.method, skipped) : nullptr) return owner;
    }
    return {};
}

bool ReadHandlers(Handlers& value, const JsonValue& json) {
    if (!json.IsString()) return ReadJson(json, value.calls);
    // An empty string means no calls, not one call without a name.
    value.calls.assign(json.AsString().empty() ? 0 : 1, json.AsString());
    return true;
}

JsonValue WriteHandlers(const Handlers& value) {
    return ToJson(value.calls);
}

}  // namespace

void Handlers::Invoke(Component& sender, const MethodArgument& argument, std::string_view raisedBy) const {
    const Ref<Component> source(&sender);
    // Runs over a copy, since a called method may change the list or destroy the sender, which
    // ends the loop.
    for (const std::string& text : std::vector(calls)) {
        if (!source) return;
        const Call call = Parse(text);
        const MethodArgument passed = call.argument ? MethodArgument(*call.argument) : argument;
        const Ref<Component> receiver = FindReceiver(sender, call, raisedBy);
        if (!receiver) {
            Log::Error("Nothing around {} handles \"{}\"", sender.GetTransform().Path(), text);
        } else if (call.method == SetActive) {
            receiver->GetSceneObject().SetActive(passed.value.AsBool(true));
        } else {
            receiver->CallMethod(call.method, passed);
        }
    }
}

void Handlers::Check(Component& sender, ContentReport& report, std::string_view raisedBy) const {
    for (const std::string& text : calls) {
        if (!FindReceiver(sender, Parse(text), raisedBy))
            report.Error("no component around it describes \"" + text + "\"");
    }
}

const FieldType& FieldTraits<Handlers>::Type() {
    static constexpr ValueFieldType<Handlers> type(&ReadHandlers, &WriteHandlers);
    return type;
}

}  // namespace karvex
