#pragma once
// The headless renderer's own drawing of the commands that make up nearly every frame:
// axis-aligned rectangles, filled or copied from a texture with nearest sampling,
// mirrored or not, tinted and translucent, blended or added. SDL's software renderer
// reaches the same pixels through a generic blitter (and allocates for every mirrored
// copy); these loops do the same arithmetic directly, so that both give the same
// picture and the fallback to SDL for anything else stays seamless.
//
// Pixels are 32-bit words 0xAARRGGBB: textures with their alpha; the target has none
// (its top byte means nothing and is not kept).

#include <cstdint>

#include "engine/Types.h"

namespace engine::raster {

struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct Target {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // pixels from one row to the next
};

struct Source {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;  // the pitch is the width
};

enum class Blend : uint8_t { Opaque, Alpha, Add };

// Copies the source rectangle `src` (inside the source) to `dst` on the target, scaled
// by nearest sampling when the sizes differ, mirrored on request, with the colour
// modulated by `mod` (its alpha scaling the source's), cut to `clip`.
void copy(const Target& target, const IntRect& clip, const Source& source, const IntRect& src, const IntRect& dst,
          bool flipX, bool flipY, const Color4B& mod, Blend blend);

// Whether copies go eight pixels at a time on processors that can (the default), or
// four; true when they now do. Both give the same pixels (tests check each).
bool useWideCopies(bool on);

// Stretches the source rectangle `src` to `dst` with smooth (bilinear) filtering, to the
// pixels SDL's software scaler gives for the same two rectangles, and blends the result
// onto the target (plain alpha), cut to `clip`. Most of a large light overlay is fully
// opaque or fully clear: such stretches of a picture cost a fill or nothing, and only
// where its texels differ is each pixel filtered. False (nothing drawn) for sizes SDL's
// scaler does not take the same way (a side of 16384 texels or more, of 65536 pixels or
// more, or a rectangle outside the source).
bool stretchSmooth(const Target& target, const IntRect& clip, const Source& source, const IntRect& src,
                   const IntRect& dst);

// Fills `dst` (cut to `clip`) with a colour, blended by its alpha unless Opaque.
void fill(const Target& target, const IntRect& clip, const IntRect& dst, const Color4B& color, Blend blend);

}  // namespace engine::raster
