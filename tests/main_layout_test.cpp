// The main screen's layout and its list: the panel as drawn, the gadgets
// moved into place, the rows, the number boxes and the scroll bar; and the
// screen as the whole program shows it after start-up.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "host/launcher.h"
#include "host/options.h"
#include "host/script.h"
#include "host/shipped_files.h"
#include "shell/program.h"
#include "support/main_screen_fixture.h"
#include "support/png_reader.h"
#include "support/program_run.h"
#include "ui/gadget.h"

namespace {

using MainLayout = testsupport::MainScreenTest;

constexpr unsigned bit(int colour) { return 1u << colour; }

TEST_F(MainLayout, PanelIsDrawnAsLaidOut) {
    struct Sample {
        int x, y;
        uint8_t colour;
        const char* what;
    } samples[] = {
        {0, 0, 1, "left panel"},          {84, 199, 1, "left panel"},
        {85, 0, 0, "panel edge"},         {85, 199, 0, "panel edge"},
        {86, 100, 3, "background"},       {319, 0, 3, "background"},
        {13, 39, 6, "trough frame"},      {26, 163, 6, "trough frame"},
        {14, 40, 3, "trough"},            {25, 162, 3, "trough"},
        {47, 14, 6, "list frame"},        {78, 181, 6, "list frame"},
        {47, 100, 6, "list frame"},       {78, 15, 6, "list frame"},
        {48, 15, 3, "list column"},       {77, 180, 3, "list column"},
        {159, 126, 6, "track top"},       {249, 141, 6, "track bottom"},
        {159, 127, 1, "track"},           {199, 135, 1, "track"},
        {169, 147, 6, "box 1 frame"},     {202, 157, 6, "box 1 frame"},
        {207, 147, 6, "box 2 frame"},     {240, 157, 6, "box 2 frame"},
        {159, 62, 0, "pencil shadow"},    {101, 62, 0, "pencil shadow"},
        {159, 15, 0, "pencil shadow"},    {100, 62, 3, "past the shadow"},
        {230, 55, 0, "brush shadow"},     {314, 60, 0, "clapperboard shadow"},
        {153, 115, 0, "dustbin shadow"},  {242, 109, 0, "cabinet shadow"},
        {313, 118, 0, "door shadow"},     {314, 119, 3, "past the shadow"},
    };
    for (const auto& s : samples) EXPECT_EQ(at(s.x, s.y), s.colour) << s.what << " at " << s.x << ", " << s.y;
    EXPECT_EQ(mainWindow->pen, 1);
    EXPECT_TRUE(at_rest());
}

TEST_F(MainLayout, GadgetsSitOnTheScreenOnceMovedUp) {
    const uint16_t chain[] = {0, 1, 5, 2, 3, 4, 6, 7, 8, 9, 19, 20, 13, 14, 15, 16, 17, 12, 11, 10};
    // A second start-up in the same process must not move them twice.
    gadgets_shift_up();
    Gadget* g = mainWindow->gadgets;
    for (uint16_t id : chain) {
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->id, id);
        g = g->next;
    }
    EXPECT_EQ(g, nullptr);
    struct Place {
        uint16_t id;
        int16_t left, top;
    } places[] = {{0, 223, 162}, {8, 160, 128}, {19, 52, 20}, {13, 170, 5}, {12, 8, 167}, {10, 15, 41}};
    for (const auto& p : places) {
        EXPECT_EQ(main_gadget(p.id)->left, p.left) << p.id;
        EXPECT_EQ(main_gadget(p.id)->top, p.top) << p.id;
    }
}

TEST_F(MainLayout, PicturesUseTheirPlanes) {
    // Transport and notch pictures show in colours 4 and 5 only; the list
    // arrows (drawn off their buttons' corners) in 0, 1, 4 and 5.
    EXPECT_EQ(colours_in(223, 162, 245, 185) & ~(bit(4) | bit(5)), 0u);
    EXPECT_EQ(colours_in(142, 126, 158, 141) & ~(bit(4) | bit(5)), 0u);
    EXPECT_EQ(colours_in(8, 13, 33, 35) & ~(bit(0) | bit(1) | bit(4) | bit(5)), 0u);
    EXPECT_EQ(colours_in(6, 167, 31, 189) & ~(bit(0) | bit(1) | bit(4) | bit(5)), 0u);
    // The speed knob stands in the middle of its track.
    EXPECT_NE(colours_in(200, 128, 209, 139), bit(1));
    EXPECT_EQ(colours_in(165, 128, 195, 139), bit(1));
}

TEST_F(MainLayout, RowPickStaysOnTheList) {
    struct Case {
        int16_t y, row;
    } cases[] = {{20, 0}, {28, 0}, {29, 1}, {168, 14}, {169, 15}, {178, 15}, {179, 15}};
    for (const auto& c : cases) EXPECT_EQ(list_row_at(c.y), c.row) << "y " << c.y;
}

