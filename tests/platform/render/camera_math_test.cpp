// Camera projection helpers and the built-in meshes, checked without a GPU.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_data.hpp"
#include "platform/render/render_quality.hpp"
#include "platform/runtime/engine.hpp"

using namespace platform;
using namespace platform::render;

namespace {

struct CameraMath : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;
    void SetUp() override {
        GameObject& o = engine.create_object("Camera");
        o.set_tag("MainCamera");
        o.transform().set_position({1, 2, -3});
        o.transform().set_euler_angles({10, 20, 0});
        camera = &o.add_component<Camera>();
        camera->set_pixel_size({800, 600});
    }
};

TEST_F(CameraMath, PointsAheadProjectAndCastBackAlongTheSameRay) {
    const Vec3 points[] = {{1, 2, 10}, {4, 0, 5}, {-3, 5, 20}, {1.5f, 2.2f, -2}};
    for (Vec3 p : points) {
        SCOPED_TRACE(fmt::format("{}", p));
        const Vec3 s = camera->world_to_screen_point(p);
        EXPECT_NEAR(s.z, dot(p - camera->transform().position(), camera->transform().forward()), 1e-3f);
        const Ray ray = camera->screen_point_to_ray({s.x, s.y});
        EXPECT_NEAR(length(ray.direction), 1.0f, 1e-5f);
        const Vec3 along = ray.point_at(distance(p, ray.origin));
        EXPECT_NEAR(distance(along, p), 0.0f, 2e-3f);
    }
}

TEST_F(CameraMath, TheViewCentreAndEdgesFollowFieldOfViewAndAspect) {
    Transform& t = camera->transform();
    t.set_position({0, 0, 0});
    t.set_rotation(Quat::identity());
    camera->field_of_view = 90;
    // Straight ahead lands in the middle; 45° up at the top edge; right is +x on screen.
    Vec3 s = camera->world_to_screen_point({0, 0, 5});
    EXPECT_NEAR(s.x, 400, 1e-3f);
    EXPECT_NEAR(s.y, 300, 1e-3f);
    s = camera->world_to_screen_point({0, 5, 5});
    EXPECT_NEAR(s.y, 600, 1e-2f);
    s = camera->world_to_screen_point({5 * 800.0f / 600.0f, 0, 5});
    EXPECT_NEAR(s.x, 800, 1e-2f);
    EXPECT_LT(camera->world_to_screen_point({0, 0, -5}).z, 0) << "behind the camera";
}

