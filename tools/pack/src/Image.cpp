/*
 * Holds pictures as rows of float pixels with colour already multiplied by alpha, and composes,
 * scales, blurs and encodes them. Bytes with straight alpha are premultiplied on the way in by
 * FromStraightRgba and divided out again by ToStraightRgba, which both Save and EncodePng go
 * through. Between the two, blending and averaging work channel by channel without weighting
 * colour by alpha. DrawNineSlice and Resized rest on DrawStretched, which reads its source through
 * Sample; Padded rests on Composite. The drawing calls, Fade and the blur helpers change the image
 * in place, while the other transforms return a new one.
 */
#include "Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <fmt/std.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace corvel::pack {

namespace {

// Lets unique_ptr release surfaces through SDL, so the throws in Load and Save leak nothing.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Pixel Scaled(Pixel p, float f) {
    return {p.r * f, p.g * f, p.b * f, p.a * f};
}

Pixel Sum(Pixel p, Pixel q) {
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}

// Source-over for premultiplied pixels: the top is added whole and the bottom keeps the share the
// top leaves uncovered. A top with alpha 0.25 keeps 0.75 of what lies below. With straight colours
// the top would have to be multiplied by its alpha first.
Pixel Over(Pixel top, Pixel bottom) {
    const float keep = 1 - top.a;
    return {top.r + bottom.r * keep, top.g + bottom.g * keep, top.b + bottom.b * keep,
            top.a + bottom.a * keep};
}

// Clamps before scaling, since filtering and division can leave a value slightly outside 0 to 1
// and the cast would then wrap. Rounds to nearest: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image::Image(int width, int height, Pixel fill) : width(width), height(height) {
    // Negative sizes are refused before the cast to size_t could turn them into huge ones, and the
    // product is taken in 64 bits so that it cannot overflow int. The limit is 67,108,864 pixels,
    // so 8192x8192 still passes. Zero sizes are allowed and give an empty image.
    if (width < 0 || height < 0 || static_cast<int64_t>(width) * height > 64 * 1024 * 1024) {
        throw std::invalid_argument(fmt::format("an image of {}x{} pixels is out of range", width, height));
    }
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

// Bilinear read in which whole coordinates are pixel centres: x = 2.25 takes 0.75 of column 2 and
// 0.25 of column 3. Neighbours outside the image count as empty pixels, so the picture fades out
// past its border unless the caller clamps the coordinates.
Pixel Image::Sample(float x, float y) const {
    // Floor, not truncation, keeps the weights right below zero: x = -0.25 gives column -1 and a
    // weight of 0.75 for column 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    auto read = [&](int px, int py) -> Pixel {
        if (px < 0 || py < 0 || px >= width || py >= height) return {};
        return At(px, py);
    };
    const Pixel top = Sum(Scaled(read(x0, y0), 1 - tx), Scaled(read(x0 + 1, y0), tx));
    const Pixel bottom = Sum(Scaled(read(x0, y0 + 1), 1 - tx), Scaled(read(x0 + 1, y0 + 1), tx));
    return Sum(Scaled(top, 1 - ty), Scaled(bottom, ty));
}

void Image::Composite(const Image& layer, int x, int y, float opacity) {
    // The loop bounds are clipped in layer coordinates, so At needs no check inside. With x = -3
    // the first three layer columns are skipped; a layer wholly outside gives an empty range and
    // draws nothing.
    const int fromX = std::max(0, -x), fromY = std::max(0, -y);
    const int toX = std::min(layer.width, width - x), toY = std::min(layer.height, height - y);
    for (int ly = fromY; ly < toY; ++ly) {
        for (int lx = fromX; lx < toX; ++lx) {
            Pixel& target = At(x + lx, y + ly);
            target = Over(Scaled(layer.At(lx, ly), opacity), target);
        }
    }
}

