// ByteRun1: a literal of k bytes is the byte k - 1 and the bytes; a repeat
// of k copies of v is the byte -(k - 1) and v. Runs of three or more equal
// bytes become repeats, and so do two equal bytes that begin a literal.
#include <algorithm>
#include <cstring>
#include <vector>

#include "iff/picture.h"
#include "pc/pc.h"

namespace {

enum class Mode { Literal, Repeat };

struct Output {
    uint8_t* at;
    uint32_t produced = 0;

    void literal(const uint8_t* bytes, int k) {
        *at++ = uint8_t(k - 1);
        std::memcpy(at, bytes, size_t(k));
        at += k;
        produced += uint32_t(k) + 1;
    }
    void repeat(int k, uint8_t v) {
        *at++ = uint8_t(-(k - 1));
        *at++ = v;
        produced += 2;
    }
};

}  // namespace

uint32_t pack_row(pc::FarPtr* source, uint8_t** dest, uint32_t count) {
    // A repeat may start as late as byte 127 and grow to 129 entries
    // before it is emitted, so the pending bytes can reach index 255.
    uint8_t buffer[256];
    // The row comes out of display memory in one string move, as the bytes
    // are read in turn anyway; a row wider than the buffer is read in pieces.
    // (An empty row still reads and packs its first byte.)
    const uint32_t reading = count ? count : 1;
    uint8_t row[512];
    std::vector<uint8_t> wide;
    uint8_t* bytes = row;
    if (reading > sizeof row) {
        wide.resize(reading);
        bytes = wide.data();
    }
    for (uint32_t done = 0; done < reading;) {
        auto piece = uint16_t(std::min<uint32_t>(reading - done, 0x8000));
        pc::fmemread(bytes + done, *source + uint16_t(done), piece);
        done += piece;
    }
    Output out{*dest};

    uint8_t c = bytes[0];
    buffer[0] = c;
    uint8_t lastc = c;
    int nbuf = 1;
    int rstart = 0;
    Mode mode = Mode::Literal;

    for (uint32_t i = 1; i < count; ++i) {
        c = bytes[i];
        buffer[nbuf++] = c;
        if (mode == Mode::Literal) {
            if (nbuf > 128) {
                out.literal(buffer, nbuf - 1);
                buffer[0] = c;
                nbuf = 1;
                rstart = 0;
            } else if (c == lastc) {
                if (nbuf - rstart >= 3) {
                    if (rstart > 0) out.literal(buffer, rstart);
                    mode = Mode::Repeat;
                } else if (rstart == 0) {
                    mode = Mode::Repeat;
                }
            } else {
                rstart = nbuf - 1;
            }
        } else if (c != lastc || nbuf - rstart > 128) {
            out.repeat(nbuf - 1 - rstart, lastc);
            buffer[0] = c;
            nbuf = 1;
            rstart = 0;
            mode = Mode::Literal;
        }
        lastc = c;
    }
    if (mode == Mode::Literal)
        out.literal(buffer, nbuf);
    else
        out.repeat(nbuf - rstart, lastc);

    *source = *source + uint16_t(reading);
    *dest = out.at;
    return out.produced;
}
