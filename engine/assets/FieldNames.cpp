/*
 * Finds the keys of a JSON object that no visited field accounts for, by running the visit once
 * with a writer and comparing the names it produced.
 */
#include "engine/assets/FieldNames.h"

namespace engine {

namespace {

// Only the names of the fields are wanted.
class NullEncoder final : public ReferenceEncoder {
  public:
    // Null is enough, as the written values are thrown away.
    Json EncodeReference(Object*) override { return nullptr; }
    Json EncodeAsset(const std::shared_ptr<Asset>&) override { return nullptr; }
};

}  // namespace

std::vector<std::string> UnknownFieldNames(const Json& fields,
                                           const std::function<void(FieldVisitor&)>& visit) {
    Json known = Json::object();
    NullEncoder encoder;
    JsonFieldWriter writer(known, encoder);
    visit(writer);
    std::vector<std::string> unknown;
    for (const auto& [key, value] : fields.items()) {
        // Compares keys of the top level only; names inside nested records are not looked at.
        if (!known.contains(key)) {
            unknown.push_back(key);
        }
    }
    return unknown;
}

}  // namespace engine
