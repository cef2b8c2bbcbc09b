// Lighting is worked out in linear light: every colour reaches the shaders already decoded from
// sRGB (the scene pass decodes them on the CPU), and the result goes through a tone curve that
// leaves the everyday range alone and rolls the highlights off, then is encoded back to sRGB.
#include "platform/render/scene_shaders.hpp"

#include <string>

namespace platform::render::detail {

// The display's encoding, shared by the lit meshes and the sky: x^(1/2.2) for x in 0 … 1 to
// within a quarter of an 8-bit level, from two square roots, which the software rasteriser has as
// one instruction each where it works a power out from a logarithm and an exponential.
constexpr const char* display_encode_source = R"(
vec3 encode(vec3 x) {
    x = max(x, 0.0);
    vec3 s1 = sqrt(x), s2 = sqrt(s1);
    return 1.0841046 * s1 + 0.0508558 * s2 + x * (0.0903208 * s1 - 0.2243178);
}
)";

// What the lit meshes' vertex shader hands on to their fragment shader for the whole frame.
constexpr const char* frame_block_source = R"(Frame {
    flat vec3 to_light;
    flat vec3 light_color;
    flat vec3 ambient_sky;
    flat vec3 ambient_ground;
    flat vec3 eye;
    flat vec3 fog_color;
    flat vec4 fog_and_shadow;  // fog's scale and offset on the distance, shadow strength, shadow texel
} frame;
)";

namespace {
// `source` with its line `marker` replaced by `text`.
std::string put_in(std::string source, const std::string& marker, const std::string& text) {
    const std::size_t at = source.find(marker + "\n");
    return at == std::string::npos ? source : source.replace(at, marker.size() + 1, text);
}
// A fragment source with the display encoding put in at its "DISPLAY_ENCODE" line.
std::string with_display_encode(std::string source) {
    return put_in(std::move(source), "DISPLAY_ENCODE", display_encode_source);
}
}  // namespace

// Instances carry their model matrix and colour (their surface and shadow flags are the draw's);
// the frame's light, fog and view go on to the fragment shader as flat inputs rather than as its
// own uniforms, which the software rasteriser fetches afresh for every eight pixels it shades;
// normals are corrected for non-uniform scale by dividing by the squared scale of each axis
// (model = R·S, so its inverse transpose is R·S⁻¹).
constexpr const char* lit_vertex_template = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
layout(location = 6) in vec4 i_color;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_ambient_sky;
uniform vec3 u_ambient_ground;
uniform vec3 u_eye;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;
uniform float u_shadow_strength;
uniform float u_shadow_texel;
out vec3 v_normal;
out vec3 v_world;
flat out vec4 v_color;  // the instance's, the same at every corner
out vec4 v_light_position;
FRAME_OUT
void main() {
    frame.to_light = u_to_light;
    frame.light_color = u_light_color;
    frame.ambient_sky = u_ambient_sky;
    frame.ambient_ground = u_ambient_ground;
    frame.eye = u_eye;
    frame.fog_color = u_fog_color;
    float fog_scale = 1.0 / max(u_fog_range.y - u_fog_range.x, 1e-3);
    frame.fog_and_shadow = vec4(fog_scale, -u_fog_range.x * fog_scale, u_shadow_strength, u_shadow_texel);
    mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
    vec4 world = model * vec4(a_position, 1.0);
    mat3 m = mat3(model);
    vec3 inverse_scale_sq = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-8));
    v_normal = m * (a_normal * inverse_scale_sq);
    v_world = world.xyz;
    v_color = i_color;
    v_light_position = u_light_view_projection * world;
    gl_Position = u_view_projection * world;
}
)";

