// The views that apply a localisation key to a UI text or image. Two are the
// UI element themselves (Text_Localization, Image_Localization); two drive
// the element on their scene object (Localization_View_Text,
// Localization_View_Image). OnLocalize looks the key up and, unless the key
// or the value is empty, sets the text, or loads the sprite at the value as
// a resource path (resizing the image to it with ResetImageSize); a sprite
// that is not there changes nothing. A key the table lacks is used itself.
//
// When each applies its key, and listens to OnUpdateLocalization:
//   moment     Text_/Image_Localization   View_Text          View_Image
//   enable     the element's, then apply  apply              apply
//   start      listen, then apply         listen, apply      listen
//   disable    the element's, then apply  -                  -
//   destroy    stop listening             stop listening     stop listening
#pragma once

#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <string>

// Adds and removes a view's refresh on the manager's update event.
class LocalizationListener {
 public:
  void Listen(const void* owner, std::function<void()> refresh);
  void StopListening(const void* owner);

 private:
  bool listening_ = false;
};

class Text_Localization : public platform::Text {
  LIPSTICK_OBJECT(Text_Localization, platform::Text)

 public:
  std::string LocalizationKey;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Transfer(platform::FieldTransfer& t) override;

 protected:
  virtual void OnLocalize();

 private:
  LocalizationListener listener_;
};

class Image_Localization : public platform::Image {
  LIPSTICK_OBJECT(Image_Localization, platform::Image)

 public:
  std::string LocalizationKey;
  bool ResetImageSize = false;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Transfer(platform::FieldTransfer& t) override;

 protected:
  virtual void OnLocalize();

 private:
  LocalizationListener listener_;
};

class Localization_View_Text : public platform::Behaviour {
  LIPSTICK_OBJECT(Localization_View_Text, platform::Behaviour)

 public:
  std::string LocalizationKey;

  // The UI text of this scene object, found on first use.
  platform::Text* Text();

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void Transfer(platform::FieldTransfer& t) override;

 protected:
  virtual void OnLocalize();

 private:
  platform::Ref<platform::Text> m_text;
  LocalizationListener listener_;
};

class Localization_View_Image : public platform::Behaviour {
  LIPSTICK_OBJECT(Localization_View_Image, platform::Behaviour)

 public:
  std::string LocalizationKey;
  bool ResetImageSize = false;

  // The UI image of this scene object, found on first use.
  platform::Image* Image();

  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void Transfer(platform::FieldTransfer& t) override;

 protected:
  virtual void OnLocalize();

 private:
  platform::Ref<platform::Image> m_image;
  LocalizationListener listener_;
};
