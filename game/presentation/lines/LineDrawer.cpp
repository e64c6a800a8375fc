/*
 * Builds polylines on a plane from x/z movement. CreateNewLine spawns a LineRenderer copy under
 * the owner and makes lineDrawerNumber point at it; AddToPosition then moves that line's last
 * point, the live tip, and once the tip is far enough out fixes it and lets CorrectLine round the
 * corner behind it. Each accepted movement ends in SetLastPosition, which places the pen, updates
 * the marker and stores lastPosition, the base for the next delta. A line has to exist before
 * movement comes in, from Initialize or CreateNewLine, and again after ResetLine, which hands the
 * old lines to fade tweens.
 */
#include "game/presentation/lines/LineDrawer.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/common/BezieCurve.h"
#include "game/common/CustomDebug.h"

namespace game {

void LineDrawer::Visit(engine::FieldVisitor& v) {
    v.Field("lineRendererPrefab", lineRendererPrefab);
    v.Field("maxUnionSize", maxUnionSize);
    v.Field("yPosition", yPosition);
    v.Field("hideLineAnimationInfo", hideLineAnimationInfo);
    v.Field("roundDistance", roundDistance);
    v.Field("roundStep", roundStep);
    v.Field("lastObject", lastObject);
    v.Field("offset", offset);
    v.Field("feltPenObject", feltPenObject);
    v.Field("feltPenOffset", feltPenOffset);
    v.Field("drawEffectGenerateInfo", drawEffectGenerateInfo);
}

void LineDrawer::Awake() {
    beginPosition = engine::Vector3(0.0f);
    lineRenders = {};
    if (feltPenObject) {
        // The pen stays hidden until SetLastPosition places it on a line with at least two points.
        feltPenObject->SetActive(false);
    }
}

void LineDrawer::OnDestroy() {
    engine::Tweens::Kill(this);
    // The line fades carry hideLineId as their id, so they need a kill of their own.
    engine::Tweens::Kill(hideLineId.Id());
    engine::Tweens::Kill(feltPenMoveId.Id());
}

// An index outside the list, such as the -1 left by ResetLine, gives null, so callers must test
// the result before using it.
engine::LineRenderer* LineDrawer::CurrentLine() const {
    if (lineDrawerNumber < 0 || lineDrawerNumber >= static_cast<int>(lineRenders.size())) {
        return nullptr;
    }
    return lineRenders[static_cast<size_t>(lineDrawerNumber)].Get();
}

void LineDrawer::Initialize(const engine::Vector3& newBeginPosition) {
    // CreateNewLine adds its argument to lastPosition. Zeroing that first turns the delta into a
    // world position.
    lastPosition = engine::Vector3(0.0f);
    beginPosition = {newBeginPosition.x, yPosition, newBeginPosition.z};
    CreateNewLine({newBeginPosition.x, yPosition, newBeginPosition.z});
}

// The new line starts at lastPosition plus the delta, at height yPosition. On either error the
// list and lineDrawerNumber stay as they were, so an earlier line remains the current one.
void LineDrawer::CreateNewLine(const engine::Vector3& deltaPosition) {
    if (!lineRendererPrefab) {
        CustomDebug::LogError("LineDrawer '" + Owner().Name() + "' has no lineRendererPrefab");
        return;
    }
    engine::Handle<engine::SceneObject> copy =
        engine::Instantiate(lineRendererPrefab->Root(), Owner().Self());
    engine::Handle<engine::LineRenderer> line = copy->GetComponent<engine::LineRenderer>();
    if (!line) {
        CustomDebug::LogError("LineDrawer '" + Owner().Name() +
                              "': the lineRendererPrefab has no LineRenderer on its root");
        engine::DestroyImmediate(copy);
        return;
    }
    // The push and the increment belong together: CurrentLine relies on lineDrawerNumber being the
    // index of the newest entry.
    lineRenders.push_back(line);
    lineDrawerNumber += 1;
    engine::Vector3 position = lastPosition + deltaPosition;
    position.y = yPosition;
    copy->SetPosition(position);
    // Two points on the same spot: the first is the fixed start, the second the live tip that
    // AddToPosition moves. That is why AddToPosition insists on two points.
    line->SetPositions({position, position});
    lastPosition = position;
}

void LineDrawer::AddToPosition(const engine::Vector3& delta) {
    engine::LineRenderer* line = CurrentLine();
    if (!line || line->PositionCount() < 2) {
        CustomDebug::LogError("LineDrawer '" + Owner().Name() +
                              "': AddToPosition needs a line; call Initialize first");
        return;
    }
    // The height in delta is dropped, so the tip keeps the height of lastPosition.
    const engine::Vector3 position = lastPosition + engine::Vector3(delta.x, 0.0f, delta.z);
    const int count = line->PositionCount();
    // Measured from the last fixed point, not from the previous tip, so small steps add up. With
    // maxUnionSize 0.4 and straight steps of 0.25, the first step only moves the tip (0.25) and
    // the second fixes it (0.5).
    const float length = glm::distance(line->GetPosition(count - 2), position);
    // The tip must be written before CorrectLine runs, because the arc is computed towards it.
    line->SetPosition(count - 1, position);
    if (length >= maxUnionSize) {
        CorrectLine();
        // Appends a second copy of the tip: the old one is now fixed and the copy becomes the live
        // point.
        line->SetPositionCount(line->PositionCount() + 1);
        line->SetPosition(line->PositionCount() - 1, position);
    }
    SetLastPosition(position);
    if (lastObject) {
        lastObject->SetActive(true);
    }
}

// Rounds the corner one before the tip, which needs a point on each side. The first segment of a
// line has only two points and is left alone.
void LineDrawer::CorrectLine() {
    engine::LineRenderer* line = CurrentLine();
    if (!line || line->PositionCount() <= 2) {
        return;
    }
    // A step that never reaches the end of the arc cannot sample it: the corner stays sharp.
    if (!(roundStep > 0.0f)) {
        return;
    }
    const std::vector<engine::Vector3>& points = line->GetPositions();
    const size_t n = points.size();
    // Leaves out the corner and the tip; the arc takes the corner's place and the tip goes back on
    // the end. With points 0, 1, 2, 3 this keeps 0 and 1, bends around 2 between 1 and 3, then
    // adds 3.
    std::vector<engine::Vector3> corrected(points.begin(), points.end() - 2);
    const std::vector<engine::Vector3> arc = BezieCurve::RoundLine(
        points[n - 2], points[n - 1], points[n - 3], roundDistance, roundStep);
    corrected.insert(corrected.end(), arc.begin(), arc.end());
    corrected.push_back(points[n - 1]);
    line->SetPositions(std::move(corrected));
}

void LineDrawer::SetLastPosition(const engine::Vector3& value) {
    engine::LineRenderer* line = CurrentLine();
    if (feltPenObject) {
        if (!line || line->PositionCount() < 2) {
            feltPenObject->SetPosition(value + feltPenOffset);
            feltPenObject->SetActive(false);
        } else {
            // A tween still running under this id would pull the pen away from the position set
            // next.
            engine::Tweens::Kill(feltPenMoveId.Id());
            feltPenObject->SetPosition(value + feltPenOffset);
            feltPenObject->SetActive(true);
        }
    }
    // The angle comes from the line's last two points and not from value, so the tip has to be in
    // the line before this call.
    UpdateLastObjectAngle();
    lastPosition = value;
}

void LineDrawer::UpdateLastObjectAngle() {
    engine::LineRenderer* line = CurrentLine();
    if (!line || line->PositionCount() < 2 || !lastObject) {
        return;
    }
    const int count = line->PositionCount();
    const engine::Vector3 a = line->GetPosition(count - 2);
    const engine::Vector3 b = line->GetPosition(count - 1);
    const engine::Vector3 d = b - a;
    const float heading = std::atan2(d.x, d.z);
    const engine::Vector3 euler = lastObject->EulerAngles();
    if (engine::Math::Approximately(heading, euler.y * engine::Math::DEG_TO_RAD)) {
        return;
    }
    lastObject->SetPosition(b + engine::Math::Normalized(d) * offset);
    lastObject->SetEulerAngles({euler.x, heading * engine::Math::RAD_TO_DEG, euler.z});
}

void LineDrawer::ChangeFirstPosition(engine::Vector3 position) {
    if (!lineRenders.empty() && lineRenders.front() && lineRenders.front()->PositionCount() >= 1) {
        engine::LineRenderer& first = *lineRenders.front();
        position.y = yPosition;
        const engine::Vector3 point0 = first.GetPosition(0);
        if (!engine::Math::Approximately(point0.x, position.x) ||
            !engine::Math::Approximately(point0.z, position.z)) {
            // Every point moves by the same x/z shift, so the line keeps its shape. A start moved
            // from x 1 to x 3 shifts the whole line by 2.
            const engine::Vector3 shift(position.x - point0.x, 0.0f, position.z - point0.z);
            std::vector<engine::Vector3> points = first.GetPositions();
            for (engine::Vector3& point : points) {
                point += shift;
            }
            first.SetPositions(std::move(points));
        }
    }
    beginPosition = position;
}

void LineDrawer::ResetLine() {
    // Runs from the highest index down, so an erase does not shift the entries still to be
    // visited.
    for (int i = lineDrawerNumber; i >= 0; --i) {
        if (i >= static_cast<int>(lineRenders.size())) {
            continue;
        }
        engine::Handle<engine::LineRenderer> line = lineRenders[static_cast<size_t>(i)];
        // The line leaves the list at once, while its object lives on until the fade completes. A
        // new line can be started meanwhile without the old one being found by index.
        lineRenders.erase(lineRenders.begin() + i);
        if (!line) {
            continue;
        }
        engine::Handle<engine::SceneObject> object = line->GameObject();
        // The callbacks hold the material by shared_ptr and the line and object by handle, and
        // none captures the drawer.
        std::shared_ptr<engine::Material> material = line->GetMaterial();
        engine::Tween fade =
            material ? engine::Tweens::To([material] { return material->GetColor("_Color").a; },
                                          [material](const float& alpha) {
                                              engine::Color color = material->GetColor("_Color");
                                              color.a = alpha;
                                              material->SetColor("_Color", color);
                                          },
                                          0.0f, hideLineAnimationInfo.duration)
                     // A line without a material fades its own colour.
                     : engine::Tweens::To([line] { return line ? line->color.a : 0.0f; },
                                          [line](const float& alpha) {
                                              if (line) {
                                                  line->color.a = alpha;
                                              }
                                          },
                                          0.0f, hideLineAnimationInfo.duration);
        // All the fades share one id, so a single Kill in OnDestroy reaches every one of them.
        fade.SetId(hideLineId.Id()).OnComplete([object] {
            if (object) {
                engine::Destroy(object);
            }
        });
    }
    lineDrawerNumber = -1;
    if (lastObject) {
        lastObject->SetActive(false);
    }
    // With the base back at zero, the next CreateNewLine reads its delta as a world position.
    lastPosition = engine::Vector3(0.0f);
}

// Returns a copy, so changing the result does not change the line. A null handle in the list
// counts as a missing line and throws too.
std::vector<engine::Vector3> LineDrawer::GetPositions(int lineNumber) const {
    if (lineNumber < 0 || lineNumber >= static_cast<int>(lineRenders.size()) ||
        !lineRenders[static_cast<size_t>(lineNumber)]) {
        throw std::out_of_range("LineDrawer: there is no line " + std::to_string(lineNumber));
    }
    return lineRenders[static_cast<size_t>(lineNumber)]->GetPositions();
}

// Stretches an object from one point to the other by its z axis. From (0, 0, 0) to (3, 0, 4) the
// middle is (1.5, yPosition, 2), the z scale 5 and the yaw about 36.9 degrees.
void LineDrawer::PasteObjectBetweenPositions(engine::SceneObject& go,
                                             const engine::Vector3& beginPoint,
                                             const engine::Vector3& endPoint, float yPosition) {
    engine::Vector3 middle = (beginPoint + endPoint) * 0.5f;
    middle.y = yPosition;
    go.SetPosition(middle);
    const engine::Vector3 scale = go.LocalScale();
    // The distance is used directly as local z scale, so the object spans the gap only if its
    // model is one unit long in z and its parents are unscaled.
    go.SetLocalScale({scale.x, scale.y, glm::distance(endPoint, beginPoint)});
    const engine::Vector3 d = endPoint - beginPoint;
    const engine::Vector3 euler = go.EulerAngles();
    go.SetEulerAngles({euler.x, std::atan2(d.x, d.z) * engine::Math::RAD_TO_DEG, euler.z});
}

void LineDrawer::PlayDrawEffect() {
    // Repeated calls do not stack effects: a new one is created only when currentEffect is empty.
    if (!currentEffect && drawEffectGenerateInfo.effect) {
        currentEffect = drawEffectGenerateInfo.CreateAndPlayEffect(std::nullopt);
    }
}

void LineDrawer::StopDrawEffect() {
    if (currentEffect) {
        currentEffect->StopEffect();
    }
}

}  // namespace game