// Surfaces: 0 plain, 1 grass, 2 road, 3 concrete, 4 brick with windows, 5 roof, 6 metal, 7 wood,
// 8 sand, 9 ash.
// Patterns are laid in world space (windows along a wall's own direction), so instances of one
// mesh kind still share one draw and a scaled building keeps storeys of a real height.
const char* const lit_fragment_source = R"(#version 330 core
in vec3 v_normal;
in vec3 v_world;
flat in vec4 v_color;
in vec4 v_light_position;
// The surface, whether it takes shadows, how many shadow lookups it makes and whether patterns
// are drawn are fixed for a whole draw and compiled into its program (see lit_fragment_source_for):
// the software rasteriser runs a branch it cannot rule out under a mask for every pixel, even
// one on a uniform, so only constants leave the other surfaces' patterns out of the code.
const int surface = SURFACE;
const int receive = RECEIVE;
const int shadow_taps = SHADOW_TAPS;
const int detail = DETAIL;
FRAME_IN
uniform sampler2DShadow u_shadow_map;
out vec4 o_color;

float hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}
float value_noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}

// Albedo (linear) and how shiny the surface is, after its pattern.
vec3 surface_albedo(vec3 base, vec3 n, out float shine, out float glow) {
    shine = 0.0;
    glow = 0.0;
    if (detail == 0 || surface == 0) return base;
    vec2 ground = v_world.xz;
    if (surface == 1) {  // grass: broad patches of two greens and a fine speckle
        float broad = value_noise(ground * 0.18);
        float fine = value_noise(ground * 1.7);
        return base * (0.82 + 0.3 * broad + 0.1 * fine) * mix(vec3(1.0), vec3(1.06, 1.0, 0.8), broad);
    }
    if (surface == 2) {  // road: speckled tarmac, a little patchy
        return base * (0.9 + 0.12 * hash(floor(ground * 6.0)) + 0.08 * value_noise(ground * 0.5));
    }
    if (surface == 3) {  // concrete: slabs with dark joints
        vec2 g = abs(fract(ground / 2.5) - 0.5);
        float joint = step(0.47, max(g.x, g.y));
        return base * (0.95 + 0.08 * hash(floor(ground / 2.5))) * (1.0 - 0.25 * joint);
    }
    if (surface == 8) {  // sand: wind ripples across broad dunes of lighter and darker sand
        float dune = value_noise(ground * 0.07);
        float ripple = sin(ground.x * 2.2 + ground.y * 0.6 + value_noise(ground * 0.4) * 5.0);
        return base * (0.84 + 0.26 * dune + 0.05 * ripple + 0.05 * hash(floor(ground * 9.0)));
    }
    if (surface == 9) {  // ash: grey cinders with dark scorched patches and pale flecks
        float scorch = smoothstep(0.45, 0.75, value_noise(ground * 0.12));
        float fleck = step(0.96, hash(floor(ground * 12.0)));
        return base * (0.9 + 0.12 * value_noise(ground * 1.3)) * (1.0 - 0.35 * scorch) * (1.0 + 0.12 * fleck);
    }
    if (surface == 6) {  // metal: faint brushing and a highlight
        shine = 1.0;
        return base * (0.94 + 0.08 * hash(floor(v_world.xz * 8.0 + v_world.y * 5.0)));
    }
    if (surface == 7) {  // wood: planks along x
        float plank = floor((v_world.y + v_world.z) * 4.0);
        return base * (0.85 + 0.2 * hash(vec2(plank, 1.0))) * (0.93 + 0.07 * sin(v_world.x * 9.0 + plank));
    }
    // Walls and roofs run along the face: u across it, v up it.
    vec3 side = cross(vec3(0, 1, 0), n);
    vec3 across = abs(n.y) > 0.9 ? vec3(1, 0, 0) : side * inversesqrt(dot(side, side));
    float u = dot(v_world, across), v = v_world.y;
    if (surface == 5) {  // roof: rows of tiles
        float row = fract(v * 3.0 + dot(v_world.xz, n.xz) * 3.0);
        return base * (0.85 + 0.15 * smoothstep(0.0, 0.6, row));
    }
    // brick with windows: storeys 3 m high, a window every 2.5 m, lit warm or dark glass
    if (abs(n.y) > 0.7) return base * 0.9;  // a flat top
    vec2 cell = vec2(u / 2.5, (v - 0.4) / 3.0);
    vec2 f = fract(cell);
    float window = step(0.28, f.x) * step(f.x, 0.72) * step(0.3, f.y) * step(f.y, 0.8) * step(0.0, v - 1.0);
    float brick = 0.92 + 0.1 * hash(floor(vec2(u * 4.0 + floor(v * 8.0) * 0.5, v * 8.0)));
    float lit = step(0.6, hash(floor(cell) + 17.0));
    vec3 glass = mix(vec3(0.05, 0.08, 0.12), vec3(0.9, 0.7, 0.35), lit);
    glow = window * lit * 0.4;
    return mix(base * brick, glass, window);
}

