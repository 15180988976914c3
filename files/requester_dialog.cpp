/*
 * Holds the requester's single set of gadgets, labels, borders and knob picture, and turns clicks
 * and keys into changes of the bound state. The tables are built once on first use; requester_bind
 * must then supply a state before the list, scrolling and input routines run. A click on a line
 * goes from requester_gadget through list_pick_row and entry_activate to list_lines_prepare, which
 * rebuilds the line texts and repaints. Scrolling keeps two values in step, the state's first line
 * and the knob position in scrollState.
 */
#include "files/requester_dialog.h"

#include <cstdio>
#include <cstring>

#include "files/drives.h"
#include "files/entries.h"
#include "files/file_requester.h"
#include "files/listing.h"
#include "files/requester_state.h"
#include "gfx/draw.h"
#include "movie/beep.h"
#include "shell/alerts.h"
#include "shell/pictures.h"
#include "shell/pointer_images.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/requester.h"
#include "ui/window.h"

namespace {

constexpr uint8_t kLinePen = 5, kLineBack = 3;  // selected: the other way round
constexpr uint8_t kCursorColour = 4;
constexpr uint8_t kBoxColour = 1;
constexpr uint8_t kFieldColour = 3;
constexpr int kFirstPickRow = kListTop + 4;

// The name field is 102 pixels wide from x 20, its text starts at x 22 and
// the cursor box follows the text: 11 characters and the cursor fit. A
// longer name (one taken from the list) is shown cut there.
constexpr size_t kNameShownChars = 11;

const Image kListFace = solid_image(102, 69, kFieldColour);
const Image kNameFace = solid_image(102, 11, kFieldColour);
const Image kScrollUpFace = STOPMO_IMAGE(ReqScrollUp, 0, 0);
const Image kScrollDownFace = STOPMO_IMAGE(ReqScrollDown, 0, 0);
const Image kCancelFace = STOPMO_IMAGE(ReqCancel, 0, 0);
const Image kSaveFace = STOPMO_IMAGE(ReqSave, 0, 0);
const Image kLoadFace = STOPMO_IMAGE(ReqLoad, 0, 0);
const Image kDriveFace = STOPMO_IMAGE(ReqDrive, 0, 0);
const Image kFolderPicture = STOPMO_IMAGE(ReqFolder, 0, 0);

// The knob is rebuilt for the list's length: a two-row top, a middle row
// repeated, a six-row bottom with a grip.
constexpr int kKnobWidth = 10;
constexpr int kKnobMaxRows = 30;
const char* const kKnobTop[2] = {"0000000000", "0555555550"};
const char* const kKnobMiddle = "0544444440";
const char* const kKnobBottom[6] = {"0544444440", "0540000440", "0544444440",
                                    "0540000440", "0444444440", "0000000000"};
// Room for three bit planes at the tallest knob. A row takes one 16-bit word, as the knob is 10
// pixels wide.
uint16_t knobData[3 * kKnobMaxRows];
Image knobImage{0, 0, kKnobWidth, kKnobMaxRows, 3, knobData, 0x07, 0, nullptr};

// The labels point into these buffers, so rewriting a text in place changes what the next draw
// shows.
char lineText[kListLines][kLineChars + 1];
TextLabel lineLabels[kListLines];
char driveText[3];
TextLabel driveLabel{kLinePen, kLineBack, 1, 21, 14, nullptr, driveText, nullptr};
char nameShown[kNameShownChars + 1];
TextLabel nameLabel{kLinePen, kLineBack, 1, 2, 2, nullptr, nameShown, nullptr};

// The scroll bar gadget points here: knob_from_scroll writes vertPot, and scroll_from_knob reads
// it back as a line number.
PropState scrollState;

// Lit from the top left, like the program's other boxes, with frames
// round the fields.
const int16_t kLightEdge[] = {0, 190, 0, 0, 154, 0};
const int16_t kDarkEdge[] = {154, 1, 154, 190, 1, 190};
const int16_t kListFrame[] = {18, 26, 121, 26, 121, 96, 18, 96, 18, 26};
const int16_t kNameFrame[] = {19, 99, 122, 99, 122, 111, 19, 111, 19, 99};
const int16_t kDriveFrame[] = {19, 11, 122, 11, 122, 23, 19, 23, 19, 11};
const int16_t kTrackFrame[] = {126, 39, 139, 39, 139, 83, 126, 83, 126, 39};
const Border kTrackBorder{0, 0, 0, 0, 0, 5, kTrackFrame, nullptr};
const Border kDriveBorder{0, 0, 0, 0, 0, 5, kDriveFrame, &kTrackBorder};
const Border kNameBorder{0, 0, 0, 0, 0, 5, kNameFrame, &kDriveBorder};
const Border kListBorder{0, 0, 0, 0, 0, 5, kListFrame, &kNameBorder};
const Border kDarkBorder{0, 0, 0, 0, 0, 3, kDarkEdge, &kListBorder};
// Head of the border chain; the box names this one and the others are reached through the links.
const Border kLightBorder{0, 0, 5, 0, 0, 3, kLightEdge, &kDarkBorder};

Gadget gadget(int16_t left, int16_t top, int16_t width, int16_t height, uint16_t activation, const Image* face,
              uint16_t id) {
    Gadget g{};
    g.left = left;
    g.top = top;
    g.width = width;
    g.height = height;
    g.flags = face ? uint16_t(kGadgetImageRender | kHighlightComplement) : kHighlightNone;
    g.activation = activation;
    g.type = kGadgetButton;
    g.render = face;
    g.id = id;
    return g;
}

// In the order the redraws count them: the list area, then the scroll bar,
// the name, the arrows, and the buttons.
enum { kList, kScrollBar, kName, kScrollDown, kScrollUp, kCancel, kSave, kLoad, kDrive, kBody, kGadgets };
Gadget gadgets[kGadgets];
bool saveShown = true;

Requester box;
RequesterDialog dialog;

// Goes backwards so that the follower of each gadget is already known. Without save, cancel links
// straight to load. Save stands behind the first five gadgets, so leaving it out does not shift
// what a redraw count of 5 covers.
void link_gadgets() {
    Gadget* previous = nullptr;
    for (int i = kGadgets - 1; i >= 0; --i) {
        if (i == kSave && !saveShown) continue;
        gadgets[i].next = previous;
        previous = &gadgets[i];
    }
}

void build_gadgets() {
    gadgets[kList] = gadget(19, 27, 102, 69, kActivateOnPress, &kListFace, kReqListId);
    gadgets[kList].flags = kGadgetImageRender | kHighlightNone;
    gadgets[kScrollBar] = gadget(128, 41, 10, 41, kActivateOnPress, nullptr, kReqScrollBarId);
    gadgets[kScrollBar].type = kGadgetProp;
    gadgets[kScrollBar].flags = kGadgetImageRender | kHighlightNone;
    gadgets[kScrollBar].render = &knobImage;
    gadgets[kScrollBar].special = &scrollState;
    gadgets[kName] = gadget(20, 100, 102, 11, kActivateOnRelease, &kNameFace, kReqNameId);
    gadgets[kName].flags = kGadgetImageRender | kHighlightNone;
    gadgets[kName].text = &nameLabel;
    gadgets[kScrollDown] = gadget(126, 83, 14, 13, kActivateOnRelease, &kScrollDownFace, kReqScrollDownId);
    gadgets[kScrollUp] = gadget(126, 27, 14, 13, kActivateOnRelease, &kScrollUpFace, kReqScrollUpId);
    gadgets[kCancel] = gadget(125, 161, 24, 25, kActivateOnRelease, &kCancelFace, kReqCancelId);
    gadgets[kSave] = gadget(54, 117, 21, 23, kActivateOnRelease, &kSaveFace, kReqSaveId);
    gadgets[kLoad] = gadget(78, 131, 21, 23, kActivateOnRelease, &kLoadFace, kReqLoadId);
    gadgets[kDrive] = gadget(5, 116, 46, 37, kActivateOnRelease, &kDriveFace, kReqDriveId);
    // Covers the whole box and comes last in the chain; requester_gadget does nothing for its id.
    gadgets[kBody] = gadget(0, 0, 155, 191, kActivateOnPress, nullptr, kReqBodyId);
    link_gadgets();
}

// The top is left at 0 here, because requester_loop sets it before each opening.
void build_box() {
    box = Requester{};
    box.left = 92;
    box.width = 155;
    box.height = 191;
    box.gadgets = &gadgets[kList];
    box.border = &kLightBorder;
    box.background = kBoxColour;
    for (int j = 0; j < kListLines; ++j)
        lineLabels[j] = TextLabel{kLinePen, kLineBack, 1, 4, int16_t(6 + kLineHeight * j), nullptr, lineText[j],
                                  j + 1 < kListLines ? &lineLabels[j + 1] : nullptr};
}

bool built = false;

void ensure_built() {
    if (built) return;
    build_gadgets();
    build_box();
    scrollState = PropState{};
    scrollState.vertBody = 0xFFFF;
    scrollState.background = kFieldColour;
    built = true;
}

// Picks one bit of each pixel's colour digit, leftmost pixel in the highest bit. For "0544444440"
// plane 0 gives 0x4000, from the lone 5, and plane 2 gives 0x7F80, from the 5 and the seven 4s.
uint16_t row_bits(const char* row, int plane) {
    uint16_t bits = 0;
    for (int x = 0; x < kKnobWidth; ++x)
        if (((row[x] - '0') >> plane) & 1) bits = uint16_t(bits | (0x8000 >> x));
    return bits;
}

// rows must stay between 8 and 30: the two top and six bottom rows need 8, and knobData has room
// for 30 in each plane.
void knob_rebuild(int rows) {
    knobImage.height = int16_t(rows);
    for (int plane = 0; plane < 3; ++plane) {
        // The planes are packed without gaps, so their starts move with the height: words 0, 8 and
        // 16 for a knob of 8 rows.
        uint16_t* data = knobData + plane * rows;
        for (int r = 0; r < rows; ++r) {
            const char* row = r < 2 ? kKnobTop[r] : r >= rows - 6 ? kKnobBottom[r - (rows - 6)] : kKnobMiddle;
            data[r] = row_bits(row, plane);
        }
    }
}

// Dereferenced without a test, so requester_bind must have run first.
RequesterState& state() { return *dialog.state; }

void busy_image() { ptr_set_image(&kWatchImage, 0, 0); }

// What the name field shows of the name.
void name_shown_update() { std::snprintf(nameShown, sizeof nameShown, "%.*s", int(kNameShownChars), state().name); }

// Characters DOS refuses in a file name, among those the field could take.
bool refused_in_names(uint16_t code) { return std::strchr(":;<=>?[\\]", int(code)) != nullptr; }

// A folder entry's name: the text after its mark.
const char* folder_name(const EntryNode* node) { return node->text + 3; }

// Whether the directory field can hold the path into the folder of `node`.
bool folder_fits(const RequesterState& s, const EntryNode* node) {
    // Counts the joining backslash but not the terminator, hence the strict comparison below. With
    // "A\B" and the folder "CD" it is 3 + 1 + 2 = 6, which takes a field of at least 7.
    size_t need = std::strlen(s.directory) + (s.directory[0] ? 1 : 0) + std::strlen(folder_name(node));
    return need < kRequesterFieldSize;
}

// The selected entry is a folder the directory field cannot lead into.
bool selected_folder_too_deep(const RequesterState& s) {
    EntryNode* node = s.selected >= 0 ? entry_at(s.entries, uint16_t(s.selected)) : nullptr;
    return node && (entry_kind(node) & kEntryFolder) && !folder_fits(s, node);
}

void append_bounded(char* field, const char* text) {
    size_t n = std::strlen(field);
    std::snprintf(field + n, kRequesterFieldSize - n, "%s", text);
}

}  // namespace

