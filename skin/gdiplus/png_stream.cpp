// Streaming PNG decoding: chunks read in place, the image data inflated a
// row at a time, each row unfiltered against the one before, converted to
// ARGB and handed to a scaler that keeps two rows of sums.
#include "skin/gdiplus/png_stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace skin {

namespace {

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// A view into the input bytes: type points at the four type letters, and data at the chunk's data,
// whose CRC follows at data + length.
struct Chunk {
  const unsigned char* type = nullptr;
  const unsigned char* data = nullptr;
  std::uint32_t length = 0;
  bool is(const char* name) const { return std::memcmp(type, name, 4) == 0; }
};

// Walks the chunks in place. A chunk whose length runs past the data, or a
// critical chunk (upper-case first letter: IHDR, PLTE, IDAT, IEND) whose CRC
// is wrong, ends the walk as broken.
class ChunkReader {
 public:
  ChunkReader(const unsigned char* p, std::size_t n) : p_(p), n_(n), at_(8) {}
  bool next(Chunk& chunk) {
    // at_ never passes n_, since it only advances past a chunk that fitted, so n_ - at_ cannot
    // wrap. The 12 bytes cover length, type and CRC. A false return means the end, a cut-short
    // chunk or a bad CRC alike.
    if (n_ - at_ < 12) return false;
    const std::uint32_t length = be32(p_ + at_);
    // Lengths over 2^31 - 1 are refused, which also keeps length + 4 inside zlib's uInt for the
    // CRC below.
    if (length > 0x7FFFFFFFu || length > n_ - at_ - 12) return false;
    chunk.type = p_ + at_ + 4;
    chunk.data = p_ + at_ + 8;
    chunk.length = length;
    // Bit 5 of the first type letter is clear for upper case. Ancillary chunks are walked without
    // checking their CRC.
    const bool critical = (chunk.type[0] & 0x20) == 0;
    if (critical) {
      // The CRC covers the type letters and the data, not the length.
      const uLong crc = crc32(crc32(0L, Z_NULL, 0), chunk.type, static_cast<uInt>(length) + 4);
      if (crc != be32(chunk.data + length)) return false;
    }
    at_ += 12 + static_cast<std::size_t>(length);
    return true;
  }

 private:
  const unsigned char* p_;
  std::size_t n_;
  std::size_t at_;
};

struct Header {
  int width = 0;
  int height = 0;
  int depth = 0;
  int colourType = 0;
  int interlace = 0;
  int channels = 0;
  int bitsPerPixel = 0;
  // Bits are rounded up to whole bytes: 10 pixels at 1 bit take 2 bytes, and 3 pixels of 16-bit
  // RGBA take 24.
  std::size_t rowBytes(int pixels) const {
    return (static_cast<std::size_t>(pixels) * static_cast<std::size_t>(bitsPerPixel) + 7) / 8;
  }
};

bool readHeader(const Chunk& chunk, Header& h) {
  if (!chunk.is("IHDR") || chunk.length != 13) return false;
  const std::uint32_t w = be32(chunk.data), ht = be32(chunk.data + 4);
  if (w == 0 || ht == 0 || w > 0x7FFFFFFFu || ht > 0x7FFFFFFFu) return false;
  h.width = static_cast<int>(w);
  h.height = static_cast<int>(ht);
  h.depth = chunk.data[8];
  h.colourType = chunk.data[9];
  h.interlace = chunk.data[12];
  // Compression and filter methods must be 0, and interlace 0 (none) or 1 (Adam7).
  if (chunk.data[10] != 0 || chunk.data[11] != 0 || h.interlace > 1) return false;
  const int d = h.depth;
  // Each colour type allows only some depths. Grey takes 1 to 16 bits and palette up to 8. RGB,
  // grey with alpha and RGBA take only 8 or 16 bits per sample.
  switch (h.colourType) {
    case 0:
      h.channels = 1;
      if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16) return false;
      break;
    case 3:
      h.channels = 1;
      if (d != 1 && d != 2 && d != 4 && d != 8) return false;
      break;
    case 2:
      h.channels = 3;
      if (d != 8 && d != 16) return false;
      break;
    case 4:
      h.channels = 2;
      if (d != 8 && d != 16) return false;
      break;
    case 6:
      h.channels = 4;
      if (d != 8 && d != 16) return false;
      break;
    default:
      return false;
  }
  h.bitsPerPixel = h.channels * d;
  return true;
}

