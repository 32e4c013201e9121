// The collision and trigger reports of a step: enter, stay and exit from the contact manifolds of
// consecutive steps, sent to the colliders' objects and their bodies' objects.
#include <unordered_map>
#include <vector>

#include "platform/physics/WorldParts.hpp"

namespace physics {

namespace {

// Contact points farther apart than this do not count as touching.
constexpr btScalar kTouchDistance = 0.01;

// Two colliders by id, the lower one in a, so a pair has the same key whichever side Bullet puts
// each on.
struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        // The multiplication spreads a before b is mixed in. A plain a ^ b would give neighbouring
        // ids the same hash: 4 ^ 5 and 6 ^ 7 are both 1.
        return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};

struct StepPair {
    Collider* c0 = nullptr;  // lower id
    Collider* c1 = nullptr;
    bool trigger = false;
    btVector3 impulseOn0{0, 0, 0};
    btScalar impulseSum = 0;
    std::vector<engine::ContactPoint> contacts;  // normals point toward c0
};

// One report to one side of a pair, kept until all are worked out. The Refs let the sending loop
// notice a collider that an earlier handler destroyed.
struct Event {
    engine::Ref<Collider> self, other;
    engine::ContactPhase phase = engine::ContactPhase::Enter;
    bool trigger = false;
    engine::Collision col;
};

}  // namespace

struct WorldAccess {
    // Collisions report speed from the body's stored preStepVelocity_, not its current velocity; a
    // collider without a body counts as standing still.
    static Vector3 VelocityOf(const Collider* c) {
        Rigidbody* rb = c->owner_;
        return rb ? rb->preStepVelocity_ : Vector3(0);
    }
};

