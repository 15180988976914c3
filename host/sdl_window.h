// The window front-end: shows the monitor's picture, feeds the host's
// pointer, buttons and keys to the PC, and sounds its speaker.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/pointer_queue.h"
#include "host/sdl_audio.h"
#include "host/script.h"
#include "pc/frontend.h"

struct SDL_Surface;
struct SDL_Window;
union SDL_Event;

namespace pc {
struct ScanOut;
}

namespace host {

struct Settings;

class SdlWindow : public pc::Frontend {
public:
    // player may be null (no script).
    SdlWindow(const Settings& settings, ScriptPlayer* player);
    ~SdlWindow() override;

    bool open(std::string* error);

    void on_window(pc::Machine& m) override;
    void on_poll(pc::Machine& m) override;
    void on_present(pc::Machine& m) override;
    uint64_t input_due_us(pc::Machine&) override;
    void on_tone(pc::Machine& m, double hz) override;

    // The host's window, for tests that look at what it shows.
    SDL_Window* sdl_window() const { return window_; }

private:
    struct Rect {
        int x, y, w, h;
    };
    Rect picture_rect() const;  // in window coordinates
    // Where the picture goes in the window's surface, whose pixels may be
    // finer than the window's coordinates; empty when nothing fits.
    struct SurfaceRect {
        int x, y, w, h;
    };
    SurfaceRect picture_in(const SDL_Surface* surface) const;
    // The margin round the picture in the monitor's border colour, or in
    // the beep's while one is shown.
    void fill_margins(SDL_Surface* surface, const SurfaceRect& picture);
    void handle(pc::Machine& m, const SDL_Event& e);
    // The screen pixel under window place (wx, wy).
    void screen_place(int wx, int wy, int* column, int* row) const;
    void key_down(pc::Machine& m, const SDL_Event& e);
    void present();
    bool ask_quit();

    const Settings& settings_;
    ScriptPlayer* player_;
    SDL_Window* window_ = nullptr;
    SdlAudio audio_;
    std::unique_ptr<pc::ScanOut> picture_, shown_;
    bool have_picture_ = false;
    bool stale_ = true;  // the window needs drawing even if the picture is the same
    PointerQueue pointer_;
    int64_t finger_ = -1;  // the touch that acts as the left button, or -1
    FILE* frame_log_ = nullptr;
    std::vector<int> columns_;  // the picture's column under each window column
    uint64_t last_pump_us_ = 0;
    bool pumped_ = false;
    // Beeps are seen as well as heard: always without a sound device, and
    // when asked for.
    bool show_beeps_ = false;
    bool beep_on_ = false;
};

}  // namespace host
