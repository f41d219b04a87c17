/*
 * Keeps the index of a library's files and answers lookups by the end of a path or by folder.
 * `Add` stores a file in `byKey`, which owns it, and enters it in `byName`; `Matching` starts from
 * the last name and then compares the folders, while `Below` walks the sorted keys. Both lower the
 * case of what is asked, as `Add` does with the keys.
 */
#include "engine/content/content_file.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace karvex {

namespace {

std::string KeyOf(std::string_view path) {
    std::string key(path);
    for (char& letter : key) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    return key;
}

std::string_view FileName(std::string_view path) {
    // Without a "/" `rfind` gives `npos`, and adding 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

std::string_view WithoutExtension(std::string_view path) {
    const std::string_view name = FileName(path);
    const std::size_t dot = name.rfind('.');
    // The dot is sought in the file name only, so one in a folder's name cuts nothing. For
    // "weapons/rifle.json" the length is 18 - 10 + 5 = 13, "weapons/rifle".
    return dot == std::string_view::npos ? path : path.substr(0, path.size() - name.size() + dot);
}

bool EndsWithNames(std::string_view path, std::string_view ending) {
    // The ending must start at a folder boundary: "rifle" fits "weapons/rifle" but not
    // "weapons/airrifle".
    return path.ends_with(ending) && (path.size() == ending.size() || path[path.size() - ending.size() - 1] == '/');
}

}  // namespace

std::string ContentFile::BareName() const {
    return std::string(FileName(WithoutExtension(path)));
}

std::string ContentFile::Extension() const {
    return key.substr(WithoutExtension(key).size());
}

std::optional<std::string> ContentFile::Read() const {
    return source ? source->Read(pathInSource) : std::nullopt;
}

void ContentFile::Forget() {
    state = State::Unloaded;
    main = nullptr;
    text = nullptr;
    parts.clear();
    inlineAssets.clear();
    fill = nullptr;
}

void ContentLibrary::Files::Add(ContentFile file) {
    file.key = KeyOf(file.path);
    std::unique_ptr<ContentFile>& place = byKey[file.key];
    // The new file is moved into the old object, so the pointers in `byName` stay valid and need
    // no second entry.
    if (place) {
        *place = std::move(file);
        return;
    }
    place = std::make_unique<ContentFile>(std::move(file));
    const std::string_view name = FileName(place->key);
    byName.emplace(name, place.get());
    if (WithoutExtension(name) != name) byName.emplace(WithoutExtension(name), place.get());
}

std::vector<ContentFile*> ContentLibrary::Files::Matching(std::string_view name) const {
    const std::string wanted = KeyOf(name);
    std::vector<ContentFile*> files;
    // A file's names with and without extension differ, so one lookup meets it at most once.
    for (auto [entry, last] = byName.equal_range(FileName(wanted)); entry != last; ++entry) {
        const std::string& key = entry->second->key;
        if (EndsWithNames(key, wanted) || EndsWithNames(WithoutExtension(key), wanted)) files.push_back(entry->second);
    }
    // Of a model and the template of the same name that dresses it, the template is meant.
    std::ranges::sort(files, {}, [](const ContentFile* file) {
        // Fewest folders first; then ".json", as false sorts before true; then the key, for a
        // fixed order.
        return std::tuple(std::ranges::count(file->key, '/'), !file->key.ends_with(".json"),
                          std::string_view(file->key));
    });
    return files;
}

std::vector<ContentFile*> ContentLibrary::Files::Below(std::string_view folder) const {
    std::string prefix = KeyOf(folder);
    // The slash keeps "ui" from taking in "uikit/a.json". It also means that a file's own path
    // finds nothing here.
    if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
    std::vector<ContentFile*> files;
    for (auto entry = byKey.lower_bound(prefix); entry != byKey.end() && entry->first.starts_with(prefix); ++entry) {
        files.push_back(entry->second.get());
    }
    return files;
}

}  // namespace karvex
