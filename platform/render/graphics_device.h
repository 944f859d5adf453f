// What a graphics backend implements for the Graphics facade (the OpenGL
// device of render/gl). A backend's init installs a factory with
// SetGraphicsDevice; the facade makes the device on first need and keeps it
// for the engine's life. An engine without a backend draws nothing: its
// frames and reads do nothing, and the first need logs that once.
#pragma once

#include "platform/base/math.h"
#include "platform/render/screen_overlay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Camera;
class Engine;
class RenderTarget;
class Texture2D;

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // Starts what opening will need (a driver's own start-up) without waiting
  // for it, so that it overlaps other work; nothing where there is nothing to
  // start ahead.
  virtual void StartOpening(bool headless) { (void)headless; }
  // Opens on the first call; false for good once opening has failed.
  virtual bool Open(bool headless) = 0;
  virtual bool IsOpen() const = 0;
  virtual bool Headless() const = 0;
  virtual int RefreshRate() const = 0;

  // Into the camera's target or the screen; only inside `region` when given.
  virtual void RenderCamera(const Camera& camera, std::optional<RectInt> region) = 0;
  // Clears the screen, draws the cameras by depth and the overlay and shows
  // the result; true. False, drawing nothing, when the frame's picture is
  // that of the frame the screen holds: a window then keeps showing it (or
  // shows it again when the window system lost it).
  virtual bool RenderFrame(std::vector<Camera*> cameras, const std::vector<ScreenQuad>& overlay) = 0;
  // Draws the frame into the screen, not shown, and counts the fragments its
  // draws write (clears aside); nullopt where the driver cannot count them.
  virtual std::optional<std::uint64_t> CountFragments(std::vector<Camera*> cameras,
                                                      const std::vector<ScreenQuad>& overlay) = 0;
  // Screen frames drawn by RenderFrame so far.
  virtual std::uint64_t DrawnFrames() const = 0;
  virtual void ReadPixels(const RenderTarget* source, RectInt rect, Texture2D& texture, int destX, int destY) = 0;
  virtual void Blit(const Texture2D& source, RenderTarget& destination) = 0;
  // Sends what changed in the texture to the GPU now.
  virtual void Upload(const Texture2D& texture) = 0;
  virtual void Release(const RenderTarget& target) = 0;
  virtual void Finish() const = 0;
  // Frees the GPU copies of what has been destroyed.
  virtual void Sweep() = 0;
};

using GraphicsDeviceFactory = std::function<std::unique_ptr<GraphicsDevice>()>;
void SetGraphicsDevice(Engine& engine, GraphicsDeviceFactory make);

}  // namespace platform
