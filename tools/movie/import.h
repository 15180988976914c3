// stopmo-movie import.
#pragma once

namespace movietool {

int import_main(int argc, char** argv);

}  // namespace movietool
