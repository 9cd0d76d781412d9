/*
 * Passes the command line to runQuillmar and exits with its result.
 */
#include "start_up.h"

int main(int argc, char** argv) { return quillmar::runQuillmar(argc, argv); }
