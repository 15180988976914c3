#include "files/listing.h"

#include <cstdio>
#include <cstring>

#include "files/drives.h"
#include "files/entries.h"
#include "files/file_requester.h"
#include "files/requester_dialog.h"
#include "files/requester_state.h"
#include "pc/pc.h"
#include "shell/pointer_images.h"
#include "ui/gadget.h"
#include "ui/pointer.h"
#include "ui/window.h"

namespace {

const char kBackText[] = "\x01<--- BACK";
const char kMovieExtension[] = ".SXM";

// The scroll bar pressed while the directory is read: its knob is followed
// until it is let go. Returns when a message other than the moves and the
// bar's own release arrives; that one stays pending.
void follow_knob(Window* w) {
    RequesterState& s = *req_dialog().state;
    while (true) {
        bool moved = false;
        Message* m;
        while ((m = msg_get(w)) && m->msgClass == kMsgMouseMove) {
            msg_reply(m);
            moved = true;
        }
        if (moved && s.count > kListLines && scroll_from_knob()) list_lines_prepare(1);
        if (!m) continue;
        if (m->msgClass == kMsgGadgetUp && m->gadget && m->gadget->id == kReqScrollBarId) {
            Gadget* g = m->gadget;
            int16_t x = m->mouseX, y = m->mouseY;
            msg_reply(m);
            requester_gadget(g, x, y);
        }
        return;
    }
}

// The requester window's waiting messages, one by one. 1 when one of them
// must be handled by the requester's loop: it is left pending and the
// listing ends.
int listing_interrupted() {
    RequesterDialog& d = req_dialog();
    Window* w = d.window;
    if (!w) return 0;
    while (Message* m = msg_get(w)) {
        uint32_t msgClass = m->msgClass;
        if (msgClass == kMsgMouseButton || msgClass == kMsgMouseMove) {
            msg_reply(m);
            continue;
        }
        if (msgClass != kMsgGadgetDown && msgClass != kMsgGadgetUp) return 1;
        Gadget* g = m->gadget;
        int16_t x = m->mouseX, y = m->mouseY;
        switch (g->id) {
            case kReqListId:
                if (d.state->count == 0) break;
                // A folder is picked again by the requester's loop, which
                // enters it or refuses it.
                if (int16_t before = d.state->selected; list_pick_row(y)) {
                    d.state->selected = before;
                    return 1;
                }
                entry_activate();
                list_lines_prepare(5);
                break;
            case kReqScrollBarId:
                msg_reply(m);
                requester_gadget(g, x, y);
                if (msgClass == kMsgGadgetDown) follow_knob(w);
                continue;
            case kReqScrollUpId:
            case kReqScrollDownId:
                break;
            default:
                return 1;
        }
        msg_reply(m);
    }
    return 0;
}

// After each insertion: one more entry, and the selection stays on its own.
// 0 when the far heap ran out.
int inserted(RequesterState* s, uint16_t index) {
    if (index == kEntryNoMemory) return 0;
    ++s->count;
    if (s->selected >= int16_t(index)) ++s->selected;
    return 1;
}

void listing_done(RequesterState* s) {
    list_lines_prepare(2);
    s->flags |= kListingComplete;
}

// Base name and extension (with its dot) of a found name; a leading dot
// starts no extension.
void split_name(const char* name, char* base, size_t baseSize, const char** extension) {
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name) dot = name + std::strlen(name);
    std::snprintf(base, baseSize, "%.*s", int(dot - name), name);
    *extension = dot;
}

// 0 when the listing must end.
int list_found(RequesterState* s, const pc::DosFind& found) {
    char base[sizeof found.name];
    const char* extension;
    split_name(found.name, base, sizeof base, &extension);
    if (found.attrib & pc::DOS_A_SUBDIR) {
        if (!std::strcmp(found.name, ".") || !std::strcmp(found.name, "..")) return 1;
        char text[sizeof found.name + 3];
        uint16_t index;
        if (requester_files_mode || std::strcmp(extension, kMovieExtension) != 0) {
            std::snprintf(text, sizeof text, "\x02> %s", found.name);
            index = entry_insert(text, &s->entries, kEntryFolder);
        } else {
            index = entry_insert(base, &s->entries, kEntryName);
        }
        if (!inserted(s, index)) return 0;
    }
    if (requester_files_mode && !std::strcmp(extension, s->filter)) {
        // Taken as a name even for a folder: entering it by this text
        // would lead nowhere, as it carries no folder mark.
        if (!inserted(s, entry_insert(base, &s->entries, kEntryName))) return 0;
    }
    return 1;
}

// A state listed outside the open requester is listed without drawing.
void bind_if_elsewhere(RequesterState* s) {
    if (req_dialog().state != s) requester_bind(s, nullptr);
}

}  // namespace

void list_directory(RequesterState* s) {
    bind_if_elsewhere(s);
    entry_list_free(s);
    s->count = 0;
    s->first = 0;
    s->selected = -1;
    s->flags = uint16_t(s->flags & ~kListingComplete);

    auto* found = static_cast<pc::DosFind*>(pc::dos_farmalloc(sizeof(pc::DosFind)));
    if (!found) return;
    ptr_set_image(&kWatchImage, 0, 0);

    bool going = true;
    if (s->directory[0]) {
        if (!inserted(s, entry_insert(kBackText, &s->entries, kEntryBack))) going = false;
    }
    if (going) {
        if (pc::dos_findfirst("*.*", pc::DOS_A_SUBDIR, found) != 0) {
            listing_done(s);
        } else {
            while (true) {
                if (!list_found(s, *found)) break;
                knob_size();
                if (listing_interrupted()) break;
                if (pc::dos_findnext(found) != 0) {
                    listing_done(s);
                    break;
                }
            }
        }
    }
    ptr_set_image(&kArrowImage, 0, 0);
    pc::dos_farfree(found);
}

void enter_directory(RequesterState* s) {
    bind_if_elsewhere(s);
    char path[2 * kRequesterFieldSize + 2];
    const char* drive = s->drive[0] ? s->drive : drive_text();
    std::snprintf(path, sizeof path, "%s\\%s", drive, s->directory);
    unsigned ndrives = 0;
    pc::dos_setdrive(unsigned(drive[0] - 'A' + 1), &ndrives);
    pc::dos_chdir(path);

    s->selected = -1;
    s->first = 0;
    s->count = 0;
    knob_size();
    list_lines_prepare(-1);
    list_directory(s);
    list_lines_prepare(1);
}
