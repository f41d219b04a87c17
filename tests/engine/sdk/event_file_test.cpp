/*
 * Writes through EventFile into the data folder and reads back what is left there, once under a
 * byte limit and once where its folder cannot be made.
 */
#include "engine/sdk/event_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "support/engine/engine_test.h"

namespace karvex::sdk {
namespace {

using EventFileTest = EngineTest;

TEST_F(EventFileTest, KeepsTheNewestRecordsWithinItsLimit) {
    const auto path = DataPath() / "logs" / "records";
    {
        // The inner scope closes the file before it is read. Each short line takes five bytes with
        // its newline, so two fill the limit: "eeee" moves "cccc" and "dddd" to ".1" in place of
        // the first pair, and the long line is dropped.
        EventFile file(path, 10);
        for (const char* line : {"aaaa", "bbbb", "cccc", "far too long to fit", "dddd", "eeee"}) file.Append(line);
    }
    EXPECT_EQ(ReadFile(path), "eeee\n");
    EXPECT_EQ(ReadFile(path.string() + ".1"), "cccc\ndddd\n");
}

TEST_F(EventFileTest, WarnsOnceWhenItCannotWrite) {
    WriteFileAtomically(DataPath() / "logs", "a file where the folder should be");
    EventFile file(DataPath() / "logs" / "records");
    for (int attempt = 0; attempt < 4; ++attempt) {
        file.Append("lost");
        file.Flush();
    }
    EXPECT_EQ(TakeLogged("Records are being lost"), 1);
}

}  // namespace
}  // namespace karvex::sdk
