// The UI: layout of rect transforms on two screens, canvas scaling and
// order, canvas-group alpha, image fill and native size, text layout with
// and without a real font, and stage-authored UI.
#include "support/engine_fixture.h"

#include "platform/render/screen.h"
#include "platform/render/screen_overlay.h"
#include "platform/render/texture.h"
#include "platform/scene/stages.h"
#include "platform/ui/font.h"
#include "platform/ui/ui.h"

#include <cmath>

using namespace platform;

namespace {

// Left as it is, this is a 100 x 100 box centred on its parent's centre. Tests fill it by
// position, so the field order matters, and trailing fields left out keep these defaults.
struct Placement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 size{100, 100};
  Vector2 position;
  Vector2 pivot{0.5f, 0.5f};
};

// Parents the object before it gets its RectTransform, so the placement values that follow are set
// with the parent already in place. The tests add the Image, Text or group to the returned object
// themselves.
SceneObject* MakeElement(const char* name, SceneObject* parent, const Placement& p = {}) {
  SceneObject* object = SceneObject::Create(name);
  object->GetTransform()->SetParent(parent->GetTransform(), false);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchorMin(p.anchorMin);
  rect->SetAnchorMax(p.anchorMax);
  rect->SetSizeDelta(p.size);
  rect->SetAnchoredPosition(p.position);
  rect->SetPivot(p.pivot);
  return object;
}

// The tolerance is absolute. It absorbs rounding from scales such as 1.656 on pixel rectangles,
// and it is also used for texture coordinates, where the fill cases differ by at least 0.125.
void ExpectRect(Rect actual, Rect expected) {
  constexpr float kTolerance = 0.01f;
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.width, expected.width, kTolerance);
  EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

// The overlay's quads that lie inside `area` (the UI's own, not those of
// other overlay layers).
std::vector<ScreenQuad> QuadsIn(Rect area) {
  // A quad counts when it lies wholly inside the area, not when it merely overlaps it, so one that
  // sticks out is left out. The order of Collect is kept, and tests that index the result rely on
  // it as the drawing order.
  std::vector<ScreenQuad> found;
  for (const ScreenQuad& q : ScreenOverlay::Collect())
    if (q.rect.XMin() >= area.XMin() - 0.01f && q.rect.XMax() <= area.XMax() + 0.01f &&
        q.rect.YMin() >= area.YMin() - 0.01f && q.rect.YMax() <= area.YMax() + 0.01f)
      found.push_back(q);
  return found;
}

// The constructor calls Engine() before it creates the first SceneObject, because the fixture
// makes its engine lazily. The two pointers refer to objects made under that first engine, so a
// test that calls RestartEngine looks its objects up by name instead.
class UiTest : public testing_support::EngineTest {
 protected:
  UiTest() {
    Engine();
    canvasObject_ = SceneObject::Create("Canvas");
    canvas_ = canvasObject_->AddComponent<Canvas>();
  }
  SceneObject* canvasObject_;
  Canvas* canvas_;
};

TEST_F(UiTest, TheCanvasScalesFromTheReferenceByTheLogAverageOfWidthAndHeight) {
  EXPECT_FLOAT_EQ(canvas_->ScaleFactor(), 1.0f);
  Screen::SetSize(1080, 2340);
  // The width ratio is 1080 / 720 = 1.5 and the height ratio 2340 / 1280 = 1.828. Averaging their
  // logarithms gives the square root of their product, about 1.656. Match 0 then takes the width
  // ratio alone and match 1 the height ratio alone.
  EXPECT_NEAR(canvas_->ScaleFactor(), std::sqrt(1.5f * 2340.0f / 1280.0f), 1e-5f);
  canvas_->SetMatch(0);
  EXPECT_NEAR(canvas_->ScaleFactor(), 1.5f, 1e-5f);
  canvas_->SetMatch(1);
  EXPECT_NEAR(canvas_->ScaleFactor(), 2340.0f / 1280.0f, 1e-5f);
}

// The expectation is a plain function pointer, so the lambdas in the table cannot capture and must
// work from their three arguments.
struct AnchorCase {
  const char* name;
  Placement placement;
  // Expected screen rectangle as a function of the screen size and scale.
  Rect (*expected)(float width, float height, float scale);
};

