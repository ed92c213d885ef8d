// The settings store against other processes, in both stores: a rival storing the user's value
// while this one reads with write-default, a lock file left by another user, a stopped lock
// holder, and a writer killed at random points.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "settings_fixture.h"

namespace {

constexpr std::uint32_t kGridOn = 1603;   // "Grid On"
constexpr std::uint32_t kSpacing = 1604;  // "Grid Spacing"

class StoreRivalsTest : public SettingsStoreTest {
 protected:
  void TearDown() override {
    SetSettingsLockWait(0);
    SettingsStoreTest::TearDown();
  }
  // The temporaries of the store file that are there now.
  int Temporaries() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().filename().string().find(".varenlok-new-") != std::string::npos) ++n;
    return n;
  }
  static std::string ByName(const char* key) {
    char buffer[64] = "<missing>";
    GetStrSettingByName(kSectionSessions, key, "", buffer, sizeof buffer, 0);
    return buffer;
  }
};
INSTANTIATE_TEST_SUITE_P(BothStores, StoreRivalsTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini),
                         StoreName);

// A byte through a pipe, as the two processes keep in step.
void Send(int fd) {
  char c = 1;
  while (write(fd, &c, 1) < 0 && errno == EINTR) {
  }
}
bool Receive(int fd) {
  char c;
  ssize_t n;
  while ((n = read(fd, &c, 1)) < 0 && errno == EINTR) {
  }
  return n == 1;
}

TEST_P(StoreRivalsTest, AValueStoredWhileAnotherProcessReadsWithWriteDefaultIsKept) {
  constexpr int kRounds = 150;
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t rival = fork();
  ASSERT_GE(rival, 0);
  if (rival == 0) {
    // The rival stores the user's values, each round after a pause of its own.
    std::mt19937 random(12345);
    for (int round = 0; round < kRounds && Receive(go[0]); ++round) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 800));
      std::string text = "user " + std::to_string(round);
      PutIntSetting(kSectionDisplay, kGridOn, 1000 + round);
      PutStrSetting(kSectionDisplay, kSpacing, text.c_str());
      PutStrSettingByName(kSectionSessions, "File1", text.c_str());
      Send(done[1]);
    }
    _exit(0);
  }
  int lost = 0;
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_EQ(PutStrSettingByName(kSectionDisplay, nullptr, nullptr), 1);
    ASSERT_EQ(PutStrSettingByName(kSectionSessions, nullptr, nullptr), 1);
    Send(go[1]);
    char buffer[64];
    GetIntSetting(kSectionDisplay, kGridOn, 7, 1);
    GetStrSetting(kSectionDisplay, kSpacing, "1.0", buffer, sizeof buffer, 1);
    GetStrSettingByName(kSectionSessions, "File1", "none", buffer, sizeof buffer, 1);
    ASSERT_TRUE(Receive(done[0]));
    std::string text = "user " + std::to_string(round);
    bool kept = GetIntSetting(kSectionDisplay, kGridOn, 7, 0) == 1000 + round &&
                Stored(kSectionDisplay, kSpacing) == text && ByName("File1") == text;
    if (!kept) ++lost;
  }
  int status = 0;
  ASSERT_EQ(waitpid(rival, &status, 0), rival);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (int fd : {go[0], go[1], done[0], done[1]}) close(fd);
  EXPECT_EQ(lost, 0) << "rounds in which a default overwrote the user's value";
}

// Runs what under another user when this test runs as root (the lock file is then one it can
// read and not write); otherwise here, with the lock file made read-only. True when it returned true.
bool AsAnotherUser(const std::string& dir, const std::string& lockFile, bool (*what)()) {
  if (geteuid() != 0) {
    chmod(lockFile.c_str(), 0444);
    return what();
  }
  chmod(dir.c_str(), 0777);  // the other user may make files in the store's directory
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(what() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_P(StoreRivalsTest, ALockFileTheUserCannotWriteDoesNotStopWrites) {
  ASSERT_EQ(PutIntSetting(kSectionDisplay, kGridOn, 1), 1);  // makes the lock file, as another user's run would
  const std::string lockFile = StoreFile() + ".lock";
  ASSERT_TRUE(std::filesystem::exists(lockFile));
  EXPECT_TRUE(AsAnotherUser(dir_, lockFile, [] {
    return PutIntSetting(kSectionDisplay, kGridOn, 5) == 1 && GetIntSetting(kSectionDisplay, kSpacing, 9, 1) == 9;
  }));
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 0, 0), 5);
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kSpacing, 0, 0), 9);
}