void Image::DrawStretched(const Image& source, Rect from, Rect to, float opacity) {
    // Also guards the divisions below, and lets DrawNineSlice pass slices that have shrunk to
    // nothing.
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    const float scaleX = static_cast<float>(from.w) / to.w, scaleY = static_cast<float>(from.h) / to.h;
    // When shrinking, several samples per pixel keep thin gold edges from breaking up.
    const int samplesX = std::max(1, static_cast<int>(std::ceil(scaleX)));
    // A source 100 wide drawn 40 wide has a scale of 2.5 and takes 3 samples across each target
    // pixel. Enlarging takes one.
    const int samplesY = std::max(1, static_cast<int>(std::ceil(scaleY)));
    const float share = 1.0f / static_cast<float>(samplesX * samplesY);
    // Samples stay between the centres of the first and last pixels of `from`. Without this,
    // bilinear reads would mix in the neighbouring slice of a nine-slice source, or emptiness at
    // the image border.
    const float minX = static_cast<float>(from.x), maxX = static_cast<float>(from.x + from.w - 1);
    const float minY = static_cast<float>(from.y), maxY = static_cast<float>(from.y + from.h - 1);
    for (int dy = std::max(0, to.y); dy < std::min(height, to.y + to.h); ++dy) {
        for (int dx = std::max(0, to.x); dx < std::min(width, to.x + to.w); ++dx) {
            Pixel sum;
            for (int sy = 0; sy < samplesY; ++sy) {
                // Maps the centre of a sample to source coordinates; the final half converts from
                // pixel edges to the centres Sample expects. At scale 1 the first pixel gives 0.5
                // * 1 - 0.5 = 0, so an unscaled draw copies pixels exactly.
                const float v = (static_cast<float>(dy - to.y) + (sy + 0.5f) / samplesY) * scaleY - 0.5f;
                const float py = std::clamp(static_cast<float>(from.y) + v, minY, maxY);
                for (int sx = 0; sx < samplesX; ++sx) {
                    const float u = (static_cast<float>(dx - to.x) + (sx + 0.5f) / samplesX) * scaleX - 0.5f;
                    const float px = std::clamp(static_cast<float>(from.x) + u, minX, maxX);
                    sum = Sum(sum, source.Sample(px, py));
                }
            }
            Pixel& target = At(dx, dy);
            // The samples are averaged first and blended once, so opacity applies to the finished
            // pixel and not to each sample.
            target = Over(Scaled(sum, share * opacity), target);
        }
    }
}

// Corners keep their size times `scale`, edges stretch along one axis and the middle along both.
// `border` is in source pixels.
void Image::DrawNineSlice(const Image& source, Edges border, Rect to, float scale, float opacity) {
    // A target smaller than both fixed edges shrinks them alike, as the UI does.
    const float wide = static_cast<float>(border.left + border.right) * scale;
    const float high = static_cast<float>(border.top + border.bottom) * scale;
    // Each axis is fitted on its own. Borders of 20 and 20 at scale 1 in a target 30 wide need 40,
    // so fitX is 0.75, both sides become 15 and the middle column has no width left.
    const float fitX = scale * (wide > static_cast<float>(to.w) ? static_cast<float>(to.w) / wide : 1.0f);
    const float fitY = scale * (high > static_cast<float>(to.h) ? static_cast<float>(to.h) / high : 1.0f);
    const int left = static_cast<int>(std::lround(border.left * fitX));
    const int right = static_cast<int>(std::lround(border.right * fitX));
    const int top = static_cast<int>(std::lround(border.top * fitY));
    const int bottom = static_cast<int>(std::lround(border.bottom * fitY));
    const int fromColumns[4] = {0, border.left, source.width - border.right, source.width};
    const int fromRows[4] = {0, border.top, source.height - border.bottom, source.height};
    // Neighbouring slices share these rounded boundaries, so no gap can open between them.
    const int toColumns[4] = {to.x, to.x + left, to.x + to.w - right, to.x + to.w};
    const int toRows[4] = {to.y, to.y + top, to.y + to.h - bottom, to.y + to.h};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect from{fromColumns[column], fromRows[row], fromColumns[column + 1] - fromColumns[column],
                            fromRows[row + 1] - fromRows[row]};
            const Rect into{toColumns[column], toRows[row], toColumns[column + 1] - toColumns[column],
                            toRows[row + 1] - toRows[row]};
            DrawStretched(source, from, into, opacity);
        }
    }
}

// Keeps only the coverage of the picture and paints it in one colour; the alpha of that colour
// multiplies in as well.
Image Image::Silhouette(Colour colour) const {
    Image result(width, height);
    const Pixel paint = colour.Premultiplied();
    for (size_t i = 0; i < pixels.size(); ++i) result.pixels[i] = Scaled(paint, pixels[i].a);
    return result;
}

