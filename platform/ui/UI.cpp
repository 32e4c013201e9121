/*
 * Runs the UI frame and the pointer over one shared State. RenderFrame walks the root canvases
 * from back to front, places their rects and has each visible graphic draw into ImGui's background
 * list; DrawFrame later sends that list to the window. Without backends, only the layout runs each
 * frame, from a cached flat copy of the trees, and the draw items are built on request. Pointer
 * input is hit tested against the same walk in reverse, then sent to the nearest ancestor that
 * handles the event. Initialize must come before frames, and Shutdown returns the state to its
 * defaults.
 */
#include "platform/ui/UI.hpp"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Fonts.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerHandler.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Toggle.hpp"

namespace ui {

using engine::Component;
using engine::GameObject;
using engine::Ref;

namespace {

class UISystem : public engine::System {
  public:
    int Order() const override { return 200; }
    void Render() override { UI::RenderFrame(); }
};

// Draws the lists the UI pass built, over the composed window: the render module puts a scene
// drawn aside on the window in between (order 250), while the lists were built.
class UIDrawSystem : public engine::System {
  public:
    int Order() const override { return UI::kDrawOrder; }
    void Render() override { UI::DrawFrame(); }
};

struct State {
    bool initialized = false;
    bool backends = false;
    bool deviceObjects = false;  // the GL backend's shaders and font texture
    bool drawPending = false;    // ImGui's draw data of this frame waits to be drawn
    SDL_Window* window = nullptr;
    Vector2 screen{1280, 720};
    std::vector<DrawItem> items;
    bool itemsStale = false;  // headless: items are built when asked for
    engine::Event<> imguiFrame;
    Ref<GameObject> selected;

    // The one pointer.
    bool hasPointer = false;
    Vector2 pos{0, 0};
    bool down = false;
    bool dragging = false;
    // Set by a press, cleared when a drag begins or the pointer is released.
    bool eligibleForClick = false;
    Vector2 pressPos{0, 0};
    // The objects that took the press and that would take a drag; they can differ, and each is
    // looked up on its own in PointerDown.
    Ref<GameObject> press, drag;
    // The object last hit and all its ancestors, innermost first.
    std::vector<Ref<GameObject>> hovered;
};

State& S() {
    static State s;
    return s;
}

// ImGui's GL backend would upload the font atlas as RGBA: four bytes a pixel where the atlas
// has one, plus as much again for the conversion. Its texture is made from a one-pixel stand-in
// and then refilled from the one-byte atlas, read as white with the atlas as alpha: it draws the
// same. The atlas's own pixels go once they are on the GPU.
bool CreateDeviceObjects() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    unsigned char* alpha = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&alpha, &w, &h);
    // Without alpha pixels, or with an RGBA copy already made, there is nothing to save and the
    // backend's own path is used.
    if (!alpha || atlas.TexPixelsRGBA32) return ImGui_ImplOpenGL3_CreateDeviceObjects();
    // ImGui returns an RGBA buffer that already exists instead of converting, so the backend
    // uploads these four bytes as a 1x1 image.
    static unsigned int white = 0xFFFFFFFFu;
    atlas.TexPixelsRGBA32 = &white;
    atlas.TexWidth = atlas.TexHeight = 1;
    const bool ok = ImGui_ImplOpenGL3_CreateDeviceObjects();
    atlas.TexPixelsRGBA32 = nullptr;
    atlas.TexWidth = w;
    atlas.TexHeight = h;
    if (!ok) return false;
    // The binding and the unpack alignment are put back afterwards, so other GL code finds its
    // state unchanged.
    GLint lastTexture = 0, lastAlignment = 4;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &lastAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(atlas.TexID)));
    // Red, the only channel stored, is read as alpha: an atlas byte of 128 samples as (1, 1, 1,
    // 0.5).
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are w bytes with no padding. At an alignment of 4, a width of 510 would be read as 512
    // bytes a row and the glyphs would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glPixelStorei(GL_UNPACK_ALIGNMENT, lastAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
    atlas.ClearTexData();
    return true;
}
UISystem& System() {
    static UISystem sys;
    return sys;
}
UIDrawSystem& DrawSystem() {
    static UIDrawSystem sys;
    return sys;
}