float shadow_lit(vec3 p, float bias) {
    float depth = p.z - bias;
    if (shadow_taps <= 1) return texture(u_shadow_map, vec3(p.xy, depth));
    if (shadow_taps == 2) {
        // Two filtered taps on a diagonal, the diagonal turning from one pixel to the next in a
        // checker: each pair of neighbours between them reads the four taps' square, so the
        // penumbra keeps its width whichever way the edge runs, for half the lookups.
        float t = frame.fog_and_shadow.w * 1.5;
        ivec2 pixel = ivec2(gl_FragCoord.xy);
        vec2 o = vec2(t, ((pixel.x + pixel.y) & 1) == 0 ? t : -t);
        return 0.5 * (texture(u_shadow_map, vec3(p.xy - o, depth)) + texture(u_shadow_map, vec3(p.xy + o, depth)));
    }
    // Four filtered taps half a texel apart: a smooth penumbra two texels wide.
    float t = frame.fog_and_shadow.w * 1.5;
    return 0.25 * (texture(u_shadow_map, vec3(p.xy + vec2(-t, -t), depth)) +
                   texture(u_shadow_map, vec3(p.xy + vec2(t, -t), depth)) +
                   texture(u_shadow_map, vec3(p.xy + vec2(-t, t), depth)) +
                   texture(u_shadow_map, vec3(p.xy + vec2(t, t), depth)));
}

vec3 tone(vec3 x) {
    // Identity up to the knee, then a smooth roll-off towards white.
    const float knee = 0.8;
    vec3 over = max(x - knee, 0.0);
    vec3 rolled = knee + (1.0 - knee) * (1.0 - exp(over * (-1.0 / (1.0 - knee))));  // a product: a quotient is not folded
    return mix(x, rolled, step(knee, x));
}

DISPLAY_ENCODE

void main() {
    // normalize() is a square root and a division in software, inversesqrt() one quick estimate.
    vec3 n = v_normal * inversesqrt(dot(v_normal, v_normal));
    float facing = dot(n, frame.to_light);
    float direct = max(facing, 0.0);
    if (receive != 0) {
        vec3 p = v_light_position.xyz / v_light_position.w * 0.5 + 0.5;
        if (direct > 0.0 && all(greaterThan(p, vec3(0.0))) && all(lessThan(p, vec3(1.0)))) {
            float bias = 0.0008 + 0.0025 * (1.0 - facing);
            direct *= mix(1.0, shadow_lit(p, bias), frame.fog_and_shadow.z);
        }
    }
    float shine, glow;
    vec3 albedo = surface_albedo(v_color.rgb, n, shine, glow);
    // Sky light from above, a warm bounce from the ground below.
    vec3 ambient = mix(frame.ambient_ground, frame.ambient_sky, n.y * 0.5 + 0.5);
    // The exposure keeps a sunlit face as bright as the colour it was given once the light is
    // worked out in linear terms.
    const float exposure = 1.3;
    vec3 color = exposure * albedo * (ambient + frame.light_color * direct) + albedo * glow;
    vec3 to_eye = frame.eye - v_world;
    float distance_to_eye = length(to_eye);
    if (shine > 0.0 && direct > 0.0) {
        vec3 h = normalize(frame.to_light + to_eye / max(distance_to_eye, 1e-4));
        float s = max(dot(n, h), 0.0);
        s *= s; s *= s; s *= s; s *= s; s *= s;  // ^32
        color += frame.light_color * (0.35 * s * direct);
    }
    float fog = clamp(distance_to_eye * frame.fog_and_shadow.x + frame.fog_and_shadow.y, 0.0, 1.0);
    color = mix(color, frame.fog_color, fog * fog * (3.0 - 2.0 * fog));
    o_color = vec4(encode(tone(color)), 1.0);
}
)";

