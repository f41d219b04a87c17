/*
 * Pins the save format down byte by byte and checks what the save code does with damaged files,
 * failing writes and hostile input. FileOf and Spelled build the expected bytes without the writer
 * under test: Spelled or a hex text gives the plain body, and FileOf enciphers it and puts the
 * header in front. The SaveFile tests go through a main file, a backup and a temporary file that
 * lie side by side in the data folder. Further tests cover the value types, the repository of
 * saveable sections, and items and haptics, whose state is saved through the same values.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/files.h"
#include "engine/device/settings.h"
#include "engine/math/vector.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/sdk.h"
#include "framework/core/app/haptic_shooter.h"
#include "framework/core/items/item_data.h"
#include "framework/core/save/file_persistency.h"
#include "framework/core/save/save_document.h"
#include "framework/core/save/save_stream.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/save/saveable_repository.h"
#include "framework/core/save/unread_parts.h"
#include "support/engine/engine_test.h"

namespace karvex::core {
namespace {

constexpr std::string_view Key = "0123456789abcdef";

// The file for a body under Key, worked out here from the published algorithms, bit by bit: it shares nothing with the
// code under test.
std::string FileOf(std::string body) {
    // RC4's key schedule: the table starts as 0 to 255 and is shuffled by the key, whose 16
    // characters are repeated to cover the 256 steps.
    std::array<std::uint8_t, 256> s{};
    for (int i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<std::uint8_t>(Key[i % Key.size()])) % 256;
        std::swap(s[i], s[j]);
    }
    // The keystream is XORed onto the body in place. The check value below is counted after this,
    // so it covers the enciphered bytes and a reader can test a file before deciphering it.
    for (int n = 0, i = 0, j = 0; n < static_cast<int>(body.size()); ++n) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        body[n] = static_cast<char>(body[n] ^ s[(s[i] + s[j]) % 256]);
    }

    // CRC-32 in its reflected form, one bit at a time.
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : body) {
        // The cast keeps a byte of 0x80 or more from being sign-extended, which would flip the
        // upper 24 bits of the sum.
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    crc = ~crc;
    // The first four characters of the key, lowest byte first: "0123" gives 0x33323130. The check
    // value is masked with them, so the same body has a different check value under a key that
    // starts differently.
    const std::uint32_t mask = Key[0] | Key[1] << 8 | Key[2] << 16 | static_cast<std::uint32_t>(Key[3]) << 24;
    const std::uint32_t check = crc ^ mask;

    // The header is nine bytes: the four letters, the check value lowest byte first, and one byte
    // of value 1. The body starts at offset 9, which the tests that cut or flip bytes rely on.
    std::string file = "FSD1";
    for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>(check >> shift);
    return file + '\x01' + body;
}

// The file for {a: 1.5, b: {a: true}, c: ["hi"]}, laid out byte by byte.
std::string WorkedOutFile() {
    // A key is its length and its text, followed by the type byte of its value: 1 object, 2 array,
    // 3 string, 4 number, 5 boolean. Counts and numbers are stored lowest byte first. The keys are
    // numbered in the order they first appear, so "a" is 0 and its second use becomes the two
    // characters "$0".
    return FileOf(
        *TryFromHex("00000000"                // version 0
                    "03000000"                // three entries in the root
                    "016104000000000000f83f"  // "a", a number: 1.5
                    "01620101000000"          // "b", an object of one entry:
                    "0224300501"              //   the token "$0" for "a", a boolean: true
                    "01630201000000"          // "c", an array of one item:
                    "03026869"));             //   a string: "hi"
}

// A node of the body below as the file lays it out, written here without the writer's key table or buffer.
struct Spelled {
    std::string bytes;
    // The number of each key written so far. It runs through the whole body, across nested
    // objects, so one Spelled serves one document and has to visit the nodes in file order.
    std::map<std::string, int> tokens;

    void Count(std::uint32_t count) {
        for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(count >> shift);
    }
    // The length goes out in groups of seven bits, lowest first, with 128 added to each byte that
    // has another after it. A length of 300 becomes 172 and 2, since 300 = 2 * 128 + 44; a length
    // of 0 still takes one byte.
    void Text(std::string_view text) {
        for (std::size_t length = text.size();; length /= 128) {
            bytes += static_cast<char>(length % 128 + (length >= 128 ? 128 : 0));
            if (length < 128) break;
        }
        bytes += text;
    }
    void Key(const std::string& key) {
        // The size is read before the insertion, so the first key gets 0. For a key seen before,
        // try_emplace changes nothing and returns the number it already has.
        const auto [token, isNew] = tokens.try_emplace(key, static_cast<int>(tokens.size()));
        Text(isNew ? key : "$" + std::to_string(token->second));
    }
    // Writes the type byte and then the content, calling itself through Object for nested nodes.
    // It is not called for a none value: both loops that lead here leave those out.
    void Value(const SaveValue& value) {
        bytes += static_cast<char>(value.GetSaveValueType());
        if (value.IsNumber()) {
            const auto bits = std::bit_cast<std::uint64_t>(value.AsDouble());
            for (int shift = 0; shift < 64; shift += 8) bytes += static_cast<char>(bits >> shift);
        }
        if (value.IsBool()) bytes += value.AsBool() ? '\x01' : '\x00';
        if (value.IsString()) Text(value.AsString());
        if (value.IsObject()) Object(value.AsObject());
        if (value.IsArray()) {
            // The count has to leave out the none items just as the loop below does, or a reader
            // would expect more items than follow.
            Count(std::ranges::count_if(value.AsArray(), [](const SaveValue& item) { return !item.IsNone(); }));
            for (const SaveValue& item : value.AsArray()) {
                if (!item.IsNone()) Value(item);
            }
        }
    }
    void Object(const SaveObject& object) {
        Count(std::ranges::count_if(object, [](const auto& entry) { return !entry.second.IsNone(); }));
        for (const auto& [key, value] : object) {
            if (value.IsNone()) continue;
            Key(key);
            Value(value);
        }
    }
};

// An entry set under Tag::Score is read back as "Score" in LoadScore, so the tag's name is the key
// in the file.
KARVEX_ENUM(Tag, Score);

class SaveFile : public EngineTest {
protected:
    bool SaveScore(int score, std::string_view key = Key) {
        return SaveDocument(SaveObject().Set(Tag::Score, score)).Save(_path, key);
    }
    // Gives -1 when no document could be loaded, a value that no test here saves as a score.
    int LoadScore(std::string_view key = Key) {
        const std::optional<SaveDocument> document = SaveDocument::Load(_path, key);
        return document ? document->Root()["Score"].AsInt() : -1;
    }

    const std::string _path = DataPath() / "savegame";
    // Built from _path, so it must be declared after it. Save and Load are given the path without
    // the ".bin", which they add themselves.
    const std::string _mainFile = _path + ".bin";
};

TEST_F(SaveFile, MatchesAKnownFileByteForByte) {
    SaveDocument document;
    // "a" is first set to 0 and later to 1.5, and must keep its first place. The entry "none" and
    // the empty item of the array must not reach the file, which is why the expected body counts
    // three entries and one item.
    document.Root().Set("a", 0).Set("none", {}).Set("b", SaveObject().Set("a", true));
    document.Root().Set("c", SaveArray({SaveValue(), "hi"})).Set("a", 1.5);
    ASSERT_TRUE(document.Save(_path, Key));
    EXPECT_EQ(ToHex(ReadFile(_mainFile)), ToHex(WorkedOutFile()));
    EXPECT_TRUE(SaveDocument::Load(_path, Key)->Root()["b"].AsObject()["a"].AsBool());
}

// Hundreds of keys, so that tokens run to three digits, in objects large enough to be indexed, whose first keys are set
// again; keys and texts past the lengths that are read as words, or needing two length bytes.
TEST_F(SaveFile, MatchesAFileSpelledOutForALargeDocument) {
    SaveDocument document(7);
    SaveObject& root = document.Root();
    for (int item = 0; item < 300; ++item) {
        SaveObject section;
        section.Set("Amount", item).Set("Seen", item % 3 == 0).Set("Name", std::string(item % 40, 'n'));
        for (int extra = 0; extra < item % 12; ++extra) section.Set("k" + std::to_string(extra), extra * 0.25);
        section.Set("Amount", -item).Set("Gone", {}).Set("a rather long key of its own", item);
        root.Set("item" + std::to_string(item), section);
    }
    root.Set("", SaveArray({SaveValue(), std::string(300, 't'), SaveArray({true, 2.5}), SaveObject()}));
    // Replacing item0 keeps its place at the front but drops its section, so the keys inside
    // sections first appear in item1. The table ends with 316 keys: 300 items, the empty key, four
    // fixed names and k0 to k10.
    root.Set("item0", "set again, in its first place");

    Spelled spelled;
    // The body opens with the document's version, four bytes laid out just like a count.
    spelled.Count(7);
    spelled.Object(root);
    ASSERT_EQ(root.begin()->first, "item0");
    ASSERT_GT(spelled.tokens.size(), 300U);
    const std::string file = document.SaveToBinary(Key);
    EXPECT_EQ(ToHex(file), ToHex(FileOf(spelled.bytes)));
    // Loading and saving again must give the same bytes, so the version, the order of entries and
    // the numbering of keys all survive the round trip.
    EXPECT_EQ(ToHex(SaveDocument::LoadFromBinary(file, Key)->SaveToBinary(Key)), ToHex(file));
}

TEST_F(SaveFile, FallsBackToBackupWhenMainIsDamaged) {
    // The second save turns the first into the backup, so from here a score of 1 means that the
    // backup was read.
    SaveScore(1);
    SaveScore(2);
    EXPECT_EQ(LoadScore(), 2);
    EXPECT_FALSE(FileExists(_mainFile + ".tmp"));

    const std::string good = ReadFile(_mainFile);
    std::string flipped = good;
    // Offset 12 is the fourth byte of the body, past the nine bytes of header, so the stored check
    // value no longer matches.
    flipped[12] ^= 1;
    // The header of an empty body, whose CRC is 0: it passes the check but lacks even the version.
    // The length 9 is given because the literal would otherwise end at its first zero byte.
    const std::string checkedButEmpty("FSD1\0\0\0\0\0", 9);
    // The cut to 20 bytes ends within the body and the cut to 6 within the check value. All four
    // files must lead to the backup.
    for (const std::string& damaged : {flipped, good.substr(0, 20), good.substr(0, 6), checkedButEmpty}) {
        WriteFileAtomically(_mainFile, damaged);
        EXPECT_EQ(LoadScore(), 1);
    }
    EXPECT_EQ(TakeLogged("Error reading savegame: "), 1);
    DeleteFile(_mainFile);
    EXPECT_EQ(LoadScore(), 1);
    // A folder under the main file's name cannot be read as a file, and counts like a missing one.
    std::filesystem::create_directory(_mainFile);
    EXPECT_EQ(LoadScore(), 1);
}

TEST_F(SaveFile, SaysWhyNothingLoadsWhenThereIsNoBackup) {
    EXPECT_EQ(LoadScore(), -1);
    EXPECT_EQ(TakeLogged("Error reading savegame: "), 1);
    // A first save has no earlier file to keep, so there is no backup to fall back to once the
    // main file is cut short.
    SaveScore(1);
    WriteFileAtomically(_mainFile, ReadFile(_mainFile).substr(0, 12));
    EXPECT_EQ(LoadScore(), -1);
    EXPECT_EQ(TakeLogged("Error reading savegame: "), 1);
}

TEST_F(SaveFile, MakesAMissingFolderAndFailsCleanlyWhereNoneCanBe) {
    const std::string nested = DataPath() / "profiles" / "first" / "savegame";
    EXPECT_TRUE(SaveDocument(SaveObject().Set(Tag::Score, 4)).Save(nested, Key));
    EXPECT_EQ(SaveDocument::Load(nested, Key)->Root()["Score"].AsInt(), 4);
    // A file stands where the save needs a folder, so the folder cannot be created and Save must
    // return false.
    WriteFileAtomically(DataPath() / "blocked", "a file where a folder would be");
    EXPECT_FALSE(SaveDocument().Save(DataPath() / "blocked" / "savegame", Key));
    EXPECT_EQ(TakeLogged("Error writing savegame: "), 1);
}

// Something that is not a file, in the place of the backup or of the main file, stops neither the save nor the load.
TEST_F(SaveFile, WritesWhatCanBeWrittenWhenAFolderTakesOnePlace) {
    SaveScore(1);
    // The inner folder keeps the place from being freed by a plain remove or taken by a rename,
    // since both fail on a folder that is not empty. Each of the two saves therefore logs its
    // missing backup.
    std::filesystem::create_directories(_mainFile + ".bkp/inside");
    EXPECT_TRUE(SaveScore(2));
    EXPECT_TRUE(SaveScore(3));
    EXPECT_EQ(LoadScore(), 3);
    EXPECT_EQ(TakeLogged("The save is written without a backup: "), 2);

    std::filesystem::remove_all(_mainFile + ".bkp");
    DeleteFile(_mainFile);
    std::filesystem::create_directories(_mainFile + "/inside");
    // With the main place taken the new score goes to the backup, where the load finds it. The
    // folder and its content are still there at the end.
    EXPECT_TRUE(SaveScore(4));
    EXPECT_EQ(LoadScore(), 4);
    EXPECT_TRUE(SaveScore(5));
    EXPECT_EQ(LoadScore(), 5);
    EXPECT_EQ(TakeLogged("The save is written as its backup: "), 2);
    EXPECT_TRUE(std::filesystem::is_directory(_mainFile + "/inside"));
    EXPECT_FALSE(FileExists(_mainFile + ".tmp"));
}

TEST_F(SaveFile, NeedsItsKeyOnlyWhenEnciphered) {
    SaveScore(1);
    EXPECT_EQ(LoadScore(""), -1);
    EXPECT_EQ(LoadScore("another key"), -1);
    SaveScore(2, "");
    // Had the file saved without a key been refused here, the load would have fallen back to the
    // backup and given 1.
    EXPECT_EQ(LoadScore(), 2);
}

TEST_F(SaveFile, KeepsTheLastGoodSaveWhenAWriteFails) {
    SaveScore(1);
    // The key has three characters, fewer than the four that the mask of the check value takes, so
    // this save fails.
    EXPECT_FALSE(SaveScore(2, "abc"));
    // The temporary file now leads to a device that answers each write with "no space left". The
    // write fails before the main file is replaced, so the score of 1 stays.
    std::filesystem::create_symlink("/dev/full", _mainFile + ".tmp");
    EXPECT_FALSE(SaveScore(3));
    EXPECT_EQ(TakeLogged("Error writing savegame: "), 2);
    EXPECT_EQ(LoadScore(), 1);
}

TEST(SaveStream, EnciphersAndChecksAsPublished) {
    // RC4's published vector, and the CRC-32 check value of "123456789".
    std::string text = "Plaintext";
    SaveStream::Rc4 rc4;
    rc4.SetKey("Key");
    rc4.ProcessInPlace(text, 0, text.size());
    EXPECT_EQ(ToHex(text), "bbf316e8d940af0ad3");
    EXPECT_EQ(SaveStream::GetCrc("123456789"), 0xCBF43926U);
    // The check value of a text counts a character outside ASCII as a single '?', although it
    // takes two bytes in UTF-8.
    EXPECT_EQ(SaveStream::GetCrc("caf\u00e9!"), SaveStream::GetCrc("caf?!"));
    EXPECT_EQ(SaveStream::GetCrc(""), 0U);

    // Written through the stream, the caller's bytes are enciphered where they lie; read back, they are plain again,
    // and both ends count the check value over the stored bytes.
    std::string file = "head";
    std::string body = "Plaintext";
    SaveStream writing(file, "Key");
    writing.Write(body);
    EXPECT_EQ(file, "head" + *TryFromHex("bbf316e8d940af0ad3"));
    // Write has overwritten the caller's own buffer with the enciphered bytes, so a caller that
    // still needs the plain text must keep a copy.
    EXPECT_EQ(body, file.substr(4));
    SaveStream reading(file, "Key");
    reading.SetPosition(4);
    // Counts the check value from the current position to the end and leaves the position where it
    // was, so the bytes can still be read afterwards. The first four bytes, "head", are skipped by
    // both ends.
    EXPECT_EQ(SaveStream::GetCrc(reading), writing.Crc());
    EXPECT_EQ(reading.Position(), 4U);
    // Asking for 100 bytes gives the nine that are left.
    EXPECT_EQ(reading.Read(100), "Plaintext");
    EXPECT_EQ(reading.Crc(), writing.Crc());
}

TEST(SaveBinary, RefusesHostileData) {
    const auto bytes = [](std::string_view hex) { return *TryFromHex(hex); };
    // One entry "a", then 100,000 arrays of one item, each inside the last. A reader that recursed
    // without a limit would run out of stack.
    std::string deep = bytes("010000000161");
    for (int level = 0; level < 100'000; ++level) deep += bytes("0201000000");
    SaveArray repeats;
    // The key of 10,000 characters is written once and then as "$1", ten bytes for each further
    // object. About 20 KB of file would unfold to 10 MB of keys.
    for (int count = 0; count < 1000; ++count) repeats.Add(SaveObject().Set(std::string(10'000, 'k'), true));
    const std::string unfolding = SaveObject().Set("a", repeats).ToBinary();

    for (const std::string& hostile :
         {deep, unfolding, bytes("01000000016109"), bytes("ffffff7f"), bytes("01000000ffffffff07")}) {
        EXPECT_THROW(SaveObject::FromBinary(hostile), FormatError);
    }
    // A count with its top bit set reads as -1, and is taken as an empty object instead of an
    // error.
    EXPECT_EQ(SaveObject::FromBinary(bytes("ffffffff")).Count(), 0);
}

TEST(SaveValue, ReadsAsADefaultWhatItIsNot) {
    const SaveObject object = SaveObject().Set("text", std::string(300, '1')).Set("number", -2.9).Set("none", {});
    const SaveObject loaded = *SaveObject::FromBase64String(object.ToBase64String());
    EXPECT_EQ(loaded["text"].AsString().size(), 300U);
    EXPECT_EQ(loaded["text"].AsInt(), 0);
    EXPECT_EQ(loaded["number"].AsInt(), -2);
    EXPECT_FALSE(loaded["number"].AsBool());
    // Get returns its default for a missing entry, not for one that is present and none. A none
    // entry is not written, so in the loaded object it is missing and the default of 5 applies.
    EXPECT_TRUE(object.Get("none", 5).IsNone());
    EXPECT_EQ(loaded.Get("none", 5).AsInt(), 5);
}

TEST(SaveValue, ConvertsNumbersAsADoubleHoldsThem) {
    // 9007199254740993 is 2^53 + 1, the first whole number that a double cannot hold, and it
    // rounds to 2^53.
    EXPECT_EQ(SaveValue(std::int64_t{9007199254740993}).AsLong(), 9007199254740992);
    EXPECT_EQ(SaveValue(2.9).AsInt(), 2);
    EXPECT_EQ(SaveValue(-2.9).AsLong(), -2);
    EXPECT_EQ(SaveValue(0.1).AsFloat(), 0.1F);
    EXPECT_EQ(SaveValue("12").AsInt(), 0);
    EXPECT_FALSE(SaveValue(1).AsBool());
    EXPECT_EQ(SaveValue(5).AsString(), "");
    EXPECT_EQ(SaveValue().GetSaveValueTypeString(), "Invalid");
    EXPECT_EQ(SaveValue(SaveArray()).GetSaveValueTypeString(), "Array");
    EXPECT_EQ(static_cast<int>(SaveNumber(-2.9)), -2);
    EXPECT_EQ(static_cast<std::int64_t>(SaveNumber(std::int64_t{9007199254740993})), 9007199254740992);
    EXPECT_EQ(static_cast<float>(SaveNumber(0.1F)), 0.1F);
    EXPECT_EQ(SaveValue(SaveString("12")).AsString(), "12");
    EXPECT_TRUE(SaveValue(SaveBool(true)).AsBool());

    // A new empty node of each type, and none for a type that is not one.
    EXPECT_TRUE(SaveValue::Instantiate(SaveValueType::Invalid).IsNone());
    // 6 is one past 5, the type byte of a boolean.
    EXPECT_TRUE(SaveValue::Instantiate(static_cast<SaveValueType>(6)).IsNone());
    EXPECT_EQ(SaveValue::Instantiate(SaveValueType::Object), SaveValue(SaveObject()));
    EXPECT_EQ(SaveValue::Instantiate(SaveValueType::String), SaveValue(""));
    EXPECT_EQ(SaveValue::Instantiate(SaveValueType::Number), SaveValue(0));
    EXPECT_EQ(SaveValue::Instantiate(SaveValueType::Bool), SaveValue(false));

    const SaveArray array({1, 2});
    EXPECT_EQ(array[1].AsInt(), 2);
    EXPECT_THROW(array[array.Count()], OutOfRangeError);
    EXPECT_THROW(array[-1], OutOfRangeError);

    // The four bytes of an entry count of 0.
    EXPECT_EQ(SaveObject().ToBase64String(), "AAAAAA==");
    EXPECT_FALSE(SaveObject::FromBase64String("").has_value());
}

TEST(SaveObject, KeepsKeysInTheOrderFirstSetAtAnySize) {
    // The sizes lie on both sides of the point where an object starts to be indexed, so that the
    // plain search and the index are held to the same order and results.
    for (const int count : {3, 9, 200}) {
        SaveObject object;
        for (int key = 0; key < count; ++key) object.Set("k" + std::to_string(key), key);
        for (int key = 0; key < count; key += 3) object.Set("k" + std::to_string(key), -key);
        SaveObject copy = object;
        // Changes to the copy must not show in the original, neither through a shared entry nor
        // through a shared index.
        copy.Set("added", true).Set("k1", "changed");

        ASSERT_EQ(object.Count(), count);
        const auto expected = [](int key) { return key % 3 == 0 ? -key : key; };
        int place = 0;
        for (const auto& [key, value] : object) {
            EXPECT_EQ(key, "k" + std::to_string(place));
            // place is advanced here, after the key on the line above has been compared with it.
            EXPECT_EQ(value.AsInt(), expected(place++));
        }
        for (int key = 0; key < count; ++key) {
            const std::string text = "k" + std::to_string(key);
            EXPECT_EQ(object[text].AsInt(), expected(key)) << text;
            if (key != 1) EXPECT_EQ(copy[text].AsInt(), expected(key)) << text;
        }
        EXPECT_FALSE(object.Has("added"));
        EXPECT_TRUE(copy["added"].AsBool());
        EXPECT_EQ(copy.Get("k1", 0).AsString(), "changed");
        EXPECT_EQ(object.Get("k1", 0).AsInt(), 1);
        EXPECT_TRUE(object["k"].IsNone());
        EXPECT_EQ(SaveObject::FromBinary(copy.ToBinary()), copy);
    }
}

TEST(SaveUtils, RoundTripsCommonValues) {
    const DateTime time = DateTime::Parse("2025-01-31T13:45:30.123Z");
    EXPECT_EQ(SaveUtils::SaveDateTime(time), SaveValue(SaveArray({2025, 1, 31, 13, 45, 30, 123})));
    // Nine ticks are less than a millisecond, the smallest part that is saved, so they are lost
    // and the original time comes back.
    EXPECT_EQ(SaveUtils::LoadDateTime(SaveUtils::SaveDateTime(time.AddTicks(9)), {}), time);
    EXPECT_EQ(SaveUtils::LoadDateTime(DateTime::UnixEpochTicks, {}), DateTime::UnixEpoch());
    EXPECT_EQ(SaveUtils::LoadDateTime(true, time), time);
    EXPECT_THROW(SaveUtils::SaveDateTime(DateTime()), ArgumentError);
    // Each part carries the sign itself: -26 hours is -1 day and -2 hours, not -2 days and 22
    // hours.
    EXPECT_EQ(SaveUtils::SaveTimeSpan(TimeSpan(-26, 0, 0)), SaveValue(SaveArray({-1, -2, 0, 0, 0})));
    EXPECT_EQ(SaveUtils::LoadTimeSpan(SaveArray({-1, -2, 0, 0, 0})), TimeSpan(-26, 0, 0));
    EXPECT_THROW(SaveUtils::LoadVector3(SaveArray({1, 2})), OutOfRangeError);
    constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
    // A number is held as a double, which would round this value up to 2^63. The exact result
    // shows that SaveLong stores it in another form.
    EXPECT_EQ(SaveExtensions::LoadLong(SaveExtensions::SaveLong(Largest)), Largest);
}

struct Counter : ISaveable {
    SaveValue Save(const SaveDocument&) override { return count; }
    void Load(const SaveValue& value, const SaveDocument&) override { count = value.AsInt(); }

    int count = 0;
};

TEST(SaveableRepository, SavesRegisteredSectionsAndCarriesTheOthers) {
    const SaveDocument document;
    SaveableRepository repository;
    repository.Load(SaveObject().Set("kept", 1).Set("live", 2), document);
    // LoadOnly hands out an object that the repository does not save, so the 10 added here is lost
    // and "kept" goes out as the 1 it was loaded with. The registered "live" is saved from its
    // object, as 2 + 10.
    repository.LoadOnly<Counter>("kept")->count += 10;
    repository.LoadAndRegister<Counter>("live")->count += 10;

    auto counters = SaveExtensions::LoadDictionary<Counter>(repository.Save(document), document);
    EXPECT_EQ(SaveExtensions::SaveDictionary(counters, document), SaveObject().Set("kept", 1).Set("live", 12));

    // The first one registered stays the one that is saved.
    EXPECT_THROW(repository.LoadAndRegister<Counter>("live"), ArgumentError);
    EXPECT_EQ(repository.Save(document).AsObject()["live"].AsInt(), 12);
}

/// Reads the first item of its array, which a damaged section may not have.
struct FirstItem : ISaveable {
    SaveValue Save(const SaveDocument&) override { return SaveArray({count}); }
    // Indexing an empty array throws before count is assigned, so count keeps its initial 1.
    void Load(const SaveValue& value, const SaveDocument&) override { count = value.AsArray()[0].AsInt(); }

    int count = 1;
};

TEST(SaveableRepository, ASectionThatCannotBeReadStartsAfreshAndIsNoted) {
    const SaveDocument document;
    SaveableRepository repository;
    repository.Load(SaveObject().Set("damaged", SaveArray()).Set("whole", SaveArray({7})), document);
    // Take returns the note and resets it. The call here discards what earlier code may have left,
    // so that the next one speaks for the damaged section alone.
    UnreadParts::Take();
    EXPECT_EQ(repository.LoadAndRegister<FirstItem>("damaged")->count, 1);
    EXPECT_TRUE(UnreadParts::Take());
    EXPECT_EQ(repository.LoadAndRegister<FirstItem>("whole")->count, 7);
    EXPECT_FALSE(UnreadParts::Take());
}

using Items = EngineTest;

TEST_F(Items, AnnounceChangesInOrderAndOnlyWhenTheAmountDiffers) {
    AddResource("Medkit", R"({"type": "GenericItemData", "_uniqueId": "m1", "_maxQuantity": 10})");
    const Ref<ItemData> item = Resources::Load<ItemData>("Medkit");
    std::string heard;
    item->LongAmountChanged.Subscribe([&] { heard += "long "; });
    item->ItemAmountChanged.Subscribe([&](ItemData& sender, int, int) { heard += sender.UniqueId() + " "; });
    item->AmountChanged.Subscribe([&](int from, int to) { heard += fmt::format("{}>{} ", from, to); });
    item->SetAmount(9);
    item->SetAmount(9);
    // The second SetAmount(9) adds nothing, and the long event comes last although it was
    // subscribed first.
    EXPECT_EQ(heard, "0>9 m1 long ");

    std::int64_t exceeded = 0;
    // 9 + 3 is 12, two more than the maximum of 10.
    EXPECT_FALSE(item->CanAdd(3, &exceeded));
    EXPECT_EQ(exceeded, 2);
    constexpr std::int64_t Most = std::numeric_limits<std::int64_t>::max();
    EXPECT_TRUE(item->CanAdd(-Most - 1, &exceeded));
    EXPECT_EQ(exceeded, 0);
    LongItemData unbounded;
    unbounded.SetLongAmount(Most);
    // The sum would overflow 64 bits, so CanAdd must work out the excess without forming it.
    EXPECT_FALSE(unbounded.CanAdd(Most, &exceeded));
    EXPECT_EQ(exceeded, Most);
    EXPECT_TRUE(unbounded.CanAdd(0));
    // The amount is held to the maximum of 10, and none of the three events is raised.
    item->SetLongAmountSilent(50, true);
    EXPECT_EQ(item->Amount(), 10);
    EXPECT_EQ(heard, "0>9 m1 long ");
}

// What the engine does when it lets the asset go.
TEST_F(Items, ClearSilentlyAndKeepOnlyThe32BitListeners) {
    ItemData item;
    item.SetAmount(4);
    std::string heard;
    item.LongAmountChanged.Subscribe([&] { heard += "long "; });
    item.AmountChanged.Subscribe([&](int from, int to) { heard += fmt::format("{}>{} ", from, to); });
    item.Clear();
    EXPECT_EQ(item.LongAmount(), 0);
    EXPECT_EQ(heard, "");
    item.SetAmount(2);
    // The listener on AmountChanged has outlived Clear, while the one on LongAmountChanged has
    // gone: only one entry is heard.
    EXPECT_EQ(heard, "0>2 ");
}

TEST_F(Items, SaveAll64BitsAndReadOlderSections) {
    const SaveDocument document;
    ItemData item;
    item.SetLongAmount((std::int64_t{1} << 32) + 5);
    // The amount is 2^32 + 5. The long entry holds it in full as text, which a double could not do
    // for larger values, and the 32-bit entry keeps the low half, 5.
    EXPECT_EQ(item.Save(document).AsObject(), SaveObject().Set("LongAmount", "4294967301").Set("Amount", 5));

    // The cases run in order on the same item. An older section gives 12 from its 32-bit entry,
    // and the empty array leaves that 12 in place. The third was saved while the table was built,
    // so it still holds the full amount, and text that is no number gives 1000.
    const std::pair<SaveValue, std::int64_t> cases[] = {{SaveObject().Set("Amount", 12), 12},
                                                        {SaveArray(), 12},
                                                        {item.Save(document), 4294967301},
                                                        {SaveObject().Set("LongAmount", "many"), 1000}};
    for (const auto& [section, amount] : cases) {
        item.Load(section, document);
        EXPECT_EQ(item.LongAmount(), amount);
    }
    // The section's keys by their tags, which subclasses use for their own members beside them.
    EXPECT_EQ(LongItemData::St(LongItemSaveTag::Amount), "Amount");
    EXPECT_EQ(LongItemData::St(LongItemSaveTag::LongAmount), "LongAmount");
    EXPECT_EQ(LongItemData::St(static_cast<LongItemSaveTag>(7)), "7");
}

TEST_F(SaveFile, KeepsTheHapticsSwitchWhichIsOnByDefault) {
    const SaveDocument document;
    auto& haptics = Add<HapticShooter>();
    haptics.SetIsEnabled(false);
    const SaveValue off = haptics.Save(document);
    // A number is not what Save writes for the switch. Loading it turns the switch back on, which
    // shows since it was off before.
    haptics.Load(3, document);
    EXPECT_TRUE(haptics.IsEnabled());
    haptics.Load(off, document);
    EXPECT_FALSE(haptics.IsEnabled());
}

/// A motor that notes each pulse it is asked for.
class RecordedMotor : public sdk::Haptics {
public:
    explicit RecordedMotor(std::vector<sdk::HapticLength>& pulses) : _pulses(pulses) {}
    bool IsAvailable() const override { return true; }
    void TriggerFeedback(sdk::HapticLength length) override { _pulses.push_back(length); }

private:
    // Refers to the vector of the test, which can thus read and clear the pulses after the motor
    // has been handed over to Install. The vector must be alive whenever the motor is triggered.
    std::vector<sdk::HapticLength>& _pulses;
};

using HapticPulses = EngineTest;

TEST_F(HapticPulses, AShotPulsesOnlyOnADeviceWithAMotorAndWhileTheSwitchIsOn) {
    std::vector<sdk::HapticLength> pulses;
    sdk::Install<sdk::Haptics>(std::make_unique<RecordedMotor>(pulses));
    auto& haptics = Add<HapticShooter>();
    const struct {
        const char* platform;
        bool enabled;
        std::vector<sdk::HapticLength> expected;
    } cases[] = {
        {"android", true, {}},
        {"ios", false, {}},
        {"ios", true, {sdk::HapticLength::Short, sdk::HapticLength::Long}},
    };
    for (const auto& [platform, enabled, expected] : cases) {
        SCOPED_TRACE(std::string(platform) + (enabled ? ", on" : ", off"));
        Settings::OverrideWith("device", JsonValue::Object({{"platform", platform}}));
        haptics.SetIsEnabled(enabled);
        pulses.clear();
        haptics.Shoot(HapticPlugin::HapticFeedbackKind::Short);
        haptics.Shoot(HapticPlugin::HapticFeedbackKind::Long);
        EXPECT_EQ(pulses, expected);
    }
    // The bridge itself stays still on Android.
    Settings::OverrideWith("device", JsonValue::Object({{"platform", "android"}}));
    pulses.clear();
    HapticPlugin::TriggerFeedback(HapticPlugin::HapticFeedbackKind::Regular);
    EXPECT_TRUE(pulses.empty());
}

using Persistency = EngineTest;

TEST_F(Persistency, KeepsOneValueInOneFile) {
    const auto json = std::make_shared<JsonSerializer>();
    const FilePersistency file(DataPath() / "list.json", json);
    EXPECT_FALSE(file.Read<std::vector<int>>());
    file.Write(std::vector{1, 2});
    EXPECT_EQ(file.Read<std::vector<int>>(), (std::vector{1, 2}));
    // The file holds a list, and reading it as a string throws instead of giving no value, which
    // is what a missing file gives.
    EXPECT_THROW(file.Read<std::string>(), FormatError);
    EXPECT_THROW(FilePersistency("", json), InvalidFilePersistencyParametersException);
    EXPECT_THROW(FilePersistency(DataPath() / "list.json", nullptr), InvalidFilePersistencyParametersException);
}

}  // namespace
}  // namespace karvex::core