TEST_F(MainLayout, ScrollingFromTheKnob) {
    struct Case {
        uint16_t count, top, row, pot;
        uint16_t wantTop, wantRow;
    } cases[] = {
        {17, 0, 0, 0xFFFF, 1, 0},   // the last page
        {17, 0, 0, 32768, 1, 0},    // just past half a row rounds up
        {17, 0, 3, 32767, 0, 3},    // just short of it stays
        {17, 1, 0, 0, 0, 1},        // back to the top; the entry stays selected
        {100, 0, 5, 0xFFFF, 84, 0}, // the selection moves onto the page
        {100, 84, 15, 0, 0, 15},
        {16, 0, 4, 0xFFFF, 0, 4},   // a list that fits does not scroll
    };
    for (const auto& c : cases) {
        set_count(c.count, c.top, c.row);
        main_gadget(kListScrollBarId)->special->vertPot = c.pot;
        list_scroll_from_knob();
        EXPECT_EQ(exposureSheet.top, c.wantTop) << c.count << " entries, pot " << c.pot;
        EXPECT_EQ(exposureSheet.row, c.wantRow) << c.count << " entries, pot " << c.pot;
    }
}

TEST_F(MainLayout, ScrollBarFollowsTheList) {
    struct Case {
        uint16_t count, top;
        uint16_t pot, body;
    } cases[] = {
        {0, 0, 0, 0xFFFF},        {16, 0, 0, 0xFFFF},  {17, 0, 0, 61680},  {17, 1, 65535, 61680},
        {499, 0, 0, 2096},        {499, 100, 13500, 2096},
        {499, 483, 65205, 2096},  // the last whole page: not quite the bottom
        {499, 484, 0xFFFF, 2096},
    };
    const PropState* s = main_gadget(kListScrollBarId)->special;
    for (const auto& c : cases) {
        set_count(c.count, c.top);
        scrollbar_update();
        EXPECT_EQ(s->vertPot, c.pot) << c.count << " entries from " << c.top;
        EXPECT_EQ(s->vertBody, c.body) << c.count << " entries from " << c.top;
        EXPECT_EQ(s->horizPot, 0);
    }
    // The knob is drawn to match: 499 entries give a knob of 121 x 2096 / 65535 rows.
    set_count(499, 0);
    scrollbar_update();
    EXPECT_EQ(colours_in(15, 45, 24, 161), bit(3));
    EXPECT_NE(colours_in(15, 41, 24, 43), bit(3));
}

TEST_F(MainLayout, NumberBoxes) {
    struct Case {
        uint16_t count, top, row;
        bool frameShown;
        const char* position;
    } cases[] = {
        {3, 0, 0, true, "001"},
        {3, 0, 1, false, "002"},   // a blank entry
        {3, 0, 3, false, "004"},   // the append place
        {499, 483, 15, true, "499"},
        {499, 484, 15, false, "500"},
    };
    for (const auto& c : cases) {
        set_count(c.count, c.top, c.row);
        exposureSheet.entries[1] = 0;
        info_boxes_draw();
        EXPECT_STREQ(rowText[kNumberLabel], c.position);
        unsigned box1 = colours_in(170, 148, 201, 156);
        EXPECT_EQ(box1, c.frameShown ? bit(1) | bit(5) : bit(1)) << c.position;
        // Box 2's three digits fill its cells from x = 213.
        EXPECT_EQ(colours_in(208, 148, 212, 156), bit(1)) << c.position;
        EXPECT_TRUE(colours_in(213, 149, 236, 156) & bit(5)) << c.position;
    }
}

TEST_F(MainLayout, ListRowsAndSelection) {
    set_sheet({7, 0, 123, 45}, 0, 2);
    list_redraw();
    // Row 0: "7" in the third cell only; row 1 (blank): nothing; row 2
    // selected: its bar in 1 and its text in 3; row 3 in 5 on 3.
    EXPECT_EQ(colours_in(51, 19, 66, 28), bit(3));
    EXPECT_EQ(colours_in(67, 20, 74, 27), bit(3) | bit(5));
    EXPECT_EQ(colours_in(48, 29, 77, 38), bit(3));
    EXPECT_EQ(colours_in(48, 39, 77, 48), bit(1) | bit(3));
    EXPECT_EQ(colours_in(48, 49, 77, 58), bit(3) | bit(5));
    EXPECT_EQ(colours_in(48, 59, 77, 180), bit(3));
    EXPECT_EQ(rowLabels[2].frontPen, 5);

    // An entry fewer leaves no trace of the one that went, whether the
    // selection is on an entry or on the append place.
    set_sheet({7, 0, 123}, 0, 0);
    list_redraw();
    EXPECT_EQ(colours_in(48, 59, 77, 180), bit(3));
    set_sheet({7, 0}, 0, 2);
    list_redraw();
    EXPECT_EQ(colours_in(48, 39, 77, 48), bit(1));
    EXPECT_EQ(colours_in(48, 49, 77, 180), bit(3));

    // A blank entry back in its normal look shows no number either.
    set_sheet({7, 0, 123}, 0, 1);
    list_redraw();
    row_draw_normal();
    EXPECT_EQ(colours_in(48, 29, 77, 38), bit(3));
    EXPECT_STREQ(rowText[1], "");

    // The empty sheet: only the append place, selected.
    set_sheet({}, 0, 0);
    list_area_clear();
    list_redraw();
    EXPECT_EQ(colours_in(48, 19, 77, 28), bit(1));
    EXPECT_EQ(colours_in(48, 29, 77, 180), bit(3));
}

