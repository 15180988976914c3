/*
 * Turns the command line into a Settings, or into a message saying why it cannot. parse_options
 * walks the arguments once, left to right, finds each name in the table built by options(),
 * settles where its value comes from and passes it to that entry's handler. A handler checks the
 * value and stores it at once; on a bad value it returns false with a phrase in why, which
 * parse_options works into the message. A repeated option therefore overwrites its earlier
 * setting, though --drive does so only for the same letter, and a failed parse leaves the earlier
 * settings in place.
 */
#include "host/options.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace host {

namespace {

namespace fs = std::filesystem;

// Accepts digits only: a sign, a space or an empty text fails, and *v is written only on success.
// Base 0 means decimal unless a 0x prefix is followed by something, so "0x300" gives 768, "010"
// gives 10 and a bare "0x" fails at the x.
bool parse_unsigned(const std::string& t, unsigned long max, unsigned long* v, int base = 10) {
    if (t.empty()) return false;
    size_t digits_from = 0;
    if (base == 0) {
        base = 10;
        if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
            base = 16;
            digits_from = 2;
        }
    }
    unsigned long n = 0;
    for (size_t i = digits_from; i < t.size(); ++i) {
        char c = t[i];
        int d = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : 99;
        // The 99 given to any other character fails here in every base, as does a hex letter in a
        // decimal number.
        if (d >= base) return false;
        n = n * unsigned(base) + unsigned(d);
        // Checked after each digit, so n never exceeds max before the next multiplication. With
        // the small limits used here a long run of digits is refused before it could wrap.
        if (n > max) return false;
    }
    *v = n;
    return true;
}

// Falls back to "stopmo" when argv[0] is missing or empty, or ends in a slash and so has no file
// name part.
std::string base_name(const char* argv0) {
    if (!argv0 || !*argv0) return "stopmo";
    std::string name = fs::path(argv0).filename().string();
    return name.empty() ? "stopmo" : name;
}

using Handler = std::function<bool(const std::string& value, Settings* s, std::string* why)>;

struct Option {
    bool takes_value;
    Handler handle;
};

Handler number_into(unsigned long min, unsigned long max, std::function<void(Settings*, unsigned long)> set,
                    int base = 10) {
    // Captures by copy, because the handler stays in the static table long after min, max and set
    // have gone out of scope.
    return [=](const std::string& v, Settings* s, std::string* why) {
        unsigned long n;
        // The order matters: n has no value until parse_unsigned succeeds, so the lower bound is
        // tested second.
        if (!parse_unsigned(v, max, &n, base) || n < min) {
            *why = "expects a number from " + std::to_string(min) + " to " + std::to_string(max);
            return false;
        }
        set(s, n);
        return true;
    };
}

Handler flag(std::function<void(Settings*)> set) {
    return [=](const std::string&, Settings* s, std::string*) {
        set(s);
        return true;
    };
}

bool drive_option(const std::string& v, Settings* s, std::string* why) {
    size_t eq = v.find('=');
    char letter = v.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(v[0])));
    // The first '=' must be the second character, which makes v[0] the whole drive name; later
    // ones belong to the folder, so "d=a=b" maps D to "a=b". The length test refuses "D=" with
    // nothing after it.
    if (eq != 1 || letter < 'A' || letter > 'Z' || v.size() < 3) {
        *why = "expects X=DIR with a drive letter X";
        return false;
    }
    std::error_code ec;
    // A relative folder is resolved against the current directory now, so the stored mapping does
    // not depend on a later change of directory.
    fs::path dir = fs::absolute(v.substr(2), ec);
    if (ec || !fs::is_directory(dir, ec)) {
        *why = "folder " + v.substr(2) + " does not exist";
        return false;
    }
    s->config.drives[letter] = dir.lexically_normal().string();
    return true;
}

