#include "engine/Rasteriser.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at once where the processor has AVX2, chosen when the program runs.
#define QM_RASTER_AVX2 1
#include <immintrin.h>
// Lets single functions use AVX2 while the rest of the file keeps the build's baseline, so they
// may run only after kHasAvx2 has been checked.
#define QM_AVX2 __attribute__((target("avx2")))
#endif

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
#if defined(__SSE2__)
  // Four pixels at once, to the same sums: no branch on the alpha of each.
  static inline __m128i apply4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i alpha = _mm_srli_epi32(s, 24);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, _mm_set1_epi32(255));
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    auto half = [&](__m128i s16, __m128i d16) {
      __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
      __m128i src = _mm_srli_epi16(_mm_mullo_epi16(s16, a16), 8);
      __m128i dst = _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a16)), 8);
      return _mm_add_epi16(src, dst);
    };
    __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    __m128i blended = _mm_packus_epi16(lo, hi);
    blended = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
  }
#endif
#if QM_RASTER_AVX2
  QM_AVX2 static inline __m256i half8(__m256i s16, __m256i d16) {
    const __m256i a16 = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    const __m256i src = _mm256_srli_epi16(_mm256_mullo_epi16(s16, a16), 8);
    const __m256i dst = _mm256_srli_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16)), 8);
    return _mm256_add_epi16(src, dst);
  }
  QM_AVX2 static inline __m256i apply8(__m256i d, __m256i s) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_srli_epi32(s, 24);
    const __m256i opaque = _mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255));
    const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
    // Eight opaque texels are a copy, eight clear ones leave the target as it is.
    if (_mm256_movemask_epi8(opaque) == -1) return s;
    if (_mm256_movemask_epi8(clear) == -1) return d;
    const __m256i lo = half8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = half8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    __m256i blended = _mm256_packus_epi16(lo, hi);
    blended = _mm256_blendv_epi8(blended, s, opaque);
    return _mm256_blendv_epi8(blended, d, clear);
  }
#endif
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
#if defined(__SSE2__)
  // x / 255 for 16-bit lanes up to 255 * 255, exactly.
  static inline __m128i div255x(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(-32639)), 7); }
  // Four pixels at once, to the same sums: the sums need no branch, since a full alpha
  // and a clear one give the plain copy and the skip by themselves.
  inline __m128i apply4(__m128i d, __m128i s) const {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i tint = _mm_set_epi16(255, static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb), 255,
                                       static_cast<short>(mr), static_cast<short>(mg), static_cast<short>(mb));
    const __m128i fade = _mm_set1_epi16(static_cast<short>(ma));
    auto half = [&](__m128i s16, __m128i d16) {
      __m128i a16 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xff), 0xff);
      if constexpr (Faded) a16 = div255x(_mm_mullo_epi16(a16, fade));
      __m128i c = s16;
      if constexpr (Tinted) c = div255x(_mm_mullo_epi16(c, tint));
      c = div255x(_mm_mullo_epi16(c, a16));
      if constexpr (Add) {
        return _mm_add_epi16(c, d16);  // packing saturates at 255
      } else {
        return _mm_add_epi16(c, div255x(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a16))));
      }
    };
    __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    return _mm_packus_epi16(lo, hi);
  }
#endif
#if QM_RASTER_AVX2
  QM_AVX2 static inline __m256i div255y(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(-32639)), 7);
  }
  QM_AVX2 inline __m256i half8(__m256i s16, __m256i d16, __m256i tint, __m256i fade) const {
    __m256i a16 = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xff), 0xff);
    if constexpr (Faded) a16 = div255y(_mm256_mullo_epi16(a16, fade));
    __m256i c = s16;
    if constexpr (Tinted) c = div255y(_mm256_mullo_epi16(c, tint));
    c = div255y(_mm256_mullo_epi16(c, a16));
    if constexpr (Add) {
      return _mm256_add_epi16(c, d16);
    } else {
      return _mm256_add_epi16(c, div255y(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), a16))));
    }
  }
  QM_AVX2 inline __m256i apply8(__m256i d, __m256i s) const {
    const __m256i zero = _mm256_setzero_si256();
    if constexpr (!Tinted && !Faded && !Add) {
      // Eight opaque texels (the ground, most of a sprite) are plain copies, eight clear
      // ones leave what lies below: the sums give the same.
      const __m256i alpha = _mm256_srli_epi32(s, 24);
      const int opaque = _mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, _mm256_set1_epi32(255)));
      if (opaque == -1) return s;
      if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) return d;
    }
    const short r = static_cast<short>(mr), g = static_cast<short>(mg), b = static_cast<short>(mb);
    const __m256i tint = _mm256_set_epi16(255, r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b);
    const __m256i fade = _mm256_set1_epi16(static_cast<short>(ma));
    const __m256i lo = half8(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tint, fade);
    const __m256i hi = half8(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tint, fade);
    return _mm256_packus_epi16(lo, hi);
  }
