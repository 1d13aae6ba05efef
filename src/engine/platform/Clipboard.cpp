/*
 * Copies and pastes through SDL while its video subsystem is initialised, and through the string
 * `own` otherwise.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

namespace corvel::engine {
namespace {

bool SystemClipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

std::string Clipboard::Get() const {
    if (!SystemClipboard()) return own;
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // SDL allocates the text it returns, so it is freed after copying.
    SDL_free(text);
    return result;
}

void Clipboard::Set(const std::string& text) {
    if (SystemClipboard())
        SDL_SetClipboardText(text.c_str());
    else
        own = text;
}

}  // namespace corvel::engine
