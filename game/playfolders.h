// Where the game plays: the folders its data is read from, in order (the
// working folder, the player's folder, the installed data folder), and the
// folder its saved games and screenshots are written to.
#pragma once
#include <cstdint>

#include "files/searchpath.h"

struct playfolders {
    char working[MAXFOLDERNAME];    // the folder the program was started in
    char player[MAXFOLDERNAME];     // $XDG_DATA_HOME/quelbrin; empty when there is no home
    char installed[MAXFOLDERNAME];  // the installed data; empty when unknown
    char play[MAXFOLDERNAME];       // where saves and screenshots go
};

// The player's folder from XDG_DATA_HOME and HOME (either may be nullptr):
// XDG_DATA_HOME when it is an absolute path, else HOME/.local/share, then
// "/quelbrin". Empty when neither gives an absolute path.
void playerfolder(const char *xdgdatahome, const char *home, char *out);

// Picks the play folder: the working folder when it holds the game's own
// data (the group file came from it), can be written and is not the
// installed data folder; otherwise the player's folder (when there is one;
// without it the working folder stays).
void chooseplayfolder(playfolders &f, bool workingwritable, bool workingisinstalled, bool workingholdsdata);

// Finds the folders for this process (the environment, the program's own
// place on disk) and sets them as the data search folders.
void setupplayfolders();
// Picks the play folder from where the group file came from and says on
// standard output where the game plays and where its data is (call it
// right after the group file was opened). The play folder is only made and
// entered by enterplayfolder, once everything named on the command line
// was read.
void sayplayfolders();
void enterplayfolder();
// The play folder once sayplayfolders has picked it; empty before.
const char *playfoldername();
