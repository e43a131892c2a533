// The varneli executable: the runtime started on the program's routines.
#include "host/start.hpp"
#include "names.hpp"

int main(int argc, char** argv) { return rt::start(argc, argv, varneli::register_routines); }
