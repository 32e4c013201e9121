#include "game/ads/CrashReportInit.hpp"

#include <string>

#include "platform/services/Analytics.hpp"

void CrashReportInit::Start() {
    // The answer comes on the check's worker thread: it touches only the services and the log,
    // never this component, which may be gone by then.
    services::Analytics::CheckAndFixDependenciesAsync([](services::DependencyStatus status) {
        if (status == services::DependencyStatus::Available) {
            services::Analytics::HasDefaultApp();
            services::CrashReporter::Install();
        } else {
            engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                               services::DependencyStatusName(status));
        }
    });
}
