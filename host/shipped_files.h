// The files that ship with the program. The launcher writes them into a
// fresh drive C: on first start; the table itself is made at build time
// from the built files, so the program carries them inside.
#pragma once

namespace host {

struct ShippedFile {
    const char* name;  // the DOS name, upper case as DOS shows it
    const unsigned char* data;
    unsigned long size;
};

// the files a fresh drive C: gets, with their DOS names ("STPXT.PIC")
const ShippedFile* shipped_files(unsigned* count);

}  // namespace host
