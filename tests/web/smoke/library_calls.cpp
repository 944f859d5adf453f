/*
 * Exercises libspng, zlib, FriBidi and Bullet on small in-memory inputs. The two round trips are
 * self-contained and report a failed call as false, while VisualOrder falls back to its input.
 * FallingBall keeps state instead: its constructor builds a whole Bullet world, Step advances it
 * and Height reads the ball from it.
 */
#include "library_calls.h"

#include <btBulletDynamicsCommon.h>
#include <fribidi.h>
#include <spng.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

bool PngRoundTrip() {
  constexpr uint32_t kSide = 4;
  std::vector<unsigned char> pixels(kSide * kSide * 4);
  // Values wrap modulo 256: index 37 gives 259, stored as 3.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>(i * 7);

  spng_ctx* encoder = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(encoder, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = kSide;
  ihdr.height = kSide;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(encoder, &ihdr);
  int error = spng_encode_image(encoder, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  size_t png_size = 0;
  // The caller owns this buffer, so it outlives the encoder's context and is released with free
  // after decoding.
  void* png = error == 0 ? spng_get_png_buffer(encoder, &png_size, &error) : nullptr;
  spng_ctx_free(encoder);
  if (png == nullptr) return false;

  spng_ctx* decoder = spng_ctx_new(0);
  spng_set_png_buffer(decoder, png, png_size);
  std::vector<unsigned char> decoded(pixels.size());
  error = spng_decode_image(decoder, decoded.data(), decoded.size(), SPNG_FMT_RGBA8, 0);
  spng_ctx_free(decoder);
  free(png);
  return error == 0 && decoded == pixels;
}

bool ZlibRoundTrip() {
  std::vector<Bytef> text(4096);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<Bytef>("lipstick"[i % 8]);
  uLongf packed_size = compressBound(static_cast<uLong>(text.size()));
  std::vector<Bytef> packed(packed_size);
  // packed_size goes in as the capacity and comes out as the real length, which uncompress then
  // needs.
  if (compress(packed.data(), &packed_size, text.data(), static_cast<uLong>(text.size())) != Z_OK) return false;
  uLongf unpacked_size = static_cast<uLongf>(text.size());
  std::vector<Bytef> unpacked(unpacked_size);
  if (uncompress(unpacked.data(), &unpacked_size, packed.data(), packed_size) != Z_OK) return false;
  return packed_size < text.size() && unpacked == text;
}

std::string VisualOrder(std::string_view utf8) {
  // A code point takes at least one byte, so the byte count bounds the length.
  std::vector<FriBidiChar> logical(utf8.size() + 1);
  const FriBidiStrIndex length = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, utf8.data(),
                                                            static_cast<FriBidiStrIndex>(utf8.size()), logical.data());
  std::vector<FriBidiChar> visual(static_cast<size_t>(length) + 1);
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  if (fribidi_log2vis(logical.data(), length, &direction, visual.data(), nullptr, nullptr, nullptr) == 0) {
    return std::string(utf8);
  }
  // Four bytes at most per code point, plus the terminator; resize then trims to the bytes
  // written.
  std::string out(static_cast<size_t>(length) * 4 + 1, '\0');
  const FriBidiStrIndex bytes = fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), length, out.data());
  out.resize(static_cast<size_t>(bytes));
  return out;
}

struct FallingBall::World {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btStaticPlaneShape floor_shape{btVector3(0, 1, 0), 0};
  btSphereShape ball_shape{0.5f};
  btDefaultMotionState floor_motion;
  btDefaultMotionState ball_motion{btTransform(btQuaternion::getIdentity(), btVector3(0, 3, 0))};
  btRigidBody floor{0, &floor_motion, &floor_shape};
  // Mass 1 and radius 0.5 give a solid sphere an inertia of 0.4 * 1 * 0.25 = 0.1 per axis.
  btRigidBody ball{1, &ball_motion, &ball_shape, btVector3(0.1f, 0.1f, 0.1f)};

  World() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.addRigidBody(&floor);
    world.addRigidBody(&ball);
  }
  // The bodies are declared after the world and so destroyed before it; they must leave it first.
  ~World() {
    world.removeRigidBody(&ball);
    world.removeRigidBody(&floor);
  }
};

FallingBall::FallingBall() : world_(std::make_unique<World>()) {}
FallingBall::~FallingBall() = default;

// A 1/60 s step runs two 1/120 s substeps; beyond four substeps, 1/30 s, the extra time is
// dropped.
void FallingBall::Step(float seconds) { world_->world.stepSimulation(seconds, 4, 1.0f / 120.0f); }

float FallingBall::Height() const { return world_->ball.getCenterOfMassPosition().getY(); }
