// stopmo-movie check.
#pragma once

namespace movietool {

int check_main(int argc, char** argv);

}  // namespace movietool
