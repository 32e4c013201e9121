// Bad settings assets: numbers out of range, paths that leave the assets folder and assets that
// name themselves are refused with a message naming the file and the field, never a crash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The underlying type is fixed at 32 bits, so a JSON value such as 99999999999 cannot be held and
// has to be refused rather than cut down to some other enumerator.
enum class Kind : int32_t { A = 0, B = 1 };
struct Item {
    int count = 3;
    Kind kind = Kind::A;
    ENGINE_REFLECT(count, kind)
};
struct Numbers {
    float speed = 1.5f;
    double exact = 0;
    std::vector<Item> items;
    Vector3 offset{0};
    ENGINE_REFLECT(speed, exact, items, offset)
};
struct Holder {
    std::shared_ptr<Numbers> ref;
    ENGINE_REFLECT(ref)
};
// A node's next may be given either as the path of another asset or as a nested object written in
// place; B.json below uses the nested form.
struct Node {
    std::shared_ptr<Node> next;
    ENGINE_REFLECT(next)
};

// root/assets is the assets folder; root/outside.json lies next to it.
class ResourcesBadInput : public ::testing::Test {
  protected:
    // The process id in the name keeps test runs going on at the same time from deleting each
    // other's files.
    fs::path root = fs::temp_directory_path() / ("tr-bad-assets-" + std::to_string(::getpid()));
    fs::path assets = root / "assets";
    void SetUp() override {
        // Clears whatever an aborted run with the same process id left behind. Creating Sub also
        // creates root and assets above it.
        fs::remove_all(root);
        fs::create_directories(assets / "Sub");
        Resources::SetAssetsDir(assets);
    }
    void TearDown() override {
        // The assets folder is a process-wide setting, so it goes back to the source tree's own
        // folder before this one disappears; later tests in the same binary would otherwise look
        // in a deleted directory.
        Resources::SetAssetsDir(TR_SOURCE_DIR "/assets");
        fs::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line loads it.
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }
};