#endif
};

// n words of one value from `out` on: a whole vector at a time (the frame's clear, the
// ground, the dark around a candle's light cover most of the screen).
void fillSse(uint32_t* out, int n, uint32_t word) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(word));
  for (; i + 8 <= n; i += 8) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 4), v);
  }
#endif
  for (; i < n; ++i) out[i] = word;
}

#if QM_RASTER_AVX2
QM_AVX2 void fillAvx2(uint32_t* out, int n, uint32_t word) {
  const __m256i v = _mm256_set1_epi32(static_cast<int>(word));
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 8), v);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), v);
  for (; i < n; ++i) out[i] = word;
}

// Asked once at start-up. A copy made by another file's static initialiser before then reads false
// and takes the narrower loop.
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}();
#endif

inline void fillWords(uint32_t* out, int n, uint32_t word) {
#if QM_RASTER_AVX2
  if (kHasAvx2) {
    fillAvx2(out, n, word);
    return;
  }
#endif
  fillSse(out, n, word);
}

// The part of `dst` that lies inside both the clip and the target, as offsets into dst.
bool visibleSpan(const Target& target, const IntRect& clip, const IntRect& dst, int& i0, int& i1, int& j0, int& j1) {
  const int left = std::max({0, clip.x, dst.x});
  const int top = std::max({0, clip.y, dst.y});
  const int right = std::min({target.width, clip.x + clip.w, dst.x + dst.w});
  const int bottom = std::min({target.height, clip.y + clip.h, dst.y + dst.h});
  // Nothing is left to draw; this also catches a dst of zero or negative size, which fill relies
  // on.
  if (right <= left || bottom <= top) return false;
  // A dst at x = -10 and 50 wide, on a 100-wide target with a clip that covers it, gives i0 = 10
  // and i1 = 50. The ends are exclusive, and the offsets count from the unclipped edge, so
  // clipping does not shift the sampled columns.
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
      // Needs a dstSize above 0. Stretching 2 to 4 gives inc 32768 and start 16384, so offsets 0
      // to 3 read columns 0, 0, 1, 1; shrinking 4 to 2 reads 1 and 3. As start is half a step and
      // inc is rounded down, the last index stays below srcSize.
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
    int i = i0;
    if (!cols.scaled && !flipX) {
#if defined(__SSE2__)
      for (; i + 4 <= i1; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srcRow + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), op.apply4(d, s));
      }
#endif
      for (; i < i1; ++i) op.apply(out[i], srcRow[i]);
    } else {
      // The source column of each target column, stepped as SDL steps it.
      int64_t pos = cols.scaled ? cols.start + cols.inc * (flipX ? dst.w - 1 - i0 : i0) : (flipX ? dst.w - 1 - i0 : i0);
      const int64_t step = cols.scaled ? (flipX ? -cols.inc : cols.inc) : (flipX ? -1 : 1);
      const int shift = cols.scaled ? 16 : 0;
#if defined(__SSE2__)
      for (; i + 4 <= i1; i += 4) {
        const uint32_t s0 = srcRow[pos >> shift], s1 = srcRow[(pos + step) >> shift];
        const uint32_t s2 = srcRow[(pos + 2 * step) >> shift], s3 = srcRow[(pos + 3 * step) >> shift];
        pos += 4 * step;
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        __m128i s = _mm_set_epi32(static_cast<int>(s3), static_cast<int>(s2), static_cast<int>(s1), static_cast<int>(s0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), op.apply4(d, s));
      }
#endif
      for (; i < i1; ++i, pos += step) op.apply(out[i], srcRow[pos >> shift]);
    }
  }
}