// A graphic in draw order with what its ancestors do to it.
struct Visible {
    Graphic* graphic;
    Geometry geo;
    float alpha;
    bool blocks;
    bool clipped;
    Rect clip;
};

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> out;
    for (auto* c : Canvas::Enabled())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Lowest sortingOrder first, so it is drawn first and hit last. The sort is stable: canvases
    // with equal orders keep their order in Canvas::Enabled().
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

// Visits the tree parent first: an object's graphics go out before its children's, so children
// draw on top. Alpha, blocking and clip are passed by value, so what one branch does to them
// leaves its siblings alone. With layout set, child rects are refreshed on the way; hit tests pass
// false and only read.
void Walk(GameObject* go, const Geometry& geo, float alpha, bool blocks, bool clipped, Rect clip,
          std::vector<Visible>& out, bool layout) {
    if (!go->activeSelf() || go->destroyPending()) return;
    // A disabled canvas hides its whole subtree, not just its own graphics.
    if (auto* c = go->GetComponent<Canvas>(); c && !c->enabled()) return;
    bool stop = false;
    float groupAlpha = 1;
    for (auto* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        if (g->ignoreParentGroups) stop = true;
        groupAlpha *= engine::mathf::Clamp01(g->alpha);
        blocks = (stop ? true : blocks) && g->blocksRaycasts;
    }
    // Under an inherited alpha of 0.5, a group of 0.8 gives 0.4; if it ignores parent groups, it
    // gives 0.8.
    alpha = stop ? groupAlpha : alpha * groupAlpha;
    for (auto* g : go->GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) out.push_back({g, geo, alpha, blocks, clipped, clip});
    // Applied after this object's own graphics were added, so a mask clips its descendants but not
    // itself. Nested masks narrow to their overlap.
    if (auto* m = go->GetComponent<RectMask>(); m && m->enabled()) {
        Rect r = geo.screenRect();
        clip = clipped ? clip.Intersect(r) : r;
        clipped = true;
    }
    for (auto* child : go->transform().children()) {
        GameObject* cgo = child->gameObject();
        Geometry cg = ChildGeometry(geo, cgo);
        // Done before the recursion checks activity, so an inactive child is still placed in its
        // parent.
        if (layout)
            if (auto* rt = cgo->GetComponent<RectTransform>()) rt->Refresh(geo.rect);
        Walk(cgo, cg, alpha, blocks, clipped, clip, out, layout);
    }
}

// The layout part of Walk, flattened: every object of a root canvas's tree in walk order, kept
// while the tree's make-up stays the same. Activity and enabled canvases are read every frame.
struct LayoutNode {
    GameObject* go;
    RectTransform* rect;  // null: fills its parent's rect
    Canvas* canvas;       // its own canvas: a disabled one stops the walk there
    int parent;           // -1 at the root
    int end;              // one past the last node of its subtree
};
// One root canvas's cached tree. The nodes stand in walk order, parents before children, and rects
// runs parallel to them.
struct CanvasLayout {
    const Canvas* canvas = nullptr;
    uint64_t version = 0;
    std::vector<LayoutNode> nodes;
    std::vector<Rect> rects;  // this frame's rect of each node
};

void Flatten(GameObject* go, int parent, std::vector<LayoutNode>& out) {
    const int i = static_cast<int>(out.size());
    out.push_back({go, go->GetComponent<RectTransform>(), go->GetComponent<Canvas>(), parent, 0});
    for (auto* child : go->transform().children()) Flatten(child->gameObject(), i, out);
    // Set by index once the children are in, as their push_backs may have moved the vector's
    // storage. For a root with children A and C, where A holds B, the order is root, A, B, C and
    // the ends are 4, 3, 3, 4.
    out[static_cast<size_t>(i)].end = static_cast<int>(out.size());
}

// The reference points into a static vector, so a later call that adds or erases a layout can
// invalidate it; LayOut uses it at once.
CanvasLayout& LayoutOf(Canvas* c) {
    static std::vector<CanvasLayout> layouts;
    CanvasLayout* found = nullptr;
    for (auto& l : layouts)
        if (l.canvas == c) found = &l;
    if (!found) {
        // Forget the canvases that are gone or no longer roots.
        const auto& enabled = Canvas::Enabled();
        // Stored canvases are compared by address only, since one that is gone must not be
        // dereferenced.
        std::erase_if(layouts, [&](const CanvasLayout& l) {
            return std::find(enabled.begin(), enabled.end(), l.canvas) == enabled.end();
        });
        found = &layouts.emplace_back();
        found->canvas = c;
    }
    const uint64_t version = c->transform().structureVersion();
    // Nodes hold raw pointers, so a new structure version discards them all and flattens again. An
    // unchanged tree costs no component lookups.
    if (found->nodes.empty() || found->version != version) {
        found->version = version;
        found->nodes.clear();
        Flatten(c->gameObject(), -1, found->nodes);
        found->rects.resize(found->nodes.size());
    }
    return *found;
}

