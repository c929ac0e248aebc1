// The baseline of the start-up benchmark: the least a game on SDL2 does before its first frame,
// measured as the game's cold start is. Headless, it initialises video (the dummy driver), a
// software renderer over an offscreen surface, the mixer (the dummy audio device) and the font
// library, loads one PNG and one font, draws the picture and one line of text, and quits. With
// --window it opens a 960 x 640 window with the renderer SDL picks there (accelerated, vsync asked
// for, as the game asks) and presents that frame in it.
//   startup-minimal [--window] PNG FONT
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool window = argc >= 2 && std::strcmp(argv[1], "--window") == 0;
    if (window) {
        --argc;
        ++argv;
    }
    if (argc < 3) return 2;
    if (!window) SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return 1;
    IMG_Init(IMG_INIT_PNG);
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return 1;
    if (TTF_Init() != 0) return 1;

    SDL_Window* win = nullptr;
    SDL_Surface* frame = nullptr;
    SDL_Renderer* ren = nullptr;
    if (window) {
        win = SDL_CreateWindow("startup-minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 640,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (win) ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    } else {
        frame = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        if (frame) ren = SDL_CreateSoftwareRenderer(frame);
    }
    if (!ren) return 1;
    SDL_Texture* picture = IMG_LoadTexture(ren, argv[1]);
    TTF_Font* font = TTF_OpenFont(argv[2], 30);
    if (!picture || !font) return 1;
    SDL_Surface* line = TTF_RenderUTF8_Blended(font, "powered by", {50, 50, 55, 255});
    SDL_Texture* text = line ? SDL_CreateTextureFromSurface(ren, line) : nullptr;
    if (!text) return 1;

    SDL_SetRenderDrawColor(ren, 255, 255, 255, 255);
    SDL_RenderClear(ren);
    SDL_Rect where{300, 250, 200, 150};
    SDL_RenderCopy(ren, picture, nullptr, &where);
    SDL_Rect at{400, 180, line->w, line->h};
    SDL_RenderCopy(ren, text, nullptr, &at);
    SDL_RenderPresent(ren);
    // The first frame is presented: the start-up benchmark stops its clock here.
    if (const char* fd = std::getenv("ZINNOA_FIRST_FRAME_FD"); fd && *fd) {
        const char byte = 1;
        if (write(std::atoi(fd), &byte, 1) == 1) close(std::atoi(fd));
    }

    SDL_FreeSurface(line);
    SDL_DestroyTexture(text);
    SDL_DestroyTexture(picture);
    TTF_CloseFont(font);
    SDL_DestroyRenderer(ren);
    if (frame) SDL_FreeSurface(frame);
    if (win) SDL_DestroyWindow(win);
    TTF_Quit();
    Mix_CloseAudio();
    Mix_Quit();
    IMG_Quit();
    SDL_Quit();
    return 0;
}