// What turns a row's samples into ARGB: the palette (with tRNS alphas) or
// the transparent key colour.
struct Colours {
  std::uint32_t palette[256];
  int paletteSize = 0;
  bool hasKey = false;
  unsigned key[3] = {0, 0, 0};  // grey, or red, green, blue, at the picture's depth
  Colours() {
    // Palette entries start as opaque black, so an index past the PLTE's entries still yields a
    // colour.
    for (std::uint32_t& c : palette) c = 0xFF000000u;
  }
};

// index counts samples, not pixels. Depths under 8 pack samples from the high bits down. At depth
// 2, sample 5 is bits 10 and 11: byte 1, shifted right by 4 and masked with 3.
inline unsigned sampleAt(const unsigned char* row, std::size_t index, int depth) {
  switch (depth) {
    case 8:
      return row[index];
    case 16:
      return (unsigned{row[2 * index]} << 8) | row[2 * index + 1];
    default: {
      const std::size_t bit = index * static_cast<std::size_t>(depth);
      const int shift = 8 - depth - static_cast<int>(bit & 7);
      return (row[bit >> 3] >> shift) & ((1u << depth) - 1);
    }
  }
}

// Stretches a sample to 0..255. The multipliers turn each depth's top value into 255 (1 x 255, 3 x
// 85, 15 x 17), and 16-bit samples keep their high byte.
inline unsigned to8(unsigned v, int depth) {
  switch (depth) {
    case 1:
      return v * 255;
    case 2:
      return v * 85;
    case 4:
      return v * 17;
    case 16:
      return v >> 8;
    default:
      return v;
  }
}