TEST_F(ResourcesBadInput, NumbersOutOfRangeNameTheField) {
    // The limits are tested at two levels. 1e400 overflows even a double and is reported as
    // invalid JSON, while 1e300 fits a double but not the float field, so it is out of range.
    // 4294967296 is 2^32, which plain narrowing to 32 bits would turn into a believable 0.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"speed": 1e400})", "field 'speed': not valid JSON"},
        {R"({"exact": -1e400})", "field 'exact': not valid JSON"},
        {R"({"items": [{"count": 1}, {"count": 1e400}]})", "field 'items[1].count': not valid JSON"},
        {R"({"speed": 1e300})", "field 'speed': number out of range"},
        {R"({"offset": [1, 1e39, 0]})", "field 'offset[1]': number out of range"},
        {R"({"items": [{"count": 18446744073709551615}]})", "field 'items[0].count': integer out of range"},
        {R"({"items": [{"count": 4294967296}]})", "field 'items[0].count': integer out of range"},
        {R"({"items": [{"kind": 99999999999}]})", "field 'items[0].kind': integer out of range"},
        {R"({"items": [{"count": 1.5}]})", "field 'items[0].count': expected an integer"},
        {R"({"items": [)", "field 'items[0]': not valid JSON"},
        {"", "not valid JSON"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new asset name for each case keeps the problem recorded for one from being read as the
        // answer for the next.
        const std::string name = "Case" + std::to_string(n++);
        Write(assets / (name + ".json"), c.text);
        // The capture has to exist before the load, because the message is written while loading.
        LogCapture log;
        EXPECT_EQ(Resources::Load<Numbers>(name), nullptr);
        EXPECT_TRUE(log.Contains((assets / (name + ".json")).string() + ": " + c.expect)) << log.Text();
        EXPECT_NE(Resources::Problem(name).find(c.expect), std::string::npos) << Resources::Problem(name);
        // Parse works on the text alone and knows no file, so its error is checked for the field
        // part only, without the path in front.
        Numbers parsed;
        std::string error;
        EXPECT_FALSE(Resources::Parse(c.text, parsed, &error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    // The largest finite values still load.
    Write(assets / "Edge.json", R"({"speed": 3.4e38, "exact": 1.7e308, "items": [{"count": -2147483648}]})");
    // 3.4e38 lies just below the float limit of about 3.4028e38, and 1.7e308 below the double
    // limit of about 1.7977e308.
    auto edge = Resources::Load<Numbers>("Edge");
    ASSERT_TRUE(edge) << Resources::Problem("Edge");
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(edge->items[0].count, -2147483647 - 1);
}

TEST_F(ResourcesBadInput, PathsStayInsideTheAssetsFolder) {
    // This file exists and would parse, so a refusal below comes from the path rule and not from a
    // missing or broken file.
    Write(root / "outside.json", R"({"speed": 99})");
    Write(assets / "Sub" / "Inside.json", R"({"speed": 2})");
    fs::create_symlink(root / "outside.json", assets / "LinkOut.json");
    fs::create_symlink(assets / "Sub" / "Inside.json", assets / "LinkIn.json");
    // Links the parent folder itself, so "Up/outside" reaches root/outside.json without any '..'
    // in the path. A check of the text alone would let it through.
    fs::create_symlink(root, assets / "Up");

    struct Case {
        std::string path;
        const char* expect;
    } refused[] = {
        {"../outside", "'..'"},
        {"Sub/../../outside", "'..'"},
        {(root / "outside").string(), "absolute path"},
        {"LinkOut", "link that leads out"},
        {"Up/outside", "link that leads out"},
        {"", "empty asset path"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        EXPECT_EQ(Resources::Load<Numbers>(c.path), nullptr);
        EXPECT_TRUE(log.Contains(c.expect)) << log.Text();
        // Named from another asset, the refusal names the field too.
        const std::string holder = "Holder" + std::to_string(&c - refused);
        // The path is written through the JSON library so that it is quoted and escaped properly.
        // For the last case ref becomes an empty string, which must also be refused and not taken
        // as a null reference.
        Write(assets / (holder + ".json"), nlohmann::json{{"ref", c.path}}.dump());
        EXPECT_EQ(Resources::Load<Holder>(holder), nullptr);
        EXPECT_NE(Resources::Problem(holder).find("field 'ref': cannot use asset"), std::string::npos)
            << Resources::Problem(holder);
        EXPECT_NE(Resources::Problem(holder).find(c.expect), std::string::npos) << Resources::Problem(holder);
    }
    // Inside the folder, sub-folders and links that stay inside are fine.
    ASSERT_TRUE(Resources::Load<Numbers>("Sub/Inside"));
    ASSERT_TRUE(Resources::Load<Numbers>("LinkIn"));
    EXPECT_FLOAT_EQ(Resources::Load<Numbers>("LinkIn")->speed, 2);
    Write(assets / "Missing.json", R"({"ref": "Nowhere"})");
    EXPECT_EQ(Resources::Load<Holder>("Missing"), nullptr);
    EXPECT_NE(Resources::Problem("Missing").find("field 'ref': cannot use asset 'Nowhere': missing"),
              std::string::npos)
        << Resources::Problem("Missing");
}

TEST_F(ResourcesBadInput, AssetsThatNameThemselvesAreRefused) {
    // Loop names itself directly. A names B, and B names A again from one level deeper, so the
    // cycle closes through two files and a nested object.
    Write(assets / "Loop.json", R"({"next": "Loop"})");
    Write(assets / "A.json", R"({"next": "B"})");
    Write(assets / "B.json", R"({"next": {"next": "A"}})");
    EXPECT_EQ(Resources::Load<Node>("Loop"), nullptr);
    EXPECT_NE(Resources::Problem("Loop").find("field 'next'"), std::string::npos)
        << Resources::Problem("Loop");
    // Only A is loaded here, yet B has a problem to report as well, because B is read on A's
    // behalf. Its field path is 'next.next', counted from the top of B.json.
    EXPECT_EQ(Resources::Load<Node>("A"), nullptr);
    EXPECT_NE(Resources::Problem("A").find("field 'next'"), std::string::npos) << Resources::Problem("A");
    EXPECT_NE(Resources::Problem("B").find("field 'next.next'"), std::string::npos)
        << Resources::Problem("B");
}

}  // namespace
