/*
 * Creates and frees the requester's record and its entry list, both held in far memory.
 */
#include "files/requester_state.h"

#include <cstring>

#include "files/drives.h"
#include "pc/pc.h"

RequesterState* requesterState = nullptr;
int16_t requester_save_mode = 0;
int16_t requester_files_mode = 0;

RequesterState* requester_state_new() {
    auto* state = static_cast<RequesterState*>(pc::dos_farmalloc(sizeof(RequesterState)));
    if (!state) return nullptr;
    // Empties every text field but leaves selected at 0, not the -1 that means none.
    std::memset(state, 0, sizeof *state);
    state->flags |= kStateAllocated;
    return state;
}

void entry_list_free(RequesterState* state) {
    EntryNode* node = state->entries;
    while (node) {
        // Read before the node holding it is freed.
        EntryNode* next = node->next;
        pc::dos_farfree(node->text);
        pc::dos_farfree(node);
        node = next;
    }
    // count, first and selected keep their old values.
    state->entries = nullptr;
}

void requester_state_free(RequesterState* state) {
    if (!state) return;
    drives_forget(state);
    entry_list_free(state);
    pc::dos_farfree(state);
}

void requester_globals_init() {
    // Frees nothing: release any record first.
    requesterState = nullptr;
    requester_save_mode = 0;
    requester_files_mode = 0;
}
