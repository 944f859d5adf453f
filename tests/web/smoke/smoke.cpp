// The browser build's smoke program. It proves that the prefix of libraries
// built from Debian's sources links and runs, and gives the browser test a
// program to drive through the page of web/:
// - an SDL2 window on the canvas with a WebGL 2 (OpenGL ES 3.0) context, a
//   pink triangle in the middle and one line of text (SDL2_ttf, FreeType,
//   FriBidi, fmt) at the top, drawn once per browser frame;
// - the clear colour tells the last pointer input: blue after a mouse drag,
//   green after a finger drag (SDL's touch-made mouse events are not mouse);
// - a visit counter in the persistent folder (IndexedDB), flushed after the
//   write, so a reload shows the next number;
// - smoke_status() returns what the test reads, as JSON.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

#include "library_calls.h"

namespace {

// Colours in 8-bit steps, so that the test can compare read-back pixels exactly.
struct Rgb {
  int r, g, b;
};
float Channel(int value) { return static_cast<float>(value) / 255.0f; }
constexpr Rgb kBackground{20, 20, 28};
constexpr Rgb kAfterMouse{20, 60, 140};
constexpr Rgb kAfterTouch{20, 120, 60};
constexpr Rgb kTriangle{230, 40, 120};

// The page's documented calls (web/lipstick.js).
EM_JS(double, page_safe_inset, (int side), {
  var area = Module.lipstickSafeArea ? Module.lipstickSafeArea() : null;
  return area ? [ area.top, area.right, area.bottom, area.left ][side] : 0;
});
EM_JS(void, page_first_frame, (), {
  if (Module.lipstickFirstFrame) Module.lipstickFirstFrame();
});
EM_JS(void, page_sync_storage, (), {
  if (Module.lipstickSyncStorage) Module.lipstickSyncStorage();
});

GLuint CompileProgram(const char* vertex_source, const char* fragment_source) {
  auto compile = [](GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[512];
      glGetShaderInfoLog(shader, sizeof log, nullptr, log);
      std::fprintf(stderr, "smoke: shader: %s\n", log);
    }
    return shader;
  };
  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, vertex_source));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fragment_source));
  glBindAttribLocation(program, 0, "position");
  glBindAttribLocation(program, 1, "uv");
  glLinkProgram(program);
  return program;
}

constexpr const char* kFlatVertex = R"(#version 300 es
in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }
)";
constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
uniform vec3 colour;
out vec4 fragment;
void main() { fragment = vec4(colour, 1.0); }
)";
constexpr const char* kTextVertex = R"(#version 300 es
in vec2 position;
in vec2 uv;
out vec2 texel;
void main() { texel = uv; gl_Position = vec4(position, 0.0, 1.0); }
)";
constexpr const char* kTextFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D glyphs;
in vec2 texel;
out vec4 fragment;
void main() { fragment = texture(glyphs, texel); }
)";

struct Smoke {
  SDL_Window* window = nullptr;
  SDL_AudioDeviceID audio = 0;
  GLuint flat = 0, text = 0, triangle = 0, quad = 0, quad_buffer = 0, text_texture = 0;
  int text_width = 0, text_height = 0;
  Rgb clear = kBackground;
  std::string last_input = "none";
  int frames = 0, mouse_moves = 0, finger_moves = 0, visits = 0;
  bool png_ok = false, zlib_ok = false;
  std::string line;
  FallingBall ball;
  std::string status;
};

Smoke* smoke = nullptr;

void Fail(const std::string& what) {
  std::fprintf(stderr, "smoke: %s: %s\n", what.c_str(), SDL_GetError());
  emscripten_force_exit(1);
}

// Reads, counts and writes back the number of visits, then flushes the folder.
int CountVisit(const std::string& folder) {
  const std::string path = folder + "/smoke-visits.txt";
  int visits = 0;
  std::ifstream(path) >> visits;
  ++visits;
  std::ofstream(path) << visits << "\n";
  page_sync_storage();
  return visits;
}

void MakeText(Smoke& s, float pixel_ratio) {
  TTF_Font* font = TTF_OpenFont("/fonts/DejaVuSans.ttf", static_cast<int>(28 * pixel_ratio));
  if (font == nullptr) Fail("TTF_OpenFont");
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, s.line.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) Fail("TTF_RenderUTF8_Blended");
  // Bytes R, G, B, A in memory, as GL_RGBA reads them.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  TTF_CloseFont(font);
  glGenTextures(1, &s.text_texture);
  glBindTexture(GL_TEXTURE_2D, s.text_texture);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  s.text_width = rgba->w;
  s.text_height = rgba->h;
  SDL_FreeSurface(rgba);
}

