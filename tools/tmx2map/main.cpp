// tmx2map --out DIR MAP.tmx...: converts Tiled maps into the game's scenes/maps/<name>.data.
// tmx2map --sheet TILESET.tsx ATLAS.plist ATLAS.png OUT.png: draws the tileset picture Tiled shows.
// tmx2map --preview MAP.data ATLAS.plist ATLAS.png OUT.png: draws a converted map whole.
// A map with any fault is not written; every fault is reported with its file and line and
// the run fails.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Sheet.h"
#include "Tmx.h"

namespace {

// Writes the bytes to a sibling file and renames it over the target, so a failed write leaves the
// previous target intact. The temporary stays in the same directory because a rename cannot cross
// filesystems. On failure it is removed and the caller gets false.
bool WriteAtomically(const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".tmp";
    {
        // The inner scope closes the stream before the rename below.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Buffered bytes may not have reached the system yet, so flushing first brings out a full
        // disk here; a failed open also shows up, since the stream is already in a failed state.
        if (!out.flush()) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// Returns 2 so that scripts can tell a bad command line from a failed run, which exits with 1.
int Usage()
{
    std::cerr << "usage: tmx2map --out DIR MAP.tmx...\n"
                 "       tmx2map --sheet TILESET.tsx ATLAS.plist ATLAS.png OUT.png\n"
                 "       tmx2map --preview MAP.data ATLAS.plist ATLAS.png OUT.png\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--sheet") {
        // Six counts the program name, the flag and four paths.
        if (argc != 6)
            return Usage();
        try {
            tmx2map::WriteSheet(tmx2map::ReadTileset(argv[2]), argv[3], argv[4], argv[5]);
        } catch (const tmx2map::c_MapError& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (argc >= 2 && std::string(argv[1]) == "--preview") {
        if (argc != 6)
            return Usage();
        try {
            tmx2map::WritePreview(argv[2], argv[3], argv[4], argv[5]);
        } catch (const tmx2map::c_MapError& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (argc < 3 || std::string(argv[1]) != "--out")
        return Usage();
    std::filesystem::path dir = argv[2];
    std::error_code ignored;
    // An error here is not reported by itself; if the directory is unusable, each map's write
    // fails below and is counted.
    std::filesystem::create_directories(dir, ignored);
    int faults = 0;
    for (int i = 3; i < argc; ++i) {
        std::string path = argv[i];
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << path << ":0: cannot read the file\n";
            ++faults;
            continue;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // Only the stem is kept: with DIR "out", "src/cave.tmx" becomes "out/cave.data". Inputs
        // from different folders therefore need distinct stems, or the later one replaces the
        // earlier.
        std::filesystem::path target = dir / (std::filesystem::path(path).stem().string() + ".data");
        try {
            std::string data = tmx2map::ConvertMap(path, bytes.str());
            if (!WriteAtomically(target.string(), data)) {
                std::cerr << target.string() << ":0: cannot write the file\n";
                ++faults;
            }
        } catch (const tmx2map::c_MapError& e) {
            std::cerr << e.what() << "\n";
            // Drops the output of an earlier run, so a map that no longer converts cannot be
            // mistaken for a current one. The error-code overload keeps a failed removal from
            // throwing.
            std::filesystem::remove(target, ignored);
            ++faults;
        }
    }
    if (faults > 0) {
        std::cerr << "tmx2map: " << faults << (faults == 1 ? " map" : " maps") << " not converted\n";
        return 1;
    }
    return 0;
}
