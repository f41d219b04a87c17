#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace karvex::core {

/// The body of a save file on its way to or from the file. A write is enciphered in place when there is a key, then
/// added to the check value, then appended to the bytes it wraps; a read adds the bytes as they are stored to the
/// check value, then deciphers them. The file is built, and read, in memory and then written or taken at once, so the
/// stream it wraps is that file's bytes.
class SaveStream {
public:
    /// The CRC-32 of every byte added so far (reflected polynomial 0xEDB88320), by zlib's table.
    class Crc32 {
    public:
        static constexpr std::uint32_t DefaultSeed = 0xFFFFFFFF;

        void Add(std::span<const char> buffer, std::size_t offset, std::size_t count);
        std::uint32_t Value() const { return _value; }

    private:
        std::uint32_t _value = 0;
    };

    /// RC4 as published, used from the first byte of its key stream. It keeps casual editors out, no more.
    class Rc4 {
    public:
        /// The key schedule over the whole key, repeated as needed.
        void SetKey(std::string_view key);
        std::uint8_t GetNextMask();
        /// Both indices back to 0, without a new key schedule.
        void Reset();
        void ProcessInPlace(std::span<char> buffer, std::size_t offset, std::size_t count);

    private:
        std::array<std::uint8_t, 256> _S{};
        std::uint8_t _x = 0;
        std::uint8_t _y = 0;
    };

    /// Without a cipher, or with one under `key`, which may not be empty. It starts at the end of the bytes.
    explicit SaveStream(std::string& decoratedStream);
    SaveStream(std::string& decoratedStream, std::string_view key);

    bool CanRead() const { return true; }
    bool CanSeek() const { return true; }
    bool CanWrite() const { return true; }
    std::size_t Length() const { return _decoratedStream.size(); }
    std::size_t Position() const { return _position; }
    void SetPosition(std::size_t position) { _position = position; }
    void Seek(std::size_t position) { SetPosition(position); }
    void SetLength(std::size_t length) { _decoratedStream.resize(length); }
    void Flush() {}

    /// Enciphers the caller's bytes where they lie, then writes them at the position.
    void Write(std::span<char> buffer);
    /// Up to `count` bytes from the position, deciphered.
    std::string Read(std::size_t count);
    std::uint32_t Crc() const { return _crc32.Value(); }

    /// Of the bytes from the stream's position to its end, read in chunks of 512 bytes; the position is then where
    /// it was. The bytes are taken as they are stored, without the stream's cipher.
    static std::uint32_t GetCrc(SaveStream& stream);
    /// Of the text's ASCII bytes, a character outside ASCII counting as "?"; 0 for the empty text.
    static std::uint32_t GetCrc(std::string_view text);

private:
    std::string& _decoratedStream;
    std::size_t _position;
    Crc32 _crc32;
    bool _hasRc4 = false;
    Rc4 _rc4;
};

}  // namespace karvex::core