bool timeout_option(const std::string& v, Settings* s, std::string* why) {
    char* end = nullptr;
    double t = v.empty() ? 0 : std::strtod(v.c_str(), &end);
    // The empty test comes first because end is still null in that case. A character left at end
    // refuses "5s", and isfinite refuses "inf" and "nan", which strtod accepts.
    if (v.empty() || *end || !std::isfinite(t) || t <= 0 || t > 1e7) {
        *why = "expects a number of seconds above 0";
        return false;
    }
    s->timeout_s = t;
    return true;
}

bool camera_option(const std::string& v, Settings* s, std::string* why) {
    if (v == "list") {
        s->list_cameras = true;
        return true;
    }
    std::error_code ec;
    // The words test and none win over files of the same name; such a file can still be given as
    // "./test".
    if (v != "test" && v != "none" && !fs::exists(v, ec)) {
        *why = "expects test, none, list, or an image, folder, video file or camera device that exists";
        return false;
    }
    s->config.camera = v;
    return true;
}

const std::map<std::string, Option>& options() {
    // Built on the first call and kept, so the iterators and references parse_options takes from
    // it stay valid.
    static const std::map<std::string, Option> table = {
        {"--drive", {true, drive_option}},
        {"--headless", {false, flag([](Settings* s) { s->headless = true; })}},
        {"--script",
         {true,
          [](const std::string& v, Settings* s, std::string* why) {
              // load_script writes its own message into why, and parse_options passes that on
              // unchanged.
              s->has_script = load_script(v, &s->script, why);
              return s->has_script;
          }}},
        {"--log",
         {true,
          [](const std::string& v, Settings* s, std::string* why) {
              if (v.empty()) {
                  *why = "expects a file name";
                  return false;
              }
              s->log_path = v;
              return true;
          }}},
        {"--frame-log",
         {true,
          [](const std::string& v, Settings* s, std::string* why) {
              if (v.empty()) {
                  *why = "expects a file name";
                  return false;
              }
              s->frame_log_path = v;
              return true;
          }}},
        {"--timeout", {true, timeout_option}},
        {"--no-mouse", {false, flag([](Settings* s) { s->config.mouse = false; })}},
        {"--adapter",
         {true,
          [](const std::string& v, Settings* s, std::string* why) {
              if (v != "ega" && v != "vga") {
                  *why = "expects ega or vga";
                  return false;
              }
              s->config.adapter = v == "ega" ? pc::Adapter::Ega : pc::Adapter::Vga;
              return true;
          }}},
        {"--vram",
         {true,
          [](const std::string& v, Settings* s, std::string* why) {
              unsigned long kb;
              // Zero needs its own test because 0 % 64 is also 0; what remains is 64, 128, 192 and
              // 256.
              if (!parse_unsigned(v, 256, &kb) || kb == 0 || kb % 64 != 0) {
                  *why = "expects 64, 128, 192 or 256";
                  return false;
              }
              s->config.vram_kb = unsigned(kb);
              return true;
          }}},
        {"--ems-pages", {true, number_into(0, 32768, [](Settings* s, unsigned long n) { s->config.ems_pages = int(n); })}},
        {"--conv-kb", {true, number_into(0, 4194303, [](Settings* s, unsigned long n) { s->config.conv_kb = uint32_t(n); })}},
        {"--camera", {true, camera_option}},
        {"--card-port",
         {true, number_into(0, 0xFFFF, [](Settings* s, unsigned long n) { s->config.card_port = uint16_t(n); }, 0)}},
        {"--scale", {true, number_into(1, 16, [](Settings* s, unsigned long n) { s->scale = int(n); })}},
        {"--fullscreen", {false, flag([](Settings* s) { s->fullscreen = true; })}},
        {"--aspect", {false, flag([](Settings* s) { s->aspect = true; })}},
        {"--visible-beep", {false, flag([](Settings* s) { s->visible_beep = true; })}},
    };
    return table;
}

}  // namespace

