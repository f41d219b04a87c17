#include "base/length_frames.h"

#include "base/errors.h"

namespace karvex {
namespace {

constexpr std::size_t PrefixBytes = 4;

}  // namespace

void FrameReader::Append(std::string_view bytes) {
    _buffer.erase(0, _consumed);
    _consumed = 0;
    _buffer += bytes;
}

std::optional<std::string> FrameReader::Next() {
    const std::string_view unread = std::string_view(_buffer).substr(_consumed);
    if (unread.size() < PrefixBytes) return std::nullopt;

    std::size_t length = 0;
    for (const char byte : unread.substr(0, PrefixBytes)) length = length << 8 | static_cast<unsigned char>(byte);
    if (length == 0 || length > MaxMessageBytes) throw FormatError("frame length out of range");
    if (unread.size() < PrefixBytes + length) return std::nullopt;

    _consumed += PrefixBytes + length;
    return std::string(unread.substr(PrefixBytes, length));
}

std::string MakeFrame(std::string_view message) {
    std::string frame;
    frame.reserve(PrefixBytes + message.size());
    for (const int shift : {24, 16, 8, 0}) frame += static_cast<char>(message.size() >> shift);
    return frame.append(message);
}

}  // namespace karvex
