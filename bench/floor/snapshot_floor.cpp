// The floor under `lipstick snapshot`: only what any program that renders a
// picture into a PNG file must do. A surfaceless EGL context (no window
// system), colour and depth buffers of the screen's size cleared once, the
// colour read back as RGB and written as a PNG with the snapshot's settings
// (zlib's quickest level, no row filter, rows from the top), atomically
// (a temporary file, flushed to disk, renamed over the target).
//
//   lipstick_snapshot_floor [--screen WxH] --out FILE.png
//
// Exits 0 when the file is written, 1 (after saying why) otherwise.
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spng.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const char* what) {
  std::fprintf(stderr, "snapshot_floor: %s\n", what);
  return 1;
}

// Makes a context current on this thread and leaves it so until the process ends; every GL call in
// main depends on it.
bool MakeContext() {
  EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE) return false;
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return false;
  // A surface type of 0 asks for no kind of surface. Left out, it would default to window support,
  // which a display without a window system need not offer.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  if (eglChooseConfig(display, configAttributes, &config, 1, &configs) != EGL_TRUE || configs < 1) return false;
  const EGLint contextAttributes[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  // With no surface bound there is no default framebuffer to draw into, which is why main builds
  // its own.
  return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE;
}

// The picture as PNG bytes; the GL rows run from the bottom.
std::vector<unsigned char> Encode(const std::vector<unsigned char>& pixels, int width, int height) {
  // From here each step runs only while error is 0, and the context is freed whichever step
  // failed. A failure yields an empty vector, which main takes as the sign that encoding failed.
  spng_ctx* context = spng_ctx_new(SPNG_CTX_ENCODER);
  if (context == nullptr) return {};
  spng_ihdr header{};
  header.width = static_cast<unsigned>(width);
  header.height = static_cast<unsigned>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
  int error = spng_set_option(context, SPNG_ENCODE_TO_BUFFER, 1);
  if (error == 0) error = spng_set_option(context, SPNG_IMG_COMPRESSION_LEVEL, 1);
  if (error == 0) error = spng_set_option(context, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
  if (error == 0) error = spng_set_ihdr(context, &header);
  // Progressive mode passes no image here: the call only prepares the encoder, the rows follow one
  // at a time, and the finalize flag ends the PNG after the last of them.
  if (error == 0)
    error = spng_encode_image(context, nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
  const size_t stride = static_cast<size_t>(width) * 3;
  // PNG rows run from the top, so the last GL row goes first: at 720x1280 the stride is 2,160
  // bytes and the first row sent is 1279, at byte 2,762,640.
  for (int row = height - 1; error == 0 && row >= 0; --row) {
    error = spng_encode_row(context, pixels.data() + static_cast<size_t>(row) * stride, stride);
    // The encoder reports the end of the image with the final row. That is success, and left as an
    // error it would keep the buffer from being fetched.
    if (error == SPNG_EOI) error = 0;
  }
  std::vector<unsigned char> bytes;
  size_t length = 0;
  void* buffer = error == 0 ? spng_get_png_buffer(context, &length, &error) : nullptr;
  if (buffer != nullptr) {
    const auto* begin = static_cast<const unsigned char*>(buffer);
    bytes.assign(begin, begin + length);
    // The encoder hands over ownership of the buffer, so it is freed here once copied.
    std::free(buffer);
  }
  spng_ctx_free(context);
  return bytes;
}

// The temporary file lies beside the target, so the rename stays within one file system and
// replaces the target in one step. The data is flushed before the rename, so the final name does
// not come to stand for bytes that are not yet on disk.
bool WriteAtomically(const std::string& file, const std::vector<unsigned char>& bytes) {
  const std::string temporary = file + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) && fsync(fd) == 0;
  // close comes first in the chain so that the descriptor is released even when the write failed;
  // the rename is reached only if everything before it succeeded.
  return close(fd) == 0 && written && rename(temporary.c_str(), file.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 720, height = 1280;
  std::string out;
  // Options are taken in pairs, and the bound on i + 1 guarantees that each option looked at has a
  // value after it.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--out") == 0) {
      out = argv[i + 1];
    } else if (std::strcmp(argv[i], "--screen") == 0) {
      if (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 16384 ||
          height > 16384)
        return Fail("--screen: expected WxH");
    } else {
      return Fail("usage: lipstick_snapshot_floor [--screen WxH] --out FILE.png");
    }
  }
  if (out.empty()) return Fail("usage: lipstick_snapshot_floor [--screen WxH] --out FILE.png");
  if (!MakeContext()) return Fail("no surfaceless EGL context with OpenGL 3.3 core");

  GLuint framebuffer = 0, buffers[2] = {};
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return Fail("incomplete framebuffer");
  glViewport(0, 0, width, height);
  glClearColor(0.98f, 0.87f, 0.82f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // The cast makes the whole product size_t; 720x1280 needs 2,764,800 bytes.
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  // Rows are packed without padding, as Encode's stride expects. With the default alignment of 4,
  // a width of 721 would take 2,164 bytes a row instead of 2,163, and the read would run past the
  // end of the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reading into client memory waits for the clear to finish, so the pixels are complete when
  // Encode gets them.
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  const std::vector<unsigned char> png = Encode(pixels, width, height);
  if (png.empty()) return Fail("cannot encode the PNG");
  if (!WriteAtomically(out, png)) return Fail("cannot write the file");
  return 0;
}
