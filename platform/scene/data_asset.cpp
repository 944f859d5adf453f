/*
 * Creates data assets through their registered factory, and copies one by writing its fields to
 * in-memory JSON and reading them back into a new instance of the same runtime type.
 */
#include "platform/scene/data_asset.h"

#include "platform/base/log.h"
#include "platform/scene/json_fields.h"

namespace platform {

LIPSTICK_REGISTER(DataAsset, "DataAsset");

DataAsset* DataAsset::CreateInstance(const TypeInfo& type) {
  if (!type.IsA(DataAsset::StaticType()) || !type.factory) {
    Log::Error("DataAsset->CreateInstance: [{}] is not a data asset class that can be created", type.fullName);
    return nullptr;
  }
  auto made = type.factory();
  // The raw pointer is taken before made is moved into the registry.
  auto* asset = static_cast<DataAsset*>(made.get());
  ObjectRegistry::Instance().Adopt(std::move(made));
  asset->SetName(type.simpleName);
  return asset;
}

DataAsset* DataAsset::Clone() const {
  DataAsset* copy = CreateInstance(Type());
  if (copy == nullptr) return nullptr;
  copy->SetName(Name());
  JsonFieldWriter writer;
  const_cast<DataAsset*>(this)->Transfer(writer);
  // Ids lead back to the live objects themselves, so the copy shares what the original refers to.
  JsonFieldReader reader(writer.Result(), "", [](const nlohmann::json& value, const TypeInfo&, const std::string&) {
    return ObjectRegistry::Instance().Find(value.at("object").get<std::uint64_t>());
  });
  copy->Transfer(reader);
  return copy;
}

}  // namespace platform