TEST_P(StoreRivalsTest, AStoppedLockHolderMakesWritesFailWithinTheBound) {
  ASSERT_EQ(PutIntSetting(kSectionDisplay, kGridOn, 1), 1);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    int fd = open((StoreFile() + ".lock").c_str(), O_RDONLY);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    Send(ready[1]);
    raise(SIGSTOP);  // hung while holding the lock
    _exit(0);
  }
  ASSERT_TRUE(Receive(ready[0]));
  int status = 0;
  ASSERT_EQ(waitpid(holder, &status, WUNTRACED), holder);
  ASSERT_TRUE(WIFSTOPPED(status));

  constexpr int kBoundMs = 300;
  SetSettingsLockWait(kBoundMs);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(PutIntSetting(kSectionDisplay, kGridOn, 2), 0);  // the store's failed write
  // A read with write-default that cannot write gives what a failed write gives in each store.
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kSpacing, 4, 1), Ini() ? 4 : -1);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 2 * kBoundMs / 1000.0 * 0.9) << "each write waited for the lock";
  EXPECT_LT(seconds, 30.0) << "a write must not wait for a hung holder";
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 0, 0), 1);

  kill(holder, SIGKILL);
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(PutIntSetting(kSectionDisplay, kGridOn, 3), 1) << "the lock is free again";
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 0, 0), 3);
}

// The store on disk for one test (the fixture's may be in memory), put back and removed after it.
struct StoreOnDisk {
  std::string& dir;
  std::string kept;
  explicit StoreOnDisk(std::string& fixtureDir) : dir(fixtureDir), kept(fixtureDir) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-settings-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    SetSettingsDirectory(dir.c_str());
  }
  ~StoreOnDisk() {
    std::error_code ec;
    if (dir != kept) std::filesystem::remove_all(dir, ec);
    dir = kept;
    SetSettingsDirectory(dir.c_str());
  }
};

TEST_P(StoreRivalsTest, AWriterKilledAnywhereLeavesAWholeStoreAndTheNextWriteNoTemporary) {
  // On disk, where a write's flush gives a kill time to land between the write and the rename.
  StoreOnDisk disk(dir_);
  constexpr int kKept = 40;
  for (int i = 0; i < kKept; ++i) {
    std::string key = "File" + std::to_string(i);
    ASSERT_EQ(PutStrSettingByName(kSectionSessions, key.c_str(), ("/parts/" + key + ".qxo").c_str()), 1);
  }
  ASSERT_EQ(PutStrSetting(kSectionDisplay, kSpacing, "x"), 1);
  std::mt19937 random(2718);
  int leftBehind = 0;
  for (int round = 0; round < 15; ++round) {
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      for (int i = 0;; ++i) {
        PutIntSetting(kSectionDisplay, kGridOn, i);
        PutStrSetting(kSectionDisplay, kSpacing, std::string(static_cast<std::size_t>(i % 97), 'x').c_str());
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // Every value stored before the writer started is there, whole.
    for (int i = 0; i < kKept; ++i) {
      std::string key = "File" + std::to_string(i);
      ASSERT_EQ(ByName(key.c_str()), "/parts/" + key + ".qxo") << "round " << round;
    }
    std::string spacing = Stored(kSectionDisplay, kSpacing);
    EXPECT_EQ(spacing, std::string(spacing.size(), 'x'));
    leftBehind += Temporaries();
    ASSERT_EQ(PutIntSetting(kSectionDisplay, kGridOn, -5), 1);
    EXPECT_EQ(Temporaries(), 0) << "round " << round;
  }
  RecordProperty("temporaries left by killed writers", leftBehind);
}

}  // namespace
