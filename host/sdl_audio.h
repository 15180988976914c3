// The PC speaker through the host's sound: a quiet square wave.
#pragma once
#include <atomic>
#include <cstdint>

namespace host {

// Whether the host shows any sign of a place for sound to go.
bool sound_device_present();

class SdlAudio {
public:
    ~SdlAudio();
    // False when the host has no sound; the speaker then stays silent.
    bool open();
    void set_tone(double hz) { hz_.store(hz); }

    // Fills samples at rate; public so the sound can be checked without a device.
    void render(float* out, int samples, int rate);

private:
    static void callback(void* self, uint8_t* stream, int len);

    std::atomic<double> hz_{0};
    bool subsystem_ = false;
    uint32_t device_ = 0;
    int rate_ = 48000;
    // Audio thread state.
    double phase_ = 0, playing_hz_ = 0, gain_ = 0;
};

}  // namespace host
