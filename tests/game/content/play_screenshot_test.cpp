// A race as a player sees it: the real game in a window under Xvfb, throttle held, the last
// frame saved with --screenshot and read back. The sky must be at the top, the asphalt below the
// horizon, the player's car (its paint) low in the middle, and the frame neither blank nor black.
// A script that ends the run with `quit` leaves its last frame too.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/KL_KorvelProperties.hpp"
#include "platform/engine/Engine.hpp"
#include "tests/support/VirtualDisplay.hpp"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    float r, g, b;
    float luma() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    Rgb at(int x, int y) const {
        const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 3];
        return {float(p[0]), float(p[1]), float(p[2])};
    }
    // The share of pixels in the box (fractions of the frame) that pass `test`.
    template <class F>
    float Share(float x0, float y0, float x1, float y1, F test) const {
        int n = 0, hit = 0;
        for (int y = int(y0 * h); y < int(y1 * h); ++y)
            for (int x = int(x0 * w); x < int(x1 * w); ++x, ++n) hit += test(at(x, y)) ? 1 : 0;
        return n ? float(hit) / float(n) : 0;
    }
};

// Same hue as the paint (a lit or shaded surface scales all three channels), not too dark to tell.
bool LooksLike(const Rgb& p, const engine::Color& paint, float minLuma, float tolerance) {
    const float ps = paint.r + paint.g + paint.b, s = p.r + p.g + p.b;
    if (s < 1 || p.luma() < minLuma) return false;
    const float dr = p.r / s - paint.r / ps, dg = p.g / s - paint.g / ps, db = p.b / s - paint.b / ps;
    return dr * dr + dg * dg + db * db < tolerance;
}

bool Asphalt(const Rgb& p) {
    const float hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi - lo < 18 && p.luma() < 140;
}

struct Shot {
    const char* scene;
    bool night;
};

class PlayScreenshot : public ::testing::TestWithParam<Shot> {
  protected:
    static void SetUpTestSuite() { display_.Start(); }
    static void TearDownTestSuite() { display_.Stop(); }

    // Runs the game with the throttle held (for six seconds, or until the script's own end) and
    // loads its last frame.
    Image Play(const std::string& scene, const std::string& script = "0.2 key down Up\n",
               const std::string& stop = "--seconds 6") {
        const fs::path dir = fs::temp_directory_path() / ("play-shot-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        { std::ofstream(dir / "input.txt") << script; }
        const fs::path png = dir / "frame.png";
        // The GL driver leaks at unload; the sound device is not needed to see the race.
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy '" +
                                std::string(TR_APP_PATH) + "' --scene '" + scene + "' " + stop +
                                " --seed 3 --data-dir '" + (dir / "data").string() + "' --input '" +
                                (dir / "input.txt").string() + "' --screenshot '" + png.string() + "' >'" +
                                (dir / "log.txt").string() + "' 2>&1";
        const int rc = std::system(cmd.c_str());
        Image img;
        int n = 0;
        unsigned char* data = stbi_load(png.c_str(), &img.w, &img.h, &n, 3);
        std::ifstream log(dir / "log.txt");
        log_.assign(std::istreambuf_iterator<char>(log), {});
        EXPECT_EQ(rc, 0) << log_;
        if (data) {
            img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 3);
            stbi_image_free(data);
        }
        fs::remove_all(dir);
        return img;
    }

    // The paint of the car a fresh player drives: nothing is painted yet, so the settings' default
    // body colour.
    static engine::Color PlayerPaint() {
        auto* props = KL_KorvelProperties::Instance();
        return props ? props->_defaultBodyColor : engine::Color::Clear();
    }

    static inline testsupport::VirtualDisplay display_;
    std::string log_;
};

