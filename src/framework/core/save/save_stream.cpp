/*
 * Passes a save's bytes through an optional RC4 cipher and a running CRC-32, into or out of a
 * string that the caller owns and must keep alive. Position, key stream and check value all move
 * on with every transfer, but SetPosition moves the position alone. Bytes therefore have to be
 * read in the order in which they were written, by a stream whose cipher is as fresh as the
 * writer's was. The size of each transfer may differ, since one mask is used per byte. The static
 * GetCrc overloads keep a check value of their own and leave the running one as it is.
 */
#include "framework/core/save/save_stream.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "base/bytes.h"

namespace karvex::core {

void SaveStream::Crc32::Add(std::span<const char> buffer, std::size_t offset, std::size_t count) {
    // The value so far goes back in as the start, so adding "ab" and then "c" gives the same
    // result as adding "abc".
    _value = karvex::Crc32(std::string_view(buffer.data() + offset, count), _value);
}

void SaveStream::Rc4::SetKey(std::string_view key) {
    std::iota(_S.begin(), _S.end(), 0);
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < _S.size(); ++i) {
        // The modulo needs a key of at least one byte; the constructor calls this only with a key
        // that is not empty, and otherwise leaves the cipher off.
        j = static_cast<std::uint8_t>(j + _S[i] + static_cast<std::uint8_t>(key[i % key.size()]));
        std::swap(_S[i], _S[j]);
    }
    Reset();
}

std::uint8_t SaveStream::Rc4::GetNextMask() {
    // The 8-bit indices wrap by themselves, 255 going to 0, so they stay inside the 256 entries.
    _x = static_cast<std::uint8_t>(_x + 1);
    _y = static_cast<std::uint8_t>(_y + _S[_x]);
    std::swap(_S[_x], _S[_y]);
    return _S[static_cast<std::uint8_t>(_S[_x] + _S[_y])];
}

void SaveStream::Rc4::Reset() {
    // The swaps that GetNextMask made in _S stay, so this alone does not bring back the start of
    // the key stream; SetKey does.
    _x = 0;
    _y = 0;
}

void SaveStream::Rc4::ProcessInPlace(std::span<char> buffer, std::size_t offset, std::size_t count) {
    for (char& byte : buffer.subspan(offset, count)) byte = static_cast<char>(byte ^ GetNextMask());
}

SaveStream::SaveStream(std::string& decoratedStream)
    : _decoratedStream(decoratedStream), _position(decoratedStream.size()) {}

SaveStream::SaveStream(std::string& decoratedStream, std::string_view key) : SaveStream(decoratedStream) {
    _hasRc4 = !key.empty();
    if (_hasRc4) _rc4.SetKey(key);
}

void SaveStream::Write(std::span<char> buffer) {
    if (_hasRc4) _rc4.ProcessInPlace(buffer, 0, buffer.size());
    _crc32.Add(buffer, 0, buffer.size());
    // A position past the end is legal, and the gap is filled with zero bytes: position 10 over 4
    // bytes adds 6. Without this, replace would throw.
    if (_position > _decoratedStream.size()) _decoratedStream.resize(_position);
    // Overwrites what is there and grows for the rest: 5 bytes at position 8 of 10 replace 2 and
    // leave a length of 13.
    _decoratedStream.replace(_position, std::min(buffer.size(), _decoratedStream.size() - _position), buffer.data(),
                             buffer.size());
    _position += buffer.size();
}

std::string SaveStream::Read(std::size_t count) {
    // The test keeps substr from throwing for a position past the end. Near the end the result is
    // shorter than asked, and the position moves only by what was read.
    std::string bytes = _position < _decoratedStream.size() ? _decoratedStream.substr(_position, count) : std::string();
    _position += bytes.size();
    _crc32.Add(bytes, 0, bytes.size());
    if (_hasRc4) _rc4.ProcessInPlace(bytes, 0, bytes.size());
    return bytes;
}

std::uint32_t SaveStream::GetCrc(SaveStream& stream) {
    constexpr std::size_t ChunkSize = 512;
    const std::size_t start = stream.Position();
    Crc32 crc;
    for (std::size_t at = start; at < stream.Length(); at += ChunkSize) {
        // The last chunk is cut to what is left: 1200 bytes go in as 512, 512 and 176.
        crc.Add(stream._decoratedStream, at, std::min(ChunkSize, stream.Length() - at));
    }
    stream.SetPosition(start);
    return crc.Value();
}

std::uint32_t SaveStream::GetCrc(std::string_view text) {
    std::string ascii;
    for (const char byte : text) {
        const auto unit = static_cast<unsigned char>(byte);
        // A character outside ASCII is one lead byte and its continuation bytes: one "?" for the lead.
        if (unit < 0x80) {
            ascii += byte;
        } else if ((unit & 0xC0) != 0x80) {
            // For the bytes C3 A9 of one accented letter, C3 masks to C0 and adds "?", while A9
            // masks to 80 and adds nothing.
            ascii += '?';
        }
    }
    Crc32 crc;
    crc.Add(ascii, 0, ascii.size());
    return crc.Value();
}

}  // namespace karvex::core