// In these cases y grows upwards, and the size is added to the span between the anchors. Sizes and
// offsets are in canvas units and so are multiplied by the scale, while the anchor span comes
// straight from the screen.
const AnchorCase kAnchorCases[] = {
    {"top right corner",
     {{1, 1}, {1, 1}, {100, 50}, {-20, -30}, {1, 1}},
     [](float w, float h, float s) {
       // The pivot is the element's own top right corner, placed at (w - 20s, h - 30s). Taking off
       // the size of 100 x 50 units gives the lower left corner at w - 120s, h - 80s.
       return Rect{w - 120 * s, h - 80 * s, 100 * s, 50 * s};
     }},
    {"stretched with margins",
     {{0, 0}, {1, 1}, {-40, -60}, {0, 0}, {0.5f, 0.5f}},
     [](float w, float h, float s) {
       // A negative size on stretched anchors is a margin: 40 units off the width, split evenly by
       // the centred pivot, leave 20 on either side. At 720 x 1280 this is {20, 30, 680, 1220}.
       return Rect{20 * s, 30 * s, w - 40 * s, h - 60 * s};
     }},
    {"bottom strip",
     {{0, 0}, {1, 0}, {0, 200}, {0, 0}, {0.5f, 0}},
     [](float w, float, float s) {
       // The anchors span the width but share one height, so the 0 means full width while the 200
       // is the height itself.
       return Rect{0, 0, w, 200 * s};
     }},
    {"centred",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100}, {10, 0}, {0.5f, 0.5f}},
     [](float w, float h, float s) {
       return Rect{w / 2 + (10 - 150) * s, h / 2 - 50 * s, 300 * s, 100 * s};
     }},
};

TEST_F(UiTest, AnchorsResolveOnTheReferenceScreenAndOnATallPhone) {
  const std::pair<int, int> screens[] = {{720, 1280}, {1080, 2340}};
  for (const auto& [width, height] : screens) {
    Screen::SetSize(width, height);
    // Read after SetSize, since the scale depends on the screen size.
    const float scale = canvas_->ScaleFactor();
    for (const AnchorCase& c : kAnchorCases) {
      SCOPED_TRACE(testing::Message() << c.name << " at " << width << "x" << height);
      SceneObject* element = MakeElement(c.name, canvasObject_, c.placement);
      ExpectRect(element->GetComponent<RectTransform>()->GetScreenRect(),
                 c.expected(static_cast<float>(width), static_cast<float>(height), scale));
      Object::DestroyImmediate(element);
    }
  }
}

TEST_F(UiTest, ChildrenAnchorInTheirParentAndFollowItsScaleAboutThePivot) {
  // A 400 x 200 panel in the middle; a child fills its right half.
  SceneObject* panel = MakeElement("Panel", canvasObject_, {{0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}, {0, 0}});
  SceneObject* half = MakeElement("Half", panel, {{0.5f, 0}, {1, 1}, {0, 0}, {0, 0}});
  // The panel covers x 160 to 560 and y 540 to 740 on the 720 x 1280 screen. Anchors from 0.5 to 1
  // across it give the child x 360 to 560 at full height.
  ExpectRect(half->GetComponent<RectTransform>()->GetScreenRect(), {360, 540, 200, 200});
  EXPECT_EQ(half->GetComponent<RectTransform>()->LocalRect().Size(), (Vector2{200, 200}));

  panel->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
  // Halving about the centre (360, 640) leaves 200 x 100 around that point. The child shrinks with
  // it, and its left edge stays at 360 because that edge lies on the panel's pivot.
  ExpectRect(panel->GetComponent<RectTransform>()->GetScreenRect(), {260, 590, 200, 100});
  ExpectRect(half->GetComponent<RectTransform>()->GetScreenRect(), {360, 590, 100, 100});
}

