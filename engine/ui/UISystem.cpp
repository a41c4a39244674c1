/*
 * Walks the canvases to build the frame's draw list and to find what lies under a screen point.
 * Both jobs split the canvases into sorted layers and run the same Walk() with a different
 * visitor, so hit order follows draw order. Alpha, raycast blocking and clipping are handed down
 * the tree by value. Layout must be current before a walk: BuildDrawList() and FindClickTarget()
 * update it themselves, RaycastAll() does not. The draw list, the custom filter and the name index
 * are statics that live between calls.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace pw::engine::ui {

using core::GameObject;
using math::Matrix4x4;
using math::Rect;
using math::Vector2;
using math::Vector3;

namespace {

// What an object inherits from its ancestors. Walk() takes it by value, so a change made for one
// subtree does not reach its siblings. `clip` means something only when `clipped` is set.
struct NodeState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
};

// `index` is the position in sorted order; a higher one is drawn later and hit first.
struct Layer {
    Canvas* canvas = nullptr;
    core::Camera* camera = nullptr;
    int index = 0;
};

std::function<bool(const GameObject&)>& CustomFilter() {
    static std::function<bool(const GameObject&)> filter;
    return filter;
}

// One list reused for each build, so its vectors keep their capacity. The reference that
// BuildDrawList() returns shows new contents after the next build.
UIDrawList& FrameList() {
    static UIDrawList list;
    return list;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rects that do not overlap give zero size, not a negative one: x ranges 0..10 and 20..30 give
    // width 0 at 20. DrawVisitor then skips graphics with such a clip.
    return Rect::MinMax(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

Rect ScreenBounds(const RectTransform& rt, const core::Camera* cam) {
    auto corners = rt.GetWorldCorners();
    // Takes the extremes of all the corners, since a rotated rect or a camera's perspective can
    // put any of them outermost.
    Vector2 mn{INFINITY, INFINITY}, mx{-INFINITY, -INFINITY};
    for (const Vector3& c : corners) {
        const Vector2 s = RectTransform::WorldToScreenPoint(cam, c);
        mn = {std::min(mn.x, s.x), std::min(mn.y, s.y)};
        mx = {std::max(mx.x, s.x), std::max(mx.y, s.y)};
    }
    return Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
}

// World -> (pixel x, pixel y, depth 0..1); apply with MultiplyPoint.
Matrix4x4 WorldToScreenMatrix(const core::Camera* cam) {
    // Overlay: x and y are pixels already, and depth is 0.5 + z / 20000, so z from -10000 to 10000
    // covers 0..1.
    if (!cam) return Matrix4x4::Translate({0, 0, 0.5f}) * Matrix4x4::Scale({1, 1, 1.0f / 20000.0f});
    const Rect r = cam->pixelRect();
    // Maps the camera's clip space of -1..1 on each axis to its pixel rect and to depth 0..1: x =
    // -1 lands on the left edge, x = 1 on the right.
    const Matrix4x4 viewport =
        Matrix4x4::Translate({r.x + r.width / 2, r.y + r.height / 2, 0.5f}) * Matrix4x4::Scale({r.width / 2, r.height / 2, 0.5f});
    return viewport * cam->projectionMatrix() * cam->worldToCameraMatrix();
}

// A nested canvas without overrideSorting is no layer; its objects are walked as part of the layer
// around it.
bool IsLayerCanvas(const Canvas* c) {
    return c->IsActiveAndEnabled() && c->rectTransform() && (c->overrideSorting || c->isRootCanvas());
}

// Nested groups multiply, so 0.5 inside 0.5 shows at 0.25, and one group that does not block is
// enough to let rays through. ignoreParentGroups discards both inherited values but leaves the
// clip alone.
void ApplyGroup(const CanvasGroup& g, NodeState& st) {
    const float a = std::clamp(g.alpha, 0.0f, 1.0f);
    if (g.ignoreParentGroups) {
        st.alpha = a;
        st.blocksRaycasts = g.blocksRaycasts;
    } else {
        st.alpha *= a;
        st.blocksRaycasts = st.blocksRaycasts && g.blocksRaycasts;
    }
}

// The clip is the mask's screen-aligned bounding box, so a rotated mask clips to its bounds.
// Nested masks can only narrow it.
void ApplyMask(const RectTransform& rt, const Layer& layer, NodeState& st) {
    const Rect r = ScreenBounds(rt, layer.camera);
    st.clip = st.clipped ? Intersect(st.clip, r) : r;
    st.clipped = true;
}

// Components already marked for destruction are left out even while they are still attached.
bool Usable(const core::Component* c) { return c && c->enabled() && !c->IsDestroyRequested(); }

// Visits the graphics (and custom-drawn objects) of one layer in draw order.
template <class V>
void Walk(core::Transform* t, bool isLayerRoot, const Layer& layer, NodeState st, V& visit) {
    GameObject& go = t->gameObject();
    // An inactive object hides its whole subtree.
    if (!go.activeInHierarchy()) return;
    if (auto* rt = dynamic_cast<RectTransform*>(t)) {
        const UIComponents& ui = rt->uiComponents();
        // The layer's own root is exempt; otherwise a canvas with overrideSorting would end its
        // own walk at once.
        if (!isLayerRoot && Usable(ui.canvas) && ui.canvas->overrideSorting) return;  // a layer of its own
        // Group and mask come before the graphic, so they also affect a graphic on the same
        // object.
        if (Usable(ui.group)) ApplyGroup(*ui.group, st);
        if (Usable(ui.mask)) ApplyMask(*rt, layer, st);
        if (Usable(ui.graphic)) visit.OnGraphic(*ui.graphic, *rt, ui, st);
    }
    // Reached by objects without a RectTransform too. A custom item comes after the object's own
    // graphic and before its children.
    if (CustomFilter() && CustomFilter()(go)) visit.OnCustom(go, st);
    for (core::Transform* child : t->children()) Walk(child, false, layer, st, visit);
}

std::vector<Layer> Layers() {
    std::vector<Layer> out;
    int i = 0;
    for (Canvas* c : UISystem::SortedCanvases()) out.push_back(Layer{c, c->eventCamera(), i++});
    return out;
}

struct RaycastVisitor {
    Vector2 point;
    const Layer* layer = nullptr;
    int depth = 0;
    std::vector<std::pair<int, RaycastResult>>* hits = nullptr;

    void OnGraphic(Graphic& g, const RectTransform& rt, const UIComponents&, const NodeState& st) {
        // Counted before any rejection, so depth is the graphic's place in the layer's draw order
        // whether or not it is hit.
        const int d = depth++;
        if (!g.raycastTarget || !st.blocksRaycasts) return;
        if (st.clipped && !(point.x >= st.clip.xMin() && point.x <= st.clip.xMax() && point.y >= st.clip.yMin() &&
                            point.y <= st.clip.yMax()))
            return;
        const Rect r = rt.rect();
        if (!layer->camera) {
            // Overlay: world space is pixels, so the corners' bounds reject most graphics cheaply.
            const Matrix4x4& m = rt.LocalToWorld();
            float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
            // All four corners are transformed, because under rotation two opposite ones would not
            // give the bounds.
            for (const Vector2 c : {r.min(), Vector2{r.xMin(), r.yMax()}, r.max(), Vector2{r.xMax(), r.yMin()}}) {
                const Vector3 w = m.MultiplyPoint3x4({c.x, c.y, 0});
                x0 = std::min(x0, w.x);
                y0 = std::min(y0, w.y);
                x1 = std::max(x1, w.x);
                y1 = std::max(y1, w.y);
            }
            // The 0.01 pixel margin keeps rounding from rejecting a point on the edge that the
            // exact test below would accept.
            if (point.x < x0 - 0.01f || point.x > x1 + 0.01f || point.y < y0 - 0.01f || point.y > y1 + 0.01f) return;
        }
        // The exact test is done in the rect's own space, where it is axis-aligned however the
        // object is rotated.
        Vector2 local;
        if (!RectTransform::ScreenPointToLocalPoint(rt, point, layer->camera, local)) return;
        if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax()) return;
        if (!g.IsRaycastLocationValid(local)) return;
        RaycastResult res;
        res.gameObject = &g.gameObject();
        res.graphic = &g;
        res.canvas = layer->canvas;
        res.screenPosition = point;
        res.sortingOrder = layer->canvas->sortingOrder;
        res.depth = d;
        // The layer index is the sort key across layers, since two canvases may share a
        // sortingOrder.
        hits->emplace_back(layer->index, res);
    }
    void OnCustom(GameObject&, const NodeState&) {}
};

UIColor32 ToColor32(const math::Color& c) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// `layer` and `toScreen` must be set before each walk. `mesh` and `verts` are scratch buffers,
// cleared before each use and kept to save allocations.
struct DrawVisitor {
    UIDrawList* list = nullptr;
    const Layer* layer = nullptr;
    Matrix4x4 toScreen;
    MeshBuilder mesh;
    std::vector<UIVertex> verts;

    Vector2 Project(const Matrix4x4& local, Vector2 p) const {
        const Vector3 w = local.MultiplyPoint3x4({p.x, p.y, 0});
        // Without a camera, world units are pixels and the projection is skipped.
        if (!layer->camera) return {w.x, w.y};
        const Vector3 s = toScreen.MultiplyPoint(w);
        return {s.x, s.y};
    }

    void OnGraphic(Graphic& g, const RectTransform& rt, const UIComponents& ui, const NodeState& st) {
        const float alpha = st.alpha;
        const math::Color tint = g.tint();
        // Invisible graphics are dropped before their mesh is built, as are those whose clip is
        // empty.
        if (alpha <= 0 || tint.a <= 0) return;
        if (st.clipped && (st.clip.width <= 0 || st.clip.height <= 0)) return;
        const Matrix4x4& m = rt.LocalToWorld();
        mesh.Clear();
        // Measures the scale by projecting one local unit along each axis and keeping the longer
        // result: on a canvas scaled by 2 an unscaled object gets 2 pixels per unit. It must be
        // set before PopulateMesh(), which may depend on it for detail.
        const Vector2 o = Project(m, {0, 0}), ox = Project(m, {1, 0}), oy = Project(m, {0, 1});
        mesh.pixelsPerUnit = std::max((ox - o).Magnitude(), (oy - o).Magnitude());
        g.PopulateMesh(mesh);
        // Effects run in list order, each on the mesh the previous one left.
        for (MeshEffect* e : ui.effects)
            if (Usable(e)) e->ModifyMesh(mesh);
        const math::Color mul{tint.r, tint.g, tint.b, tint.a * alpha};
        for (const MeshRun& run : mesh.runs) {
            verts.clear();
            for (const MeshVertex& v : run.vertices)
                verts.push_back(UIVertex{Project(m, v.position), v.uv, ToColor32(v.color * mul)});
            list->AddTriangles(run.texture, verts.data(), verts.size(), run.indices.data(),
                               run.indices.size(), st.clipped, st.clip, layer->canvas->sortingOrder);
        }
    }

    void OnCustom(GameObject& go, const NodeState& st) {
        UIDrawCommand c;
        c.object = &go;
        c.canvas = layer->canvas;
        c.camera = layer->camera;
        c.worldToScreen = toScreen;
        // An object without a rect of its own reports the canvas's rect instead.
        if (auto* rt = dynamic_cast<const RectTransform*>(&go.transform())) c.screenRect = ScreenBounds(*rt, layer->camera);
        else if (auto* crt = layer->canvas->rectTransform()) c.screenRect = ScreenBounds(*crt, layer->camera);
        c.alpha = st.alpha;
        c.sortingOrder = layer->canvas->sortingOrder;
        c.clipped = st.clipped;
        c.clipRect = st.clip;
        list->AddCustom(c);
    }
};

bool NameMatches(const GameObject& go, const std::string& name) {
    if (go.Name() == name) return true;
    if (name.find('/') == std::string::npos) return false;
    const std::string path = go.transform().Path();
    // Matches a path suffix only at a '/' boundary: "Panel/OK" matches "Root/Panel/OK" but not
    // "Root/SubPanel/OK".
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           (path.size() == name.size() || path[path.size() - name.size() - 1] == '/');
}

// UI objects by name, indexed again when rects come, go or move, or objects are renamed.
const std::vector<RectTransform*>* Named(const std::string& name) {
    static std::unordered_map<std::string, std::vector<RectTransform*>> index;
    // Starting at the largest value makes the first call build the index. The returned pointer is
    // good only until the next rebuild.
    static uint64_t indexedRects = ~0ull, indexedNames = ~0ull;
    if (indexedRects != RectTransform::HierarchyEpoch() || indexedNames != GameObject::RenameCount()) {
        index.clear();
        for (RectTransform* rt : RectTransform::All()) index[rt->gameObject().Name()].push_back(rt);
        indexedRects = RectTransform::HierarchyEpoch();
        indexedNames = GameObject::RenameCount();
    }
    auto it = index.find(name);
    return it == index.end() ? nullptr : &it->second;
}

// The chain from the root down to `t`, as sibling positions: comparing two chains gives tree order.
std::vector<int> TreePosition(const core::Transform* t) {
    // Vectors compare element by element, and a prefix sorts first: {0, 2} comes before {0, 2, 1},
    // which comes before {0, 3}. A parent thus precedes its children.
    std::vector<int> chain;
    for (; t; t = t->parent()) chain.push_back(t->GetSiblingIndex());
    std::reverse(chain.begin(), chain.end());
    return chain;
}

bool IsSelfOrAncestor(const GameObject* ancestor, const GameObject* go) {
    for (const core::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

}  // namespace

// Candidates come from the name index. They are weighed in the order a walk of the layers would
// meet them: the upper layer first (a nested layer counts as the upper of the two it is in), then
// tree order.
std::optional<Vector2> UISystem::FindClickTarget(const std::string& name) {
    UpdateLayout();
    // The index holds plain object names, so for "Panel/OK" it is asked for "OK", and
    // NameMatches() then checks the rest of the path.
    const size_t slash = name.rfind('/');
    const std::vector<RectTransform*>* named =
        Named(slash == std::string::npos ? name : name.substr(slash + 1));
    if (!named) return std::nullopt;
    struct Candidate {
        RectTransform* rt;
        int layer;
        std::vector<int> position;
    };
    std::vector<Candidate> candidates;
    std::vector<Canvas*> canvases;
    for (RectTransform* rt : *named) {
        GameObject& go = rt->gameObject();
        if (!go.activeInHierarchy() || !NameMatches(go, name)) continue;
        if (canvases.empty()) canvases = SortedCanvases();
        // Stays -1 when no layer canvas is found on the way to the root, and such an object is
        // dropped because it is not drawn.
        int layer = -1;
        for (core::Transform* t = rt; t; t = t->parent())
            if (Canvas* c = t->gameObject().GetComponent<Canvas>())
                if (auto at = std::find(canvases.begin(), canvases.end(), c); at != canvases.end())
                    layer = std::max(layer, static_cast<int>(at - canvases.begin()));
        if (layer >= 0) candidates.push_back({rt, layer, TreePosition(rt)});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.layer != b.layer ? a.layer > b.layer : a.position < b.position;
    });
    std::optional<Vector2> best;
    // A selectable scores 2 and a plain raycast target 0, with 1 more if a ray at its centre
    // reaches it. A covered button (2) therefore beats an uncovered image (1), and an uncovered
    // button (3) beats both.
    int bestRank = -1;
    for (const Candidate& c : candidates) {
        GameObject* go = &c.rt->gameObject();
        if (!CanvasGroup::BlocksRaycasts(*go)) continue;  // the pointer passes through it
        int rank = -1;
        if (Selectable* s = go->GetComponent<Selectable>(); s && s->IsActiveAndEnabled()) {
            // A disabled button is skipped entirely; its graphic does not get a second chance as a
            // plain target.
            if (!s->IsInteractable()) continue;
            rank = 2;
        } else if (Graphic* g = go->GetComponent<Graphic>();
                   g && g->IsActiveAndEnabled() && g->raycastTarget) {
            rank = 0;
        } else {
            continue;
        }
        const Vector2 centre = c.rt->ScreenCenter();
        const RaycastResult top = RaycastTop(centre);
        // A hit on a descendant counts, for instance on the label inside a button.
        if (top.isValid() && IsSelfOrAncestor(go, top.gameObject)) rank += 1;
        // Strictly greater, so among equal ranks the earlier candidate in the sorted order wins.
        if (rank > bestRank) {
            bestRank = rank;
            best = centre;
        }
    }
    return best;
}

std::vector<Canvas*> UISystem::SortedCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvas::all())
        if (IsLayerCanvas(c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // On equal sortingOrder the canvas with the higher enable serial comes later and so lies
        // on top.
        return a->enableSerial() < b->enableSerial();
    });
    return out;
}

void UISystem::UpdateLayout(int screenWidth, int screenHeight) {
    // A copy, so changes to the list of canvases during ApplyScreen() cannot upset the loop.
    const std::vector<Canvas*> canvases = Canvas::all();
    for (Canvas* c : canvases)
        if (c->IsActiveAndEnabled() && c->isRootCanvas()) c->ApplyScreen(screenWidth, screenHeight);
    RectTransform::LayOutDirty();
}

void UISystem::UpdateLayout() { UpdateLayout(core::Screen::width(), core::Screen::height()); }

void UISystem::SetCustomDrawFilter(std::function<bool(const GameObject&)> filter) { CustomFilter() = std::move(filter); }

void UISystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) {
    results.clear();
    std::vector<std::pair<int, RaycastResult>> hits;
    const std::vector<Layer> layers = Layers();
    for (const Layer& layer : layers) {
        // A fresh visitor for each layer restarts depth at 0, which works because the sort
        // compares layers first.
        RaycastVisitor v;
        v.point = screenPoint;
        v.layer = &layer;
        v.hits = &hits;
        // Each layer begins with a default NodeState, so a nested layer does not take over alpha,
        // blocking or clips from the one around it.
        Walk(&layer.canvas->transform(), true, layer, NodeState{}, v);
    }
    // Topmost first: a hit at depth 0 in layer 1 comes before one at depth 9 in layer 0.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second.depth > b.second.depth;
    });
    results.reserve(hits.size());
    for (auto& h : hits) results.push_back(h.second);
}

RaycastResult UISystem::RaycastTop(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    RaycastAll(screenPoint, results);
    return results.empty() ? RaycastResult{} : results.front();
}

const UIDrawList& UISystem::BuildDrawList(int screenWidth, int screenHeight) {
    UpdateLayout(screenWidth, screenHeight);
    UIDrawList& list = FrameList();
    // A font atlas that fills up mid-build is cleared, making earlier glyphs stale: build again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before the walk and compared after it; an unchanged count means the glyphs placed
        // in this pass are still in the atlas. A frame costs at most two builds.
        const uint64_t resets = Font::totalAtlasResets();
        list.Clear();
        list.screenWidth = screenWidth;
        list.screenHeight = screenHeight;
        DrawVisitor v;
        v.list = &list;
        for (const Layer& layer : Layers()) {
            v.layer = &layer;
            v.toScreen = WorldToScreenMatrix(layer.camera);
            Walk(&layer.canvas->transform(), true, layer, NodeState{}, v);
        }
        if (Font::totalAtlasResets() == resets) break;
    }
    return list;
}

}  // namespace pw::engine::ui
