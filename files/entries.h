// The requester's entry list: a singly linked list kept in ascending order
// of text, with a kind byte after each text's terminator.
#pragma once
#include <cstdint>

struct EntryNode;

constexpr uint16_t kEntryNoMemory = 0x7FFF;

// Links a copy of text in before the first entry that does not compare
// below it (so an equal text goes before the one already there). Returns
// the index it took, or kEntryNoMemory when the far heap ran out.
uint16_t entry_insert(const char* text, EntryNode** list, uint8_t kind);

// Byte by byte, unsigned, "a".."z" taken as "A".."Z": -1, 0 or 1.
int16_t entry_compare(const char* a, const char* b);

// The entry at index, or null past the end.
EntryNode* entry_at(EntryNode* list, uint16_t index);
uint8_t entry_kind(const EntryNode* node);