TEST_F(UiTest, CanvasGroupAlphasMultiplyDownTheHierarchy) {
  SceneObject* outer = MakeElement("Outer", canvasObject_, {{0, 0}, {0, 0}, {100, 100}, {50, 50}});
  outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  SceneObject* inner = MakeElement("Inner", outer);
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.4f);
  auto* image = inner->AddComponent<Image>();
  image->SetColor({1, 0, 0, 0.5f});

  auto quads = QuadsIn({0, 0, 100, 100});
  ASSERT_EQ(quads.size(), 1u);
  // The two groups and the image's own alpha multiply: 0.5 * 0.4 * 0.5 = 0.1.
  EXPECT_NEAR(quads[0].color.a, 0.1f, 1e-6f);
  EXPECT_EQ(quads[0].texture, nullptr) << "no sprite: a plain rectangle";

  // A disabled group counts for nothing; a group at 0 hides everything below.
  outer->GetComponent<CanvasGroup>()->SetEnabled(false);
  // Without the outer group 0.4 * 0.5 = 0.2 remains.
  EXPECT_NEAR(QuadsIn({0, 0, 100, 100}).at(0).color.a, 0.2f, 1e-6f);
  inner->GetComponent<CanvasGroup>()->SetAlpha(0);
  // At alpha 0 the quad is missing from the overlay altogether; it is not submitted as a
  // transparent one.
  EXPECT_TRUE(QuadsIn({0, 0, 100, 100}).empty());
}

TEST_F(UiTest, CanvasesDrawBySortingOrderAndElementsInHierarchyOrder) {
  SceneObject* otherObject = SceneObject::Create("Front");
  otherObject->AddComponent<Canvas>()->SetSortingOrder(5);
  const Placement square{{0, 0}, {0, 0}, {10, 10}, {5, 5}};
  // The front element is made before the other two, so the expected order below cannot come from
  // the order of creation.
  MakeElement("front", otherObject, square)->AddComponent<Image>()->SetColor(Color::Blue());
  SceneObject* parent = MakeElement("parent", canvasObject_, square);
  parent->AddComponent<Image>()->SetColor(Color::Red());
  // The child stretches over its parent, so all three images cover the point (5, 5) and the ray
  // has to choose between them.
  MakeElement("child", parent, {{0, 0}, {1, 1}, {0, 0}, {0, 0}})->AddComponent<Image>()->SetColor(Color::Green());

  auto quads = QuadsIn({0, 0, 10, 10});
  ASSERT_EQ(quads.size(), 3u);
  EXPECT_EQ(quads[0].color, Color::Red());
  EXPECT_EQ(quads[1].color, Color::Green());
  EXPECT_EQ(quads[2].color, Color::Blue());
  // The ray hits what was drawn last: the canvas with the higher sorting order wins, and within
  // one canvas the child wins over its parent.
  EXPECT_EQ(RaycastUi({5, 5})->GetSceneObject()->Name(), "front");

  otherObject->SetActive(false);
  EXPECT_EQ(QuadsIn({0, 0, 10, 10}).size(), 2u);
  EXPECT_EQ(RaycastUi({5, 5})->GetSceneObject()->Name(), "child");
}

TEST_F(UiTest, ARaycastTargetDrawsNothingButTakesPointerRays) {
  SceneObject* area = MakeElement("Area", canvasObject_, {{0, 0}, {0, 0}, {100, 100}, {50, 50}});
  area->AddComponent<RaycastTarget>();
  EXPECT_TRUE(QuadsIn({0, 0, 100, 100}).empty());
  EXPECT_EQ(RaycastUi({50, 50}), area->GetComponent<RaycastTarget>());
  // This point is outside the rect, which ends at x = 100, so the target takes rays within its own
  // bounds and not across the canvas.
  EXPECT_EQ(RaycastUi({150, 50}), nullptr);
  area->GetComponent<RaycastTarget>()->SetRaycastTarget(false);
  EXPECT_EQ(RaycastUi({50, 50}), nullptr);
}

// The sprite is a 32 x 16 piece at (16, 0) of a 64 x 32 texture, which makes its texture
// coordinates {0.25, 0, 0.5, 0.5}. The bar fills {0, 0, 200, 40} on the screen, the same area
// OnlyQuad searches.
class ImageTest : public UiTest {
 protected:
  ImageTest() {
    texture_ = New<Texture2D>(64, 32);
    sprite_ = Sprite::Create(texture_, {16, 0, 32, 16});
    image_ = MakeElement("Bar", canvasObject_, {{0, 0}, {0, 0}, {200, 40}, {100, 20}})->AddComponent<Image>();
    image_->SetSprite(sprite_);
  }
  ScreenQuad OnlyQuad() {
    auto quads = QuadsIn({0, 0, 200, 40});
    // EXPECT is used because a fatal ASSERT returns without a value and cannot stand in a function
    // that returns one. The blank quad below keeps a failed count from indexing an empty vector.
    EXPECT_EQ(quads.size(), 1u);
    return quads.empty() ? ScreenQuad{} : quads[0];
  }
  Texture2D* texture_;
  Sprite* sprite_;
  Image* image_;
};

