// Audio mixers: the group tree, sub-path search, exposed volume parameters,
// and the resource loader for ".mixer.json".
#include "platform/audio/audio.h"

#include "platform/base/log.h"
#include "platform/scene/resources.h"
#include "platform/storage/storage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

namespace platform {

LIPSTICK_REGISTER(AudioMixerGroup, "AudioMixerGroup");
LIPSTICK_REGISTER(AudioMixer, "AudioMixer");

namespace {
constexpr float kSilentDecibels = -80.0f;
constexpr float kLoudestDecibels = 20.0f;
constexpr size_t kMaxGroups = 256;
constexpr int kMaxDepth = 16;
}  // namespace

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
  // Depth first, so that the groups keep tree order.
  auto addGroup = [&](auto& self, const nlohmann::json& node, AudioMixerGroup* parent, int depth) -> void {
    if (!node.is_object()) throw std::runtime_error("a group must be an object");
    const std::string name = node.value("name", "");
    if (name.empty() || name.find('/') != std::string::npos)
      throw std::runtime_error("a group needs a \"name\" without '/'");
    if (depth > kMaxDepth || mixer->groups_.size() >= kMaxGroups)
      throw std::runtime_error(fmt::format("more than {} groups or {} levels", kMaxGroups, kMaxDepth));
    auto group = std::make_shared<AudioMixerGroup>();
    group->SetName(name);
    group->path_ = parent != nullptr ? parent->Path() + "/" + name : name;
    for (const auto& known : mixer->groups_)
      if (known->Path() == group->path_) throw std::runtime_error(fmt::format("group \"{}\" twice", group->path_));
    group->mixer_ = mixer.get();
    group->parent_ = parent;
    group->volumeDb_ = node.value("volume", 0.0f);
    if (!std::isfinite(group->volumeDb_)) throw std::runtime_error("a group volume must be a number");
    mixer->groups_.push_back(group);
    if (auto children = node.find("children"); children != node.end()) {
      if (!children->is_array()) throw std::runtime_error("\"children\" must be a list");
      for (const auto& child : *children) self(self, child, group.get(), depth + 1);
    }
  };
  try {
    const auto document = nlohmann::json::parse(json);
    const auto master = document.find("master");
    if (master == document.end()) throw std::runtime_error("there is no \"master\" group");
    addGroup(addGroup, *master, nullptr, 0);
    if (auto exposed = document.find("exposed"); exposed != document.end()) {
      if (!exposed->is_object()) throw std::runtime_error("\"exposed\" must map parameter names to group paths");
      for (const auto& item : exposed->items()) {
        const std::string& name = item.key();
        const nlohmann::json& path = item.value();
        const auto groups = mixer->Groups();
        const auto found = std::find_if(groups.begin(), groups.end(), [&path](const AudioMixerGroup* group) {
          return path.is_string() && group->Path() == path.get<std::string>();
        });
        if (found == groups.end()) throw std::runtime_error(fmt::format("parameter {} names no group", name));
        mixer->exposed_.emplace_back(name, *found);
      }
    }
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
  group->SetVolumeDecibels(value);
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const AudioMixerGroup* group = FindParameterGroup(name);
  if (group == nullptr) return false;
  value = group->VolumeDecibels();
  return true;
}

namespace {

std::shared_ptr<Object> LoadMixer(const std::filesystem::path& file, std::string_view) {
  const auto text = Files::ReadText(file);
  if (!text) return nullptr;
  return AudioMixer::Parse(*text, file.string());
}

const bool kMixerLoader = [] {
  Resources::AddLoader({&AudioMixer::StaticType(), {".mixer.json"}, LoadMixer});
  return true;
}();

}  // namespace

}  // namespace platform