// Pixels [first, first + count) of an unfiltered row, as ARGB.
void convertRow(const Header& h, const Colours& c, const unsigned char* row, int first, int count,
                std::uint32_t* out) {
  const int d = h.depth;
  // The common kinds of photos, without the general sample reader.
  if (d == 8 && h.colourType == 2 && !c.hasKey) {
    const unsigned char* p = row + 3 * static_cast<std::size_t>(first);
    for (int i = 0; i < count; ++i, p += 3)
      out[i] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return;
  }
  if (d == 8 && h.colourType == 6) {
    const unsigned char* p = row + 4 * static_cast<std::size_t>(first);
    for (int i = 0; i < count; ++i, p += 4)
      out[i] = (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return;
  }
  for (int i = 0; i < count; ++i) {
    const std::size_t x = static_cast<std::size_t>(first + i);
    std::uint32_t a = 255, r, g, b;
    switch (h.colourType) {
      case 0: {
        const unsigned v = sampleAt(row, x, d);
        r = g = b = to8(v, d);
        // The key is compared with the raw sample at the picture's depth, before stretching, which
        // is the form it was read in.
        if (c.hasKey && v == c.key[0]) a = 0;
        break;
      }
      case 3:
        // Samples at depth 8 or less never exceed 255, so every index falls inside the 256-entry
        // palette.
        out[i] = c.palette[sampleAt(row, x, d)];
        continue;
      case 2: {
        const unsigned rr = sampleAt(row, 3 * x, d), gg = sampleAt(row, 3 * x + 1, d), bb = sampleAt(row, 3 * x + 2, d);
        r = to8(rr, d);
        g = to8(gg, d);
        b = to8(bb, d);
        if (c.hasKey && rr == c.key[0] && gg == c.key[1] && bb == c.key[2]) a = 0;
        break;
      }
      case 4:
        r = g = b = to8(sampleAt(row, 2 * x, d), d);
        a = to8(sampleAt(row, 2 * x + 1, d), d);
        break;
      default:
        r = to8(sampleAt(row, 4 * x, d), d);
        g = to8(sampleAt(row, 4 * x + 1, d), d);
        b = to8(sampleAt(row, 4 * x + 2, d), d);
        a = to8(sampleAt(row, 4 * x + 3, d), d);
        break;
    }
    out[i] = (a << 24) | (r << 16) | (g << 8) | b;
  }
}

// Picks whichever of left, above and upper left is closest to left + above - upper left. Ties go
// to left, then above.
inline int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes a row's filter over its first `n` bytes (the rest is not needed:
// every filter reads only bytes to the left and above). False for an unknown
// filter type.
bool unfilter(int type, unsigned char* row, const unsigned char* prev, std::size_t n, std::size_t bpp) {
  // bpp is one whole pixel in bytes, at least 1, so Sub, Average and Paeth look one pixel back and
  // treat bytes before the first pixel as 0. prev must be the previous row already unfiltered, or
  // zeros for a first row.
  switch (type) {
    case 0:
      return true;
    case 1:
      for (std::size_t i = bpp; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
      return true;
    case 2:
      for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(row[i] + prev[i]);
      return true;
    case 3:
      for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0;
        row[i] = static_cast<unsigned char>(row[i] + ((left + prev[i]) >> 1));
      }
      return true;
    case 4:
      for (std::size_t i = 0; i < n; ++i) {
        const int left = i >= bpp ? row[i - bpp] : 0, upLeft = i >= bpp ? prev[i - bpp] : 0;
        row[i] = static_cast<unsigned char>(row[i] + paeth(left, prev[i], upLeft));
      }
      return true;
    default:
      return false;
  }
}

// Takes the clip's rows in order, as ARGB, and writes the target: copied
// when the sizes match, else each target pixel the area average of the source
// pixels it covers, colours weighted by alpha. In units where a source pixel
// is width x height wide and a target pixel clipWidth x clipHeight, every
// overlap is a whole number, so the sums are exact.
class Scaler {
 public:
  Scaler(const PicturePlan& plan, PixelPicture& out) : plan_(plan), out_(out) {
    out_.width = plan.width;
    out_.height = plan.height;
    out_.pixels.assign(static_cast<std::size_t>(plan.width) * static_cast<std::size_t>(plan.height), 0);
    direct_ = plan.width == plan.clipWidth && plan.height == plan.clipHeight;
    if (direct_) return;
    const std::size_t ow = static_cast<std::size_t>(plan.width);
    column_.resize(static_cast<std::size_t>(plan.clipWidth));
    // Each clip column records the target column its span starts in and how its width units split
    // between that column and the next. Shrinking 3 columns to 2: column 0 gives 2 units to target
    // 0, column 1 gives 1 to each, column 2 gives 2 to target 1. Each target column thus gets 3
    // units, its full width.
    for (int c = 0; c < plan.clipWidth; ++c) {
      const long long start = static_cast<long long>(c) * plan.width;
      const int o = static_cast<int>(start / plan.clipWidth);
      const long long end = static_cast<long long>(o + 1) * plan.clipWidth;
      const std::uint32_t first = static_cast<std::uint32_t>(std::min<long long>(plan.width, end - start));
      column_[static_cast<std::size_t>(c)] = {o, first, static_cast<std::uint32_t>(plan.width) - first};
    }
    // Four sums per target column: alpha, then red, green and blue each multiplied by alpha. Four
    // spare slots follow for the second share addressed past the last column.
    sums_.resize(ow * 4 + 4);
    current_.assign(ow * 4, 0.0);
    next_.assign(ow * 4, 0.0);
  }

  void take(int row, const std::uint32_t* argb) {
    if (direct_) {
      std::memcpy(&out_.pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(out_.width)], argb,
                  static_cast<std::size_t>(out_.width) * 4);
      return;
    }
    // Sums for one source row are integers. Rows are then weighted into doubles, because the
    // vertical weighting multiplies them again.
    std::fill(sums_.begin(), sums_.end(), 0u);
    std::uint32_t* s = sums_.data();
    for (int c = 0; c < plan_.clipWidth; ++c) {
      const std::uint32_t p = argb[c];
      const std::uint32_t a = p >> 24;
      // Fully transparent pixels add nothing to either the alpha or the colour sums.
      if (a == 0) continue;
      const std::uint32_t r = ((p >> 16) & 0xFF) * a, g = ((p >> 8) & 0xFF) * a, b = (p & 0xFF) * a;
      const Column& col = column_[static_cast<std::size_t>(c)];
      std::uint32_t* t = s + 4 * static_cast<std::size_t>(col.target);
      t[0] += col.first * a;
      t[1] += col.first * r;
      t[2] += col.first * g;
      t[3] += col.first * b;
      if (col.second) {  // the last column's second share is 0, so t + 4 stays inside
        t[4] += col.second * a;
        t[5] += col.second * r;
        t[6] += col.second * g;
        t[7] += col.second * b;
      }
    }
    // Rows follow the same rule as columns. Source row `row` covers [row x height, (row + 1) x
    // height), and the target row in progress ends at (targetRow_ + 1) x clipHeight. Whatever
    // spills past that end goes to next_.
    const long long start = static_cast<long long>(row) * plan_.height;
    const long long end = static_cast<long long>(targetRow_ + 1) * plan_.clipHeight;
    const double first = static_cast<double>(std::min<long long>(plan_.height, end - start));
    const double second = plan_.height - first;
    const std::size_t n = current_.size();
    for (std::size_t i = 0; i < n; ++i) current_[i] += first * s[i];
    if (second > 0)
      for (std::size_t i = 0; i < n; ++i) next_[i] += second * s[i];
    // Once this source row reaches the end of the target row, that row is complete. It is written,
    // and next_ becomes the row in progress and is cleared for the one after.
    if (start + plan_.height >= end) {
      finishRow();
      current_.swap(next_);
      std::fill(next_.begin(), next_.end(), 0.0);
      ++targetRow_;
    }
  }

 private:
  struct Column {
    int target;
    std::uint32_t first;   // overlap with target column `target`
    std::uint32_t second;  // overlap with the one after it
  };

  void finishRow() {
    if (targetRow_ >= out_.height) return;
    // Alpha is the alpha sum over the whole target area, so transparent source pixels dilute it.
    // Colours are divided by the alpha sum, which gives an alpha-weighted average. Shrinking an
    // opaque red and a transparent pixel into one gives area 2, alpha 127.5 rounded to 128, and
    // red 255 rather than half red.
    const double area = static_cast<double>(plan_.clipWidth) * plan_.clipHeight;
    std::uint32_t* out = &out_.pixels[static_cast<std::size_t>(targetRow_) * static_cast<std::size_t>(out_.width)];
    for (int x = 0; x < out_.width; ++x) {
      const double* v = &current_[4 * static_cast<std::size_t>(x)];
      // No visible source pixel, so the target stays transparent black.
      if (v[0] <= 0) {
        out[x] = 0;
        continue;
      }
      const auto level = [](double value) { return static_cast<std::uint32_t>(std::min(255.0, value + 0.5)); };
      out[x] = (level(v[0] / area) << 24) | (level(v[1] / v[0]) << 16) | (level(v[2] / v[0]) << 8) | level(v[3] / v[0]);
    }
  }

  // Held by reference, so the plan must outlive the scaler, as decode's parameter does.
  const PicturePlan& plan_;
  PixelPicture& out_;
  bool direct_ = true;
  std::vector<Column> column_;
  std::vector<std::uint32_t> sums_;
  std::vector<double> current_;
  std::vector<double> next_;
  int targetRow_ = 0;
};