TEST_F(ImageTest, ASimpleImageStretchesItsSpriteOverTheRect) {
  const ScreenQuad quad = OnlyQuad();
  EXPECT_EQ(quad.texture, texture_);
  ExpectRect(quad.rect, {0, 0, 200, 40});
  ExpectRect(quad.uv, {0.25f, 0, 0.5f, 0.5f});
}

struct FillCase {
  FillMethod method;
  FillOrigin origin;
  Rect rect;
  Rect uv;
};

TEST_F(ImageTest, AFilledImageCutsItsRectAndTextureCoordinatesAlike) {
  image_->SetImageType(ImageType::Filled);
  // A quarter of the 200 wide bar is 50, and a quarter of the sprite's 0.5 texture width is 0.125.
  // Filling from the end moves both starts: x to 150 and u to 0.25 + 0.5 - 0.125 = 0.625.
  // Vertically, Start is the bottom edge.
  image_->SetFillAmount(0.25f);
  const FillCase cases[] = {
      {FillMethod::Horizontal, FillOrigin::Start, {0, 0, 50, 40}, {0.25f, 0, 0.125f, 0.5f}},
      {FillMethod::Horizontal, FillOrigin::End, {150, 0, 50, 40}, {0.625f, 0, 0.125f, 0.5f}},
      {FillMethod::Vertical, FillOrigin::Start, {0, 0, 200, 10}, {0.25f, 0, 0.5f, 0.125f}},
      {FillMethod::Vertical, FillOrigin::End, {0, 30, 200, 10}, {0.25f, 0.375f, 0.5f, 0.125f}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin "
                                    << static_cast<int>(c.origin));
    image_->SetFillMethod(c.method);
    image_->SetFillOrigin(c.origin);
    const ScreenQuad quad = OnlyQuad();
    ExpectRect(quad.rect, c.rect);
    ExpectRect(quad.uv, c.uv);
  }
}

TEST_F(ImageTest, FillAmountsAreClampedAndAnEmptyFillDrawsNothing) {
  image_->SetImageType(ImageType::Filled);
  image_->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(image_->FillAmount(), 1.0f);
  ExpectRect(OnlyQuad().rect, {0, 0, 200, 40});
  image_->SetFillAmount(-0.5f);
  EXPECT_FLOAT_EQ(image_->FillAmount(), 0.0f);
  // An empty fill yields no quad at all, where a zero-width one would still be counted here.
  EXPECT_TRUE(QuadsIn({0, 0, 200, 40}).empty());
}

TEST_F(ImageTest, NativeSizeIsTheSpritesPixelsWithTheAnchorsCollapsed) {
  auto* rect = image_->GetRectTransform();
  // Spreads the anchors over the whole canvas first. If they stayed spread, a size delta of 32 x
  // 16 would be added to the canvas size, so SetNativeSize has to bring the maximum anchor back to
  // the minimum.
  rect->SetAnchorMax({1, 1});
  image_->SetNativeSize();
  EXPECT_EQ(rect->SizeDelta(), (Vector2{32, 16}));
  EXPECT_EQ(rect->AnchorMax(), rect->AnchorMin());
  EXPECT_EQ(rect->LocalRect().Size(), (Vector2{32, 16}));
}

// A monospace face for layout: every glyph 10 wide, lines 20 apart.
std::vector<TextLine> Lay(std::u32string_view text, TextLayoutSettings settings) {
  // The settings come in by value, so these metrics do not leak into the caller's copy, which the
  // tests reuse between calls.
  settings.lineHeight = 20;
  settings.ascent = 15;
  return LayoutText(text, settings, [](char32_t) { return 10.0f; });
}

