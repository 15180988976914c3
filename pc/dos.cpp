// DOS: the drive mapping's set-up, interrupt vectors and Ctrl-Break.
#include "pc/dos.h"

#include "pc/dos_impl.h"
#include "pc/machine.h"

namespace pc {

Dos::Impl::~Impl() {
    close_all();
    free_heap();
}

Dos::Dos(Machine& m) : m_(m), impl_(std::make_unique<Impl>()) {}
Dos::~Dos() = default;

void Dos::reset() {
    const Config& c = m_.config();
    impl_->close_all();
    impl_->free_heap();
    impl_->searches.clear();
    impl_->drives.clear();
    impl_->forget_folders();
    impl_->current = c.default_drive;
    // As with LASTDRIVE=E, unless drives further up are mapped.
    impl_->last_drive = std::max(5u, unsigned(c.default_drive - 'A' + 1));
    for (const auto& [letter, folder] : c.drives) {
        char l = dos_upper(letter);
        if (l < 'A' || l > 'Z') continue;
        impl_->drives[l].folder = folder;
        impl_->last_drive = std::max(impl_->last_drive, unsigned(l - 'A' + 1));
    }
    impl_->heap_budget = std::min<uint64_t>(uint64_t(c.conv_kb) * 1024, 0xFFFFFFFF);
    errno_ = 0;
}

std::string Dos::drive_folder(char letter) const {
    auto it = impl_->drives.find(dos_upper(letter));
    return it == impl_->drives.end() ? std::string{} : it->second.folder;
}

FarPtr Dos::getvect(int intno) {
    const uint8_t* v = m_.ram() + (intno & 0xFF) * 4;
    return FarPtr{uint16_t(v[2] | v[3] << 8), uint16_t(v[0] | v[1] << 8)};
}

void Dos::ctrl_break() {
    // Without a handler, or when it says so, DOS ends the program.
    if (!ctrlbreak_ || ctrlbreak_() == 0) m_.power_off(0);
}

}  // namespace pc