RequesterDialog& req_dialog() {
    ensure_built();
    return dialog;
}

Requester* file_requester_box() {
    ensure_built();
    return &box;
}

// Searches the array and not the chain, so save is found even while it is hidden.
Gadget* req_gadget(uint16_t id) {
    ensure_built();
    for (Gadget& g : gadgets)
        if (g.id == id) return &g;
    return nullptr;
}

// The build links the chain with the earlier setting, so the relinking afterwards is what puts the
// new one into effect.
void requester_show_save(int shown) {
    ensure_built();
    saveShown = shown != 0;
    link_gadgets();
}

void knob_size() {
    uint16_t count = state().count;
    if (count <= kListLines) {
        scrollState.vertBody = 0xFFFF;
        scrollState.flags = 0;
        knob_rebuild(30);
        return;
    }
    // The visible share of the list, scaled to 65536: 6 lines of 12 entries give 32768, half the
    // track.
    scrollState.vertBody = uint16_t(uint32_t(kListLines) * 65536u / count);
    scrollState.flags = kPropVert;
    // The picture shrinks in the same proportion from 30 rows: 12 entries give 15. From 23 entries
    // on the quotient is below 8 and the minimum holds.
    int rows = 180 / count;
    knob_rebuild(rows < 8 ? 8 : rows);
}

