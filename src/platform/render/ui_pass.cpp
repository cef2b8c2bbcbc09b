// Sections: shaders · set-up · images · text · focus · collecting graphics · drawing.
#include "platform/render/ui_pass.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/gl_program.hpp"
#include "platform/render/gl_texture.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform::render::detail {

namespace {

// ---- shaders ------------------------------------------------------------------------------------

constexpr const char* ui_vertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_shape;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_shape;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_shape = a_shape;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas holds the glyphs' coverage; plain fills take none from anywhere. Rounded
// rectangles, shadows and icons are signed distances (negative inside), in pixels, so each edge
// fades over about one pixel whatever the size. Which of them a draw covers with is compiled into
// its program (KIND, see Shape::kind): the software rasteriser would otherwise work out every
// icon's distance for every pixel of the UI under a mask.
constexpr const char* ui_fragment = R"(
const int kind = KIND;
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_shape;
uniform sampler2D u_atlas;
out vec4 o_color;

float box(vec2 p, vec2 half_size, float r) {
    vec2 q = abs(p) - half_size + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float circle(vec2 p, vec2 c, float r) { return length(p - c) - r; }
// Inside all three edges of a counter-clockwise triangle.
float triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = normalize(b - a), e1 = normalize(c - b), e2 = normalize(a - c);
    float d0 = e0.x * (a.y - p.y) - e0.y * (a.x - p.x);
    float d1 = e1.x * (b.y - p.y) - e1.y * (b.x - p.x);
    float d2 = e2.x * (c.y - p.y) - e2.y * (c.x - p.x);
    return max(max(d0, d1), d2);
}
float star(vec2 p, float r, float inner) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return length(p - vec2(0.25, 0.75)) - 0.35355;
    vec2 a = p - vec2(0.0, 1.0), b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
// Icons in a square of half-size 1 (y up).
float icon(int n, vec2 p) {
    if (n == 1) return triangle(p, vec2(-0.55, -0.75), vec2(0.8, 0.0), vec2(-0.55, 0.75));  // play
    if (n == 2) return min(box(p - vec2(-0.35, 0.0), vec2(0.2, 0.72), 0.06),
                           box(p - vec2(0.35, 0.0), vec2(0.2, 0.72), 0.06));  // pause
    if (n == 3) return min(triangle(p, vec2(-0.85, 0.0), vec2(-0.1, -0.7), vec2(-0.1, 0.7)),
                           box(p - vec2(0.3, 0.0), vec2(0.5, 0.17), 0.05));  // back
    if (n == 4) {  // lock: a body with a keyhole under a shackle
        float shackle = abs(circle(p, vec2(0.0, 0.25), 0.38)) - 0.11;
        float body = box(p - vec2(0.0, -0.35), vec2(0.62, 0.5), 0.1);
        return max(min(shackle, body), -circle(p, vec2(0.0, -0.3), 0.13));
    }
    if (n == 5) return max(circle(p, vec2(0.0), 0.92), -(abs(length(p) - 0.62) - 0.07));  // coin
    if (n == 6) {  // sound: a speaker and two waves
        float speaker = min(box(p - vec2(-0.6, 0.0), vec2(0.2, 0.25), 0.04),
                            triangle(p, vec2(-0.6, 0.0), vec2(0.0, -0.65), vec2(0.0, 0.65)));
        float waves = min(abs(circle(p, vec2(0.0), 0.42)) - 0.07, abs(circle(p, vec2(0.0), 0.75)) - 0.07);
        waves = max(waves, abs(p.y) - p.x * 1.1);
        return min(speaker, max(waves, 0.1 - p.x));
    }
    if (n == 7) {  // music: two notes on a beam
        float heads = min(circle(p, vec2(-0.42, -0.55), 0.24), circle(p, vec2(0.5, -0.42), 0.24));
        float stems = min(box(p - vec2(-0.24, 0.08), vec2(0.07, 0.62), 0.0), box(p - vec2(0.68, 0.2), vec2(0.07, 0.62), 0.0));
        float beam = box(vec2(p.x - 0.22, p.y - 0.72 - (p.x - 0.22) * 0.13), vec2(0.49, 0.13), 0.0);
        return min(min(heads, stems), beam);
    }
    if (n == 8) return star(vec2(p.x, p.y + 0.08), 0.95, 0.42);  // star
    if (n == 9) {  // settings: a gear with a hole
        float a = atan(p.y, p.x);
        float r = 0.66 + 0.2 * smoothstep(-0.25, 0.25, cos(8.0 * a));
        return max((length(p) - r) * 0.8, -circle(p, vec2(0.0), 0.28));
    }
    if (n == 10) return heart(vec2(p.x, p.y + 0.95) * 0.6) / 0.6;  // heart
    if (n == 11) {  // target: a ring, a dot and four ticks
        float ticks = min(box(p, vec2(0.07, 0.98), 0.0), box(p, vec2(0.98, 0.07), 0.0));
        ticks = max(ticks, -circle(p, vec2(0.0), 0.36));
        return min(min(abs(circle(p, vec2(0.0), 0.62)) - 0.09, circle(p, vec2(0.0), 0.16)), ticks);
    }
    return 1.0;
}
void main() {
    float coverage;
    if (kind == 0) {
        coverage = texture(u_atlas, v_uv).r;
    } else if (kind == 4) {
        coverage = 1.0;  // a plain fill: no lookup, which costs more than the rest of its pixel in software
    } else if (kind == 1) {
        coverage = clamp(0.5 - box(v_local, v_shape.xy, v_shape.z), 0.0, 1.0);
    } else if (kind == 2) {
        float softness = max(v_uv.x, 1.0);
        coverage = 1.0 - smoothstep(-softness * 0.5, softness, box(v_local, v_shape.xy, v_shape.z));
    } else if (kind == 3) {
        float thickness = v_uv.x, d = box(v_local, v_shape.xy, v_shape.z);
        coverage = clamp(0.5 - (abs(d + thickness * 0.5) - thickness * 0.5), 0.0, 1.0);
    } else {
        float s = min(v_shape.x, v_shape.y);
        coverage = clamp(0.5 - icon(kind - 9, v_local / s) * s, 0.0, 1.0);
    }
    o_color = vec4(v_color.rgb, v_color.a * coverage);
}
)";