#if QM_RASTER_AVX2
template <typename Op>
QM_AVX2 void copyWide(const Target& target, const Source& source, const IntRect& src, const IntRect& dst, bool flipX,
                      bool flipY, int i0, int i1, int j0, int j1, const Op& op) {
  const Stepper cols(src.w, dst.w), rows(src.h, dst.h);
  for (int j = j0; j < j1; ++j) {
    const int sy = rows.at(flipY ? dst.h - 1 - j : j);
    const uint32_t* srcRow = source.pixels + static_cast<std::ptrdiff_t>(src.y + sy) * source.width + src.x;
    uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dst.y + j) * target.pitch + dst.x;
    int i = i0;
    if (!cols.scaled && !flipX) {
      for (; i + 8 <= i1; i += 8) {
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(srcRow + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), op.apply8(d, s));
      }
      for (; i < i1; ++i) op.apply(out[i], srcRow[i]);
    } else {
      int64_t pos = cols.scaled ? cols.start + cols.inc * (flipX ? dst.w - 1 - i0 : i0) : (flipX ? dst.w - 1 - i0 : i0);
      const int64_t step = cols.scaled ? (flipX ? -cols.inc : cols.inc) : (flipX ? -1 : 1);
      const int shift = cols.scaled ? 16 : 0;
      // The eight source columns are fetched in one gather while their positions fit
      // 32 bits (a copy shrunk more than a thousand times steps on alone).
      if (step > -(1 << 26) && step < (1 << 26)) {
        const __m256i steps = _mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                 _mm256_set1_epi32(static_cast<int>(step)));
        const __m128i bits = _mm_cvtsi32_si128(shift);
        const int* row = reinterpret_cast<const int*>(srcRow);
        for (; i + 8 <= i1; i += 8, pos += 8 * step) {
          const __m256i at = _mm256_sra_epi32(_mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(pos)), steps), bits);
          const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), op.apply8(d, _mm256_i32gather_epi32(row, at, 4)));
        }
      }
      for (; i < i1; ++i, pos += step) op.apply(out[i], srcRow[pos >> shift]);
    }
  }
}
#endif

bool g_wide = true;

// A picture of one colour (the 2 x 2 pixels stretched over the screen for the night, a
// fade or a bar): every target pixel gets the same texel, so the copy needs no fetch
// per pixel, only the same sums.
template <typename Op>
void copyOneTexel(const Target& target, const IntRect& dst, uint32_t texel, int i0, int i1, int j0, int j1,
                  const Op& op) {
  for (int j = j0; j < j1; ++j) {
    uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dst.y + j) * target.pitch + dst.x;
    int i = i0;
#if defined(__SSE2__)
    const __m128i s = _mm_set1_epi32(static_cast<int>(texel));
    for (; i + 4 <= i1; i += 4) {
      __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), op.apply4(d, s));
    }
#endif
    for (; i < i1; ++i) op.apply(out[i], texel);
  }
}

#if QM_RASTER_AVX2
template <typename Op>
QM_AVX2 void copyOneTexelWide(const Target& target, const IntRect& dst, uint32_t texel, int i0, int i1, int j0, int j1,
                              const Op& op) {
  const __m256i s = _mm256_set1_epi32(static_cast<int>(texel));
  for (int j = j0; j < j1; ++j) {
    uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dst.y + j) * target.pitch + dst.x;
    int i = i0;
    for (; i + 8 <= i1; i += 8) {
      const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), op.apply8(d, s));
    }
    for (; i < i1; ++i) op.apply(out[i], texel);
  }
}
#endif

// Whether every texel of a small source rectangle is the same word (given in `texel`).
bool oneTexel(const Source& source, const IntRect& src, uint32_t& texel) {
  if (static_cast<long>(src.w) * src.h > 64) return false;
  texel = source.pixels[static_cast<std::ptrdiff_t>(src.y) * source.width + src.x];
  for (int y = src.y; y < src.y + src.h; ++y) {
    const uint32_t* row = source.pixels + static_cast<std::ptrdiff_t>(y) * source.width;
    for (int x = src.x; x < src.x + src.w; ++x) {
      if (row[x] != texel) return false;
    }
  }
  return true;
}

