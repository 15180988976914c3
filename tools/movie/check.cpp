#include "tools/movie/check.h"
namespace movietool { int check_main(int, char**) { return 2; } }
