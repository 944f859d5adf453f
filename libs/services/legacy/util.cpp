/*
 * Parses whole numbers and searches scene objects and clips, keeping no state. ParseInt32 holds
 * the number rules; the other two parsers go through it, one after dropping plus signs, the other
 * turning its exceptions into 0. The searches go in list order, return the first match and give
 * null or 0 when there is none.
 */
#include "libs/services/legacy/util.h"

#include "platform/animation/animator.h"

#include <charconv>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhiteSpace);
  // Blank text ends here, so find_last_not_of below must find a character. For "  12 " first is 2
  // and the last is 3, which gives a length of 2.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

}  // namespace

namespace Util {

// Sign and digits with white space around them, independent of the locale.
std::int32_t ParseInt32(std::string_view text) {
  std::string_view digits = Trim(text);
  bool negative = false;
  // The sign is taken off by hand because std::from_chars accepts no leading plus.
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // The first character after the sign must be a digit. std::from_chars reads a minus itself, so
  // without this test "--5" would get through.
  if (digits.empty() || digits.front() < '0' || digits.front() > '9')
    throw std::invalid_argument("not a whole number: \"" + std::string(text) + "\"");
  // 64 bits hold the magnitude 2147483648, so "-2147483648" passes the range check below while
  // "2147483648" fails it.
  std::int64_t magnitude = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // Left-over characters, as in "12a", are judged only after a successful parse. A number too long
  // even for 64 bits goes on to the out_of_range throw, with magnitude still 0.
  if (error == std::errc() && end != digits.data() + digits.size())
    throw std::invalid_argument("not a whole number: \"" + std::string(text) + "\"");
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (error != std::errc() || value < INT32_MIN || value > INT32_MAX)
    throw std::out_of_range("beyond 32 bits: \"" + std::string(text) + "\"");
  return static_cast<std::int32_t>(value);
}

std::int32_t ParseToMinInt2(std::string_view pText) {
  if (pText.find('+') == std::string_view::npos) return ParseInt32(pText);
  std::string kept;
  for (const char c : pText)
    if (c != '+') kept.push_back(c);
  // The second trim changes nothing in the result, since ParseInt32 trims too. A text of plus
  // signs alone is empty by now and throws invalid_argument.
  return ParseInt32(Trim(kept));
}

std::int32_t ConvertStringToInt32(std::string_view pMsg) {
  try {
    // A leading plus is an ordinary sign here, so "+5" gives 5, but "12+" gives 0 where
    // ParseToMinInt2 gives 12. Numbers beyond 32 bits also end as 0.
    return ParseInt32(pMsg);
  } catch (const std::exception&) {
    return 0;
  }
}

// Null is tested before the first character is read. The overload matters: making a string_view
// from a null pointer is undefined.
bool IsNullOrEmpty(const char* s) { return s == nullptr || *s == '\0'; }
bool IsNullOrEmpty(std::string_view s) { return s.empty(); }

float animClipLength(const platform::Animator* pAnimator, std::string_view pClipName) {
  if (!platform::IsAlive(pAnimator)) return 0;
  for (const platform::AnimationClip* clip : pAnimator->AnimationClips())
    if (clip != nullptr && clip->Name() == pClipName) return clip->Length();
  return 0;
}

platform::SceneObject* GetActiveSceneObject(const std::vector<platform::SceneObject*>& list) {
  for (platform::SceneObject* element : list) {
    if (!platform::IsAlive(element)) continue;
    // The parent's flag decides, not the element's own, so an inactive element under an active
    // parent is returned. The overload for a transform tests the child itself.
    const platform::Transform* parent = element->GetTransform()->Parent();
    if (parent != nullptr && parent->GetSceneObject()->ActiveSelf()) return element;
  }
  return nullptr;
}

platform::SceneObject* GetActiveSceneObject(const platform::Transform* pTransform) {
  if (!platform::IsAlive(pTransform)) return nullptr;
  for (const platform::Transform* child : pTransform->Children())
    if (child->GetSceneObject()->ActiveSelf()) return child->GetSceneObject();
  return nullptr;
}

}  // namespace Util
