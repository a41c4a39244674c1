// Graphics and the draw list: image modes, text meshes and effects, canvas-group alpha, batching,
// canvas order, custom items, masks, sprites and tween shortcuts.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "tests/engine/ui/UITestScene.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace pw::test {
namespace {

using engine::math::Color;

// Builds small UI scenes and checks what they would draw, either as one graphic's mesh from
// PopulateMesh or as the merged list from UISystem::BuildDrawList. Mesh tests mostly compare
// covered area, summed here as half the absolute cross product of each triangle, so winding does
// not matter but overlapping triangles count twice. Draw-list tests use a 1080x1920 screen whose
// centre is (540, 960), with y pointing up. The draw filter, asset root, sprite cache and tween
// manager are shared state, so tests that replace the filter or root put them back.
float Area(const ui::MeshBuilder& m) {
    float a = 0;
    for (const auto& run : m.runs)
        for (size_t i = 0; i + 2 < run.indices.size(); i += 3) {
            const Vector2 p0 = run.vertices[run.indices[i]].position, p1 = run.vertices[run.indices[i + 1]].position,
                          p2 = run.vertices[run.indices[i + 2]].position;
            a += std::fabs((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y)) / 2;
        }
    return a;
}

class UIGraphicsTest : public UITest {};

// A deferred texture has its size at once and paints once, when its pixels are first read.
TEST_F(UIGraphicsTest, DeferredTexturesPaintOnFirstRead) {
    int painted = 0;
    auto t = ui::Texture::Deferred(4, 2, "Art", [&](ui::Texture& tex) {
        ++painted;
        tex.SetPixel(1, 1, Color(1, 0, 0, 1));
    });
    EXPECT_EQ(t->width, 4);
    EXPECT_EQ(t->height, 2);
    // Must be checked before the first GetPixel call, because that read is what runs the paint
    // callback.
    EXPECT_TRUE(t->pixels.empty());
    EXPECT_EQ(t->GetPixel(1, 1), Color(1, 0, 0, 1));
    // A pixel the callback never set reads as transparent black.
    EXPECT_EQ(t->GetPixel(0, 0), Color(0, 0, 0, 0));
    // Four values per pixel: 4 * 2 * 4 = 32.
    EXPECT_EQ(t->pixels.size(), 4u * 2 * 4);
    // Taken after painting, so the checks below show that a further EnsurePixels neither paints
    // again nor marks the texture as changed.
    const uint64_t version = t->version;
    t->EnsurePixels();
    EXPECT_EQ(painted, 1);
    EXPECT_EQ(t->version, version);
    // Size 16 is used by no other test here; a circle whose pixels had already been read would not
    // be empty.
    EXPECT_TRUE(ui::Sprite::Circle(16)->texture->pixels.empty());  // built-in shapes wait too
}

TEST_F(UIGraphicsTest, FilledImagesCoverTheirFillAmount) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    ui::Image* image = MakeImage("Bar", &canvas->transform(), {0, 0}, {200, 100});
    image->type = ui::ImageType::Filled;
    struct Case {
        ui::FillMethod method;
        int origin;
        float amount;
    };
    const Case cases[] = {
        {ui::FillMethod::Horizontal, 0, 0.25f}, {ui::FillMethod::Horizontal, 1, 0.6f}, {ui::FillMethod::Vertical, 0, 0.5f},
        {ui::FillMethod::Radial360, 0, 0.5f},   {ui::FillMethod::Radial360, 2, 0.125f}, {ui::FillMethod::Radial360, 1, 1.0f},
        {ui::FillMethod::Radial180, 0, 0.5f},   {ui::FillMethod::Radial90, 3, 0.5f},    {ui::FillMethod::Radial360, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << "/" << c.origin << "/" << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        // A new builder for each case, since Area sums every run and triangles left from the last
        // case would be counted too.
        ui::MeshBuilder mesh;
        image->PopulateMesh(mesh);
        // The full rect covers 20000, so a quarter is 5000 and the radial case of 0.125 is 2500,
        // half of one 100x50 quarter of the rect. An amount of 0 must give no area, with or
        // without runs in the mesh.
        EXPECT_NEAR(Area(mesh), 200 * 100 * c.amount, 1.0f);
    }
    // A horizontal fill from the right keeps the right edge.
    image->fillMethod = ui::FillMethod::Horizontal;
    image->fillOrigin = 1;
    image->SetFillAmount(0.25f);
    ui::MeshBuilder mesh;
    image->PopulateMesh(mesh);
    ASSERT_EQ(mesh.runs.size(), 1u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& v : mesh.runs[0].vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
    }
    // The rect is centred on the origin and spans x -100 to 100. A quarter of 200 is 50, so a fill
    // from the right covers 50 to 100. Area alone could not tell this from a fill on the left.
    EXPECT_NEAR(minX, 50, 1e-3f);
    EXPECT_NEAR(maxX, 100, 1e-3f);
}

TEST_F(UIGraphicsTest, SlicedImagesKeepTheirCornersAndPreserveAspectFits) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    ui::Image* image = MakeImage("Panel", &canvas->transform(), {0, 0}, {300, 200});
    // A 64x64 sprite with borders of 24: the corners keep that size while the 300x200 rect
    // stretches the parts between them.
    image->SetSprite(ui::Sprite::RoundedRect(64, 64, 24));
    image->type = ui::ImageType::Sliced;
    ui::MeshBuilder mesh;
    image->PopulateMesh(mesh);
    ASSERT_EQ(mesh.runs.size(), 1u);
    // A 3x3 grid of quads, each with its own four vertices, 36 in all.
    EXPECT_EQ(mesh.runs[0].vertices.size(), 9u * 4);
    // The lower-left corner quad is 24x24 units and maps to the sprite's 24-pixel corner.
    const auto& v = mesh.runs[0].vertices;
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 24, 1e-3f);
    EXPECT_NEAR(v[2].uv.x, 24.0f / 64, 1e-4f);
    EXPECT_NEAR(Area(mesh), 300 * 200, 0.5f);
    image->fillCenter = false;
    mesh.Clear();
    image->PopulateMesh(mesh);
    // Without the centre quad of 252x152 the area is 60000 - 38304 = 21696.
    EXPECT_NEAR(Area(mesh), 300 * 200 - (300 - 48) * (200 - 48), 0.5f);

    // The sized built-ins resolve by the names they carry, so templates can ask for them.
    auto pill = ui::Sprite::Named("Builtin/RoundedRect/256x128/64");
    ASSERT_NE(pill, nullptr);
    // Compares pointers: the name must lead to the same shared sprite, not to an equal copy. The
    // name carries width, height and corner radius, and the radius is also the border.
    EXPECT_EQ(pill, ui::Sprite::RoundedRect(256, 128, 64));
    EXPECT_FLOAT_EQ(pill->border.x, 64);
    EXPECT_FLOAT_EQ(pill->border.w, 64);
    EXPECT_EQ(ui::Sprite::Named(ui::Sprite::Circle(40)->name), ui::Sprite::Circle(40));
    // A bordered sprite filled along a line is sliced over the filled part: the left end keeps its
    // rounded corners, and the right end is rounded too (no cut-off spear tip).
    image->fillCenter = true;
    image->type = ui::ImageType::Filled;
    image->fillMethod = ui::FillMethod::Horizontal;
    image->fillOrigin = 0;
    // Half of 300 leaves a filled part 150 wide, which still has room for both 24-unit borders and
    // a middle of 102.
    image->SetFillAmount(0.5f);
    mesh.Clear();
    image->PopulateMesh(mesh);
    ASSERT_EQ(mesh.runs.size(), 1u);
    ASSERT_EQ(mesh.runs[0].vertices.size(), 9u * 4);
    float maxX = -1e9f, maxU = -1e9f;
    for (const auto& q : mesh.runs[0].vertices) {
        maxX = std::max(maxX, q.position.x);
        maxU = std::max(maxU, q.uv.x);
    }
    // The first vertex is on the left edge, so this is the full width of the filled part.
    EXPECT_NEAR(maxX - mesh.runs[0].vertices[0].position.x, 150, 1e-3f);
    EXPECT_NEAR(maxU, 1.0f, 1e-4f);  // the sprite's right edge ends the filled part
    EXPECT_NEAR(Area(mesh), 150 * 200, 0.5f);

    image->type = ui::ImageType::Simple;
    image->SetSprite(ui::Sprite::Circle(100));
    image->preserveAspect = true;
    mesh.Clear();
    image->PopulateMesh(mesh);
    EXPECT_NEAR(Area(mesh), 200 * 200, 0.5f);  // a square inside the 300x200 rect
}

