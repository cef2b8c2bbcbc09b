// Recast build of one navigation tile from the gathered triangles, following the usual steps:
// rasterise, filter, compact, cut obstacle holes, erode by the agent radius, partition into
// regions, trace contours, build polygons and their height detail, and hand them to Detour.
#include "platform/navigation/nav_mesh_build.hpp"

#include <cmath>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include "platform/math/helpers.hpp"

namespace platform::navigation {

// The mesh comes from dtAllocNavMesh, so it must go back through Detour's own free function rather
// than delete.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Recast's intermediate results, freed on every way out.
struct Scratch {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* polys = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    // Members start null and Recast's free functions accept null, so a return halfway through the
    // build releases just what had been allocated.
    ~Scratch() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Grids beyond this many cells would take seconds and hundreds of megabytes; such a scene needs a
// coarser cell size (or tiles, which this build does not make).
constexpr double max_cells = 4096.0 * 4096.0;

// NaN and infinity fail here as well as values under the limit.
bool usable(float v, float lo) { return std::isfinite(v) && v >= lo; }

// Replaces each unusable number with its default, so the divisions by cell size and height below
// never meet zero: a cell_size of 0 becomes 0.15. A slope of 120 is finite, so it is kept but
// capped to 89.9, which keeps its cosine above zero.
NavBuildSettings sanitised(NavBuildSettings s) {
    const NavBuildSettings d;
    if (!usable(s.agent_radius, 0)) s.agent_radius = d.agent_radius;
    if (!usable(s.agent_height, 0.01f)) s.agent_height = d.agent_height;
    if (!usable(s.max_climb, 0)) s.max_climb = d.max_climb;
    if (!usable(s.max_slope, 0)) s.max_slope = d.max_slope;
    s.max_slope = std::min(s.max_slope, 89.9f);
    if (!usable(s.cell_size, 0.01f)) s.cell_size = d.cell_size;
    if (!usable(s.cell_height, 0.01f)) s.cell_height = d.cell_height;
    return s;
}

}  // namespace

NavBuildResult build_nav_mesh(const NavGeometry& geometry, const NavBuildSettings& requested) {
    NavBuildResult result;
    const NavBuildSettings s = sanitised(requested);
    const int vertex_count = int(geometry.vertices.size() / 3);
    const int triangle_count = int(geometry.triangles.size() / 3);
    // No triangles is not a failure: the mesh stays null and the error empty, and rebuild() logs
    // only a non-empty error.
    if (triangle_count == 0) return result;

    // Walkable where the source is and the slope allows.
    const float min_normal_y = std::cos(s.max_slope * 0.017453292f);
    // Triangles left at RC_NULL_AREA are still rasterised below, so they block space without
    // becoming ground.
    std::vector<unsigned char> areas(triangle_count, RC_NULL_AREA);
    bool any_walkable = false;
    for (int i = 0; i < triangle_count; ++i) {
        if (!geometry.walkable[i]) continue;
        const float* a = &geometry.vertices[geometry.triangles[i * 3] * 3];
        const float* b = &geometry.vertices[geometry.triangles[i * 3 + 1] * 3];
        const float* c = &geometry.vertices[geometry.triangles[i * 3 + 2] * 3];
        Vec3 n = normalized(cross(Vec3{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, Vec3{c[0] - a[0], c[1] - a[1], c[2] - a[2]}));
        // The sign of n.y depends on the winding, so downward faces never pass. At 45 degrees the
        // limit is about 0.707.
        if (n.y > min_normal_y) {
            areas[i] = RC_WALKABLE_AREA;
            any_walkable = true;
        }
    }
    if (!any_walkable) return result;

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.max_slope;
    // Recast counts in cells here. Height and radius round up and climb rounds down, so rounding
    // never favours the agent: radius 0.5 over cells of 0.15 is 3.33, hence 4 cells. Recast needs
    // a height of at least 3.
    cfg.walkableHeight = std::max(3, int(std::ceil(s.agent_height / cfg.ch)));
    cfg.walkableClimb = int(std::floor(s.max_climb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = int(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Region areas count cells: at a cell size of 0.15, 64 cells cover 1.44 square units. Smaller
    // isolated regions are dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour accepts no more than six vertices per polygon by default.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(geometry.vertices.data(), vertex_count, cfg.bmin, cfg.bmax);
    // Room above the highest surface for the agents' clearance.
    cfg.bmax[1] += s.agent_height;
    // Computed in double before the grid size becomes integers. A 600 by 600 scene at 0.15 gives
    // 4000 x 4000 cells, just under the limit. The negated test below also rejects NaN.
    const double cells = double((cfg.bmax[0] - cfg.bmin[0]) / cfg.cs) * double((cfg.bmax[2] - cfg.bmin[2]) / cfg.cs);
    if (!(cells < max_cells)) {
        result.error = "the walkable area is too large for the cell size";
        return result;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    // False turns off Recast's logging and timers, so result.error is what reports a failure.
    rcContext ctx(false);
    Scratch w;
    w.solid = rcAllocHeightfield();
    if (!w.solid || !rcCreateHeightfield(&ctx, *w.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        result.error = "out of memory for the height field";
        return result;
    }
    // The climb argument lets a walkable surface keep its area when spans whose tops lie that
    // close are merged.
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), vertex_count, geometry.triangles.data(), areas.data(),
                              triangle_count, *w.solid, cfg.walkableClimb)) {
        result.error = "rasterising the triangles failed";
        return result;
    }
    // This filter must run before the ledge filter, since it makes low obstacles walkable again
    // and would otherwise undo ledges already removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *w.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *w.solid);

    // Turns the solid spans into the open space above them, with links between neighbours; the
    // later steps read this form.
    w.compact = rcAllocCompactHeightfield();
    if (!w.compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *w.solid, *w.compact)) {
        result.error = "building the compact height field failed";
        return result;
    }
    // Holes first, so that the erosion below also keeps agents a radius away from them.
    for (const auto& hole : geometry.holes)
        rcMarkConvexPolyArea(&ctx, hole.outline.data(), int(hole.outline.size() / 3), hole.min_y - s.max_climb,
                             hole.max_y + s.max_climb, RC_NULL_AREA, *w.compact);
    // The order matters: erosion changes the areas the distance field is measured over, and the
    // regions grow from that field. The border size is 0 because there are no adjoining tiles.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *w.compact) || !rcBuildDistanceField(&ctx, *w.compact) ||
        !rcBuildRegions(&ctx, *w.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        result.error = "partitioning the walkable area failed";
        return result;
    }
    w.contours = rcAllocContourSet();
    if (!w.contours ||
        !rcBuildContours(&ctx, *w.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *w.contours)) {
        result.error = "tracing the contours failed";
        return result;
    }
    w.polys = rcAllocPolyMesh();
    if (!w.polys || !rcBuildPolyMesh(&ctx, *w.contours, cfg.maxVertsPerPoly, *w.polys)) {
        result.error = "building the polygons failed";
        return result;
    }
    // Samples heights from the compact field, which must therefore outlive the polygon step.
    w.detail = rcAllocPolyMeshDetail();
    if (!w.detail ||
        !rcBuildPolyMeshDetail(&ctx, *w.polys, *w.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *w.detail)) {
        result.error = "building the height detail failed";
        return result;
    }
    // Checked before Detour, which refuses zero polygons and would turn an empty result into an
    // error.
    if (w.polys->npolys == 0) return result;  // everything walkable was eroded away
    // Vertex indices are 16 bits wide and 0xffff marks an unused slot.
    if (w.polys->nverts >= 0xffff) {
        result.error = "the mesh has too many vertices for one tile";
        return result;
    }
    // Recast leaves the flags at zero, and Detour's default filter passes only polygons that share
    // a flag with it.
    for (int i = 0; i < w.polys->npolys; ++i) w.polys->flags[i] = w.polys->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // These pointers borrow from the scratch data; dtCreateNavMeshData copies what it needs into
    // one block.
    dtNavMeshCreateParams params{};
    params.verts = w.polys->verts;
    params.vertCount = w.polys->nverts;
    params.polys = w.polys->polys;
    params.polyAreas = w.polys->areas;
    params.polyFlags = w.polys->flags;
    params.polyCount = w.polys->npolys;
    params.nvp = w.polys->nvp;
    params.detailMeshes = w.detail->meshes;
    params.detailVerts = w.detail->verts;
    params.detailVertsCount = w.detail->nverts;
    params.detailTris = w.detail->tris;
    params.detailTriCount = w.detail->ntris;
    // Detour takes these in world units, not in the cells held by cfg.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.max_climb;
    rcVcopy(params.bmin, w.polys->bmin);
    rcVcopy(params.bmax, w.polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets nearest-polygon searches skip most of the tile.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        result.error = "creating the mesh tile failed";
        return result;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    // The mesh owns the block only once init succeeds, so a failure must free it here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        result.error = "initialising the mesh failed";
        return result;
    }
    result.mesh = std::move(mesh);
    result.polygons = w.polys->npolys;
    return result;
}

}  // namespace platform::navigation