// The image data, inflated on demand from the IDAT chunks in turn.
class ImageData {
 public:
  explicit ImageData(ChunkReader& chunks) : chunks_(chunks) {}
  ~ImageData() {
    if (open_) inflateEnd(&stream_);
  }
  bool start(const Chunk& first) {
    // inflateInit reads the allocator fields, which stream_{} leaves null so zlib uses its
    // defaults. The first IDAT becomes the input at once.
    if (inflateInit(&stream_) != Z_OK) return false;
    open_ = true;
    setInput(first);
    return true;
  }
  // Fills `n` bytes; false when the data is broken or ends too soon.
  bool read(unsigned char* to, std::size_t n) {
    stream_.next_out = to;
    stream_.avail_out = static_cast<uInt>(n);
    // An empty input buffer fetches the next chunk, which must be another IDAT, because image data
    // has to be contiguous. The first other chunk ends the data and is kept in after_ for finish.
    while (stream_.avail_out > 0) {
      if (stream_.avail_in == 0) {
        Chunk chunk;
        if (!inIdat_ || !chunks_.next(chunk)) return false;
        if (!chunk.is("IDAT")) {
          inIdat_ = false;
          after_ = chunk;
          return false;
        }
        setInput(chunk);
        continue;
      }
      // Z_BUF_ERROR with no input left only asks for more, so the loop fetches the next IDAT.
      const int result = inflate(&stream_, Z_NO_FLUSH);
      // The zlib stream ending before the buffer is full means the image data ran short.
      if (result == Z_STREAM_END) return stream_.avail_out == 0;
      // No progress with input left: the data is broken.
      if (result != Z_OK && (result != Z_BUF_ERROR || stream_.avail_in > 0)) return false;
    }
    return true;
  }
  // Walks past the rest of the image data to IEND; false when the chunks
  // are broken or there is no IEND.
  bool finish() {
    Chunk chunk;
    // If reading already stopped at a non-IDAT chunk, an IEND there means done. Otherwise the walk
    // resumes after that chunk.
    if (!inIdat_) {
      if (after_.type && after_.is("IEND")) return true;
      if (!after_.type) return false;
    }
    // Unread IDATs, below the clip's bottom, are skipped here without being inflated. Ancillary
    // chunks are skipped too; only reaching IEND matters.
    while (chunks_.next(chunk))
      if (chunk.is("IEND")) return true;
    return false;
  }

