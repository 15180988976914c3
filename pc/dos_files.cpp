// Buffered files as the C run time keeps them, over host file descriptors.
// Text mode turns 0x0A into 0x0D 0x0A on writing and each 0x0D 0x0A pair
// back into 0x0A on reading; every other byte, 0x0D and 0x1A included,
// stands for itself. Positions are the host file's byte offsets.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pc/dos_impl.h"
#include "pc/machine.h"

namespace pc {

struct DosFile {
    int fd = -1;
    bool text = true, readable = false, writable = false, append = false;
    uint64_t pos = 0;  // where the next read or write takes place
    // Raw bytes read ahead: rlen bytes of the file from rbase.
    uint8_t rbuf[kDosReadAhead];
    uint64_t rbase = 0;
    size_t rlen = 0;
    // Bytes written but not yet handed to the host, which start at wbase.
    std::vector<uint8_t> wbuf;
    uint64_t wbase = 0;
    bool eof = false, error = false;
};

namespace {

// DOS allows as many open files as FILES= gives, less the five standard handles.
constexpr size_t kMaxOpenFiles = 15;
// Bytes written are held until this many are waiting, as the run time's
// buffer holds them; a write of kStraightThrough bytes or more goes to the
// disk at once, so that a short write shows in its own count.
constexpr size_t kWriteBuffer = 4096;
constexpr size_t kStraightThrough = 512;

bool flush(DosFile* f) {
    if (f->wbuf.empty()) return true;
    size_t done = 0;
    while (done < f->wbuf.size()) {
        ssize_t n = pwrite(f->fd, f->wbuf.data() + done, f->wbuf.size() - done, off_t(f->wbase + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == f->wbuf.size();
    if (!ok) {
        f->error = true;
        f->pos = f->wbase + done;
    }
    f->wbuf.clear();
    return ok;
}

// The raw byte at offset `off`, -1 past the end or on a read error.
int byte_at(DosFile* f, uint64_t off) {
    if (off < f->rbase || off >= f->rbase + f->rlen) {
        ssize_t n;
        do n = pread(f->fd, f->rbuf, sizeof f->rbuf, off_t(off));
        while (n < 0 && errno == EINTR);
        f->rbase = off;
        f->rlen = n > 0 ? size_t(n) : 0;
        if (n < 0) f->error = true;
        if (f->rlen == 0) return -1;
    }
    return f->rbuf[off - f->rbase];
}

// One character of the stream, as the program reads it.
int get_char(DosFile* f) {
    int c = byte_at(f, f->pos);
    if (c < 0) {
        f->eof = true;
        return -1;
    }
    ++f->pos;
    // The pair may straddle two read-aheads: byte_at fetches the next one.
    if (f->text && c == 0x0D && byte_at(f, f->pos) == 0x0A) {
        ++f->pos;
        c = 0x0A;
    }
    return c;
}

// Queues bytes at the stream's position (the end, in append mode).
void put_raw(DosFile* f, const uint8_t* p, size_t n) {
    if (f->wbuf.empty()) {
        f->rlen = 0;
        if (f->append) {
            struct stat st;
            if (fstat(f->fd, &st) == 0) f->pos = uint64_t(st.st_size);
        }
        f->wbase = f->pos;
    }
    f->wbuf.insert(f->wbuf.end(), p, p + n);
    f->pos += n;
}

bool ready_to_read(DosFile* f) {
    if (!f->readable) {
        f->error = true;
        return false;
    }
    return flush(f);
}

struct OpenMode {
    int flags = 0;
    bool readable = false, writable = false, append = false, text = true, must_exist = false;
    const char* word = "read";
};

bool parse_mode(const char* mode, OpenMode* m) {
    if (!mode) return false;
    bool plus = false;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == '+') plus = true;
        else if (*p == 'b') m->text = false;
        else if (*p == 't') m->text = true;
        else return false;
    }
    switch (mode[0]) {
        case 'r': m->flags = 0; m->must_exist = true; m->word = "read"; break;
        case 'w': m->flags = O_CREAT | O_TRUNC; m->word = "write"; break;
        case 'a': m->flags = O_CREAT; m->append = true; m->word = "append"; break;
        default: return false;
    }
    m->readable = mode[0] == 'r' || plus;
    m->writable = mode[0] != 'r' || plus;
    m->flags |= m->readable && m->writable ? O_RDWR : m->writable ? O_WRONLY : O_RDONLY;
    if (plus) m->word = "update";
    return true;
}

}  // namespace

void Dos::Impl::close_all() {
    for (DosFile* f : files) {
        flush(f);
        ::close(f->fd);
        delete f;
    }
    files.clear();
    recent = nullptr;
}

DosFile* Dos::fopen(const char* path, const char* mode) {
    OpenMode om;
    if (!parse_mode(mode, &om)) {
        errno_ = kInvalidAccess;
        return nullptr;
    }
    Path p;
    int e = parse(path, &p, Parse::Plain);
    DosFile* f = nullptr;
    if (e == kBadLastName)
        errno_ = om.must_exist ? kPathNotFound : kAccessDenied;
    else if (e)
        errno_ = e;
    else
        f = open_file(p, mode);
    m_.log.add("open " + shown(path) + " " + om.word + (f ? " ok" : " fail"));
    return f;
}

DosFile* Dos::open_file(const Path& p, const char* mode) {
    OpenMode om;
    parse_mode(mode, &om);
    std::string root;
    if (!drive_ready(p.drive, om.writable, &root)) return nullptr;
    if (impl_->files.size() >= kMaxOpenFiles) {
        fail(kTooManyFiles);
        return nullptr;
    }
    Target t;
    if (int e = locate(p, &t, &root)) {
        fail(e);
        return nullptr;
    }
    if (t.exists && !t.is_file) {
        fail(kAccessDenied);
        return nullptr;
    }
    if (!t.exists && om.must_exist) {
        fail(kFileNotFound);
        return nullptr;
    }
    if (t.exists && om.writable && t.read_only) {
        fail(kAccessDenied);
        return nullptr;
    }
    // A new name is made fresh: whatever appeared there meanwhile (a link
    // out of the drive, say) is refused rather than followed.
    int flags = om.flags | O_CLOEXEC | O_NOFOLLOW | (t.exists ? 0 : O_EXCL);
    if (!t.exists) impl_->before_change(t.host);
    int fd = ::open(t.host.c_str(), flags, 0666);
    if (fd < 0) {
        fail(dos_error_from_host(errno, false));
        return nullptr;
    }
    if (!t.exists) impl_->after_change(t.host, true);
    auto* f = new DosFile;
    f->fd = fd;
    f->text = om.text;
    f->readable = om.readable;
    f->writable = om.writable;
    f->append = om.append;
    impl_->files.insert(f);
    return f;
}

size_t Dos::fread(void* buf, size_t size, size_t n, DosFile* f) {
    if (!impl_->is_open(f) || size == 0 || n == 0 || !ready_to_read(f)) return 0;
    if (n > SIZE_MAX / size) n = SIZE_MAX / size;
    auto* out = static_cast<uint8_t*>(buf);
    size_t want = size * n, got = 0;
    if (f->text) {
        while (got < want) {
            int c = get_char(f);
            if (c < 0) break;
            out[got++] = uint8_t(c);
        }
    } else {
        while (got < want) {
            if (byte_at(f, f->pos) < 0) {
                f->eof = true;
                break;
            }
            size_t have = size_t(f->rbase + f->rlen - f->pos);
            size_t take = std::min(have, want - got);
            memcpy(out + got, f->rbuf + (f->pos - f->rbase), take);
            got += take;
            f->pos += take;
        }
    }
    return got / size;
}

int Dos::fgetc(DosFile* f) {
    if (!impl_->is_open(f)) return -1;
    // A byte of a binary stream already read ahead, as most are: at once.
    if (!f->text && f->readable && f->wbuf.empty() && f->pos >= f->rbase && f->pos < f->rbase + f->rlen)
        return f->rbuf[f->pos++ - f->rbase];
    if (!ready_to_read(f)) return -1;
    return get_char(f);
}

size_t Dos::fwrite(const void* buf, size_t size, size_t n, DosFile* f) {
    if (!impl_->is_open(f) || size == 0 || n == 0) return 0;
    if (!f->writable) {
        f->error = true;
        return 0;
    }
    if (n > SIZE_MAX / size) n = SIZE_MAX / size;
    const auto* in = static_cast<const uint8_t*>(buf);
    // Each item's end in the bytes that reach the disk, so that a short
    // write reports the items written whole.
    std::vector<uint8_t> raw;
    std::vector<size_t> ends(n);
    raw.reserve(size * n);
    if (!f->text) {
        raw.assign(in, in + size * n);
        for (size_t i = 0; i < n; ++i) ends[i] = (i + 1) * size;
    } else {
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < size; ++j) {
                uint8_t c = in[i * size + j];
                if (c == 0x0A) raw.push_back(0x0D);
                raw.push_back(c);
            }
            ends[i] = raw.size();
        }
    }
    bool straight = raw.size() >= kStraightThrough;
    if ((straight || f->wbuf.size() + raw.size() > kWriteBuffer) && !flush(f)) return 0;
    put_raw(f, raw.data(), raw.size());
    uint64_t start = f->pos - raw.size();  // where this call's bytes begin
    if (!straight && f->wbuf.size() < kWriteBuffer) return n;
    if (flush(f)) return n;
    size_t written = f->pos > start ? size_t(f->pos - start) : 0, items = 0;
    while (items < n && ends[items] <= written) ++items;
    return items;
}

