#include "engine/Rasteriser.h"

#include <algorithm>
#include <cstddef>

namespace engine::raster {

namespace {

// x / 255 for products of two bytes, as SDL's blitters divide.
inline uint32_t div255(uint32_t x) { return x / 255u; }

// SDL's blitter for an unscaled, unmodulated, blended copy works in 256ths: each side of
// the blend is rounded down on its own.
struct PlainAlpha {
  static inline void apply(uint32_t& d, uint32_t s) {
    const uint32_t a = s >> 24;
    if (a == 255) {
      d = s;
      return;
    }
    if (a == 0) return;
    const uint32_t na = 255 - a;
    const uint32_t rb = ((((s & 0xff00ffu) * a) >> 8) & 0xff00ffu) + ((((d & 0xff00ffu) * na) >> 8) & 0xff00ffu);
    const uint32_t g = ((((s & 0xff00u) * a) >> 8) & 0xff00u) + ((((d & 0xff00u) * na) >> 8) & 0xff00u);
    d = rb | g;
  }
};

// Every other copy goes through SDL's generic blitter: colour and alpha modulated, the
// colour premultiplied, each step divided by 255 and rounded down. A white tint and a
// full alpha change nothing in those sums, and leave fully opaque and fully clear
// pixels as plain copies and skips.
template <bool Tinted, bool Faded, bool Add>
struct Modulated {
  uint32_t mr, mg, mb, ma;
  inline void apply(uint32_t& d, uint32_t s) const {
    uint32_t a = s >> 24;
    if constexpr (Faded) a = div255(a * ma);
    if (a == 0) return;
    uint32_t r = (s >> 16) & 0xffu, g = (s >> 8) & 0xffu, b = s & 0xffu;
    if constexpr (Tinted) {
      r = div255(r * mr);
      g = div255(g * mg);
      b = div255(b * mb);
    }
    if (a < 255) {
      r = div255(r * a);
      g = div255(g * a);
      b = div255(b * a);
    } else if constexpr (!Add) {
      d = (r << 16) | (g << 8) | b;
      return;
    }
    const uint32_t dr = (d >> 16) & 0xffu, dg = (d >> 8) & 0xffu, db = d & 0xffu;
    if constexpr (Add) {
      r = std::min(255u, r + dr);
      g = std::min(255u, g + dg);
      b = std::min(255u, b + db);
    } else {
      const uint32_t na = 255 - a;
      r += div255(na * dr);
      g += div255(na * dg);
      b += div255(na * db);
    }
    d = (r << 16) | (g << 8) | b;
  }
};

// The part of `dst` that lies inside both the clip and the target, as offsets into dst.
bool visibleSpan(const Target& target, const IntRect& clip, const IntRect& dst, int& i0, int& i1, int& j0, int& j1) {
  const int left = std::max({0, clip.x, dst.x});
  const int top = std::max({0, clip.y, dst.y});
  const int right = std::min({target.width, clip.x + clip.w, dst.x + dst.w});
  const int bottom = std::min({target.height, clip.y + clip.h, dst.y + dst.h});
  if (right <= left || bottom <= top) return false;
  i0 = left - dst.x;
  i1 = right - dst.x;
  j0 = top - dst.y;
  j1 = bottom - dst.y;
  return true;
}

// Nearest sampling as SDL steps it: 16.16 fixed point, starting half a step in.
struct Stepper {
  int64_t inc = 0x10000, start = 0;
  bool scaled = false;
  Stepper(int srcSize, int dstSize) {
    scaled = srcSize != dstSize;
    if (scaled) {
      inc = (static_cast<int64_t>(srcSize) << 16) / dstSize;
      start = inc / 2;
    }
  }
  int at(int i) const { return scaled ? static_cast<int>((start + inc * i) >> 16) : i; }
};

template <typename Op>
void copyWith(const Target& target, const Source& source, const IntRect& src, const IntRect& dst, bool flipX,
              bool flipY, int i0, int i1, int j0, int j1, const Op& op) {
  const Stepper cols(src.w, dst.w), rows(src.h, dst.h);
  for (int j = j0; j < j1; ++j) {
    const int sy = rows.at(flipY ? dst.h - 1 - j : j);
    const uint32_t* srcRow = source.pixels + static_cast<std::ptrdiff_t>(src.y + sy) * source.width + src.x;
    uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dst.y + j) * target.pitch + dst.x;
    if (!cols.scaled && !flipX) {
      for (int i = i0; i < i1; ++i) op.apply(out[i], srcRow[i]);
    } else if (!cols.scaled) {
      for (int i = i0; i < i1; ++i) op.apply(out[i], srcRow[dst.w - 1 - i]);
    } else {
      int64_t pos = cols.start + cols.inc * (flipX ? dst.w - 1 - i0 : i0);
      const int64_t step = flipX ? -cols.inc : cols.inc;
      for (int i = i0; i < i1; ++i, pos += step) op.apply(out[i], srcRow[pos >> 16]);
    }
  }
}

}  // namespace

