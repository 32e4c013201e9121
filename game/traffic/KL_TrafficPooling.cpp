#include "game/traffic/KL_TrafficPooling.hpp"

#include <algorithm>
#include <cmath>

#include "game/data/KL_KorvelProperties.hpp"
#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "platform/engine/Resources.hpp"

using engine::Vector3;

namespace {
float Z(const KL_TrafficCar* c) {
    return c->transform().position().z;
}
float Z(const engine::Ref<KL_TrafficCar>& c) {
    return Z(c.Get());
}

// Share of the car ahead's speed a follower keeps at gap g: 0 under half the spacing.
float SpacingFactor(float g, float minSpace) {
    if (!(minSpace > 0)) return 0;
    float f = (g - 0.5f * minSpace) / minSpace;
    return std::isfinite(f) ? engine::mathf::Clamp01(f) : 0.0f;
}
}  // namespace

void KL_TrafficPooling::Awake() {
    KL_GamePlayHandler::clearTraffic = [] {
        if (auto* pool = KL_TrafficPooling::Instance()) pool->ClearAllCars();
    };
}

void KL_TrafficPooling::OnEnable() {
    spawnedSubscription_ = KL_GamePlayHandler::OnPlayerSpawned.Listen(
        [this](KL_PlayerHandler* p) { KL_PlayerHandler_OnPlayerSpawned(p); });
}

void KL_TrafficPooling::OnDisable() {
    spawnedSubscription_.Reset();
}

void KL_TrafficPooling::KL_PlayerHandler_OnPlayerSpawned(KL_PlayerHandler* p) {
    player = p;
}

void KL_TrafficPooling::Start() {
    CreateTraffic();
}

bool KL_TrafficPooling::IsTwoWay() const {
    auto* race = KL_GamePlayHandler::Instance();
    return race && race->mode == KL_GamePlayHandler::Mode::TwoWay;
}

void KL_TrafficPooling::CreateTraffic() {
    container = engine::CreateGameObject("Traffic Container");
    _mainCamera = render::Camera::main();
    if (!player) {
        engine::Log::Error("KL_TrafficPooling: no player car when the traffic was built");
        return;
    }
    if (player->isEndlessMode) {
        if (auto* props = KL_KorvelProperties::Instance()) trafficInfo = props->endlessTrafficInfo;
    } else if (auto* race = KL_GamePlayHandler::Instance(); race && race->currentLevel) {
        trafficInfo = race->currentLevel->TrafficInfo;
    }
    if (!trafficInfo) {
        engine::Log::Warning("KL_TrafficPooling: the race has no traffic table");
        return;
    }
    std::vector<std::string> names = trafficInfo->PoolNames();
    Shuffle(names);
    int count = std::min(
        {trafficInfo->maxCarsInScene, KL_TrafficInfo::kMaxCarsInScene, static_cast<int>(names.size())});
    for (int i = 0; i < count; ++i) {
        std::string path = "Traffic Vehicles/" + names[i];
        engine::Prefab prefab = engine::Resources::LoadPrefab(path);
        if (!prefab) {
            engine::Log::Error("KL_TrafficPooling: no template '" + path + "'");
            return;
        }
        engine::GameObject* go = engine::Instantiate(prefab, Vector3(0), engine::kIdentity);
        auto* car = go->GetComponent<KL_TrafficCar>();
        if (!car) {
            engine::Log::Error("KL_TrafficPooling: template '" + path + "' has no KL_TrafficCar");
            go->SetActive(false);
            go->transform().SetParent(&container->transform(), true);
            return;
        }
        car->maxSpeed = trafficInfo->maxSpeed;
        car->minSpeed = trafficInfo->minSpeed;
        car->lineChangeTimer = trafficInfo->lineChangeTimer;
        _trafficCars.push_back(car);
        go->SetActive(false);
        go->transform().SetParent(&container->transform(), true);
    }
}

void KL_TrafficPooling::Update() {
    auto* race = KL_GamePlayHandler::Instance();
    if (!race || !race->gameStarted) return;
    AnimateTraffic(isJustStarted);
    isJustStarted = false;
}