std::string usage(const std::string& program) {
    // This text is not generated from the table, so an option added, removed or given another
    // range there must be changed here by hand.
    return "Usage: " + program + R"( [OPTION]...
Runs the stop-motion animation maker on a PC of its own.

  --drive X=DIR      map DOS drive X to the folder DIR (repeatable); C: is a
                     per-user data folder unless given
  --headless         no window and no sound; the clock moves only when the
                     program waits, so every run of a script is the same
  --script FILE      feed the input actions of FILE (also in a window)
  --log FILE         write the machine's event log to FILE
  --timeout S        headless only: end the run after S seconds (default 60)
  --frame-log FILE   in a window: write a line for each new picture shown, the
                     time and the process's processor time in microseconds
  --no-mouse         no mouse driver
  --adapter ega|vga  the display adapter (default vga)
  --vram KB          display memory: 64, 128, 192 or 256 (default 256)
  --ems-pages N      16 KB pages of expanded memory, 0 = no manager (default 2048)
  --conv-kb N        ordinary memory for the program, in KB
  --camera SRC       the digitizer's source: test, an image file, a folder of
                     images, a video file or a camera device; none = no card;
                     list = show the cameras and the other sources, and end
  --card-port P      the card's base port, decimal or 0x hex (default 0x300)
  --scale N          window size as a multiple of 320 x 200 (default: fitted)
  --fullscreen       start in full screen (F11 toggles)
  --aspect           show the pictures in a monitor's 4:3 shape
  --visible-beep     in a window: flash its margin for each beep, as it does
                     when there is no sound
  --help             show this help
  --version          show the program's version

Exit status: the program's own (0) when it ends itself; 1 when the PC could
not be set up; 2 for bad options; 3 when the script ended first; 4 when the
timeout struck.
)";
}

Parsed parse_options(int argc, char** argv, Settings* s, std::string* error) {
    *s = Settings{};
    s->program = base_name(argc > 0 ? argv[0] : nullptr);
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Seen only where an option name is expected: in "--log --help" the second word is the
        // log's file name. Returning at once leaves later arguments unchecked, while an earlier
        // bad one has already been reported.
        if (arg == "--help") return Parsed::Help;
        if (arg == "--version") return Parsed::Version;
        std::string name = arg, value;
        // Kept apart from value so that "--log=" counts as an empty value given, and does not take
        // the next argument instead.
        bool inline_value = false;
        // Splits at the first '=' only, so "--drive=C=/films" gives the name "--drive" and the
        // value "C=/films".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inline_value = true;
        }
        auto it = options().find(name);
        // Stray words without dashes end here too, since no table entry matches them.
        if (it == options().end()) {
            *error = "unknown option '" + arg + "'";
            return Parsed::Bad;
        }
        const Option& opt = it->second;
        if (opt.takes_value && !inline_value) {
            if (i + 1 >= argc) {
                *error = "option " + name + " needs a value";
                return Parsed::Bad;
            }
            // Advancing i consumes the value, so the loop does not read it again as an option.
            value = argv[++i];
        } else if (!opt.takes_value && inline_value) {
            *error = "option " + name + " takes no value";
            return Parsed::Bad;
        }
        std::string why;
        // The handler's phrase completes a sentence: "--scale 20" gives "option --scale expects a
        // number from 1 to 16, not '20'".
        if (!opt.handle(value, s, &why)) {
            // Script errors carry their own file and line.
            *error = name == "--script" ? why : "option " + name + " " + why + ", not '" + value + "'";
            return Parsed::Bad;
        }
    }
    // Copied once after the loop, so the machine's configuration agrees with the host's setting
    // wherever --headless stood.
    s->config.headless = s->headless;
    // Decided only after every argument has passed, so a bad option after "--camera list" is still
    // reported.
    return s->list_cameras ? Parsed::ListCameras : Parsed::Run;
}

}  // namespace host
