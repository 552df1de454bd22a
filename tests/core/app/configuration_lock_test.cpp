// The configuration lock: one holder at a time, across processes and within
// one; the lock of a process that ended without letting go is taken over.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/configuration_lock.h"
#include "app/session.h"
#include "app/settings.h"
#include "support/test_support.h"

namespace braidor::app {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct LockFixture : ::testing::Test {
    LockFixture() { fs::create_directories(configuration); }
    test::ScratchDir home;
    fs::path configuration = home / "PROJECTS" / "Plant1";
};

TEST_F(LockFixture, OneHolderAtATimeAndTheFileGoesWithTheLastOne) {
    const fs::path file = lock_file_of(configuration);
    EXPECT_EQ(file, home / "PROJECTS" / ".Plant1.braidor-lock");
    {
        Result<ConfigurationLock> first = ConfigurationLock::take(configuration, 0ms);
        ASSERT_TRUE(first) << first.failure().message;
        EXPECT_EQ(lock_holder(file), static_cast<long>(::getpid()));

        ConfigurationLock::Refusal refusal = ConfigurationLock::Refusal::unavailable;
        const auto started = std::chrono::steady_clock::now();
        const Result<ConfigurationLock> second = ConfigurationLock::take(configuration, 200ms, &refusal);
        ASSERT_FALSE(second);
        EXPECT_GE(std::chrono::steady_clock::now() - started, 200ms);
        EXPECT_EQ(refusal, ConfigurationLock::Refusal::held);
        EXPECT_NE(second.failure().message.find("Configuration \"Plant1\" is in use by another window of this process (" +
                                                std::to_string(::getpid()) + ")"),
                  std::string::npos)
            << second.failure().message;

        ConfigurationLock moved = std::move(*first);
        EXPECT_TRUE(moved.held());
        EXPECT_FALSE(ConfigurationLock::take(configuration, 0ms));
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(ConfigurationLock::take(configuration, 0ms));
}

TEST_F(LockFixture, AWaitingWriterGetsTheLockWhenTheHolderLetsGo) {
    Result<ConfigurationLock> first = ConfigurationLock::take(configuration, 0ms);
    ASSERT_TRUE(first);
    std::thread holder([lock = std::move(*first)]() mutable {
        std::this_thread::sleep_for(150ms);
        lock.release();
    });
    const Result<ConfigurationLock> second = ConfigurationLock::take(configuration, 5s);
    holder.join();
    ASSERT_TRUE(second) << second.failure().message;
    EXPECT_TRUE(fs::exists(lock_file_of(configuration)));
}

TEST_F(LockFixture, TheLockOfAnotherProcessIsNamedAndThatOfAKilledOneTakenOver) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Result<ConfigurationLock> held = ConfigurationLock::take(configuration, 0ms);
        const char byte = held ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        ::pause();  // until killed: the lock is never let go
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(byte, 'y');
    const Result<ConfigurationLock> refused = ConfigurationLock::take(configuration, 100ms);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.failure().message.find("in use by process " + std::to_string(child)), std::string::npos)
        << refused.failure().message;

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(lock_holder(lock_file_of(configuration)), static_cast<long>(child));  // the file stays behind
    const Result<ConfigurationLock> taken = ConfigurationLock::take(configuration, 0ms);
    ASSERT_TRUE(taken) << taken.failure().message;
    EXPECT_EQ(lock_holder(lock_file_of(configuration)), static_cast<long>(::getpid()));
}

TEST_F(LockFixture, ALockFileThatCannotBeMadeIsSaid) {
    // A configurations folder that is not there (or cannot be written).
    ConfigurationLock::Refusal refusal = ConfigurationLock::Refusal::held;
    const Result<ConfigurationLock> lock = ConfigurationLock::take(home / "gone" / "Plant1", 0ms, &refusal);
    ASSERT_FALSE(lock);
    EXPECT_EQ(refusal, ConfigurationLock::Refusal::unavailable);
    EXPECT_NE(lock.failure().message.find("cannot be created (No such file or directory)"), std::string::npos)
        << lock.failure().message;
}

// Two configurator sessions on one program folder: the configuration one has
// open is refused to the other, at start and when opened.
TEST_F(LockFixture, ASecondConfiguratorSessionIsToldTheConfigurationIsInUse) {
    Session first(9, home.path(), ConfigurationHold::while_active);
    ASSERT_TRUE(first.activate("Plant1"));
    ASSERT_TRUE(first.save_settings());

    Session second(9, home.path(), ConfigurationHold::while_active);
    EXPECT_FALSE(second.has_configuration());
    EXPECT_NE(second.start_refusal().find("Configuration \"Plant1\" is in use"), std::string::npos)
        << second.start_refusal();
    const Status opened = second.activate("Plant1");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.message().find("is in use"), std::string::npos);

    // A command session takes the lock only while it writes.
    Session command(9, home.path());
    EXPECT_EQ(command.configuration_name(), "Plant1");
    EXPECT_FALSE(ConfigurationLock::take(command.configuration_path(), 0ms));

    ASSERT_TRUE(first.activate({}));
    EXPECT_TRUE(second.activate("Plant1"));
    EXPECT_FALSE(first.activate("Plant1"));
}

TEST_F(LockFixture, SavedSettingsKeepWhatAnotherInstanceChangedMeanwhile) {
    Session first(9, home.path(), ConfigurationHold::while_active);
    Session second(9, home.path(), ConfigurationHold::while_active);
    first.settings().ip_address = "10.0.0.7";
    first.settings().enable_internet = true;
    ASSERT_TRUE(first.save_settings());
    second.settings().language = "Italiano";
    ASSERT_TRUE(second.save_settings());

    const Settings saved = read_settings(home / "Braidor.xml");
    EXPECT_EQ(saved.ip_address, "10.0.0.7");
    EXPECT_TRUE(saved.enable_internet);
    EXPECT_EQ(saved.language, "Italiano");
    // What the second instance now holds is what the file holds.
    EXPECT_EQ(second.settings().ip_address, "10.0.0.7");
}

}  // namespace
}  // namespace braidor::app
