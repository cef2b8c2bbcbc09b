// Hinge joints: a small four-wheeled cart whose wheels are hinged to its hull and turned by torque
// rolls along the ground, its wheels stay on their axles, and the joint comes and goes with the
// bodies it holds; set-up faults are reported naming the object.
#include <cmath>
#include <string>

#include "physics_fixture.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/runtime/transform.hpp"
#include "platform/services/log.hpp"

namespace test {
namespace {

// Turns its wheel about the wheel's own y axis (the axle) every physics step, up to a spin cap.
class Motor : public Component {
public:
    // Zero until Cart::drive sets it, so a freshly built cart settles without being pushed.
    float torque = 0;
    float cap = 10;
    void fixed_update() override {
        auto* body = get_component<Rigidbody>();
        body->add_relative_torque({0, torque, 0});
        // The cap is written again on each step, so a changed value takes hold without any further
        // call. The default of 10 is the number the cart's top speed check relies on.
        body->set_max_angular_velocity(cap);
    }
};

// The whole text must match, not a part of it, and the level must be error. The caller takes the
// sequence number before the action under test, so messages from earlier cases cannot satisfy the
// check.
bool logged_error(std::uint64_t since, const std::string& text) {
    for (const auto& e : log::since(since))
        if (e.level == log::Level::error && e.text == text) return true;
    return false;
}

// Members are built in the order they are declared, after the engine in the base class. The ground
// and hull therefore already exist when the constructor hangs the wheels on the hull.
struct Cart : PhysicsTest {
    GameObject& ground = box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    // The hull's underside is at 0.9 - 0.3 = 0.6. Wheel centres sit 0.45 below its middle, at
    // height 0.45, which equals their radius, so the cart starts with its wheels just touching the
    // ground.
    GameObject& hull = box("Hull", {0, 0.9f, 0}, {2, 0.6f, 3}, true);
    std::vector<GameObject*> wheels;

