/*
 * Keeps a sorted, singly linked list whose nodes and texts are separate far heap blocks. Insertion
 * walks by the same case-blind comparison that defines the order, and the kind byte is found again
 * through the stored length.
 */
#include "files/entries.h"

#include <cstring>

#include "files/requester_state.h"
#include "pc/pc.h"

namespace {

uint8_t upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 'a' + 'A') : c; }

}  // namespace

int16_t entry_compare(const char* a, const char* b) {
    for (size_t i = 0;; ++i) {
        uint8_t ca = upper(uint8_t(a[i])), cb = upper(uint8_t(b[i]));
        if (ca < cb) return -1;
        if (ca > cb) return 1;
        if (ca == 0) return 0;
    }
}

uint16_t entry_insert(const char* text, EntryNode** list, uint8_t kind) {
    auto* node = static_cast<EntryNode*>(pc::dos_farmalloc(sizeof(EntryNode)));
    size_t length = std::strlen(text);
    char* block = node ? static_cast<char*>(pc::dos_farmalloc(uint32_t(length + 2))) : nullptr;
    if (!block) {
        if (node) pc::dos_farfree(node);
        return kEntryNoMemory;
    }
    std::memcpy(block, text, length + 1);
    // For "AB" the block holds A, B, 0, kind and the length is 4, so entry_kind reads byte 3.
    block[length + 1] = char(kind);
    node->length = uint16_t(length + 2);
    node->text = block;

    uint16_t index = 0;
    // link addresses the pointer to be changed, so inserting at the head needs no case of its own.
    EntryNode** link = list;
    while (*link && entry_compare((*link)->text, text) < 0) {
        link = &(*link)->next;
        ++index;
    }
    node->next = *link;
    *link = node;
    return index;
}

EntryNode* entry_at(EntryNode* list, uint16_t index) {
    while (list && index--) list = list->next;
    return list;
}

uint8_t entry_kind(const EntryNode* node) { return uint8_t(node->text[node->length - 1]); }
