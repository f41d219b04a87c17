#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/errors.h"
#include "framework/core/save/save_document.h"

// Each input is read as a whole file and, since few inputs pass the file's check value, as a bare body.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using karvex::core::SaveDocument;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        SaveDocument::LoadFromBinary(bytes, "0123456789abcdef");
        SaveDocument::FromRawBytes(bytes).ToRawBytes();
    } catch (const karvex::FormatError&) {
    }
    return 0;
}