void copy(const Target& target, const IntRect& clip, const Source& source, const IntRect& src, const IntRect& dst,
          bool flipX, bool flipY, const Color4B& mod, Blend blend) {
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
  if (src.x < 0 || src.y < 0 || src.x + src.w > source.width || src.y + src.h > source.height) return;
  int i0, i1, j0, j1;
  if (!visibleSpan(target, clip, dst, i0, i1, j0, j1)) return;
  const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  // SDL blends a scaled copy in one pass through its generic blitter; a mirrored copy,
  // or one reaching past the target, is scaled first and then blended unscaled.
  const bool reachesOut = dst.x < 0 || dst.y < 0 || dst.x + dst.w > target.width || dst.y + dst.h > target.height;
  const bool blendedUnscaled = (src.w == dst.w && src.h == dst.h) || flipX || flipY || reachesOut;
  if (blend == Blend::Alpha && plain && blendedUnscaled) {
    copyWith(target, source, src, dst, flipX, flipY, i0, i1, j0, j1, PlainAlpha{});
  } else {
    const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255, faded = mod.a != 255;
    const bool add = blend == Blend::Add;
    auto run = [&](auto op) {
      op.mr = mod.r;
      op.mg = mod.g;
      op.mb = mod.b;
      op.ma = mod.a;
      copyWith(target, source, src, dst, flipX, flipY, i0, i1, j0, j1, op);
    };
    const int kind = (tinted ? 4 : 0) | (faded ? 2 : 0) | (add ? 1 : 0);
    switch (kind) {
      case 0: run(Modulated<false, false, false>{}); break;
      case 1: run(Modulated<false, false, true>{}); break;
      case 2: run(Modulated<false, true, false>{}); break;
      case 3: run(Modulated<false, true, true>{}); break;
      case 4: run(Modulated<true, false, false>{}); break;
      case 5: run(Modulated<true, false, true>{}); break;
      case 6: run(Modulated<true, true, false>{}); break;
      default: run(Modulated<true, true, true>{}); break;
    }
  }
}

void fill(const Target& target, const IntRect& clip, const IntRect& dst, const Color4B& color, Blend blend) {
  int i0, i1, j0, j1;
  if (!visibleSpan(target, clip, dst, i0, i1, j0, j1)) return;
  if (blend == Blend::Opaque || (blend == Blend::Alpha && color.a == 255)) {
    const uint32_t word = 0xff000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    for (int j = j0; j < j1; ++j) {
      uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dst.y + j) * target.pitch + dst.x;
      std::fill(out + i0, out + i1, word);
    }
    return;
  }
  // SDL's blended fill premultiplies the colour, then treats every pixel alike.
  const uint32_t a = color.a;
  const uint32_t r = div255(color.r * a), g = div255(color.g * a), b = div255(color.b * a);
  const uint32_t na = 255 - a;
  for (int j = j0; j < j1; ++j) {
    uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dst.y + j) * target.pitch + dst.x;
    for (int i = i0; i < i1; ++i) {
      const uint32_t d = out[i];
      const uint32_t dr = (d >> 16) & 0xffu, dg = (d >> 8) & 0xffu, db = d & 0xffu;
      uint32_t nr, ng, nb;
      if (blend == Blend::Add) {
        nr = std::min(255u, r + dr);
        ng = std::min(255u, g + dg);
        nb = std::min(255u, b + db);
      } else {
        nr = r + div255(na * dr);
        ng = g + div255(na * dg);
        nb = b + div255(na * db);
      }
      out[i] = (nr << 16) | (ng << 8) | nb;
    }
  }
}

}  // namespace engine::raster