std::vector<std::u32string> Texts(const std::vector<TextLine>& lines) {
  std::vector<std::u32string> texts;
  for (const auto& line : lines) texts.push_back(line.text);
  return texts;
}

TEST(TextLayout, BreaksAtNewlinesAndWrapsAtSpacesOrInsideLongWords) {
  TextLayoutSettings settings;
  // Five glyphs of 10 fit on a line.
  settings.boxSize = {50, 200};
  using Lines = std::vector<std::u32string>;
  // "ab cd" is exactly 50 wide and still fits, and the \r\n pair makes one break with no character
  // left over.
  EXPECT_EQ(Texts(Lay(U"ab cd\r\nef", settings)), (Lines{U"ab cd", U"ef"}));
  // "abc def" would be 70 wide, so the line breaks at the space, and that space belongs to neither
  // line.
  EXPECT_EQ(Texts(Lay(U"abc def gh", settings)), (Lines{U"abc", U"def", U"gh"}));
  EXPECT_EQ(Texts(Lay(U"abcdefghijkl", settings)), (Lines{U"abcde", U"fghij", U"kl"}));
  // An empty line between two newlines is kept, so blank lines take up height.
  EXPECT_EQ(Texts(Lay(U"a\n\nb", settings)), (Lines{U"a", U"", U"b"}));
  settings.wrap = false;
  EXPECT_EQ(Texts(Lay(U"abc def gh", settings)), (Lines{U"abc def gh"}));
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
  TextLayoutSettings settings;
  settings.boxSize = {100, 100};
  struct Case {
    TextAnchor anchor;
    // The start of the first line's baseline, with y growing upwards from the bottom of the box.
    Vector2 firstPen;
  };
  // Two lines "ab" (20 wide) and "cdef" (40 wide); the block is 40 high.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {0, 85}}, {TextAnchor::MiddleCenter, {40, 55}}, {TextAnchor::LowerRight, {80, 25}}};
  for (const Case& c : cases) {
    settings.alignment = c.anchor;
    const auto lines = Lay(U"ab\ncdef", settings);
    ASSERT_EQ(lines.size(), 2u);
    // Upper left puts the baseline one ascent below the top: 100 - 15 = 85. In the middle the 40
    // high block spans 30 to 70, so the baseline is 70 - 15 = 55 and x is (100 - 20) / 2 = 40. At
    // the lower right the block spans 0 to 40, giving 25, and x is 100 - 20 = 80.
    EXPECT_EQ(lines[0].pen, c.firstPen) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(lines[1].pen.y, c.firstPen.y - 20);
    EXPECT_FLOAT_EQ(lines[1].width, 40);
  }
}

TEST(TextLayout, RightToLeftLinesComeInDrawingOrder) {
  TextLayoutSettings settings;
  settings.boxSize = {300, 200};
  using Lines = std::vector<std::u32string>;
  // Hebrew letters run right to left, numbers and Latin words inside them left
  // to right; a paragraph takes the direction of its first strong letter.
  EXPECT_EQ(Texts(Lay(U"\u05D0\u05D1 12 cd", settings)), (Lines{U"cd 12 \u05D1\u05D0"}));
  // The first strong letter is Latin, so the paragraph runs left to right and the exclamation mark
  // stays at the right end.
  EXPECT_EQ(Texts(Lay(U"ab \u05D0\u05D1!", settings)), (Lines{U"ab \u05D1\u05D0!"}));
  EXPECT_EQ(Texts(Lay(U"\u05D0(\u05D1)", settings)), (Lines{U"(\u05D1)\u05D0"}));  // brackets mirror
  // Each wrapped line is reordered on its own, in its paragraph's direction.
  settings.boxSize = {50, 200};
  // The text is 60 wide and wraps after the third letter. Wrapping has to come before reordering:
  // reversing the whole text first would put its last letters on the first line.
  EXPECT_EQ(Texts(Lay(U"\u05D0\u05D1\u05D2 \u05D3\u05D4", settings)), (Lines{U"\u05D2\u05D1\u05D0", U"\u05D4\u05D3"}));
  EXPECT_EQ(Texts(Lay(U"plain", settings)), (Lines{U"plain"}));
}