TEST_F(CameraMath, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject& other = engine.create_object("Other");
    other.add_component<Camera>();
    EXPECT_EQ(Camera::main(engine), camera);
    camera->set_enabled(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
    camera->set_enabled(true);
    camera->game_object().set_active(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

TEST(MeshData, EveryKindIsClosedOrFlatWoundOutwardAndOfItsUnitSize) {
    struct Case {
        MeshKind kind;
        Vec3 half_extent;
        Vec3 inside{};  // a point inside the shape that every face looks away from
    } cases[] = {{MeshKind::box, {0.5f, 0.5f, 0.5f}},     {MeshKind::sphere, {0.5f, 0.5f, 0.5f}},
                 {MeshKind::capsule, {0.5f, 1, 0.5f}},    {MeshKind::cylinder, {0.5f, 1, 0.5f}},
                 {MeshKind::plane, {5, 0, 5}},            {MeshKind::cone, {0.5f, 0.5f, 0.5f}},
                 {MeshKind::rounded_box, {0.5f, 0.5f, 0.5f}}, {MeshKind::rounded_cylinder, {0.5f, 1, 0.5f}},
                 {MeshKind::wedge, {0.5f, 0.5f, 0.5f}, {0, -0.2f, -0.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const MeshData& mesh = mesh_data(c.kind);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        Vec3 extent{};
        for (const MeshVertex& v : mesh.vertices) {
            extent = {std::max(extent.x, std::abs(v.position.x)), std::max(extent.y, std::abs(v.position.y)),
                      std::max(extent.z, std::abs(v.position.z))};
            EXPECT_NEAR(length(v.normal), 1.0f, 1e-4f);
        }
        EXPECT_NEAR(extent.x, c.half_extent.x, 1e-4f);
        EXPECT_NEAR(extent.y, c.half_extent.y, 1e-4f);
        EXPECT_NEAR(extent.z, c.half_extent.z, 1e-4f);
        // The shapes are convex around their origin (the plane faces up), so each triangle's
        // winding normal points away from the origin and agrees with its vertex normals.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                             &d = mesh.vertices[mesh.indices[i + 2]];
            const Vec3 n = cross(b.position - a.position, d.position - a.position);
            ASSERT_GT(length(n), 0) << "degenerate triangle " << i / 3;
            const Vec3 centroid = (a.position + b.position + d.position) / 3;
            if (c.kind == MeshKind::plane) EXPECT_GT(n.y, 0);
            else EXPECT_GT(dot(n, centroid - c.inside), 0) << "triangle " << i / 3;
            EXPECT_GT(dot(n, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
        }
    }
}

// Round surfaces shade without creases: wherever two vertices meet, they share one normal. Flat
// faces keep hard edges: each vertex's normal is the normal of the face it belongs to.
TEST(MeshData, RoundKindsHaveOneNormalPerPointAndFlatKindsFaceNormals) {
    for (MeshKind kind : {MeshKind::sphere, MeshKind::rounded_box, MeshKind::rounded_cylinder}) {
        SCOPED_TRACE(int(kind));
        const MeshData& mesh = mesh_data(kind);
        for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
            for (std::size_t j = i + 1; j < mesh.vertices.size(); ++j)
                if (length(mesh.vertices[i].position - mesh.vertices[j].position) < 1e-4f)
                    EXPECT_GT(dot(mesh.vertices[i].normal, mesh.vertices[j].normal), 0.999f) << "vertices " << i << ", " << j;
    }
    for (MeshKind kind : {MeshKind::box, MeshKind::wedge}) {
        SCOPED_TRACE(int(kind));
        const MeshData& mesh = mesh_data(kind);
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                       d = mesh.vertices[mesh.indices[i + 2]].position;
            const Vec3 face = normalized(cross(b - a, d - a));
            for (int k = 0; k < 3; ++k) EXPECT_GT(dot(mesh.vertices[mesh.indices[i + k]].normal, face), 0.9999f);
        }
    }
    // The rounded box is flat across the middle of its faces and turns smoothly at its edges: a
    // vertex on an edge's rounding leans between the two faces it joins.
    const MeshData& rounded = mesh_data(MeshKind::rounded_box);
    int leaning = 0;
    for (const MeshVertex& v : rounded.vertices) {
        const Vec3 p = v.position;
        if (std::abs(p.x) < 0.3f && std::abs(p.z) < 0.3f && p.y > 0) {
            EXPECT_NEAR(v.normal.y, 1, 1e-5f);
            EXPECT_NEAR(p.y, 0.5f, 1e-5f);
        }
        if (v.normal.y > 0.1f && v.normal.y < 0.9f && v.normal.x > 0.1f) ++leaning;
    }
    EXPECT_GT(leaning, 0);
}

TEST(MeshData, BoundingRadiusHoldsEveryVertex) {
    for (int k = 0; k < mesh_kind_count; ++k) {
        const auto kind = static_cast<MeshKind>(k);
        float farthest = 0;
        for (const MeshVertex& v : mesh_data(kind).vertices) farthest = std::max(farthest, length(v.position));
        EXPECT_FLOAT_EQ(mesh_bounding_radius(kind), farthest) << k;
        EXPECT_GT(farthest, 0.49f) << k;
    }
}

}  // namespace

// Low keeps its scene to about half a million pixels on a large screen; the other qualities and
// smaller screens keep their own scale.
TEST(SceneScale, LowIsCappedInPixelsAndTheRestKeepTheirScale) {
    struct Case {
        Quality quality;
        int width, height;
        int scene_width, scene_height;
    };
    const Case cases[] = {
        {Quality::low, 1280, 720, 896, 504},    // 0.7 of the screen, under the cap
        {Quality::low, 1920, 1080, 960, 540},   // held to the cap
        {Quality::low, 2560, 1440, 960, 540},
        {Quality::low, 640, 360, 448, 252},
        {Quality::high, 1920, 1080, 1920, 1080},
        {Quality::medium, 2560, 1440, 2560, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} at {}x{}", quality_name(c.quality), c.width, c.height));
        const float scale = scene_scale_for(quality_profile(c.quality), c.width, c.height);
        EXPECT_EQ(std::lround(float(c.width) * scale), c.scene_width);
        EXPECT_EQ(std::lround(float(c.height) * scale), c.scene_height);
    }
    QualityProfile tiny = quality_profile(Quality::low);
    tiny.most_scene_pixels = 1;
    EXPECT_EQ(scene_scale_for(tiny, 1920, 1080), 0.25f) << "never below a quarter of the screen";
    EXPECT_EQ(scene_scale_for(quality_profile(Quality::low), 0, 0), 0.7f) << "a minimised window is no error";
}
