/*
 * Loads a PNG without a thread or callback: IsDone, Error and GetTexture each call Poll, and the
 * first poll that finds a later frame, or no engine, runs the whole load in that call. KeepWaiting
 * goes through IsDone, so a waiting routine drives it too.
 */
#include "platform/render/texture_request.h"

#include "platform/render/png.h"
#include "platform/scene/engine.h"
#include "platform/scene/time.h"
#include "platform/storage/storage.h"

#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kFileScheme = "file://";

std::int64_t CurrentFrame() { return Engine::Exists() ? Time::FrameCount() : 0; }

}  // namespace

std::shared_ptr<TextureRequest> TextureRequest::Get(std::string url) {
  return std::make_shared<TextureRequest>(std::move(url));
}

TextureRequest::TextureRequest(std::string url) : url_(std::move(url)), startFrame_(CurrentFrame()) {}

bool TextureRequest::IsDone() const {
  Poll();
  return state_ != State::Pending;
}

const std::string& TextureRequest::Error() const {
  Poll();
  return error_;
}

Texture2D* TextureRequest::GetTexture() const {
  Poll();
  return state_ == State::Done ? texture_.Get() : nullptr;
}

// Disposing of a pending request also cancels it: Poll then no longer loads, and IsDone returns
// true.
void TextureRequest::Dispose() {
  state_ = State::Disposed;
  texture_.Reset();
}

bool TextureRequest::KeepWaiting() { return !IsDone(); }

void TextureRequest::Poll() const {
  // Without an engine there are no frames to wait for.
  if (state_ == State::Pending && (!Engine::Exists() || CurrentFrame() > startFrame_)) Complete();
}

void TextureRequest::Complete() const {
  // Set before anything can fail, so each early return ends the wait with error_ filled and
  // texture_ empty, and the load is not tried again.
  state_ = State::Done;
  if (!std::string_view(url_).starts_with(kFileScheme)) {
    error_ = "unsupported address";
    return;
  }
  const std::filesystem::path file = url_.substr(kFileScheme.size());
  const auto bytes = Files::ReadBytes(file);
  if (!bytes) {
    error_ = "cannot read " + file.string();
    return;
  }
  Texture2D* texture = DecodePNG(*bytes, file.string());
  if (texture == nullptr) {
    error_ = "cannot decode " + file.string();
    return;
  }
  texture->SetName(file.stem().string());
  texture_ = texture;
}

}  // namespace platform
