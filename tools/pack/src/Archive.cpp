/*
 * Collects named entries in memory and turns them into zip bytes that are the same for the same
 * input. The adding methods all end in one sorted map, which gives the zip its entry order; sheets
 * are first packed into one picture and an XML description of where each sprite lies. Archives are
 * zipped and hashed first, and the manifest is built last, because it lists those hashes. Naming
 * clashes and libzip failures are thrown as exceptions that name the archive where they can.
 */
#include "Archive.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace corvel::pack {

namespace {

// 1 January 2024: entries carry one time, so that a rebuild of unchanged art has unchanged bytes.
constexpr time_t FIXED_TIME = 1704067200;

/// libzip works out on its first open which operations a source must support, and keeps that in two
/// statics of its own, unguarded: an archive opened on another thread meanwhile can see the first set and
/// not yet the second, and is refused as read-only. Archives are zipped on several threads, so every open
/// goes through here.
zip_t* OpenInMemory(zip_source_t* buffer, zip_error_t& error) {
    static std::mutex opening;
    const std::lock_guard lock(opening);
    return zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
}

std::string Number(float value) {
    return fmt::format("{:g}", value);
}

}  // namespace

// Works in one pass over the input, so the ampersands it writes are not escaped again. Apostrophes
// pass through unchanged, so attributes built with this must stand in double quotes.
std::string XmlText(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Three sprites of 10x10, 20x30 and 15x20 show the packing. The padded area is 121 + 651 + 336 =
// 1108, whose root times 1.1 rounds up to a width of 37. The 20x30 goes to (0, 0) and the 15x20 to
// (21, 0), which ends at 36. The 10x10 no longer fits, so it starts a row at (0, 31), and the
// height is 41. Counted from below, the 20x30 then has its bottom at 11 and the 10x10 at 0.
PackedSheet PackSheet(const std::vector<SheetSprite>& sprites, float pixelsPerUnit,
                      const std::string& picture, std::string_view where) {
    std::vector<size_t> order(sprites.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices, not sprites, so places can be looked up by the caller's numbering. std::sort
    // is not stable, hence the index as tie-breaker: without it, sprites of equal height could
    // land differently and change the archive's hash.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int ha = sprites[a].image.Height(), hb = sprites[b].image.Height();
        return ha != hb ? ha > hb : a < b;
    });
    int area = 0, widest = 1;
    for (const SheetSprite& sprite : sprites) {
        area += (sprite.image.Width() + 1) * (sprite.image.Height() + 1);
        widest = std::max(widest, sprite.image.Width() + 1);
    }
    // Aims at a roughly square sheet with a tenth to spare for ragged row ends. The width is never
    // below the widest sprite, so a sprite at the start of a row always fits.
    const int width =
        std::max(widest, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area)) * 1.1)));

    struct Place {
        int x, y;
    };
    std::vector<Place> places(sprites.size());
    int x = 0, y = 0, rowHeight = 0;
    for (const size_t i : order) {
        const Image& image = sprites[i].image;
        if (x + image.Width() > width) x = 0, y += rowHeight + 1, rowHeight = 0;
        places[i] = {x, y};
        x += image.Width() + 1;
        rowHeight = std::max(rowHeight, image.Height());
    }
    // With no sprites at all this still gives a picture of 1x1.
    const int height = std::max(1, y + rowHeight);

    PackedSheet sheet{Image(width, height), {}};
    std::string list;
    std::vector<std::string> seen;
    // Drawing and listing follow the caller's order, not the packing order, so the description
    // reads like the input.
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SheetSprite& sprite = sprites[i];
        if (std::find(seen.begin(), seen.end(), sprite.name) != seen.end())
            throw std::runtime_error(fmt::format("{}: two sprites are named \"{}\"", where, sprite.name));
        seen.push_back(sprite.name);
        sheet.atlas.Composite(sprite.image, places[i].x, places[i].y);
        // Rectangles are given from the lower left, as the engine measures them.
        const int bottom = height - places[i].y - sprite.image.Height();
        list += fmt::format("  <Sprite name=\"{}\" rect=\"{} {} {} {}\" pivot=\"{} {}\"/>\n",
                            XmlText(sprite.name), places[i].x, bottom, sprite.image.Width(),
                            sprite.image.Height(), Number(sprite.pivotX), Number(sprite.pivotY));
    }
    sheet.description =
        fmt::format("<SpritesheetAsset picture=\"{}\" pixelsPerUnit=\"{}\">\n{}</SpritesheetAsset>\n",
                    XmlText(picture), Number(pixelsPerUnit), list);
    return sheet;
}

void Archive::AddDependency(std::string archive) {
    if (std::find(dependencies.begin(), dependencies.end(), archive) == dependencies.end())
        dependencies.push_back(std::move(archive));
}

// The path includes the extension, so a picture and a data asset may share a stem. On a clash the
// first entry stays as it was.
void Archive::AddEntry(const std::string& path, std::vector<uint8_t> bytes) {
    if (!entries.emplace(path, std::move(bytes)).second)
        throw std::runtime_error(fmt::format("archive {}: two entries are named {}", name, path));
}

