#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

// World conventions: y is up, a camera looks along its own +z, heading 0 faces +z
// and 90 faces +x. Euler angles are degrees applied z first, then x, then y.
namespace Math {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;
inline constexpr float RAD_TO_DEG = 180.0f / PI;

// |a - b| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float).
bool Approximately(float a, float b);
bool Approximately(const Vector3& a, const Vector3& b, float tolerance = 1e-4f);

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);
// Unclamped in neither direction: t is clamped to 0..1.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float value);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
// Nearest integer, halves to even.
int RoundToInt(float value);
float Repeat(float t, float length);

// The unit vector, or zero for vectors of length 1e-5 or less.
Vector3 Normalized(const Vector3& v);

Quaternion Euler(const Vector3& degrees);
// Euler angles of a rotation, each in 0..360.
Vector3 ToEuler(const Quaternion& rotation);
Quaternion AngleAxis(float degrees, const Vector3& axis);

// Matrix of translation, rotation and scale (scale first, then rotation, then translation).
Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace Math
}  // namespace engine
