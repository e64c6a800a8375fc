#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/presentation/text/CharInfo.h"

namespace game {

// Spells a word in 3D glyph meshes side by side along the world x axis, centred on a
// parent point.
class String3D : public engine::Component {
    PW_COMPONENT(String3D)
  public:
    void Visit(engine::FieldVisitor& v) override;

    // Text in UTF-8. Characters without a glyph are left out of the word (with a warning).
    void SetString(const std::string& str);
    void SetString(const std::string& str, const std::shared_ptr<engine::Material>& material);

    bool IsInverse() const { return isInverse; }
    void SetIsInverse(bool value) { isInverse = value; }

    const std::vector<engine::Handle<engine::SceneObject>>& ExistedMeshs() const {
        return existedMeshs;
    }

    // Half the advance of a glyph asset: from its mesh width, or from its scale y and the
    // cosine of its z angle when it is turned.
    static float HalfAdvance(const engine::SceneObject& glyphAsset, float charScaleCoefficient);

    // Editor-set.
    std::vector<CharInfo> allChars;
    engine::Handle<engine::SceneObject> meshParentTransform;
    float charScaleCoefficient = 0.0f;
    float distanceBetweenChars = 0.2f;
    std::shared_ptr<engine::Material> defaultMaterial;

  private:
    const CharInfo* Find(char16_t character) const;

    std::vector<engine::Handle<engine::SceneObject>> existedMeshs;
    bool isInverse = false;
};

}  // namespace game
