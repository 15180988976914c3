#include "host/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <ctime>

#include "host/launcher.h"
#include "host/options.h"
#include "pc/machine.h"

namespace host {

namespace {

constexpr int kScreenW = pc::ScanOut::kWidth, kScreenH = pc::ScanOut::kHeight;
constexpr int kBorder = 6;           // the overscan margin round the picture, in screen pixels
constexpr int kAspectH = 240;        // 320 x 240 is the 4:3 shape of a monitor
constexpr uint64_t kPumpEveryUs = 2000;
constexpr uint8_t kBeepLight = 240, kBeepDark = 16;  // the margin while a beep is shown

int picture_h(const Settings& s) { return s.aspect ? kAspectH : kScreenH; }

// The largest whole multiple of the picture and its margin that fits w x h.
int fit_scale(const Settings& s, int w, int h) {
    int k = std::min(w / (kScreenW + 2 * kBorder), h / (picture_h(s) + 2 * kBorder));
    return std::max(k, 1);
}

// Keys that deliver no character of their own, by the names the keyboard knows.
struct SpecialKey {
    SDL_Keycode sym;
    const char* name;
};
constexpr SpecialKey kSpecialKeys[] = {
    {SDLK_RETURN, "Enter"},     {SDLK_KP_ENTER, "Enter"},     {SDLK_BACKSPACE, "Backspace"},
    {SDLK_TAB, "Tab"},          {SDLK_ESCAPE, "Esc"},         {SDLK_UP, "Up"},
    {SDLK_DOWN, "Down"},        {SDLK_LEFT, "Left"},          {SDLK_RIGHT, "Right"},
    {SDLK_DELETE, "Delete"},    {SDLK_INSERT, "Insert"},      {SDLK_HOME, "Home"},
    {SDLK_END, "End"},          {SDLK_PAGEUP, "PageUp"},      {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_F1, "F1"},            {SDLK_F2, "F2"},              {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},            {SDLK_F5, "F5"},              {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},            {SDLK_F8, "F8"},              {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
};

void push_named(pc::Machine& m, const char* name) {
    uint8_t ch, scan;
    if (pc::Keyboard::codes_for(name, &ch, &scan)) m.keyboard.push(ch, scan);
}

}  // namespace

SdlWindow::SdlWindow(const Settings& settings, ScriptPlayer* player)
    : settings_(settings),
      player_(player),
      picture_(std::make_unique<pc::ScanOut>()),
      shown_(std::make_unique<pc::ScanOut>()) {}

SdlWindow::~SdlWindow() {
    if (frame_log_) fclose(frame_log_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindow::open(std::string* error) {
    // Ctrl-C in the terminal ends the process as usual; in the window it is the PC's Ctrl-C.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window's surface is the system's own pixels, not a texture of a
    // renderer: a host without graphics hardware would draw it in software
    // on every processor it has.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    if (!settings_.frame_log_path.empty() && !(frame_log_ = fopen(settings_.frame_log_path.c_str(), "w"))) {
        *error = "cannot write the frame log " + settings_.frame_log_path;
        return false;
    }
    int scale = settings_.scale;
    if (scale == 0) {
        SDL_Rect desk{0, 0, 1024, 768};
        SDL_GetDisplayUsableBounds(0, &desk);
        // Leave room for the window's frame and title bar.
        scale = fit_scale(settings_, desk.w - 16, desk.h - 48);
    }
    int w = (kScreenW + 2 * kBorder) * scale, h = (picture_h(settings_) + 2 * kBorder) * scale;
    Uint32 flags = SDL_WINDOW_SHOWN | (settings_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow(settings_.program.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               flags);
    // The picture is drawn into the window's own surface: whole multiples
    // of each pixel need no renderer, and the host's share of the work
    // stays a copy, whatever graphics the host has.
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface) {
        *error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    // No sound on this host is no reason not to run: the beeps are shown.
    show_beeps_ = !audio_.open() || settings_.visible_beep;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    return true;
}

SdlWindow::Rect SdlWindow::picture_rect() const {
    int w, h;
    SDL_GetWindowSize(window_, &w, &h);
    int k = fit_scale(settings_, w, h);
    Rect r{0, 0, kScreenW * k, picture_h(settings_) * k};
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

SdlWindow::SurfaceRect SdlWindow::picture_in(const SDL_Surface* surface) const {
    int ww, wh;
    SDL_GetWindowSize(window_, &ww, &wh);
    Rect r = picture_rect();
    SurfaceRect dst{r.x * surface->w / std::max(ww, 1), r.y * surface->h / std::max(wh, 1),
                    r.w * surface->w / std::max(ww, 1), r.h * surface->h / std::max(wh, 1)};
    dst.w = std::min(dst.w, surface->w - dst.x);
    dst.h = std::min(dst.h, surface->h - dst.y);
    return dst;
}

void SdlWindow::fill_margins(SDL_Surface* surface, const SurfaceRect& dst) {
    const pc::Rgb b = shown_->border;
    Uint32 colour = SDL_MapRGB(surface->format, b.r, b.g, b.b);
    if (beep_on_) {
        // Light on a dark border, dark on a light one: seen whatever the
        // program chose.
        bool dark = b.r * 299 + b.g * 587 + b.b * 114 < 128 * 1000;
        colour = dark ? SDL_MapRGB(surface->format, kBeepLight, kBeepLight, kBeepLight)
                      : SDL_MapRGB(surface->format, kBeepDark, kBeepDark, kBeepDark);
    }
    const SDL_Rect margins[] = {{0, 0, surface->w, dst.y},
                                {0, dst.y + dst.h, surface->w, surface->h - dst.y - dst.h},
                                {0, dst.y, dst.x, dst.h},
                                {dst.x + dst.w, dst.y, surface->w - dst.x - dst.w, dst.h}};
    for (const SDL_Rect& m : margins)
        if (m.w > 0 && m.h > 0) SDL_FillRect(surface, &m, colour);
}

void SdlWindow::on_tone(pc::Machine& m, double hz) {
    audio_.set_tone(hz);
    if (!show_beeps_ || (hz > 0) == beep_on_) return;
    beep_on_ = hz > 0;
    if (beep_on_) m.log.add("beep shown");
    // Only the margin changes, at once: the program waits out its beep
    // without a retrace for the picture to go up at.
    SDL_Surface* surface = window_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (!surface) return;
    SurfaceRect dst = picture_in(surface);
    if (dst.w <= 0 || dst.h <= 0) return;
    fill_margins(surface, dst);
    SDL_UpdateWindowSurface(window_);
}

void SdlWindow::present() {
    if (!have_picture_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return;
    const SDL_PixelFormat* f = surface->format;
    SurfaceRect dst = picture_in(surface);
    if (dst.w <= 0 || dst.h <= 0) return;
    // The border round the picture; the picture covers the rest.
    fill_margins(surface, dst);
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    if (f->BytesPerPixel == 4) {
        // Each row of the picture in the surface's pixels, then as many
        // window rows as it covers (one for each, nearest first).
        std::vector<Uint32> row(size_t(dst.w));
        if (columns_.size() != size_t(dst.w)) {
            columns_.resize(size_t(dst.w));
            for (int x = 0; x < dst.w; ++x) columns_[size_t(x)] = int(int64_t(x) * kScreenW / dst.w);
        }
        int made = -1;
        for (int y = 0; y < dst.h; ++y) {
            int sy = int(int64_t(y) * kScreenH / dst.h);
            auto* out = reinterpret_cast<Uint32*>(static_cast<uint8_t*>(surface->pixels) +
                                                  size_t(dst.y + y) * size_t(surface->pitch)) +
                        dst.x;
            if (sy != made) {
                const pc::Rgb* in = shown_->pixels.data() + sy * kScreenW;
                Uint32 mapped[kScreenW];
                for (int x = 0; x < kScreenW; ++x)
                    mapped[x] = Uint32(in[x].r) << f->Rshift | Uint32(in[x].g) << f->Gshift |
                                Uint32(in[x].b) << f->Bshift | f->Amask;
                for (int x = 0; x < dst.w; ++x) row[size_t(x)] = mapped[columns_[size_t(x)]];
                made = sy;
            }
            std::memcpy(out, row.data(), row.size() * sizeof(Uint32));
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (f->BytesPerPixel != 4) {
        // An unusual surface: let the library convert and stretch.
        SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormatFrom(shown_->pixels.data(), kScreenW, kScreenH, 24,
                                                              kScreenW * 3, SDL_PIXELFORMAT_RGB24);
        if (pic) {
            SDL_Rect to{dst.x, dst.y, dst.w, dst.h};
            SDL_BlitScaled(pic, nullptr, surface, &to);
            SDL_FreeSurface(pic);
        }
    }
    SDL_UpdateWindowSurface(window_);
}

void SdlWindow::on_present(pc::Machine& m) {
    m.vga.scan_out(*picture_, m.frame_start_address());
    have_picture_ = true;
    // A picture that did not change is not drawn again (most of the time
    // nothing moves): the host's work follows what the screen does.
    if (!stale_ && picture_->border == shown_->border &&
        std::memcmp(picture_->pixels.data(), shown_->pixels.data(), sizeof picture_->pixels) == 0)
        return;
    std::swap(picture_, shown_);
    stale_ = false;
    present();
    if (frame_log_) {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        fprintf(frame_log_, "%llu %llu\n", (unsigned long long)m.clock.now_us(),
                (unsigned long long)(cpu.tv_sec * 1000000ull + uint64_t(cpu.tv_nsec) / 1000));
    }
}

void SdlWindow::on_window(pc::Machine& m) {
    // Called at every interrupt window, far more often than anyone can move.
    uint64_t now = m.clock.now_us();
    if (pumped_ && now - last_pump_us_ < kPumpEveryUs) return;
    pumped_ = true;
    last_pump_us_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(m, e);
}

uint64_t SdlWindow::input_due_us(pc::Machine&) { return pumped_ ? last_pump_us_ + kPumpEveryUs : 0; }

void SdlWindow::on_poll(pc::Machine& m) {
    pointer_.poll(m.mouse);
    if (player_) player_->on_poll(m);
}

void SdlWindow::screen_place(int wx, int wy, int* column, int* row) const {
    // Where the host's pointer is over the picture is where the program's
    // pointer goes, whatever the device: a place, not a movement.
    Rect r = picture_rect();
    *column = std::clamp((wx - r.x) * kScreenW / std::max(r.w, 1), 0, kScreenW - 1);
    *row = std::clamp((wy - r.y) * kScreenH / std::max(r.h, 1), 0, kScreenH - 1);
}

void SdlWindow::handle(pc::Machine& m, const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            if (ask_quit()) throw Stop{0, "closed"};
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                stale_ = true;
                present();
            }
            break;
        // Touches are taken as touches below, not again as the mouse
        // events the library makes of them.
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            int c, r;
            screen_place(e.motion.x, e.motion.y, &c, &r);
            pointer_.place(m.mouse, c, r);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : -1;
            int c, r;
            screen_place(e.button.x, e.button.y, &c, &r);
            pointer_.button(m.mouse, b, e.type == SDL_MOUSEBUTTONDOWN, c, r);
            break;
        }
        // One finger is the left button; the others are ignored while it is down.
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (finger_ >= 0 && e.tfinger.fingerId != finger_) break;
            if (finger_ < 0 && e.type != SDL_FINGERDOWN) break;
            int w, h, c, r;
            SDL_GetWindowSize(window_, &w, &h);
            screen_place(int(e.tfinger.x * float(w)), int(e.tfinger.y * float(h)), &c, &r);
            if (e.type == SDL_FINGERMOTION) {
                pointer_.place(m.mouse, c, r);
            } else {
                finger_ = e.type == SDL_FINGERDOWN ? e.tfinger.fingerId : -1;
                pointer_.button(m.mouse, 0, e.type == SDL_FINGERDOWN, c, r);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // Characters come as typed, shifted or not; only those a PC keyboard has.
            for (const char* p = e.text.text; *p; ++p) {
                char c = *p;
                if (c >= 0x20 && c < 0x7F) push_named(m, c == ' ' ? "Space" : std::string(1, c).c_str());
            }
            break;
        case SDL_KEYDOWN: key_down(m, e); break;
        default: break;
    }
}

void SdlWindow::key_down(pc::Machine& m, const SDL_Event& e) {
    SDL_Keycode sym = e.key.keysym.sym;
    bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
    if (sym == SDLK_F11) {
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        stale_ = true;
        present();
        return;
    }
    if ((ctrl && sym == SDLK_c) || sym == SDLK_PAUSE) {
        if (ctrl) m.dos.ctrl_break();
        return;
    }
    for (const SpecialKey& k : kSpecialKeys)
        if (k.sym == sym) {
            push_named(m, k.name);
            return;
        }
}

bool SdlWindow::ask_quit() {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_WARNING;
    box.window = window_;
    box.title = settings_.program.c_str();
    box.message = "Quit stopmo? Work not saved is lost.";
    box.numbuttons = 2;
    box.buttons = buttons;
    int chosen = 0;
    // The pointer must be seen to answer.
    SDL_ShowCursor(SDL_ENABLE);
    bool shown = SDL_ShowMessageBox(&box, &chosen) == 0;
    SDL_ShowCursor(SDL_DISABLE);
    // A host that cannot ask (no fonts for the box, say) still lets the user close.
    return shown ? chosen == 1 : true;
}

}  // namespace host
