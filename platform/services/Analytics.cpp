/*
 * Turns analytics, attribution and crash reports into JSON lines that all pass through Append.
 * Append stamps the time, keeps the line in a bounded queue in memory and, when a data folder is
 * set, adds it to the log file there. Dependency checks run on worker threads whose callbacks may
 * log too, so Append works under one mutex. The crash reporter hooks the terminate handler and
 * writes through the same path before the process aborts.
 */
#include "platform/services/Analytics.hpp"

#include <atomic>
#include <chrono>
#include <exception>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/Log.hpp"

namespace services {
namespace {
std::mutex g_mutex;
std::filesystem::path g_dir;
std::deque<nlohmann::json> g_events;
// Bytes in events.jsonl as far as this run knows; read from the file at the first write.
std::optional<std::uintmax_t> g_logBytes;
// Checks still running at exit are waited for, so no worker outlives the program's statics.
struct Workers {
    std::vector<std::thread> threads;
    // Destroying a std::thread that is still joinable would call std::terminate.
    ~Workers() {
        for (auto& t : threads)
            if (t.joinable()) t.join();
    }
};
// Declared after the mutex, folder and queue, so it is destroyed before them: a callback still
// running at exit can go on logging until it is joined.
Workers g_workers;
std::atomic<DependencyStatus> g_dependencyStatus{DependencyStatus::Available};
bool g_attributionStarted = false;
// Switched on from the analytics check's worker thread.
std::atomic<bool> g_crashInstalled{false};
// Covers installing and removing the handler. It is separate from g_mutex, which Append takes when
// a crash is reported.
std::mutex g_crashMutex;
std::terminate_handler g_previousTerminate = nullptr;

void Append(nlohmann::json line) {
    std::lock_guard lock(g_mutex);
    line["time"] = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    // Recorded before the folder is checked, so tests can read events without any file being
    // written.
    g_events.push_back(line);
    while (g_events.size() > kRecordedEvents) g_events.pop_front();
    if (g_dir.empty()) return;
    const std::filesystem::path file = g_dir / "events.jsonl";
    const std::string text = line.dump() + "\n";
    std::error_code ec;
    if (!g_logBytes) {
        const std::uintmax_t size = std::filesystem::file_size(file, ec);
        // An error, such as a file that does not exist yet, counts as an empty log.
        g_logBytes = ec ? 0 : size;
    }
    // Rolled over like any log, so a long run keeps at most two files' worth.
    if (*g_logBytes > 0 && *g_logBytes + text.size() > kEventsLogMaxBytes) {
        // With the limit at 1048576 bytes, a log of 1048500 and a line of 100 rolls over first. An
        // empty log never does, so a single oversized line is still written.
        std::filesystem::rename(file, file.string() + ".1", ec);
        // If the rename fails, the old log is given up rather than left to grow.
        if (ec) std::filesystem::remove(file, ec);
        g_logBytes = 0;
    }
    std::ofstream out(file, std::ios::app);
    // The count grows only when the stream accepted the line.
    if (out && out << text) *g_logBytes += text.size();
}

nlohmann::json ToJson(const ParamValue& v) {
    return std::visit([](auto&& x) { return nlohmann::json(x); }, v);
}
}  // namespace

void SetServicesDataDir(const std::filesystem::path& dir) {
    std::lock_guard lock(g_mutex);
    g_dir = dir;
    // Forgets the old folder's count, so the next write measures the file in the new one.
    g_logBytes.reset();
}
const std::filesystem::path& ServicesDataDir() {
    return g_dir;
}

const std::deque<nlohmann::json>& RecordedEvents() {
    return g_events;
}
void ClearRecordedEvents() {
    std::lock_guard lock(g_mutex);
    g_events.clear();
}

void Analytics::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::lock_guard lock(g_mutex);
    // Taken at the time of the call, so a later SetDependencyStatus does not change a check
    // already started.
    DependencyStatus status = g_dependencyStatus.load();
    g_workers.threads.emplace_back([done = std::move(done), status] {
        if (done) done(status);
    });
}

void Analytics::JoinWorkers() {
    std::vector<std::thread> workers;
    {
        // Only the swap happens under the lock. Joining while holding it would deadlock with a
        // callback that logs. The function must not be called from a worker, which cannot join
        // itself.
        std::lock_guard lock(g_mutex);
        workers.swap(g_workers.threads);
    }
    for (auto& t : workers) t.join();
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
    nlohmann::json line{{"service", "analytics"}, {"event", name}};
    nlohmann::json p = nlohmann::json::object();
    // When two parameters share a name, the later one wins.
    for (auto& prm : params) p[prm.name] = ToJson(prm.value);
    line["params"] = p;
    Append(line);
}

bool Analytics::HasDefaultApp() {
    return true;
}

void Analytics::SetDependencyStatus(DependencyStatus status) {
    g_dependencyStatus = status;
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
    }
    // Reached only by a value outside the enumerators, for instance one cast from an integer.
    return "Unknown";
}

void Attribution::Start(const AttributionConfig& config) {
    // The app token is a build setting: never written out.
    g_attributionStarted = true;
    Append({{"service", "attribution"}, {"event", "start"}, {"environment", config.environment}});
}

bool Attribution::Started() {
    return g_attributionStarted;
}

void Attribution::TrackAdRevenue(const AdRevenueRecord& r) {
    Append({{"service", "attribution"},
            {"event", "ad_revenue"},
            {"source", r.source},
            {"revenue", r.revenue},
            {"currency", r.currency},
            {"network", r.network},
            {"adUnit", r.adUnit},
            {"placement", r.placement}});
}

void Attribution::TrackThirdPartySharing(const ThirdPartySharing& s) {
    nlohmann::json line{{"service", "attribution"}, {"event", "third_party_sharing"}};
    // Left out when unset, so the log tells "not stated" from false.
    if (s.enabled) line["enabled"] = *s.enabled;
    nlohmann::json opts = nlohmann::json::array();
    // Each option becomes an array of three strings; without options the list is written empty.
    for (auto& [partner, key, value] : s.granularOptions) opts.push_back({partner, key, value});
    line["granularOptions"] = opts;
    Append(line);
}

void Attribution::Reset() {
    g_attributionStarted = false;
}

void CrashReporter::Install() {
    std::lock_guard lock(g_crashMutex);
    // A second installation would store this handler as its own predecessor, and Reset could no
    // longer restore the real one.
    if (g_crashInstalled) return;
    g_crashInstalled = true;
    g_previousTerminate = std::set_terminate([] {
        std::string what = "terminate without an exception";
        // Null when terminate was called with no exception in flight. Otherwise rethrowing is the
        // way to reach its message.
        if (auto e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
                what = "unknown exception";
            }
        }
        ReportFatal(what);
        // A terminate handler must not return. The previous handler is not called from here; it is
        // kept for Reset.
        std::abort();
    });
}

void CrashReporter::ReportFatal(const std::string& what) {
    Append({{"service", "crash"}, {"event", "fatal"}, {"what", what}});
    if (g_dir.empty()) return;
    std::ofstream out(g_dir / "crash-report.txt", std::ios::app);
    if (out) out << "fatal: " << what << "\n";
}

bool CrashReporter::Installed() {
    return g_crashInstalled;
}

void CrashReporter::Reset() {
    std::lock_guard lock(g_crashMutex);
    // Without an installation there is no saved handler to put back.
    if (!g_crashInstalled) return;
    std::set_terminate(g_previousTerminate);
    g_previousTerminate = nullptr;
    g_crashInstalled = false;
}

}  // namespace services
