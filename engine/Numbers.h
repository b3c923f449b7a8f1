#pragma once
// Reading a number from text the same way on every platform: the whole text, in the
// "C" notation, never the user's locale. std::from_chars where the standard library
// reads floating point with it; a checked strtod where it does not (the browser's).

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

// What the browser's build reads floats with; built everywhere, so that its tests
// compare it with std::from_chars.
inline std::from_chars_result fromCharsChecked(const char* first, const char* last, float& out) {
  // The forms from_chars takes: an optional '-', digits with one optional point, an
  // optional exponent; "inf" and "nan" as well. No '+', no blanks, no hexadecimal.
  const char* p = first;
  if (p < last && *p == '-') ++p;
  bool digits = false;
  const char* q = p;
  while (q < last && *q >= '0' && *q <= '9') ++q, digits = true;
  if (q < last && *q == '.') {
    ++q;
    while (q < last && *q >= '0' && *q <= '9') ++q, digits = true;
  }
  if (!digits) {
    for (const char* word : {"infinity", "inf", "nan"}) {
      std::string w = word;
      if (static_cast<size_t>(last - p) >= w.size()) {
        bool same = true;
        for (size_t i = 0; i < w.size(); ++i) {
          char c = p[i];
          if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
          if (c != w[i]) same = false;
        }
        if (same) {
          q = p + w.size();
          digits = true;
          break;
        }
      }
    }
    if (!digits) return {first, std::errc::invalid_argument};
  } else if (q < last && (*q == 'e' || *q == 'E')) {
    const char* e = q + 1;
    if (e < last && (*e == '-' || *e == '+')) ++e;
    const char* d = e;
    while (d < last && *d >= '0' && *d <= '9') ++d;
    if (d > e) q = d;
  }
  const std::string text(first, q);
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  if (value > 3.4028234663852886e38 || value < -3.4028234663852886e38) {
    if (value == value && value * 0 == 0) return {q, std::errc::result_out_of_range};
  }
  out = static_cast<float>(value);
  return {q, std::errc()};
}

inline std::from_chars_result fromChars(const char* first, const char* last, float& out) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, out);
#else
  return fromCharsChecked(first, last, out);
#endif
}

template <typename T>
inline std::from_chars_result fromChars(const char* first, const char* last, T& out) {
  return std::from_chars(first, last, out);
}

}  // namespace engine