int Dos::fputc(int c, DosFile* f) {
    if (!impl_->is_open(f)) return -1;
    if (!f->writable) {
        f->error = true;
        return -1;
    }
    uint8_t pair[2] = {0x0D, uint8_t(c)};
    bool cr = f->text && pair[1] == 0x0A;
    put_raw(f, cr ? pair : pair + 1, cr ? 2 : 1);
    if (f->wbuf.size() >= kWriteBuffer && !flush(f)) return -1;
    return pair[1];
}

int Dos::fseek(DosFile* f, long offset, int whence) {
    if (!impl_->is_open(f) || !flush(f)) return -1;
    int64_t base;
    switch (whence) {
        case 0: base = 0; break;
        case 1: base = int64_t(f->pos); break;
        case 2: {
            struct stat st;
            if (fstat(f->fd, &st) != 0) return -1;
            base = st.st_size;
            break;
        }
        default: return -1;
    }
    int64_t to = base + offset;
    if (to < 0) return -1;
    f->pos = uint64_t(to);
    f->eof = false;
    return 0;
}

long Dos::ftell(DosFile* f) {
    if (!impl_->is_open(f)) return -1;
    return long(f->pos);
}

int Dos::feof(DosFile* f) { return impl_->is_open(f) && f->eof ? 1 : 0; }

int Dos::fclose(DosFile* f) {
    if (!impl_->files.erase(f)) return -1;
    if (impl_->recent == f) impl_->recent = nullptr;
    bool ok = flush(f);
    ok = ::close(f->fd) == 0 && ok;
    delete f;
    return ok ? 0 : -1;
}

}  // namespace pc
