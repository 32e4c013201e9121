#pragma once
// Analytics, attribution and crash reporting: the interfaces the ad service uses, with local
// stand-ins that append one JSON line per event to events.jsonl in the data folder.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace services {

using ParamValue = std::variant<std::string, double, long long>;

struct Parameter {
    std::string name;
    ParamValue value;
};

// Where the stand-ins write. Empty: nothing is written (headless tests may leave it so).
void SetServicesDataDir(const std::filesystem::path& dir);
const std::filesystem::path& ServicesDataDir();
// The lines written in this run, newest last (tests read it); only the latest kRecordedEvents are
// kept, so a long run does not grow.
constexpr size_t kRecordedEvents = 256;
const std::deque<nlohmann::json>& RecordedEvents();
// events.jsonl is rolled over to events.jsonl.1 (replacing an older one) before it would pass
// this size, so the log on disk stays under twice this.
constexpr std::uintmax_t kEventsLogMaxBytes = std::uintmax_t{1} << 20;
void ClearRecordedEvents();

enum class DependencyStatus {
    Available = 0,
    UnavailableOther = 1,
    UnavailableDisabled = 2,
    UnavailableInvalid = 3,
    UnavailableMissing = 4,
    UnavailablePermission = 5,
    UnavailableUpdating = 6,
    UnavailableUpdaterequired = 7,
};
// The status's own name ("Available", "UnavailableMissing", ...).
const char* DependencyStatusName(DependencyStatus status);

class Analytics {
  public:
    // Checks the service's dependencies on a worker thread; `done` runs there when it finishes.
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& params);
    static bool HasDefaultApp();
    // What the stand-in's checks answer from now on (Available unless told otherwise).
    static void SetDependencyStatus(DependencyStatus status);
    // Waits for pending worker checks (tests and shut-down).
    static void JoinWorkers();
};

struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
};

struct AdRevenueRecord {
    std::string source;
    double revenue = 0;
    std::string currency = "USD";
    std::string network, adUnit, placement;
};

struct ThirdPartySharing {
    std::optional<bool> enabled;
    std::vector<std::tuple<std::string, std::string, std::string>> granularOptions;  // partner, key, value
};

class Attribution {
  public:
    static void Start(const AttributionConfig& config);
    static bool Started();
    static void TrackAdRevenue(const AdRevenueRecord& r);
    static void TrackThirdPartySharing(const ThirdPartySharing& s);
    static void Reset();
};

class CrashReporter {
  public:
    // Reports uncaught errors as fatal: a report file in the data folder, then the usual abort.
    static void Install();
    static void ReportFatal(const std::string& what);
    // Safe to call from any thread.
    static bool Installed();
    // Back to not installed, with the previous terminate handler (tests).
    static void Reset();
};

}  // namespace services
