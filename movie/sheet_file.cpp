// The ".xsh" file: a 116-byte header with big-endian fields, then one
// 7-byte ASCII record per entry, all through text-mode translation.
#include <cstdio>
#include <cstring>

#include "iff/byte_order.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "pc/pc.h"
#include "shell/alerts.h"

namespace {

constexpr char kHeaderText[] = "Stopix_Cam  AMIGA_PC";  // with its zero byte: 21 bytes
constexpr size_t kHeaderSize = 116;
constexpr size_t kRecordSize = 7;
constexpr size_t kOffVersion = 22, kOffOne = 26, kOffCount = 30, kOffSpeed = 32;
constexpr size_t kOffSpare = 36;  // 36..115, with byte 21, not interpreted
constexpr uint32_t kVersion = 101;


// The uninterpreted bytes of the last header read, written back as they stood.
uint8_t lastHeader[kHeaderSize];

bool sheet_file_name(char* out, size_t size, const char* basePath) {
    int n = std::snprintf(out, size, "%s.xsh", basePath);
    return n > 0 && size_t(n) < size;
}

void put_long(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
    swap_long(p);
}

void put_word(uint8_t* p, uint16_t v) {
    std::memcpy(p, &v, 2);
    swap_word(p);
}

// The decimal number at the start of a record, as the run time reads one:
// optional blanks, an optional sign, digits. Everything after is ignored.
long record_number(const uint8_t* rec) {
    size_t i = 0;
    while (i < kRecordSize && (rec[i] == ' ' || (rec[i] >= '\t' && rec[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < kRecordSize && (rec[i] == '+' || rec[i] == '-')) negative = rec[i++] == '-';
    long v = 0;
    while (i < kRecordSize && rec[i] >= '0' && rec[i] <= '9') v = v * 10 + (rec[i++] - '0');
    return negative ? -v : v;
}

// The list ends early: keep what was read, blank the rest.
void sheet_cut(uint16_t count) {
    ExposureSheet& s = exposureSheet;
    s.count = count;
    for (uint16_t i = count; i < kSheetEntries; ++i) s.entries[i] = 0;
}

}  // namespace

void sheet_header_forget() { std::memset(lastHeader, 0, sizeof lastHeader); }

uint16_t sheet_read(const char* basePath) {
    ExposureSheet& s = exposureSheet;
    char name[128];
    pc::DosFile* f = sheet_file_name(name, sizeof name, basePath) ? pc::dos_fopen(name, "rt") : nullptr;
    if (!f) {
        show_error_alert(kAlertFileNotFound);
        return 0;
    }
    frames_free_all();
    sheet_clear();
    s.highestFrame = 0;

    uint8_t header[kHeaderSize];
    if (pc::dos_fread(header, 1, kHeaderSize, f) != kHeaderSize) {
        s.count = 0;
        pc::dos_fclose(f);
        show_error_alert(kAlertNotStpx);
        return 0;
    }
    if (std::memcmp(header, kHeaderText, sizeof kHeaderText) != 0) {
        pc::dos_fclose(f);
        show_error_alert(kAlertNotStpx);
        return 0;
    }
    std::memcpy(lastHeader, header, kHeaderSize);

    swap_long(header + kOffVersion);
    swap_long(header + kOffOne);
    swap_word(header + kOffCount);
    swap_long(header + kOffSpeed);
    uint16_t count;
    uint32_t speedField;
    std::memcpy(&count, header + kOffCount, 2);
    std::memcpy(&speedField, header + kOffSpeed, 4);
    mainKnob = uint16_t(speedField);
    // The movie's speed is what a save writes back, until a slider moves.
    speedPosition = mainKnob;

    uint16_t n = count > kSheetEntries ? kSheetEntries : count;
    uint16_t read = 0;
    bool damaged = false;
    for (; read < n; ++read) {
        uint8_t rec[kRecordSize];
        if (pc::dos_fread(rec, 1, kRecordSize, f) != kRecordSize) break;
        long v = record_number(rec);
        // Only numbers that have a frame record can stand in the sheet; one
        // that has none ends the list as a damaged file.
        if (v < 0 || v >= long(kFrameRecords)) {
            damaged = true;
            break;
        }
        s.entries[read] = uint16_t(v);
        if (int16_t(v) > int16_t(s.highestFrame)) s.highestFrame = uint16_t(v);
    }
    s.top = 0;
    pc::dos_fclose(f);
    if (read == n && !damaged) {
        s.count = n;
        return 1;
    }
    sheet_cut(read);
    show_error_alert(kAlertNotStpx);
    return 0;
}

uint16_t sheet_write(const char* basePath) {
    char name[128];
    return sheet_file_name(name, sizeof name, basePath) ? sheet_write_file(name) : 0;
}

uint16_t sheet_write_file(const char* name) {
    ExposureSheet& s = exposureSheet;
    if (s.count > kSheetEntries) s.count = kSheetEntries;

    uint8_t header[kHeaderSize];
    std::memcpy(header, lastHeader, kHeaderSize);
    std::memcpy(header, kHeaderText, sizeof kHeaderText);
    put_long(header + kOffVersion, kVersion);
    put_long(header + kOffOne, 1);
    put_word(header + kOffCount, s.count);
    put_long(header + kOffSpeed, speedPosition);

    pc::DosFile* f = pc::dos_fopen(name, "wt");
    if (!f) return 0;
    bool ok = pc::dos_fwrite(header, 1, kHeaderSize, f) == kHeaderSize;
    for (uint16_t i = 0; ok && i < s.count; ++i) {
        char rec[kRecordSize] = {};
        std::snprintf(rec, sizeof rec, "%u", unsigned(s.entries[i]));
        ok = pc::dos_fwrite(rec, 1, kRecordSize, f) == kRecordSize;
    }
    // The run time may hold the last records until the file is closed: a
    // close that fails has lost them.
    if (pc::dos_fclose(f) != 0) ok = false;
    return ok ? 1 : 0;
}