// Every rect of the active tree follows its parent's; an inactive object is still placed in its
// parent, its own children are not. Where the rects land on the screen plays no part in it.
void LayoutTree(CanvasLayout& layout, const Rect& root) {
    auto& nodes = layout.nodes;
    auto& rects = layout.rects;
    const int n = static_cast<int>(nodes.size());
    for (int i = 0; i < n; ++i) {
        const LayoutNode& node = nodes[static_cast<size_t>(i)];
        if (i > 0) {
            // The parent's index is lower than the child's, so its rect is already this frame's.
            const Rect& parent = rects[static_cast<size_t>(node.parent)];
            rects[static_cast<size_t>(i)] = node.rect ? node.rect->Refresh(parent) : parent;
        } else {
            rects[0] = root;
        }
        // The node itself was placed above; this skips its descendants. The loop's own ++i then
        // lands on end: with A at 1 and end 3, i becomes 2 and the next node is 3.
        if (!node.go->activeSelf() || node.go->destroyPending() || (node.canvas && !node.canvas->enabled()))
            i = node.end - 1;
    }
}

void PlaceRootCanvas(Canvas* c) {
    auto& t = c->transform();
    // A root canvas under another transform keeps the pose it has there.
    if (t.parent()) return;
    Vector2 screen = S().screen;
    float s = c->scaleFactor();
    // Rewriting the same pose would drop every world pose cached below the canvas.
    const engine::Vector3 pos{screen.x * 0.5f, screen.y * 0.5f, 0}, scale{s, s, 1};
    if (std::memcmp(&pos, &t.localPosition(), sizeof pos) != 0) t.SetLocalPosition(pos);
    if (std::memcmp(&scale, &t.localScale(), sizeof scale) != 0) t.SetLocalScale(scale);
}

// The layout without collecting graphics, used by headless frames and ForceUpdateCanvases. Frames
// in a window place the rects inside Walk instead, so the two must follow the same rules.
void LayOut() {
    for (auto* c : RootCanvases()) {
        Rect root = c->RootGeometry().rect;
        PlaceRootCanvas(c);
        LayoutTree(LayoutOf(c), root);
    }
}

std::vector<Visible> CollectVisible(bool layout) {
    std::vector<Visible> out;
    for (auto* c : RootCanvases()) {
        Geometry root = c->RootGeometry();
        if (layout) PlaceRootCanvas(c);
        // Each root starts opaque, blocking and unclipped.
        Walk(c->gameObject(), root, 1, true, false, {}, out, layout);
    }
    return out;
}

// ---- sending pointer events ----

template <class I>
bool Handles(Component* c) {
    if (!c->isActiveAndEnabled() || !dynamic_cast<I*>(c)) return false;
    // The type alone doesn't settle it for a PointerHandler: it is also asked whether it handles
    // this kind of event. If it says no, the search goes on to other components and up the
    // parents.
    if (auto* ph = dynamic_cast<PointerHandler*>(c)) return ph->Handles(I::kind);
    return true;
}

