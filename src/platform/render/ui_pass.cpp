// Sections: shaders · set-up · images · text · focus · collecting graphics · drawing.
#include "platform/render/ui_pass.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/gl_program.hpp"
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
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas holds coverage: glyphs in their shapes, solid quads in its white block.
constexpr const char* ui_fragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
    o_color = vec4(v_color.rgb, v_color.a * texture(u_atlas, v_uv).r);
}
)";

constexpr float pi = 3.14159265f;

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

UiPass::UiPass() {
    program_ = build_program("ui", ui_vertex, ui_fragment);
    screen_uniform_ = glGetUniformLocation(program_, "u_screen");
    atlas_uniform_ = glGetUniformLocation(program_, "u_atlas");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::atlas_width, FontAtlas::atlas_height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiPass::~UiPass() {
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void UiPass::add_quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, Color color) {
    // uv_min belongs to the top left corner.
    const Vertex tl{{min.x, max.y}, uv_min, color}, tr{{max.x, max.y}, {uv_max.x, uv_min.y}, color},
        bl{{min.x, min.y}, {uv_min.x, uv_max.y}, color}, br{{max.x, min.y}, uv_max, color};
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
    ++quads_;
}

void UiPass::add_triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    const Vec2 uv = font_.white_uv();
    vertices_.insert(vertices_.end(), {Vertex{a, uv, color}, Vertex{b, uv, color}, Vertex{c, uv, color}});
}

// ---- images -------------------------------------------------------------------------------------

void UiPass::add_image(const ui::Image& image) {
    const ui::Rect r = ui::placement_of(image.game_object()).screen_rect();
    if (r.width() <= 0 || r.height() <= 0 || image.color.a <= 0) return;
    Color color = image.color;
    if (&image.game_object() == focused_) {
        // The focused element's own image lights up a little.
        constexpr float brighten = 0.3f;
        color.r += (1 - color.r) * brighten;
        color.g += (1 - color.g) * brighten;
        color.b += (1 - color.b) * brighten;
    }
    const Vec2 uv = font_.white_uv();
    const float fill = image.fill_amount();
    switch (image.fill_method) {
        case ui::FillMethod::none: add_quad(r.min, r.max, uv, uv, color); return;
        case ui::FillMethod::horizontal: {
            if (fill <= 0) return;
            const float w = r.width() * fill;
            if (image.fill_origin == 1) add_quad({r.max.x - w, r.min.y}, r.max, uv, uv, color);
            else add_quad(r.min, {r.min.x + w, r.max.y}, uv, uv, color);
            return;
        }
        case ui::FillMethod::vertical: {
            if (fill <= 0) return;
            const float h = r.height() * fill;
            if (image.fill_origin == 1) add_quad({r.min.x, r.max.y - h}, r.max, uv, uv, color);
            else add_quad(r.min, {r.max.x, r.min.y + h}, uv, uv, color);
            return;
        }
        case ui::FillMethod::radial: break;
    }
    if (fill <= 0) return;
    if (fill >= 1) {
        add_quad(r.min, r.max, uv, uv, color);
        return;
    }
    // A pie from the centre, starting at the origin edge's middle. Between the sweep's ends and
    // the rectangle's corners the outline is straight, so those points give the exact shape.
    const Vec2 c = r.center();
    const Vec2 half = r.size() * 0.5f;
    const float start_angles[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    const float start = start_angles[std::clamp(image.fill_origin, 0, 3)];
    const float direction = image.fill_clockwise ? -1.0f : 1.0f;
    const float sweep = fill * 2 * pi;
    auto boundary = [&](float angle) {
        const float x = std::cos(angle), y = std::sin(angle);
        const float t = 1.0f / std::max(std::abs(x) / half.x, std::abs(y) / half.y);
        return Vec2{c.x + x * t, c.y + y * t};
    };
    std::vector<float> steps{0};
    for (int k = 0; k < 4; ++k) {
        const Vec2 corner{k == 0 || k == 3 ? half.x : -half.x, k < 2 ? half.y : -half.y};
        float offset = (std::atan2(corner.y, corner.x) - start) * direction;
        offset = std::fmod(offset + 4 * pi, 2 * pi);
        if (offset > 0 && offset < sweep) steps.push_back(offset);
    }
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());
    for (std::size_t i = 0; i + 1 < steps.size(); ++i)
        add_triangle(c, boundary(start + direction * steps[i]), boundary(start + direction * steps[i + 1]), color);
    ++quads_;
}

// ---- text ---------------------------------------------------------------------------------------

