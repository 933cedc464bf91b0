#include "FFmpegLibrary.h"

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>
#include <string>

namespace {

// Whether a library whose file name holds `library` is mapped into the process.
bool loaded(const char* library)
{
    struct Search {
        const char* library;
        bool found = false;
    } search{library};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* search = static_cast<Search*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, search->library)) search->found = true;
            return 0;
        },
        &search);
    return search.found;
}

// In a process of its own: nothing before it may have needed FFmpeg.
TEST(FFmpegLibrary, OpensFFmpegOnlyWhenFirstNeeded)
{
    for (const char* library : {"libavcodec.so", "libavformat.so", "libavfilter.so", "libswresample.so"})
        EXPECT_FALSE(loaded(library)) << library;

    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    EXPECT_EQ(ffmpeg().av_strerror(AVERROR(EINVAL), text, sizeof text), 0);
    EXPECT_EQ(std::string(text), "Invalid argument");
    EXPECT_TRUE(loaded("libavcodec.so"));
    EXPECT_EQ(&FFmpegLibrary::get(), &ffmpeg());
}

}