void Archive::AddText(const std::string& path, const std::string& text) {
    AddEntry(path, std::vector<uint8_t>(text.begin(), text.end()));
}

void Archive::AddPicture(const std::string& pictureName, const Image& picture) {
    AddEntry(pictureName + ".png", picture.EncodePng());
}

void Archive::AddSheet(const std::string& sheetName, const std::vector<SheetSprite>& sprites,
                       float pixelsPerUnit) {
    // This name is used twice, as the entry and inside the description, and the two must agree for
    // the sheet to find its picture.
    const std::string picture = sheetName + "_sheet.png";
    const PackedSheet sheet =
        PackSheet(sprites, pixelsPerUnit, picture, fmt::format("{}/{}", name, sheetName));
    AddEntry(picture, sheet.atlas.EncodePng());
    AddText(sheetName + ".asset", sheet.description);
}

void Archive::AddDataAsset(const std::string& assetName, const std::string& xml) {
    AddText(assetName + ".asset", xml);
}

std::vector<uint8_t> Archive::Zip() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr) throw std::runtime_error("cannot make a zip buffer");
    zip_t* zip = OpenInMemory(buffer, error);
    if (zip == nullptr) {
        // A failed open leaves the source with the caller, so it is freed here; after a successful
        // open it belongs to the archive.
        zip_source_free(buffer);
        const std::string message =
            fmt::format("cannot start archive {}: {}", name, zip_error_strerror(&error));
        zip_error_fini(&error);
        throw std::runtime_error(message);
    }
    // Closing or discarding the archive gives up its hold on the source. This second hold keeps
    // the finished bytes readable after zip_close, and every path from here on must release it
    // exactly once.
    zip_source_keep(buffer);
    // The message is built first, because zip_strerror reads from the archive that zip_discard
    // destroys.
    auto fail = [&](std::string_view what) {
        const std::string message = fmt::format("archive {}: {}: {}", name, what, zip_strerror(zip));
        zip_discard(zip);
        zip_source_free(buffer);
        throw std::runtime_error(message);
    };
    auto add = [&](const std::string& path, const void* data, size_t size, bool compress) {
        // The last argument tells libzip not to free the data. It does not copy it either and
        // reads it only in zip_close, so the entries must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(zip, data, size, 0);
        if (source == nullptr) fail(path);
        const zip_int64_t at = zip_file_add(zip, path.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (at < 0) {
            // Only a source that was not added is freed here; an added one belongs to the archive.
            zip_source_free(source);
            fail(path);
        }
        // Pictures are compressed already; deflating them again costs time and gains nothing.
        zip_set_file_compression(zip, static_cast<zip_uint64_t>(at), compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 0);
        zip_file_set_mtime(zip, static_cast<zip_uint64_t>(at), FIXED_TIME, 0);
    };
    for (const auto& [path, bytes] : entries) add(path, bytes.data(), bytes.size(), !path.ends_with(".png"));
    // A failed close leaves the archive open, which is why fail can still ask it for the error and
    // discard it.
    if (zip_close(zip) != 0) fail("cannot finish");

    std::vector<uint8_t> bytes;
    // A failed open and a short read both leave the vector empty, so the one check after the
    // release covers them.
    if (zip_source_open(buffer) == 0) {
        zip_source_seek(buffer, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(buffer);
        zip_source_seek(buffer, 0, SEEK_SET);
        bytes.resize(static_cast<size_t>(std::max<zip_int64_t>(size, 0)));
        if (zip_source_read(buffer, bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size()))
            bytes.clear();
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    if (bytes.empty()) throw std::runtime_error(fmt::format("archive {}: cannot read back", name));
    return bytes;
}

std::string ArchiveHash(const std::vector<uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1 || length < 16)
        throw std::runtime_error("cannot hash an archive");
    std::string hex;
    // Two digits per byte keep leading zeros, so 10 becomes "0a" and the length is always 32.
    for (int i = 0; i < 16; ++i) hex += fmt::format("{:02x}", digest[i]);
    return hex;
}

// Every archive in the list needs a hash under its name, or at() throws. The hashes must come from
// the final bytes: an entry added afterwards would make the manifest wrong. Archives are listed in
// the order given.
Archive ManifestArchive(const std::string& platform, const std::vector<const Archive*>& archives,
                        const std::map<std::string, std::string>& hashes) {
    std::string list;
    for (const Archive* archive : archives) {
        list += fmt::format("  <Archive name=\"{}\" hash=\"{}\"", XmlText(archive->Name()),
                            hashes.at(archive->Name()));
        if (archive->Dependencies().empty()) {
            list += "/>\n";
            continue;
        }
        list += ">\n";
        for (const std::string& dependency : archive->Dependencies())
            list += fmt::format("    <Dependency name=\"{}\"/>\n", XmlText(dependency));
        list += "  </Archive>\n";
    }
    Archive manifest(platform);
    manifest.AddText("AssetBundleManifest.xml",
                     "<AssetBundleManifest>\n" + list + "</AssetBundleManifest>\n");
    return manifest;
}

}  // namespace corvel::pack