TEST(TextLayout, TruncationDropsTheLinesBelowTheBox) {
  TextLayoutSettings settings;
  // Two lines need 40 and three need 60, so the third does not fit in 45.
  settings.boxSize = {100, 45};
  settings.truncate = true;
  EXPECT_EQ(Lay(U"a\nb\nc", settings).size(), 2u);
  settings.truncate = false;
  EXPECT_EQ(Lay(U"a\nb\nc", settings).size(), 3u);
}

TEST(TextLayout, Utf8DecodesAndMalformedBytesBecomeReplacements) {
  // One character each of one, two, three and four bytes.
  EXPECT_EQ(DecodeUtf8("A\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::u32string{U'A', 0x416, 0x20AC, 0x1F600}));
  // Replacement goes byte by byte: two for the invalid pair, two for the sequence cut off at the
  // end. The literal is split because a hex escape takes in all hex digits that follow, and the b
  // would become part of it.
  EXPECT_EQ(DecodeUtf8("a\xC0\xAF"
                       "b\xE2\x82"),
            (std::u32string{U'a', 0xFFFD, 0xFFFD, U'b', 0xFFFD, 0xFFFD}));
}

TEST_F(UiTest, ATextDrawsGlyphsFromTheFontAtlasInsideItsRect) {
  Screen::SetSize(1080, 2340);
  SceneObject* label = MakeElement("Label", canvasObject_, {{0, 1}, {0, 1}, {300, 200}, {20, -20}, {0, 1}});
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(30);
  text->SetColor({1, 1, 1, 0.5f});
  text->SetText("LEVEL1\nok");
  const float scale = canvas_->ScaleFactor();

  const auto lines = text->Layout();
  ASSERT_EQ(lines.size(), 2u);
  // The face is requested at the size in screen pixels, not canvas units: 30 * 1.656 = 49.7,
  // rounded to 50. The line distance checked below is therefore in pixels too.
  Font* font = Font::Get("DejaVuSans", Mathf::RoundToInt(30 * scale));
  ASSERT_NE(font, nullptr);
  EXPECT_FLOAT_EQ(lines[0].pen.y - lines[1].pen.y, font->LineHeight());

  const Rect area = label->GetComponent<RectTransform>()->GetScreenRect();
  const auto quads = QuadsIn(area);
  // Six glyphs in the first line and two in the second; the newline draws nothing.
  ASSERT_EQ(quads.size(), 8u) << "one quad per visible glyph";
  for (const ScreenQuad& quad : quads) {
    ASSERT_NE(quad.texture, nullptr);
    EXPECT_FLOAT_EQ(quad.color.a, 0.5f);
    // The glyph's atlas cell holds the glyph: its middle row has coverage.
    const int row = static_cast<int>((quad.uv.y + quad.uv.height / 2) * static_cast<float>(quad.texture->Height()));
    int covered = 0;
    const auto width = static_cast<float>(quad.texture->Width());
    for (int x = static_cast<int>(quad.uv.x * width); x < static_cast<int>(quad.uv.XMax() * width); ++x)
      covered += quad.texture->GetPixel32(x, row).a > 0 ? 1 : 0;
    EXPECT_GT(covered, 0);
  }
  // Left to right on a line; the first line above the second.
  EXPECT_LT(quads[0].rect.x, quads[1].rect.x);
  // Compares the first glyph of the upper line with the last glyph of the lower one, allowing one
  // pixel of overlap.
  EXPECT_GE(quads[0].rect.YMin(), quads[7].rect.YMax() - 1);
}

TEST_F(UiTest, FontsOfEverySizeShareTheAtlasPagesUntilTheyFill) {
  const Texture2D* first = Font::Get("DejaVuSans", 30)->GetGlyph(U'A').texture;
  ASSERT_NE(first, nullptr);
  for (int size : {12, 48, 96}) EXPECT_EQ(Font::Get("DejaVuSans", size)->GetGlyph(U'A').texture, first) << size;
  // A full page makes room on a new one.
  const Texture2D* last = first;
  // Large glyphs fill the page quickly, and the loop stops at the first one that lands on another
  // texture. The end of the printable ASCII range bounds it, so if no new page appears the check
  // below fails.
  for (char32_t c = U'!'; c <= U'~' && last == first; ++c) last = Font::Get("DejaVuSans", 200)->GetGlyph(c).texture;
  EXPECT_NE(last, first);
  EXPECT_EQ(Font::Get("DejaVuSans", 30)->GetGlyph(U'A').texture, first) << "glyphs stay where they were packed";
}

// A broken override of a font file made every text of that face vanish.
TEST_F(UiTest, ABrokenFontFileInTheResourcesFallsBackToTheSystemFaceAndIsNamed) {
  // The engine is already running, but the file is in place before this test first asks for the
  // face.
  WriteResource("fonts/DejaVuSans.ttf", "not a font");
  // Keeps the expected error off the console; log_ still records it, as the checks below need.
  Log::SetConsoleEnabled(false);
  Font* font = Font::Get("DejaVuSans", 30);
  Log::SetConsoleEnabled(true);
  ASSERT_NE(font, nullptr);
  EXPECT_NE(font->GetGlyph(U'A').texture, nullptr);
  EXPECT_TRUE(log_.Contains(
      LogLevel::Error, "Font: cannot open the font file '" + (Assets() / "resources/fonts/DejaVuSans.ttf").string()));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u);
  // Another size needs the same face again, so this shows that the fallback works a second time
  // without a second error.
  EXPECT_NE(Font::Get("DejaVuSans", 12), nullptr);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1u) << "the file is named once";
}