constexpr float pi = 3.14159265f;
// Matches the branch for kind 4 in ui_fragment; a float because the kind travels with each vertex
// among the other shape values.
constexpr float solid_kind = 4;

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

const UiPass::Program& UiPass::program(int kind) {
    // Programs are built on first use and kept, so a kind costs its compile once. A kind that
    // first appears during draw is compiled there, in the middle of the frame.
    if (const auto found = programs_.find(kind); found != programs_.end()) return found->second;
    // GLSL wants #version ahead of everything else, and KIND must be defined before the body reads
    // it, so both lines go in front of the shared source. Kind 10, for example, gives "#define
    // KIND 10", and the shader then draws icon 10 - 9 = 1, the play triangle.
    const std::string fragment = "#version 330 core\n#define KIND " + std::to_string(kind) + "\n" + ui_fragment;
    Program p;
    p.program = build_program("ui", ui_vertex, fragment.c_str());
    p.screen = glGetUniformLocation(p.program, "u_screen");
    p.atlas = glGetUniformLocation(p.program, "u_atlas");
    return programs_.emplace(kind, p).first->second;
}

// An OpenGL context must be current here, and again in the destructor, since both make GL calls.
// The font's pixels are uploaded once, so font_ has to be ready before this body runs.
UiPass::UiPass() {
    // Text's program now, so a shader that does not build fails here rather than mid-frame.
    program(0);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    // Must be bound before the attribute pointers below: each glVertexAttribPointer records the
    // buffer bound at that moment into the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Indices and component counts repeat the layout(location = …) inputs of ui_vertex. A change
    // to Vertex or to the shader's inputs has to be made in both places.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, shape)));
    glBindVertexArray(0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The atlas has one byte per pixel and tightly packed rows. The default alignment of 4 would
    // shear the image whenever the width is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // One channel is enough for coverage; the shader reads it as .r and takes the colour from the
    // vertices.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::atlas_width, FontAtlas::atlas_height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.pixels().data());
    // Glyphs are drawn at other sizes than the atlas holds, so they need filtering.
    set_linear_clamped(GL_TEXTURE_2D);
}

UiPass::~UiPass() {
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    // Holds whichever kinds were drawn during this pass's life, not a fixed set.
    for (auto& [kind, p] : programs_) glDeleteProgram(p.program);
}

void UiPass::add_quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, Color color) {
    // uv_min belongs to the top left corner.
    if (squeeze_ != 1) min = squeeze(min), max = squeeze(max);
    // Screen y runs up while the atlas's v runs down the glyph, so the top corners take uv_min.y
    // and the bottom ones uv_max.y. The shape is left at its default, as glyphs are covered by the
    // atlas and not by a distance.
    const Vertex tl{{min.x, max.y}, uv_min, color}, tr{{max.x, max.y}, {uv_max.x, uv_min.y}, color},
        bl{{min.x, min.y}, {uv_min.x, uv_max.y}, color}, br{{max.x, min.y}, uv_max, color};
    // Two triangles sharing the diagonal from bottom left to top right. Vertices are not indexed,
    // so a quad takes six, and draw relies on everything arriving in whole triangles.
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    ++quads_;
}

