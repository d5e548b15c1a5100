// Replays a fuzz target's inputs without fuzzing, for the normal builds:
// every file named, and every file in the folders named (sorted, dot files
// left out), is handed to the target once. All inputs are read before the
// target starts, since a target may change the working folder.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) __attribute__((weak));

namespace {

void collect(const std::string &path, std::vector<std::string> &files)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return;  // an empty regressions folder is not kept by git
    if (!S_ISDIR(st.st_mode)) {
        files.push_back(path);
        return;
    }
    DIR *d = opendir(path.c_str());
    if (d == nullptr) return;
    std::vector<std::string> names;
    while (dirent *e = readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string &n : names) collect(path + "/" + n, files);
}

}  // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) collect(argv[i], files);
    std::vector<std::vector<uint8_t>> inputs;
    for (const std::string &f : files) inputs.push_back(fuzz::readfile(f));
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs found\n");
        return 1;
    }
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    for (size_t i = 0; i < inputs.size(); i++) {
        std::fprintf(stderr, "replay: %s\n", files[i].c_str());
        LLVMFuzzerTestOneInput(inputs[i].data(), inputs[i].size());
    }
    std::printf("replay: %zu inputs, none failed\n", inputs.size());
    return 0;
}
