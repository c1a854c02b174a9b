#pragma once

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

// libjpeg reports errors through error_exit, which by default prints and ends the process. With
// this manager an error jumps back to the setjmp on `jump` instead, with libjpeg's message kept,
// and nothing is printed. The call that jumps back must keep C++ objects with destructors out of
// the frames in between.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};

    [[noreturn]] static void fail(j_common_ptr cinfo)
    {
        auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
        errors->manager.format_message(cinfo, errors->message);
        std::longjmp(errors->jump, 1);
    }

    static void printNothing(j_common_ptr) {}

    // The manager to put in a libjpeg struct's `err`.
    jpeg_error_mgr *manage()
    {
        jpeg_std_error(&manager);
        manager.error_exit = fail;
        manager.output_message = printNothing;
        return &manager;
    }
};
