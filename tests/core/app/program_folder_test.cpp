/*
 * Tests where the program keeps its data. choose_program_folder uses the program's own folder
 * while it can be written, and otherwise the user's data folder. describe_program_folder says
 * which one was chosen and why. xdg_data_folder works out that user data folder from XDG_DATA_HOME
 * and HOME.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/program_folder.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {
namespace fs = std::filesystem;

TEST(ProgramFolder, BesideTheProgramOnlyWhileThatFolderIsWritable) {
    test::ScratchDir dir;
    const fs::path program = dir / "bin";
    const fs::path data = dir / "data" / "Braidor";
    fs::create_directories(program);

    ProgramFolderChoice choice = choose_program_folder(program, data);
    EXPECT_EQ(choice.folder, program);
    EXPECT_EQ(choice.origin, ProgramFolderOrigin::beside_program);
    EXPECT_EQ(describe_program_folder(choice), program.string() + " (beside the program)");

    // Read and execute only, with no write permission for anyone, makes the program's folder
    // unwritable.
    fs::permissions(program, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    choice = choose_program_folder(program, data);
    EXPECT_EQ(choice.folder, data);
    EXPECT_EQ(choice.origin, ProgramFolderOrigin::user_data);
    EXPECT_EQ(describe_program_folder(choice),
              data.string() + " (the user's data folder: the program's folder is not writable)");
    // Without a user data folder, the program's folder all the same.
    EXPECT_EQ(choose_program_folder(program, {}).folder, program);
    EXPECT_EQ(choose_program_folder(dir / "missing", data).folder, data);
    // Write permission is restored so the scratch folder can be removed.
    fs::permissions(program, fs::perms::owner_all);
}

TEST(ProgramFolder, XdgDataFolder) {
    struct Case {
        const char* xdg_data_home;
        const char* home;
        fs::path expected;
    };
    // An absolute XDG_DATA_HOME is used as it is. An unset, empty or relative one falls back to
    // HOME/.local/share. With no HOME, or an empty one, there is no folder.
    const Case cases[] = {
        {"/x/data", "/home/ann", "/x/data/Braidor"},
        {nullptr, "/home/ann", "/home/ann/.local/share/Braidor"},
        {"", "/home/ann", "/home/ann/.local/share/Braidor"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/Braidor"},
        {nullptr, nullptr, {}},
        {nullptr, "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xdg_data_folder(c.xdg_data_home, c.home), c.expected)
            << (c.xdg_data_home ? c.xdg_data_home : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

}  // namespace
}  // namespace braidor::app
