// marrowick: the router's program with windows.
#include "router/ui/MarrowickProgram.h"

int main(int argc, char** argv) { return marrowick::ui::MarrowickProgram::run(argc, argv); }
