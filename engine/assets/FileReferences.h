#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/JsonFields.h"

namespace engine {

// References as content files write them: {"ref": 12} names the object or component with
// "id": 12 in the same file, {"asset": "Meshes/house_0"} another asset by resource path.
inline constexpr const char* REF_KEY = "ref";
inline constexpr const char* ASSET_KEY = "asset";

using LocalIds = std::unordered_map<std::int64_t, Object*>;
using LocalIdsByObject = std::unordered_map<const Object*, std::int64_t>;

class FileReferenceResolver final : public ReferenceResolver {
  public:
    // ids: the file's local ids, or nullptr where object references are not allowed.
    explicit FileReferenceResolver(const LocalIds* ids) : ids(ids) {}

    Object* ResolveReference(const Json& value, std::string& error) override;
    std::shared_ptr<Asset> ResolveAsset(const Json& value, const std::type_info& type,
                                        std::string& error) override;

  private:
    const LocalIds* ids;
};

// Writes references the way FileReferenceResolver reads them. An object outside ids or an
// asset without a resource path cannot be written: it becomes a marker, and Problems()
// later finds each marker's JSON pointer so that the error names the field.
class FileReferenceEncoder final : public ReferenceEncoder {
  public:
    explicit FileReferenceEncoder(const LocalIdsByObject* ids) : ids(ids) {}

    Json EncodeReference(Object* object) override;
    Json EncodeAsset(const std::shared_ptr<Asset>& asset) override;

    // Local ids that written references use (only those objects need an "id").
    const std::set<std::int64_t>& UsedIds() const { return used; }
    // "<pointer>: <reason>" for every marker in written.
    std::vector<std::string> Problems(const Json& written, const std::string& pointer) const;

  private:
    Json Marker(std::string reason);

    const LocalIdsByObject* ids;
    std::set<std::int64_t> used;
    std::vector<std::string> reasons;
};

}  // namespace engine
