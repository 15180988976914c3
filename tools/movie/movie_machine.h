// The program as far as its movies go, on a headless PC of its own: the
// start-up stages that the loader and the saver stand on (display pages,
// frame store, expanded memory, the main window they report to, the
// background buffer, the file requester's fields), with the folder that
// holds a movie mapped as drive D:. What the program would tell the user
// is taken from the machine's event log instead of a screen.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/convert/standin.h"

namespace movietool {

class MovieMachine {
public:
    // `folder` is the host folder that holds movie folders.
    explicit MovieMachine(const std::filesystem::path& folder);
    ~MovieMachine();
    MovieMachine(const MovieMachine&) = delete;
    MovieMachine& operator=(const MovieMachine&) = delete;

    // The movie NAME (its folder NAME.SXM) chosen as the file requester
    // chooses it; false when the name does not fit the requester's fields.
    bool choose(const std::string& name);

    // The alerts raised since the last call, by number, in order.
    std::vector<uint16_t> take_alerts() { return standin.take_alerts(); }

    convert::StandIn standin;
};

// The movie name of a folder NAME.SXM (any case), or "" when it is none.
std::string movie_name(const std::filesystem::path& folder);

}  // namespace movietool

namespace movietool {

// A movie folder given on the command line: the folder that holds it and
// the movie's name. False with a message when it is no movie folder.
bool locate_movie(const std::filesystem::path& given, std::filesystem::path* parent, std::string* name,
                  std::string* error);

}  // namespace movietool
