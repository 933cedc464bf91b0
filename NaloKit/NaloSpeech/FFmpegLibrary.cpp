/*
 * Opens the five FFmpeg libraries whose names come from the major versions this build was compiled
 * against, and fills one FFmpegLibrary with a pointer to each listed function. get() does this
 * once per process. A missing library or function ends the process with a message.
 */
#include "FFmpegLibrary.h"

#include <QThreadPool>

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

#define NALO_SONAME(library, major) "lib" #library ".so." QT_STRINGIFY(major)

// The libraries' names as this build was compiled against them.
constexpr std::array<const char*, 5> libraries{
    NALO_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), NALO_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR),
    NALO_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR), NALO_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR),
    NALO_SONAME(avfilter, LIBAVFILTER_VERSION_MAJOR)};
#undef NALO_SONAME

// _Exit neither flushes stdio nor runs destructors, hence the explicit flush. A null reason from
// dlerror prints as empty.
[[noreturn]] void stop(const char* what, const char* reason)
{
    std::fprintf(stderr, "Amvi can't play or record sound without FFmpeg: %s: %s\n", what, reason ? reason : "");
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

FFmpegLibrary open()
{
    std::array<void*, libraries.size()> handles{};
    for (size_t i = 0; i < libraries.size(); ++i) {
        // RTLD_NOW binds every symbol at open, so a library that doesn't match fails here.
        // RTLD_LOCAL keeps its symbols out of the global scope, so only dlsym on these handles
        // finds them.
        handles[i] = ::dlopen(libraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) stop(libraries[i], ::dlerror());
    }
    // Searches the handles in list order, and the first library that exports the name wins.
    const auto find = [&](const char* name) {
        for (void* handle : handles)
            if (void* symbol = ::dlsym(handle, name)) return symbol;
        stop(name, "not found");
    };
    FFmpegLibrary library;
#define NALO_FFMPEG_FIND(name) library.name = reinterpret_cast<decltype(library.name)>(find(#name));
    NALO_FFMPEG_FUNCTIONS(NALO_FFMPEG_FIND)
#undef NALO_FFMPEG_FIND
    return library;
}

}

const FFmpegLibrary& FFmpegLibrary::get()
{
    static const FFmpegLibrary library = open();
    return library;
}

void FFmpegLibrary::preload()
{
    QThreadPool::globalInstance()->start([] { (void)get(); });
}
