#include "host/sdl_audio.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host {

namespace {

constexpr double kVolume = 0.12;
constexpr double kRampSeconds = 0.003;  // fade in and out so starts and stops do not click

// Band-limited step correction: takes the alias-producing corner off each edge.
double poly_blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

// Asking the sound library to open a device on a host without one fills the
// terminal with its complaints, so it is asked only when there is something
// to find: a sound server's socket, or a playback device of the kernel's.
// A driver the user names is always tried.
bool sound_device_present() {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const char* named : {"SDL_AUDIODRIVER", "PULSE_SERVER"}) {
        const char* v = std::getenv(named);
        if (v && *v) return true;
    }
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(run) / socket, ec)) return true;
    }
    for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
    }
    return false;
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::open() {
    if (!sound_device_present()) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &SdlAudio::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) return false;
    rate_ = have.freq;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::callback(void* self, uint8_t* stream, int len) {
    auto* a = static_cast<SdlAudio*>(self);
    a->render(reinterpret_cast<float*>(stream), len / int(sizeof(float)), a->rate_);
}

void SdlAudio::render(float* out, int samples, int rate) {
    double hz = hz_.load();
    double nyquist = rate / 2.0;
    // A tone above what the rate can carry is heard as nothing, as on the speaker.
    bool on = hz > 0 && hz < nyquist;
    if (on) playing_hz_ = hz;
    double step = 1.0 / (kRampSeconds * rate);
    for (int i = 0; i < samples; ++i) {
        double target = on ? kVolume : 0;
        gain_ += gain_ < target ? std::min(step, target - gain_) : -std::min(step, gain_ - target);
        if (gain_ <= 0 || playing_hz_ <= 0) {
            out[i] = 0;
            continue;
        }
        double dt = playing_hz_ / rate;
        double v = phase_ < 0.5 ? 1.0 : -1.0;
        v += poly_blep(phase_, dt);
        v -= poly_blep(std::fmod(phase_ + 0.5, 1.0), dt);
        out[i] = float(v * gain_);
        phase_ += dt;
        if (phase_ >= 1) phase_ -= 1;
    }
}

}  // namespace host
