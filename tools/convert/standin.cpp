#include "tools/convert/standin.h"

#include "iff/picture.h"
#include "pc/pc.h"
#include "shell/alerts.h"
#include "shell/geometry.h"
#include "ui/pointer.h"

namespace convert {

namespace {

pc::Config headless(const std::map<char, std::string>& drives) {
    pc::Config c;
    c.headless = true;
    c.drives = drives;
    c.default_drive = drives.empty() ? 'C' : drives.begin()->first;
    return c;
}

}  // namespace

StandIn::StandIn(const std::map<char, std::string>& drives) : machine(headless(drives)) {
    machine.set_echo_console(false);
    pc::bind(&machine);
    pc::REGS r{};
    r.h.ah = 0x00;
    r.h.al = 0x0D;
    pc::int86(0x10, &r, &r);
    geometry_init();
    picture_header_init();
    // Nobody points at anything here: the pointer stays hidden for good, so
    // that the reader's and writer's hide/show pairs never draw it into the
    // picture they are moving.
    ptr_init();
    ptr_state().hideCount = 1;
}

StandIn::~StandIn() { pc::bind(nullptr); }

bool StandIn::name_accepted(const std::string& dosPath) {
    if (opens(dosPath)) return true;
    // A name DOS will not take is "path not found": the drive's folder is
    // there, so nothing else on the way can be missing.
    return pc::dos_errno() != 3;
}

bool StandIn::opens(const std::string& dosPath) {
    pc::DosFile* f = pc::dos_fopen(dosPath.c_str(), "rb");
    if (f) pc::dos_fclose(f);
    return f != nullptr;
}

std::vector<uint16_t> StandIn::take_alerts() {
    std::vector<uint16_t> alerts;
    const auto& lines = machine.log.lines();
    for (; logSeen_ < lines.size(); ++logSeen_)
        if (lines[logSeen_].rfind("alert ", 0) == 0) alerts.push_back(uint16_t(std::stoi(lines[logSeen_].substr(6))));
    return alerts;
}

const char* error_text(int number) { return kErrorTexts[number]; }

}  // namespace convert
