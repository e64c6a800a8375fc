/*
 * Wraps the GL framebuffer that drawing goes to: either an off-screen one with its own colour
 * texture and depth buffer, or the window's, marked by framebuffer 0 and a null colorTexture.
 * Create makes the GL objects and leaves their storage to Allocate, which Resize calls again on
 * the same objects. Size, Bind and ReadPixels serve both kinds. Allocate does not acquire the
 * context itself, so its callers must have done so.
 */
#include "engine/render/RenderTarget.h"

#include "engine/render/GlApi.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GpuTexture.h"

namespace engine {

RenderTarget::RenderTarget(ContextRef context) : context(std::move(context)) {}

RenderTarget::RenderTarget(ContextRef context, std::uint32_t framebuffer, std::uint32_t depth,
                           std::unique_ptr<GpuTexture> color)
    : context(std::move(context)),
      framebuffer(framebuffer),
      depthBuffer(depth),
      colorTexture(std::move(color)) {}

RenderTarget::~RenderTarget() {
    // The screen has framebuffer 0 and nothing to delete. The colour texture is left out because
    // colorTexture owns it.
    if (framebuffer != 0 && context.Acquire()) {
        const GLuint fbo = framebuffer;
        const GLuint depth = depthBuffer;
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
    }
}

std::unique_ptr<RenderTarget> RenderTarget::Create(GraphicsDevice& device, int width, int height) {
    ContextRef context(device.Context());
    if (!context.Acquire()) {
        return nullptr;
    }
    GLuint texture = 0;
    GLuint fbo = 0;
    GLuint depth = 0;
    glGenTextures(1, &texture);
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &depth);
    // The GL names get their owners before Allocate can fail, so the early return below releases
    // them through the destructors.
    std::unique_ptr<GpuTexture> color(new GpuTexture(context, texture, 0, 0, TextureOptions{}));
    std::unique_ptr<RenderTarget> target(new RenderTarget(context, fbo, depth, std::move(color)));
    if (!target->Allocate(width, height)) {
        return nullptr;
    }
    return target;
}

bool RenderTarget::Allocate(int width, int height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        Log::Error("RenderTarget: size " + std::to_string(width) + "x" + std::to_string(height) +
                   " is empty or beyond the GPU's limit");
        return false;
    }
    if (!colorTexture->Upload(width, height, nullptr)) {
        return false;
    }
    // New storage replaces the old under the same name, so a resize needs no new GL objects.
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture->Id(),
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    // The check looks at the bound framebuffer, so it must come before the unbinding. Framebuffer
    // 0 is bound afterwards, and drawing into this target needs a Bind first.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("RenderTarget: framebuffer incomplete (status " + std::to_string(status) + ")");
        return false;
    }
    return true;
}

PixelSize RenderTarget::Size() const {
    if (colorTexture != nullptr) {
        return {colorTexture->Width(), colorTexture->Height()};
    }
    PixelSize size;
    // Drawable size is in pixels, which on a high-density display can exceed the window's size.
    // Without a context the size stays empty, which ReadPixels takes as nothing to read.
    if (auto live = context.Acquire()) {
        SDL_GL_GetDrawableSize(live->Window(), &size.width, &size.height);
    }
    return size;
}

bool RenderTarget::Resize(int width, int height) {
    if (IsScreen()) {
        Log::Error("RenderTarget: the screen follows its window and cannot be resized");
        return false;
    }
    const PixelSize old = Size();
    if (old.width == width && old.height == height) {
        return true;
    }
    if (!context.Acquire()) {
        return false;
    }
    // Allocate can fail after the texture has been uploaded at the new size, so the old size, read
    // before the attempt, is allocated again.
    if (!Allocate(width, height)) {
        Allocate(old.width, old.height);
        return false;
    }
    return true;
}

bool RenderTarget::Bind() const {
    if (!context.Acquire()) {
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    return true;
}

Image RenderTarget::ReadPixels() const {
    const PixelSize size = Size();
    if (size.width <= 0 || size.height <= 0 || !Bind()) {
        return {};
    }
    Image image(size.width, size.height);
    // The window's frame is in the back buffer until the swap, while a framebuffer object has its
    // colour in attachment 0.
    glReadBuffer(IsScreen() ? GL_BACK : GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    image.FlipVertically();
    return image;
}

}  // namespace engine
