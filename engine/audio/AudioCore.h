#pragma once

// Internal to engine_audio: the only header that sees OpenAL.
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioClip.h"

namespace engine {

// What a device and its voices share: the OpenAL device and context (none when
// silent), the buffers uploaded for clips, and the clock that silent playback runs on.
// Voices hold it too, so a voice may outlive its AudioDevice safely.
class AudioCore {
  public:
    // Opens the default OpenAL device. Returns nullptr and fills problem on failure.
    static std::shared_ptr<AudioCore> OpenOpenAL(std::string& problem);
    static std::shared_ptr<AudioCore> MakeSilent();

    AudioCore(const AudioCore&) = delete;
    AudioCore& operator=(const AudioCore&) = delete;
    ~AudioCore();

    bool IsSilent() const { return !context; }
    const std::string& Name() const { return name; }

    // Seconds of unscaled time advanced through Advance.
    double Clock() const { return clock; }
    void Advance(float seconds);

    // Makes this core's context current for the calls that follow; false when silent.
    bool MakeCurrent();
    // A new source set up for flat (non-positional) playback, or 0 when none is left.
    ALuint AcquireSource();
    void ReleaseSource(ALuint source);
    // The buffer holding the clip, uploaded on first use; 0 for an empty clip or a
    // failed upload.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);

  private:
    struct DeviceCloser {
        void operator()(ALCdevice* device) const { alcCloseDevice(device); }
    };
    struct ContextDestroyer {
        void operator()(ALCcontext* context) const { alcDestroyContext(context); }
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    explicit AudioCore(std::string name) : name(std::move(name)) {}
    // Deletes the buffers of clips nobody holds any more. No source can still use them:
    // every voice playing a clip keeps that clip alive.
    void PruneBuffers();

    std::string name;
    double clock = 0.0;
    bool warnedNoSources = false;
    std::unique_ptr<ALCdevice, DeviceCloser> device;
    std::unique_ptr<ALCcontext, ContextDestroyer> context;
    std::unordered_map<const AudioClip*, CachedBuffer> buffers;
};

}  // namespace engine
