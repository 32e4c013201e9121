/*
 * Awake measures the segments and builds the chain of copies under one root; Update then moves the
 * passed copies ahead. Positions are read from the transforms each frame and not stored, so moving
 * the root as a whole needs no correction here. roadLength runs parallel to roadObjects, and index
 * walks it in step with roads.
 */
#include "game/traffic/KL_RoadPooling.hpp"

#include <cmath>

#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"

void KL_RoadPooling::Awake() {
    roadLength.assign(roadObjects.size(), 0.0f);
    // Lengths must be known before CreateRoads, which spaces the copies by them.
    for (size_t j = 0; j < roadObjects.size(); ++j)
        roadLength[j] = automaticRoadLength ? GetRoadLength(roadObjects[j]) : manualRoadLength;
    CreateRoads();
}

// Measures a temporary copy placed unrotated at the origin. The box starts from the first renderer
// whatever its layer, then grows by the child renderers on the asphalt layer; its z size is the
// length.
float KL_RoadPooling::GetRoadLength(const RoadObjects& road) {
    if (!road.prefab) return manualRoadLength;
    engine::GameObject* copy = engine::Instantiate(road.prefab, engine::Vector3(0), engine::kIdentity);
    auto renderers = render::RenderersInChildren(*copy);
    float length = manualRoadLength;  // a segment with nothing drawn counts the manual length
    if (!renderers.empty()) {
        render::Bounds b = renderers.front()->bounds();
        auto* own = copy->GetComponent<render::Renderer>();
        for (auto* r : renderers) {
            if (r == own) continue;
            // An exact match, not a bit test: asphaltLayer must hold one layer only. Layer 8 needs
            // the mask 256, and a mask of two layers matches nothing.
            if (asphaltLayer == (1u << (r->gameObject()->layer & 31))) b.Encapsulate(r->bounds());
        }
        length = b.size().z;
    }
    copy->SetActive(false);
    engine::Destroy(copy);
    return length;
}

void KL_RoadPooling::CreateRoads() {
    allRoads = engine::CreateGameObject("All Roads");
    roads.clear();
    const size_t J = roadObjects.size();
    // The whole set of segments is laid once per round: A, B, A, B and so on. With every prefab
    // set, roads[i] is segment i % J, which the length lookups rely on.
    for (int k = 0; k < roadAmountInPool; ++k)
        for (size_t j = 0; j < J; ++j) {
            auto& t = roadObjects[j];
            if (!t.prefab) continue;
            engine::Vector3 p = t.roadObject ? t.roadObject->transform().position() : engine::Vector3(0);
            engine::Quaternion q = t.roadObject ? t.roadObject->transform().rotation() : engine::kIdentity;
            engine::GameObject* copy = engine::Instantiate(t.prefab, p, q);
            roads.push_back(copy);
            if (t.roadObject) KL_SetLightmapsManually::AlignLightmaps(t.roadObject.Get(), copy);
            copy->transform().SetParent(&allRoads->transform(), true);
        }
    for (size_t i = 1; i < roads.size(); ++i) {
        auto& prev = roads[i - 1]->transform();
        auto& cur = roads[i]->transform();
        // The gap is the length of the previous copy's segment. Lengths 60 and 40 starting at z 0
        // give 0, 60, 100, 160.
        float len = J ? roadLength[(i - 1) % J] : 0.0f;
        cur.SetPosition({0, cur.position().y, prev.position().z + len});
    }
    // The scene's own segments are hidden last, after their pose and lightmaps have been taken for
    // the copies.
    for (auto& t : roadObjects)
        if (t.roadObject && t.roadObject->activeSelf()) t.roadObject->SetActive(false);
    index = 0;
}

void KL_RoadPooling::Update() {
    AnimateRoads();
}

void KL_RoadPooling::AnimateRoads() {
    lastMoves = 0;
    render::Camera* cam = render::Camera::main();
    if (!cam || roadObjects.empty() || roads.empty()) return;
    const int J = static_cast<int>(roadObjects.size());
    const float count = static_cast<float>(roads.size());
    for (auto& r : roads) {
        if (index >= J || index < 0) index = 0;
        float len = roadLength[index];
        // Advanced before the skip below, so a missing copy does not pair the later ones with the
        // wrong length.
        index = (index + 1) % J;
        if (!r || !(len > 0) || !std::isfinite(len)) continue;  // a segment without length never moves
        auto& t = r->transform();
        engine::Vector3 p = t.position();
        // With one segment of length 60 and 5 copies, the copy at z 0 jumps to 300 once the camera
        // is beyond 60, right behind the copy at 240.
        if (cam->transform().position().z > p.z + len) {
            t.SetPosition({0, p.y, p.z + len * count});
            lastMoves++;
        }
    }
}

void KL_SetLightmapsManually::AlignLightmaps(engine::GameObject* reference, engine::GameObject* target) {
    if (!reference || !target) return;
    auto from = render::RenderersInChildren(*reference, true);
    auto to = render::RenderersInChildren(*target);
    // Renderers are paired by position in the two lists; extra ones on either side are left alone.
    for (size_t i = 0; i < to.size() && i < from.size(); ++i) {
        to[i]->lightmapIndex = from[i]->lightmapIndex;
        to[i]->lightmapScaleOffset = from[i]->lightmapScaleOffset;
    }
}
