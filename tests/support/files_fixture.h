// A headless PC whose drives are fresh temporary folders, with helpers to
// lay out folders and files on them and a requester state to list them.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/entries.h"
#include "files/requester_state.h"
#include "pc/machine.h"
#include "pc/pc.h"

namespace testsupport {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("stopmo-files-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        boot({'C'});
    }
    void TearDown() override {
        if (state) requester_state_free(state);
        state = nullptr;
        requester_files_mode = 0;
        pc::bind(nullptr);
        m.reset();
        std::filesystem::remove_all(root);
    }

    // A new machine with these drive letters mapped, C: current.
    void boot(const std::vector<char>& letters, uint32_t convKb = 65536) {
        if (state) requester_state_free(state);
        state = nullptr;
        pc::bind(nullptr);
        m.reset();
        pc::Config c;
        c.headless = true;
        c.conv_kb = convKb;
        for (char l : letters) {
            std::filesystem::create_directories(root / std::string(1, l));
            c.drives[l] = (root / std::string(1, l)).string();
        }
        m = std::make_unique<pc::Machine>(c);
        pc::bind(m.get());
        pc::REGS r{};
        r.x.ax = 0x000D;
        pc::int86(0x10, &r, &r);
        state = requester_state_new();
        ASSERT_NE(state, nullptr);
    }

    // Folders end with '/', the rest are files; paths below drive C.
    void lay_out(const std::vector<std::string>& items, char drive = 'C') {
        for (const std::string& item : items) {
            std::filesystem::path p = root / std::string(1, drive) / item;
            if (item.back() == '/')
                std::filesystem::create_directories(p);
            else {
                std::filesystem::create_directories(p.parent_path());
                std::ofstream(p) << "x";
            }
        }
    }

    // The list's texts, the kind marks shown as "1" and "2".
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (EntryNode* n = state->entries; n; n = n->next) {
            std::string t = n->text;
            if (!t.empty() && t[0] == '\x01') t = "1" + t.substr(1);
            if (!t.empty() && t[0] == '\x02') t = "2" + t.substr(1);
            out.push_back(t + "/" + std::to_string(entry_kind(n)));
        }
        return out;
    }

    std::filesystem::path root;
    std::unique_ptr<pc::Machine> m;
    RequesterState* state = nullptr;
};

}  // namespace testsupport