void UiPass::add_text(const ui::Text& label) {
    if (label.text.empty() || label.color.a <= 0 || !font_.has_font()) return;
    const ui::RectPlacement placement = ui::placement_of(label.game_object());
    const ui::Rect r = placement.screen_rect();
    const float pixel_size = std::max(1.0f, float(label.font_size) * placement.scale.y);
    const float k = pixel_size / FontAtlas::base_size;
    const float line_height = font_.line_height() * k;

    // Word wrap within the rectangle's width; explicit line breaks always break.
    const std::vector<char32_t> codes = decode_utf8(label.text);
    std::vector<std::pair<std::size_t, std::size_t>> lines;  // [begin, end) in codes
    std::vector<float> widths;
    std::size_t line_start = 0, last_space = std::string::npos;
    float width = 0, width_at_space = 0;
    for (std::size_t i = 0; i <= codes.size(); ++i) {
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
            width_at_space = width;
        }
        width += font_.glyph(codes[i]).advance * k;
        if (width > r.width() && last_space != std::string::npos && last_space > line_start) {
            lines.emplace_back(line_start, last_space);
            widths.push_back(width_at_space);
            line_start = last_space + 1;
            width = 0;
            for (std::size_t j = line_start; j <= i; ++j) width += font_.glyph(codes[j]).advance * k;
            last_space = std::string::npos;
        }
    }

    const int align = static_cast<int>(label.alignment);
    const int column = align % 3, row = align / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float block = line_height * float(lines.size());
    float top = row == 0 ? r.max.y : row == 1 ? r.center().y + block * 0.5f : r.min.y + block;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float baseline = top - font_.ascender() * k - line_height * float(l);
        float pen = column == 0 ? r.min.x : column == 1 ? r.center().x - widths[l] * 0.5f : r.max.x - widths[l];
        for (std::size_t i = lines[l].first; i < lines[l].second; ++i) {
            const Glyph& g = font_.glyph(codes[i]);
            if (g.size.x > 0 && g.size.y > 0) {
                const Vec2 min{pen + g.bearing.x * k, baseline + (g.bearing.y - g.size.y) * k};
                add_quad(min, min + g.size * k, g.uv_min, g.uv_max, label.color);
            }
            pen += g.advance * k;
        }
    }
}

// ---- focus --------------------------------------------------------------------------------------

// A bright frame just outside the element's rectangle, a few canvas units thick.
void UiPass::add_focus_frame(const GameObject& focused) {
    const ui::RectPlacement placement = ui::placement_of(focused);
    const ui::Rect r = placement.screen_rect();
    constexpr float thickness = 8;  // canvas units
    constexpr Color frame_color{1.0f, 1.0f, 1.0f, 1.0f};  // white stands out on every button colour
    const float t = std::max(2.0f, thickness * std::min(std::abs(placement.scale.x), std::abs(placement.scale.y)));
    const Vec2 uv = font_.white_uv();
    const Vec2 lo{r.min.x - t, r.min.y - t}, hi{r.max.x + t, r.max.y + t};
    add_quad(lo, {hi.x, r.min.y}, uv, uv, frame_color);                  // bottom
    add_quad({lo.x, r.max.y}, hi, uv, uv, frame_color);                  // top
    add_quad({lo.x, r.min.y}, {r.min.x, r.max.y}, uv, uv, frame_color);  // left
    add_quad({r.max.x, r.min.y}, {hi.x, r.max.y}, uv, uv, frame_color);  // right
}

// ---- collecting graphics ------------------------------------------------------------------------

// One walk down the active part of the hierarchy, carrying the sort order of the outermost
// canvas above, so no object looks up its ancestors.
void UiPass::collect(const GameObject& object, int order, bool in_canvas) {
    if (!object.active_in_hierarchy()) return;  // and neither is anything below it
    if (!in_canvas)
        if (const auto* canvas = object.get_component<ui::Canvas>()) {
            order = canvas->sort_order;
            in_canvas = true;
        }
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* image = dynamic_cast<const ui::Image*>(c.get())) entries_.push_back({order, image, nullptr});
        else if (const auto* text = dynamic_cast<const ui::Text*>(c.get())) entries_.push_back({order, nullptr, text});
    }
    for (const auto& child : object.children()) collect(*child, order, in_canvas);
}

// ---- drawing ------------------------------------------------------------------------------------

void UiPass::draw(Engine& engine, int width, int height, RenderStats& stats) {
    vertices_.clear();
    quads_ = 0;
    const ui::UiSystem* ui = engine.find_system<ui::UiSystem>();
    const Component* focus = ui && ui->focus_highlighted() ? ui->focused() : nullptr;
    focused_ = focus ? &focus->game_object() : nullptr;
    // Canvases draw in order of their sort order, each in hierarchy order (later on top).
    entries_.clear();
    for (const auto& root : engine.roots()) collect(*root, 0, false);
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : entries_) {
        if (e.image) add_image(*e.image);
        else add_text(*e.text);
    }
    // Over everything: only the topmost canvas's elements take the focus.
    if (focused_) add_focus_frame(*focused_);
    stats.ui_quads += quads_;
    if (vertices_.empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screen_uniform_, float(width), float(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glUniform1i(atlas_uniform_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    ++stats.draw_calls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace platform::render::detail
