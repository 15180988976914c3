// ByteRun1: a literal of k bytes is the byte k - 1 and the bytes; a repeat
// of k copies of v is the byte -(k - 1) and v. Runs of three or more equal
// bytes become repeats, and so do two equal bytes that begin a literal.
#include <cstring>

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
    pc::FarPtr from = *source;
    Output out{*dest};

    uint8_t c = pc::peekb(from);
    from = from + 1;
    buffer[0] = c;
    uint8_t lastc = c;
    int nbuf = 1;
    int rstart = 0;
    Mode mode = Mode::Literal;

    for (uint32_t i = 1; i < count; ++i) {
        c = pc::peekb(from);
        from = from + 1;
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

    *source = from;
    *dest = out.at;
    return out.produced;
}
