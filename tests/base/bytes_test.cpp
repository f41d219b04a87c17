/*
 * Checks encodings, checksums, gzip and GUID texts against known results, and file replacement
 * against a failing write and a killed writer. The file tests use real files in a scratch folder
 * of their own. They also touch state of the whole process, a size limit and a forked child, so
 * the order of their steps matters.
 */
#include "base/bytes.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "base/errors.h"
#include "base/files.h"
#include "base/guid.h"
#include "support/base/scratch_folder.h"

namespace karvex {
namespace {

TEST(Bytes, MatchPublishedVectors) {
    EXPECT_EQ(ToBase64("foob"), "Zm9vYg==");
    // The line break is skipped and the missing padding accepted: "Zm9v" gives "foo" and "YmE"
    // gives "ba".
    EXPECT_EQ(FromBase64("Zm9v\nYmE"), "fooba");
    EXPECT_EQ(ToBase64Url("\xFB\xFF"), "-_8");
    // Five characters leave one over, whose 6 bits cannot fill a byte.
    EXPECT_FALSE(TryFromBase64("Zm9vY"));
    EXPECT_FALSE(TryFromBase64("Zm=v"));
    // The second argument continues an earlier checksum, so the two parts give the checksum of
    // "123456789".
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926);
    EXPECT_EQ(ToHex(Md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ToHex(HmacSha1("Jefe", "what do ya want for nothing?")), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(PercentEncode("a b/é~+"), "a%20b%2F%C3%A9~%2B");
    // The flag turns "+" into a space. Escapes that are cut short or not hexadecimal stay as
    // written.
    EXPECT_EQ(PercentDecode("a+%C3%a9%zz%4", true), "a é%zz%4");
}

TEST(Gzip, RefusesDamagedAndOversizedData) {
    const std::string text(200'000, 'x');
    const std::string packed = Gzip(text);
    EXPECT_EQ(Gunzip(packed), text);
    EXPECT_THROW(Gunzip(packed.substr(0, packed.size() - 1)), FormatError);
    // The second argument bounds the unpacked size, since a short packed text can grow to 200,000
    // bytes.
    EXPECT_THROW(Gunzip(packed, 1000), FormatError);
}

TEST(Guid, ReadsItsForms) {
    const Guid guid = Guid::New();
    // After 8 and 4 digits and two dashes, index 14 is the version digit, and 4 marks a random
    // GUID.
    EXPECT_EQ(guid.ToString()[14], '4');
    EXPECT_EQ(Guid::Parse("{" + guid.ToString() + "}"), guid);
    EXPECT_EQ(Guid::Parse(guid.ToString("N")), guid);
    EXPECT_FALSE(Guid::TryParse(guid.ToString().substr(1)));
    EXPECT_EQ(Guid::Parse("(" + guid.ToString() + ")"), guid);
    for (const std::string& wrong : {"(" + guid.ToString() + "}", "{" + guid.ToString() + ")", "(" + guid.ToString()})
        EXPECT_FALSE(Guid::TryParse(wrong)) << wrong;
}

TEST(Files, KeepTheOldContentsWhenTheDiskFillsUp) {
    const ScratchFolder scratch("files");
    const std::filesystem::path& folder = scratch.Path();
    WriteFileAtomically(folder / "file", "old");

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    // Sixteen bytes let the write of 100 fail partway. Only the soft limit drops, so the process
    // may raise it again.
    const rlimit small{16, usual.rlim_max};
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write return an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(WriteFileAtomically(folder / "file", std::string(100, 'x')), IoError);
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_EQ(ReadFile(folder / "file"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no temporary file is left";
}

TEST(Files, AReplacementKilledHalfwayLeavesTheOldOrTheNewContents) {
    const ScratchFolder scratch("files");
    const std::filesystem::path& folder = scratch.Path();
    // Both texts have the same length, so a mixture of them would match neither although its size
    // is right.
    const std::string old(1 << 20, 'o');
    const std::string fresh(1 << 20, 'n');
    // The writer says when it has finished that many replacements; it is killed in the middle of a later one.
    for (const int finished : {0, 1, 5, 20}) {
        WriteFileAtomically(folder / "file", old);
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child loops until it is killed, so it never runs on into the parent's checks.
        if (child == 0) {
            for (int count = 0;; ++count) {
                // Sent before the next replacement starts: with finished at 0 the parent may kill
                // during the very first one.
                if (count == finished) (void)!write(pipeEnds[1], "x", 1);
                WriteFileAtomically(folder / "file", count % 2 ? old : fresh);
            }
        }
        char signal = 0;
        ASSERT_EQ(read(pipeEnds[0], &signal, 1), 1);
        // SIGKILL cannot be caught, so the writer gets no chance to tidy up. Waiting for it makes
        // sure that nothing changes the file while it is read.
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const std::string contents = ReadFile(folder / "file");
        EXPECT_TRUE(contents == old || contents == fresh) << "killed after " << finished << " replacements";
    }
}

}  // namespace
}  // namespace karvex