void knob_from_scroll() {
    uint16_t count = state().count;
    if (count <= kListLines) {
        scrollState.vertPot = 0;
        return;
    }
    // The last possible first line comes out as 65536, one more than 16 bits hold. Without the cap
    // it would wrap to 0 and throw the knob to the top.
    uint32_t pot = uint32_t(state().first) * 65536u / uint32_t(count - kListLines);
    scrollState.vertPot = uint16_t(pot > 0xFFFF ? 0xFFFF : pot);
}

int scroll_from_knob() {
    uint16_t count = state().count;
    uint16_t first = count > kListLines ? uint16_t(uint32_t(count - 5) * scrollState.vertPot / 65536u) : 0;
    int changed = first != state().first;
    state().first = first;
    return changed;
}

void cursor_draw() {
    Window* w = dialog.window;
    if (!w) return;
    name_shown_update();
    // Characters are 8 pixels wide. Three of them put the box 45 pixels from the window's left
    // edge, and the 11 shown at most put it at 109 to 116, still inside the field.
    int16_t x = int16_t(w->left + 8 * std::strlen(nameShown) + 21), y = int16_t(w->top + 101);
    ptr_hide();
    gfx_fill_rect(&w->bitmap, x, y, int16_t(x + 7), int16_t(y + 7), kCursorColour);
    ptr_show();
}

