// What the program sees of its PC: I/O ports, the first megabyte of memory
// (display memory through the adapter), software interrupts, and the DOS C
// run-time services. Every call goes to the machine bound with pc::bind.
#pragma once
#include <cstddef>
#include <cstdint>

#include "pc/display_watch.h"
#include "pc/types.h"

namespace pc {

class Machine;

// The machine the calls below reach. A test builds a Machine of its own and
// binds it; the launcher binds the one it runs the program on.
void bind(Machine* m);
Machine& machine();
bool bound();

// --- I/O ports ---------------------------------------------------------------
uint8_t inp(uint16_t port);
void outp(uint16_t port, uint8_t value);
uint16_t inpw(uint16_t port);
void outpw(uint16_t port, uint16_t value);  // low byte to port, high byte to port + 1

// The processor's interrupt flag (CLI / STI): while interrupts are off the
// mouse handler does not run.
void disable_interrupts();
void enable_interrupts();

// --- Memory of the first megabyte (A000:0000 goes through the adapter) ------
uint8_t peekb(FarPtr p);
void pokeb(FarPtr p, uint8_t v);
uint16_t peekw(FarPtr p);           // little-endian, as the CPU reads a word
void pokew(FarPtr p, uint16_t v);
void pokel(FarPtr p, uint32_t v);   // one 32-bit store: four byte writes upward
uint8_t* host_ptr(FarPtr p);        // plain RAM/ROM only (not display memory); null otherwise
// The run time's movedata and _fmemset: n bytes upward, one at a time
// (in display memory each read loads the latches, as a string move does).
void movedata(FarPtr from, FarPtr to, uint16_t n);
void fmemset(FarPtr to, uint8_t value, uint16_t n);
// _fmemcpy from ordinary memory: n bytes upward, each written in turn.
void fmemcpy(FarPtr to, const uint8_t* from, uint16_t n);
// _fmemcpy into ordinary memory: n bytes upward, each read in turn.
void fmemread(uint8_t* to, FarPtr from, uint16_t n);

// The box of display memory the pointer is drawn in: rows of bytes, pitch
// apart, from box. Any access of the program that touches it runs between
// the handler's take-away and put-back (display_watch.h).
void watch_display(FarPtr box, uint16_t rows, uint16_t bytes, uint16_t pitch, DisplayWatchHandler handler);
void unwatch_display();
// Whether this machine has a box watched: the pointer is drawn on it.
bool display_watched();

// --- A driver loaded into memory -------------------------------------------
// Conventional memory that a far-called routine can reach (its image, the
// buffers it fills); a null pointer when there is none to be had.
FarPtr conv_alloc(uint32_t bytes);
void conv_free(FarPtr block);
// Far-calls the routine at entry; true when it returned, false when it ran
// away or faulted (the call is then abandoned).
bool far_call(FarPtr entry);

// --- Software interrupts (10h, 11h, 13h, 16h, 1Ah, 33h, 67h) ---------------
void int86(int intno, REGS* in, REGS* out);
void int86x(int intno, REGS* in, REGS* out, SREGS* s, const HostRefs* refs = nullptr);

// --- DOS services ----------------------------------------------------------
// Files. Mode strings as the C run time takes them: "r", "w", "a", "r+",
// "w+", with "b" for binary and "t" (or nothing) for text mode, whose
// translation turns 0x0A into 0x0D 0x0A on writing and 0x0D 0x0A into 0x0A
// on reading. Paths are DOS paths: "C:\DIR\NAME.EXT", relative or absolute.
struct DosFile;
DosFile* dos_fopen(const char* path, const char* mode);
size_t dos_fread(void* buf, size_t size, size_t n, DosFile* f);
size_t dos_fwrite(const void* buf, size_t size, size_t n, DosFile* f);
int dos_fgetc(DosFile* f);                      // -1 at end or error
int dos_fputc(int c, DosFile* f);               // -1 on error
int dos_fseek(DosFile* f, long offset, int whence);  // 0 on success
long dos_ftell(DosFile* f);
int dos_feof(DosFile* f);
int dos_fclose(DosFile* f);                     // 0 on success
int dos_remove(const char* path);               // 0 on success
int dos_rename(const char* from, const char* to);
int dos_mkdir(const char* path);                // 0 on success, -1 and dos_errno otherwise
int dos_rmdir(const char* path);
int dos_chdir(const char* path);                // changes the directory of the path's drive
int dos_errno();                                // last DOS error code (2 = file not found, ...)

// Directory search. Attributes as DOS has them.
enum : uint8_t { DOS_A_RDONLY = 0x01, DOS_A_HIDDEN = 0x02, DOS_A_SYSTEM = 0x04,
                 DOS_A_VOLID = 0x08, DOS_A_SUBDIR = 0x10, DOS_A_ARCH = 0x20 };
struct DosFind {
    uint8_t reserved[21];    // the search's own state
    uint8_t attrib;
    uint16_t wr_time, wr_date;
    uint32_t size;
    char name[256];          // long names are kept whole
};
int dos_findfirst(const char* pattern, uint8_t attrib, DosFind* f);  // 0 when found
int dos_findnext(DosFind* f);                                         // 0 when found

// Drives and directories. Drive numbers: 1 = A for getdrive/setdrive.
unsigned dos_getdrive();
void dos_setdrive(unsigned drive, unsigned* ndrives);      // ndrives: logical drive count
int dos_getcurdir(unsigned drive, char* dir);              // drive 0 = default; dir without drive and leading '\' (64 bytes)
struct DosDiskFree {
    uint16_t total_clusters, avail_clusters, sectors_per_cluster, bytes_per_sector;
};
int dos_getdiskfree(unsigned drive, DosDiskFree* df);      // drive 0 = default; 0 on success

FarPtr dos_getvect(int intno);

// Keyboard (DOS input status, direct console input without echo).
int dos_kbhit();
int dos_getch();

// Console output, as the program prints its messages.
void dos_puts(const char* text);  // written as it stands (no newline added)

// Callbacks the machine calls from its interrupts.
using CtrlBreakHandler = int (*)();                      // non-zero: carry on
// Critical error: the handler chooses how DOS ends the failing call.
enum class HardErrAction { Ignore = 0, Retry = 1, Abort = 2, Fail = 3 };
using CritErrHandler = HardErrAction (*)(uint16_t ax, uint16_t di);
void dos_set_ctrlbreak(CtrlBreakHandler h);
void dos_set_critical_error(CritErrHandler h);

// The far heap of ordinary memory, with a budget.
void* dos_farmalloc(uint32_t size);    // null when the budget is spent
void dos_farfree(void* p);
uint32_t dos_farcoreleft();

// Time.
void dos_delay(unsigned ms);                                // busy wait as the run time's delay()
uint32_t bios_ticks();                                      // time of day, 18.2 ticks a second (int 1Ah)
void dos_gettime(uint8_t* hour, uint8_t* min, uint8_t* sec, uint8_t* hund);

// The launcher's choice for the capture screen: a live camera view, and the
// time-lapse interval in seconds. Off, 10 s, unless the launcher said so.
struct LiveView {
    bool on;
    uint16_t interval_s;
};
LiveView live_view();

// One line in the machine's event log. Screens that are not drawn yet
// report through it what they would have shown.
void log_event(const char* line);

// The program has closed its capture screen. A card's camera would simply
// stay plugged in; the host's camera behind this card is shared with other
// programs and costs the host while it streams, so it is let go until the
// card is looked at again.
void card_standby();

// A line for the user on the host's terminal (standard error), and in the
// event log as "notice <text>": what the program's own screens cannot say
// in full, such as the host file behind a DOS name.
void host_notice(const char* text);

// Where the DOS path leads on the host, written into out (cut to size):
// the file or folder it names, or the name it would be made as. 1 when it
// names something that is there, 0 when nothing is, -1 when its drive is
// not mapped (out is then empty).
int dos_host_path(const char* path, char* out, size_t size);

// Ends the program with a return code: the front-end shuts down and the
// process exits. Never returns (throws pc::Halt to the launcher or test).
[[noreturn]] void power_off(int code);

struct Halt {
    int code;
};

}  // namespace pc
