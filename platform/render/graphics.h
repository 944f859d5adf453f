// The graphics device of the running engine: a window with an OpenGL
// context, or the same context made headless through SDL's off-screen video
// driver. It is opened on first need (the first frame that has a camera or
// overlay quads to draw, the first render-target read or copy), so engines
// that draw nothing never start SDL.
//
// The screen is an off-screen colour and depth buffer of Screen::Width() x
// Screen::Height() in both modes: cameras and the overlay draw into it, reads
// of the screen read it, and a window shows it scaled to fit (letterboxed).
#pragma once

#include "platform/base/math.h"
#include "platform/render/png.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

class Camera;
class RenderTarget;
class Texture2D;

class Graphics {
 public:
  // Opens the device now; false (after logging, once) when no OpenGL 3.3
  // context can be made.
  static bool Open();
  // For a program that will draw headless (a snapshot): starts the GL
  // driver's own start-up on a thread of its own, so that it overlaps the
  // stage's loading; the device opens as usual, sooner. Nothing in a window.
  static void StartOpening();
  static bool IsOpen();
  // True when the device draws without a window (or would, once opened).
  static bool Headless();
  // The display's refresh rate in Hz; 60 headless or when unknown.
  static int RefreshRate();

  // Draws the camera's culled renderers into its target, or the screen.
  static void RenderCamera(const Camera& camera);
  // The same limited to `region` (pixels of the target): the pixels inside
  // are those of a full render, those outside are left as they were, and
  // what cannot reach the region is not drawn. For a read of part of the
  // view, at the cost of that part.
  static void RenderCamera(const Camera& camera, RectInt region);
  // One frame's drawing: every enabled camera by depth, then the overlay,
  // then the window is updated. The engine runs it in its render step.
  //
  // A frame whose picture (what its cameras and overlay draw, see
  // FramePicture) is that of the last frame drawn is not drawn again: when
  // nothing moves, a window keeps showing the last frame and costs nothing.
  //
  // Headless, where nobody sees the screen, the frames nobody reads are not
  // drawn (unless EngineOptions::drawUnseenFrames): the step draws only a
  // frame asked for with DrawNextFrame, and a read of the screen after
  // frames that were not drawn (ReadPixels from the screen, SaveScreen)
  // draws it first, as the stage is at the read. Cameras rendered on their
  // own (Camera::Render, photos) always draw.
  static void RenderFrame();
  // Asks the next render step to draw the screen even headless: for a read
  // of that frame's own picture (a snapshot's last frame).
  static void DrawNextFrame();
  // Screen frames drawn so far (frames whose picture did not change and
  // frames headless runs skip are not drawn).
  static std::uint64_t DrawnFrames();
  // Draws the screen now, as the stage is, and counts the fragments that its
  // draws write, clears aside (divided by the screen's pixels: its overdraw).
  // nullopt where the driver cannot count them (GL ES) or there is no device.
  static std::optional<std::uint64_t> CountScreenFragments();
  // Reads `rect` of `source` (nullptr: the screen) into the texture at
  // (destX, destY), clipped to both.
  static void ReadPixels(const RenderTarget* source, RectInt rect, Texture2D& texture, int destX, int destY);
  // Scaling copy (bilinear, clamped at the edges) of a texture into a target.
  static void Blit(const Texture2D& source, RenderTarget& destination);
  // Sends what changed in the texture since its last upload now, instead of
  // when it is next drawn.
  static void Upload(const Texture2D& texture);
  // Frees the GPU buffers of a render target (made again on next use).
  static void Release(const RenderTarget& target);
  // Writes what the screen shows as an RGB PNG; false (after logging) on failure.
  static bool SaveScreen(const std::filesystem::path& file, PngCompression compression = PngCompression::Small);
  // Waits until the GPU has done all the drawing asked of it (benchmarks).
  static void Finish();
};

}  // namespace platform
