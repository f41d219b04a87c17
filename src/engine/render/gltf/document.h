#pragma once

#include <tiny_gltf.h>

#include <cstddef>
#include <vector>

#include "base/errors.h"

namespace karvex {
class LoadContext;
}

namespace karvex::gltf {

/// The item that a file's index names. Throws FormatError when there is none.
template <class T>
const T& At(const std::vector<T>& items, int index) {
    if (index < 0 || index >= std::ssize(items)) throw FormatError("An index in the model points at nothing");
    return items[index];
}

/// A parsed glTF file whose data is read with every size checked. Its images stay encoded. Throws FormatError.
class Document : public tinygltf::Model {
public:
    explicit Document(LoadContext& context);

    /// The accessor's elements, which must have `width` numbers each, one after the other.
    std::vector<float> ReadFloats(int accessor, int width) const;
    /// The number of components in each of the accessor's elements.
    int WidthOf(int accessor) const;

private:
    std::vector<float> ReadView(int view, std::size_t offset, std::size_t count, int width, int componentType,
                                bool normalized) const;
};

}  // namespace karvex::gltf