std::string lit_vertex_source() {
    return put_in(lit_vertex_template, "FRAME_OUT", std::string("out ") + frame_block_source);
}

// The lit fragment shader for one kind of draw: its settings go in as constants after the
// version line.
std::string lit_fragment_source_for(int surface, bool receive, int shadow_taps, bool detail) {
    const std::string source = put_in(lit_fragment_source, "FRAME_IN", std::string("in ") + frame_block_source);
    const std::size_t after_version = source.find('\n') + 1;
    return with_display_encode(source.substr(0, after_version) + "#define SURFACE " + std::to_string(surface) +
                               "\n#define RECEIVE " + (receive ? "1" : "0") +
                               "\n#define SHADOW_TAPS " + std::to_string(shadow_taps) + "\n#define DETAIL " +
                               (detail ? "1" : "0") + "\n" + source.substr(after_version));
}

const char* const depth_vertex_source = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_model0;
layout(location = 3) in vec4 i_model1;
layout(location = 4) in vec4 i_model2;
layout(location = 5) in vec4 i_model3;
uniform mat4 u_light_view_projection;
void main() {
    gl_Position = u_light_view_projection * mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
}
)";

const char* const depth_fragment_source = R"(#version 330 core
void main() {}
)";

// One triangle over the whole view at the far plane, drawn after the meshes so only the pixels
// nothing covers pay for it. Its colours reach the fragment shader as flat inputs, as the lit
// meshes' frame does.
const char* const sky_vertex_source = R"(#version 330 core
uniform mat4 u_inverse_view_projection;
uniform vec3 u_sky_top;
uniform vec3 u_sky_horizon;
uniform vec3 u_to_light;
uniform vec3 u_sun_color;
out vec3 v_direction;
out Sky {
    flat vec3 top;
    flat vec3 horizon;
    flat vec3 to_light;
    flat vec3 sun_color;
} sky;
void main() {
    sky.top = u_sky_top;
    sky.horizon = u_sky_horizon;
    sky.to_light = u_to_light;
    sky.sun_color = u_sun_color;
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_projection * vec4(corner, 1.0, 1.0);
    vec4 near_point = u_inverse_view_projection * vec4(corner, -1.0, 1.0);
    v_direction = far_point.xyz / far_point.w - near_point.xyz / near_point.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* sky_fragment_template = R"(#version 330 core
in vec3 v_direction;
in Sky {
    flat vec3 top;
    flat vec3 horizon;
    flat vec3 to_light;
    flat vec3 sun_color;
} sky;
out vec4 o_color;
DISPLAY_ENCODE
void main() {
    vec3 d = v_direction * inversesqrt(dot(v_direction, v_direction));
    float up = clamp(d.y, 0.0, 1.0);
    vec3 color = mix(sky.horizon, sky.top, sqrt(up));
    float toward_sun = max(dot(d, sky.to_light), 0.0);
    float glow = toward_sun * toward_sun;
    glow *= glow; glow *= glow; glow *= glow; glow *= glow;  // ^32
    float disc = clamp((toward_sun - 0.9992) * (1.0 / 0.0004), 0.0, 1.0);
    color += sky.sun_color * (0.25 * glow + 4.0 * disc * disc * (3.0 - 2.0 * disc));
    o_color = vec4(encode(min(color, vec3(1.0))), 1.0);
}
)";

std::string sky_fragment_source() { return with_display_encode(sky_fragment_template); }

}  // namespace platform::render::detail
