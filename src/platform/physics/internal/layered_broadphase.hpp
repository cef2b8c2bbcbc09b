// The world's broadphase: two Bullet dbvt trees over one pair cache. Moving bodies on layers
// that never meet themselves (a crowd of bullets) live in a tree of their own, which is only
// collided against the other tree. A thousand bullets lobbed at the player bunch up round him;
// in one tree every bullet pair in the bunch would be walked and then thrown out by the layer
// filter, a cost that grows with the square of the bunch. Apart, they cost what their pairs with
// the world cost.
#pragma once

#ifndef AXESTORM_PLATFORM_INTERNALS
#error "platform/physics/internal/layered_broadphase.hpp is internal to the engine host"
#endif

#include <cstdint>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

namespace platform::physics::detail {

class LayeredBroadphase : public btBroadphaseInterface {
public:
    explicit LayeredBroadphase(btOverlappingPairCache* pairs);

    // Filter groups whose moving proxies go into the crowd tree when they are made; the world
    // gives the layers that do not collide with themselves. Proxies already made stay where
    // they are: the crowd tree is collided with itself whenever what it holds could meet.
    void set_crowd_groups(std::uint32_t groups) { crowd_groups_ = groups; }
    bool in_crowd(const btBroadphaseProxy* proxy) const { return proxy->m_uniqueId & 1; }
    int crowd_size() const { return crowd_.m_sets[0].m_leaves; }

    btBroadphaseProxy* createProxy(const btVector3& aabb_min, const btVector3& aabb_max, int shape_type,
                                   void* user, int group, int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabb_min, const btVector3& aabb_max,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabb_min, btVector3& aabb_max) const override;
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                 const btVector3& aabb_min = btVector3(0, 0, 0), const btVector3& aabb_max = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabb_min, const btVector3& aabb_max, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    btOverlappingPairCache* getOverlappingPairCache() override { return pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return pairs_; }
    void getBroadphaseAabb(btVector3& aabb_min, btVector3& aabb_max) const override;
    void resetPool(btDispatcher* dispatcher) override;
    void printStats() override {}

private:
    btDbvtBroadphase& tree_of(const btBroadphaseProxy* proxy) { return in_crowd(proxy) ? crowd_ : main_; }

    btOverlappingPairCache* pairs_;
    btDbvtBroadphase main_;
    // Only its dynamic set is used: its proxies never settle into the fixed set, as that
    // happens in a tree's own pair pass, which this one never runs.
    btDbvtBroadphase crowd_;
    std::uint32_t crowd_groups_ = 0;
    // What the crowd tree's proxies are and meet, gathered as they are made and cleared when
    // the tree empties; the tree is collided with itself only if the two overlap.
    std::uint32_t crowd_held_ = 0;
    std::uint32_t crowd_meets_ = 0;
    // Proxy ids from one count for both trees, crowd ones odd and the rest even: the pair cache
    // tells proxies apart by id, and the id tells which tree holds a proxy.
    int next_id_ = 0;
};

}  // namespace platform::physics::detail