TEST_F(UIGraphicsTest, DrawListBatchesOrdersAndAppliesGroupAlpha) {
    // The canvas with the higher order is created first, so the expected result can only come from
    // sorting, not from creation order.
    ui::Canvas* top = MakeCanvas("Top", 5);
    ui::Canvas* bottom = MakeCanvas("Bottom", 0);
    auto* group = bottom->gameObject().AddComponent<ui::CanvasGroup>();
    group->alpha = 0.5f;
    ui::Image* a = MakeImage("A", &bottom->transform(), {0, 0}, {100, 100});
    ui::Image* b = MakeImage("B", &bottom->transform(), {200, 0}, {100, 100});
    b->color = Color(1, 0, 0, 0.5f);
    // Anchored at the middle of the screen and moved up by 300, which puts its centre at y 960 +
    // 300 = 1260.
    auto* customGo = MakeRect("Offer3D", &bottom->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {300, 300});
    ui::Image* c = MakeImage("C", &top->transform(), {0, 0}, {100, 100});
    c->SetSprite(ui::Sprite::Circle(64));
    (void)a;
    // Objects the filter accepts become Custom commands in the list, in their place among the
    // triangles.
    ui::UISystem::SetCustomDrawFilter([](const engine::core::GameObject& go) { return go.Name() == "Offer3D"; });
    const ui::UIDrawList& list = ui::UISystem::BuildDrawList(1080, 1920);
    // The filter is static and would otherwise carry over into later tests.
    ui::UISystem::SetCustomDrawFilter(nullptr);

    // Bottom canvas first (A and B merged, both untextured), then the custom item, then the top one.
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_EQ(list.commands[0].kind, ui::UIDrawKind::Triangles);
    // Two quads of six indices each; one command for both shows that A and B were merged.
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    EXPECT_EQ(list.commands[0].texture, ui::Texture::White().get());
    EXPECT_EQ(list.commands[1].kind, ui::UIDrawKind::Custom);
    EXPECT_EQ(list.commands[1].object, &customGo->gameObject());
    EXPECT_FLOAT_EQ(list.commands[1].alpha, 0.5f);
    EXPECT_NEAR(list.commands[1].screenRect.center().y, 1260, 0.01f);
    EXPECT_EQ(list.commands[2].texture, c->sprite()->texture.get());
    // Vertex colours: colour x group alpha; positions in pixels.
    EXPECT_EQ(list.vertices[0].color.a, 128);
    EXPECT_EQ(list.vertices[4].color.r, 255);
    // B starts at vertex 4. Its own alpha of 0.5 times the group's 0.5 is 0.25, and 0.25 * 255 =
    // 63.75 rounds to 64.
    EXPECT_EQ(list.vertices[4].color.a, 64);
    // The lower-left corner of A: 540 - 50 = 490 and 960 - 50 = 910, so one canvas unit is one
    // pixel here.
    EXPECT_NEAR(list.vertices[0].position.x, 490, 1e-3f);
    EXPECT_NEAR(list.vertices[0].position.y, 910, 1e-3f);

    // A fully transparent group draws nothing.
    group->alpha = 0;
    // Only C on the top canvas is left; the group hides its whole canvas.
    EXPECT_EQ(ui::UISystem::BuildDrawList(1080, 1920).commands.size(), 1u);
}

