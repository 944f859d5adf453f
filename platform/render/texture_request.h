// A texture download from a "file://" address that a routine can wait on:
//
//   auto request = TextureRequest::Get("file://" + path.string());
//   co_yield request;                       // resumes once it is done
//   if (request->Error().empty()) use(request->GetTexture());
//   request->Dispose();
//
// The file is read and decoded the first time the request is looked at in a
// frame after the one that made it, so a routine that yields it resumes one
// frame later at the earliest. Other schemes are refused. The decoded texture
// belongs to the current stage; disposing of the request lets go of it
// without destroying it.
#pragma once

#include "platform/base/object.h"
#include "platform/render/texture.h"
#include "platform/scene/routine.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class TextureRequest final : public CustomWait {
 public:
  static std::shared_ptr<TextureRequest> Get(std::string url);

  const std::string& Url() const { return url_; }
  bool IsDone() const;
  // Empty when the texture was loaded.
  const std::string& Error() const;
  // The decoded texture; nullptr on an error, before completion and after Dispose.
  Texture2D* GetTexture() const;
  void Dispose();
  // True until the request is done.
  bool KeepWaiting() override;

  explicit TextureRequest(std::string url);

 private:
  enum class State { Pending, Done, Disposed };
  // Completes the request if a frame has begun since it was made. The state
  // is filled in lazily, so the const accessors may complete it too.
  void Poll() const;
  void Complete() const;

  std::string url_;
  std::int64_t startFrame_ = 0;
  mutable State state_ = State::Pending;
  mutable std::string error_;
  mutable Ref<Texture2D> texture_;
};

}  // namespace platform
