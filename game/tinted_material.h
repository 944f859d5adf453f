// Gives a scene object's mesh renderer a copy of its material in another
// colour, as the lipstick head and the applicator brush need. A renderer
// without a material (a typo in the stage's material path) gets a plain lit
// one in that colour, so the object still shows it; what is missing is
// logged with the component and the field that named the object.
#pragma once

#include "platform/base/math.h"

#include <string_view>

namespace platform {
class Component;
class SceneObject;
}  // namespace platform

void GiveTintedMaterial(const platform::Component& owner, std::string_view field, platform::SceneObject& target,
                        platform::Color color);