// Eight pixels at a time where the processor can, else four.
template <typename Op>
void copyRect(const Target& target, const Source& source, const IntRect& src, const IntRect& dst, bool flipX, bool flipY,
              int i0, int i1, int j0, int j1, const Op& op) {
  uint32_t texel = 0;
  const bool uniform = (src.w != dst.w || src.h != dst.h) && oneTexel(source, src, texel);
#if QM_RASTER_AVX2
  if (kHasAvx2 && g_wide) {
    if (uniform) {
      copyOneTexelWide(target, dst, texel, i0, i1, j0, j1, op);
    } else {
      copyWide(target, source, src, dst, flipX, flipY, i0, i1, j0, j1, op);
    }
    return;
  }
#endif
  if (uniform) {
    copyOneTexel(target, dst, texel, i0, i1, j0, j1, op);
  } else {
    copyWith(target, source, src, dst, flipX, flipY, i0, i1, j0, j1, op);
  }
}

// One axis of SDL's smooth scaler: 16.16 fixed point from the first pixel's centre, half
// a step in (rounded), each pixel blending two neighbouring texels by a weight in 128ths
// of the second; pixels before the first texel's centre or past the last one's take
// that texel alone.
struct SmoothAxis {
  int64_t start = 0, step = 0;
  int size = 0;
  SmoothAxis(int srcSize, int dstSize) : size(srcSize) {
    step = (static_cast<int64_t>(srcSize) << 16) / dstSize;
    start = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
  }
  int64_t position(int i) const { return start + step * i; }
  // The texels blended at pixel i and the weight (0..127) of the second.
  void at(int i, int& first, int& second, int& weight) const {
    const int64_t fp = position(i);
    if (fp < 0) {
      first = second = 0;
      weight = 0;
    } else if ((fp >> 16) > size - 2) {
      first = second = size - 1;
      weight = 0;
    } else {
      first = static_cast<int>(fp >> 16);
      second = first + 1;
      weight = static_cast<int>((fp >> 9) & 127);
    }
  }
  // The first pixel after i that blends other texels than i.
  int64_t nextTexels(int i) const {
    const int64_t fp = position(i);
    if (fp < 0) return (-start + step - 1) / step;
    if ((fp >> 16) > size - 2) return INT64_MAX;
    const int64_t to = (((fp >> 16) + 1) << 16) - start;
    return (to + step - 1) / step;
  }
};

// A stretch of target pixels in one row that blends the same two source columns.
struct SmoothRun {
  int begin, end, first, second;
};
// What a row does over a stretch of pixels: fill with one word, or filter run `run`.
struct SmoothPiece {
  int begin, end, run;
  uint32_t word;
};

// Per channel, the two texels of a column blended vertically: (128 - w) * top + w * bottom.
struct SmoothColumns {
  uint32_t a[4], b[4];  // the first column's and the second's, channel 0 the lowest byte
  SmoothColumns(uint32_t topA, uint32_t bottomA, uint32_t topB, uint32_t bottomB, int weight) {
    const uint32_t w = static_cast<uint32_t>(weight), nw = 128 - w;
    blend(topA, bottomA, nw, w, a);
    blend(topB, bottomB, nw, w, b);
  }
  static void blend(uint32_t top, uint32_t bottom, uint32_t nw, uint32_t w, uint32_t (&out)[4]) {
    out[0] = nw * (top & 0xffu) + w * (bottom & 0xffu);
    out[1] = nw * ((top >> 8) & 0xffu) + w * ((bottom >> 8) & 0xffu);
    out[2] = nw * ((top >> 16) & 0xffu) + w * ((bottom >> 16) & 0xffu);
    out[3] = nw * (top >> 24) + w * (bottom >> 24);
  }
  // The two sums as the 16-bit pair a multiply-add takes (first column low).
  uint32_t pair(int c) const { return (b[c] << 16) | a[c]; }
  uint32_t texel(uint32_t weight) const {
    uint32_t word = 0;
    for (int c = 0; c < 4; ++c) word |= (((128 - weight) * a[c] + weight * b[c]) >> 14) << (8 * c);
    return word;
  }
};

