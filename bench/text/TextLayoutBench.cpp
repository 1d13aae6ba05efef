#include <benchmark/benchmark.h>

#include "engine/render/DrawList.h"
#include "engine/text/FontSet.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace corvel::engine {
namespace {

const char* const PARAGRAPH =
    "Rest until dawn? Your party recovers <color=green>+120 health</color>, but the night grows "
    "<color=red>colder</color> and the fire burns low.\nCost: <b>25 gold</b>";

/// Laying out a label happens only when its text, style or box changes.
void LayoutParagraph(benchmark::State& state) {
    TextStyle style;
    style.fonts = FontSet::LoadDefault();
    style.autoSize = state.range(0) != 0;
    const auto text = RichText::Parse(PARAGRAPH);
    TextLayout layout;
    for (auto _ : state) {
        layout.Build(text, style, {600, 120});
        benchmark::DoNotOptimize(layout.Glyphs().data());
    }
}
BENCHMARK(LayoutParagraph)->Arg(0)->Arg(1)->ArgNames({"shrink"})->Unit(benchmark::kMicrosecond);

/// Emitting a laid-out label happens every frame the screen is built.
void EmitParagraph(benchmark::State& state) {
    TextStyle style;
    style.fonts = FontSet::LoadDefault();
    TextLayout layout;
    layout.Build(RichText::Parse(PARAGRAPH), style, {600, 120});
    GlyphAtlas atlas;
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        layout.Emit(list, atlas, {}, 1.0f, {});
        benchmark::DoNotOptimize(list.TriangleCount());
    }
}
BENCHMARK(EmitParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace corvel::engine
