#include "platform/physics/internal/layered_broadphase.hpp"

#include <utility>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace platform::physics::detail {

namespace {

// Hands every pair of overlapping leaves to the pair cache, which asks the world's filter.
struct PairAdder : btDbvt::ICollide {
    btOverlappingPairCache* pairs;
    int* found;
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        if (a == b) return;  // a proxy never pairs with itself
        auto* pa = static_cast<btBroadphaseProxy*>(a->data);
        auto* pb = static_cast<btBroadphaseProxy*>(b->data);
        if (pa->m_uniqueId > pb->m_uniqueId) std::swap(pa, pb);
        pairs->addOverlappingPair(pa, pb);
        ++*found;
    }
};

}  // namespace

LayeredBroadphase::LayeredBroadphase(btOverlappingPairCache* pairs) : pairs_(pairs), main_(pairs), crowd_(pairs) {
    // Pairs are found once per step, tree against tree, instead of one tree query for every
    // proxy that moved: far cheaper with crowds of fast movers (a volley of bullets crossing).
    main_.m_deferedcollide = true;
    crowd_.m_deferedcollide = true;
}

btBroadphaseProxy* LayeredBroadphase::createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                                  void* user, int group, int mask, btDispatcher* dispatcher) {
    const auto* object = static_cast<const btCollisionObject*>(user);
    // Static colliders never meet each other, and the main tree never pairs its settled
    // proxies among themselves; in the crowd tree they would be walked against the world.
    const bool crowd = (std::uint32_t(group) & crowd_groups_) && !(object && object->isStaticObject());
    btDbvtBroadphase& tree = crowd ? crowd_ : main_;
    btBroadphaseProxy* proxy = tree.createProxy(aabb_min, aabb_max, shape_type, user, group, mask, dispatcher);
    ++next_id_;
    proxy->m_uniqueId = int(((std::uint32_t(next_id_) << 1) | (crowd ? 1u : 0u)) & 0x7fffffffu);
    if (crowd) {
        crowd_held_ |= std::uint32_t(group);
        crowd_meets_ |= std::uint32_t(mask);
    }
    return proxy;
}

void LayeredBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    btDbvtBroadphase& tree = tree_of(proxy);
    tree.destroyProxy(proxy, dispatcher);
    if (&tree == &crowd_ && crowd_.m_sets[0].m_leaves == 0) crowd_held_ = crowd_meets_ = 0;
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
                                btDispatcher* dispatcher) {
    tree_of(proxy).setAabb(proxy, aabb_min, aabb_max, dispatcher);
}

void LayeredBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabb_min, btVector3& aabb_max) const {
    aabb_min = proxy->m_aabbMin;
    aabb_max = proxy->m_aabbMax;
}

void LayeredBroadphase::rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                                const btVector3& aabb_min, const btVector3& aabb_max) {
    main_.rayTest(from, to, callback, aabb_min, aabb_max);
    if (crowd_size() > 0) crowd_.rayTest(from, to, callback, aabb_min, aabb_max);
}

void LayeredBroadphase::aabbTest(const btVector3& aabb_min, const btVector3& aabb_max,
                                 btBroadphaseAabbCallback& callback) {
    main_.aabbTest(aabb_min, aabb_max, callback);
    if (crowd_size() > 0) crowd_.aabbTest(aabb_min, aabb_max, callback);
}

void LayeredBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    if (crowd_size() > 0) {
        btDbvt& crowd = crowd_.m_sets[btDbvtBroadphase::DYNAMIC_SET];
        crowd.optimizeIncremental(1 + (crowd.m_leaves * crowd_.m_dupdates) / 100);
        // New pairs count towards the main tree's, which sizes its pass over stale pairs.
        PairAdder adder;
        adder.pairs = pairs_;
        adder.found = &main_.m_newpairs;
        for (const btDbvt& other : main_.m_sets) crowd.collideTTpersistentStack(crowd.m_root, other.m_root, adder);
        if (crowd_held_ & crowd_meets_) crowd.collideTTpersistentStack(crowd.m_root, crowd.m_root, adder);
    }
    // Pairs whose proxies parted are dropped in the main tree's pass, which looks at every pair
    // in the cache whichever tree its proxies are in.
    if (crowd_.m_needcleanup) main_.m_needcleanup = true;
    crowd_.m_needcleanup = false;
    main_.calculateOverlappingPairs(dispatcher);
}

void LayeredBroadphase::getBroadphaseAabb(btVector3& aabb_min, btVector3& aabb_max) const {
    main_.getBroadphaseAabb(aabb_min, aabb_max);
    if (crowd_size() == 0) return;
    btVector3 crowd_min, crowd_max;
    crowd_.getBroadphaseAabb(crowd_min, crowd_max);
    aabb_min.setMin(crowd_min);
    aabb_max.setMax(crowd_max);
}

void LayeredBroadphase::resetPool(btDispatcher* dispatcher) {
    main_.resetPool(dispatcher);
    crowd_.resetPool(dispatcher);
}

}  // namespace platform::physics::detail