TEST_F(UIGraphicsTest, TextMeshesAndEffectsAndMasks) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* view = MakeRect("View", &canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 300});
    view->gameObject().AddComponent<ui::RectMask>();
    // Anchors from 0 to 1 with no offsets stretch the label over the whole view, so both share the
    // same centre.
    auto* rt = MakeRect("Label", view, {0, 0}, {1, 1}, {}, {});
    auto* text = rt->gameObject().AddComponent<ui::Text>();
    text->text = "Level 12";
    text->fontSize = 60;
    text->alignment = ui::TextAnchor::MiddleCenter;
    ui::MeshBuilder mesh;
    mesh.pixelsPerUnit = 1;
    text->PopulateMesh(mesh);
    EXPECT_EQ(mesh.VertexCount(), 7u * 4);  // "Level12" without the space
    ASSERT_FALSE(mesh.runs.empty());
    EXPECT_EQ(mesh.runs[0].texture, text->font()->atlasPages()[0].get());

    // Added only after the plain text mesh has been counted, so the vertex count above covers the
    // glyphs alone.
    rt->gameObject().AddComponent<ui::Outline>();
    const ui::UIDrawList& list = ui::UISystem::BuildDrawList(1080, 1920);
    ASSERT_EQ(list.commands.size(), 1u);
    // Seven glyphs of six indices, drawn five times, make 210. A single command also shows that
    // the outline and the text share one texture and clip rect.
    EXPECT_EQ(list.commands[0].indexCount, 7u * 6 * 5);  // four outline copies and the text
    EXPECT_TRUE(list.commands[0].clipped);
    // The 600x300 view is centred on the screen, so it spans x 540 - 300 = 240 to 840 and y 810 to
    // 960 + 150 = 1110.
    EXPECT_NEAR(list.commands[0].clipRect.xMin(), 240, 1e-3f);
    EXPECT_NEAR(list.commands[0].clipRect.yMax(), 1110, 1e-3f);
    // The text is centred in its rect on screen.
    float minX = 1e9f, maxX = -1e9f;
    for (uint32_t i = 0; i < list.commands[0].indexCount; ++i) {
        // Indices refer to the vertex array shared by the whole list, so the command's part is
        // reached through indexStart.
        const Vector2 p = list.vertices[list.indices[list.commands[0].indexStart + i]].position;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR((minX + maxX) / 2, 540, 3.0f);
}

