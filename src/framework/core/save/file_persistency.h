#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "base/field_traits.h"

namespace karvex::core {

class InvalidFilePersistencyParametersException : public ArgumentError {
public:
    using ArgumentError::ArgumentError;
};

/// Turns a value of any field type into bytes and back.
class ISerializer {
public:
    virtual ~ISerializer() = default;

    virtual void DeserializeObject(std::string_view serializedObj, const FieldType& type, void* value) const = 0;
    virtual std::string SerializeObject(const FieldType& type, const void* value) const = 0;
};

/// UTF-8 JSON; bytes that are not a value of the type throw FormatError.
class JsonSerializer : public ISerializer {
public:
    explicit JsonSerializer(FieldStyle settings = {}) : _settings(settings) {}

    void DeserializeObject(std::string_view serializedObj, const FieldType& type, void* value) const override;
    std::string SerializeObject(const FieldType& type, const void* value) const override;

private:
    FieldStyle _settings;
};

/// Keeps one value in one file. Errors of the file and of the serializer reach the caller.
/// No interface stands above it: its reading and writing take the value's type as a template, which a virtual
/// operation cannot.
/// The platform layer's own files do not go through it today: the account's and the test provider's hold a token that
/// is stored sealed, and read a torn or damaged file as holding nothing rather than failing (see AccountFile).
class FilePersistency {
public:
    FilePersistency(std::string filepath, std::shared_ptr<const ISerializer> serializer);

    static bool IsValid(std::string_view filepath);

    /// Empty when there is no file.
    template <class T>
    std::optional<T> Read() const {
        T value{};
        if (!ReadInto(FieldTypeOf<T>(), &value)) return std::nullopt;
        return value;
    }
    template <class T>
    void Write(const T& value) const {
        WriteFrom(FieldTypeOf<T>(), &value);
    }
    void Delete() const;

private:
    bool ReadInto(const FieldType& type, void* value) const;
    void WriteFrom(const FieldType& type, const void* value) const;

    std::string _filepath;
    std::shared_ptr<const ISerializer> _serializer;
};

}  // namespace karvex::core
