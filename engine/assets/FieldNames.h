#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/JsonFields.h"

namespace engine {

// Keys of fields that the visit does not know: misspelt field names in content files,
// which the reader would otherwise pass over without a word.
std::vector<std::string> UnknownFieldNames(const Json& fields,
                                           const std::function<void(FieldVisitor&)>& visit);

}  // namespace engine