TEST_F(UIGraphicsTest, SpritesLoadFromAssetsAndBadFilesFallBack) {
    const auto dir = std::filesystem::temp_directory_path() / "pw_ui_sprite_test";
    std::filesystem::create_directories(dir / "UI");
    // A 2x2 PNG: top row red, green; bottom row blue, white.
    const unsigned char px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // The last argument is the row stride: two pixels of four bytes.
    ASSERT_TRUE(stbi_write_png((dir / "UI" / "Quad.png").string().c_str(), 2, 2, 4, px, 8));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // sprite is loaded.
    std::ofstream(dir / "UI" / "Broken.png") << "not a png";
    // Kept so that the global asset root can be put back at the end of the test.
    const auto oldRoot = engine::core::Assets::Root();
    engine::core::Assets::SetRoot(dir);
    // Sprites are cached by name, so entries made under the old root must go before the new one is
    // used.
    ui::Sprite::ClearCache();

    auto s = ui::Sprite::Load("UI/Quad");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture->width, 2);
    // PNG rows run from the top down, while y 0 is the bottom row of a texture. The red pixel,
    // first in the file, is therefore read at y 1.
    EXPECT_EQ(s->texture->GetPixel(0, 1), Color(1, 0, 0, 1));  // bottom-row-first storage
    EXPECT_EQ(s->texture->GetPixel(0, 0), Color(0, 0, 1, 1));
    EXPECT_EQ(ui::Sprite::Named("UI/Quad"), s);  // cached
    const int errors = engine::core::Log::ErrorCount();
    // Three ways to fail: a file that cannot be decoded, a file that does not exist and a path
    // that leads out of the asset root. Each gives a null sprite, and the error count must have
    // risen by the end.
    EXPECT_FALSE(ui::Sprite::Load("UI/Broken"));
    EXPECT_FALSE(ui::Sprite::Load("UI/Missing"));
    EXPECT_FALSE(ui::Sprite::Load("../outside"));
    EXPECT_GT(engine::core::Log::ErrorCount(), errors);

    // An image naming a missing sprite still draws, as a plain quad.
    ui::Canvas* canvas = MakeCanvas("Canvas");
    ui::Image* image = MakeImage("Icon", &canvas->transform(), {0, 0}, {10, 10});
    image->spriteName = "UI/Missing";
    EXPECT_EQ(ui::UISystem::BuildDrawList(1080, 1920).commands.size(), 1u);

    // The root is restored before the cache is cleared, so nothing loaded from the temporary
    // folder remains for later tests.
    engine::core::Assets::SetRoot(oldRoot);
    ui::Sprite::ClearCache();
    std::filesystem::remove_all(dir);

    // Procedural shapes: solid inside, clear outside.
    auto circle = ui::Sprite::Circle(64);
    EXPECT_NEAR(circle->texture->GetPixel(32, 32).a, 1.0f, 1e-3f);
    EXPECT_NEAR(circle->texture->GetPixel(0, 0).a, 0.0f, 1e-3f);
    auto glow = ui::Sprite::Glow(64);
    // (48, 32) lies halfway from the centre to the right edge, where the glow must already be
    // weaker.
    EXPECT_GT(glow->texture->GetPixel(32, 32).a, glow->texture->GetPixel(48, 32).a);
}

TEST_F(UIGraphicsTest, TweenShortcutsFadeAndFill) {
    ui::Canvas* canvas = MakeCanvas("Canvas");
    auto* group = canvas->gameObject().AddComponent<ui::CanvasGroup>();
    ui::Image* image = MakeImage("Fill", &canvas->transform(), {0, 0}, {10, 10});
    image->type = ui::ImageType::Filled;
    image->fillAmount = 0;
    // Linear easing makes the value at half time predictable. The colour tween below sets no ease
    // because only its end value is checked.
    ui::UITweens::Fade(*group, 0.0f, 1.0f).SetEase(engine::tween::Ease::Linear);
    ui::UITweens::FillAmount(*image, 1.0f, 1.0f).SetEase(engine::tween::Ease::Linear);
    ui::UITweens::Color(*image, Color(1, 0, 0, 1), 1.0f);
    auto& tweens = engine::tween::TweenManager::Instance();
    // Time is advanced by hand: 30 steps of 1/60 make 0.5 seconds, half of each one-second tween.
    // The fade runs down from 1 and the fill up from 0, so both are near 0.5.
    for (int i = 0; i < 30; ++i) tweens.Update(1.0f / 60, 1.0f / 60);
    EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.05f);
    // 40 more steps bring the total to about 1.17 seconds. Running past the end makes sure the
    // tweens finish despite rounding, and shows that the values stop exactly at their targets.
    for (int i = 0; i < 40; ++i) tweens.Update(1.0f / 60, 1.0f / 60);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
    EXPECT_EQ(image->color, Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace pw::test
