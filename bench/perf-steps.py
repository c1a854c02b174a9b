#!/usr/bin/env python3
"""Per-label breakdown of a `perf record -g --call-graph dwarf` profile of one benchmark case.

    perf script -i FILE -F comm,tid,period,ip,sym,dso --no-inline | bench/perf-steps.py LABELS

Every sample goes to one step: the innermost frame of its call chain that names a step, except
that time in the allocator and in plain memory copies is counted apart wherever it is spent.
Prints milliseconds per label for each step and the total, which is the sampled processor time.
"""
import bisect
import re
import subprocess
import sys
from collections import defaultdict

# Checked on the innermost frames only, up to the first frame that is not the C library's.
LEAF = [
    ("allocation (malloc, free, new)", re.compile(r"^(_int_malloc|_int_free|malloc|free|cfree|__libc_malloc|__libc_free|operator new|operator delete|malloc_consolidate|_int_realloc|realloc|unlink_chunk|tcache|__GI___libc_free|__GI___libc_malloc|calloc|__libc_calloc|_int_memalign|.*posix_memalign|sysmalloc|__default_morecore|brk|sbrk|__mmap|munmap)")),
    ("memory copies and fills", re.compile(r"^(__memmove|__memcpy|__memset|memcpy|memmove|memset)")),
]
# Anywhere in the call chain: work done before the batch's first label.
BEFORE = [
    ("refusals before the batch (QR capacity check)", re.compile(r"symbolCapacityRefusal|labelBatchRefusal|batchRefusal|listSizeRefusal")),
    ("choosing the batch's pictures (grab, check)", re.compile(r"BatchPictures::choose")),
]
# From the innermost frame outwards, the first that matches names the step.
STEPS = [
    ("read-back: ZXing read of the symbol", re.compile(r"^ZXing::|decodeQrAlone|decodeQr\b")),
    # The label codec's own steps, before the wider ones that hold them.
    ("JPEG encoding: the picture's grey samples (codec)", re.compile(r"jpegGreyBlockStrip|greyRow32|greyRow888")),
    ("JPEG encoding: new blocks' DCT and codes (codec)", re.compile(r"jpegForwardDct|packAc|BitPacker|JpegBlockCache::insert")),
    ("JPEG encoding: the scan from cached blocks (codec)", re.compile(r"LabelJpegEncoder::codeScan|JpegBlockCache|JpegBitWriter")),
    ("read-back: un-stuffing the scan (codec)", re.compile(r"unstuffJpegScan")),
    ("read-back: new AC strings parsed (codec)", re.compile(r"decodeAc|jpegQuarterAcTerms|JpegAcStringCache::insert")),
    ("read-back: decode from cached strings (codec)", re.compile(r"LabelJpegDecoder|JpegAcStringCache|JpegHuffmanDecoder|decodeDc|jpegQuarterPixels|jpegRangeLimit")),
    ("read-back: JPEG luminance decode (libjpeg)", re.compile(r"readJpegLuminance|decodeLuminance|decodeGrey|^jpeg_(read|start_decompress|finish_decompress|destroy_decompress|CreateDecompress|mem_src|read_header|crop|skip)")),
    ("read-back: reading the file, comparing", re.compile(r"checkPicture|QFile|QIODevice::readAll")),
    ("JPEG encoding (libjpeg: first pictures and their check)", re.compile(r"encodeJpeg|^jpeg_(write|start_compress|finish_compress|set_|CreateCompress|destroy_compress|std_error)|growDestination|throughQtsWriter")),
    ("file write (whole-file write, link)", re.compile(r"writeWholeFile|throughNamelessFile|WholeFile")),
    # The matrix encoder's own steps are named too: its frames are large enough that the callers
    # lie beyond the stack a sample copies.
    ("QR encoding", re.compile(r"^QRcode_|QrSymbol::encode|^Mask_|^QRinput|^QRspec|^MQRspec|^BitStream|^RSECC|^Split_|"
                               r"QrMatrix|encodeQrMatrix|linePenalty|maskPenalty|applyMask|blockPenalty|runsOf|"
                               r"finderPenaltyOfRuns|longRunPenalty|runPenaltyOfRuns|makeLayout|layoutOf|"
                               r"interleaved|errorCorrection|Splitter::|dataCodewordsOf|writeSegments|BitWriter::")),
    ("painting the label", re.compile(r"paintBorderlessLabel|paintFramedLabel|paintLabelText|^QPainter|^QRasterPaintEngine|qt_blend|qt_memfill|^QTextLayout|^QFont|^QRWidget::paint|paintSymbol|drawSymbol|^QImage::fill")),
    ("framed: composing the picture", re.compile(r"FramedLabel|framedlabel|compose", re.I)),
    ("grabbing the canvas", re.compile(r"QWidget::grab|QWidget::render|QWidgetPrivate::render")),
    ("the window's batch loop (composer, preview, queue)", re.compile(r"^LabelBatch::|^BatchComposer|^BatchRun|^LabelPreview|^BatchPictures|WorkerPaintedPictures|ComposedPictures|GrabbedPictures|LabelExportPool::submit|LabelExportPool::enqueue")),
    ("hand-offs between threads (locks, waits, wake-ups)", re.compile(r"futex|pthread_cond|pthread_mutex|__lll_lock|condition_variable|std::mutex|LabelExportPool::work|LabelExportPool::finish|schedule|try_to_wake_up")),
    ("the window's event loop and progress", re.compile(r"processEvents|QEventLoop|QCoreApplication::notify|QApplication::notify|QProgressDialog|QWidget::repaint|QWidgetRepaintManager|QCoreApplicationPrivate::sendPostedEvents|postEvent")),
]

