#pragma once

#include <cstddef>
#include <cstdint>

// The entry point every fuzz target defines, called once per input. libFuzzer
// calls it with generated inputs (PAYTRANS_FUZZ builds); corpus_main.cpp calls
// it with the files of the checked-in corpus in every other build, so that
// the targets compile everywhere and the corpus stays a regression test.
// Returns 0; a broken rule aborts the process.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