void smoothRunScalar(uint32_t* out, int begin, int end, const SmoothAxis& cols, const SmoothColumns& v) {
  for (int i = begin; i < end; ++i) {
    const uint32_t weight = static_cast<uint32_t>((cols.position(i) >> 9) & 127);
    PlainAlpha::apply(out[i], v.texel(weight));
  }
}

#if defined(__SSE2__)
void smoothRun4(uint32_t* out, int begin, int end, const SmoothAxis& cols, const SmoothColumns& v) {
  const __m128i c0 = _mm_set1_epi32(static_cast<int>(v.pair(0))), c1 = _mm_set1_epi32(static_cast<int>(v.pair(1)));
  const __m128i c2 = _mm_set1_epi32(static_cast<int>(v.pair(2))), c3 = _mm_set1_epi32(static_cast<int>(v.pair(3)));
  // Positions wrap as 32-bit words: past the run's end they are not used.
  const uint32_t step = static_cast<uint32_t>(cols.step), p = static_cast<uint32_t>(cols.position(begin));
  const auto word = [](uint32_t x) { return static_cast<int>(x); };
  const __m128i four = _mm_set1_epi32(word(4 * step)), low7 = _mm_set1_epi32(127), full = _mm_set1_epi32(128);
  __m128i fp = _mm_set_epi32(word(p + 3 * step), word(p + 2 * step), word(p + step), word(p));
  int i = begin;
  for (; i + 4 <= end; i += 4, fp = _mm_add_epi32(fp, four)) {
    const __m128i w = _mm_and_si128(_mm_srli_epi32(fp, 9), low7);
    const __m128i weights = _mm_or_si128(_mm_slli_epi32(w, 16), _mm_sub_epi32(full, w));
    const __m128i s = _mm_or_si128(
        _mm_or_si128(_mm_srli_epi32(_mm_madd_epi16(weights, c0), 14),
                     _mm_slli_epi32(_mm_srli_epi32(_mm_madd_epi16(weights, c1), 14), 8)),
        _mm_or_si128(_mm_slli_epi32(_mm_srli_epi32(_mm_madd_epi16(weights, c2), 14), 16),
                     _mm_slli_epi32(_mm_srli_epi32(_mm_madd_epi16(weights, c3), 14), 24)));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), PlainAlpha::apply4(d, s));
  }
  smoothRunScalar(out, i, end, cols, v);
}
#endif

#if QM_RASTER_AVX2
// Eight at a time; the last few of a run through a mask (nothing read or written past it).
// Dark: the four texels have no colour, only their alpha is filtered (the dark ring of
// a light).
template <bool Dark>
QM_AVX2 void smoothRun8(uint32_t* out, int begin, int end, const SmoothAxis& cols, const SmoothColumns& v) {
  const __m256i c0 = _mm256_set1_epi32(static_cast<int>(v.pair(0))), c1 = _mm256_set1_epi32(static_cast<int>(v.pair(1)));
  const __m256i c2 = _mm256_set1_epi32(static_cast<int>(v.pair(2))), c3 = _mm256_set1_epi32(static_cast<int>(v.pair(3)));
  // Positions wrap as 32-bit words: past the run's end they are not used.
  const uint32_t step = static_cast<uint32_t>(cols.step);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i eight = _mm256_set1_epi32(static_cast<int>(step * 8u));
  const __m256i low7 = _mm256_set1_epi32(127), full = _mm256_set1_epi32(128);
  __m256i fp = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(static_cast<uint32_t>(cols.position(begin)))),
                                _mm256_mullo_epi32(lanes, _mm256_set1_epi32(static_cast<int>(step))));
  for (int i = begin; i < end; i += 8, fp = _mm256_add_epi32(fp, eight)) {
    const __m256i w = _mm256_and_si256(_mm256_srli_epi32(fp, 9), low7);
    const __m256i weights = _mm256_or_si256(_mm256_slli_epi32(w, 16), _mm256_sub_epi32(full, w));
    const __m256i alpha = _mm256_slli_epi32(_mm256_srli_epi32(_mm256_madd_epi16(weights, c3), 14), 24);
    __m256i s = alpha;
    if constexpr (!Dark) {
      s = _mm256_or_si256(
          _mm256_or_si256(_mm256_srli_epi32(_mm256_madd_epi16(weights, c0), 14),
                          _mm256_slli_epi32(_mm256_srli_epi32(_mm256_madd_epi16(weights, c1), 14), 8)),
          _mm256_or_si256(_mm256_slli_epi32(_mm256_srli_epi32(_mm256_madd_epi16(weights, c2), 14), 16), alpha));
    }
    __m256i* at = reinterpret_cast<__m256i*>(out + i);
    if (i + 8 <= end) {
      _mm256_storeu_si256(at, PlainAlpha::apply8(_mm256_loadu_si256(at), s));
    } else {
      const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(end - i), lanes);
      int* words = reinterpret_cast<int*>(out + i);
      _mm256_maskstore_epi32(words, mask, PlainAlpha::apply8(_mm256_maskload_epi32(words, mask), s));
    }
  }
}
#endif

