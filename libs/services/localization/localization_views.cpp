/*
 * Puts localised values into UI texts and images. Each view's OnLocalize hands its element and key
 * to a shared helper, which asks the LocalizationMgr singleton for the value. Enabling a view
 * applies its key; Start subscribes it to the manager's update event, which runs the same
 * OnLocalize again, and destruction unsubscribes it. The view's own address identifies the
 * subscription, so Listen and StopListening must get the same pointer.
 */
#include "libs/services/localization/localization_views.h"

#include "libs/services/localization/localization_mgr.h"

#include "platform/render/sprite.h"
#include "platform/scene/resources.h"

LIPSTICK_REGISTER(Text_Localization, "Text_Localization");
LIPSTICK_REGISTER(Image_Localization, "Image_Localization");
LIPSTICK_REGISTER(Localization_View_Text, "Localization_View_Text");
LIPSTICK_REGISTER(Localization_View_Image, "Localization_View_Image");

namespace {

// The looked-up value, or empty for an empty key.
std::string Lookup(const std::string& key) {
  // An empty key returns before the manager is touched, so this lookup does not create it.
  if (key.empty()) return {};
  return LocalizationMgr::Instance()->GetLocalization(key);
}

void ApplyText(platform::Text* text, const std::string& key) {
  const std::string value = Lookup(key);
  // An empty value, as from the table line "TITLE = ", leaves the element's present text in place.
  if (!value.empty() && text != nullptr) text->SetText(value);
}

void ApplySprite(platform::Image* image, const std::string& key, bool resetSize) {
  const std::string value = Lookup(key);
  if (value.empty() || image == nullptr) return;
  platform::Sprite* sprite = platform::Resources::Current().Load<platform::Sprite>(value);
  if (sprite == nullptr) return;
  image->SetSprite(sprite);
  // Must follow SetSprite, so that the size comes from the new sprite and not the previous one.
  if (resetSize) image->SetNativeSize();
}

}  // namespace

// Call once per view: the event does not look for duplicates, so a second call would make each
// update refresh the view twice.
void LocalizationListener::Listen(const void* owner, std::function<void()> refresh) {
  LocalizationMgr::Instance()->OnUpdateLocalization.Add(owner, std::move(refresh));
  listening_ = true;
}

// The flag is cleared as it is read, so a second call does nothing. A view destroyed before its
// Start never asks for the manager here.
void LocalizationListener::StopListening(const void* owner) {
  // Only a view that listened has a manager to leave.
  if (std::exchange(listening_, false)) LocalizationMgr::Instance()->OnUpdateLocalization.Remove(owner);
}

// ---- Text_Localization ------------------------------------------------------

void Text_Localization::OnEnable() {
  Super::OnEnable();
  OnLocalize();
}
void Text_Localization::Start() {
  Super::Start();
  // The lambda holds a bare pointer to the view, so OnDestroy has to remove it before the view
  // goes away. The call is virtual, so an override in a derived class is what runs on an update.
  listener_.Listen(this, [this] { OnLocalize(); });
  OnLocalize();
}
// The subscription is kept while disabled, so update events still reach the view.
void Text_Localization::OnDisable() {
  Super::OnDisable();
  OnLocalize();
}
void Text_Localization::OnDestroy() {
  // Unsubscribes before the base class tears down, so no update can reach a half-destroyed text.
  listener_.StopListening(this);
  Super::OnDestroy();
}
void Text_Localization::OnLocalize() { ApplyText(this, LocalizationKey); }
void Text_Localization::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("LocalizationKey", LocalizationKey);
}

// ---- Image_Localization -----------------------------------------------------

void Image_Localization::OnEnable() {
  Super::OnEnable();
  OnLocalize();
}
void Image_Localization::Start() {
  Super::Start();
  listener_.Listen(this, [this] { OnLocalize(); });
  OnLocalize();
}
void Image_Localization::OnDisable() {
  Super::OnDisable();
  OnLocalize();
}
void Image_Localization::OnDestroy() {
  listener_.StopListening(this);
  Super::OnDestroy();
}
// ResetImageSize is read on each call, so a changed flag counts from the next apply.
void Image_Localization::OnLocalize() { ApplySprite(this, LocalizationKey, ResetImageSize); }
void Image_Localization::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("LocalizationKey", LocalizationKey);
  t.Field("ResetImageSize", ResetImageSize);
}

// ---- Localization_View_Text -------------------------------------------------

platform::Text* Localization_View_Text::Text() {
  // While no text has been found, each call searches again, so a component added later is picked
  // up. The result can be null, which ApplyText accepts.
  if (!m_text) m_text = GetComponent<platform::Text>();
  return m_text.Get();
}
void Localization_View_Text::OnEnable() { OnLocalize(); }
void Localization_View_Text::Start() {
  listener_.Listen(this, [this] { OnLocalize(); });
  OnLocalize();
}
void Localization_View_Text::OnDestroy() { listener_.StopListening(this); }
void Localization_View_Text::OnLocalize() { ApplyText(Text(), LocalizationKey); }
void Localization_View_Text::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("LocalizationKey", LocalizationKey);
}

// ---- Localization_View_Image ------------------------------------------------

platform::Image* Localization_View_Image::Image() {
  if (!m_image) m_image = GetComponent<platform::Image>();
  return m_image.Get();
}
void Localization_View_Image::OnEnable() { OnLocalize(); }
void Localization_View_Image::Start() {
  // Only subscribes: the sprite set in OnEnable stays until an update event or the next enable.
  listener_.Listen(this, [this] { OnLocalize(); });
}
void Localization_View_Image::OnDestroy() { listener_.StopListening(this); }
// Without an image on the object, ApplySprite still looks the key up but then returns before
// loading a sprite.
void Localization_View_Image::OnLocalize() { ApplySprite(Image(), LocalizationKey, ResetImageSize); }
void Localization_View_Image::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("LocalizationKey", LocalizationKey);
  t.Field("ResetImageSize", ResetImageSize);
}