TEST_P(PlayScreenshot, SkyRoadAndCarWhereTheyBelong) {
    const Shot& c = GetParam();
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display and no Xvfb";
    const engine::Color paint = PlayerPaint();
    ASSERT_GT(paint.a, 0) << "no paint colour for the catalogue's first car";

    const Image img = Play(c.scene);
    ASSERT_EQ(img.w, 1280) << log_;
    ASSERT_EQ(img.h, 720);

    // Not blank, not black: the frame has light and detail.
    double sum = 0, sq = 0;
    for (int y = 0; y < img.h; y += 4)
        for (int x = 0; x < img.w; x += 4) {
            const float l = img.at(x, y).luma();
            sum += l;
            sq += double(l) * l;
        }
    const double n = double(img.w / 4) * (img.h / 4), mean = sum / n,
                 spread = std::sqrt(sq / n - mean * mean);
    EXPECT_GT(mean, c.night ? 8 : 50);
    EXPECT_GT(spread, c.night ? 8 : 15) << "a flat frame";

    // The sky: the top band over the road, blue by day, dark blue by night.
    const float sky = img.Share(0.42f, 0.0f, 0.58f, 0.08f, [&](const Rgb& p) {
        return c.night ? (p.luma() < 45 && p.b >= p.r) : (p.b > p.r + 40 && p.b > 150);
    });
    EXPECT_GT(sky, 0.8f) << "top band is not sky";

    // The road: grey asphalt across the bottom band, beside the car.
    const float road = img.Share(0.05f, 0.86f, 0.35f, 0.98f, Asphalt) / 2 +
                       img.Share(0.65f, 0.86f, 0.95f, 0.98f, Asphalt) / 2;
    EXPECT_GT(road, 0.6f) << "bottom band is not road";
    // By day, asphalt is never in the sky band (at night both are near black).
    if (!c.night) {
        EXPECT_LT(img.Share(0.42f, 0.0f, 0.58f, 0.08f, Asphalt), 0.05f);
    }

    // The player's car: its paint fills a good part of the lower middle, and little of the rest.
    // At night the blue ambient light and the dark shift the hue a little.
    const float minLuma = c.night ? 20 : 60, tolerance = c.night ? 0.012f : 0.004f;
    const auto isPaint = [&](const Rgb& p) { return LooksLike(p, paint, minLuma, tolerance); };
    const float carBox = img.Share(0.38f, 0.4f, 0.62f, 0.8f, isPaint);
    // At night the lit tail lamps tint the back of the car red.
    EXPECT_GT(carBox, c.night ? 0.08f : 0.12f) << "the car's paint is not in the lower middle";
    const float top = img.Share(0.0f, 0.0f, 1.0f, 0.3f, isPaint);
    EXPECT_LT(top, 0.02f);

    if (c.night) {
        // Night looks like night: the sky band is far darker than a day's.
        EXPECT_LT(img.Share(0.42f, 0.0f, 0.58f, 0.08f, [](const Rgb& p) { return p.luma() > 80; }), 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Races, PlayScreenshot,
                         ::testing::Values(Shot{"Race Day", false}, Shot{"Race Night", true}),
                         [](const auto& info) { return info.param.night ? "Night" : "Day"; });

class PlayScreenshotAtQuit : public PlayScreenshot {};

// The run ends between frames, when the back buffer of the last frame has been swapped away.
TEST_F(PlayScreenshotAtQuit, AScriptThatQuitsLeavesItsLastFrame) {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) GTEST_SKIP() << "no display and no Xvfb";
    const Image img = Play("Race Day", "0.2 key down Up\n3 quit\n", "");
    ASSERT_EQ(img.w, 1280) << log_;
    ASSERT_EQ(img.h, 720);
    EXPECT_GT(img.Share(0.42f, 0.0f, 0.58f, 0.08f, [](const Rgb& p) { return p.b > p.r + 40 && p.b > 150; }),
              0.8f)
        << "top band is not sky";
    EXPECT_GT(img.Share(0.05f, 0.86f, 0.35f, 0.98f, Asphalt), 0.6f) << "bottom band is not road";
}

}  // namespace
