// The start-up check of the shipped assets: every settings asset, catalogue and table loads and
// holds what the game needs, and everything they name exists, or the game does not start.
#include <string>
#include <vector>

#include "game/content/Content.hpp"
#include "game/data/CarHandling.hpp"
#include "game/data/KL_KorvelProperties.hpp"
#include "game/data/KL_PlayerCars.hpp"
#include "game/data/KL_Wheels.hpp"
#include "game/race/KL_LevelDef.hpp"
#include "platform/audio/Clips.hpp"
#include "platform/engine/Format.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/services/AdMediation.hpp"
#include "platform/services/BuildSettings.hpp"

namespace content {
namespace {

std::string FileOf(const char* path) {
    return engine::Resources::FilePath(path).string();
}

// A load that found nothing, said with the file and why.
std::string Unusable(const char* path) {
    // An empty reason means the loader recorded no fault, which is reported as "not found".
    std::string why = engine::Resources::Problem(path);
    return FileOf(path) + ": " + (why.empty() ? "not found" : why);
}

// Adds one problem for each car name without a template, so a wrong name listed twice is reported
// twice. `field` is the path to the table inside the asset: "OrderedLevels[2].TrafficInfo" with k
// = 1 is reported as 'OrderedLevels[2].TrafficInfo.trafficCars[1]', both indices counting from 0.
void CheckTrafficTable(const std::shared_ptr<KL_TrafficInfo>& table, const char* file,
                       const std::string& field, std::vector<std::string>& out) {
    if (!table) return;  // a missing table is the owner's own problem, reported there
    for (size_t k = 0; k < table->trafficCars.size(); ++k)
        if (!engine::Resources::HasTemplate("Traffic Vehicles/" + table->trafficCars[k]))
            out.push_back(FileOf(file) + ": field '" + field + ".trafficCars[" + std::to_string(k) +
                          "]': no traffic car named '" + engine::Printable(table->trafficCars[k]) + "'");
}

// Each asset's own rules, with its file in front.
template <class T>
void AddProblems(const T* asset, const char* path, std::vector<std::string>& out) {
    // An asset that did not load gives a single problem and ends here, since its own rules need
    // the object.
    if (!asset) {
        out.push_back(Unusable(path));
        return;
    }
    for (const auto& p : asset->Problems()) out.push_back(FileOf(path) + ": " + p);
}

}  // namespace

// Gathers the problems of all the assets before answering, so one failed start lists everything to
// mend. Returns true when there are none and then leaves *error untouched; `error` may be null
// when the caller wants only the verdict.
bool CheckAssets(std::string* error) {
    std::vector<std::string> problems;

    const KL_KorvelProperties* props = KL_KorvelProperties::Instance();
    AddProblems(props, "KL_KorvelProperties", problems);
    if (props)
        CheckTrafficTable(props->endlessTrafficInfo, "KL_KorvelProperties", "endlessTrafficInfo", problems);

    // The pointer is tested again after AddProblems, which reports a null asset but does not stop
    // the checks that follow. The same pattern serves the properties above and the levels below.
    const KL_PlayerCars* cars = KL_PlayerCars::Instance();
    AddProblems(cars, "KL_PlayerCars", problems);
    if (cars)
        for (size_t i = 0; i < cars->cars.size(); ++i)
            if (!engine::Resources::HasTemplate("Player Vehicles/" + cars->cars[i].playerCar))
                problems.push_back(FileOf("KL_PlayerCars") + ": field 'cars[" + std::to_string(i) +
                                   "].playerCar': no car template named '" +
                                   engine::Printable(cars->cars[i].playerCar) + "'");

    AddProblems(KL_Wheels::Instance(), "KL_Wheels", problems);

    // Traffic tables hang from three places here: the tutorial, the ordered levels and the
    // replacements for the levels after the content ends. Each goes through the same check, and a
    // table added elsewhere needs its own call.
    const KL_LevelDef* levels = KL_LevelDef::Instance();
    AddProblems(levels, "Levels", problems);
    if (levels) {
        CheckTrafficTable(levels->tutorialLevel.TrafficInfo, "Levels", "tutorialLevel.TrafficInfo", problems);
        for (size_t i = 0; i < levels->OrderedLevels.size(); ++i)
            CheckTrafficTable(levels->OrderedLevels[i].TrafficInfo, "Levels",
                              "OrderedLevels[" + std::to_string(i) + "].TrafficInfo", problems);
        for (size_t i = 0; i < levels->EndOfContentLevels.size(); ++i)
            CheckTrafficTable(levels->EndOfContentLevels[i].TrafficInfoToReplace, "Levels",
                              "EndOfContentLevels[" + std::to_string(i) + "].TrafficInfoToReplace", problems);
    }

    // The platform's own settings: each must load when it is there at all.
    if (!engine::Resources::Load<CarHandling>("CarHandling")) problems.push_back(Unusable("CarHandling"));
    // From here on only loading is checked; these assets' contents are not examined by this
    // function.
    if (!engine::Resources::Load<audio::SoundBank>("sounds")) problems.push_back(Unusable("sounds"));
    if (!engine::Resources::Load<services::AdNetworkSettings>("ad-network"))
        problems.push_back(Unusable("ad-network"));
    if (!engine::Resources::Load<services::BuildSettings>("build-settings"))
        problems.push_back(Unusable("build-settings"));

    if (problems.empty()) return true;
    if (error) {
        error->clear();
        // The line break goes in front of each problem but the first, so two problems give "a\nb"
        // with no break at the end. This relies on the text having been cleared above.
        for (const auto& p : problems) *error += (error->empty() ? "" : "\n") + p;
    }
    return false;
}

}  // namespace content
