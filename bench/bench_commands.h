#pragma once

// Each subcommand of corvalinth-bench: gets the arguments after its own name,
// prints one JSON object on standard output and returns the exit status.
namespace corvalinth::bench {
int treeMemory(int argc, char** argv);
int scan(int argc, char** argv);
int bareWalk(int argc, char** argv);
int trashMove(int argc, char** argv);
int search(int argc, char** argv);
int nameSearch(int argc, char** argv);
int junk(int argc, char** argv);
int dups(int argc, char** argv);
int apps(int argc, char** argv);
int monitorSample(int argc, char** argv);
int modelScan(int argc, char** argv);
int modelRemove(int argc, char** argv);
int restoreScan(int argc, char** argv);
int diskFigures(int argc, char** argv);
} // namespace corvalinth::bench
