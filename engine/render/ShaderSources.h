#pragma once

// Internal to engine/render: the built-in shaders, one source for both dialects. Compile puts
// the version line in front: GLSL 330 core on the desktop, GLSL ES 3.00 (WebGL 2) in the
// browser, where precision must be stated.

#include <string_view>

namespace engine::shaders {

#if defined(__EMSCRIPTEN__)
inline constexpr std::string_view VERSION_HEADER =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#else
inline constexpr std::string_view VERSION_HEADER = "#version 330 core\n";
#endif

inline constexpr std::string_view MESH_VERTEX = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Lit, and Part when PART_LOOK is defined: ambient plus one directional light. A mesh
// without usable normals is drawn fully lit rather than black.
inline constexpr std::string_view MESH_FRAGMENT = R"(
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
#ifdef PART_LOOK
uniform float _Factor;
uniform vec4 _UnFilledColor;
#endif
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
vec3 Lighting(vec3 normal) {
    float len = length(normal);
    float diffuse = len > 1e-6 ? max(dot(normal / len, -uLightDirection), 0.0) : 1.0;
    return uAmbient + uLightColor * diffuse;
}
void main() {
    vec4 color = vColor * _Color * texture(_MainTex, vUv);
#ifdef PART_LOOK
    color = mix(_UnFilledColor, color, clamp(_Factor, 0.0, 1.0));
#endif
    fragColor = vec4(color.rgb * Lighting(vNormal), color.a);
}
)";

inline constexpr std::string_view LIT_PREAMBLE = "";
inline constexpr std::string_view PART_PREAMBLE = "#define PART_LOOK\n";

// Meshes with the Unlit kind and every immediate batch (lines, particles, UI).
inline constexpr std::string_view UNLIT_VERTEX = R"(
in vec3 aPosition;
in vec4 aColor;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

inline constexpr std::string_view UNLIT_FRAGMENT = R"(
in vec4 vColor;
in vec2 vUv;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 fragColor;
void main() {
    fragColor = vColor * _Color * texture(_MainTex, vUv);
}
)";

}  // namespace engine::shaders
