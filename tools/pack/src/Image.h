#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvel::pack {

/// A colour with premultiplied alpha, each channel from 0 to 1.
struct Pixel {
    float r = 0, g = 0, b = 0, a = 0;
};

/// A straight-alpha colour as written in the art sources.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    Pixel Premultiplied() const { return {r * a, g * a, b * a, a}; }
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// Widths of the four edges of a rectangle, in pixels.
struct Edges {
    int left = 0, top = 0, right = 0, bottom = 0;
};

/// A picture held in premultiplied floats, so that layers blur and composite without dark fringes. It is
/// what every packing step draws into; only Save turns it back into straight 8-bit RGBA.
class Image {
public:
    Image() = default;
    Image(int width, int height, Pixel fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }

    Pixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Pixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    /// Bilinear sample at a position in pixel units; outside the picture reads as transparent.
    Pixel Sample(float x, float y) const;

    /// Draws `layer` over this picture with its top-left corner at (x, y).
    void Composite(const Image& layer, int x, int y, float opacity = 1);
    /// Draws the part `from` of `source` stretched into `to`, with bilinear filtering.
    void DrawStretched(const Image& source, Rect from, Rect to, float opacity = 1);
    /// Draws `source` as a nine-slice sprite whose fixed edges are `border`, filling `to`; the edges are
    /// drawn `scale` times their size.
    void DrawNineSlice(const Image& source, Edges border, Rect to, float scale = 1, float opacity = 1);

    /// The same coverage painted in one colour: the basis of outlines and shadows.
    Image Silhouette(Colour colour) const;
    /// Grows the coverage by `radius` pixels in every direction, keeping the strongest alpha nearby.
    Image Dilated(float radius) const;
    /// How a blur reads past the picture's edge: as nothing (shadows) or as the edge pixel (backdrops).
    enum class Edge { Transparent, Clamp };
    /// An approximate Gaussian blur of about `radius` pixels (three box passes each way).
    Image Blurred(float radius, Edge edge = Edge::Transparent) const;
    /// The picture placed on a larger transparent canvas with `margin` added on each side.
    Image Padded(Edges margin) const;
    /// An area-averaged copy at a new size, for thumbnails.
    Image Resized(int newWidth, int newHeight) const;
    /// Multiplies every channel, alpha included, by `factor`.
    void Fade(float factor);
    /// The part `area` of the picture (rows counted from the top), clipped to it.
    Image Cropped(Rect area) const;
    /// The smallest rectangle holding every pixel more opaque than `threshold`; empty when none is.
    Rect OpaqueBounds(float threshold = 0.004f) const;
    /// The picture flipped left to right.
    Image Mirrored() const;

    /// Reads a PNG (or any format the image library reads).
    static Image Load(const std::filesystem::path& path);
    /// Writes a PNG; throws with the path when it cannot.
    void Save(const std::filesystem::path& path) const;
    /// The PNG file's bytes (8-bit RGBA, straight alpha).
    std::vector<uint8_t> EncodePng() const;

    /// From and to straight-alpha RGBA bytes, four to a pixel, rows top to bottom.
    static Image FromStraightRgba(const uint8_t* bytes, int width, int height, int pitch);
    std::vector<uint8_t> ToStraightRgba() const;

private:
    void BoxBlurRows(int radius, Edge edge);
    void Transpose();

    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;
};

}  // namespace corvel::pack
