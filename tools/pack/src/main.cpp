// corvel-pack: draws and synthesises the sample art from the sources in art/ into the package.

#include "ContactSheet.h"
#include "Packer.h"

#include <fmt/format.h>
#include <fmt/std.h>
#include <CLI/CLI.hpp>

#include <malloc.h>
#include <cstdio>
#include <exception>
#include <fstream>

int main(int argc, char** argv) {
    // Pictures of tens of megabytes come and go by the hundred: keep them in the heap for reuse rather
    // than mapping and zeroing fresh pages for each, which costs more than drawing them.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    corvel::pack::PackOptions options;
    std::filesystem::path stamp;
    CLI::App app("Draws Corvel's sample art and synthesises its sounds into the package");
    app.add_option("--art", options.art, "the art sources")->required()->check(CLI::ExistingDirectory);
    app.add_option("--icon-set", options.iconSet, "the icon set's icons.json")->required();
    app.add_option("--out", options.out, "the package folder to write into")->required();
    app.add_option("--sheets", options.sheets, "where to write the contact sheets");
    app.add_option("--archives", options.archives, "where the content server's archives go");
    app.add_option("--stamp", stamp, "a file touched when everything was written");
    CLI11_PARSE(app, argc, argv);
    try {
        const corvel::pack::PackResult result = corvel::pack::Pack(options);
        if (!options.sheets.empty()) corvel::pack::WriteContactSheets(result, options.sheets);
        for (const auto& sound : result.sounds) {
            fmt::print("corvel-pack: {} {:.2f} s, peak {:.1f} dBFS, RMS {:.1f} dBFS\n", sound.score.out,
                       static_cast<double>(sound.sound.Frames()) / sound.sound.sampleRate,
                       sound.sound.PeakDb(), sound.sound.RmsDb());
        }
        fmt::print("corvel-pack: wrote {} files into {}\n", result.written.size(), options.out);
        if (!stamp.empty()) std::ofstream(stamp) << result.written.size() << "\n";
    } catch (const std::exception& error) {
        fmt::print(stderr, "corvel-pack: {}\n", error.what());
        return 1;
    }
    return 0;
}
