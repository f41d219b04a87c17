/*
 * Parses a glTF model, binary or text, and hands out its lists as flat floats. The constructor
 * lets tinygltf fill this object, with files the model refers to fetched through the load context
 * and images left encoded. ReadFloats then checks a list's shape, reads its base values through
 * ReadView and lays any sparse patches over them. ReadView checks the range against the buffer
 * before it touches a byte, and malformed data ends in a FormatError.
 */
#include "engine/render/gltf/document.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/content/loader.h"

namespace karvex::gltf {
namespace {

/// Whole numbers up to this are exact as floats, and no sound model has more of anything.
constexpr std::size_t MostElements = 1 << 24;

template <class T>
float ReadAs(const unsigned char* bytes, bool normalized) {
    T value;
    // Copied because the bytes need not be aligned for T.
    std::memcpy(&value, bytes, sizeof(value));
    const auto number = static_cast<float>(value);
    // Signed types reach one further below zero than above: -128 / 127 is about -1.008 and is
    // raised to -1. An unsigned byte of 255 gives 1.
    return normalized ? std::max(number / static_cast<float>(std::numeric_limits<T>::max()), -1.0F) : number;
}

float ReadComponent(const unsigned char* bytes, int type, bool normalized) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE: return ReadAs<std::int8_t>(bytes, normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return ReadAs<std::uint8_t>(bytes, normalized);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return ReadAs<std::int16_t>(bytes, normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return ReadAs<std::uint16_t>(bytes, normalized);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return ReadAs<std::uint32_t>(bytes, false);
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            // Infinities and NaN fall out of the switch to the throw below, as do unknown
            // component types.
            if (const float value = ReadAs<float>(bytes, false); std::isfinite(value)) return value;
    }
    throw FormatError("The model holds something that is not a number");
}

bool KeepEncoded(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes,
                 int size, void*) {
    // The bytes are those of the image file, not pixels. Answering true lets the parse go on.
    image->image.assign(bytes, bytes + size);
    return true;
}

/// Only files beside the model are read, whatever folders it names.
bool ReadSibling(std::vector<unsigned char>* contents, std::string*, const std::string& path, void* context) {
    // "textures/wood.png" becomes "wood.png". Without a slash rfind gives npos, and npos + 1 is 0,
    // so the whole name is kept.
    const auto bytes = static_cast<LoadContext*>(context)->ReadSibling(path.substr(path.rfind('/') + 1));
    if (bytes) contents->assign(bytes->begin(), bytes->end());
    return bytes.has_value();
}

}  // namespace

Document::Document(LoadContext& context) {
    tinygltf::TinyGLTF parser;
    parser.SetImageLoader(KeepEncoded, nullptr);
    parser.SetStoreOriginalJSONForExtrasAndExtensions(true);
    // Existence is always affirmed, so a missing file comes to light in ReadSibling, which answers
    // false. The context is borrowed for the length of the parse.
    parser.SetFsCallbacks({.FileExists = [](const std::string&, void*) { return true; },
                           .ExpandFilePath = [](const std::string& path, void*) { return path; },
                           .ReadWholeFile = ReadSibling,
                           .user_data = &context});
    const std::string& bytes = context.Bytes();
    const auto size = static_cast<unsigned>(bytes.size());
    std::string errors;
    std::string warnings;
    const bool parsed =
        bytes.starts_with("glTF")
            ? parser.LoadBinaryFromMemory(this, &errors, &warnings,
                                          reinterpret_cast<const unsigned char*>(bytes.data()), size, ".")
            : parser.LoadASCIIFromString(this, &errors, &warnings, bytes.data(), size, ".");
    if (!parsed) throw FormatError("Not a readable model: " + errors);
}

std::vector<float> Document::ReadFloats(int accessor, int width) const {
    const tinygltf::Accessor& source = At(accessors, accessor);
    // The width must match exactly, so asking for 3 from a list of four-part vectors throws. The
    // count is limited before it sizes an allocation.
    if (WidthOf(accessor) != width || source.count > MostElements)
        throw FormatError("A list in the model has the wrong shape");
    // A list without a view starts as zeros, which the sparse part may then patch.
    std::vector<float> values = source.bufferView < 0 ? std::vector<float>(source.count * width)
                                                      : ReadView(source.bufferView, source.byteOffset, source.count,
                                                                 width, source.componentType, source.normalized);
    if (!source.sparse.isSparse) return values;

    const auto& sparse = source.sparse;
    // Places come back as floats. One too large to be exact cannot pass for a valid one, since the
    // count is at most 2^24 and rounding does not bring it below that.
    const std::vector<float> places = ReadView(sparse.indices.bufferView, sparse.indices.byteOffset, sparse.count, 1,
                                               sparse.indices.componentType, false);
    const std::vector<float> patches = ReadView(sparse.values.bufferView, sparse.values.byteOffset, sparse.count, width,
                                                source.componentType, source.normalized);
    for (std::size_t index = 0; index < places.size(); ++index) {
        if (places[index] < 0 || places[index] >= static_cast<float>(source.count))
            throw FormatError("A sparse list in the model points outside itself");
        // At width 3, the second patch with place 5 copies patches 3 to 5 over values 15 to 17. If
        // a place occurs twice, the later patch wins.
        std::copy_n(&patches[index * width], width, &values[static_cast<std::size_t>(places[index]) * width]);
    }
    return values;
}

int Document::WidthOf(int accessor) const {
    return tinygltf::GetNumComponentsInType(At(accessors, accessor).type);
}

std::vector<float> Document::ReadView(int view, std::size_t offset, std::size_t count, int width, int componentType,
                                      bool normalized) const {
    // The range check below uses count - 1, which would wrap around at zero.
    if (count == 0) return {};
    const tinygltf::BufferView& range = At(bufferViews, view);
    const std::vector<unsigned char>& data = At(buffers, range.buffer).data;
    // tinygltf answers -1 for an unknown type. Taking it as 1 keeps the sizes sensible until
    // ReadComponent rejects the type.
    const std::size_t componentSize = std::max(tinygltf::GetComponentSizeInBytes(componentType), 1);
    const std::size_t elementSize = componentSize * width;
    // A stride of 0 means the elements are packed without gaps.
    const std::size_t stride = range.byteStride != 0 ? range.byteStride : elementSize;
    // Bounding each part by itself first keeps the sum in the next check from wrapping around in
    // 64 bits and passing as small.
    const bool plausible = count <= MostElements && std::max({range.byteOffset, offset, stride}) <= data.size();
    // The last element needs its own size, not a full stride: 3 elements of 12 bytes at stride 32
    // take 32 * 2 + 12 = 76 bytes, not 96.
    if (!plausible || range.byteOffset + offset + stride * (count - 1) + elementSize > data.size())
        throw FormatError("A list in the model runs past its buffer");

    std::vector<float> values;
    values.reserve(count * width);
    for (std::size_t element = 0; element < count; ++element) {
        const unsigned char* start = &data[range.byteOffset + offset + stride * element];
        for (int component = 0; component < width; ++component)
            values.push_back(ReadComponent(start + component * componentSize, componentType, normalized));
    }
    return values;
}

}  // namespace karvex::gltf