TEST_F(UiTest, AMissingFontIsReportedOnceAndDrawsNothing) {
  auto* text = MakeElement("Label", canvasObject_)->AddComponent<Text>();
  text->SetFont("NoSuchFont");
  text->SetText("hello");
  // Collecting the quads asks for the font once and Layout asks again, yet a single error is
  // expected in the end.
  EXPECT_TRUE(QuadsIn({0, 0, 720, 1280}).empty());
  EXPECT_TRUE(text->Layout().empty());
  EXPECT_EQ(log_.Messages(LogLevel::Error).size(), 1u);
}

TEST_F(UiTest, AStageFileAuthorsTheUi) {
  WriteBuildList(R"({"stages": ["Menu"]})");
  WriteStage("Menu", R"({"objects": [
    { "name": "UI", "components": [ { "type": "Canvas", "sortingOrder": 2, "match": 0 } ],
      "children": [
        { "name": "Panel", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20] },
            { "type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false },
            { "type": "Image", "color": [1, 0, 0, 0.5], "imageType": 3, "fillAmount": 0.5 } ],
          "children": [
            { "name": "Label", "components": [
                { "type": "RectTransform", "sizeDelta": [200, 50] },
                { "type": "Text", "text": "Hi", "fontSize": 20, "alignment": 4 } ] } ] } ] }
  ]})");
  // The fixture's constructor has already made an engine, so a new one is needed to start with the
  // build list and stage just written.
  RestartEngine();
  Engine().GetStages().Load(0);
  SceneObject* panel = SceneObject::Find("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Canvas::RootOf(panel)->SortingOrder(), 2);
  // The stretched panel loses 20 units in both directions, 10 on each side: 720 - 20 = 700 and
  // 1280 - 20 = 1260, at scale 1.
  ExpectRect(panel->GetComponent<RectTransform>()->GetScreenRect(), {10, 10, 700, 1260});
  EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->Alpha(), 0.5f);
  EXPECT_FALSE(panel->GetComponent<CanvasGroup>()->BlocksRaycasts());
  // The stage gives enumerations as numbers: 3 is read as Filled here, and the label's alignment 4
  // as MiddleCenter.
  EXPECT_EQ(panel->GetComponent<Image>()->GetImageType(), ImageType::Filled);
  EXPECT_FLOAT_EQ(panel->GetComponent<Image>()->FillAmount(), 0.5f);
  auto* label = SceneObject::Find("Label")->GetComponent<Text>();
  EXPECT_EQ(label->GetText(), "Hi");
  EXPECT_EQ(label->Alignment(), TextAnchor::MiddleCenter);
  // The centre of the screen lies inside both the panel and its label, so the group's setting has
  // to cover the child's text as well as the panel's own image.
  EXPECT_EQ(RaycastUi({360, 640}), nullptr) << "the group lets rays through";
}

}  // namespace