void UiPass::add_triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    // Leaves quads_ alone: a pie is made of several triangles, and its caller counts it as one.
    Vertex va{squeeze(a), {}, color}, vb{squeeze(b), {}, color}, vc{squeeze(c), {}, color};
    va.shape.kind = vb.shape.kind = vc.shape.kind = solid_kind;
    vertices_.insert(vertices_.end(), {va, vb, vc});
}

// Draws the part min … max of a shape that is laid out on `whole`. Distances are measured from the
// centre of `whole`, so a cut-off part keeps the full shape's outline: with `whole` from 0 to 100
// and a part from 0 to 30, local x runs from -50 to -20, and only the left corners come out round.
void UiPass::add_shape(Vec2 min, Vec2 max, const ui::Rect& whole, Shape shape, Color color, float softness) {
    const Vec2 c = whole.center();
    auto corner = [&](float x, float y) {
        // Only the position is squeezed. The local coordinates keep their full size, so radius and
        // edges shrink along with the quad. Softness rides in the unused uv: the blur's width for
        // kind 2, the frame's thickness for kind 3.
        return Vertex{squeeze({x, y}), {softness, 0}, color, {x - c.x, y - c.y}, shape};
    };
    const Vertex tl = corner(min.x, max.y), tr = corner(max.x, max.y), bl = corner(min.x, min.y), br = corner(max.x, min.y);
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    ++quads_;
}

void UiPass::squeeze_if_held(const GameObject& graphic_object) {
    // Reset for each graphic, or one outside the held element would inherit the squeeze of the
    // graphic before it. Call this before adding any of the graphic's vertices.
    squeeze_ = 1;
    if (!held_) return;
    // Looks up through the parents so that a button's label and icons go down with it, not just
    // its own image.
    for (const GameObject* o = &graphic_object; o; o = o->parent())
        if (o == held_) {
            constexpr float pressed_scale = 0.94f;
            squeeze_ = pressed_scale;
            // The centre of the held element, not of the graphic, so that all its parts move
            // towards one point and keep their arrangement.
            held_centre_ = ui::placement_of(*held_).screen_rect().center();
            return;
        }
}

// ---- images -------------------------------------------------------------------------------------

