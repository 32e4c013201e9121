// The game-wide facade: works before anything is opened, switches stores, finds the data folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/platform/prefs/PrefsTestSupport.hpp"

namespace prefs {
namespace {

// Runs the static PlayerPrefs calls against a store in memory and one on disk, then checks how
// DefaultDataDir picks a folder from the environment. The current store is shared by the whole
// process, so the fixture closes it before and after each test and no test starts with another's
// values. Environment variables are process-wide too, so EnvOverride saves the old value and puts
// it back when its scope ends.
class PlayerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { PlayerPrefs::Close(); }
    void TearDown() override { PlayerPrefs::Close(); }
};

TEST_F(PlayerPrefsTest, FallsBackToInMemoryWhenNothingWasOpened) {
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
    ASSERT_TRUE(PlayerPrefs::SetInt("coins", 5));
    ASSERT_TRUE(PlayerPrefs::SetFloat("volume", 0.25f));
    ASSERT_TRUE(PlayerPrefs::SetString("car", "van"));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("car"), "van");
    // "coins" holds the int 5 here, so reading it as a string gives the caller's default, not "5".
    EXPECT_EQ(PlayerPrefs::GetString("coins", "none"), "none");
    ASSERT_NE(PlayerPrefs::Current(), nullptr);
    // An empty path is what marks a store that has no file behind it.
    EXPECT_TRUE(PlayerPrefs::Current()->Path().empty());
    PlayerPrefs::DeleteKey("coins");
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_TRUE(PlayerPrefs::HasKey("car"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("car"));
    // Closing drops the in-memory values; the next call starts over.
    ASSERT_TRUE(PlayerPrefs::SetInt("coins", 5));
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(PlayerPrefsTest, OpenedFolderKeepsValuesAndAFailedOpenKeepsTheCurrentStore) {
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path(), &error)) << error;
    EXPECT_EQ(PlayerPrefs::Current()->Path(), dir.path() / "prefs.sqlite3");
    ASSERT_TRUE(PlayerPrefs::SetInt("best", 900));

    // Kept only to compare addresses: after the failed Open the very same store must still be
    // current.
    Store* before = PlayerPrefs::Current();
    // A regular file cannot have a folder beneath it, so this Open fails for every user, root
    // included.
    const auto blocker = dir.path() / "blocker";
    test::WriteAll(blocker, "x");
    EXPECT_FALSE(PlayerPrefs::Open(blocker / "data", &error));
    EXPECT_NE(error.find((blocker / "data").string()), std::string::npos) << error;
    EXPECT_EQ(PlayerPrefs::Current(), before);
    EXPECT_EQ(PlayerPrefs::GetInt("best"), 900);

    // The value must vanish in memory and come back after reopening, which shows that 900 was read
    // from disk.
    PlayerPrefs::UseInMemory();
    EXPECT_FALSE(PlayerPrefs::HasKey("best"));
    ASSERT_TRUE(PlayerPrefs::Open(dir.path(), &error)) << error;
    EXPECT_EQ(PlayerPrefs::GetInt("best"), 900);
}

// Sets or clears an environment variable for one scope.
class EnvOverride {
  public:
    EnvOverride(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied before setenv or unsetenv runs, because either may invalidate the pointer getenv
        // gave. An unset variable leaves old_ empty, which the destructor tells apart from a
        // variable set to "".
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

  private:
    // Not copied, so the name must outlive this object; the callers pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PrefsDefaultDataDir, FollowsXdgThenHomeThenTheWorkingFolder) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::filesystem::path want;
    };
    // An empty variable counts as unset: "" with "/home/p" gives the folder under home, just as
    // nullopt does.
    const std::vector<Case> cases = {
        {"/x/data", "/home/p", "/x/data/traffic-racer"},
        {"/x/data", std::nullopt, "/x/data/traffic-racer"},
        {"", "/home/p", "/home/p/.local/share/traffic-racer"},
        {std::nullopt, "/home/p", "/home/p/.local/share/traffic-racer"},
        {"", "", "./traffic-racer-data"},
        {std::nullopt, std::nullopt, "./traffic-racer-data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)") + " / " + c.home.value_or("(unset)"));
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.want);
    }
}

}  // namespace
}  // namespace prefs
