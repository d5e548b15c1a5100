// The folders a data file is looked for in, in order. Without any folder
// set a name is opened as given, from the working folder, as it always was;
// with folders set, a name that does not start with '/' or "./" is looked
// for in each folder in turn and the first file found is the one read. A
// name starting with "./" means the current folder only.
#pragma once
#include <cstdint>

constexpr int32_t MAXSEARCHFOLDERS = 4;
constexpr int32_t MAXFOLDERNAME = 4096;

// Copies the folders (at most MAXSEARCHFOLDERS are kept; empty names and
// repeats of an earlier folder are left out). No folders at all brings back
// the working folder alone.
void setsearchfolders(const char *const *folders, int32_t count);
int32_t searchfoldercount();
const char *searchfolder(int32_t index);

// open(2) read-only through the folders; -1 when no folder holds the name.
// foundfolder() names the folder of the last file opened (nullptr when the
// name was opened as given).
int openinsearchfolders(const char *name);
const char *foundfolder();
