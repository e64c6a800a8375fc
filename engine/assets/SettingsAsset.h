#pragma once

#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/FieldVisitor.h"

namespace engine {

// One record stored as its own content asset (timings, catalogues, level-info makers).
// The file is {"type": "<TYPE_NAME>", "fields": {...}}; the type must be registered with
// ComponentRegistry::RegisterSettings<T>().
class SettingsAsset : public Asset {
  public:
    // The editor-set fields, in declaration order.
    virtual void Visit(FieldVisitor&) {}
    virtual std::string_view TypeName() const = 0;
};

// Declares the type name used in settings files.
#define PW_SETTINGS_ASSET(Type)                          \
  public:                                                \
    static constexpr std::string_view TYPE_NAME = #Type; \
    std::string_view TypeName() const override {         \
        return TYPE_NAME;                                \
    }                                                    \
                                                         \
  private:

}  // namespace engine
