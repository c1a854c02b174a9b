// The label JPEG codec against libjpeg on the same pictures, in one process on one thread: label
// pictures of both layouts (the code texts of the benchmark's batch, drawn as the tests draw
// them), encoded by encodeJpeg (libjpeg) and by one LabelJpegEncoder for all, then decoded at a
// quarter of their size down to the symbol's rows by libjpeg and by one LabelJpegDecoder, in
// alternating rounds; prints the median time per picture of each and their ratio. The two coders'
// bytes and pixels are compared too: a difference ends the run with an error.
//
//   zentavo_codecbench [PICTURES [ROUNDS]]   (default 400 pictures of each layout, 7 rounds)

#include "bench/benchcases.h"

#include "generation/batchcomposer.h"
#include "pictures/jpegencode.h"
#include "pictures/labeljpegdecoder.h"
#include "pictures/labeljpegencoder.h"
#include "pictures/qrdecode.h"
#include "tests/support/labelpictures.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "zentavo_codecbench: %s\n", why);
    std::exit(1);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Milliseconds per picture of one pass over all of them.
double timed(int pictures, const std::function<void(int)> &work)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < pictures; ++i)
        work(i);
    return clock.nsecsElapsed() / 1e6 / pictures;
}

void compare(const char *layout, const QList<QImage> &pictures, int symbolRows, int rounds)
{
    const int n = pictures.size();
    std::vector<QByteArray> files(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        files[size_t(i)] = encodeJpeg(pictures[i]).bytes;

    LabelJpegEncoder encoder;
    LabelJpegDecoder decoder;
    std::vector<double> libjpegEncode, codecEncode, libjpegDecode, codecDecode;
    for (int round = 0; round < rounds; ++round) {
        libjpegEncode.push_back(timed(n, [&](int i) {
            if (encodeJpeg(pictures[i]).bytes.size() != files[size_t(i)].size())
                fail("libjpeg gave another file");
        }));
        codecEncode.push_back(timed(n, [&](int i) {
            if (encoder.encode(pictures[i]).bytes != files[size_t(i)])
                fail("the codec's file is not libjpeg's");
        }));
        libjpegDecode.push_back(timed(n, [&](int i) {
            if (readJpegLuminanceTop(files[size_t(i)], 4, symbolRows).isNull())
                fail("libjpeg could not decode");
        }));
        codecDecode.push_back(timed(n, [&](int i) {
            if (decoder.readQuarter(files[size_t(i)], symbolRows).isNull())
                fail("the codec could not decode");
        }));
    }
    // The pixels, outside the timing.
    for (int i = 0; i < n; ++i) {
        if (decoder.readQuarter(files[size_t(i)], symbolRows) != readJpegLuminanceTop(files[size_t(i)], 4, symbolRows))
            fail("the codec's pixels are not libjpeg's");
    }
    const LabelJpegEncoder::Statistics &e = encoder.statistics();
    const LabelJpegDecoder::Statistics &d = decoder.statistics();
    std::printf("layout=%s pictures=%d rounds=%d libjpeg_encode_ms=%.4f codec_encode_ms=%.4f encode_x=%.2f "
                "libjpeg_decode_ms=%.4f codec_decode_ms=%.4f decode_x=%.2f block_hit=%.4f string_hit=%.4f\n",
                layout, n, rounds, median(libjpegEncode), median(codecEncode),
                median(libjpegEncode) / median(codecEncode), median(libjpegDecode), median(codecDecode),
                median(libjpegDecode) / median(codecDecode),
                double(e.uniformBlocks + e.cachedBlocks) / double(std::max<qint64>(1, e.blocks)),
                double(d.cachedStrings) / double(std::max<qint64>(1, d.blocks)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 400;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    if (count <= 0 || rounds <= 0)
        fail("usage: zentavo_codecbench [PICTURES [ROUNDS]]");

    QStringList codes;
    for (const BatchStep &step : composeBatch(benchcases::pictureBatch())) {
        if (step.type == BatchStep::Label && codes.size() < count)
            codes << step.call.code;
    }
    QList<QImage> borderless;
    QList<QImage> framed;
    for (int i = 0; i < codes.size(); ++i) {
        const QString number = QString::number(13000001 + i);
        borderless << borderlessLabel(codes[i], number);
        framed << framedLabel(codes[i], number);
    }
    compare("borderless", borderless, 290, rounds);
    compare("framed", framed, 340, rounds);
    return 0;
}