// The runs of the visible columns, and the pieces of the present pair of source rows;
// kept from call to call so that a frame allocates nothing once they are large enough.
thread_local std::vector<SmoothRun> t_runs;
thread_local std::vector<SmoothPiece> t_pieces;

}  // namespace

// Returns whether wide copies are now in effect: asking for them on a processor without AVX2
// stores the request but returns false.
bool useWideCopies(bool on) {
#if QM_RASTER_AVX2
  g_wide = on;
  return on && kHasAvx2;
#else
  g_wide = on;
  return false;
#endif
}

void copy(const Target& target, const IntRect& clip, const Source& source, const IntRect& src, const IntRect& dst,
          bool flipX, bool flipY, const Color4B& mod, Blend blend) {
  // Stepper divides by the dst size, so empty rectangles must stop here.
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
  // The source is not clipped: a rectangle reaching outside the image drops the whole copy, since
  // the loops read without bounds checks.
  if (src.x < 0 || src.y < 0 || src.x + src.w > source.width || src.y + src.h > source.height) return;
  int i0, i1, j0, j1;
  if (!visibleSpan(target, clip, dst, i0, i1, j0, j1)) return;
  const bool plain = mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255;
  // SDL blends a scaled copy in one pass through its generic blitter; a mirrored copy,
  // or one reaching past the target, is scaled first and then blended unscaled.
  const bool reachesOut = dst.x < 0 || dst.y < 0 || dst.x + dst.w > target.width || dst.y + dst.h > target.height;
  // An untinted, alpha-blended 10 by 10 image stretched to 20 by 20 wholly inside the target uses
  // Modulated; moved partly over the edge it uses PlainAlpha, so its half-clear pixels can change
  // by a level or two.
  const bool blendedUnscaled = (src.w == dst.w && src.h == dst.h) || flipX || flipY || reachesOut;
  if (blend == Blend::Alpha && plain && blendedUnscaled) {
    copyRect(target, source, src, dst, flipX, flipY, i0, i1, j0, j1, PlainAlpha{});
  } else {
    const bool tinted = mod.r != 255 || mod.g != 255 || mod.b != 255, faded = mod.a != 255;
    const bool add = blend == Blend::Add;
    auto run = [&](auto op) {
      op.mr = mod.r;
      op.mg = mod.g;
      op.mb = mod.b;
      op.ma = mod.a;
      copyRect(target, source, src, dst, flipX, flipY, i0, i1, j0, j1, op);
    };
    // Turns the three flags into template arguments, so they are tested once per copy and not for
    // each pixel. Tinted and additive without fading gives 4 + 1 = 5, the <true, false, true>
    // case.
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

bool stretchSmooth(const Target& target, const IntRect& clip, const Source& source, const IntRect& src,
                   const IntRect& dst) {
  constexpr int kMostTexels = 16384, kMostPixels = 65536;
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return false;
  if (src.w >= kMostTexels || src.h >= kMostTexels || dst.w >= kMostPixels || dst.h >= kMostPixels) return false;
  if (src.x < 0 || src.y < 0 || src.x + src.w > source.width || src.y + src.h > source.height) return false;
  int i0, i1, j0, j1;
  if (!visibleSpan(target, clip, dst, i0, i1, j0, j1)) return true;
  const SmoothAxis cols(src.w, dst.w), rows(src.h, dst.h);

  // The visible columns in runs of the same two source columns: the same for every row.
  std::vector<SmoothRun>& runs = t_runs;
  std::vector<SmoothPiece>& pieces = t_pieces;
  runs.clear();
  // Room for a run per column of the whole texture, however much of it shows: a light
  // that shrinks as it burns down shows more of its columns every frame, and should not
  // grow the lists each time.
  const size_t most = static_cast<size_t>(std::max(source.width, src.w)) + 2;
  runs.reserve(most);
  pieces.reserve(most);
  for (int i = i0; i < i1;) {
    SmoothRun run{i, static_cast<int>(std::min<int64_t>(i1, cols.nextTexels(i))), 0, 0};
    int weight = 0;
    cols.at(i, run.first, run.second, weight);
    runs.push_back(run);
    i = run.end;
  }

  void (*filter)(uint32_t*, int, int, const SmoothAxis&, const SmoothColumns&) = smoothRunScalar;
#if defined(__SSE2__)
  filter = smoothRun4;
#endif
#if QM_RASTER_AVX2
  const bool wide = kHasAvx2 && g_wide;
  if (wide) filter = smoothRun8<false>;
#endif

  int pieceTop = -1, pieceBottom = -1;
  for (int j = j0; j < j1; ++j) {
    int top = 0, bottom = 0, weight = 0;
    rows.at(j, top, bottom, weight);
    if (weight == 0) bottom = top;  // the lower row counts for nothing
    const uint32_t* up = source.pixels + static_cast<std::ptrdiff_t>(src.y + top) * source.width + src.x;
    const uint32_t* down = source.pixels + static_cast<std::ptrdiff_t>(src.y + bottom) * source.width + src.x;
    if (top != pieceTop || bottom != pieceBottom) {
      // Where the four texels of a run are all clear, the run leaves the target as it
      // is; where they are one opaque word, it is that word; else each pixel is filtered.
      pieceTop = top;
      pieceBottom = bottom;
      pieces.clear();
      for (size_t r = 0; r < runs.size(); ++r) {
        const SmoothRun& run = runs[r];
        const uint32_t t00 = up[run.first], t01 = up[run.second], t10 = down[run.first], t11 = down[run.second];
        if (((t00 | t01 | t10 | t11) >> 24) == 0) continue;
        if (t00 >= 0xff000000u && t00 == t01 && t00 == t10 && t00 == t11) {
          if (!pieces.empty() && pieces.back().run < 0 && pieces.back().word == t00 && pieces.back().end == run.begin) {
            pieces.back().end = run.end;
          } else {
            pieces.push_back(SmoothPiece{run.begin, run.end, -1, t00});
          }
          continue;
        }
        pieces.push_back(SmoothPiece{run.begin, run.end, static_cast<int>(r), 0});
      }
    }
    uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dst.y + j) * target.pitch + dst.x;
    for (const SmoothPiece& piece : pieces) {
      if (piece.run < 0) {
        fillWords(out + piece.begin, piece.end - piece.begin, piece.word);
        continue;
      }
      const SmoothRun& run = runs[static_cast<size_t>(piece.run)];
      const SmoothColumns v(up[run.first], down[run.first], up[run.second], down[run.second], weight);
#if QM_RASTER_AVX2
      if (wide && ((up[run.first] | down[run.first] | up[run.second] | down[run.second]) & 0xffffffu) == 0) {
        smoothRun8<true>(out, run.begin, run.end, cols, v);
        continue;
      }
#endif
      filter(out, run.begin, run.end, cols, v);
    }
  }
  return true;
}

void fill(const Target& target, const IntRect& clip, const IntRect& dst, const Color4B& color, Blend blend) {
  int i0, i1, j0, j1;
  if (!visibleSpan(target, clip, dst, i0, i1, j0, j1)) return;
  if (blend == Blend::Opaque || (blend == Blend::Alpha && color.a == 255)) {
    const uint32_t word = 0xff000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    for (int j = j0; j < j1; ++j) {
      uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(dst.y + j) * target.pitch + dst.x;
      fillWords(out + i0, i1 - i0, word);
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
