// Internal to the render module: the UI drawn over the 3D view — images (with horizontal,
// vertical and radial fills) and text labels, all in one draw call over one glyph atlas. While
// keys or a game controller move the UI's focus, the focused element is framed and brightened.
#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "platform/math/vector.hpp"
#include "platform/render/font_atlas.hpp"

namespace platform {
class Engine;
class GameObject;
}

namespace platform::ui {
class Image;
class Text;
struct Rect;
}

namespace platform::render {
struct RenderStats;
}

namespace platform::render::detail {

class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void draw(Engine& engine, int width, int height, RenderStats& stats);

private:
    struct Vertex {
        Vec2 position;  // pixels, origin bottom left
        Vec2 uv;
        Color color;
    };

    // A graphic to draw and the sort order of the canvas it is in.
    struct Entry {
        int order;
        const ui::Image* image;
        const ui::Text* text;
    };

    void collect(const GameObject& object, int order, bool in_canvas);
    void add_image(const ui::Image& image);
    void add_text(const ui::Text& text);
    void add_focus_frame(const GameObject& focused);
    void add_quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, Color color);
    void add_triangle(Vec2 a, Vec2 b, Vec2 c, Color color);

    FontAtlas font_;
    std::vector<Vertex> vertices_;
    std::vector<Entry> entries_;
    const GameObject* focused_ = nullptr;  // the element framed in this pass, if any
    GLuint program_ = 0, vao_ = 0, buffer_ = 0, texture_ = 0;
    GLint screen_uniform_ = -1, atlas_uniform_ = -1;
    int quads_ = 0;
};

}  // namespace platform::render::detail
