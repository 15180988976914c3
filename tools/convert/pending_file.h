// An output file that appears only when it is complete: the conversion
// writes to a fresh name in the output's folder, and only success renames
// it over the output. Whatever else happens, the fresh file is removed.
#pragma once
#include <filesystem>
#include <string>

namespace convert {

class PendingFile {
public:
    ~PendingFile();
    // Makes the fresh file beside `output`; false with a message.
    bool create(const std::filesystem::path& output, std::string* error);
    const std::filesystem::path& path() const { return temp_; }
    // The fresh file's name alone, for the DOS path.
    std::string name() const { return temp_.filename().string(); }
    bool commit(std::string* error);

private:
    std::filesystem::path temp_, output_;
};

}  // namespace convert