    Cart() {
        hull.get_component<Rigidbody>()->set_mass(100);
        int n = 0;
        for (float x : {-1.3f, 1.3f})
            for (float z : {-1.0f, 1.0f}) {
                // The wheels are children of the hull, so their placement below is local to it,
                // and destroying the hull destroys them too.
                GameObject& w = engine.create_object("Wheel" + std::to_string(n++), &hull);
                w.transform().set_local_position({x, -0.45f, z});
                w.transform().set_local_euler_angles({0, 0, -90});  // its y axis points right: the axle
                w.add_component<SphereCollider>().set_radius(0.45f);
                w.add_component<Rigidbody>().set_mass(10);
                // Only the connected body is set. Axis and anchor keep their defaults, so the
                // joint has to agree with the axle given by the wheel's rotation above.
                auto& joint = w.add_component<HingeJoint>();
                joint.connected_body = hull.get_component<Rigidbody>();
                w.add_component<Motor>();
                wheels.push_back(&w);
            }
    }
    // This only stores the torque. Each Motor applies it from its next fixed_update on, and keeps
    // applying it until drive is called again.
    void drive(float torque) {
        for (GameObject* w : wheels) w->get_component<Motor>()->torque = torque;
    }
    HingeJoint& joint(int i) { return *wheels[i]->get_component<HingeJoint>(); }
};

TEST_F(Cart, WheelsTurnedByTorqueRollTheHullAlongItsForwardAxisWithoutSinkingOrTurning) {
    steps(25);  // settle on the wheels
    const float rest_height = hull.transform().position().y;
    EXPECT_NEAR(rest_height, 0.9f, 0.1f) << "the wheels carry the hull";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(joint(i).connected()) << i;

    drive(60);
    // 150 steps are 3 seconds. At the 4.5 top speed that allows at most 13.5 units, so the 4 asked
    // for below leaves room for speeding up.
    steps(150);
    const Vec3 p = hull.transform().position();
    EXPECT_GT(p.z, 4) << "the wheels' grip on the ground moves the cart";
    EXPECT_NEAR(p.x, 0, 0.3f);
    EXPECT_NEAR(p.y, rest_height, 0.05f);
    // The difference is taken as an angle, so a heading of 359.5 counts as half a degree off and
    // not as nearly a full turn.
    EXPECT_NEAR(delta_angle(0, hull.transform().euler_angles().y), 0, 2);
    // The rim speed caps the cart: spin cap 10 × radius 0.45.
    EXPECT_LT(length(hull.get_component<Rigidbody>()->velocity()), 10 * 0.45f * 1.05f);
    for (GameObject* w : wheels) {
        // Measured in the hull's own space, the distance the cart has travelled drops out and only
        // movement of the wheel against the hull remains.
        const Vec3 local = hull.transform().inverse_transform_point(w->transform().position());
        EXPECT_NEAR(std::abs(local.x), 1.3f, 0.05f) << w->name() << " stays on its axle";
        EXPECT_NEAR(local.y, -0.45f, 0.05f) << w->name();
        EXPECT_NEAR(std::abs(local.z), 1.0f, 0.05f) << w->name();
        // The wheel's up is its axle. Spinning leaves that direction alone, while a tilt lowers
        // the dot product; 0.999 allows about 2.5 degrees.
        EXPECT_GT(dot(w->transform().up(), hull.transform().right()), 0.999f) << w->name() << " turns only on its axle";
    }

    drive(-60);
    // Eight seconds, because the cart must first lose its forward speed before it can gather speed
    // backwards.
    steps(400);
    EXPECT_LT(hull.get_component<Rigidbody>()->velocity().z, -3) << "negative torque backs it up";
}

TEST_F(PhysicsTest, TheJointLetsGoWhenABodyLeavesAndHoldsAgainWhenItReturns) {
    GameObject& frame = box("Frame", {0, 2, 0}, {0.2f, 2, 0.2f}, true);
    // Without gravity the frame hangs in place, so a door that drops has really been let go.
    frame.get_component<Rigidbody>()->set_use_gravity(false);
    GameObject& door = box("Door", {0.6f, 2, 0}, {1, 2, 0.1f}, true);
    auto& hinge = door.add_component<HingeJoint>();
    hinge.connected_body = frame.get_component<Rigidbody>();
    // The door's centre is at x 0.6, so this anchor lies at 0.6 - 0.5 = 0.1, on the frame's right
    // face.
    hinge.anchor = {-0.5f, 0, 0};
    steps(1);
    ASSERT_TRUE(hinge.connected());

    frame.set_active(false);  // its body leaves the world, the joint first
    // No step comes before this check: letting go must happen at once, whereas connecting again is
    // only checked after a step.
    EXPECT_FALSE(hinge.connected());
    // Ten steps are 0.2 seconds, in which a free fall covers about 0.2 units, enough to pass below
    // 1.9.
    steps(10);  // the door falls free, and nothing dangles
    EXPECT_LT(door.transform().position().y, 1.9f);
    frame.set_active(true);
    steps(1);
    EXPECT_TRUE(hinge.connected()) << "holds again once both bodies are back";

    hinge.set_enabled(false);
    EXPECT_FALSE(hinge.connected());
    hinge.set_enabled(true);
    steps(1);
    EXPECT_TRUE(hinge.connected());
    // Here the connected body is destroyed for good while the door and its hinge live on; the
    // steps give the removal time to happen.
    engine.destroy(frame);
    steps(3);
    EXPECT_FALSE(hinge.connected());
}

TEST_F(Cart, DestroyingTheHullTakesItsHingedWheelsWithItCleanly) {
    drive(60);
    steps(10);
    engine.destroy(hull);
    steps(3);
    // The ground counts although it has no Rigidbody. The hull and four wheels, five bodies, must
    // all be gone.
    EXPECT_EQ(world().body_count(), 1u) << "only the ground is left";
}

TEST_F(PhysicsTest, HingeSetUpFaultsAreReportedNamingTheObjectAndTheJointSwitchesOff) {
    GameObject& base = box("Base", {0, 0, 0}, {1, 1, 1}, true);
    // Each row breaks one thing. The flags say whether the object gets a Rigidbody, whether a
    // connected body is set, and whether that body is its own; self matters only when connect is
    // true.
    const struct {
        const char* name;
        bool body, connect, self;
        Vec3 axis;
        std::string error;
    } cases[] = {
        {"Loose", false, true, false, {0, 1, 0}, "HingeJoint on 'Loose' has no Rigidbody to hinge"},
        {"Unlinked", true, false, false, {0, 1, 0}, "HingeJoint on 'Unlinked': connected body is not set"},
        {"Selfish", true, true, true, {0, 1, 0}, "HingeJoint on 'Selfish': connected body is its own Rigidbody"},
        {"Axleless", true, true, false, {0, 0, 0},
         "HingeJoint on 'Axleless': axis (0, 0, 0) or anchor (0, 0, 0) is not usable"},
        {"Broken", true, true, false, {NAN, 1, 0},
         "HingeJoint on 'Broken': axis (nan, 1, 0) or anchor (0, 0, 0) is not usable"},
    };
    for (const auto& c : cases) {
        // Taken before the object is created, so only messages caused by this case are searched.
        const std::uint64_t since = log::last_sequence();
        GameObject& o = box(c.name, {3, 0, 0}, {1, 1, 1}, c.body);
        auto& joint = o.add_component<HingeJoint>();
        joint.axis = c.axis;
        if (c.connect) joint.connected_body = c.self ? o.get_component<Rigidbody>() : base.get_component<Rigidbody>();
        // The joint's fields are filled in after add_component, so the faults are looked for once
        // steps have run.
        steps(2);
        EXPECT_TRUE(logged_error(since, c.error)) << c.name;
        EXPECT_FALSE(joint.enabled()) << c.name;
        EXPECT_FALSE(joint.connected()) << c.name;
    }
}

}  // namespace
}  // namespace test
