// The paint editor set up on a headless PC as start-up leaves it, with the
// picture window on show, frames made from colour functions, and helpers to
// read the picture window, the editor's pages and the stored frames.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>

#include "ems/ems.h"
#include "gfx/storage.h"
#include "gfx/vmem.h"
#include "movie/frame_store.h"
#include "movie/frame_table.h"
#include "movie/sheet.h"
#include "movie/speed.h"
#include "movie/working_palette.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/frames.h"
#include "paint/tools.h"
#include "shell/frame_screen.h"
#include "shell/geometry.h"
#include "shell/list_display.h"
#include "shell/main_layout.h"
#include "shell/main_loop.h"
#include "shell/main_window.h"
#include "support/box_answers.h"
#include "support/machine_fixture.h"
#include "ui/input.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace testsupport {

using Colours = std::function<uint8_t(int x, int y)>;

class EditorPicturesTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        vmem_init();
        ptr_init();
        ASSERT_EQ(input_init(), 1);
        ptr_hide();
        win_init();
        frameScreen = nullptr;
        working_palette_init();
        geometry_init();
        sheet_init();
        speed_init();
        gadgets_shift_up();
        list_rows_init();
        frame_records_init();
        ASSERT_EQ(frame_store_init(), 1);
        ASSERT_TRUE(boxes_up());
        ASSERT_EQ(main_window_open(), 1);
        editor_state_init();
        ASSERT_EQ(paint_editor_init(), 1);
        std::memset(backgroundBuffer, 0, frameSize);
        std::memset(lineScratch, 0, uint32_t(planeSize) * 3);
        ems_init();
        movieInUse = 0;
        win_to_front(editorPicture);
        editor.panelShown = 1;
        // As an entry leaves it: plane 3 set, the picture in secondPen.
        picture_clear();
        editor.currentEntry = 0;
        backgroundMode = 0;
    }
    void TearDown() override {
        frames_free_all();
        paint_editor_free();
        main_window_close();
        boxes_down();
        MachineTest::TearDown();
    }

    static uint16_t offset_of(const BitMap& b) {
        return uint16_t(((b.planes[0].seg - 0xA000) << 4) + b.planes[0].off);
    }
    uint16_t window_base() const { return offset_of(editorPicture->bitmap); }
    uint16_t page_base(uint8_t page) const { return offset_of(editorPages[page]); }

    uint8_t at(int x, int y) const { return pixel(window_base(), x, y); }
    void put(int x, int y, uint8_t colour) { set_pixel(window_base(), x, y, colour); }
    // The whole window: picture colours over plane 3, as a frame picture shows.
    void paint_window(const Colours& colour) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) put(x, y, uint8_t(colour(x, y) | 8));
    }

    // Frame n made of the colours, stored as the frame table keeps frames.
    void make_frame(uint16_t n, const Colours& colour) {
        StorageMethod* s = storage_new(kFrameStoreBytes);
        ASSERT_NE(s, nullptr);
        const uint16_t scratch = page_base(kTextPage);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) set_pixel(scratch, x, y, colour(x, y));
        FrameRecord& r = frameTable[n];
        r.data = s->buffer;
        r.mask = s->buffer ? reinterpret_cast<uintptr_t>(s->buffer + frameSize) : kMaskInPair;
        r.method = s;
        r.size = frameSize;
        r.size = s->store(&editorPages[kTextPage], &r.data, r.size, &r.mask, s->page);
        if (n > exposureSheet.highestFrame) exposureSheet.highestFrame = n;
    }
    static void sheet_of(std::initializer_list<uint16_t> frames) {
        ExposureSheet& s = exposureSheet;
        for (auto& e : s.entries) e = 0;
        s.count = 0;
        for (uint16_t f : frames) {
            s.entries[s.count++] = f;
            if (f) ++frameTable[f].useCount;
        }
    }
    // Frame n's colour at (x, y), as its store holds it.
    uint8_t frame_at(uint16_t n, int x, int y) {
        FrameRecord& r = frameTable[n];
        r.method->showAlone(&editorPages[kUndoPage], &r.data, r.method->page);
        return uint8_t(pixel(page_base(kUndoPage), x, y) & 7);
    }
    // Every stored pixel of frame n, read once.
    std::vector<uint8_t> frame_pixels(uint16_t n) {
        FrameRecord& r = frameTable[n];
        r.method->showAlone(&editorPages[kUndoPage], &r.data, r.method->page);
        std::vector<uint8_t> v(320 * 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) v[size_t(y * 320 + x)] = uint8_t(pixel(page_base(kUndoPage), x, y) & 7);
        return v;
    }
    // Bit (x, y) of a plane buffer of the plane layout.
    static bool buffer_bit(const uint8_t* plane, int x, int y) { return plane[y * 40 + x / 8] & (0x80 >> (x % 8)); }
    // The pages hold the same pixels, all four planes.
    ::testing::AssertionResult same_pixels(uint16_t a, uint16_t b) const {
        for (int p = 0; p < 4; ++p)
            for (uint32_t i = 0; i < 8000; ++i)
                if (m.vga.plane_byte(p, a + i) != m.vga.plane_byte(p, b + i))
                    return ::testing::AssertionFailure() << "plane " << p << " byte " << i << " differs";
        return ::testing::AssertionSuccess();
    }
};

}  // namespace testsupport
