// The menu as a player meets it: the real game driven by an input script, from the menu into a
// race and back, and the menu's first frame in a window under Xvfb.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/prefs/PlayerPrefs.hpp"
#include "tests/support/VirtualDisplay.hpp"

namespace fs = std::filesystem;
using prefs::PlayerPrefs;

namespace {

fs::path Fresh(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("menu-play-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(d);
    fs::create_directories(d / "data");
    return d;
}

// A player who has done the tutorial: the game starts at the loading scene and goes to the menu.
void TutorialDone(const fs::path& data) {
    std::string error;
    ASSERT_TRUE(PlayerPrefs::Open(data, &error)) << error;
    PlayerPrefs::SetInt("is.tutorial.level", 1);
    PlayerPrefs::Close();
}

int RunGame(const std::string& args, const fs::path& log) {
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" + std::string(TR_APP_PATH) +
                            "' " + args + " >'" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& p) {
    std::ifstream f(p);
    return {std::istreambuf_iterator<char>(f), {}};
}

constexpr const char* kIntoARace =
    "# past the first car's unlock popup, then the level race\n"
    "1.0 click UnlockContinueButton\n"
    "1.5 click RaceButton\n"
    "2.0 click LevelRaceButton\n";

TEST(MenuPlay, AScriptClicksFromTheMenuIntoARaceAndBack) {
    const fs::path dir = Fresh("script");
    TutorialDone(dir / "data");
    { std::ofstream(dir / "in.txt") << kIntoARace << "4.0 quit\n"; }
    ASSERT_EQ(RunGame("--headless --data-dir '" + (dir / "data").string() + "' --input '" +
                          (dir / "in.txt").string() + "' --seconds 30 --summary '" +
                          (dir / "race.json").string() + "'",
                      dir / "log1.txt"),
              0)
        << Slurp(dir / "log1.txt");
    const auto race = nlohmann::json::parse(Slurp(dir / "race.json"));
    EXPECT_EQ(race["scene"].get<std::string>().rfind("Race ", 0), 0u) << race.dump();
    ASSERT_TRUE(race.contains("race"));
    EXPECT_FALSE(race["race"]["endless"].get<bool>());

    // A second run in the same folder: into the next race scene, pause, back to the menu.
    {
        std::ofstream(dir / "in.txt") << kIntoARace << "4.0 click PauseButton\n"
                                      << "4.5 click PauseMenuButton\n"
                                      << "7.0 quit\n";
    }
    ASSERT_EQ(RunGame("--headless --data-dir '" + (dir / "data").string() + "' --input '" +
                          (dir / "in.txt").string() + "' --seconds 30 --summary '" +
                          (dir / "menu.json").string() + "'",
                      dir / "log2.txt"),
              0)
        << Slurp(dir / "log2.txt");
    const auto menu = nlohmann::json::parse(Slurp(dir / "menu.json"));
    EXPECT_EQ(menu["scene"], "Main Menu") << menu.dump() << Slurp(dir / "log2.txt");

    // The menu's "Quit" ends the game.
    {
        std::ofstream(dir / "in.txt")
            << "1.0 click RaceButton\n1.2 click ModeBackButton\n1.5 click QuitButton\n";
    }
    ASSERT_EQ(RunGame("--headless --data-dir '" + (dir / "data").string() + "' --input '" +
                          (dir / "in.txt").string() + "' --seconds 30 --summary '" +
                          (dir / "quit.json").string() + "'",
                      dir / "log3.txt"),
              0)
        << Slurp(dir / "log3.txt");
    const auto quit = nlohmann::json::parse(Slurp(dir / "quit.json"));
    EXPECT_EQ(quit["scene"], "Main Menu");
    EXPECT_LT(quit["seconds"].get<double>(), 2.0);

    std::string error;
    ASSERT_TRUE(PlayerPrefs::Open(dir / "data", &error)) << error;
    // Two races, one scene further each time.
    const int last = PlayerPrefs::GetInt("last.scene", -1);
    EXPECT_GE(last, 0);
    EXPECT_LE(last, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedPlayerCarIndex", -1), 0);
    PlayerPrefs::Close();
    PlayerPrefs::UseInMemory();
    fs::remove_all(dir);
}

struct Rgb {
    float r, g, b;
    float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

class MenuWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { display_.Start(); }
    static void TearDownTestSuite() { display_.Stop(); }
    static inline testsupport::VirtualDisplay display_;
};

TEST_F(MenuWindow, TheCarStandsOnItsStageAboveTheStripAndTheButtons) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display and no Xvfb";
    const fs::path dir = Fresh("window");
    { std::ofstream(dir / "in.txt") << "0.5 click UnlockContinueButton\n"; }
    const fs::path png = dir / "menu.png";
    // The GL driver leaks at unload; the sound device is not needed to see the menu.
    const int rc =
        RunGame("--scene 'Main Menu' --seconds 3 --seed 2 --data-dir '" + (dir / "data").string() +
                    "' --input '" + (dir / "in.txt").string() + "' --screenshot '" + png.string() + "'",
                dir / "log.txt");
    ASSERT_EQ(rc, 0) << Slurp(dir / "log.txt");
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << Slurp(dir / "log.txt");
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        return Rgb{float(p[0]), float(p[1]), float(p[2])};
    };
    auto share = [&](float x0, float y0, float x1, float y1, auto test) {
        int all = 0, hit = 0;
        for (int y = int(y0 * h); y < int(y1 * h); y += 2)
            for (int x = int(x0 * w); x < int(x1 * w); x += 2, ++all) hit += test(at(x, y)) ? 1 : 0;
        return all ? float(hit) / float(all) : 0.0f;
    };
    // The first car's yellow paint in the middle of the screen, on the lit stage.
    const auto yellow = [](const Rgb& p) { return p.r > 120 && p.g > 90 && p.b < 0.55f * p.g; };
    EXPECT_GT(share(0.3f, 0.25f, 0.7f, 0.6f, yellow), 0.12f) << "no car in the showroom";
    // The hall around it stays dark at the top.
    EXPECT_LT(share(0.25f, 0.12f, 0.75f, 0.2f, [](const Rgb& p) { return p.luma() > 120; }), 0.2f);
    // The strip: a dark band of entries across the screen above the buttons, the shown car's
    // entry lit in orange at its left.
    EXPECT_GT(share(0.2f, 0.68f, 0.95f, 0.78f, [](const Rgb& p) { return p.luma() < 70; }), 0.5f);
    const auto orange = [](const Rgb& p) { return p.r > 180 && p.g > 90 && p.g < 190 && p.b < 80; };
    EXPECT_GT(share(0.03f, 0.67f, 0.15f, 0.74f, orange), 0.4f) << "the shown car's entry is not lit";
    // The race button, orange, under the strip in the middle; the garage button blue at the right.
    EXPECT_GT(share(0.4f, 0.86f, 0.6f, 0.94f, orange), 0.6f) << "no race button";
    EXPECT_GT(share(0.82f, 0.86f, 0.95f, 0.94f, [](const Rgb& p) { return p.b > 180 && p.r < 90; }), 0.5f)
        << "no garage button";
    stbi_image_free(px);
    fs::remove_all(dir);
}

}  // namespace