// Grows the shape by a soft-edged disc, taking the strongest weighted neighbour for each pixel.
// The canvas keeps its size, so growth past the border is lost unless the image is padded
// beforehand. The cost rises with the area of the disc.
Image Image::Dilated(float radius) const {
    if (radius <= 0) return *this;
    struct Offset {
        int x, y;
        float weight;
    };
    std::vector<Offset> disc;
    const int reach = static_cast<int>(std::ceil(radius));
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x <= reach; ++x) {
            // Full weight up to radius - 0.5, fading to none at radius + 0.5, which smooths the
            // outline. For radius 1.5, the offset (1, 0) weighs 1, (1, 1) about 0.59 and (2, 0)
            // nothing.
            const float weight = std::clamp(
                radius + 0.5f - std::hypot(static_cast<float>(x), static_cast<float>(y)), 0.0f, 1.0f);
            if (weight > 0) disc.push_back({x, y, weight});
        }
    }
    Image result(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Pixel best;
            for (const Offset& offset : disc) {
                const int sx = x + offset.x, sy = y + offset.y;
                if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
                const Pixel candidate = Scaled(At(sx, sy), offset.weight);
                // Takes the whole pixel with the highest alpha, so colours of different neighbours
                // are never mixed.
                if (candidate.a > best.a) best = candidate;
            }
            result.At(x, y) = best;
        }
    }
    return result;
}

// Averages 2 * radius + 1 pixels around each one with a sliding sum, so the cost does not depend
// on the radius. With radius 1 and empty surroundings, 0 0 9 0 becomes 0 3 3 3.
void Image::BoxBlurRows(int radius, Edge edge) {
    const float share = 1.0f / static_cast<float>(2 * radius + 1);
    std::vector<Pixel> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        Pixel* line = &pixels[static_cast<size_t>(y) * width];
        // The line is overwritten from the left while the window still has to subtract old values,
        // so reads come from this copy.
        std::copy(line, line + width, row.begin());
        auto read = [&](int x) -> Pixel {
            if (edge == Edge::Clamp) return row[static_cast<size_t>(std::clamp(x, 0, width - 1))];
            return x < 0 || x >= width ? Pixel{} : row[static_cast<size_t>(x)];
        };
        // The running sums are doubles so that long rows gather no rounding drift.
        double r = 0, g = 0, b = 0, a = 0;
        for (int x = -radius; x <= radius; ++x) {
            const Pixel p = read(x);
            r += p.r, g += p.g, b += p.b, a += p.a;
        }
        for (int x = 0; x < width; ++x) {
            line[x] = {static_cast<float>(r) * share, static_cast<float>(g) * share,
                       static_cast<float>(b) * share, static_cast<float>(a) * share};
            // Moves the window from x to x + 1: one pixel enters on the right and the leftmost
            // leaves. Both go through `read`, so the edge rule holds for what is subtracted as
            // well as for what is added.
            const Pixel enter = read(x + radius + 1), leave = read(x - radius);
            r += enter.r - leave.r, g += enter.g - leave.g, b += enter.b - leave.b, a += enter.a - leave.a;
        }
    }
}

// Swaps rows and columns so that BoxBlurRows can serve for the vertical direction too; a second
// call restores the layout.
void Image::Transpose() {
    std::vector<Pixel> turned(pixels.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) turned[static_cast<size_t>(x) * height + y] = At(x, y);
    }
    pixels = std::move(turned);
    // Must come after the loop, because At still finds its pixels by the old width.
    std::swap(width, height);
}

Image Image::Blurred(float radius, Edge edge) const {
    Image result = *this;
    // The empty check also protects BoxBlurRows, whose clamped reads need at least one pixel in a
    // row.
    if (radius <= 0 || Empty()) return result;
    // Three box passes of this width approximate a Gaussian whose sigma is half the radius.
    const float sigma = radius / 2;
    // Three boxes of half-width n have a combined variance of n * n + n; this solves that for
    // sigma squared. Radius 8 gives sigma 4, then (sqrt(65) - 1) / 2 = 3.53, so n = 4 and each box
    // is 9 wide. The minimum of 1 means that even a tiny positive radius blurs a little.
    const int box = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) result.BoxBlurRows(box, edge);
    result.Transpose();
    for (int pass = 0; pass < 3; ++pass) result.BoxBlurRows(box, edge);
    result.Transpose();
    return result;
}

Image Image::Padded(Edges margin) const {
    Image result(width + margin.left + margin.right, height + margin.top + margin.bottom);
    result.Composite(*this, margin.left, margin.top);
    return result;
}

Image Image::Resized(int newWidth, int newHeight) const {
    Image result(newWidth, newHeight);
    result.DrawStretched(*this, {0, 0, width, height}, {0, 0, newWidth, newHeight});
    return result;
}

// Scaling all four channels is right for premultiplied pixels: the picture grows more transparent
// without changing hue.
void Image::Fade(float factor) {
    for (Pixel& p : pixels) p = Scaled(p, factor);
}

Image Image::FromStraightRgba(const uint8_t* bytes, int width, int height, int pitch) {
    Image result(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows are `pitch` bytes apart, which may be more than 4 * width when the source pads
        // them. The offset is widened before multiplying so that big pictures do not overflow int.
        const uint8_t* row = bytes + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + 4 * x;
            result.At(x, y) =
                Colour{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f}.Premultiplied();
        }
    }
    return result;
}