void UiPass::add_image(const ui::Image& image) {
    const ui::RectPlacement placement = ui::placement_of(image.game_object());
    const ui::Rect r = placement.screen_rect();
    // Beyond sparing invisible work, this keeps both half sizes above zero, which the division in
    // `boundary` below needs.
    if (r.width() <= 0 || r.height() <= 0 || image.color.a <= 0) return;
    squeeze_if_held(image.game_object());
    Color color = image.color;
    if (&image.game_object() == focused_) {
        // The focused element's own image lights up a little.
        constexpr float brighten = 0.3f;
        // Each channel goes 30% of the way to full: 0.5 becomes 0.65, and 1 stays 1.
        color.r += (1 - color.r) * brighten;
        color.g += (1 - color.g) * brighten;
        color.b += (1 - color.b) * brighten;
    }
    if (&image.game_object() == held_) {
        // A held button darkens as it goes down.
        constexpr float darken = 0.8f;
        // Applied after the focus highlight, so an element both focused and held takes the two in
        // turn: 0.5 goes to 0.65, then to 0.52.
        color.r *= darken, color.g *= darken, color.b *= darken;
    }
    // The smaller axis, so that lengths such as the radius do not outgrow the rectangle under
    // uneven scaling; the absolute value copes with mirrored elements.
    const float units = std::min(std::abs(placement.scale.x), std::abs(placement.scale.y));  // pixels per canvas unit
    const Vec2 half = r.size() * 0.5f;
    // No more than half the shorter side, past which the corners would overlap. A 200 by 40 image
    // stops at 20, which gives it fully round ends.
    const float radius = std::clamp(image.corner_radius * units, 0.0f, std::min(half.x, half.y));
    if (image.shadow > 0) {
        // A soft dark copy, a little lower, under the image.
        const float soft = image.shadow * units;
        // Added before the image because blending follows the order of the vertices. With a
        // softness of 10 pixels the copy sits 4 pixels lower.
        const ui::Rect under{{r.min.x, r.min.y - soft * 0.4f}, {r.max.x, r.max.y - soft * 0.4f}};
        const Vec2 pad{soft, soft};
        // The shader's fade reaches zero at `soft` pixels outside the outline, so the quad is
        // widened by that much; with less, the blur would end in a visible straight edge. The
        // shadow fades together with the image's own alpha.
        add_shape(under.min - pad, under.max + pad, under, Shape{half, radius, 2}, Color{0, 0, 0, 0.45f * color.a}, soft);
    }
    if (image.icon != ui::Icon::none) {
        // Kinds from 9 up are icons, and the shader takes the 9 off again, so the two offsets must
        // agree. The icon is fitted to the shorter side and centred. Returning here means that
        // fill settings have no effect on icons.
        add_shape(r.min, r.max, r, Shape{half, 0, float(9 + static_cast<int>(image.icon))}, color);
        return;
    }
    const float fill = image.fill_amount();
    // A part of the image; rounded images keep the whole image's corners.
    auto part = [&](Vec2 min, Vec2 max) {
        // Square corners need no distance worked out, so they take the cheaper plain fill.
        add_shape(min, max, r, Shape{half, radius, radius > 0 ? 1.0f : solid_kind}, color);
    };
    switch (image.fill_method) {
        case ui::FillMethod::none:
            part(r.min, r.max);
            // Only an image that surely hides what is behind it may count: rounded corners,
            // transparency or the squeeze of a held button would each let something show through.
            if (radius <= 0 && color.a >= 1 && squeeze_ == 1) note_cover(r);
            return;
        case ui::FillMethod::horizontal: {
            if (fill <= 0) return;
            const float w = r.width() * fill;
            // Origin 1 fills from the right edge, any other value from the left. At a fill of 0.25
            // a 200 pixel wide image shows its outer 50 pixels on that side.
            if (image.fill_origin == 1) part({r.max.x - w, r.min.y}, r.max);
            else part(r.min, {r.min.x + w, r.max.y});
            return;
        }
        case ui::FillMethod::vertical: {
            if (fill <= 0) return;
            const float h = r.height() * fill;
            // Origin 1 fills downwards from the top edge, any other value upwards from the bottom.
            if (image.fill_origin == 1) part({r.min.x, r.max.y - h}, r.max);
            else part(r.min, {r.max.x, r.min.y + h});
            return;
        }
        case ui::FillMethod::radial: break;
    }
    if (fill <= 0) return;
    // A full circle is just the image, and drawing it as one keeps its rounded corners, which the
    // pie's triangles do not have.
    if (fill >= 1) {
        part(r.min, r.max);
        return;
    }
    // A pie from the centre, starting at the origin edge's middle. Between the sweep's ends and
    // the rectangle's corners the outline is straight, so those points give the exact shape.
    const Vec2 c = r.center();
    // Angles run counter-clockwise from the right, as y points up; hence the negative direction
    // for a clockwise fill.
    const float start_angles[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    // An origin outside 0 … 3 takes the nearest valid edge rather than reading past the table.
    const float start = start_angles[std::clamp(image.fill_origin, 0, 3)];
    const float direction = image.fill_clockwise ? -1.0f : 1.0f;
    const float sweep = fill * 2 * pi;
    auto boundary = [&](float angle) {
        const float x = std::cos(angle), y = std::sin(angle);
        // Stretches the unit direction until its first coordinate meets the rectangle's side. With
        // half sizes of 50 and 20, angle 0 gives t = 50 and a quarter turn gives t = 20.
        const float t = 1.0f / std::max(std::abs(x) / half.x, std::abs(y) / half.y);
        return Vec2{c.x + x * t, c.y + y * t};
    };
    // Angles swept from the start, all counted as positive whichever way the pie turns.
    std::vector<float> steps{0};
    for (int k = 0; k < 4; ++k) {
        // Top right, top left, bottom left, bottom right.
        const Vec2 corner{k == 0 || k == 3 ? half.x : -half.x, k < 2 ? half.y : -half.y};
        float offset = (std::atan2(corner.y, corner.x) - start) * direction;
        // The difference lies between -2 pi and 2 pi, so adding 4 pi makes it positive before fmod
        // brings it into one turn. Clockwise from the bottom of a square, the bottom left corner
        // lands at pi / 4 and the bottom right one at 7 pi / 4.
        offset = std::fmod(offset + 4 * pi, 2 * pi);
        if (offset > 0 && offset < sweep) steps.push_back(offset);
    }
    steps.push_back(sweep);
    // Corners were found in a fixed order, not in that of the sweep. A square half filled
    // clockwise from the bottom ends up with 0, pi / 4, 3 pi / 4 and pi, making three triangles.
    std::sort(steps.begin(), steps.end());
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        add_triangle(c, boundary(start + direction * steps[i]), boundary(start + direction * steps[i + 1]), color);
    ++quads_;
}

void UiPass::note_cover(const ui::Rect& r) {
    if (r.min.x > 0 || r.max.x < float(width_)) return;  // not across the whole screen
    const float height = float(height_);
    // Rounded down, so a row covered only in part is not counted: a bar from below the screen up
    // to 80.6 covers 80 rows. Each edge keeps its deepest single image; strips are not added
    // together. An image over the full screen sets both edges to the whole height.
    if (r.min.y <= 0) covered_.bottom = std::max(covered_.bottom, int(std::floor(std::min(r.max.y, height))));
    if (r.max.y >= height) covered_.top = std::max(covered_.top, int(std::floor(height - std::max(r.min.y, 0.0f))));
}

// ---- text ---------------------------------------------------------------------------------------

void UiPass::add_text(const ui::Text& label) {
    if (label.text.empty() || label.color.a <= 0 || !font_.has_font()) return;
    const ui::RectPlacement placement = ui::placement_of(label.game_object());
    const ui::Rect r = placement.screen_rect();
    squeeze_if_held(label.game_object());
    // Sized by the vertical scale alone, and never below one pixel.
    const float pixel_size = std::max(1.0f, float(label.font_size) * placement.scale.y);
    // The font's measurements are for its base size; k brings each of them to this label's.
    const float k = pixel_size / FontAtlas::base_size;
    const float line_height = font_.line_height() * k;

    // Word wrap within the rectangle's width; explicit line breaks always break.
    const std::vector<char32_t> codes = decode_utf8(label.text);
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) in codes
    std::vector<float> widths;
    // npos stands for a line that has no space to break at yet.
    std::size_t line_start = 0, last_space = std::string::npos;
    float width = 0, width_at_space = 0;
    for (std::size_t i = 0; i <= codes.size(); ++i) {
        // The end of the text counts as one last line break, which is why the loop runs one past
        // the final character; the end has to be tested first, before codes[i] is read. Two breaks
        // in a row give an empty line that still takes up its height.
        if (i == codes.size() || codes[i] == U'\n') {
            lines.emplace_back(line_start, i);
            widths.push_back(width);
            line_start = i + 1;
            width = 0;
            last_space = std::string::npos;
            continue;
        }
        if (codes[i] == U' ') {
            last_space = i;
            // Taken before the space's own advance is added, so a wrapped line is centred or
            // right-aligned by its visible text.
            width_at_space = width;
        }
        width += font_.glyph(codes[i]).advance * k;
        // A single word wider than the rectangle has no space to break at and runs over the edge.
        // A space at the very start of a line does not count either, as breaking there would only
        // produce an empty line.
        if (width > r.width() && last_space != std::string::npos && last_space > line_start) {
            lines.emplace_back(line_start, last_space);
            widths.push_back(width_at_space);
            line_start = last_space + 1;
            width = 0;
            // The letters of the current word already read move to the new line, so they are
            // measured again. With letters and spaces 10 wide and room for 45, "aaa bb" breaks at
            // the first b: the first line is 30 wide, and the second starts with 10.
            for (std::size_t j = line_start; j <= i; ++j) width += font_.glyph(codes[j]).advance * k;
            last_space = std::string::npos;
        }
    }

    // Alignments are numbered row by row, three to a row: 5 is column 2 of row 1, the middle
    // right.
    const int align = static_cast<int>(label.alignment);
    const int column = align % 3, row = align / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float block = line_height * float(lines.size());
    // The upper edge of the whole block, from which lines go down. Two lines of 20 in the middle
    // of a rectangle from 0 to 100 start at 50 + 20 = 70. A block taller than its rectangle runs
    // over; no line is dropped.
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + block * 0.5f : r.min.y + block;
    auto emit = [&](Vec2 offset, Color color) {
        for (std::size_t l = 0; l < lines.size(); ++l) {
            // Glyphs are placed from the baseline, which lies one ascender below the top of its
            // line.
            const float baseline = top - font_.ascender() * k - line_height * float(l);
            float pen = column == 0 ? r.min.x : column == 1 ? r.center().x - widths[l] * 0.5f : r.max.x - widths[l];
            for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
                const Glyph& g = font_.glyph(codes[i]);
                // Glyphs without pixels, such as a space, add no quad but still move the pen.
                if (g.size.x > 0 && g.size.y > 0) {
                    // bearing.y is the height of the glyph's top above the baseline, so its size
                    // is taken off to reach the lower corner.
                    const Vec2 min = Vec2{pen + g.bearing.x * k, baseline + (g.bearing.y - g.size.y) * k} + offset;
                    add_quad(min, min + g.size * k, g.uv_min, g.uv_max, color);
                }
                pen += g.advance * k;
            }
        }
    };
    // The shadow goes under the whole text, a twentieth of its size below and right.
    if (label.shadow_color.a > 0) emit({pixel_size * 0.05f, -pixel_size * 0.05f}, label.shadow_color);
    emit({0, 0}, label.color);
}

