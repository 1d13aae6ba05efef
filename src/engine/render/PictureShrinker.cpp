/*
 * Shrinks part of a picture by area averaging while its rows stream in. The constructor works out
 * the column weights once; Add then spreads a source row across the result's columns, accumulates
 * it into the result row being made, and writes that row when its span is complete. Rows must come
 * in order from the picture's top, since only a counter tells where they belong. The output memory
 * belongs to the caller and must outlast the calls to Add.
 */
#include "engine/render/PictureShrinker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>

namespace corvel::engine {
namespace {

std::uint8_t RoundedByte(float value) {
    return std::uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

PictureShrinker::PictureShrinker(int sourceWidth, TexelArea area, int width, int height, std::uint8_t* rows,
                                 std::size_t pitch)
    : area(area), width(width), height(height), rows(rows), pitch(pitch) {
    // The source's height is not known here, so the caller must supply rows down to the area's
    // bottom; until then Done stays false.
    if (area.left < 0 || area.top < 0 || area.width <= 0 || area.height <= 0 ||
        area.left + area.width > sourceWidth || width <= 0 || height <= 0 || width > area.width ||
        height > area.height)
        throw std::invalid_argument(fmt::format("cannot make {}x{} pixels of the {}x{} texels at {},{}",
                                                width, height, area.width, area.height, area.left, area.top));
    rowSpan = double(area.height) / height;
    const double columnSpan = double(area.width) / width;
    columns.resize(std::size_t(width));
    for (int i = 0; i < width; ++i) {
        const double from = i * columnSpan;
        // The last column ends exactly at the area's edge, so rounding in the product can neither
        // miss a texel nor run past it.
        const double to = i + 1 == width ? double(area.width) : (i + 1) * columnSpan;
        auto& column = columns[std::size_t(i)];
        column.first = int(std::floor(from));
        const int last = std::min(int(std::ceil(to)) - 1, area.width - 1);
        column.count = last - column.first + 1;
        column.weights = columnWeights.size();
        // Weights are the covered share of the column's span. For 5 texels made into 2 columns the
        // span is 2.5: the first takes texels 0 to 2 at 0.4, 0.4 and 0.2, the second takes 2 to 4
        // at 0.2, 0.4 and 0.4.
        for (int x = column.first; x <= last; ++x)
            columnWeights.push_back(float((std::min(to, x + 1.0) - std::max(from, double(x))) / columnSpan));
    }
    spread.resize(std::size_t(width) * 4);
    sums.resize(std::size_t(width) * 4);
}

void PictureShrinker::Add(const std::uint8_t* row) {
    const int at = sourceRow++ - area.top;
    if (at < 0 || at >= area.height || Done()) return;
    // Copying also preserves the colour of fully clear texels, which averaging would turn to zero.
    if (width == area.width && height == area.height) {
        std::memcpy(rows + std::size_t(written++) * pitch, row + std::size_t(area.left) * 4,
                    std::size_t(width) * 4);
        return;
    }
    Spread(row);
    // The source row [at, at + 1) gives its share to each row of the result that it overlaps.
    while (!Done()) {
        const double from = written * rowSpan;
        const double to = written + 1 == height ? double(area.height) : (written + 1) * rowSpan;
        const double overlap = std::min(to, at + 1.0) - std::max(from, double(at));
        if (overlap > 0) Accumulate(float(overlap / rowSpan));
        // The result row needs more source rows, so its sums wait for the next call. Otherwise it
        // is written and the loop goes on, as one source row can straddle two: with 5 rows made
        // into 2, source row 2 gives 0.2 to both.
        if (to > at + 1.0) break;
        WriteRow();
    }
}

void PictureShrinker::Spread(const std::uint8_t* row) {
    const std::uint8_t* texels = row + std::size_t(area.left) * 4;
    for (int i = 0; i < width; ++i) {
        const auto& column = columns[std::size_t(i)];
        float red = 0, green = 0, blue = 0, alpha = 0;
        for (int k = 0; k < column.count; ++k) {
            const std::uint8_t* texel = texels + std::size_t(column.first + k) * 4;
            // Colour is weighted by alpha here and divided by it again in WriteRow.
            const float weight = columnWeights[column.weights + std::size_t(k)] * (texel[3] / 255.0f);
            red += weight * texel[0];
            green += weight * texel[1];
            blue += weight * texel[2];
            alpha += weight;
        }
        float* out = &spread[std::size_t(i) * 4];
        out[0] = red;
        out[1] = green;
        out[2] = blue;
        out[3] = alpha;
    }
}

void PictureShrinker::Accumulate(float weight) {
    for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += weight * spread[i];
}

void PictureShrinker::WriteRow() {
    std::uint8_t* out = rows + std::size_t(written) * pitch;
    for (int i = 0; i < width; ++i, out += 4) {
        const float* sum = &sums[std::size_t(i) * 4];
        const float alpha = sum[3];
        // An opaque texel of red 255 averaged equally with a clear one sums to red 127.5 and alpha
        // 0.5: the division restores 255, and alpha becomes 128. With no alpha there is nothing to
        // divide by, so the colour is zero.
        if (alpha > 0) {
            out[0] = RoundedByte(sum[0] / alpha);
            out[1] = RoundedByte(sum[1] / alpha);
            out[2] = RoundedByte(sum[2] / alpha);
        } else {
            out[0] = out[1] = out[2] = 0;
        }
        out[3] = RoundedByte(alpha * 255);
    }
    // The sums must start from zero for the next row, which may receive its first share from the
    // same source row.
    std::fill(sums.begin(), sums.end(), 0.0f);
    ++written;
}

}  // namespace corvel::engine