std::vector<uint8_t> Image::ToStraightRgba() const {
    std::vector<uint8_t> bytes(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const Pixel& p = pixels[i];
        const float alpha = std::clamp(p.a, 0.0f, 1.0f);
        // Fully transparent pixels have no colour to recover and become four zero bytes, which
        // avoids a division by zero. Otherwise a stored red of 0.25 at alpha 0.5 comes back as
        // 0.5.
        const float unmultiply = alpha > 0 ? 1 / alpha : 0;
        bytes[4 * i + 0] = ToByte(p.r * unmultiply);
        bytes[4 * i + 1] = ToByte(p.g * unmultiply);
        bytes[4 * i + 2] = ToByte(p.b * unmultiply);
        bytes[4 * i + 3] = ToByte(alpha);
    }
    return bytes;
}

Image Image::Load(const std::filesystem::path& path) {
    SurfacePtr loaded(IMG_Load(path.c_str()));
    if (!loaded) throw std::runtime_error(fmt::format("cannot read {}: {}", path, IMG_GetError()));
    // RGBA32 names the order of bytes in memory on either endianness, which is the order
    // FromStraightRgba reads. Converting also brings palette and RGB files to four channels.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) throw std::runtime_error(fmt::format("cannot convert {}: {}", path, SDL_GetError()));
    return FromStraightRgba(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
}

void Image::Save(const std::filesystem::path& path) const {
    // The surface borrows this buffer instead of copying it, so the bytes must outlive it. Being
    // declared first, they are destroyed last.
    std::vector<uint8_t> bytes = ToStraightRgba();
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width, height, 32, width * 4,
                                                          SDL_PIXELFORMAT_RGBA32));
    if (!surface)
        throw std::runtime_error(fmt::format("cannot make a surface for {}: {}", path, SDL_GetError()));
    std::filesystem::create_directories(path.parent_path());
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throw std::runtime_error(fmt::format("cannot write {}: {}", path, IMG_GetError()));
    }
}

Image Image::Cropped(Rect area) const {
    // Limits the area to the image, so the result can be smaller than asked: x = -5 with w = 20
    // gives columns 0 to 14. The far corner is clamped from x0 and y0 upwards, so a size never
    // turns negative.
    const int x0 = std::clamp(area.x, 0, width), y0 = std::clamp(area.y, 0, height);
    const int x1 = std::clamp(area.x + area.w, x0, width), y1 = std::clamp(area.y + area.h, y0, height);
    Image part(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) {
        std::copy_n(&At(x0, y), x1 - x0, &part.At(0, y - y0));
    }
    return part;
}

// Smallest rectangle around the pixels whose alpha is strictly above `threshold`.
Rect Image::OpaqueBounds(float threshold) const {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (At(x, y).a <= threshold) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    // x1 is still -1 only when no pixel passed, and a default Rect is returned then. Otherwise
    // both ends are inclusive, hence the + 1: columns 3 to 5 are 3 wide.
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image Image::Mirrored() const {
    Image flipped(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) flipped.At(width - 1 - x, y) = At(x, y);
    }
    return flipped;
}

namespace {

// PNG stores its integers with the highest byte first, whatever the machine uses.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// Appends one PNG chunk: length, four-letter type, data and checksum. The length counts the data
// alone, while the checksum covers type and data.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    // Kept as an index, since the inserts may move the buffer.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

// Builds the PNG in memory with zlib, without SDL and without touching the disk.
std::vector<uint8_t> Image::EncodePng() const {
    const std::vector<uint8_t> rgba = ToStraightRgba();
    // Each row goes through the "up" filter: the difference from the row above packs flat art well.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> filtered;
    filtered.reserve((stride + 1) * height);
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter number, and 2 is "up". That is the extra byte per row in
        // the reserve above.
        filtered.push_back(2);
        const size_t row = y * stride;
        for (size_t i = 0; i < stride; ++i) {
            // The difference wraps modulo 256 and the reader's addition wraps back: 10 below 250
            // is stored as 16, and 250 + 16 = 266 gives 10 again. The first row counts the row
            // above as zeros.
            filtered.push_back(static_cast<uint8_t>(rgba[row + i] - (y > 0 ? rgba[row + i - stride] : 0)));
        }
    }
    // The worst-case size, so the output always fits. compress2 then replaces it with the real
    // length, to which the buffer is cut before it becomes a chunk.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 6) !=
        Z_OK) {
        throw std::runtime_error("cannot compress a picture");
    }
    packed.resize(packedSize);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace corvel::pack