// Gathers the contact points into one StepPair per collider pair, compares those with pairs_ from
// the previous call to choose the phase, and sends the events last. bt_ must exist.
void World::Report() {
    std::vector<StepPair> cur;
    std::unordered_map<PairKey, size_t, PairKeyHash> index;
    btCollisionDispatcher& d = bt_->dispatcher;
    int n = d.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        // Bullet keeps a manifold while two boxes overlap, even when the shapes have no contact
        // point.
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        Owner w0 = Owner::Of(o0), w1 = Owner::Of(o1);
        if (!w0 || !w1 || !PairAllowed(o0, o1)) continue;
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // A manifold joins two Bullet objects, and a compound stands for several colliders, so
            // the points of one manifold can belong to different pairs.
            Collider* a = w0.ColliderFor(p.m_index0);
            Collider* b = w1.ColliderFor(p.m_index1);
            if (!a || !b) continue;
            bool trig = a->trigger_ || b->trigger_;
            // Distance is negative when the shapes overlap. A gap of 0.005 still counts as
            // touching for a collision, but not for a trigger.
            if (p.getDistance() > (trig ? 0 : kTouchDistance)) continue;
            // With ids 9 for a and 4 for b, b becomes c0. The normal is then negated to point
            // toward c0, and the contact position is taken on c1's surface either way.
            bool flip = b->id_ < a->id_;
            Collider* c0 = flip ? b : a;
            Collider* c1 = flip ? a : b;
            PairKey key{c0->id_, c1->id_};
            auto it = index.find(key);
            if (it == index.end()) {
                // The index holds a position in cur, not a pointer, because push_back may move the
                // elements.
                it = index.emplace(key, cur.size()).first;
                StepPair sp;
                sp.c0 = c0, sp.c1 = c1, sp.trigger = trig;
                cur.push_back(std::move(sp));
            }
            StepPair& sp = cur[it->second];
            // normalWorldOnB points from body1 toward body0.
            btVector3 nrm = flip ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
            // The vector sum can cancel while the scalar one adds up: two opposite pushes of 5
            // leave impulseOn0 at zero and impulseSum at 10.
            sp.impulseOn0 += nrm * p.m_appliedImpulse;
            sp.impulseSum += p.m_appliedImpulse;
            engine::ContactPoint cp;
            cp.point = FromBt(flip ? p.getPositionWorldOnA() : p.getPositionWorldOnB());
            cp.normal = FromBt(nrm);
            cp.separation = static_cast<float>(p.getDistance());
            cp.impulse = static_cast<float>(p.m_appliedImpulse);
            sp.contacts.push_back(cp);
        }
    }

    // Collisions count only when a dynamic body takes part.
    auto dynamicSide = [](Collider* c) {
        Rigidbody* rb = c->owner_;
        return rb && !rb->kinematic_;
    };

    std::vector<Event> events;
    // Builds the collision as self sees it: for c1 the impulse and the normals are turned round.
    // An exit passes no StepPair, so its impulse and contacts keep their defaults.
    auto makeCollision = [](Collider* self, Collider* other, const StepPair* sp, bool selfIs0) {
        engine::Collision col;
        col.collider = other;
        col.rigidbody = other->owner_;
        col.gameObject = other->gameObject();
        col.layer = other->gameObject()->layer;
        col.relativeVelocity = WorldAccess::VelocityOf(other) - WorldAccess::VelocityOf(self);
        if (sp) {
            btVector3 imp = selfIs0 ? sp->impulseOn0 : -sp->impulseOn0;
            col.impulse = FromBt(imp);
            col.impulseMagnitude = static_cast<float>(sp->impulseSum);
            col.contactCount = static_cast<int>(sp->contacts.size());
            col.contacts = sp->contacts;
            if (!selfIs0)
                for (auto& c : col.contacts) c.normal = -c.normal;
        }
        return col;
    };
    auto emit = [&](Collider* c0, Collider* c1, engine::ContactPhase phase, bool trigger,
                    const StepPair* sp) {
        Event e0, e1;
        e0.self = c0, e0.other = c1, e0.phase = phase, e0.trigger = trigger;
        e1.self = c1, e1.other = c0, e1.phase = phase, e1.trigger = trigger;
        if (!trigger) {
            e0.col = makeCollision(c0, c1, sp, true);
            e1.col = makeCollision(c1, c0, sp, false);
        }
        events.push_back(std::move(e0));
        events.push_back(std::move(e1));
    };

    std::unordered_map<PairKey, size_t, PairKeyHash> prevIndex;
    for (size_t i = 0; i < pairs_.size(); ++i) {
        pairs_[i].seen = false;
        prevIndex.emplace(PairKey{pairs_[i].ida, pairs_[i].idb}, i);
    }
    std::vector<PairState> next;
    next.reserve(cur.size());
    // If pairs_ held (1,2) and (3,4) and this step has (1,2) and (5,6), then (1,2) stays, (5,6)
    // enters and (3,4) exits in the loop below.
    for (auto& sp : cur) {
        // A pair skipped here is not marked seen, so one reported before its body turned kinematic
        // gets its exit now.
        if (!sp.trigger && !dynamicSide(sp.c0) && !dynamicSide(sp.c1)) continue;
        auto it = prevIndex.find(PairKey{sp.c0->id_, sp.c1->id_});
        bool existed = it != prevIndex.end();
        if (existed) pairs_[it->second].seen = true;
        emit(sp.c0, sp.c1, existed ? engine::ContactPhase::Stay : engine::ContactPhase::Enter, sp.trigger,
             &sp);
        PairState ps;
        ps.a = sp.c0, ps.b = sp.c1, ps.ida = sp.c0->id_, ps.idb = sp.c1->id_, ps.trigger = sp.trigger;
        next.push_back(std::move(ps));
    }
    for (auto& ps : pairs_)
        if (!ps.seen && ps.a && ps.b)
            emit(ps.a.Get(), ps.b.Get(), engine::ContactPhase::Exit, ps.trigger, nullptr);
    // Replaced before anything is sent, so pairs_ is complete by the time game code runs in the
    // handlers.
    pairs_ = std::move(next);

    for (auto& e : events) {
        Collider* self = e.self.Get();
        Collider* other = e.other.Get();
        if (!self || !other) continue;
        engine::GameObject* so = self->gameObject();
        Rigidbody* rb = self->owner_;
        engine::GameObject* bo = rb ? rb->gameObject() : nullptr;
        if (e.trigger) {
            engine::Runtime::SendTrigger(so, e.phase, *other);
            // The body's object gets its own report when it is not the collider's object. Both
            // Refs are asked again because the first handler may have destroyed either collider.
            if (bo && bo != so && e.self.Get() && e.other.Get())
                engine::Runtime::SendTrigger(bo, e.phase, *other);
        } else {
            engine::Runtime::SendCollision(so, e.phase, e.col);
            if (bo && bo != so && e.self.Get() && e.other.Get())
                engine::Runtime::SendCollision(bo, e.phase, e.col);
        }
    }
}

}  // namespace physics