void KL_TrafficPooling::AnimateTraffic(bool js) {
    lastPlacements = 0;
    if (!_mainCamera || !trafficInfo) return;
    const float recycle = trafficInfo->RecycleDistance();
    for (auto& ref : _trafficCars) {
        KL_TrafficCar* car = ref.Get();
        if (!car) continue;
        float z = Z(car);
        bool due = CameraZ() > z + 20 || CameraZ() + recycle < z || !std::isfinite(z);
        if (!due) continue;
        // A car that crashed while changing lanes never finishes the change, and one that has
        // fallen a whole recycle distance behind never comes back: end the change here, or the pool
        // loses the car for the rest of the race. A car that is merely slow finishes on its own.
        bool stuck = car->crashed || CameraZ() - z > recycle;
        if (stuck && car->changingLines != KL_TrafficCar::ChangingLines::Straight) EndLaneChange(car);
        if (car->changingLines == KL_TrafficCar::ChangingLines::Straight) ReAlignTraffic(car, js);
    }

    const float minSpace = trafficInfo->minSpaceCar;
    const bool twoWay = IsTwoWay();
    for (auto& lane : lines) {
        auto& l = lane.currentCarsInLine;
        for (auto it = l.begin(); it != l.end(); ++it) {
            KL_TrafficCar* c = it->Get();
            if (!c) continue;
            KL_TrafficCar* n = nullptr;
            float g = 0;
            bool ahead = !twoWay || c->transform().position().x > 0;
            if (ahead) {
                auto nx = std::next(it);
                if (nx != l.end() && (n = nx->Get())) g = Z(n) - Z(c);
            } else if (it != l.begin()) {
                if ((n = std::prev(it)->Get())) g = Z(c) - Z(n);
            }
            float f = SpacingFactor(g, minSpace);
            if (!twoWay) {
                if (n && g < minSpace && c->targetSpeed > n->targetSpeed) {
                    c->currentSpeed = n->currentSpeed * f;
                    c->targetSpeed = n->targetSpeed * f;
                } else if (c->changingLines == KL_TrafficCar::ChangingLines::Straight) {
                    c->targetSpeed = c->predefinedMaxSpeed;
                }
            } else {
                if (n && g < minSpace && c->currentSpeed > n->currentSpeed) {
                    c->currentSpeed = n->currentSpeed * f;
                    c->targetSpeed = n->targetSpeed * f;
                } else {
                    c->targetSpeed = c->predefinedMaxSpeed;
                }
            }
        }
    }
}

bool KL_TrafficPooling::LaneUsable(int lane) const {
    return lane >= 0 && lane < static_cast<int>(lines.size()) && static_cast<bool>(lines[lane].line);
}

void KL_TrafficPooling::Remove(LaneList& l, KL_TrafficCar* car) {
    l.remove(car);
}

void KL_TrafficPooling::InsertSorted(LaneList& l, KL_TrafficCar* car, float z) {
    // From the back: most placements land beyond the lane's last car.
    auto it = l.end();
    while (it != l.begin()) {
        auto prev = std::prev(it);
        if (!prev->Get() || Z(*prev) <= z) break;
        it = prev;
    }
    l.insert(it, car);
}

