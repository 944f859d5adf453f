// One real call into each library of the browser build that the smoke
// program does not otherwise use, so that linking and running them is proven.
#pragma once

#include <memory>
#include <string>
#include <string_view>

// Encodes a small RGBA picture to PNG in memory with libspng and decodes it
// again: true when the pixels come back unchanged.
bool PngRoundTrip();

// Compresses a buffer with zlib and inflates it again: true when it comes
// back unchanged.
bool ZlibRoundTrip();

// The visual (left-to-right) order of UTF-8 text, as FriBidi lays out a
// paragraph of it: right-to-left runs come out reversed.
std::string VisualOrder(std::string_view utf8);

// A ball dropped onto a floor in a Bullet world.
class FallingBall {
 public:
  FallingBall();
  ~FallingBall();
  FallingBall(const FallingBall&) = delete;
  FallingBall& operator=(const FallingBall&) = delete;

  void Step(float seconds);
  // The height of the ball's centre above the floor.
  float Height() const;

 private:
  struct World;
  std::unique_ptr<World> world_;
};
