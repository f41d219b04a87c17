#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_library.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"

namespace karvex {

class LoadContext;

/// One file of a library, and what has been made from it.
struct ContentFile {
    /// Loading has two steps, so that files can refer to one another: the objects are made, then their fields read.
    enum class State { Unloaded, Making, Made, Filling, Loaded, Broken };

    struct Part {
        std::string name;
        Ref<Object> object;
    };

    static constexpr std::string_view SceneFolder = "scenes/";

    /// The file's name without folders and extension.
    std::string BareName() const;
    /// In lower case, with the dot.
    std::string Extension() const;
    bool IsScene() const { return key.starts_with(SceneFolder); }
    std::optional<std::string> Read() const;
    void Forget();

    ContentLibrary* library = nullptr;
    std::string path;
    /// The path in lower case.
    std::string key;
    const ContentSource* source = nullptr;
    std::string pathInSource;
    /// In place of a source, for a resource that code makes.
    void (*builtIn)(LoadContext&) = nullptr;

    State state = State::Unloaded;
    Ref<Object> main;
    std::vector<Part> parts;
    /// The assets that are written in place in its JSON.
    std::vector<Ref<Asset>> inlineAssets;
    Ref<TextAsset> text;
    std::function<void()> fill;
    bool isReferredTo = false;
};

struct ContentLibrary::Files {
    void Add(ContentFile file);
    /// Those whose path ends with the name, the shortest path first.
    std::vector<ContentFile*> Matching(std::string_view name) const;
    std::vector<ContentFile*> Below(std::string_view folder) const;

    std::vector<std::unique_ptr<ContentSource>> sources;
    std::map<std::string, std::unique_ptr<ContentFile>> byKey;
    /// Under the file's name both with and without its extension.
    std::multimap<std::string, ContentFile*, std::less<>> byName;
};

}  // namespace karvex