// With redraw 0, or no window bound, only the texts and pens are brought up to date. Otherwise
// redraw is handed on as the count of gadgets to refresh, starting from the list.
void list_lines_prepare(int16_t redraw) {
    RequesterState& s = state();
    name_shown_update();
    EntryNode* node = entry_at(s.entries, s.first);
    for (int j = 0; j < kListLines; ++j) {
        int index = s.first + j;
        const char* text = "";
        bool selected = false;
        if (index < s.count && node) {
            text = node->text;
            // Folder and back entries begin with a byte below 32, which sorts them ahead of the
            // names. It is skipped for display, so "\x02> CLIPS" shows as "> CLIPS".
            if (uint8_t(text[0]) < 32) ++text;
            selected = index == s.selected;
            node = node->next;
        }
        // Padding to 12 characters gives short and empty lines the same width as full ones, so the
        // selected line's colours span the whole line.
        std::snprintf(lineText[j], sizeof lineText[j], "%-12.12s", text);
        lineLabels[j].frontPen = selected ? kLineBack : kLinePen;
        lineLabels[j].backPen = selected ? kLinePen : kLineBack;
    }
    Window* w = dialog.window;
    if (!redraw || !w) return;
    ptr_hide();
    gfx_fill_rect(&w->bitmap, int16_t(w->left + 20), int16_t(w->top + 12), int16_t(w->left + 121),
                  int16_t(w->top + 22), kFieldColour);
    std::snprintf(driveText, sizeof driveText, "%.2s", s.drive);
    draw_text_labels(w, &driveLabel, w->left, w->top);
    // The refresh paints the list's plain face, so the lines have to be drawn after it. The cursor
    // follows for the same reason, as a count of 3 or more repaints the name field too.
    gad_refresh(&gadgets[kList], w, &box, redraw);
    list_lines_draw();
    cursor_draw();
    ptr_show();
}

void list_lines_draw() {
    Window* w = dialog.window;
    if (!w) return;
    draw_text_labels(w, lineLabels, int16_t(w->left + gadgets[kList].left), int16_t(w->top + gadgets[kList].top));
}

int list_pick_row(int16_t y) {
    RequesterState& s = state();
    // Line j's text stands on rows 33 + 11j to 40 + 11j of the box; each
    // line is picked from two rows above its text to the row below it, and
    // the list area's rows above the first line pick the first.
    int from = y - (dialog.window ? dialog.window->top : dialog.top) - kFirstPickRow;
    // A click 25 rows below the first pick row gives 25 / 11 = 2; with first at 4, entry 6 is
    // picked.
    int row = (from < 0 ? 0 : from / kLineHeight) + s.first;
    // A click below the last entry picks the last one. An empty list gives -1, which selects
    // nothing and returns 0.
    if (row >= s.count) row = s.count - 1;
    s.selected = int16_t(row);
    EntryNode* node = row >= 0 ? entry_at(s.entries, uint16_t(row)) : nullptr;
    return node && (entry_kind(node) & (kEntryFolder | kEntryBack)) ? 1 : 0;
}