// ---- focus --------------------------------------------------------------------------------------

// A bright frame just outside the element's rectangle, a few canvas units thick.
void UiPass::add_focus_frame(const GameObject& focused) {
    const ui::RectPlacement placement = ui::placement_of(focused);
    const ui::Rect r = placement.screen_rect();
    constexpr float thickness = 8;  // canvas units
    constexpr Color frame_color{1.0f, 1.0f, 1.0f, 1.0f};  // white stands out on every button colour
    const float units = std::min(std::abs(placement.scale.x), std::abs(placement.scale.y));  // pixels per canvas unit
    // At least two pixels, so that the frame stays visible when the canvas is scaled far down.
    const float t = std::max(2.0f, thickness * units);
    // A rounded element gets a frame rounded to match.
    const ui::Image* image = focused.get_component<ui::Image>();
    const Vec2 half = r.size() * 0.5f + Vec2{t, t};
    // The outer radius is the element's plus the thickness, which keeps the band equally wide
    // round the corners. Square elements keep a square frame.
    const float radius = image && image->corner_radius > 0 ? std::min(image->corner_radius * units + t, std::min(half.x, half.y)) : 0.0f;
    const ui::Rect outer{{r.min.x - t, r.min.y - t}, {r.max.x + t, r.max.y + t}};
    // Kind 3 paints a band of thickness t inwards from the outline it is given. As that outline is
    // t outside the element, the band ends right at the element's edge.
    add_shape(outer.min, outer.max, outer, Shape{half, radius, 3}, frame_color, t);
}