void MakeGeometry(Smoke& s) {
  s.flat = CompileProgram(kFlatVertex, kFlatFragment);
  s.text = CompileProgram(kTextVertex, kTextFragment);
  const float triangle[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
  GLuint buffer = 0;
  glGenVertexArrays(1, &s.triangle);
  glBindVertexArray(s.triangle);
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenVertexArrays(1, &s.quad);
  glBindVertexArray(s.quad);
  glGenBuffers(1, &s.quad_buffer);
  glBindBuffer(GL_ARRAY_BUFFER, s.quad_buffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

void HandleEvent(Smoke& s, const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK) != 0) {
        ++s.mouse_moves;
        s.clear = kAfterMouse;
        s.last_input = "mouse";
      }
      break;
    case SDL_FINGERMOTION:
      ++s.finger_moves;
      s.clear = kAfterTouch;
      s.last_input = "touch";
      break;
    default: break;
  }
}

void DrawFrame(Smoke& s) {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(s.window, &width, &height);
  glViewport(0, 0, width, height);
  glClearColor(Channel(s.clear.r), Channel(s.clear.g), Channel(s.clear.b), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);

  glUseProgram(s.flat);
  glUniform3f(glGetUniformLocation(s.flat, "colour"), Channel(kTriangle.r), Channel(kTriangle.g), Channel(kTriangle.b));
  glBindVertexArray(s.triangle);
  glDrawArrays(GL_TRIANGLES, 0, 3);

  // The line of text, pixel for pixel, centred near the top.
  const float w = 2.0f * static_cast<float>(s.text_width) / static_cast<float>(width);
  const float h = 2.0f * static_cast<float>(s.text_height) / static_cast<float>(height);
  const float top = 0.9f;
  const float quad[] = {-w / 2, top, 0, 0, w / 2, top, 1, 0, -w / 2, top - h, 0, 1, w / 2, top - h, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, s.quad_buffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_DYNAMIC_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(s.text);
  glBindTexture(GL_TEXTURE_2D, s.text_texture);
  glBindVertexArray(s.quad);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Frame() {
  Smoke& s = *smoke;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(s, event);
  s.ball.Step(1.0f / 60.0f);
  DrawFrame(s);
  if (++s.frames == 1) page_first_frame();
}

// Silence: the device only proves that SDL plays through Web Audio.
void FillSilence(void*, Uint8* stream, int length) { SDL_memset(stream, 0, static_cast<size_t>(length)); }

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* smoke_status() {
  Smoke& s = *smoke;
  int window_w = 0, window_h = 0, drawable_w = 0, drawable_h = 0;
  SDL_GetWindowSize(s.window, &window_w, &window_h);
  SDL_GL_GetDrawableSize(s.window, &drawable_w, &drawable_h);
  nlohmann::json status = {
      {"frames", s.frames},
      {"mouseMoves", s.mouse_moves},
      {"fingerMoves", s.finger_moves},
      {"lastInput", s.last_input},
      {"visits", s.visits},
      {"png", s.png_ok},
      {"zlib", s.zlib_ok},
      {"line", s.line},
      {"ballHeight", s.ball.Height()},
      {"window", {window_w, window_h}},
      {"drawable", {drawable_w, drawable_h}},
      {"pixelRatio", emscripten_get_device_pixel_ratio()},
      {"safeArea", {page_safe_inset(0), page_safe_inset(1), page_safe_inset(2), page_safe_inset(3)}},
      {"audioDevice", s.audio != 0},
  };
  s.status = status.dump();
  return s.status.c_str();
}

int main(int argc, char** argv) {
  CLI::App app{"The browser build's smoke program"};
  std::string storage = "/persist";
  app.add_option("--storage", storage, "The persistent folder (the page mounts it on IndexedDB)");
  CLI11_PARSE(app, argc, argv);

  smoke = new Smoke;
  Smoke& s = *smoke;
  s.png_ok = PngRoundTrip();
  s.zlib_ok = ZlibRoundTrip();
  s.visits = CountVisit(storage);
  // "Lipstick" in Hebrew, stored in logical order: FriBidi turns it around.
  s.line = fmt::format("Lipstick {} {}", VisualOrder("\u05e9\u05e4\u05ea\u05d5\u05df"), s.visits);

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) Fail("SDL_Init");
  if (TTF_Init() != 0) Fail("TTF_Init");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // The page sizes the canvas with CSS; a resizable high-DPI window follows it.
  double css_width = 0, css_height = 0;
  emscripten_get_element_css_size("#canvas", &css_width, &css_height);
  s.window = SDL_CreateWindow("Lipstick", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, static_cast<int>(css_width),
                              static_cast<int>(css_height),
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s.window == nullptr) Fail("SDL_CreateWindow");
  if (SDL_GL_CreateContext(s.window) == nullptr) Fail("SDL_GL_CreateContext");

  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32;
  want.channels = 2;
  want.samples = 1024;
  want.callback = FillSilence;
  s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (s.audio != 0) SDL_PauseAudioDevice(s.audio, 0);

  int window_w = 0, drawable_w = 0, unused = 0;
  SDL_GetWindowSize(s.window, &window_w, &unused);
  SDL_GL_GetDrawableSize(s.window, &drawable_w, &unused);
  MakeText(s, window_w > 0 ? static_cast<float>(drawable_w) / static_cast<float>(window_w) : 1.0f);
  MakeGeometry(s);
  // The browser calls Frame once per animation frame; main returns to it.
  emscripten_set_main_loop(Frame, 0, 1);
  return 0;
}
