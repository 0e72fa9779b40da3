// PNG pictures written byte by byte: chunks with their checksums, zlib
// streams made of runs, and large valid pictures made without ever holding
// their pixels (for the tests and benchmarks of huge pictures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport::png {

inline std::uint32_t crc32(const char* p, std::size_t n) {
  static const std::vector<std::uint32_t> table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) c = table[(c ^ static_cast<unsigned char>(p[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

inline void putBe32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}
inline void putLe(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline std::uint32_t be32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}

inline const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

inline std::string pngChunk(const char* type, const std::string& data) {
  std::string chunk(4, '\0');
  putBe32(chunk, 0, static_cast<std::uint32_t>(data.size()));
  chunk += std::string(type, 4) + data;
  std::string crc(4, '\0');
  putBe32(crc, 0, crc32(chunk.data() + 4, chunk.size() - 4));
  return chunk + crc;
}

inline std::string ihdr(std::uint32_t w, std::uint32_t h, int depth, int colourType) {
  std::string data(13, '\0');
  putBe32(data, 0, w);
  putBe32(data, 4, h);
  data[8] = static_cast<char>(depth);
  data[9] = static_cast<char>(colourType);
  return pngChunk("IHDR", data);
}

// Writes bits least significant first, as deflate does.
struct BitWriter {
  std::string out;
  std::uint32_t acc = 0;
  int bits = 0;
  void put(std::uint32_t value, int count) {
    acc |= value << bits;
    bits += count;
    while (bits >= 8) {
      out += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      bits -= 8;
    }
  }
  // Huffman codes go most significant bit first.
  void code(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) put((value >> i) & 1, 1);
  }
  void flush() {
    if (bits > 0) put(0, 8 - bits);
  }
};

// A zlib stream of n zero bytes: one literal, then copies of 258 bytes at
// distance 1 (fixed Huffman codes), the rest as literals.
inline std::string zerosDeflated(std::uint64_t n) {
  BitWriter w;
  w.out = "\x78\x01";
  w.put(1, 1);  // final block
  w.put(1, 2);  // fixed codes
  std::uint64_t left = n;
  if (left > 0) {
    w.code(0x30, 8);  // literal 0
    --left;
  }
  for (; left >= 258; left -= 258) {
    w.code(0xC5, 8);  // length 258 (symbol 285)
    w.code(0, 5);     // distance 1
  }
  for (; left > 0; --left) w.code(0x30, 8);
  w.code(0, 7);  // end of block
  w.flush();
  std::string adler(4, '\0');
  putBe32(adler, 0, static_cast<std::uint32_t>((n % 65521) << 16 | 1));
  return w.out + adler;
}

// A zlib stream holding `data` in one stored block.
inline std::string storedDeflated(const std::string& data) {
  std::string out = "\x78\x01\x01";
  std::string lengths(4, '\0');
  putLe(lengths, 0, static_cast<std::uint32_t>(data.size()), 2);
  putLe(lengths, 2, static_cast<std::uint32_t>(~data.size() & 0xFFFF), 2);
  out += lengths + data;
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  std::string adler(4, '\0');
  putBe32(adler, 0, b << 16 | a);
  return out + adler;
}

// A valid black w x h RGB PNG, made without ever holding its pixels.
inline std::string blackPng(std::uint32_t w, std::uint32_t h) {
  return kPngSignature + ihdr(w, h, 8, 2) +
         pngChunk("IDAT", zerosDeflated(static_cast<std::uint64_t>(h) * (1 + 3ull * w))) + pngChunk("IEND", "");
}

// A literal byte in the fixed Huffman code.
inline void literal(BitWriter& w, unsigned char v) {
  if (v < 144)
    w.code(0x30u + v, 8);
  else
    w.code(0x190u + (v - 144u), 9);
}

// A valid w x h RGB PNG of gradients: red rising by one a pixel along each
// row (a ramp every 256 pixels), green rising down the picture, blue a
// constant 128. Each row is stored with the Sub filter, so its bytes after the
// first pixel repeat (1, 0, 0): copies at distance 3.
inline std::string gradientPng(std::uint32_t w, std::uint32_t h) {
  BitWriter out;
  out.out = "\x78\x01";
  out.put(1, 1);
  out.put(1, 2);
  std::uint32_t a = 1, b = 0;
  std::vector<unsigned char> row(1 + 3ull * w);
  for (std::uint32_t y = 0; y < h; ++y) {
    row[0] = 1;
    row[1] = 0;
    row[2] = static_cast<unsigned char>(static_cast<std::uint64_t>(y) * 255 / h);
    row[3] = 128;
    for (std::size_t i = 4; i < row.size(); ++i) row[i] = (i - 4) % 3 == 0 ? 1 : 0;
    std::size_t at = 0;
    for (; at < row.size() && at < 7; ++at) literal(out, row[at]);
    for (; at + 258 <= row.size() && at >= 7; at += 258) {
      out.code(0xC5, 8);  // length 258
      out.code(2, 5);     // distance 3
    }
    for (; at < row.size(); ++at) literal(out, row[at]);
    for (unsigned char c : row) {
      a += c;
      if (a >= 65521) a -= 65521;
      b += a;
      if (b >= 65521) b -= 65521;
    }
  }
  out.code(0, 7);
  out.flush();
  std::string adler(4, '\0');
  putBe32(adler, 0, b << 16 | a);
  return kPngSignature + ihdr(w, h, 8, 2) + pngChunk("IDAT", out.out + adler) + pngChunk("IEND", "");
}

}  // namespace testsupport::png