// ---- collecting graphics ------------------------------------------------------------------------

// One walk down the active part of the hierarchy, carrying the sort order of the outermost
// canvas above, so no object looks up its ancestors.
void UiPass::collect(const GameObject& object, int order, bool in_canvas) {
    if (!object.active_in_hierarchy()) return;  // and neither is anything below it
    // A canvas inside another is passed over and its sort order has no effect. Graphics under no
    // canvas are collected too, with the order of 0 they started from.
    if (!in_canvas)
        if (const auto* canvas = object.get_component<ui::Canvas>()) {
            order = canvas->sort_order;
            in_canvas = true;
        }
    // Only the component is skipped when disabled; the object's other graphics and its children
    // still draw.
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = component_as<ui::Image>(c.get())) entries_.push_back({order, image, nullptr});
        else if (const auto* text = component_as<ui::Text>(c.get())) entries_.push_back({order, nullptr, text});
    }
    // Children follow their parent's own graphics, so they end up on top of it.
    for (const auto& child : object.children()) collect(*child, order, in_canvas);
}

// ---- drawing ------------------------------------------------------------------------------------

void UiPass::prepare(Engine& engine, int width, int height, RenderStats& stats, Layout& layout) {
    vertices_.clear();
    quads_ = 0;
    // Size and cover have to be set before any image is added, as note_cover reads and updates
    // them.
    width_ = width;
    height_ = height;
    covered_ = {};
    const ui::UiSystem* ui = engine.find_system<ui::UiSystem>();
    // Focus without a highlight shows nothing: neither the lightened image nor the frame.
    const Component* focus = ui && ui->focus_highlighted() ? ui->focused() : nullptr;
    focused_ = focus ? &focus->game_object() : nullptr;
    held_ = ui ? ui->held_down() : nullptr;
    // Canvases draw in order of their sort order, each in hierarchy order (later on top).
    entries_.clear();
    for (const auto& root : engine.roots()) collect(*root, 0, false);
    // The sort must be stable, since entries of equal order rely on keeping the hierarchy order in
    // which they were collected.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : entries_) {
        // collect sets exactly one of the two pointers, so an entry without an image has a text.
        if (e.image) add_image(*e.image);
        else add_text(*e.text);
    }
    // Over everything: only the topmost canvas's elements take the focus.
    squeeze_ = 1;
    if (focused_) add_focus_frame(*focused_);
    // Added to the total rather than assigned; quads_ itself starts again from zero with each
    // prepare.
    stats.ui_quads += quads_;
    layout.width = width_;
    layout.height = height_;
    layout.covered = covered_;
    // Swapping avoids copying the vertices and lets both buffers keep their memory from one frame
    // to the next.
    layout.vertices.swap(vertices_);  // the layout's old buffer is the next one's to fill
}

