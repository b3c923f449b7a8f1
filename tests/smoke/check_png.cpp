// Checks a screenshot: it exists, has the expected size and shows a picture (more than
// a few distinct colours) rather than a blank or single-colour frame.
//   qm_check_png FILE WIDTH HEIGHT [MIN_COLOURS]
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <unordered_set>

// Loads the image, converts it to one fixed 32-bit format and gathers its distinct pixel values in
// a set, whose size is held against the minimum (5 unless given). The exit status is 2 for too few
// arguments, 1 for an unreadable image or a failed check and 0 for a pass. A wrong size does not
// end the run, so one run can report both a size and a colour failure.
int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT [MIN_COLOURS]\n", argv[0]);
    return 2;
  }
  const char* path = argv[1];
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  const size_t minColours = argc > 4 ? static_cast<size_t>(std::atoi(argv[4])) : 5;

  IMG_Init(IMG_INIT_PNG);
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) {
    std::fprintf(stderr, "%s: cannot be read as an image: %s\n", path, IMG_GetError());
    return 1;
  }
  // Four bytes a pixel whatever the file held, so each pixel can be read below as one Uint32;
  // alpha counts as part of the colour.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    std::fprintf(stderr, "%s: cannot be converted: %s\n", path, SDL_GetError());
    return 1;
  }
  int status = 0;
  if (rgba->w != width || rgba->h != height) {
    std::fprintf(stderr, "%s: is %dx%d, expected %dx%d\n", path, rgba->w, rgba->h, width, height);
    status = 1;
  }
  std::unordered_set<Uint32> colours;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    // Steps by pitch, which is in bytes and may exceed width * 4.
    const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
    for (int x = 0; x < rgba->w; ++x) colours.insert(row[x]);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  if (colours.size() < minColours) {
    std::fprintf(stderr, "%s: only %zu distinct colours (at least %zu expected): the frame looks blank\n", path,
                 colours.size(), minColours);
    status = 1;
  }
  if (status == 0) std::printf("%s: %dx%d, %zu distinct colours\n", path, width, height, colours.size());
  IMG_Quit();
  return status;
}
