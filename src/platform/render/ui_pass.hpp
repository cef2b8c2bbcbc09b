// Internal to the render module: the UI drawn over the 3D view — images (with horizontal,
// vertical and radial fills) and text labels over one glyph atlas, one draw for each run of
// triangles that cover the same way (text, rounded rectangle, shadow, frame, each icon). While
// keys or a game controller move the UI's focus, the focused element is framed and brightened.
#pragma once

#include <map>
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
    struct Vertex;

public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Rows at the screen's bottom and top that an opaque, square-cornered bar across the whole
    // width covers (an ad banner); nothing beneath them shows.
    struct CoveredRows {
        int bottom = 0, top = 0;
    };
    // One frame's UI as laid out, kept until it is drawn over that frame's scene, which may be
    // after the next frame has been laid out.
    struct Layout {
        int width = 0, height = 0;
        CoveredRows covered;
        std::vector<Vertex> vertices;
    };

    // Lays out the frame's UI into `layout`; done before the scene is drawn, so the scene can
    // leave out what the UI hides.
    void prepare(Engine& engine, int width, int height, RenderStats& stats, Layout& layout);
    // Draws a layout over the scene, at the size it was laid out for.
    void draw(const Layout& layout, RenderStats& stats);

private:
    // How the fragment shader covers a triangle: with the atlas's coverage at `uv`, or with a
    // shape's signed distance at `local` (pixels from the shape's centre).
    struct Shape {
        Vec2 half;         // pixels
        float radius = 0;  // pixels: rounded corners
        float kind = 0;    // 0 atlas, 1 rounded rectangle, 2 soft shadow, 3 frame (softness, thickness in uv.x), 4 solid, 9 + n the n-th icon (play is 1)
    };
    struct Vertex {  // of a triangle
        Vec2 position;  // pixels, origin bottom left
        Vec2 uv;
        Color color;
        Vec2 local;
        Shape shape;
    };

    // A graphic to draw and the sort order of the canvas it is in.
    struct Entry {
        int order;
        const ui::Image* image;
        const ui::Text* text;
    };

    void collect(const GameObject& object, int order, bool in_canvas);
    void add_image(const ui::Image& image);
    // Counts an opaque plain rectangle of the screen towards the rows it covers.
    void note_cover(const ui::Rect& r);
    void add_text(const ui::Text& text);
    void add_focus_frame(const GameObject& focused);
    void add_quad(Vec2 min, Vec2 max, Vec2 uv_min, Vec2 uv_max, Color color);
    void add_triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    // The part [min, max] of a shape that fills `whole` (a bar's fill keeps the bar's rounded ends).
    void add_shape(Vec2 min, Vec2 max, const ui::Rect& whole, Shape shape, Color color, float softness = 0);
    // A held button and what is on it shrink a little about the button's centre.
    Vec2 squeeze(Vec2 p) const { return {held_centre_.x + (p.x - held_centre_.x) * squeeze_, held_centre_.y + (p.y - held_centre_.y) * squeeze_}; }
    void squeeze_if_held(const GameObject& graphic_object);

    FontAtlas font_;
    std::vector<Vertex> vertices_;
    std::vector<Entry> entries_;
    const GameObject* focused_ = nullptr;  // the element framed in this pass, if any
    const GameObject* held_ = nullptr;     // the button held down in this pass, if any
    Vec2 held_centre_;
    float squeeze_ = 1;  // for the graphic being added
    struct Program {
        GLuint program = 0;
        GLint screen = -1, atlas = -1;
    };
    // The program that covers with one shape kind, built the first time a draw needs it.
    const Program& program(int kind);
    std::map<int, Program> programs_;
    GLuint vao_ = 0, buffer_ = 0, texture_ = 0;
    // The frame being laid out, handed to its Layout when done.
    int quads_ = 0;
    int width_ = 0, height_ = 0;
    CoveredRows covered_;
};

}  // namespace platform::render::detail
