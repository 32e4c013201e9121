#pragma once
// A test driver for whole races: it holds the throttle down to the car's top speed, reads the
// traffic ahead lane by lane and steers into the lane that stays free the longest, braking only
// when every reachable lane is blocked. It drives through the game's own controls (the injected
// "Throttle", "Brake" and "Horizontal" axes), so the car's steering hooks and the race rules see
// what a player's pad would give them.
//
//   auto* d = testsupport::LaneDriver::Attach();   // any time after the race scene has loaded
//   ... run frames ...
//   d->stats                                       // lane changes, brakings, frames driven
//
// Header-only: the tests and the benchmarks include it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "game/player/KL_PlayerHandler.hpp"
#include "game/race/KL_GamePlayHandler.hpp"
#include "game/traffic/KL_TrafficCar.hpp"
#include "game/traffic/KL_TrafficPooling.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/vehicle/CarController.hpp"

namespace testsupport {

class LaneDriver : public engine::Component {
  public:
    struct Stats {
        int laneChanges = 0;
        int brakingFrames = 0;
        int drivenFrames = 0;
    };
    Stats stats;

    // Seconds of free road a lane must promise before the driver stays in it or moves there.
    float keepSeconds = 2.2f;
    // Below this the driver brakes instead of holding on.
    float brakeSeconds = 1.5f;
    // Top speed share to aim for (1: flat out).
    float speedShare = 1.0f;
    // Largest heading away from the road while changing lanes, degrees.
    float maxHeading = 10.0f;

    // The driver on its own object in the active scene; it ends with the scene.
    static LaneDriver* Attach() {
        engine::ConstructionScope scope;
        return engine::CreateGameObject("Lane Driver")->AddComponent<LaneDriver>();
    }

    int targetLane() const { return target_; }