 private:
  void setInput(const Chunk& chunk) {
    // zlib's next_in is not const, but inflate only reads through it.
    stream_.next_in = const_cast<Bytef*>(chunk.data);
    stream_.avail_in = static_cast<uInt>(chunk.length);
  }

  ChunkReader& chunks_;
  z_stream stream_{};
  bool open_ = false;
  bool inIdat_ = true;
  Chunk after_;
};

// Polled every 16 rows. A relaxed load is enough because only the flag's own value is used.
bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

PngDecode decodeProgressive(const Header& h, const Colours& colours, ImageData& data, const PicturePlan& plan,
                            Scaler& scaler, const std::atomic<bool>* cancel) {
  // Sub-byte depths use a filter distance of one byte. Rows above the clip are still inflated and
  // unfiltered, because each row's filter needs the row before. Rows below the clip are never
  // inflated.
  const std::size_t bpp = std::max(1, h.bitsPerPixel / 8);
  const std::size_t rowBytes = h.rowBytes(h.width);
  // Bytes up to the clip's right edge: the only ones unfiltered.
  const std::size_t needed = h.rowBytes(plan.x + plan.clipWidth);
  // The extra byte holds the filter type in front of each row's data. previous starts zeroed, as
  // the row above the first.
  std::vector<unsigned char> row(rowBytes + 1), previous(rowBytes, 0);
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(plan.clipWidth));
  const int last = plan.y + plan.clipHeight;
  for (int y = 0; y < last; ++y) {
    if ((y & 15) == 0 && cancelled(cancel)) return PngDecode::kCancelled;
    if (!data.read(row.data(), rowBytes + 1) || !unfilter(row[0], row.data() + 1, previous.data(), needed, bpp))
      return PngDecode::kRefused;
    if (y >= plan.y) {
      convertRow(h, colours, row.data() + 1, plan.x, plan.clipWidth, argb.data());
      scaler.take(y - plan.y, argb.data());
    }
    // Only the needed bytes are kept, and only those are read from previous, since unfiltering
    // stops there too. For 8-bit RGB with a clip ending at x 150, that is 450 bytes a row.
    std::memcpy(previous.data(), row.data() + 1, needed);
  }
  return PngDecode::kDecoded;
}

