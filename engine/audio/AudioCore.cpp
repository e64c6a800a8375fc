#include "engine/audio/AudioCore.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<AudioCore> AudioCore::OpenOpenAL(std::string& problem) {
    std::unique_ptr<ALCdevice, DeviceCloser> device(alcOpenDevice(nullptr));
    if (!device) {
        problem = "the default sound device did not open";
        return nullptr;
    }
    std::unique_ptr<ALCcontext, ContextDestroyer> context(alcCreateContext(device.get(), nullptr));
    if (!context || !alcMakeContextCurrent(context.get())) {
        problem = "no playback context could be made on the sound device";
        context.reset();
        return nullptr;
    }
    const ALCchar* specifier = alcGetString(device.get(), ALC_DEVICE_SPECIFIER);
    std::shared_ptr<AudioCore> core(new AudioCore(specifier ? specifier : "OpenAL"));
    core->device = std::move(device);
    core->context = std::move(context);
    return core;
}

std::shared_ptr<AudioCore> AudioCore::MakeSilent() {
    return std::shared_ptr<AudioCore>(new AudioCore("silent"));
}

AudioCore::~AudioCore() {
    if (!context) {
        return;
    }
    MakeCurrent();
    for (const auto& [key, cached] : buffers) {
        alDeleteBuffers(1, &cached.buffer);
    }
    if (alcGetCurrentContext() == context.get()) {
        alcMakeContextCurrent(nullptr);
    }
    context.reset();
    device.reset();
}

void AudioCore::Advance(float seconds) {
    // A bad frame time must not run the clock backwards or poison it.
    if (std::isfinite(seconds) && seconds > 0.0f) {
        clock += seconds;
    }
    if (MakeCurrent()) {
        PruneBuffers();
    }
}

bool AudioCore::MakeCurrent() {
    if (!context) {
        return false;
    }
    if (alcGetCurrentContext() != context.get()) {
        alcMakeContextCurrent(context.get());
    }
    return true;
}

ALuint AudioCore::AcquireSource() {
    if (!MakeCurrent()) {
        return 0;
    }
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (!warnedNoSources) {
            warnedNoSources = true;
            Log::Warning("audio: no more sound sources; further voices play silently");
        }
        return 0;
    }
    // Game sounds are flat: no position, no distance falloff.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return source;
}

void AudioCore::ReleaseSource(ALuint source) {
    if (source != 0 && MakeCurrent()) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        alDeleteSources(1, &source);
    }
}

ALuint AudioCore::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->FrameCount() == 0 || !MakeCurrent()) {
        return 0;
    }
    PruneBuffers();
    if (auto found = buffers.find(clip.get()); found != buffers.end()) {
        return found->second.buffer;
    }
    const auto samples = clip->Samples();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() == AL_NO_ERROR) {
        alBufferData(buffer, clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                     samples.data(), static_cast<ALsizei>(samples.size_bytes()), clip->Frequency());
    }
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("audio: a clip could not be uploaded to the sound device; it plays silently");
        if (buffer != 0) {
            alDeleteBuffers(1, &buffer);
        }
        return 0;
    }
    buffers[clip.get()] = CachedBuffer{clip, buffer};
    return buffer;
}

void AudioCore::PruneBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
