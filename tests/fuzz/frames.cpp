#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/errors.h"
#include "base/length_frames.h"
#include "framework/net/socket/envelope.h"

// Each input is a stream from a game server, arriving a few bytes at a time. What is accepted must survive a round
// trip.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using karvex::net::Envelope;
    constexpr std::size_t ChunkBytes = 7;
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    karvex::FrameReader frames;
    try {
        for (std::size_t offset = 0; offset < size; offset += ChunkBytes) {
            frames.Append(stream.substr(offset, ChunkBytes));
            while (const auto message = frames.Next()) {
                const Envelope envelope = Envelope::Parse(*message);
                if (Envelope::Parse(envelope.ToMessage()).type != envelope.type) std::abort();
            }
        }
    } catch (const karvex::FormatError&) {
    }
    return 0;
}