void entry_activate() {
    RequesterState& s = state();
    EntryNode* node = s.selected >= 0 ? entry_at(s.entries, uint16_t(s.selected)) : nullptr;
    if (!node) return;
    uint8_t kind = entry_kind(node);
    if (kind & kEntryFolder) {
        // A folder whose path would not fit the field is not entered.
        if (!folder_fits(s, node)) return;
        // folder_fits has already counted this separator, so neither append is cut.
        if (s.directory[0]) append_bounded(s.directory, "\\");
        append_bounded(s.directory, folder_name(node));
    } else if (kind & kEntryBack) {
        // Drops the last part of the path: "A\B" becomes "A", and "A" becomes empty, the drive's
        // root.
        char* cut = std::strrchr(s.directory, '\\');
        if (cut)
            *cut = '\0';
        else
            s.directory[0] = '\0';
        // Going back also empties the name, whereas entering a folder leaves it as it was.
        s.name[0] = '\0';
    } else {
        std::snprintf(s.name, sizeof s.name, "%s", node->text);
    }
}

void requester_gadget(Gadget* g, int16_t, int16_t y) {
    RequesterState& s = state();
    switch (g->id) {
        case kReqListId: {
            if (s.count == 0) return;
            // list_pick_row moves the selection at once, so the old one is kept in case the folder
            // is refused.
            int16_t before = s.selected;
            int folder = list_pick_row(y);
            if (folder && selected_folder_too_deep(s)) {
                // Listed, but its path would not fit: refused out loud, and
                // the list stays as it was.
                s.selected = before;
                show_error_alert(kAlertSaving);
                return;
            }
            // Must come before enter_directory, which frees the list this entry belongs to. The
            // redraw in between shows the new selection before the disk is read.
            entry_activate();
            if (folder) busy_image();
            list_lines_prepare(5);
            if (folder) enter_directory(&s);
            return;
        }
        case kReqScrollUpId:
            if (s.first > 0) {
                --s.first;
                knob_from_scroll();
                list_lines_prepare(2);
            }
            return;
        case kReqScrollDownId:
            // Stops once the last entry stands on the bottom line: with 12 entries first goes no
            // higher than 6.
            if (s.first + kListLines < s.count) {
                ++s.first;
                knob_from_scroll();
                list_lines_prepare(2);
            }
            return;
        case kReqScrollBarId:
            if (s.count > kListLines) {
                scroll_from_knob();
                knob_from_scroll();
                list_lines_prepare(2);
            }
            return;
        case kReqDriveId:
            if (s.driveCount >= 2) {
                uint8_t from = s.currentDrive;
                uint8_t drive = next_drive(from);
                // The only drive there is: it stays, with the folder shown.
                if (drive == from) return;
                s.drive[0] = char('A' + drive);
                s.drive[1] = ':';
                s.drive[2] = '\0';
                // The old path belonged to the other drive, so the new one starts at its root.
                s.directory[0] = '\0';
                busy_image();
                enter_directory(&s);
            }
            return;
        default: return;
    }
}

// Accepts '0' to 'z' apart from the refused characters, and keeps the case as typed. Other
// printable characters beep and change nothing; control codes without a case here just redraw the
// field.
void requester_key(uint16_t code) {
    char* name = state().name;
    size_t n = std::strlen(name);
    if (code >= ' ' && code <= '~' && (code < '0' || code > 'z' || refused_in_names(code))) {
        // Not a character of a name: said so, and the field stays.
        refusal_beep();
        return;
    }
    if (code >= '0' && code <= 'z') {
        // Typing stops at six characters. A longer name taken from the list stays whole, but must
        // be shortened to five before another character is accepted.
        if (n <= 5) {
            name[n] = char(code);
            name[n + 1] = '\0';
        }
    } else if (code == 8) {
        if (n > 0) name[n - 1] = '\0';
    } else if (code == 339) {
        name[0] = '\0';
    }
    Window* w = dialog.window;
    if (!w) return;
    name_shown_update();
    ptr_hide();
    // Repainting the field's face wipes the old cursor, so the new one is drawn afterwards.
    gad_refresh(&gadgets[kName], w, &box, 1);
    cursor_draw();
    ptr_show();
}

// s must not be null, since its name and drive are read at once. A null w is allowed: the drawing
// routines then return before touching the screen.
void requester_bind(RequesterState* s, Window* w) {
    ensure_built();
    // Starting from a fresh value also ends a knob drag left over from before and resets top, so
    // requester_loop sets top after binding.
    dialog = RequesterDialog{};
    dialog.state = s;
    dialog.window = w;
    // Reads the name through dialog.state, so it has to follow the assignment above.
    name_shown_update();
    std::snprintf(driveText, sizeof driveText, "%.2s", s->drive);
}

const Image* requester_picture() { return &kFolderPicture; }
