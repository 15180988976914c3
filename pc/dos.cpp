// Placeholder: the DOS services are being written; every call fails for now.
#include "pc/dos.h"

#include "pc/machine.h"

namespace pc {

struct Dos::Impl {};

Dos::Dos(Machine& m) : m_(m), impl_(std::make_unique<Impl>()) {}
Dos::~Dos() = default;
void Dos::reset() {}
DosFile* Dos::fopen(const char*, const char*) { errno_ = 2; return nullptr; }
size_t Dos::fread(void*, size_t, size_t, DosFile*) { return 0; }
size_t Dos::fwrite(const void*, size_t, size_t, DosFile*) { return 0; }
int Dos::fgetc(DosFile*) { return -1; }
int Dos::fputc(int, DosFile*) { return -1; }
int Dos::fseek(DosFile*, long, int) { return -1; }
long Dos::ftell(DosFile*) { return -1; }
int Dos::feof(DosFile*) { return 1; }
int Dos::fclose(DosFile*) { return -1; }
int Dos::remove(const char*) { return -1; }
int Dos::rename(const char*, const char*) { return -1; }
int Dos::mkdir(const char*) { return -1; }
int Dos::rmdir(const char*) { return -1; }
int Dos::chdir(const char*) { return -1; }
int Dos::findfirst(const char*, uint8_t, DosFind*) { return 18; }
int Dos::findnext(DosFind*) { return 18; }
unsigned Dos::getdrive() const { return 3; }
void Dos::setdrive(unsigned, unsigned* n) { if (n) *n = 3; }
int Dos::getcurdir(unsigned, char* dir) { dir[0] = 0; return 0; }
int Dos::getdiskfree(unsigned, DosDiskFree*) { return -1; }
FarPtr Dos::getvect(int intno) {
    uint8_t* v = m_.ram() + intno * 4;
    return FarPtr{uint16_t(v[2] | v[3] << 8), uint16_t(v[0] | v[1] << 8)};
}
int Dos::kbhit() { m_.interrupt_window(); return m_.keyboard.has_key(); }
int Dos::getch() { return 0; }
void Dos::ctrl_break() { if (ctrlbreak_) ctrlbreak_(); }
void* Dos::farmalloc(uint32_t) { return nullptr; }
void Dos::farfree(void*) {}
uint32_t Dos::farcoreleft() const { return 0; }
std::string Dos::drive_folder(char) const { return {}; }

}  // namespace pc
