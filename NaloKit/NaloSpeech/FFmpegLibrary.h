/*
 * Declares every FFmpeg function the program calls once, in a single X-macro list, and expands
 * that list into one function-pointer member per name, each typed from the prototype in the
 * included headers. FFmpegLibrary.cpp expands the same list a second time to look each name up, so
 * the members and the lookups always agree. Callers reach the functions only through ffmpeg(),
 * which goes through get(). The first call anywhere therefore loads the libraries, unless
 * preload() has already done so on a worker thread. The extern "C" block gives the headers'
 * declarations C linkage, so each name is the plain, unmangled symbol that dlsym looks up.
 */
#pragma once
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

// FFmpeg's functions as this program calls them, from libraries opened the first time
// they are needed instead of with the program. Linked in, FFmpeg's libraries and the
// hundred-odd they bring along are mapped and relocated before the first line runs, and
// every library loaded later (the graphics driver, Qt's plugins) searches all of them
// for each symbol it binds: together well over a hundred milliseconds of every start.
// Opened into a scope of their own, they cost nothing until the first sound.
//
// Without FFmpeg the program can't play or record anything: as when a library it is
// linked to is missing, it stops with the reason (on the first use, which preload()
// brings to just after the window opens).
struct FFmpegLibrary {
// Takes a macro X and applies it to each function name in turn. To call a further FFmpeg function,
// add one line here. The name must be declared by one of the headers above, because its member's
// type is taken from that declaration. It must also be exported by one of the five libraries
// opened, because every name is looked up when the libraries are first opened, not when the
// function is first called. A name that can't be found ends the process at that first use with the
// name and "not found", even if nothing ever calls it. Every line but the last ends in a
// backslash.
#define NALO_FFMPEG_FUNCTIONS(X)                                                                                       \
    X(av_audio_fifo_alloc)                                                                                             \
    X(av_audio_fifo_free)                                                                                              \
    X(av_audio_fifo_read)                                                                                              \
    X(av_audio_fifo_size)                                                                                              \
    X(av_audio_fifo_write)                                                                                             \
    X(av_buffersink_get_frame)                                                                                         \
    X(av_buffersrc_add_frame)                                                                                          \
    X(av_channel_layout_copy)                                                                                          \
    X(av_channel_layout_default)                                                                                       \
    X(av_channel_layout_describe)                                                                                      \
    X(av_channel_layout_uninit)                                                                                        \
    X(av_dict_free)                                                                                                    \
    X(av_dict_set)                                                                                                     \
    X(av_find_best_stream)                                                                                             \
    X(av_frame_alloc)                                                                                                  \
    X(av_frame_free)                                                                                                   \
    X(av_frame_get_buffer)                                                                                             \
    X(av_frame_unref)                                                                                                  \
    X(av_get_packed_sample_fmt)                                                                                        \
    X(av_guess_format)                                                                                                 \
    X(av_interleaved_write_frame)                                                                                      \
    X(av_packet_alloc)                                                                                                 \
    X(av_packet_free)                                                                                                  \
    X(av_packet_rescale_ts)                                                                                            \
    X(av_packet_unref)                                                                                                 \
    X(av_read_frame)                                                                                                   \
    X(av_rescale_q)                                                                                                    \
    X(av_sample_fmt_is_planar)                                                                                         \
    X(av_strdup)                                                                                                       \
    X(av_strerror)                                                                                                     \
    X(av_write_trailer)                                                                                                \
    X(avcodec_alloc_context3)                                                                                          \
    X(avcodec_find_encoder_by_name)                                                                                    \
    X(avcodec_free_context)                                                                                            \
    X(avcodec_open2)                                                                                                   \
    X(avcodec_parameters_from_context)                                                                                 \
    X(avcodec_parameters_to_context)                                                                                   \
    X(avcodec_receive_frame)                                                                                           \
    X(avcodec_receive_packet)                                                                                          \
    X(avcodec_send_frame)                                                                                              \
    X(avcodec_send_packet)                                                                                             \
    X(avfilter_get_by_name)                                                                                            \
    X(avfilter_graph_alloc)                                                                                            \
    X(avfilter_graph_config)                                                                                           \
    X(avfilter_graph_create_filter)                                                                                    \
    X(avfilter_graph_free)                                                                                             \
    X(avfilter_graph_parse_ptr)                                                                                        \
    X(avfilter_inout_alloc)                                                                                            \
    X(avfilter_inout_free)                                                                                             \
    X(avformat_alloc_output_context2)                                                                                  \
    X(avformat_close_input)                                                                                            \
    X(avformat_find_stream_info)                                                                                       \
    X(avformat_free_context)                                                                                           \
    X(avformat_new_stream)                                                                                             \
    X(avformat_open_input)                                                                                             \
    X(avformat_write_header)                                                                                           \
    X(avio_closep)                                                                                                     \
    X(avio_open2)                                                                                                      \
    X(swr_alloc_set_opts2)                                                                                             \
    X(swr_convert)                                                                                                     \
    X(swr_free)                                                                                                        \
    X(swr_init)                                                                                                        \
    X(swr_set_matrix)

// For av_strerror this declares a member named av_strerror whose type is a pointer to a function
// with the header's signature. So ffmpeg().av_strerror(code, text, size) reads like the direct
// call and is type-checked against the same prototype. The :: makes the name in decltype refer to
// the global function rather than to the member that takes the same name. The members start null.
// The instance that get() returns has every one of them filled, since opening exits on the first
// name it can't find.
#define NALO_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    NALO_FFMPEG_FUNCTIONS(NALO_FFMPEG_POINTER)
#undef NALO_FFMPEG_POINTER

    // Opens the libraries once, on any thread; later calls return at once.
    static const FFmpegLibrary& get();
    // Opens them on a worker thread, so that the first sound finds them open.
    static void preload();
};

// Shorthand for the call sites.
inline const FFmpegLibrary& ffmpeg()
{
    // get() keeps the library in a function-local static, so the first call from any thread opens
    // the libraries, and a concurrent first call waits for that one to finish. A call on the main
    // thread made before a preload has finished blocks until loading is done. Once loaded, each
    // call costs only the check on the static's initialization. If a library or function is
    // missing, the process ends inside this call.
    return FFmpegLibrary::get();
}
