// DOS: files over the drive mapping, directories, search, drives, free
// space, vectors, keyboard status and direct console input, console output,
// the Ctrl-Break and critical-error callbacks, and the far heap.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "pc/pc.h"

namespace pc {

class Machine;

// Bytes a stream reads ahead from the host file at a time: a whole picture
// of the program's fits, so it comes in with one host read.
constexpr size_t kDosReadAhead = 32768;

class Dos {
public:
    explicit Dos(Machine& m);
    ~Dos();
    // Drive mapping from the configuration; resets current drive/directories and the heap.
    void reset();

    DosFile* fopen(const char* path, const char* mode);
    size_t fread(void* buf, size_t size, size_t n, DosFile* f);
    size_t fwrite(const void* buf, size_t size, size_t n, DosFile* f);
    int fgetc(DosFile* f);
    int fputc(int c, DosFile* f);
    int fseek(DosFile* f, long offset, int whence);
    long ftell(DosFile* f);
    int feof(DosFile* f);
    int fclose(DosFile* f);
    int remove(const char* path);
    int rename(const char* from, const char* to);
    int mkdir(const char* path);
    int rmdir(const char* path);
    int chdir(const char* path);
    int last_error() const { return errno_; }

    int findfirst(const char* pattern, uint8_t attrib, DosFind* f);
    int findnext(DosFind* f);

    unsigned getdrive() const;
    void setdrive(unsigned drive, unsigned* ndrives);
    int getcurdir(unsigned drive, char* dir);
    int getdiskfree(unsigned drive, DosDiskFree* df);

    FarPtr getvect(int intno);

    int kbhit();
    int getch();

    void set_ctrlbreak(CtrlBreakHandler h) { ctrlbreak_ = h; }
    void set_critical_error(CritErrHandler h) { criterr_ = h; }
    // The host's Ctrl-Break key: calls the program's callback.
    void ctrl_break();

    void* farmalloc(uint32_t size);
    void farfree(void* p);
    uint32_t farcoreleft() const;

    // The host folder of a drive letter ('C'), empty when the drive is not mapped.
    std::string drive_folder(char letter) const;
    // Where a DOS path leads on the host (see pc::dos_host_path).
    int host_path(const char* path, std::string* out) const;

    // For tests: the drive reports `bytes` free from now on, less what its
    // files grow by afterwards, as a disk with that much room left would.
    void set_free_bytes(char letter, uint32_t bytes);

    // A parsed DOS path and where it leads on the host (pc/dos_impl.h).
    struct Path;
    struct Target;

private:
    struct Impl;
    enum class Parse { Plain, Pattern, Lexical };

    // DOS path parsing and its host side (dos_paths.cpp).
    int parse(const char* path, Path* out, Parse how) const;
    // `root`, when given, is the drive's folder as drive_ready has just found it.
    int locate(const Path& p, Target* t, const std::string* root = nullptr) const;
    std::string shown(const char* path) const;
    // The drive's folder when it can be used; otherwise the critical error
    // runs and the call fails with the code the handler chose.
    bool drive_ready(char letter, bool writing, std::string* root = nullptr);
    // parse, drive_ready and locate in one: 0, or -1 with the DOS error set
    // (bad_name: the error for a refused last name).
    int resolve(const char* path, int bad_name, bool writing, Path* p, Target* t);
    int fail(int code) {
        errno_ = code;
        return -1;
    }

    DosFile* open_file(const Path& p, const char* mode);
    int console_char();

    struct FreeBytes {
        uint32_t bytes;  // free when set
        uint64_t used;   // bytes of the drive's files then
    };
    std::map<char, FreeBytes> free_bytes_;

    Machine& m_;
    std::unique_ptr<Impl> impl_;
    int errno_ = 0;
    CtrlBreakHandler ctrlbreak_ = nullptr;
    CritErrHandler criterr_ = nullptr;
};

}  // namespace pc