# libjpeg-turbo's SIMD routines (Debian 12's libjpeg62-turbo 2.1.5) carry no unwind information,
# so a sample in them has no callers. Found by profiling borderless-noverify, which only encodes:
# the routines at these offsets are the encoder's (colour conversion, forward DCT, quantisation,
# Huffman coding); any other SIMD routine in the library is the decoder's.
LIBJPEG_SIMD = (0x3AD84, 0x4D6C0)
LIBJPEG_ENCODER_SIMD = {0x3E2E0, 0x46AE0, 0x48E80, 0x4CCE0, 0x4D520, 0x4D5E0}
_simd_starts = {}

def simd_starts(library):
    """Where each SIMD routine starts: the first instruction after a return and its padding."""
    if library not in _simd_starts:
        listing = subprocess.run(["objdump", "-d", f"--start-address={LIBJPEG_SIMD[0]:#x}",
                                  f"--stop-address={LIBJPEG_SIMD[1]:#x}", library],
                                 capture_output=True, text=True, check=True).stdout
        starts, after_return = [], True
        for line in listing.splitlines():
            m = re.match(r"\s+([0-9a-f]+):\s+(?:[0-9a-f]{2} )+\s*(\S.*)?$", line)
            if not m:
                continue
            instruction = m.group(2) or ""
            if instruction == "" or instruction.startswith(("nop", "xchg   %ax,%ax", "data16", "cs nop")):
                continue
            if after_return:
                starts.append(int(m.group(1), 16))
            after_return = instruction.startswith("ret")
        _simd_starts[library] = starts
    return _simd_starts[library]

def simd_routine(library, offset):
    starts = simd_starts(library)
    i = bisect.bisect_right(starts, offset) - 1
    return starts[i] if i >= 0 else None

def classify(frames):
    for name, pattern in BEFORE:
        if any(pattern.search(sym) for sym, _, _ in frames):
            return name
    if frames and "libjpeg" in frames[0][1]:
        offset = int(frames[0][2], 16)
        if LIBJPEG_SIMD[0] <= offset < LIBJPEG_SIMD[1] and all("libjpeg" in f[1] or f[0] == "[unknown]" for f in frames):
            return "JPEG encoding (libjpeg: first pictures and their check)" if simd_routine(frames[0][1], offset) in LIBJPEG_ENCODER_SIMD else "read-back: JPEG luminance decode (libjpeg)"
    for name, pattern in LEAF:
        for sym, dso, _ in frames:
            if "libc.so" not in dso and "[kernel" not in dso and not sym.startswith("operator"):
                break
            if pattern.search(sym):
                return name
    for sym, dso, _ in frames:
        for name, pattern in STEPS:
            if pattern.search(sym):
                return name
    if frames and "[kernel" in frames[0][1]:
        return "other kernel work"
    return "other"

def main():
    labels = int(sys.argv[1])
    totals = defaultdict(int)
    threads = defaultdict(lambda: defaultdict(int))
    period = 0
    frames = []
    comm = ""
    def flush():
        if period:
            step = classify(frames)
            totals[step] += period
            threads[comm][step] += period
    for line in sys.stdin:
        if not line.strip():
            flush()
            period, frames = 0, []
            continue
        if not line[0].isspace():
            parts = line.split()
            period = int(parts[-1])
            comm = " ".join(parts[:-2])
            continue
        m = re.match(r"\s*([0-9a-f]+) (.*) \((.*)\)\s*$", line)
        if m:
            frames.append((m.group(2), m.group(3), m.group(1)))
    flush()
    total = sum(totals.values())
    print(f"{'step':56s} {'ms/label':>9s} {'share':>7s}")
    for step, ns in sorted(totals.items(), key=lambda kv: -kv[1]):
        print(f"{step:56s} {ns / 1e6 / labels:9.3f} {100.0 * ns / total:6.1f}%")
    print(f"{'total (sampled processor time)':56s} {total / 1e6 / labels:9.3f}")
    for comm, steps in sorted(threads.items()):
        print(f"thread {comm!r}: {sum(steps.values()) / 1e6 / labels:.3f} ms/label")
        for step, ns in sorted(steps.items(), key=lambda kv: -kv[1]):
            if ns / 1e6 / labels >= 0.005:
                print(f"    {step:52s} {ns / 1e6 / labels:9.3f}")

main()
