#include "platform/render/gl/gl_device.h"

#include "platform/render/gl/driver_warm_up.h"
#include "platform/render/gl/pixel_order.h"

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/overlay_plan.h"
#include "platform/render/render_target.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/render/window_mapping.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::gl {

namespace {

constexpr int kScreenDepthBits = 24;
constexpr Color kScreenClear = Color::Black();

// Alpha uses a source factor of one: alpha 0.5 drawn over 0.5 leaves 0.5 + 0.5 * 0.5 = 0.75.
void SetBlending(bool enabled) {
  if (enabled) {
    glEnable(GL_BLEND);
    // Colour blends by alpha; the target's alpha accumulates coverage.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

// The source rows and columns of a read that land inside both the buffer and
// the texture; false when none do.
bool ClipRead(RectInt& source, int& destX, int& destY, int bufferWidth, int bufferHeight, const Texture2D& texture) {
  // The offset turns a buffer column into a texture column. Reading x from -10 to 40 into destX 0
  // gives offset 10; with a 100 wide buffer and a 32 wide texture the range becomes 0 to 22 and
  // destX becomes 10. The wider type keeps the subtraction from overflowing.
  const long long offsetX = static_cast<long long>(destX) - source.x;
  const long long offsetY = static_cast<long long>(destY) - source.y;
  const long long x0 = std::max<long long>({source.XMin(), 0, -offsetX});
  const long long y0 = std::max<long long>({source.YMin(), 0, -offsetY});
  const long long x1 = std::min<long long>({source.XMax(), bufferWidth, texture.Width() - offsetX});
  const long long y1 = std::min<long long>({source.YMax(), bufferHeight, texture.Height() - offsetY});
  // Returns before anything is written, so the caller's rectangle and position stay unchanged on
  // failure.
  if (x1 <= x0 || y1 <= y0) return false;
  source = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
  destX = static_cast<int>(x0 + offsetX);
  destY = static_cast<int>(y0 + offsetY);
  return true;
}

// Whether the item may draw inside `region` of a buffer of that size: false
// only when its bounds lie wholly in front of the eye and project wholly
// outside the region (by more than a pixel), so leaving it out changes no
// pixel there.
bool MayReach(const DrawItem& item, const Matrix4x4& viewProjection, RectInt region, int width, int height) {
  // A sprite is the unit quad.
  const Bounds local = item.mesh != nullptr ? item.mesh->GetBounds() : Bounds{{0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
  const Matrix4x4 toClip = viewProjection * item.model;
  float left = std::numeric_limits<float>::infinity(), bottom = left, right = -left, top = -left;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 min = local.Min(), max = local.Max();
    // The bits of corner pick min or max per axis: corner 5 is max x, min y, max z.
    const Vector3 point{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y, corner & 4 ? max.z : min.z};
    const Vector4 clip = toClip * Vector4(point, 1);
    // At or behind the eye the division by w gives no usable position, so the item is kept.
    if (!(clip.w > 0)) return true;
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width);
    const float y = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(height);
    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
  }
  constexpr float kMargin = 1;
  return right >= static_cast<float>(region.x) - kMargin && left <= static_cast<float>(region.XMax()) + kMargin &&
         top >= static_cast<float>(region.y) - kMargin && bottom <= static_cast<float>(region.YMax()) + kMargin;
}

}  // namespace

Device::~Device() {
  // A program that ends before it draws (a refused option) still waits for
  // the driver to finish starting before the driver's own exit handlers run.
  FinishDriverWarmUp();
  unitQuad_.Free();
}

void Device::StartOpening(bool headless) {
  if (headless) StartDriverWarmUp();
}

bool Device::Open(bool headless) {
  if (open_ || failed_) return open_;
  // The window system and the warm-up must not start the driver at once.
  FinishDriverWarmUp();
  std::string error;
  surface_ = OpenRenderSurface(Screen::Width(), Screen::Height(), headless, error);
  if (surface_ == nullptr) {
    failed_ = true;
    Log::Error("Graphics: no window or OpenGL context ({}): {}", headless ? "headless" : "windowed", error);
    return false;
  }
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  context_ = ContextVersion::Parse(version != nullptr ? version : "");
  if (!context_.Enough()) {
    failed_ = true;
    Log::Error("Graphics: OpenGL 3.3 or OpenGL ES 3.0 is needed, the driver offers '{}'",
               version != nullptr ? version : "nothing");
    return false;
  }
  if (!program_.Build(context_.ShaderHeader(), error)) {
    failed_ = true;
    Log::Error("Graphics: the shader program does not build: {}", error);
    return false;
  }
  textures_.Init();
  const Vector3 normal = Vector3::Back();
  const Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  const Vector3 normals[] = {normal, normal, normal, normal};
  const Vector2 uv[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Clockwise seen from -Z, like Mesh::Quad.
  const std::uint32_t triangles[] = {0, 3, 2, 0, 2, 1};
  unitQuad_.Upload(corners, normals, uv, triangles);
  // Meshes wind clockwise seen from the front; the view keeps that on screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  open_ = true;
  Log::Info("Graphics: {} on {} ({})", headless ? "headless" : "windowed",
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  return true;
}

Framebuffer& Device::ScreenBuffer() {
  const int width = std::max(1, Screen::Width()), height = std::max(1, Screen::Height());
  // Buffers made anew hold no picture.
  if (screen_.Width() != width || screen_.Height() != height) shown_.reset();
  screen_.Ensure(width, height, kScreenDepthBits, 1);
  return screen_;
}

std::vector<CameraPass> Device::PassesOf(std::vector<Camera*> cameras) const {
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  std::vector<CameraPass> passes;
  for (const Camera* camera : cameras)
    passes.push_back({camera, camera->ProjectionMatrix() * camera->WorldToCameraMatrix(), BuildDrawList(*camera)});
  return passes;
}

void Device::RenderCamera(const Camera& camera, std::optional<RectInt> region) {
  // Whatever the screen held, it now holds something else.
  if (camera.TargetTexture() == nullptr) shown_.reset();
  DrawPass({&camera, camera.ProjectionMatrix() * camera.WorldToCameraMatrix(), BuildDrawList(camera)}, region);
}

void Device::DrawPass(const CameraPass& pass, std::optional<RectInt> region) {
  const Camera& camera = *pass.camera;
  const RenderTarget* target = camera.TargetTexture();
  Framebuffer* buffers = target ? targets_.Get(*target) : &ScreenBuffer();
  if (buffers == nullptr || !buffers->Exists()) return;
  buffers->BindForDrawing();
  // The scissor test leaves rasterisation as it is and drops what falls
  // outside, clears included.
  if (region) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(region->x, region->y, std::max(0, region->width), std::max(0, region->height));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: {
      const Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }
  if (region) {
    // What cannot reach the region is not drawn at all.
    std::vector<DrawItem> items = pass.items;
    std::erase_if(items, [&](const DrawItem& item) {
      return !MayReach(item, pass.viewProjection, *region, buffers->Width(), buffers->Height());
    });
    DrawItems(items, pass.viewProjection);
  } else {
    DrawItems(pass.items, pass.viewProjection);
  }
  glDisable(GL_SCISSOR_TEST);
}

void Device::DrawItems(const std::vector<DrawItem>& items, const Matrix4x4& viewProjection) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  for (const DrawItem& item : items) {
    SetBlending(item.transparent);
    // Blended surfaces are depth tested but do not hide what is drawn after them.
    glDepthMask(item.transparent ? GL_FALSE : GL_TRUE);
    // Sprites show from both sides; meshes only from the front.
    if (item.mesh != nullptr) {
      glEnable(GL_CULL_FACE);
    } else {
      glDisable(GL_CULL_FACE);
    }
    textures_.Bind(item.texture);
    program_.Use(item.texture != nullptr);
    program_.SetTransform(viewProjection * item.model, item.model);
    program_.SetColor(item.color);
    program_.SetUvTransform(item.uvScale, item.uvOffset);
    program_.SetLit(item.shader == ShaderKind::Lit);
    (item.mesh != nullptr ? meshes_.Get(*item.mesh) : unitQuad_).Draw();
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  SetBlending(false);
}

void Device::DrawOverlay(const std::vector<OverlayPlan::Quad>& quads) {
  if (quads.empty()) return;
  Framebuffer& screen = ScreenBuffer();
  screen.BindForDrawing();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  const Matrix4x4 projection =
      Matrix4x4::Ortho(0, static_cast<float>(screen.Width()), 0, static_cast<float>(screen.Height()), -1, 1);
  for (const auto& [quad, opaque] : quads) {
    // An opaque quad's colour replaces what is under it: no blending to pay for.
    SetBlending(!opaque);
    if (quad.clip.width > 0) {
      glEnable(GL_SCISSOR_TEST);
      const int x0 = Mathf::FloorToInt(quad.clip.XMin()), y0 = Mathf::FloorToInt(quad.clip.YMin());
      glScissor(x0, y0, std::max(0, Mathf::CeilToInt(quad.clip.XMax()) - x0),
                std::max(0, Mathf::CeilToInt(quad.clip.YMax()) - y0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const Matrix4x4 model =
        Matrix4x4::Translate({quad.rect.x, quad.rect.y, 0}) * Matrix4x4::Scale({quad.rect.width, quad.rect.height, 1});
    textures_.Bind(quad.texture);
    program_.Use(quad.texture != nullptr);
    program_.SetLit(false);
    program_.SetTransform(projection * model, model);
    program_.SetColor(quad.color);
    program_.SetUvTransform({quad.uv.width, quad.uv.height}, {quad.uv.x, quad.uv.y});
    unitQuad_.Draw();
  }
  glDisable(GL_SCISSOR_TEST);
  SetBlending(false);
}

void Device::Present() {
  if (surface_->Headless()) {
    glFlush();
    return;
  }
  int width = 1, height = 1;
  surface_->DrawableSize(width, height);
  const Framebuffer& screen = ScreenBuffer();
  const Rect view = WindowMapping{std::max(1, width), std::max(1, height), screen.Width(), screen.Height()}.Viewport();
  screen.BindForReading();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  const int left = Mathf::RoundToInt(view.XMin()), bottom = Mathf::RoundToInt(view.YMin());
  const int right = Mathf::RoundToInt(view.XMax()), top = Mathf::RoundToInt(view.YMax());
  // The window beside a letterboxed picture shows the stage's backdrop; a
  // picture that fills the window needs no clear, and one at its own size no
  // filtering.
  if (left > 0 || bottom > 0 || right < width || top < height) {
    glClearColor(backdrop_.r, backdrop_.g, backdrop_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  const bool ownSize = right - left == screen.Width() && top - bottom == screen.Height();
  glBlitFramebuffer(0, 0, screen.Width(), screen.Height(), left, bottom, right, top, GL_COLOR_BUFFER_BIT,
                    ownSize ? GL_NEAREST : GL_LINEAR);
  surface_->Swap();
}

void Device::DrawScreen(const std::vector<CameraPass>& passes, const std::vector<ScreenQuad>& overlay) {
  Framebuffer& screen = ScreenBuffer();
  const OverlayPlan plan = PlanOverlay(overlay, screen.Width(), screen.Height());
  const RectInt& shown = plan.sceneRegion;
  const bool wholeScreen = shown == RectInt{0, 0, screen.Width(), screen.Height()};
  // The screen is cleared unless the first camera drawing into it clears
  // all that the overlay leaves showing (or the overlay hides everything).
  const auto first = std::find_if(passes.begin(), passes.end(),
                                  [](const CameraPass& pass) { return pass.camera->TargetTexture() == nullptr; });
  const bool firstClears = first != passes.end() && first->camera->clearFlags == CameraClearFlags::SolidColor;
  backdrop_ = firstClears ? first->camera->backgroundColor : kScreenClear;
  if (shown.height > 0 && !firstClears) {
    screen.BindForDrawing();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(kScreenClear.r, kScreenClear.g, kScreenClear.b, kScreenClear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const CameraPass& pass : passes) {
    if (pass.camera->TargetTexture() != nullptr) {
      DrawPass(pass, std::nullopt);
    } else if (shown.height > 0) {
      DrawPass(pass, wholeScreen ? std::nullopt : std::optional(shown));
    }
  }
  DrawOverlay(plan.quads);
}

bool Device::RenderFrame(std::vector<Camera*> cameras, const std::vector<ScreenQuad>& overlay) {
  const std::vector<CameraPass> passes = PassesOf(std::move(cameras));
  ScreenBuffer();  // a resized screen holds no picture
  std::optional<FramePicture> picture;
  if (std::none_of(passes.begin(), passes.end(), [](const CameraPass& pass) { return pass.camera->TargetTexture(); }))
    picture.emplace(passes, overlay);
  const bool unchanged = picture && shown_ && *picture == *shown_;
  if (unchanged) {
    // Shown again only where the window system lost it.
    if (surface_->TakeExposed()) Present();
  } else {
    DrawScreen(passes, overlay);
    shown_ = std::move(picture);
    ++drawnFrames_;
    surface_->TakeExposed();
    Present();
  }
  // GPU copies of what was destroyed this frame go now.
  Sweep();
  return !unchanged;
}

std::optional<std::uint64_t> Device::CountFragments(std::vector<Camera*> cameras,
                                                    const std::vector<ScreenQuad>& overlay) {
#if LIPSTICK_GL_ES
  (void)cameras, (void)overlay;
  return std::nullopt;
#else
  // OpenGL ES tells only whether any sample passed.
  if (context_.es) return std::nullopt;
  const std::vector<CameraPass> passes = PassesOf(std::move(cameras));
  GLuint query = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_SAMPLES_PASSED, query);
  DrawScreen(passes, overlay);
  glEndQuery(GL_SAMPLES_PASSED);
  GLuint64 fragments = 0;
  glGetQueryObjectui64v(query, GL_QUERY_RESULT, &fragments);
  glDeleteQueries(1, &query);
  // The screen holds a frame that no window has shown.
  shown_.reset();
  return fragments;
#endif
}

void Device::Sweep() {
  meshes_.Sweep();
  textures_.Sweep();
  targets_.Sweep();
}

void Device::ReadPixels(const RenderTarget* source, RectInt rect, Texture2D& texture, int destX, int destY) {
  Framebuffer* buffers = source ? targets_.Get(*source) : &ScreenBuffer();
  if (buffers == nullptr || !buffers->Exists()) return;
  const RectInt asked = rect;
  if (!ClipRead(rect, destX, destY, buffers->Width(), buffers->Height(), texture)) {
    Log::Error("ReadPixels: ({}, {}, {}x{}) lies outside the {}x{} {} or the texture", asked.x, asked.y, asked.width,
               asked.height, buffers->Width(), buffers->Height(), source ? "render target" : "screen");
    return;
  }
  if (rect != asked)
    Log::Warning("ReadPixels: ({}, {}, {}x{}) is clipped to ({}, {}, {}x{})", asked.x, asked.y, asked.width,
                 asked.height, rect.x, rect.y, rect.width, rect.height);
  buffers->BindForReading();
  if (kOpenGlEs && texture.Format() != TextureFormat::RGBA32) {
    // ES reads RGBA bytes only: read so, then put into the texture's order.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    WriteRgbaInto(rgba, rect.width, rect.height, texture, destX, destY);
    return;
  }
  // Straight into the texture's bytes in its own layout: the driver writes
  // the block at (destX, destY) of rows the texture's width apart.
  const PixelLayout layout = PixelLayoutOf(texture.Format());
  std::uint8_t* bytes = texture.RawDataMutable({destX, destY, rect.width, rect.height}).data();
  glPixelStorei(GL_PACK_ROW_LENGTH, texture.Width());
  glPixelStorei(GL_PACK_SKIP_PIXELS, destX);
  glPixelStorei(GL_PACK_SKIP_ROWS, destY);
  glReadPixels(rect.x, rect.y, rect.width, rect.height, layout.format, layout.type, bytes);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
}

void Device::Blit(const Texture2D& source, RenderTarget& destination) {
  Framebuffer* buffers = targets_.Get(destination);
  if (buffers == nullptr) return;
  buffers->BindForDrawing();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  SetBlending(false);
  program_.Use(/*textured=*/true);
  const Matrix4x4 fill = Matrix4x4::Ortho(0, 1, 0, 1, -1, 1);
  textures_.Bind(&source, /*forCopy=*/true);
  program_.SetTransform(fill, Matrix4x4::Identity());
  program_.SetColor(Color::White());
  program_.SetUvTransform({1, 1}, {0, 0});
  program_.SetLit(false);
  unitQuad_.Draw();
  textures_.Bind(nullptr);
}

void Device::Finish() const {
  // Blocks until the GPU has finished the commands issued so far; the guard is there because GL
  // calls need the context that Open sets up.
  if (open_) glFinish();
}

}  // namespace platform::gl
