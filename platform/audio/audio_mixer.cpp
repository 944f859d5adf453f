// Audio mixers: the group tree, sub-path search, exposed volume parameters,
// and the resource loader for ".mixer.json".
#include "platform/audio/audio.h"

#include "platform/base/log.h"
#include "platform/scene/json_fields.h"
#include "platform/scene/resources.h"
#include "platform/storage/storage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

namespace platform {

// Builds a mixer from JSON text and answers lookups on it. Parse walks the tree into a flat list,
// linking each group to its parent, and then resolves every exposed parameter to a raw pointer to
// one of those groups. SetFloat and GetFloat reach a group's decibels through these pointers,
// while Gain works out the linear level up the parent chain each time it is called. Errors in the
// text end as a log entry and a null result, so a half-built mixer is never returned.
LIPSTICK_REGISTER(AudioMixerGroup, "AudioMixerGroup");
LIPSTICK_REGISTER(AudioMixer, "AudioMixer");

namespace {
constexpr float kSilentDecibels = -80.0f;
// Applied to each group separately, not to the product: one group contributes a factor of at most
// 10.
constexpr float kLoudestDecibels = 20.0f;
constexpr size_t kMaxGroups = 256;
constexpr int kMaxDepth = 16;
}  // namespace

// Decibels add up along the chain because the linear factors multiply: a group at −20 under a
// parent at −20 gives 0.1 × 0.1 = 0.01. A single silent ancestor silences everything below it.
float AudioMixerGroup::Gain() const {
  float gain = 1;
  for (const AudioMixerGroup* group = this; group != nullptr; group = group->Parent()) {
    const float decibels = group->volumeDb_;
    if (!(decibels > kSilentDecibels)) return 0;  // NaN is silent too
    gain *= std::pow(10.0f, std::min(decibels, kLoudestDecibels) / 20.0f);
  }
  return gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Parse(std::string_view json, std::string_view where) {
  auto mixer = std::make_shared<AudioMixer>();
  // Depth first, so that the groups keep tree order; `at` is the group's JSON pointer.
  auto addGroup = [&](auto& self, const nlohmann::json& node, const std::string& at, AudioMixerGroup* parent,
                      int depth) -> void {
    if (!node.is_object()) throw FieldError(at, "a group must be an object");
    const auto name = node.find("name");
    // The type is tested first because get throws on a value that is not a string. A '/' is
    // refused since it separates the names in a path.
    if (name == node.end() || !name->is_string() || name->get<std::string>().empty() ||
        name->get<std::string>().find('/') != std::string::npos)
      throw FieldError(at, "a group needs a \"name\" without '/'");
    if (depth > kMaxDepth || mixer->groups_.size() >= kMaxGroups)
      throw FieldError(at, fmt::format("more than {} groups or {} levels", kMaxGroups, kMaxDepth));
    auto group = std::make_shared<AudioMixerGroup>();
    group->SetName(name->get<std::string>());
    group->path_ = parent != nullptr ? parent->Path() + "/" + group->Name() : group->Name();
    // Whole paths are compared, so the same name may appear under different parents, as in
    // "Master/SFX" and "Master/BGM/SFX".
    for (const auto& known : mixer->groups_)
      if (known->Path() == group->path_) throw FieldError(at, fmt::format("group \"{}\" twice", group->path_));
    group->mixer_ = mixer.get();
    group->parent_ = parent;
    if (const auto volume = node.find("volume"); volume != node.end()) {
      // Checked as a double before narrowing, so a number such as 1e300 is rejected instead of
      // overflowing the float.
      if (!volume->is_number() || !(std::fabs(volume->get<double>()) <= FLT_MAX))
        throw FieldError(at + "/volume", "a group volume must be a number of decibels");
      group->volumeDb_ = volume->get<float>();
    }
    // Added before its children are visited, which puts each parent ahead of its descendants and
    // the top group first.
    mixer->groups_.push_back(group);
    if (auto children = node.find("children"); children != node.end()) {
      if (!children->is_array()) throw FieldError(at + "/children", "\"children\" must be a list");
      for (size_t i = 0; i < children->size(); ++i)
        self(self, (*children)[i], fmt::format("{}/children/{}", at, i), group.get(), depth + 1);
    }
  };
  try {
    const auto document = nlohmann::json::parse(json);
    if (!document.is_object()) throw FieldError("", "a mixer file is an object");
    const auto master = document.find("master");
    if (master == document.end()) throw FieldError("/master", "there is no \"master\" group");
    addGroup(addGroup, *master, "/master", nullptr, 0);
    if (auto exposed = document.find("exposed"); exposed != document.end()) {
      if (!exposed->is_object()) throw FieldError("/exposed", "\"exposed\" must map parameter names to group paths");
      for (const auto& item : exposed->items()) {
        const std::string& name = item.key();
        const nlohmann::json& path = item.value();
        const auto groups = mixer->Groups();
        // A value that is not a string matches no group, so it ends in the same error as an
        // unknown path.
        const auto found = std::find_if(groups.begin(), groups.end(), [&path](const AudioMixerGroup* group) {
          return path.is_string() && group->Path() == path.get<std::string>();
        });
        if (found == groups.end())
          throw FieldError("/exposed/" + PointerToken(name), fmt::format("parameter {} names no group", name));
        // The pointer stays valid because groups_ holds the group itself through a shared_ptr.
        mixer->exposed_.emplace_back(name, *found);
      }
    }
  } catch (const nlohmann::json::parse_error& e) {
    const std::string text(json);
    // The parser's byte position counts from 1, so byte 1 becomes offset 0; the test for 0
    // prevents an unsigned wrap-around.
    Log::Error("{}: malformed JSON at {}: {}", where, TextPosition(text, e.byte == 0 ? 0 : e.byte - 1), e.what());
    return nullptr;
  } catch (const FieldError& e) {
    Log::Error("{}", e.In(where));
    return nullptr;
  } catch (const std::exception& e) {
    Log::Error("{}: {}", where, e.what());
    return nullptr;
  }
  return mixer;
}

std::vector<AudioMixerGroup*> AudioMixer::Groups() const {
  std::vector<AudioMixerGroup*> out;
  for (const auto& group : groups_) out.push_back(group.get());
  return out;
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> out;
  // A plain substring test: "SFX" finds "Master/SFX", its children and also "Master/SFX2".
  for (const auto& group : groups_)
    if (group->Path().find(subPath) != std::string::npos) out.push_back(group.get());
  return out;
}

AudioMixerGroup* AudioMixer::FindParameterGroup(std::string_view name) const {
  for (const auto& [parameter, group] : exposed_)
    if (parameter == name) return group;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  AudioMixerGroup* group = FindParameterGroup(name);
  if (group == nullptr) {
    Log::Warning("AudioMixer {}: no exposed parameter \"{}\"", Name(), name);
    return false;
  }
  // Stored without clamping, so GetFloat returns 35 after 35 was set, although Gain counts it as
  // 20.
  group->SetVolumeDecibels(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const AudioMixerGroup* group = FindParameterGroup(name);
  // Unlike SetFloat this logs nothing, so it can be used to test whether a parameter exists.
  if (group == nullptr) return false;
  value = group->VolumeDecibels();
  return true;
}

}  // namespace platform
