#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/errors.h"
#include "engine/content/asset_bundle.h"

// Each input is read as a whole file and, since few inputs are sound gzip streams, as what such a stream holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const std::string& file : {bytes, "KarvexBundle1\n" + karvex::Gzip(bytes)}) {
        try {
            karvex::AssetBundle::Unpack(file);
        } catch (const karvex::FormatError&) {
        }
    }
    return 0;
}
