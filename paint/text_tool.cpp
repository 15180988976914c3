// The text tool: characters of the 8 x 8 font typed into the picture at a
// cursor placed by a click. Backspace takes a character away by copying
// the picture back from the text page, the picture as it was when the
// place was chosen.
#include <cstring>

#include "paint/editor.h"
#include "paint/editor_pages.h"
#include "paint/editor_state.h"
#include "paint/editor_windows.h"
#include "paint/text.h"
#include "paint/tools.h"
#include "shell/geometry.h"
#include "ui/window.h"

namespace {

constexpr int kLineChars = 80;
constexpr int16_t kGlyph = 8;     // a character's width and height
constexpr int16_t kLineStep = 9;  // from one text line to the next

constexpr uint16_t kKeyBackspace = 8, kKeyEnter = 13;
constexpr uint16_t kKeyUp = 328, kKeyLeft = 331, kKeyRight = 333, kKeyDown = 336, kKeyF1 = 315;

struct TextState {
    int16_t lineStartX;      // where Enter and wrapping go back to
    int16_t placingPending;  // from choosing the tool until the first click
    int16_t justPlaced;      // from a click until the first key
    int16_t cursorDrawn;
    int16_t cursorX, cursorTop;
    int16_t count, end, column;  // 1 + typed, the highest count, 1 + cursor column
    char line[kLineChars + 1];
    uint8_t savedBrushWidth, savedBrushHeight;
};
TextState text{};

int16_t width() { return int16_t(screenWidth); }
int16_t height() { return int16_t(screenHeight); }
int16_t text_x() { return editorPicture->textX; }
int16_t text_y() { return editorPicture->textY; }
void set_text_pos(int16_t x, int16_t y) { win_set_text_pos(editorPicture, x, y); }

void line_reset() {
    text.count = text.end = text.column = 1;
    text.line[0] = '\0';
}

void save_pages() {
    undo_save();
    page_save_rows(1, 0, 0, width(), height(), kTextPage);
    clean_save();
}

void brush_to_pixel() { editor.brushWidth = editor.brushHeight = 1; }

// Where the bar goes for a text position: past the right edge it shows at
// the line start, one line lower unless the place was only just chosen.
void cursor_place(int16_t& x, int16_t& y) {
    if (y > height() - 1) y = int16_t(height() - 1);
    if (x + kGlyph >= width()) {
        x = text.lineStartX;
        if (!text.justPlaced && y + kLineStep < height()) y = int16_t(y + kLineStep);
    }
}

// The bar's top, kept on the screen.
int16_t cursor_top(int16_t& y) {
    int16_t top = int16_t(y - kGlyph);
    if (top < 0) {
        top = 0;
        y = kGlyph;
    }
    return top;
}

}  // namespace

void text_state_reset() {
    text.lineStartX = int16_t(width() - kGlyph);
    text.placingPending = 1;
    text.justPlaced = 0;
    text.cursorDrawn = 0;
    line_reset();
    // The tool may still be chosen from the last time: it types with a
    // pixel brush, and its place is chosen anew on this picture.
    if (editor.tool == kToolText) brush_to_pixel();
}

void text_tool_select() {
    text.savedBrushWidth = editor.brushWidth;
    text.savedBrushHeight = editor.brushHeight;
    brush_to_pixel();
    text.lineStartX = int16_t(width() - kGlyph);
    text.placingPending = 1;
    text.cursorDrawn = 0;
    save_pages();
    editor.tool = kToolText;
}

void text_place(int16_t x, int16_t y) {
    text.justPlaced = 1;
    text.lineStartX = x + kGlyph >= width() ? int16_t(width() - kGlyph) : x;
    set_text_pos(text.lineStartX, y);
    text_cursor_erase();
    line_reset();
    save_pages();
    text_cursor_draw();
    editor_set_window_pen(editor.pen);
    text.placingPending = 0;
}

void text_cursor_draw() {
    if (text.cursorDrawn) return;
    clean_save();
    int16_t x = text_x(), y = text_y();
    cursor_place(x, y);
    int16_t top = cursor_top(y);
    text.cursorX = x;
    text.cursorTop = top;
    int16_t keepX = text_x(), keepY = text_y();
    editor_set_window_pen(editor.pen);
    brush_line(x, top, x, y);
    set_text_pos(keepX, keepY);
    text.cursorDrawn = 1;
}

