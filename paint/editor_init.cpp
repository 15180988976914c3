// The editor's one-time set-up at start and its release at the end.
#include <cstring>

#include "gfx/display.h"
#include "gfx/planes.h"
#include "movie/frame_store.h"
#include "movie/working_palette.h"
#include "paint/editor.h"
#include "paint/editor_buffers.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/panel.h"
#include "paint/tools.h"
#include "pc/pc.h"
#include "shell/geometry.h"
#include "shell/main_window.h"
#include "ui/gadget.h"
#include "ui/window.h"

uint8_t* clipStore = nullptr;

// The panel's and the pointer's colours (blue, green, red).
const PaletteEntry kEditorInterfaceColours[8] = {
    {4, 4, 4, 0},   {50, 32, 50, 0}, {56, 56, 56, 0}, {24, 0, 24, 0},
    {12, 28, 56, 0}, {4, 52, 56, 0}, {24, 36, 12, 0}, {52, 32, 0, 0},
};
PaletteEntry editorPalette[16];

void editor_palette_load() { gfx_set_palette(editorPalette, 16); }

namespace {

// The panel is its own 320 x 44 surface, shown through the split line in
// the bottom 44 rows like the other screens' panels.
Window* open_panel() {
    WindowSpec request{};
    request.width = 320;
    request.height = kEditorPanelHeight;
    request.pen = 1;
    // Four planes: the colour places and indicators show the picture's
    // colours 8-15.
    request.depth = 4;
    request.splitLine = uint16_t(screenHeight - kEditorPanelHeight);
    return win_open(&request);
}

Window* open_picture() {
    WindowSpec request{};
    request.width = int16_t(screenWidth);
    request.height = int16_t(screenHeight);
    request.pen = 1;
    request.depth = 3;
    request.surfaceFlags = kSurfaceOwnBitmap;
    request.bitmap = &editorPages[kWindowPage];
    return win_open(&request);
}

}  // namespace

int paint_editor_init() {
    int16_t strip = int16_t(((screenHeight - 52) / 3) & ~7);
    editor.zoomStripHeight = strip;
    editor.zoomGap = int16_t(screenHeight - kEditorPanelHeight - 3 * strip);

    backgroundMode = 1;
    editor.lineTestMode = 0;
    for (int i = 0; i < kEditorPages; ++i) editorPages[i] = framePages[i];
    editorPicture = editorPanel = nullptr;
    backgroundBuffer = lineScratch = clipStore = nullptr;

    editor_set_brush(kFirstBrushId);
    editor.pen = 1;
    editor.tool = kToolFreehand;

    if (!editor_buffers_alloc()) return 0;
    clipStore = static_cast<uint8_t*>(pc::dos_farmalloc(uint32_t(planeSize) * numPlanes));
    if (!clipStore) return 0;

    // Display memory has no room left for a seventh full-screen surface
    // (the five frame pages and the main window fill it), so the library
    // picture lives on the main window's page, which nothing shows while
    // the editor runs; each entry into the editor starts it empty again.
    libraryPage.bytesPerRow = uint16_t(screenWidth / 8);
    libraryPage.rows = screenHeight;
    libraryPage.depth = 4;
    libraryPage.planes[0] = mainWindow ? mainWindow->bitmap.planes[0] : pc::FarPtr{};
    if (libraryPage.planes[0].is_null()) return 0;
    gfx_set_planes(libraryPage.planes[0], planeSize, 0, 0x08);

    editorPicture = open_picture();
    if (!editorPicture) return 0;
    win_refresh_gadgets(editorPicture);
    editorPanel = open_panel();
    if (!editorPanel) return 0;

    std::memcpy(editorPalette, kEditorInterfaceColours, sizeof kEditorInterfaceColours);
    std::memcpy(editorPalette + 8, workingPalette, 8 * sizeof(PaletteEntry));
    editor_palette_load();
    shape_gadget_pictures();
    mode_gadget_pictures(0);
    panel_draw(kLayoutNormal);

    for (uint8_t p = 0; p < 4; ++p) {
        planeViews[p] = editorPicture->bitmap;
        planeViews[p].depth = 1;
    }

    gfx_clear_planes(editorPicture->bitmap.planes[0], planeSize, 0, 0x0F);
    editor.paletteUndoPending = 0;
    return 1;
}

void paint_editor_free() {
    if (editorPanel) win_close(editorPanel);
    editorPanel = nullptr;
    if (editorPicture) {
        win_refresh_gadgets(editorPicture);
        win_close(editorPicture);
    }
    editorPicture = nullptr;
    editor_buffers_free();
    if (clipStore) pc::dos_farfree(clipStore);
    clipStore = nullptr;
    // The library page is the main window's surface: the main window gives it back.
    libraryPage.planes[0] = pc::FarPtr{};
}
