#pragma once

// CLI11 without the standard streams' start-up. Its headers include
// <iostream>, and with libstdc++ before GCC 13 that builds all eight standard
// streams at every start, though this program writes to none. CLI11 names
// std::cout and std::cerr only as App::exit's default streams and to warn of
// deprecated options; this program hands exit streams of its own and has no
// such options, so the two are declared as <iostream> declares them, and that
// header is kept out.
#include <version>  // names the standard library
#if defined(__GLIBCXX__) && !defined(_GLIBCXX_IOSTREAM)
#include <istream>
#include <ostream>
#define _GLIBCXX_IOSTREAM 1
namespace std {
extern ostream cout;
extern ostream cerr;
}  // namespace std
#endif

// Its path validators, which this program does not use, then check with
// stat() and leave std::filesystem unlinked.
#define CLI11_HAS_FILESYSTEM 0
#include <CLI/CLI.hpp>
