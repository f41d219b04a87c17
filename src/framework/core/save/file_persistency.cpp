#include "framework/core/save/file_persistency.h"

#include <fmt/core.h>

#include "base/fields.h"
#include "base/files.h"
#include "base/type_name.h"

namespace karvex::core {

void JsonSerializer::DeserializeObject(std::string_view serializedObj, const FieldType& type, void* value) const {
    karvex::detail::ReadTextOrThrow(type, value, serializedObj, _settings);
}

std::string JsonSerializer::SerializeObject(const FieldType& type, const void* value) const {
    return karvex::detail::WriteValue(type, value, _settings).Dump();
}

FilePersistency::FilePersistency(std::string filepath, std::shared_ptr<const ISerializer> serializer)
    : _filepath(std::move(filepath)), _serializer(std::move(serializer)) {
    const ISerializer* given = _serializer.get();
    if (given && IsValid(_filepath)) return;
    throw InvalidFilePersistencyParametersException(
        fmt::format("Error trying to create new FilePersistency with parameters: filepath: `{}`, serializer: `{}`",
                    _filepath, given ? TypeName(typeid(*given)) : ""));
}

bool FilePersistency::IsValid(std::string_view filepath) {
    return !filepath.empty() && filepath.find('\0') == std::string_view::npos;
}

void FilePersistency::Delete() const {
    DeleteFile(_filepath);
}

bool FilePersistency::ReadInto(const FieldType& type, void* value) const {
    if (!FileExists(_filepath)) return false;
    _serializer->DeserializeObject(ReadFile(_filepath), type, value);
    return true;
}

// Through a file beside it that then takes its place, rather than over the old content in place: a write cut short
// (a full disk, the app killed) would otherwise leave half a file, which reads as nothing at all.
void FilePersistency::WriteFrom(const FieldType& type, const void* value) const {
    WriteFileAtomically(_filepath, _serializer->SerializeObject(type, value), {.durable = false});
}

}  // namespace karvex::core