PngDecode decodeInterlaced(const Header& h, const Colours& colours, ImageData& data, const PicturePlan& plan,
                           Scaler& scaler, const std::atomic<bool>* cancel) {
  // Adam7 spreads each row's pixels across the whole picture, so the whole picture is assembled
  // before any clip row is complete. Its size is therefore capped separately.
  if (static_cast<long long>(h.width) * h.height > kMaxInterlacedPngPixels) return PngDecode::kRefused;
  const std::size_t w = static_cast<std::size_t>(h.width);
  std::vector<std::uint32_t> whole(w * static_cast<std::size_t>(h.height));
  // Each pass is given as first column, first row, column step and row step.
  static const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                   {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  const std::size_t bpp = std::max(1, h.bitsPerPixel / 8);
  std::vector<unsigned char> row(h.rowBytes(h.width) + 1), previous(row.size());
  std::vector<std::uint32_t> argb(w);
  for (const auto& pass : passes) {
    // Pass sizes round up. A 5-pixel-wide picture has one pixel in the pass starting at column 4
    // with step 8; a 1-pixel-wide one has none there, and that pass is skipped.
    const int pw = (h.width - pass[0] + pass[2] - 1) / pass[2];
    const int ph = (h.height - pass[1] + pass[3] - 1) / pass[3];
    if (pw <= 0 || ph <= 0) continue;
    const std::size_t bytes = h.rowBytes(pw);
    // Each pass is filtered as its own small image, so its first row looks up at zeros.
    std::fill(previous.begin(), previous.end(), 0);
    for (int j = 0; j < ph; ++j) {
      if ((j & 15) == 0 && cancelled(cancel)) return PngDecode::kCancelled;
      if (!data.read(row.data(), bytes + 1) || !unfilter(row[0], row.data() + 1, previous.data(), bytes, bpp))
        return PngDecode::kRefused;
      convertRow(h, colours, row.data() + 1, 0, pw, argb.data());
      std::uint32_t* target = &whole[static_cast<std::size_t>(pass[1] + j * pass[3]) * w];
      for (int i = 0; i < pw; ++i) target[pass[0] + i * pass[2]] = argb[static_cast<std::size_t>(i)];
      std::memcpy(previous.data(), row.data() + 1, bytes);
    }
  }
  // Only the clip's rows, from its left column, are handed on in order, as the scaler needs.
  for (int y = 0; y < plan.clipHeight; ++y)
    scaler.take(y, &whole[static_cast<std::size_t>(plan.y + y) * w + static_cast<std::size_t>(plan.x)]);
  return PngDecode::kDecoded;
}

PngDecode decode(const unsigned char* p, std::size_t n, const PicturePlan& plan, PixelPicture& out,
                 const std::atomic<bool>* cancel) {
  if (n < 8 || std::memcmp(p, kSignature, 8) != 0) return PngDecode::kRefused;
  ChunkReader chunks(p, n);
  Chunk chunk;
  Header h;
  if (!chunks.next(chunk) || !readHeader(chunk, h)) return PngDecode::kRefused;
  // The plan must lie inside the picture and must never enlarge it, since the scaler only shrinks.
  // A plan made for another size is refused here.
  if (plan.clipWidth <= 0 || plan.clipHeight <= 0 || plan.x < 0 || plan.y < 0 || plan.x + plan.clipWidth > h.width ||
      plan.y + plan.clipHeight > h.height || plan.width <= 0 || plan.height <= 0 || plan.width > plan.clipWidth ||
      plan.height > plan.clipHeight)
    return PngDecode::kRefused;

  Colours colours;
  bool sawPalette = false;
  for (;;) {
    // Ancillary chunks before the first IDAT are skipped. Reaching IEND or the end first refuses
    // the picture, so chunk holds the first IDAT when the loop breaks.
    if (!chunks.next(chunk) || chunk.is("IEND")) return PngDecode::kRefused;
    if (chunk.is("IDAT")) break;
    if (chunk.is("PLTE")) {
      // At most one palette is taken: 1 to 256 entries, three bytes each.
      if (sawPalette || chunk.length % 3 != 0 || chunk.length == 0 || chunk.length > 768) return PngDecode::kRefused;
      sawPalette = true;
      colours.paletteSize = static_cast<int>(chunk.length / 3);
      for (int i = 0; i < colours.paletteSize; ++i) {
        const unsigned char* e = chunk.data + 3 * i;
        colours.palette[i] = 0xFF000000u | (std::uint32_t{e[0]} << 16) | (std::uint32_t{e[1]} << 8) | e[2];
      }
    } else if (chunk.is("tRNS")) {
      // A tRNS that does not fit the colour type is ignored.
      if (h.colourType == 3) {
        // Palette alphas go only to entries already read, so a tRNS before PLTE changes nothing.
        // Extra alphas are dropped.
        const int count = std::min<int>(static_cast<int>(std::min<std::uint32_t>(chunk.length, 256)),
                                        colours.paletteSize);
        for (int i = 0; i < count; ++i)
          colours.palette[i] = (colours.palette[i] & 0x00FFFFFFu) | (std::uint32_t{chunk.data[i]} << 24);
      } else if (h.colourType == 0 && chunk.length == 2) {
        // Keys are read as 16-bit values and compared with raw samples, so at depth 8 only a key
        // under 256 can match.
        colours.hasKey = true;
        colours.key[0] = (unsigned{chunk.data[0]} << 8) | chunk.data[1];
      } else if (h.colourType == 2 && chunk.length == 6) {
        colours.hasKey = true;
        for (int i = 0; i < 3; ++i) colours.key[i] = (unsigned{chunk.data[2 * i]} << 8) | chunk.data[2 * i + 1];
      }
    }
  }
  // A palette picture needs its PLTE before the image data.
  if (h.colourType == 3 && !sawPalette) return PngDecode::kRefused;

  ImageData data(chunks);
  if (!data.start(chunk)) return PngDecode::kRefused;
  Scaler scaler(plan, out);
  const PngDecode result = h.interlace ? decodeInterlaced(h, colours, data, plan, scaler, cancel)
                                       : decodeProgressive(h, colours, data, plan, scaler, cancel);
  if (result != PngDecode::kDecoded) return result;
  // Even a fully decoded picture is refused unless the chunk walk reaches IEND.
  return data.finish() ? PngDecode::kDecoded : PngDecode::kRefused;
}

}  // namespace

PngDecode decodePngStream(const void* data, std::size_t size, const PicturePlan& plan, PixelPicture& out,
                          const std::atomic<bool>* cancel) noexcept {
  PngDecode result = PngDecode::kRefused;
  try {
    // Any exception, such as a failed allocation, becomes a refusal.
    result = data ? decode(static_cast<const unsigned char*>(data), size, plan, out, cancel) : PngDecode::kRefused;
  } catch (...) {
    result = PngDecode::kRefused;
  }
  // A failed or cancelled decode hands back an empty picture and asks for its memory to be
  // released.
  if (result != PngDecode::kDecoded) {
    out = PixelPicture();
    out.pixels.shrink_to_fit();
  }
  return result;
}

}  // namespace skin
