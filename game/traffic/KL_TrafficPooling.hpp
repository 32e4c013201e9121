#pragma once
// The race's traffic: a fixed pool of traffic cars built once from the race's traffic table, kept
// per lane in lists ordered by z, placed ahead of the camera when they fall behind or drift too far
// ahead, slowed when they come too close to the car ahead, and booked into neighbouring lanes when
// they change lanes. Nothing is created or destroyed during the race.
#include <memory>
#include <vector>

#include "game/data/KL_TrafficInfo.hpp"
#include "game/traffic/KL_TrafficCar.hpp"
#include "game/traffic/LaneCars.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"

class KL_PlayerHandler;

class KL_TrafficPooling : public engine::SceneInstance<KL_TrafficPooling> {
  public:
    struct TrafficLine {
        engine::Ref<engine::GameObject> line;  // the lane's marker: a placed car takes its x and y
        LaneCars currentCarsInLine;            // ascending z at insertion
    };

    std::vector<TrafficLine> lines;
    std::shared_ptr<KL_TrafficInfo> trafficInfo;
    engine::Ref<KL_PlayerHandler> player;
    int _currCarsInScene = 0;
    std::vector<engine::Ref<KL_TrafficCar>> _trafficCars;
    engine::Ref<render::Camera> _mainCamera;
    bool isJustStarted = true;
    engine::Ref<engine::GameObject> container;

    void KL_PlayerHandler_OnPlayerSpawned(KL_PlayerHandler* p);
    void CreateTraffic();
    void AnimateTraffic(bool isJustStarted);
    void ReAlignTraffic(KL_TrafficCar* car, bool isJustStarted);
    bool changeLine(KL_TrafficCar* car, int to);
    void finishLineChanging(KL_TrafficCar* car, int from);
    void ClearCar(KL_TrafficCar* car);
    void ClearAllCars();

    // Fisher-Yates from the end, on the shared generator.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            n--;
            int j = engine::Random::Range(0, n + 1);
            std::swap(list[j], list[n]);
        }
    }

    // Placements made by the last AnimateTraffic (for the soak and the benchmark).
    int lastPlacements = 0;
    long long totalPlacements = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return 50; }  // after the race controller has spawned the car

  private:
    using LaneList = LaneCars;
    static void Remove(LaneList& l, KL_TrafficCar* car);
    static void InsertSorted(LaneList& l, KL_TrafficCar* car, float z);
    bool LaneUsable(int lane) const;
    // Takes a car out of the lane it booked and sets it straight again.
    void EndLaneChange(KL_TrafficCar* car);
    bool IsTwoWay() const;
    float CameraZ() const { return _mainCamera->transform().position().z; }
    engine::Subscription spawnedSubscription_;
};