void text_cursor_erase() {
    if (!text.cursorDrawn) return;
    page_save_rows(0, text.cursorX, text.cursorTop, text.cursorX, int16_t(text.cursorTop + kGlyph), kCleanPage);
    text.cursorDrawn = 0;
}

void text_cursor_follow(int16_t x, int16_t y) {
    if (text.cursorDrawn) return;
    cursor_place(x, y);
    int16_t top = cursor_top(y);
    editor_set_window_pen(editor.pen);
    set_text_pos(x, top);
    text.cursorX = x;
    text.cursorTop = top;
    page_save_rows(1, x, top, x, int16_t(top + kGlyph), kCleanPage);
    brush_line(x, top, x, y);
    set_text_pos(x, y);
    text.cursorDrawn = 1;
}

int16_t text_key(Message* message) {
    uint16_t code = message->code;
    text.justPlaced = 0;
    int16_t x = text_x(), y = text_y();
    switch (code) {
        case kKeyBackspace:
            text_cursor_erase();
            // Only the last character typed can go, and only once the
            // cursor stands after it.
            if (text.count > 1 && text.count >= text.end) {
                page_copy_rect(0, int16_t(x - kGlyph), int16_t(y - kGlyph), x, y, kTextPage);
                x = int16_t(x - kGlyph);
                --text.count;
                --text.column;
                text.end = text.count;
                size_t n = std::strlen(text.line);
                if (n) text.line[n - 1] = '\0';
                set_text_pos(x, y);
            }
            break;
        case kKeyEnter:
            text_cursor_erase();
            if (y + kLineStep < height()) {
                line_reset();
                set_text_pos(text.lineStartX, int16_t(y + kLineStep));
            }
            break;
        case kKeyUp:
            text_cursor_erase();
            if (y - kLineStep >= kGlyph) {
                line_reset();
                set_text_pos(x, int16_t(y - kLineStep));
            }
            break;
        case kKeyDown:
            text_cursor_erase();
            if (y + kLineStep < height()) {
                line_reset();
                set_text_pos(x, int16_t(y + kLineStep));
            }
            break;
        case kKeyLeft:
            text_cursor_erase();
            if (x - kGlyph >= 0) {
                x = int16_t(x - kGlyph);
                if (text.count > 1 && text.column <= text.count) --text.count;
                --text.column;
                set_text_pos(x, y);
            }
            break;
        case kKeyRight:
            text_cursor_erase();
            if (x + kGlyph < width()) {
                if (text.count <= text.end && text.column >= 1) ++text.count;
                x = int16_t(x + kGlyph);
                ++text.column;
                set_text_pos(x, y);
            }
            break;
        case kKeyF1:
            return -1;
        default: {
            // Not past the end of the line, nor over characters already typed.
            if (text.count > kLineChars || (text.count >= 1 && text.count < text.end)) return -1;
            if (text.end + 1 < text.column || text.column < 1) line_reset();
            text_cursor_erase();
            if (y - kGlyph < 0) {
                y = kGlyph;
                set_text_pos(x, y);
            }
            if (x + kGlyph > width()) {
                line_reset();
                if (y + kLineStep < height()) y = int16_t(y + kLineStep);
                set_text_pos(text.lineStartX, y);
            }
            ++text.count;
            ++text.column;
            if (text.count > text.end) text.end = text.count;
            size_t n = std::strlen(text.line);
            text.line[n] = char(code & 0xFF);
            text.line[n + 1] = '\0';
            return int16_t(n + 1);
        }
    }
    text_cursor_draw();
    return -1;
}

int16_t text_placed() { return text.placingPending ? 0 : 1; }

void text_restore_brush() {
    editor.brushWidth = text.savedBrushWidth;
    editor.brushHeight = text.savedBrushHeight;
}

void text_save_brush(uint8_t brushWidth, uint8_t brushHeight) {
    text.savedBrushWidth = brushWidth;
    text.savedBrushHeight = brushHeight;
}

const char* text_line() { return text.line; }

void text_tool_resume(int16_t pictureChanged) {
    if (editor.tool != kToolText) return;
    brush_to_pixel();
    if (!pictureChanged) return;
    text_cursor_erase();
    text.placingPending = 1;
    text.justPlaced = 0;
    line_reset();
}