template <class I>
GameObject* FindHandler(GameObject* go) {
    // Starts at the object itself and climbs, so the nearest handler wins and a hit on a button's
    // label reaches the button.
    for (engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (Handles<I>(c.get())) return t->gameObject();
    return nullptr;
}

template <class I, class F>
void Execute(GameObject* go, F&& call) {
    if (!go || !go->activeInHierarchy()) return;
    // The receivers are gathered before the first call, as a handler may add, remove or disable
    // components. Each one is checked again just before its turn.
    std::vector<Ref<Component>> list;
    for (auto& c : go->components())
        if (Handles<I>(c.get())) list.emplace_back(c.get());
    for (auto& r : list)
        if (Component* c = r.Get(); c && c->isActiveAndEnabled())
            engine::Runtime::Guard(c, "a pointer event", [&] { call(*dynamic_cast<I*>(c)); });
}

// A snapshot of the pointer as it is now; callers fill in delta or scrollDelta themselves. State
// changes made after this call don't reach the event.
PointerEventData MakeData(GameObject* hit) {
    auto& s = S();
    PointerEventData d;
    d.position = s.pos;
    d.pressPosition = s.pressPos;
    d.dragging = s.dragging;
    d.eligibleForClick = s.eligibleForClick;
    d.hit = hit;
    d.pointerPress = s.press.Get();
    d.pointerDrag = s.drag.Get();
    return d;
}

void UpdateHover(GameObject* hit) {
    auto& s = S();
    std::vector<GameObject*> chain;
    for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        chain.push_back(t->gameObject());
    // Compared with a copy, since handlers run during the loops. Moving from button A to its
    // sibling B under one panel sends exit to A, then enter to B; the panel is in both chains and
    // hears nothing.
    auto old = s.hovered;
    auto inOld = [&](GameObject* g) {
        return std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.Get() == g; });
    };
    for (auto& r : old)
        if (GameObject* o = r.Get(); o && std::find(chain.begin(), chain.end(), o) == chain.end()) {
            auto d = MakeData(hit);
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
        }
    for (auto* o : chain)
        if (!inOld(o)) {
            auto d = MakeData(hit);
            Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
        }
    s.hovered.assign(chain.begin(), chain.end());
}

float ScreenHeightForEvents() {
    auto& s = S();
    if (s.window) {
        int w = 0, h = 0;
        // Asked of the window each time, because the stored screen size is only refreshed by the
        // next RenderFrame.
        SDL_GetWindowSize(s.window, &w, &h);
        return static_cast<float>(h);
    }
    return s.screen.y;
}

}  // namespace

void UI::Initialize(SDL_Window* window, void* glContext) {
    // Starting again begins from a clean state, with the old systems, backends and context gone.
    Shutdown();
    auto& s = S();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    Fonts::Load();
    if (window && glContext) {
        s.window = window;
        // When this stays false, RenderFrame takes the headless path even though there is a
        // window.
        s.backends =
            ImGui_ImplSDL2_InitForOpenGL(window, glContext) && ImGui_ImplOpenGL3_Init("#version 330");
        if (!s.backends)
            engine::Log::Error("UI: ImGui's SDL2/OpenGL3 backends didn't start; drawing nothing");
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) s.screen = {static_cast<float>(w), static_cast<float>(h)};
    }
    engine::Runtime::AddSystem(&System());
    engine::Runtime::AddSystem(&DrawSystem());
    s.initialized = true;
}

void UI::Shutdown() {
    auto& s = S();
    engine::Runtime::RemoveSystem(&System());
    engine::Runtime::RemoveSystem(&DrawSystem());
    s.drawPending = false;
    // The backends go before the context they keep their data in.
    if (s.backends) {
        ReleaseSpriteTextures();
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    Fonts::Unload();
    if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    // A size set for headless use survives, so SetScreenSize may be called before Initialize,
    // which runs Shutdown first. A size taken from a window falls back to 1280x720.
    Vector2 screen = s.window ? Vector2(1280, 720) : s.screen;
    s = State{};
    s.screen = screen;
}

bool UI::initialized() {
    return S().initialized;
}
bool UI::windowed() {
    return S().backends;
}

void UI::SetScreenSize(int w, int h) {
    if (w > 0 && h > 0) S().screen = {static_cast<float>(w), static_cast<float>(h)};
}
Vector2 UI::screenSize() {
    return S().screen;
}

GameObject* UI::Raycast(Vector2 p) {
    auto vis = CollectVisible(false);
    // From the last drawn to the first, so the topmost graphic wins. Alpha plays no part: a fully
    // transparent graphic still takes the pointer if it is a raycast target and its groups block.
    for (auto it = vis.rbegin(); it != vis.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocks) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->geo.ContainsScreenPoint(p)) return it->graphic->gameObject();
    }
    return nullptr;
}

bool UI::IsPointerOverUI() {
    // False until the first pointer event, as the stored position means nothing before it.
    return S().hasPointer && Raycast(S().pos) != nullptr;
}

GameObject* UI::selectedObject() {
    return S().selected.Get();
}
void UI::SetSelectedObject(GameObject* go) {
    S().selected = go;
}

