// Walking the exposure sheet for the editor's frame steps and onion skins:
// entry by entry, round from one end of the sheet to the other, passing over
// blank entries and the frames the caller is not looking for.
#pragma once
#include <cstdint>

constexpr int16_t kNoEntry = -1;

// The first entry after `from` in `direction` (-1 back, +1 on), wrapping at
// both ends, that holds a frame other than skipA and skipB. kNoEntry when the
// walk comes round to `home` first, or the sheet is empty.
int16_t sheet_walk(uint16_t from, int direction, uint16_t home, uint16_t skipA, uint16_t skipB);

// The nearest entry before e, round the sheet's start, whose frame differs
// from e's; kNoEntry when every other entry shows e's frame or is blank.
int16_t entry_previous_different(uint16_t e);
// The entry before that one whose frame differs from both: the second onion
// skin. kNoEntry when there is none short of e.
int16_t entry_second_previous(uint16_t e, int16_t previous);
