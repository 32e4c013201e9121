// Settling a scene's scenery: its resting colliders go into the broadphase as one balanced batch.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/physics/WorldParts.hpp"

namespace physics {

namespace {

// Spreads the low ten bits of v over every third bit.
uint32_t SpreadBits(uint32_t v) {
    v &= 0x3FF;
    v = (v | (v << 16)) & 0x030000FF;
    v = (v | (v << 8)) & 0x0300F00F;
    v = (v | (v << 4)) & 0x030C30C3;
    v = (v | (v << 2)) & 0x09249249;
    return v;
}

// Orders (place on the curve, index) pairs made in index order the way sorting the pairs would:
// by place, and by index among equal places. A big batch goes by its places' digits, ten bits at a
// time (the places have thirty), in linear time.
void SortAlongCurve(std::vector<std::pair<uint32_t, uint32_t>>& curve) {
    constexpr size_t kSmall = 2048;
    if (curve.size() < kSmall) {
        std::sort(curve.begin(), curve.end());
        return;
    }
    std::vector<std::pair<uint32_t, uint32_t>> out(curve.size());
    for (int shift = 0; shift < 30; shift += 10) {
        std::vector<size_t> start(1025, 0);
        for (auto& e : curve) ++start[((e.first >> shift) & 1023) + 1];
        for (size_t d = 0; d < 1024; ++d) start[d + 1] += start[d];
        for (auto& e : curve) out[start[(e.first >> shift) & 1023]++] = e;
        curve.swap(out);
    }
}

uint32_t ReverseBits(uint32_t v, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i, v >>= 1) r = (r << 1) | (v & 1);
    return r;
}

}  // namespace

// Static things rest in the broadphase's tree of things at rest. Put in one at a time, each new box
// walks the tree down to its nearest neighbour and the tree's boxes up again, and a scene's worth of
// scenery costs more a piece the bigger the scene. Instead the batch's boxes, ordered along a
// space-filling curve, are joined pairwise, level by level, into a balanced tree that is hung into
// the resting tree in one go. The objects still enter the world's list and get their broadphase ids
// in the order they always had (coarse to fine along the curve), so the pairs and the solver see
// them as before.
void World::SettleScenery() {
    if (scenery_.empty() || !bt_) return;
    std::vector<Scenery> batch = std::move(settling_);
    batch.clear();
    batch.swap(scenery_);
    const size_t n = batch.size();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (auto& s : batch) lo.setMin(s.at), hi.setMax(s.at);
    const btVector3 size = hi - lo;
    std::vector<std::pair<uint32_t, uint32_t>> curve(n);  // (place on the curve, index in batch)
    for (size_t i = 0; i < n; ++i) {
        const btVector3 rel = batch[i].at - lo;
        uint32_t code = 0;
        for (int axis = 0; axis < 3; ++axis) {
            btScalar f = size[axis] > 0 ? rel[axis] / size[axis] : 0;
            code |= SpreadBits(static_cast<uint32_t>(std::clamp<btScalar>(f * 1023, 0, 1023))) << axis;
        }
        curve[i] = {code, static_cast<uint32_t>(i)};
    }
    SortAlongCurve(curve);
    int bits = 0;
    while ((size_t{1} << bits) < n) ++bits;

    btDbvtBroadphase& bp = bt_->broadphase;
    btDbvt& resting = bp.m_sets[btDbvtBroadphase::FIXED_SET];
    btDbvtProxy*& restingList = bp.m_stageRoots[btDbvtBroadphase::STAGECOUNT];
    auto newNode = [] { return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode(); };
    // The place each object takes in the world's list (and its id) is its turn coarse to fine along
    // the curve; the objects themselves are visited in the order they were made, as they lie in memory.
    std::vector<uint32_t> turn(n), onCurve(n);
    for (uint32_t k = 0, next = 0; k < (1u << bits); ++k)
        if (const uint32_t at = ReverseBits(k, bits); at < n) turn[at] = next++;
    for (uint32_t at = 0; at < n; ++at) onCurve[curve[at].second] = at;
    btCollisionObjectArray& objects = bt_->world.getCollisionObjectArray();
    const int firstIndex = objects.size();
    const int firstId = bp.m_gid;
    objects.resize(firstIndex + static_cast<int>(n));
    bp.m_gid += static_cast<int>(n);
    std::vector<btDbvtNode*> level(n);     // the leaves, in curve order
    std::vector<btDbvtProxy*> proxies(n);  // in curve order
    for (size_t i = 0; i < n; ++i) {
        const uint32_t at = onCurve[i];
        const int index = firstIndex + static_cast<int>(turn[at]);
        btCollisionObject* o = batch[i].object;
        o->setWorldArrayIndex(index);
        objects[index] = o;
        btVector3 mn, mx;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
        auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16)) btDbvtProxy(mn, mx, o, -1, -1);
        proxy->m_uniqueId = firstId + static_cast<int>(turn[at]) + 1;
        proxy->stage = btDbvtBroadphase::STAGECOUNT;
        proxy->links[1] = restingList;
        if (restingList) restingList->links[0] = proxy;
        restingList = proxy;
        o->setBroadphaseHandle(proxy);
        proxies[at] = proxy;
    }
    // The leaves are made in curve order, so that the tree's walks (joining them below, and
    // freeing them with the world) go through memory in the order it was handed out.
    for (size_t at = 0; at < n; ++at) {
        btDbvtProxy* proxy = proxies[at];
        btDbvtNode* leaf = newNode();
        leaf->volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        leaf->parent = nullptr;
        leaf->data = proxy;
        leaf->childs[1] = nullptr;
        proxy->leaf = leaf;
        level[at] = leaf;
    }
    auto join = [&](btDbvtNode* a, btDbvtNode* b) {
        btDbvtNode* node = newNode();
        node->parent = nullptr;
        node->childs[0] = a, node->childs[1] = b;
        Merge(a->volume, b->volume, node->volume);
        a->parent = b->parent = node;
        return node;
    };
    while (level.size() > 1) {
        size_t out = 0;
        for (size_t i = 0; i + 1 < level.size(); i += 2) level[out++] = join(level[i], level[i + 1]);
        if (level.size() % 2) level[out++] = level.back();
        level.resize(out);
    }
    resting.m_root = resting.m_root ? join(resting.m_root, level[0]) : level[0];
    resting.m_leaves += static_cast<int>(n);
    bp.m_needcleanup = true;
    // The new boxes are paired with what they touch by the next step's pass over the two trees.
    bp.m_deferedcollide = true;
    bt_->world.ObjectsAdded();
    settling_ = std::move(batch);
}

}  // namespace physics
