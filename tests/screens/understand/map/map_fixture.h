// A small home folder for drawing and pointer tests: a video file, an
// archive, a folder that becomes a container, a folder the scan could not
// read, and a few small files.
#pragma once

#include "screens/understand/map/treemap_layout.h"
#include "tests/support/tree_builder.h"

#include "storage/tree/file_tree.h"

#include <memory>
#include <string_view>
#include <vector>

namespace corvalinth::testing {

struct MapFixture {
    std::shared_ptr<FileTree> tree;
    FileNode* root = nullptr;
};

inline MapFixture mapFixture()
{
    TreeBuilder b("/home/u");
    b.file("Videos/trip.mp4", 40'000'000'000);
    b.file("Videos/clip.mov", 10'000'000'000);
    b.file("Videos/poster.jpg", 2'000'000'000);
    b.file("big.mp4", 30'000'000'000);
    b.file("backup.zip", 20'000'000'000);
    b.folder("Locked");
    b.file("notes.txt", 3'000'000'000);
    b.file("song.mp3", 2'000'000'000);
    MapFixture f;
    f.tree = b.finish();
    f.root = b.root();
    for (FileNode* child : f.root->mutableChildren())
        if (child->name() == "Locked") {
            child->setProblem(ScanProblem::permissionDenied());
            child->setSize(15'000'000'000);
        }
    f.root->sortChildrenBySize();
    f.root->setSize(f.root->size() + 15'000'000'000);
    return f;
}

inline const screens::understand::map::treemap::Tile*
tileNamed(const std::vector<screens::understand::map::treemap::Tile>& tiles, std::string_view name)
{
    for (const auto& t : tiles)
        if (t.node->name() == name)
            return &t;
    return nullptr;
}

} // namespace corvalinth::testing