void UiPass::draw(const Layout& layout, RenderStats& stats) {
    const std::vector<Vertex>& vertices = layout.vertices;
    // With nothing to draw, the GL state is left exactly as it was.
    if (vertices.empty()) return;

    glViewport(0, 0, layout.width, layout.height);
    // The UI is flat and layered by drawing order alone, so it neither tests depth nor writes it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colour is mixed by the source's alpha, but alpha itself is accumulated: half-transparent
    // over an empty target leaves 0.5, where using the colour's factors for both would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    // Bound to unit 0, the one u_atlas is set to below.
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    // One draw per run of triangles that cover the same way, in the order they were added.
    for (std::size_t first = 0; first < vertices.size();) {
        // Kinds are small whole numbers, which a float holds exactly, so comparing and converting
        // them is reliable.
        const float kind = vertices[first].shape.kind;
        // Steps by whole triangles, whose three vertices share one kind. A fill, then text, then
        // another fill makes three draws: joining the two fills would put one of them on the wrong
        // side of the text.
        std::size_t last = first + 3;
        while (last < vertices.size() && vertices[last].shape.kind == kind) last += 3;
        const Program& p = program(int(kind));
        glUseProgram(p.program);
        // Uniforms belong to a program, so each one needs the screen size for itself; setting it
        // once for the frame would not reach the others.
        glUniform2f(p.screen, float(layout.width), float(layout.height));
        glUniform1i(p.atlas, 0);
        glDrawArrays(GL_TRIANGLES, GLint(first), GLsizei(last - first));
        ++stats.draw_calls;
        first = last;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes have to be on again before the next depth clear, which the mask would otherwise
    // block. Depth test and face culling are still off on return, so whatever draws next has to
    // turn on those it needs.
    glDepthMask(GL_TRUE);
}

}  // namespace platform::render::detail
