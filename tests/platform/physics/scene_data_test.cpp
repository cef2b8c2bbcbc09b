/*
 * Physics settings written as JSON text or as names must reach the live components and bodies. The
 * first test parses a template file once, spawns it twice, and checks the second copy through its
 * components, overlap queries and the body counts of the 3D and 2D worlds, then steps the engine
 * to see the first copy move. The second test goes through a field's reflection entry instead,
 * writing constraint names and reading them back.
 */
#include <filesystem>
#include <fstream>

#include "physics_fixture.hpp"
#include "platform/physics/physics2d.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/scene_builder.hpp"
#include "platform/runtime/scene_desc.hpp"

namespace test {
namespace {

using SceneData = PhysicsTest;

TEST_F(SceneData, TemplatesCarryPhysicsComponentsAndEachSpawnGetsBodies) {
    const auto file = std::filesystem::temp_directory_path() / "axestorm_physics_template.json";
    std::ofstream(file) << R"({"name": "Crate", "components": [
        {"type": "Rigidbody", "mass": 2, "use_gravity": false, "drag": 0.5, "max_angular_velocity": 12,
         "constraints": "FreezeRotation", "velocity": [1, 0, 0]},
        {"type": "BoxCollider", "size": [2, 1, 1], "center": [0, 0.5, 0]}],
      "children": [{"name": "Zone", "components": [{"type": "SphereCollider", "radius": 2, "is_trigger": true}]},
                   {"name": "Mover", "components": [{"type": "CharacterController", "height": 1.8, "radius": 0.4,
                    "step_offset": 0.25, "slope_limit": 50, "skin_width": 0.05, "center": [0, 0.9, 0]}]},
                   {"name": "Flat", "components": [{"type": "Rigidbody2D", "body_type": "Kinematic", "gravity_scale": 0},
                    {"type": "CircleCollider2D", "radius": 0.3, "offset": [0, 1]},
                    {"type": "BoxCollider2D", "size": [2, 0.5], "is_trigger": true}]}]})";
    auto source = read_template_file(file);
    // The file goes before the first spawn, so both spawns must work from the parsed source alone.
    std::filesystem::remove(file);

    GameObject& a = spawn(engine, *source, Vec3{0, 0, 0}, Quat::identity());
    GameObject& b = spawn(engine, *source, Vec3{10, 0, 0}, Quat::identity());
    // Six is three for each of the two spawns. The 2D components on Flat add nothing here;
    // PhysicsWorld2D counts them below.
    EXPECT_EQ(world().body_count(), 6u);
    auto& rb = *b.get_component<Rigidbody>();
    EXPECT_FLOAT_EQ(rb.mass(), 2);
    EXPECT_FALSE(rb.use_gravity());
    EXPECT_FLOAT_EQ(rb.max_angular_velocity(), 12);
    EXPECT_EQ(rb.constraints(), RigidbodyConstraints::freeze_rotation);
    expect_near(rb.velocity(), {1, 0, 0}, 1e-6f);
    auto& mover = *b.transform().find("Mover")->game_object().get_component<CharacterController>();
    EXPECT_FLOAT_EQ(mover.step_offset(), 0.25f);
    // The spawn point (10, 0, 0) plus the controller's own center (0, 0.9, 0).
    expect_near(mover.world_center(), {10, 0.9f, 0}, 1e-5f);
    // The box sits 0.5 above the origin and is 2 wide.
    EXPECT_EQ(overlap_sphere(engine, {10.9f, 0.5f, 0}, 0.05f).size(), 1u);
    // The box is 1 high around y = 0.5, so it ends at y = 0, and a probe reaching up to -0.15
    // misses it.
    EXPECT_TRUE(overlap_sphere(engine, {10, -0.2f, 0}, 0.05f).empty());
    // The box ends at x = 11, but this point is about 1.58 from the zone's center and so inside
    // its radius of 2. Triggers are found only when the query asks for them.
    EXPECT_EQ(overlap_sphere(engine, {11.5f, 0.5f, 0}, 0.05f, all_layers, TriggerQuery::collide).size(), 1u);
    EXPECT_TRUE(overlap_sphere(engine, {11.5f, 0.5f, 0}, 0.05f).empty()) << "only the trigger zone is there";
    EXPECT_EQ(engine.system<PhysicsWorld2D>().body_count(), 2u);
    auto& flat = *b.transform().find("Flat")->game_object().get_component<Rigidbody2D>();
    EXPECT_EQ(flat.body_type(), BodyType2D::kinematic);
    EXPECT_FLOAT_EQ(flat.gravity_scale(), 0);
    steps(50);
    EXPECT_GT(a.transform().position().x, 0.5f) << "spawned with its velocity";
}

TEST_F(SceneData, ConstraintCombinationsReadAndWriteByName) {
    GameObject& o = box("crate", {0, 0, 0}, {1, 1, 1}, true);
    auto& rb = *o.get_component<Rigidbody>();
    const FieldInfo* field = rb.type()->find_field("constraints");
    ASSERT_NE(field, nullptr);
    // Names joined by a bar are combined as flags.
    field->set(&rb, Value("FreezePositionY|FreezeRotationX"));
    EXPECT_EQ(rb.constraints(), RigidbodyConstraints::freeze_position_y | RigidbodyConstraints::freeze_rotation_x);
    EXPECT_EQ(field->get(&rb), Value("FreezePositionY|FreezeRotationX"));
    field->set(&rb, Value("FreezeAll"));
    // The full set reads back as its single name, not as a list of the flags in it.
    EXPECT_EQ(field->get(&rb), Value("FreezeAll"));
    EXPECT_THROW(field->set(&rb, Value("FreezeEverything")), FieldError);
}

}  // namespace
}  // namespace test
