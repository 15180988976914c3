// Placeholder expanded-memory manager: being written.
#include "pc/ems.h"

#include "pc/machine.h"

namespace pc {

void Ems::reset(int pages) { total_pages_ = 0; (void)pages; }
void Ems::int67(REGS& r) { r.h.ah = 0x80; }

}  // namespace pc
