/*
 * Answers for one library by way of its own file index and the shared `ContentCache`. Folder
 * listings read the index directly, while mounting, loading and the search by name go through the
 * cache. A load first makes the objects and then finishes their fields before the caller gets
 * them. The asynchronous forms put the same blocking loads into an `AssetRequest`, which runs them
 * whole in one `Advance`.
 */
#include "engine/content/content_library.h"

#include <algorithm>

#include "engine/content/content_cache.h"

namespace karvex {

std::shared_ptr<AssetRequest> AssetRequest::Start(Loader load) {
    auto request = std::make_shared<AssetRequest>();
    request->_load = std::move(load);
    // Scheduled only once the loader is in place, since `Advance` calls it without a test.
    Schedule(request);
    return request;
}

Ref<Object> AssetRequest::Asset() const {
    return _assets.empty() ? nullptr : _assets.front();
}

void AssetRequest::Advance() {
    // Stored before `Complete`, so that the assets are there as soon as the request counts as
    // done.
    _assets = _load();
    Complete();
}

ContentLibrary& ContentLibrary::Mount(std::string name, std::unique_ptr<ContentSource> source) {
    return ContentCache::Get().Mount(std::move(name), std::move(source));
}

std::vector<Ref<ContentLibrary>> ContentLibrary::Mounted() {
    std::vector<Ref<ContentLibrary>> libraries;
    for (const auto& library : ContentCache::Get().Mounted()) libraries.emplace_back(library.get());
    return libraries;
}

ContentLibrary& ContentLibrary::Shipped() {
    return ContentCache::Get().Shipped();
}

ContentLibrary::ContentLibrary(std::string name) : _name(std::move(name)), _files(std::make_unique<Files>()) {}

// Defined here, where `Files` is a complete type; the header only declares it, and `unique_ptr`
// needs the whole type to delete it.
ContentLibrary::~ContentLibrary() = default;

void ContentLibrary::Unmount(bool destroyLoaded) {
    ContentCache::Get().Unmount(*this, destroyLoaded);
}

void ContentLibrary::AddSource(std::unique_ptr<ContentSource> source, std::string_view prefix) {
    for (std::string& path : source->List()) {
        ContentFile file;
        file.library = this;
        // The prefix is joined as it is and must bring its own slash: "ui/" and "a.json" give
        // "ui/a.json". The copy has to come before `path` is moved from below.
        file.path = std::string(prefix) + path;
        file.source = source.get();
        file.pathInSource = std::move(path);
        _files->Add(std::move(file));
    }
    // Moving the pointer leaves the source itself where it is, so the files' `source` pointers
    // stay valid for as long as the library holds it.
    _files->sources.push_back(std::move(source));
}

bool ContentLibrary::Contains(std::string_view name) const {
    const ContentCache& cache = ContentCache::Get();
    // Only the file is looked for: "Soldier#Walk" asks for "Soldier", and whether it has that part
    // is not tested, as nothing is loaded.
    return !cache.Candidates(*this, name.substr(0, name.find('#')), ContentCache::Among::Resources).empty();
}

std::vector<std::string> ContentLibrary::Paths(std::string_view folder) const {
    std::vector<std::string> paths;
    for (const ContentFile* file : _files->Below(folder)) paths.push_back(file->path);
    return paths;
}

std::vector<std::string> ContentLibrary::SceneNames() const {
    std::vector<std::string> names;
    for (const ContentFile* file : _files->Below(ContentFile::SceneFolder)) names.push_back(file->BareName());
    return names;
}

std::optional<std::string> ContentLibrary::ReadBytes(std::string_view name) const {
    std::vector<ContentFile*> files = ContentCache::Get().Candidates(*this, name, ContentCache::Among::Resources);
    // The plain index holds scenes too, so the bytes of a scene can be read by its name.
    if (files.empty()) files = _files->Matching(name);
    return files.empty() ? std::nullopt : files.front()->Read();
}

Ref<Object> ContentLibrary::Load(std::string_view name, ObjectType type) {
    ContentCache& cache = ContentCache::Get();
    return cache.LoadNow([&] { return cache.FindIn(*this, name, type); });
}

std::vector<Ref<Object>> ContentLibrary::LoadAll(std::string_view folderOrFile, ObjectType type) {
    std::vector<ContentFile*> files = _files->Below(folderOrFile);
    // `Below` takes its argument for a folder, so the name of a single file ends up here.
    if (files.empty()) files = _files->Matching(folderOrFile);

    std::vector<Ref<Object>> objects;
    for (ContentFile* file : files) {
        if (!file->IsScene())
            std::ranges::copy(ContentCache::Get().ObjectsOf(*file, type), std::back_inserter(objects));
    }
    // Once, after all files are made. Until then the objects in the list have no fields.
    ContentCache::Get().FinishLoading();
    return objects;
}

std::shared_ptr<AssetRequest> ContentLibrary::LoadAsync(std::string_view name, ObjectType type) {
    // The library may be gone by the time the request runs, so it is held as a `Ref` and tested
    // then. The name is copied because the view may not live that long.
    return AssetRequest::Start([library = Ref(this), name = std::string(name), type] {
        const Ref<Object> object = library ? library->Load(name, type) : nullptr;
        return object ? std::vector{object} : std::vector<Ref<Object>>();
    });
}

std::shared_ptr<AssetRequest> ContentLibrary::LoadAllAsync(std::string_view folderOrFile, ObjectType type) {
    return AssetRequest::Start([library = Ref(this), name = std::string(folderOrFile), type] {
        return library ? library->LoadAll(name, type) : std::vector<Ref<Object>>();
    });
}

}  // namespace karvex
