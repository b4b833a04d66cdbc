// The yardstick for start-up, memory and idle figures: a window with the
// renderer the game uses (opengl, 1280 × 720, resizable), cleared and
// presented once, then closed.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int openglDriver() {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, "opengl") == 0) return i;
    }
    return -1;
}

void clearAndPresent(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 31, 28, 26, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
    if (!window) return 1;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, openglDriver(), SDL_RENDERER_ACCELERATED);
    if (!renderer) return 1;
    for (SDL_Event e; SDL_PollEvent(&e);) {
    }
    clearAndPresent(renderer);
    // For the start-up benchmark: when the frame went out, on the clock it shares with its launcher.
    if (std::getenv("RV_REPORT_FIRST_PRESENT")) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("first frame presented at monotonic %.6f s\n", double(now.tv_sec) + double(now.tv_nsec) / 1e9);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
