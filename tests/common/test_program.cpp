/*
 * Collects the test classes by name while static objects are being set up, then runs the one named
 * on the command line. Register stores a start function under the stem of its source file, and
 * main looks it up there. The process ends with that function's result, or with 2 for a missing or
 * unknown name.
 */
#include "test_program.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Built before any class registers, whatever the order of the files.
std::map<std::string, test_program::Start>& Classes() {
    static std::map<std::string, test_program::Start> classes;
    return classes;
}

int Usage(const char* program, FILE* out) {
    std::fprintf(out, "Usage: %s TEST [QtTest option...]\nRuns the test TEST, one of:\n", program);
    for (const auto& [name, start] : Classes()) std::fprintf(out, "  %s\n", name.c_str());
    return out == stdout ? 0 : 2;
}

}  // namespace

bool test_program::Register(const char* source_file, Start start) {
    Classes()[std::filesystem::path(source_file).stem().string()] = start;
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) return Usage(argv[0], stderr);
    const std::string name = argv[1];
    if (name == "--help") return Usage(argv[0], stdout);
    const auto found = Classes().find(name);
    if (found == Classes().end()) {
        std::fprintf(stderr, "%s: no test named '%s'\n", argv[0], name.c_str());
        return Usage(argv[0], stderr);
    }
    // QtTest sees the program and the options after the test's name.
    std::vector<char*> arguments{argv[0]};
    // `calc_tests tst_head_loss -v2` comes in with argc 3 and goes on as 2, the program and -v2,
    // before the closing null.
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    arguments.push_back(nullptr);
    return found->second(argc - 1, arguments.data());
}
