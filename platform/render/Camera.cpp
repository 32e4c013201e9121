/*
 * Constructor and destructor keep one shared list of cameras, which the lookups scan in creation
 * order. The matrices are worked out afresh on each call from the transform, the lens fields and
 * the Graphics size, so nothing here needs invalidating. World points go through both matrices to
 * the viewport, then through rect to pixels.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Registry.hpp"
#include "platform/render/Graphics.hpp"

namespace render {
namespace {
std::vector<Camera*>& Registry() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

Camera::Camera() {
    Registry().push_back(this);
}
Camera::~Camera() {
    engine::EraseFromBack(Registry(), this);
}

// This is the live list, not a copy: creating a camera during a loop over it can invalidate the
// iterators.
const std::vector<Camera*>& Camera::All() {
    return Registry();
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Registry()) {
        if (!c->isRendering()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (c->isRendering()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

float Camera::aspect() const {
    float w = static_cast<float>(Graphics::width()) * rect.width;
    float h = static_cast<float>(Graphics::height()) * rect.height;
    return (w > 0 && h > 0) ? w / h : 16.0f / 9.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    if (!gameObject()) return Matrix4(1);
    const auto& t = gameObject()->transform();
    // Unit scale keeps a scaled object from stretching the view.
    return glm::inverse(engine::TRS(t.position(), t.rotation(), Vector3(1)));
}

Matrix4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 0.001f);
    // Keeps the depth range above zero, as perspective divides by it: near 0 and far 0 become
    // 0.001 and 0.011.
    float f = std::max(farClipPlane, n + 0.01f);
    float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    Matrix4 p = glm::perspective(glm::radians(fov), aspect(), n, f);
    // Our camera looks along +z; GL's along -z. Mirroring z keeps +x on the right of the screen.
    return p * glm::scale(Matrix4(1), Vector3(1, 1, -1));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    glm::vec4 clip = viewProjectionMatrix() * glm::vec4(p, 1);
    Vector3 cam = Vector3(worldToCameraMatrix() * glm::vec4(p, 1));
    // w equals cam.z here, so it nears zero in the camera's own plane. Behind the camera both are
    // negative and x, y come out mirrored; check z first.
    if (std::fabs(clip.w) < 1e-6f) return Vector3(0.5f, 0.5f, cam.z);
    Vector3 ndc = Vector3(clip) / clip.w;
    return Vector3(ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, cam.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    Vector3 v = WorldToViewportPoint(p);
    float w = static_cast<float>(Graphics::width()), h = static_cast<float>(Graphics::height());
    // With rect.x and rect.width 0.5, v.x 0.5 on a 1600 pixel width gives 1200.
    return Vector3((rect.x + v.x * rect.width) * w, (rect.y + v.y * rect.height) * h, v.z);
}

}  // namespace render
