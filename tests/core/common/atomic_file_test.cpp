#include <gtest/gtest.h>

#include "common/atomic_file.h"
#include "support/test_support.h"

namespace braidor {
namespace {

TEST(ReadWholeFile, ReadsEveryByteOfAFileAndRefusesWhatIsNoFile) {
    test::ScratchDir dir;
    std::string bytes(200000, 'x');
    bytes[0] = '\0';
    bytes.back() = '\xff';
    test::write_file(dir / "data.bin", bytes);
    test::write_file(dir / "empty.bin", "");
    std::filesystem::create_directory(dir / "folder.xml");

    const auto read = read_whole_file(dir / "data.bin");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(*read, bytes);
    const auto empty = read_whole_file(dir / "empty.bin");
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(*empty, "");

    EXPECT_FALSE(read_whole_file(dir / "folder.xml").ok());
    EXPECT_FALSE(read_whole_file(dir / "missing.xml").ok());
}

TEST(WriteFileAtomically, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    test::ScratchDir dir;
    test::write_file(dir / "a.xml", "old contents that are longer");
    ASSERT_TRUE(write_file_atomically(dir / "a.xml", "new").ok());
    EXPECT_EQ(test::read_file(dir / "a.xml"), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace braidor
