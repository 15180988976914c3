// The program's calls, routed to the bound machine.
#include "pc/pc.h"

#include <cstdio>
#include <cstring>

#include "pc/machine.h"

namespace pc {

namespace {
// Forwards the program's free functions to one process-wide machine, which bind sets and machine()
// looks up for each call. Many calls pass straight through; others split words into byte accesses,
// fill in registers, or turn clock time into fields. bind only stores the pointer, so whoever
// binds a machine keeps it alive while calls are made, and bind(nullptr) leaves none bound.
Machine* g_machine = nullptr;
}

void bind(Machine* m) { g_machine = m; }
bool bound() { return g_machine != nullptr; }
// Aborts instead of returning, so callers use the reference without a check.
Machine& machine() {
    if (!g_machine) {
        fputs("pc: no machine bound\n", stderr);
        abort();
    }
    return *g_machine;
}

uint8_t inp(uint16_t port) { return machine().in(port); }
void outp(uint16_t port, uint8_t value) { machine().out(port, value); }
uint16_t inpw(uint16_t port) {
    // A statement of its own puts the low port first: C++ leaves the order of the two sides of |
    // open, and a port read can change the device.
    uint8_t lo = machine().in(port);
    return uint16_t(lo | machine().in(uint16_t(port + 1)) << 8);
}
void outpw(uint16_t port, uint16_t value) {
    machine().out(port, uint8_t(value));
    machine().out(uint16_t(port + 1), uint8_t(value >> 8));
}

// A plain flag, not a count: one enable undoes several disables. Enabling opens no window itself,
// so waiting mouse events stay pending until the next one.
void disable_interrupts() { machine().set_interrupts(false); }
void enable_interrupts() { machine().set_interrupts(true); }

void watch_display(FarPtr box, uint16_t rows, uint16_t bytes, uint16_t pitch, DisplayWatchHandler handler) {
    // Cut to 20 bits as Machine::read and write do, so the box and the accesses compare alike:
    // 0x100000 becomes 0.
    machine().watch_display(box.linear() & 0xFFFFF, rows, bytes, pitch, handler);
}
void unwatch_display() { machine().unwatch_display(); }
bool display_watched() { return machine().display_watched(); }

uint8_t peekb(FarPtr p) { return machine().read(p.linear()); }
void pokeb(FarPtr p, uint8_t v) { machine().write(p.linear(), v); }
uint16_t peekw(FarPtr p) {
    return uint16_t(peekb(p) | peekb(p + 1) << 8);
}
void pokew(FarPtr p, uint16_t v) {
    pokeb(p, uint8_t(v));
    pokeb(p + 1, uint8_t(v >> 8));
}
void pokel(FarPtr p, uint32_t v) {
    Machine& m = machine();
    // 0x11223344 is stored as 44 33 22 11, lowest address first.
    for (int i = 0; i < 4; ++i) m.write((p + uint16_t(i)).linear(), uint8_t(v >> (8 * i)));
}
// The source comes first here; the three calls below take the destination first.
void movedata(FarPtr from, FarPtr to, uint16_t n) { machine().move(from, to, n); }
void fmemset(FarPtr to, uint8_t value, uint16_t n) { machine().fill(to, value, n); }
void fmemcpy(FarPtr to, const uint8_t* from, uint16_t n) { machine().write_run(to, from, n); }
void fmemread(uint8_t* to, FarPtr from, uint16_t n) { machine().read_run(from, to, n); }
// Only p itself is tested, not the bytes after it. Access through the pointer bypasses the
// adapter, the display watch and the ROM check in Machine::write.
uint8_t* host_ptr(FarPtr p) {
    uint32_t lin = p.linear() & 0xFFFFF;
    if (lin >= 0xA0000 && lin < 0xB0000) return nullptr;
    return machine().ram() + lin;
}

FarPtr conv_alloc(uint32_t bytes) { return machine().cpu.alloc(bytes); }
void conv_free(FarPtr block) { machine().cpu.free(block); }
bool far_call(FarPtr entry) { return machine().cpu.far_call(entry); }

// Passes no HostRefs, so mouse service 0Ch called this way clears the handler; installing one
// takes int86x.
void int86(int intno, REGS* in, REGS* out) { int86x(intno, in, out, nullptr, nullptr); }
void int86x(int intno, REGS* in, REGS* out, SREGS* s, const HostRefs* refs) {
    // Working on a copy lets in and out be the same structure, as in bios_ticks.
    REGS r = *in;
    machine().interrupt(intno, r, s, refs);
    *out = r;
}

DosFile* dos_fopen(const char* path, const char* mode) { return machine().dos.fopen(path, mode); }
size_t dos_fread(void* buf, size_t size, size_t n, DosFile* f) { return machine().dos.fread(buf, size, n, f); }
size_t dos_fwrite(const void* buf, size_t size, size_t n, DosFile* f) {
    return machine().dos.fwrite(buf, size, n, f);
}
int dos_fgetc(DosFile* f) { return machine().dos.fgetc(f); }
int dos_fputc(int c, DosFile* f) { return machine().dos.fputc(c, f); }
int dos_fseek(DosFile* f, long offset, int whence) { return machine().dos.fseek(f, offset, whence); }
long dos_ftell(DosFile* f) { return machine().dos.ftell(f); }
int dos_feof(DosFile* f) { return machine().dos.feof(f); }
int dos_fclose(DosFile* f) { return machine().dos.fclose(f); }
int dos_remove(const char* path) { return machine().dos.remove(path); }
int dos_rename(const char* from, const char* to) { return machine().dos.rename(from, to); }
int dos_mkdir(const char* path) { return machine().dos.mkdir(path); }
int dos_rmdir(const char* path) { return machine().dos.rmdir(path); }
int dos_chdir(const char* path) { return machine().dos.chdir(path); }
int dos_errno() { return machine().dos.last_error(); }
int dos_findfirst(const char* pattern, uint8_t attrib, DosFind* f) {
    return machine().dos.findfirst(pattern, attrib, f);
}
int dos_findnext(DosFind* f) { return machine().dos.findnext(f); }
unsigned dos_getdrive() { return machine().dos.getdrive(); }
void dos_setdrive(unsigned drive, unsigned* ndrives) { machine().dos.setdrive(drive, ndrives); }
int dos_getcurdir(unsigned drive, char* dir) { return machine().dos.getcurdir(drive, dir); }
int dos_getdiskfree(unsigned drive, DosDiskFree* df) { return machine().dos.getdiskfree(drive, df); }
FarPtr dos_getvect(int intno) { return machine().dos.getvect(intno); }
int dos_kbhit() { return machine().dos.kbhit(); }
int dos_getch() { return machine().dos.getch(); }
void dos_puts(const char* text) { machine().console_write(text); }
void dos_set_ctrlbreak(CtrlBreakHandler h) { machine().dos.set_ctrlbreak(h); }
void dos_set_critical_error(CritErrHandler h) { machine().dos.set_critical_error(h); }
// Returns a host pointer; memory that a far-called routine must reach comes from conv_alloc.
void* dos_farmalloc(uint32_t size) { return machine().dos.farmalloc(size); }
void dos_farfree(void* p) { machine().dos.farfree(p); }
uint32_t dos_farcoreleft() { return machine().dos.farcoreleft(); }

void dos_delay(unsigned ms) {
    Machine& m = machine();
    // Widened before multiplying: 5,000,000 ms is 5,000,000,000 us, too large for 32 bits.
    m.clock.sleep(uint64_t(ms) * 1000);
    m.interrupt_window();
}

uint32_t bios_ticks() {
    REGS r{};
    r.h.ah = 0;
    int86(0x1A, &r, &r);
    // CX holds the high word: CX = 1, DX = 2 gives 65538.
    return uint32_t(r.x.cx) << 16 | r.x.dx;
}

void dos_gettime(uint8_t* hour, uint8_t* min, uint8_t* sec, uint8_t* hund) {
    Machine& m = machine();
    // Spin and window come before the reading, so a loop polling the time still lets input in.
    m.clock.spin(1000);
    m.interrupt_window();
    // Hundredths of a second: 3,723,450,000 us gives 372345, which splits into 01:02:03.45.
    uint64_t cs = m.clock.now_us() / 10000;
    if (hund) *hund = uint8_t(cs % 100);
    if (sec) *sec = uint8_t(cs / 100 % 60);
    if (min) *min = uint8_t(cs / 6000 % 60);
    if (hour) *hour = uint8_t(cs / 360000 % 24);
}

LiveView live_view() {
    const Config& c = machine().config();
    return LiveView{c.live, c.live_interval_s};
}

void log_event(const char* line) { machine().log.add(line); }

void card_standby() { machine().card.standby(); }

void host_notice(const char* text) { machine().notice(text); }

int dos_host_path(const char* path, char* out, size_t size) {
    std::string host;
    int found = machine().dos.host_path(path, &host);
    // Size 0 writes nothing; otherwise the text is cut to size - 1 characters and terminated, and
    // the result does not tell of a cut.
    if (size) snprintf(out, size, "%s", host.c_str());
    return found;
}

// Leaves by throwing Halt through the program's own frames, so a catch-all handler there would
// stop it short of the launcher.
void power_off(int code) { machine().power_off(code); }

}  // namespace pc