    void Update() override {
        auto* gph = KL_GamePlayHandler::Instance();
        KL_PlayerHandler* p = gph ? gph->player.Get() : nullptr;
        auto* pool = KL_TrafficPooling::Instance();
        if (!p || p->crashed) {
            Release();
            return;
        }
        vehicle::CarController* car = p->CarController();
        const engine::Vector3 pos = p->transform().position();
        const float topKmh = car ? car->maxspeed : 200.0f;
        const float vz = std::max(p->speed, 0.0f) / 3.6f;

        std::vector<float> laneX;
        if (pool)
            for (auto& l : pool->lines)
                if (auto* m = l.line.Get()) laneX.push_back(m->transform().position().x);
        if (laneX.empty()) laneX = {pos.x};
        const float laneW = laneX.size() > 1 ? std::fabs(laneX[1] - laneX[0]) : 3.0f;

        const int here = NearestLane(laneX, pos.x);
        if (target_ < 0 || target_ >= static_cast<int>(laneX.size())) target_ = here;

        // Time until the player would reach the nearest car in each lane (infinite: free).
        std::vector<float> ttc(laneX.size(), std::numeric_limits<float>::infinity());
        std::vector<bool> beside(laneX.size(), false);
        // The room each lane needs before it is too late to brake behind its nearest car.
        std::vector<float> shortOf(laneX.size(), -1.0f);
        if (pool)
            for (auto& ref : pool->_trafficCars) {
                KL_TrafficCar* t = ref.Get();
                if (!t || !t->gameObject()->activeInHierarchy()) continue;
                const engine::Vector3 tp = t->transform().position();
                const float halfLen = HalfLength(*t);
                const float gap = tp.z - halfLen - (pos.z + 2.4f);
                if (gap < -halfLen - 9.0f) continue;  // well behind
                const float tv = t->currentSpeed * (t->transform().forward().z < 0 ? -1.0f : 1.0f);
                for (size_t i = 0; i < laneX.size(); ++i) {
                    if (std::fabs(tp.x - laneX[i]) > laneW * 0.8f) continue;
                    if (gap < 3.0f) {
                        beside[i] = true;
                        ttc[i] = std::min(ttc[i], 0.0f);
                        continue;
                    }
                    const float closing = vz - tv;
                    const float t_hit =
                        closing > 0.1f ? gap / closing : std::numeric_limits<float>::infinity();
                    // A car far ahead that we close on slowly still blocks when it is near.
                    ttc[i] = std::min(ttc[i], gap < 12.0f && vz > 5 ? std::min(t_hit, gap / 12.0f) : t_hit);
                    if (closing > 0)
                        shortOf[i] = std::max(shortOf[i], closing * closing / (2 * kBraking) + 6 - gap);
                }
            }

        // One lane at a time: once settled in the target lane, stay while it promises enough free
        // road, else move to the better neighbour that has no car beside us. While moving, turn
        // back (or on) only when the lane being entered closes up.
        const bool settled = std::fabs(pos.x - laneX[target_]) < 0.6f;
        if (settled ? ttc[target_] < keepSeconds : ttc[target_] < brakeSeconds) {
            const int from = settled ? target_ : here;
            int best = target_;
            // A change takes about a second: a neighbour must promise clearly more than that.
            float bestT = std::max(ttc[target_] + 0.5f, settled ? 1.6f : 0.0f);
            for (int i = from - 1; i <= from + 1; ++i) {
                if (i < 0 || i >= static_cast<int>(laneX.size()) || i == target_ || beside[i]) continue;
                if (ttc[i] > bestT) {
                    best = i;
                    bestT = ttc[i];
                }
            }
            if (best != target_) {
                ++stats.laneChanges;
                target_ = best;
            }
        }

        // Speed: flat out unless every lane in reach is about to be hit.
        float throttle = 1, brake = 0;
        if (vz * 3.6f > topKmh * speedShare) throttle = 0;
        if (ttc[target_] < brakeSeconds || shortOf[target_] > 0 ||
            (here != target_ && shortOf[here] > 0 && beside[target_])) {
            throttle = 0;
            brake = 1;
            ++stats.brakingFrames;
        }

        // Steering: a sideways speed toward the target lane's centre, turned into a heading from the
        // road's direction; the car's own steering turns a stick position into such a heading.
        float vx = 0;
        if (auto* rb = p->Rigid()) vx = rb->velocity().x;
        const float err = laneX[target_] - pos.x;
        const float vxWanted = std::clamp(2.5f * err, -5.0f, 5.0f);
        const float heading =
            std::clamp(std::atan2(vxWanted + 0.8f * (vxWanted - vx), std::max(vz, 5.0f)) * 57.29578f,
                       -maxHeading, maxHeading);
        const float lock = car ? std::max(car->steerAngle, 1.0f) : 40.0f;
        const float stick = std::clamp(heading / lock, -1.0f, 1.0f);

        if (std::getenv("LANE_DRIVER_TRACE") && (++trace_ % 10 == 0)) {
            std::printf("t=%.2f x=%.2f z=%.1f v=%.0f here=%d target=%d vx=%.2f stick=%.2f ttc=",
                        engine::Time::time(), pos.x, pos.z, p->speed, here, target_, vx, stick);
            for (float t : ttc) std::printf("%.1f ", t);
            std::printf("\n");
        }
        input::Input::InjectAxis("Throttle", throttle);
        input::Input::InjectAxis("Brake", brake);
        input::Input::InjectAxis("Horizontal", stick);
        if (gph->gameStarted) ++stats.drivenFrames;
    }

    void OnDisable() override { Release(); }

    int ExecutionOrder() const override { return 200; }

  private:
    static constexpr float kBraking = 5.0f;  // m/s², what the driver counts on when braking
    int target_ = -1;
    int trace_ = 0;

    static void Release() {
        input::Input::InjectAxis("Throttle", 0);
        input::Input::InjectAxis("Brake", 0);
        input::Input::InjectAxis("Horizontal", 0);
    }
    static int NearestLane(const std::vector<float>& laneX, float x) {
        int best = 0;
        for (int i = 1; i < static_cast<int>(laneX.size()); ++i)
            if (std::fabs(laneX[i] - x) < std::fabs(laneX[best] - x)) best = i;
        return best;
    }
    static float HalfLength(KL_TrafficCar& t) {
        if (auto* c = t.bodyCollider.Get()) return c->size().z * 0.5f;
        return 2.5f;
    }
};

}  // namespace testsupport