void KL_TrafficPooling::ReAlignTraffic(KL_TrafficCar* car, bool js) {
    if (!car || !trafficInfo || !_mainCamera) return;
    if (car->currentLine != -1) {
        if (LaneUsable(car->currentLine)) Remove(lines[car->currentLine].currentCarsInLine, car);
        car->currentLine = -1;
    }
    int laneCount = static_cast<int>(lines.size());
    if (laneCount == 0) return;
    int lane = engine::Random::Range(0, laneCount);
    float playerSpeed = player ? player->speed : 0.0f;
    bool twoWay = IsTwoWay();
    if (!js && playerSpeed < 2 && twoWay) lane = engine::Random::Range(0, 2);
    if (!LaneUsable(lane)) return;  // too few lanes for this rule: the car stays where it is
    car->currentLine = lane;
    auto& l = lines[lane].currentCarsInLine;

    float camZ = CameraZ();
    float s = trafficInfo->SpeedFactor(playerSpeed);
    auto w = trafficInfo->PlacementWindow(lane, s, js);
    float z;
    if (!l.empty() && Z(l.front()) <= camZ + w.farDistance) {
        // The lane is taken up to a last car that lies past the recycle distance itself: placed
        // behind it, the car would be due again at once and go farther still, frame after frame,
        // until the lane's cars ran off to where a float no longer holds a car's place. A pool too
        // big for the road keeps such a car parked; it is tried again on the next frame.
        if (Z(l.back()) > camZ + trafficInfo->RecycleDistance()) {
            car->currentLine = -1;
            ClearCar(car);
            return;
        }
        float r = engine::Random::Range(s * trafficInfo->spawnDistanceOtherCarsInLine,
                                        s * trafficInfo->maxDistanceFromLastCarLine);
        z = Z(l.back()) + r;
        if (!(z > camZ + w.nearDistance)) z = camZ + w.nearDistance;
    } else {
        z = camZ + engine::Random::Range(w.nearDistance, w.farDistance);
    }
    // In z order: the window's near edge can lie beyond its far edge, and beyond the lane's first car.
    InsertSorted(l, car, z);

    if (!car->gameObject()->activeSelf()) {
        car->gameObject()->SetActive(true);
        _currCarsInScene++;
    }
    Vector3 marker = lines[lane].line->transform().position();
    Vector3 pos{marker.x, marker.y, z};
    engine::Quaternion rot = (twoWay && pos.x <= 0) ? engine::Euler(0, 180, 0) : engine::kIdentity;
    if (car->rigid)
        car->rigid->SetPositionAndRotation(pos, rot);
    else
        car->transform().SetPositionAndRotation(pos, rot);
    car->OnReAligned(js);
    lastPlacements++;
    totalPlacements++;
}

bool KL_TrafficPooling::changeLine(KL_TrafficCar* car, int to) {
    if (!car || !LaneUsable(to) || !trafficInfo) return false;
    auto& l = lines[to].currentCarsInLine;
    if (l.empty()) {
        l.push_front(car);
        return true;
    }
    const float minSpace = trafficInfo->minSpaceCar;
    const bool twoWay = IsTwoWay();
    float carZ = Z(car);
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (twoWay || !it->Get()) continue;
        auto nx = std::next(it);
        bool hasNext = nx != l.end() && nx->Get();
        float nodeZ = Z(*it);
        float nextZ = hasNext ? Z(*nx) : 0.0f;
        if (std::fabs(carZ - nodeZ) < minSpace || (hasNext && std::fabs(carZ - nextZ) < minSpace))
            return false;
        if (carZ < nodeZ && it == l.begin()) {
            l.push_front(car);
            return true;
        }
        if (carZ > nodeZ) {
            if (nx == l.end()) {
                l.push_back(car);
                return true;
            }
            if (carZ < nextZ) {
                l.insert(nx, car);
                return true;
            }
        }
    }
    return false;
}

void KL_TrafficPooling::finishLineChanging(KL_TrafficCar* car, int from) {
    if (LaneUsable(from)) Remove(lines[from].currentCarsInLine, car);
}

void KL_TrafficPooling::EndLaneChange(KL_TrafficCar* car) {
    int reserved = car->ReservedLine();
    if (reserved >= 0 && LaneUsable(reserved)) Remove(lines[reserved].currentCarsInLine, car);
    car->changingLines = KL_TrafficCar::ChangingLines::Straight;
    car->hasStartedChangingLine = false;
}

void KL_TrafficPooling::ClearCar(KL_TrafficCar* car) {
    if (!car) return;
    // A car caught changing lanes is booked in its target lane too: take it out there and end the
    // change, or it would stay listed there and never be placed again.
    EndLaneChange(car);
    if (car->currentLine != -1) {
        if (LaneUsable(car->currentLine)) Remove(lines[car->currentLine].currentCarsInLine, car);
        car->currentLine = -1;
    }
    car->transform().SetPosition(Vector3(0));
    if (car->rigid) car->rigid->SetPosition(Vector3(0));
    if (car->gameObject()->activeSelf()) {
        car->gameObject()->SetActive(false);
        _currCarsInScene--;
    }
}

void KL_TrafficPooling::ClearAllCars() {
    for (auto& c : _trafficCars)
        if (c) ClearCar(c.Get());
    isJustStarted = false;
}
