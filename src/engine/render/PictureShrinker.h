#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvel::engine {

/// A rectangle of whole texels, counted from a picture's top-left corner.
struct TexelArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TexelArea&) const = default;
};

/// Makes a smaller picture of part of an RGBA picture as its rows arrive, top row first, holding a few rows
/// and never the whole: each pixel of the result is the average of the part of the area that it covers,
/// weighted by how much of each texel it covers and by the texel's alpha, so that a clear texel lends no
/// colour to its neighbours. An area kept at its own size is copied texel for texel.
class PictureShrinker {
public:
    /// Takes the texels of the area of a picture sourceWidth wide, and writes them at width x height (no
    /// larger than the area) into rows of width x 4 bytes, each pitch bytes after the last.
    PictureShrinker(int sourceWidth, TexelArea area, int width, int height, std::uint8_t* rows,
                    std::size_t pitch);

    /// The picture's next row, sourceWidth RGBA texels; rows above or below the area are passed over.
    void Add(const std::uint8_t* row);
    /// Whether every row of the result is written.
    bool Done() const { return written == height; }

private:
    /// How a column of the result takes texels of a source row: weights for the texels from first on.
    struct Column {
        int first = 0;
        int count = 0;
        std::size_t weights = 0;  // Where its weights start in columnWeights.
    };

    void Spread(const std::uint8_t* row);
    void Accumulate(float weight);
    void WriteRow();

    TexelArea area;
    int width;
    int height;
    std::uint8_t* rows;
    std::size_t pitch;
    int sourceRow = 0;
    int written = 0;
    /// The part of the area's rows that a row of the result covers, in source rows.
    double rowSpan = 1;
    std::vector<Column> columns;
    std::vector<float> columnWeights;
    /// One source row spread over the result's columns, and the sums of the row being made: for each
    /// pixel, red, green and blue times alpha, then alpha.
    std::vector<float> spread;
    std::vector<float> sums;
};

}  // namespace corvel::engine
