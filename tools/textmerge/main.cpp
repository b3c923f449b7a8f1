// textmerge OUTPUT SOURCE...: joins the text sources, in the order given, into the
// game's text file. Refuses (exit 1, nothing written) when any source is malformed.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "TextMerge.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: textmerge OUTPUT SOURCE.xml...\n";
    return 2;
  }
  textmerge::Merger merger;
  bool ok = true;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
      std::cerr << argv[i] << ":0: error: cannot read the file\n";
      ok = false;
      continue;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!merger.AddSource(argv[i], bytes.str())) ok = false;
  }
  merger.CheckCompleteness();
  for (const textmerge::Message& m : merger.Warnings()) std::cerr << m.format("warning") << "\n";
  for (const textmerge::Message& m : merger.Errors()) std::cerr << m.format("error") << "\n";
  if (!ok) {
    std::cerr << "textmerge: " << argv[1] << " is not written\n";
    return 1;
  }

  // Written beside and renamed, so a failed write never leaves half a file.
  std::string temporary = std::string(argv[1]) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << merger.Output();
    if (!out.flush()) {
      std::cerr << "textmerge: cannot write " << temporary << "\n";
      std::remove(temporary.c_str());
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[1]) != 0) {
    std::cerr << "textmerge: cannot replace " << argv[1] << "\n";
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
