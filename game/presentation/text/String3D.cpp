/*
 * Builds a word out of glyph copies and keeps their handles in existedMeshs, so that the next
 * SetString() can remove them. The text is decoded, reversed if asked, and matched against
 * allChars; what has a glyph is then instantiated and laid out along x from the parent's position.
 * Once the total width is known, a second pass shifts the row back by half of it.
 */
#include "game/presentation/text/String3D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/graphics/MeshFilter.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/common/CustomDebug.h"

namespace game {

void String3D::Visit(engine::FieldVisitor& v) {
    v.Field("allChars", allChars);
    v.Field("meshParentTransform", meshParentTransform);
    v.Field("charScaleCoefficient", charScaleCoefficient);
    v.Field("distanceBetweenChars", distanceBetweenChars);
    v.Field("defaultMaterial", defaultMaterial);
    v.Field("isInverse", isInverse);
}

void String3D::SetString(const std::string& str) {
    SetString(str, defaultMaterial);
}

const CharInfo* String3D::Find(char16_t character) const {
    // A linear search; when two entries hold the same character, the first wins.
    for (const CharInfo& info : allChars) {
        if (info.number == character) {
            return &info;
        }
    }
    return nullptr;
}

float String3D::HalfAdvance(const engine::SceneObject& glyphAsset, float charScaleCoefficient) {
    const float zAngle = glyphAsset.LocalEulerAngles().z;
    // An unturned glyph is measured by its mesh, and one without a mesh counts as zero wide. A
    // turned glyph uses its scale: 60 degrees, scale y 1 and coefficient 2 give 2 * 1 * 0.5 = 1.
    if (zAngle == 0.0f) {
        const auto filter = glyphAsset.GetComponent<engine::MeshFilter>();
        const float meshWidth =
            filter && filter->SharedMesh() ? filter->SharedMesh()->GetBounds().Size().x : 0.0f;
        return charScaleCoefficient * glyphAsset.LocalScale().x * meshWidth;
    }
    return charScaleCoefficient * glyphAsset.LocalScale().y *
           std::cos(zAngle * engine::Math::DEG_TO_RAD);
}

void String3D::SetString(const std::string& str,
                         const std::shared_ptr<engine::Material>& material) {
    for (const auto& glyph : existedMeshs) {
        if (glyph) {
            engine::Destroy(glyph);
        }
    }
    // The centring pass at the end dereferences each handle in the list, so none of the old ones
    // may stay.
    existedMeshs.clear();

    std::u16string characters = DecodeUtf8(str);
    // Reversing after decoding keeps multi-byte characters whole.
    if (isInverse) {
        std::reverse(characters.begin(), characters.end());
    }
    // Characters without a glyph take no place at all.
    std::vector<const CharInfo*> glyphs;
    for (char16_t character : characters) {
        const CharInfo* info = Find(character);
        if (!info || !info->meshFilterPrefab) {
            CustomDebug::LogWarning("String3D '" + Owner().Name() + "': no glyph for '" +
                                    EncodeUtf8(character) + "'; it is left out");
            continue;
        }
        glyphs.push_back(info);
    }

    const engine::Vector3 origin =
        meshParentTransform ? meshParentTransform->Position() : Owner().Position();
    const size_t count = glyphs.size();
    float offset = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const engine::SceneObject& asset = glyphs[i]->meshFilterPrefab->Root();
        engine::Handle<engine::SceneObject> glyph = engine::Instantiate(asset, meshParentTransform);
        if (count > 1 && i > 0) {
            offset += distanceBetweenChars;
        }
        const float halfAdvance = HalfAdvance(asset, charScaleCoefficient);
        // Adding one half before placing and one after puts the glyph in the middle of its slot.
        // Two glyphs of half-advance 1 with a gap of 0.2 land at 1 and 3.2, the row ends at 4.2,
        // and the shift of 2.1 leaves them at -1.1 and 1.1.
        offset += halfAdvance;
        glyph->SetPosition(origin + engine::Vector3(1, 0, 0) * offset);
        glyph->SetLocalScale(asset.LocalScale() * charScaleCoefficient);
        // Without a material the glyph keeps its own.
        if (auto renderer = glyph->GetComponent<engine::MeshRenderer>(); renderer && material) {
            renderer->SetSharedMaterials({material});
        }
        existedMeshs.push_back(glyph);
        offset += halfAdvance;
    }
    for (const auto& glyph : existedMeshs) {
        glyph->SetPosition(glyph->Position() - engine::Vector3(1, 0, 0) * (offset / 2.0f));
    }
}

}  // namespace game