void UI::PointerMove(float x, float y) {
    auto& s = S();
    Vector2 p{x, y};
    // The first move has no earlier position to measure from, so its delta is zero.
    Vector2 delta = s.hasPointer ? p - s.pos : Vector2(0);
    s.pos = p;
    s.hasPointer = true;
    GameObject* hit = Raycast(p);
    UpdateHover(hit);
    if (!s.down) return;
    // Pressed at (100, 100) and moved to (106, 108), the pointer has gone 10 pixels: with the
    // default threshold the drag begins, its first delta is (6, 8), and the release will no longer
    // click.
    if (!s.dragging && s.drag && glm::length(p - s.pressPos) >= dragThreshold) {
        s.dragging = true;
        s.eligibleForClick = false;
        delta = p - s.pressPos;  // the drag starts where the press did
        auto d = MakeData(hit);
        Execute<IBeginDragHandler>(s.drag.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // When another object takes the drag, such as a list around a button, the pressed one gets
        // its pointer-up now and is forgotten, so PointerUp won't send it a second one.
        if (s.press && s.press != s.drag) {
            auto u = MakeData(hit);
            Execute<IPointerUpHandler>(s.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(u); });
            s.press.Reset();
        }
    }
    if (s.dragging && s.drag && delta != Vector2(0)) {
        auto d = MakeData(hit);
        d.delta = delta;
        Execute<IDragHandler>(s.drag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void UI::PointerDown(float x, float y) {
    auto& s = S();
    // A press while one is still held ends the earlier one first, at the last known position.
    if (s.down) PointerUp(s.pos.x, s.pos.y);
    // Brings position and hover up to date while down is still false, so the jump to the new point
    // can't count as a drag.
    PointerMove(x, y);
    s.down = true;
    s.dragging = false;
    s.eligibleForClick = true;
    s.pressPos = s.pos;
    GameObject* hit = Raycast(s.pos);
    // Pressing where no UI is hit clears the selection; a press on an object leaves it as it is
    // here.
    if (!hit) s.selected.Reset();
    GameObject* target = FindHandler<IPointerDownHandler>(hit);
    s.press = target;
    if (target) {
        auto d = MakeData(hit);
        Execute<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    } else {
        // Nothing takes the press itself, so the nearest click handler is remembered and can still
        // be clicked on release.
        s.press = FindHandler<IPointerClickHandler>(hit);
    }
    s.drag = FindHandler<IDragHandler>(hit);
}

void UI::PointerUp(float x, float y) {
    auto& s = S();
    // The last stretch of movement counts: it can still begin a drag and so cancel the click. A
    // release without a press stops after this move.
    PointerMove(x, y);
    if (!s.down) return;
    s.down = false;
    GameObject* hit = Raycast(s.pos);
    if (GameObject* p = s.press.Get()) {
        auto d = MakeData(hit);
        Execute<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // A click needs the release to lead to the same object as the press. Releasing on another
        // child of that object still counts if no nearer click handler is in between.
        if (s.eligibleForClick && FindHandler<IPointerClickHandler>(hit) == p) {
            auto c = MakeData(hit);
            Execute<IPointerClickHandler>(p, [&](IPointerClickHandler& h) { h.OnPointerClick(c); });
        }
    }
    if (s.dragging) {
        auto d = MakeData(hit);
        Execute<IEndDragHandler>(s.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    s.dragging = false;
    s.eligibleForClick = false;
    s.press.Reset();
    s.drag.Reset();
}

void UI::Scroll(float dx, float dy) {
    auto& s = S();
    // The wheel acts at the last known pointer position; the event brings none of its own here.
    GameObject* hit = Raycast(s.pos);
    if (GameObject* target = FindHandler<IScrollHandler>(hit)) {
        auto d = MakeData(hit);
        d.scrollDelta = {dx, dy};
        Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
    }
}

void UI::ProcessEvent(const SDL_Event& e) {
    if (S().backends) ImGui_ImplSDL2_ProcessEvent(&e);
    // SDL counts y from the top, the UI from the bottom: in a window 720 high, y 20 becomes 700.
    float h = ScreenHeightForEvents();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            PointerMove(static_cast<float>(e.motion.x), h - static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                PointerDown(static_cast<float>(e.button.x), h - static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                PointerUp(static_cast<float>(e.button.x), h - static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            Scroll(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y));
            break;
        default:
            break;
    }
}

bool UI::ClickObject(std::string_view name) {
    for (GameObject* go : engine::Runtime::AllObjects()) {
        if (go->name != name || !go->activeInHierarchy() || go->destroyPending()) continue;
        Selectable* sel = go->GetComponent<Button>();
        if (!sel) sel = go->GetComponent<Toggle>();
        // An unusable match only moves the search on, so a later object of the same name can still
        // be clicked.
        if (!sel || !sel->IsInteractable() || !GroupStateOf(go).blocksRaycasts) continue;
        Geometry geo;
        if (!ComputeGeometry(go, geo) || !geo.canvas->isActiveAndEnabled()) continue;
        // The event is made up for the object's centre and sent straight to it. Nothing is hit
        // tested, so a graphic on top doesn't stop it, and the real pointer's position, hover and
        // press stay as they were.
        auto d = MakeData(go);
        d.position = d.pressPosition = geo.screenRect().center();
        d.eligibleForClick = true;
        d.pointerPress = go;
        Execute<IPointerDownHandler>(go, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        Execute<IPointerUpHandler>(go, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        Execute<IPointerClickHandler>(go, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
        return true;
    }
    return false;
}

void UI::ForceUpdateCanvases() {
    LayOut();
}

namespace {
// Draws every visible graphic into the frame's items (and ImGui's list when there is one).
void DrawGraphics(const std::vector<Visible>& visible, ImDrawList* dl) {
    auto& s = S();
    s.items.clear();
    for (auto& v : visible) {
        DrawContext ctx;
        ctx.list = dl;
        ctx.screenSize = s.screen;
        ctx.geo = v.geo;
        ctx.groupAlpha = v.alpha;
        ctx.items = &s.items;
        // ImGui's y runs down, so the edges swap: on a screen 720 high, a clip from y 100 to 300
        // becomes 420 to 620. Without a list there is nothing to clip, and the items are still
        // recorded.
        if (v.clipped && dl)
            dl->PushClipRect(ImVec2(v.clip.xMin(), s.screen.y - v.clip.yMax()),
                             ImVec2(v.clip.xMax(), s.screen.y - v.clip.yMin()), true);
        engine::Runtime::Guard(v.graphic, "drawing", [&] { v.graphic->Draw(ctx); });
        if (v.clipped && dl) dl->PopClipRect();
    }
}
}  // namespace

const std::vector<DrawItem>& UI::drawnItems() {
    auto& s = S();
    if (s.itemsStale) {
        // Headless frames lay the canvases out but draw nothing; the items follow when asked for.
        s.itemsStale = false;
        // RenderFrame already laid the canvases out, so this walk only reads. Later calls return
        // the same list until another headless frame marks it stale.
        DrawGraphics(CollectVisible(false), nullptr);
    }
    return s.items;
}

engine::Event<>& UI::onImGuiFrame() {
    return S().imguiFrame;
}

void UI::RenderFrame() {
    auto& s = S();
    if (s.window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(s.window, &w, &h);
        if (w > 0 && h > 0) s.screen = {static_cast<float>(w), static_cast<float>(h)};
    }
    if (!s.backends) {
        // Nothing to draw into: the layout runs as in a window, the draw list is left for later.
        LayOut();
        s.itemsStale = true;
        return;
    }
    s.itemsStale = false;
    Fonts::Build();  // ImGui's frame needs the atlas
    // Made before the backend's NewFrame, which would otherwise create its objects itself and
    // upload the full RGBA atlas. A failed attempt is repeated next frame.
    if (!s.deviceObjects) s.deviceObjects = CreateDeviceObjects();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list lies behind ImGui's windows, so those that listeners of the next event
    // open appear over the canvases.
    DrawGraphics(CollectVisible(true), ImGui::GetBackgroundDrawList());
    s.imguiFrame.Raise();
    // Closes the frame and fixes the draw data; drawing itself waits for DrawFrame.
    ImGui::Render();
    s.drawPending = true;
}

void UI::DrawFrame() {
    auto& s = S();
    if (!s.drawPending || !s.backends) return;
    // Cleared so that one built frame is drawn at most once, even if DrawFrame runs again before
    // the next RenderFrame.
    s.drawPending = false;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace ui