TEST_F(MainLayout, RowInEditing) {
    set_sheet({7, 123}, 0, 1);
    list_redraw();
    std::strcpy(rowText[1], "123");
    row_draw_editing(1, rowText[1] + 2);
    EXPECT_STREQ(editBuffer, "123");
    EXPECT_STREQ(rowText[1], "3");
    // The first two digits in 3 on the row's bar, the cursor cell reversed.
    EXPECT_EQ(colours_in(48, 29, 66, 38), bit(1) | bit(3));
    EXPECT_EQ(colours_in(67, 30, 74, 37), bit(3) | bit(5));
    EXPECT_EQ(rowLabels[1].drawMode, 0);
    EXPECT_EQ(rowLabels[1].frontPen, 5);
    EXPECT_EQ(rowLabels[1].backPen, 3);

    // The append place: an empty cursor cell and an empty buffer.
    exposureSheet.row = 2;
    row_draw_editing(2, "");
    EXPECT_STREQ(editBuffer, "");
    EXPECT_STREQ(rowText[2], " ");
    EXPECT_EQ(colours_in(48, 39, 66, 48), bit(1));
    EXPECT_EQ(colours_in(67, 40, 74, 47), bit(3));
}

}  // namespace

// ---------------------------------------------------------------------------
// The whole program, headless: what the display shows once start-up is done.

namespace {

namespace fs = std::filesystem;

// The main palette entry whose colour lies nearest a shot's pixel.
int nearest_entry(const testsupport::Png& png, int x, int y) {
    const uint8_t* p = &png.rgb[(size_t(y) * png.width + size_t(x)) * 3];
    int best = -1;
    long bestDistance = 0;
    for (int i = 0; i < 16; ++i) {
        const PaletteEntry& e = kMainPalette[i];
        long dr = p[0] - e.red * 255 / 63, dg = p[1] - e.green * 255 / 63, db = p[2] - e.blue * 255 / 63;
        long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

TEST(MainScreenRun, StartUpShowsTheMainScreenAsLaidOut) {
    fs::path dir = testsupport::seeded_drive("stopmo_main_screen_run");
    host::Settings s = testsupport::headless_on(dir);
    std::string error;
    const std::string shot = (dir / "main.png").string();
    ASSERT_TRUE(host::parse_script("wait 2\nshot " + shot + "\n", &s.script, &error)) << error;
    s.has_script = true;
    EXPECT_EQ(host::run(s, program_main), host::kStatusScriptEnded);

    testsupport::Png png;
    ASSERT_TRUE(testsupport::read_png(shot, &png));
    struct Sample {
        int x, y, colour;
        const char* what;
    } samples[] = {
        {0, 0, 1, "left panel"},       {84, 199, 1, "left panel"},   {85, 100, 0, "panel edge"},
        {319, 199, 3, "background"},   {13, 39, 6, "trough frame"},  {26, 163, 6, "trough frame"},
        {47, 14, 6, "list frame"},     {78, 181, 6, "list frame"},   {60, 170, 3, "list column"},
        {48, 19, 1, "append place"},   {77, 28, 1, "append place"},  {48, 29, 3, "list column"},
        {159, 127, 1, "speed track"},  {159, 141, 6, "track edge"},  {202, 157, 6, "box frame"},
        {170, 148, 1, "box 1"},        {201, 156, 1, "box 1"},       {208, 148, 1, "box 2"},
        {159, 62, 0, "pencil shadow"}, {230, 55, 0, "brush shadow"}, {314, 60, 0, "clapperboard shadow"},
        {153, 115, 0, "dustbin shadow"}, {242, 109, 0, "cabinet shadow"}, {313, 118, 0, "door shadow"},
    };
    for (const auto& c : samples) EXPECT_EQ(nearest_entry(png, c.x, c.y), c.colour) << c.what << " at " << c.x << ", " << c.y;
    // Box 2 reads 001: its digits lie in the cells from x = 213.
    bool digits = false;
    for (int y = 149; y <= 156; ++y)
        for (int x = 213; x < 237; ++x) digits = digits || nearest_entry(png, x, y) == 5;
    EXPECT_TRUE(digits);
    fs::remove_all(dir);
}

}  // namespace
