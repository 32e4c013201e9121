// The service stand-ins' events log is rolled over at its stated size, so a long run keeps a
// bounded log on disk and in memory.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/Analytics.hpp"

namespace fs = std::filesystem;

namespace {

// Every line of the file is one whole JSON event.
size_t WholeLines(const fs::path& file) {
    std::ifstream in(file);
    size_t n = 0;
    for (std::string line; std::getline(in, line); ++n)
        EXPECT_TRUE(nlohmann::json::accept(line)) << file << " line " << n;
    return n;
}

TEST(EventsLogTest, TheLogRollsOverAtItsStatedSizeAndKeepsWholeLines) {
    std::string dir = (fs::temp_directory_path() / "tr-events-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const fs::path log = fs::path(dir) / "events.jsonl";
    // An earlier run's log is carried on from its size.
    std::ofstream(log) << std::string(services::kEventsLogMaxBytes - 100, ' ') << "\n";
    services::SetServicesDataDir(dir);
    const std::string padding(200, 'x');
    size_t written = 0;
    while (written < 3 * services::kEventsLogMaxBytes) {
        services::Analytics::LogEvent("soak", {{"padding", padding}});
        written += padding.size() + 80;
    }
    services::SetServicesDataDir({});
    EXPECT_LE(fs::file_size(log), services::kEventsLogMaxBytes);
    ASSERT_TRUE(fs::exists(log.string() + ".1"));
    EXPECT_LE(fs::file_size(log.string() + ".1"), services::kEventsLogMaxBytes);
    EXPECT_GT(fs::file_size(log.string() + ".1"), services::kEventsLogMaxBytes - 1000);
    EXPECT_GT(WholeLines(log), 0u);
    EXPECT_GT(WholeLines(log.string() + ".1"), 0u);
    EXPECT_FALSE(fs::exists(log.string() + ".2"));
    EXPECT_EQ(services::RecordedEvents().size(), services::kRecordedEvents);
    services::ClearRecordedEvents();
    fs::remove_all(dir);
}

}  // namespace
