/* The floor under the windowed game's memory: a process that opens the same window and GL context
 * as the game (OpenGL 3.3 core, double-buffered, 24-bit depth, 540x960), clears and swaps a few
 * seconds of frames and draws nothing else, then prints its resident and peak memory in KiB.
 *
 *   empty-gl-context [FRAMES] [--triangle]
 *
 * --triangle: also builds one small shader and draws one shaded triangle over the frame each
 * frame, the least any picture asks of the driver (a software driver compiles the shader to
 * machine code on first use, and that compiler's memory is the driver's, not the picture's).
 * tools/measure.py runs it beside the game; CMake builds it as build/<preset>/tools/empty-gl-context.
 * GL comes through libepoxy, as in the game, so both load the same libraries for it. */
#include <SDL.h>
#include <epoxy/gl.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long StatusField(const char* status, const char* name)
{
    const char* at = strstr(status, name);
    return at ? strtol(at + strlen(name), NULL, 10) : -1;
}

static GLuint Stage(GLenum kind, const char* source)
{
    GLuint shader = glCreateShader(kind);
    GLint ok = 0;
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

/* One triangle over the whole frame, shaded across it. */
static GLuint TriangleProgram(void)
{
    const GLuint vertex = Stage(GL_VERTEX_SHADER,
        "#version 330 core\n"
        "void main() {\n"
        "    vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));\n"
        "    gl_Position = vec4(corners[gl_VertexID], 0.5, 1.0);\n"
        "}\n");
    const GLuint fragment = Stage(GL_FRAGMENT_SHADER,
        "#version 330 core\n"
        "out vec4 colour;\n"
        "void main() { colour = vec4(gl_FragCoord.x / 540.0, gl_FragCoord.y / 960.0, 0.5, 1.0); }\n");
    if (!vertex || !fragment)
        return 0;
    const GLuint program = glCreateProgram();
    GLint ok = 0;
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok ? program : 0;
}

int main(int argc, char* argv[])
{
    int frames = 120;
    int triangle = 0;
    for (int i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--triangle") == 0)
            triangle = 1;
        else
            frames = atoi(argv[i]);
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "empty-gl-context: no display: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow(
        "empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    if (!context) {
        fprintf(stderr, "empty-gl-context: no GL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    GLuint program = 0;
    GLuint vertexArray = 0;
    if (triangle) {
        program = TriangleProgram();
        if (!program) {
            fprintf(stderr, "empty-gl-context: the triangle's shader did not build\n");
            return 1;
        }
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glEnable(GL_DEPTH_TEST);
    }
    for (int i = 0; i < frames; ++i) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        glClearColor(0.53f, 0.78f, 0.92f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (program) {
            glUseProgram(program);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
        SDL_GL_SwapWindow(window);
        SDL_Delay(16);
    }
    char status[4096];
    FILE* file = fopen("/proc/self/status", "r");
    size_t n = file ? fread(status, 1, sizeof status - 1, file) : 0;
    if (file)
        fclose(file);
    status[n] = '\0';
    printf("resident %ld KiB, peak %ld KiB\n", StatusField(status, "VmRSS:"), StatusField(status, "VmHWM:"));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
